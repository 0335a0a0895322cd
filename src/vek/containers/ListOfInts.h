#pragma once

#include "vek/containers/ArrayList.h"

namespace VEK::Objects {

class VEK_API ListOfInts : public _ArrayList<int> {
public:
    ListOfInts() = default;
    explicit ListOfInts(int capacity) : _ArrayList(capacity) {}
};

}  // namespace VEK::Objects
