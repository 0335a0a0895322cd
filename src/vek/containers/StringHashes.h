#pragma once

#include "vek/containers/HashMap.h"
#include "vek/strings/UString.h"

// Maps keyed by interned strings. The key is the string's address, not its text.

namespace VEK::Objects {

/// Never frees what its values point to.
class VEK_API StringToObjHash : public _HashMap<void*, UString*> {};

class VEK_API StringToIntHash : public _HashMap<int, UString*> {};

}  // namespace VEK::Objects
