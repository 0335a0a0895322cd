#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <vector>

#include "vek/core/ARefCounted.h"

// What the container tests share to run a container beside its standard-library model.

namespace VEK::Objects::Testing {

/// Seeded random choices.
class Dice {
public:
    explicit Dice(unsigned seed) : mEngine(seed) {}

    /// From `low` to `high`, both included.
    int operator()(int low, int high) { return std::uniform_int_distribution(low, high)(mEngine); }

private:
    std::mt19937 mEngine;
};

template <class T>
int Size(const std::vector<T>& model) {
    return static_cast<int>(model.size());
}

template <class T>
bool Has(const std::vector<T>& model, int index) {
    return index >= 0 && index < Size(model);
}

template <class T>
int IndexIn(const std::vector<T>& model, const T& value) {
    const auto found = std::find(model.begin(), model.end(), value);
    return found == model.end() ? -1 : static_cast<int>(found - model.begin());
}

/// What `container[0]` to `container[Count() - 1]` read.
template <class T, class Container>
std::vector<T> Contents(const Container& container) {
    std::vector<T> contents;
    for (int index = 0; index < container.Count(); ++index) contents.push_back(container[index]);
    return contents;
}

/// False when `call` runs out of memory in either way.
template <class Call>
bool Succeeds(Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

/// A reference-counted object on the stack. It calls `onLastRelease` in place of deleting itself.
struct Counted : ARefCounted {
    int CurObjectCount() const override { return 0; }
    void Delete() override { onLastRelease(); }

    std::function<void()> onLastRelease = [] {};
};

}  // namespace VEK::Objects::Testing
