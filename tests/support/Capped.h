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

/// A host's list whose `SetCapacity`, once `kept` is set, drops all but its first `kept` elements
/// and then grants room for one more, answering true. After the library grows it, neither the
/// count nor an element that the caller passed by reference need be what they were.
template <class List>
struct Dropping : List {
    /// While negative, `SetCapacity` is the list's own.
    int kept = -1;

    bool SetCapacity(int capacity) override {
        if (kept < 0) return List::SetCapacity(capacity);
        List::SetCapacity(std::min(this->Count(), kept));
        return List::SetCapacity(kept + 1);
    }
};

}  // namespace VEK::Objects::Testing
