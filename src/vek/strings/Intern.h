#pragma once

#include <cstddef>

#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

/// The string of `ObjModel::Strings()` for a text, valid until the process ends. Null for a null
/// argument, and when there is no memory.
VEK_API UString* Intern(const wchar_t* text);
VEK_API UString* Intern(const KString* text);
inline UString* Intern(std::nullptr_t) { return nullptr; }

/// The same with `ObjModel::StringsA()`.
VEK_API UStringA* InternA(const char* text);
VEK_API UStringA* InternA(const KStringA* text);
inline UStringA* InternA(std::nullptr_t) { return nullptr; }

}  // namespace VEK::Objects
