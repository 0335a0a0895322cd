#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

extern template class _ListBase<KString>;
extern template class _ArrayList<KString>;

/// Holds its strings by value, and searches them by their text.
class VEK_API ListOfStrings : public _ArrayList<KString> {
public:
    ~ListOfStrings() override;
};

}  // namespace VEK::Objects
