#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

/// Holds its strings by value, and searches them by their text.
class VEK_API ListOfStrings : public _ArrayList<KString> {};

}  // namespace VEK::Objects
