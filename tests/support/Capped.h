#pragma once

#include <algorithm>

namespace VEK::Objects::Testing {

/// A host's container whose `SetCapacity` never grants more than four slots, and answers true all
/// the same. What the library writes into it may rely only on the room that it finds.
template <class Container>
struct Capped : Container {
    static constexpr int kLimit = 4;

    using Container::Container;
    using Container::operator=;

    bool SetCapacity(int capacity) override {
        return Container::SetCapacity(std::min(capacity, kLimit));
    }
};

}  // namespace VEK::Objects::Testing
