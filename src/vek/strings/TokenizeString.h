#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

extern template class _ListBase<KStringA>;
extern template class _ArrayList<KStringA>;

/// Appends to `pieces` what stands between the occurrences of the whole `delimiter`. Empty pieces
/// are kept, except after the last occurrence. A delimiter that reads as empty adds nothing.
/// Either string may be an element of `pieces`. False when there is no memory for every piece: the
/// list then holds the elements it had (it may have grown), also when `std::bad_alloc` passes.
VEK_API bool TokenizeString(const KStringA& text, const KStringA& delimiter,
                            _ArrayList<KStringA, NoLifetime<KStringA>>& pieces);

}  // namespace VEK::Objects
