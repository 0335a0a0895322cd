#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/containers/FixedList.h"
#include "vek/containers/ListOfInts.h"
#include "vek/containers/UnorderedList.h"
#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

// The lists of numbers and of pointers. None of them owns what its pointers point to. Their
// destructors are inline, so that a list that lives in one function stays out of memory there;
// the library emits and exports them too, with each list's vtable and type information.

namespace VEK::Objects {

extern template class _ListBase<unsigned>;
extern template class _ListBase<short>;
extern template class _ListBase<float>;
extern template class _ListBase<void*>;
extern template class _ListBase<wchar_t*>;
extern template class _ListBase<KString*>;
extern template class _ListBase<UString*>;
extern template class _ListBase<UStringA*>;
extern template class _ListBase<IHashable*>;

extern template class _ArrayList<unsigned>;
extern template class _ArrayList<short>;
extern template class _ArrayList<float>;
extern template class _ArrayList<void*>;
extern template class _ArrayList<wchar_t*>;
extern template class _ArrayList<KString*>;
extern template class _ArrayList<UString*>;
extern template class _ArrayList<UStringA*>;
extern template class _ArrayList<IHashable*>;

extern template class _UnorderedList<void*>;
extern template class _UnorderedList<wchar_t*>;
extern template class _UnorderedList<KString*>;

extern template class _FixedList<void*>;
extern template class _FixedList<wchar_t*>;
extern template class _FixedList<KString*>;

class VEK_API ListOfUInts : public _ArrayList<unsigned> {
public:
    ~ListOfUInts() override = default;
};

class VEK_API ListOfShorts : public _ArrayList<short> {
public:
    ~ListOfShorts() override = default;
};

class VEK_API ListOfFloats : public _ArrayList<float> {
public:
    ~ListOfFloats() override = default;
};

class VEK_API ArrayList : public _ArrayList<void*> {
public:
    ~ArrayList() override = default;
};

class VEK_API ListOfObjects : public _ArrayList<void*> {
public:
    ~ListOfObjects() override = default;
};

class VEK_API ListOfCharPtrs : public _ArrayList<wchar_t*> {
public:
    ~ListOfCharPtrs() override = default;
};

class VEK_API ListOfPStrings : public _ArrayList<KString*> {
public:
    ~ListOfPStrings() override = default;
};

class VEK_API ListOfPUStrings : public _ArrayList<UString*> {
public:
    ~ListOfPUStrings() override = default;
};

class VEK_API ListOfPUStringsA : public _ArrayList<UStringA*> {
public:
    ~ListOfPUStringsA() override = default;
};

class VEK_API ListOfIHashable : public _ArrayList<IHashable*> {
public:
    ~ListOfIHashable() override = default;
};

class VEK_API Bag : public _UnorderedList<void*> {
public:
    ~Bag() override = default;
};

class VEK_API BagOfObjects : public _UnorderedList<void*> {
public:
    ~BagOfObjects() override = default;
};

class VEK_API BagOfCharPtrs : public _UnorderedList<wchar_t*> {
public:
    ~BagOfCharPtrs() override = default;
};

class VEK_API BagOfStrings : public _UnorderedList<KString*> {
public:
    ~BagOfStrings() override = default;
};

class VEK_API FixedList : public _FixedList<void*> {
public:
    ~FixedList() override = default;
};

class VEK_API FixedListOfObjects : public _FixedList<void*> {
public:
    ~FixedListOfObjects() override = default;
};

class VEK_API FixedListOfCharPtrs : public _FixedList<wchar_t*> {
public:
    ~FixedListOfCharPtrs() override = default;
};

class VEK_API FixedListOfStrings : public _FixedList<KString*> {
public:
    ~FixedListOfStrings() override = default;
};

}  // namespace VEK::Objects
