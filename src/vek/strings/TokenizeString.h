#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

extern template class _ListBase<KStringA>;
extern template class _ArrayList<KStringA>;

/// Appends to `pieces` what stands between the occurrences of the whole `delimiter`. Empty pieces
/// are kept, except after the last occurrence. A delimiter that reads as empty adds nothing.
/// Either string may be an element of `pieces`.
VEK_API void TokenizeString(const KStringA& text, const KStringA& delimiter,
                            _ArrayList<KStringA, NoLifetime<KStringA>>& pieces);

}  // namespace VEK::Objects
