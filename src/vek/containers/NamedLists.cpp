#include "vek/containers/NamedLists.h"

namespace VEK::Objects {

template class _ListBase<unsigned>;
template class _ListBase<short>;
template class _ListBase<float>;
template class _ListBase<void*>;
template class _ListBase<wchar_t*>;
template class _ListBase<KString*>;
template class _ListBase<UString*>;
template class _ListBase<UStringA*>;
template class _ListBase<IHashable*>;

template class _ArrayList<unsigned>;
template class _ArrayList<short>;
template class _ArrayList<float>;
template class _ArrayList<void*>;
template class _ArrayList<wchar_t*>;
template class _ArrayList<KString*>;
template class _ArrayList<UString*>;
template class _ArrayList<UStringA*>;
template class _ArrayList<IHashable*>;

template class _UnorderedList<void*>;
template class _UnorderedList<wchar_t*>;
template class _UnorderedList<KString*>;

template class _FixedList<void*>;
template class _FixedList<wchar_t*>;
template class _FixedList<KString*>;

}  // namespace VEK::Objects
