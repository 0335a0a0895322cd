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

namespace {

/// A new list of class `List`, which the caller owns.
template <class List>
IClone* Make() {
    return New<List>();
}

// Making a list of each class references its vtable, so this file emits the vtable, the type
// information and the destructors, and the library exports them for the hosts that were built
// when the destructors were out of line. An out-of-line member would emit them too, but would hide
// the vtable from a host's compiler, which then calls `SetCapacity` through it whenever a list
// grows, and can no longer keep a local list in registers.
[[gnu::used]] IClone* (*const kEmitsEveryList[])() = {
    Make<ListOfInts>,         Make<ListOfUInts>,        Make<ListOfShorts>,
    Make<ListOfFloats>,       Make<ArrayList>,          Make<ListOfObjects>,
    Make<ListOfCharPtrs>,     Make<ListOfPStrings>,     Make<ListOfPUStrings>,
    Make<ListOfPUStringsA>,   Make<ListOfIHashable>,    Make<Bag>,
    Make<BagOfObjects>,       Make<BagOfCharPtrs>,      Make<BagOfStrings>,
    Make<FixedList>,          Make<FixedListOfObjects>, Make<FixedListOfCharPtrs>,
    Make<FixedListOfStrings>,
};

}  // namespace

}  // namespace VEK::Objects
