#pragma once

#include "vek/containers/ArrayList.h"

namespace VEK::Objects {

extern template class _ListBase<int>;
extern template class _ArrayList<int>;

class VEK_API ListOfInts : public _ArrayList<int> {
public:
    ListOfInts() = default;
    explicit ListOfInts(int capacity) : _ArrayList(capacity) {}
    /// Inline, so that a list that lives in one function stays out of memory there.
    ~ListOfInts() override = default;
};

}  // namespace VEK::Objects
