#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/containers/FixedList.h"
#include "vek/containers/ListOfInts.h"
#include "vek/containers/UnorderedList.h"

// The lists of numbers and of pointers. None of them owns what its pointers point to.

namespace VEK::Objects {

class IHashable;
class KString;
class UString;
class UStringA;

class VEK_API ListOfUInts : public _ArrayList<unsigned> {};
class VEK_API ListOfShorts : public _ArrayList<short> {};
class VEK_API ListOfFloats : public _ArrayList<float> {};

class VEK_API ArrayList : public _ArrayList<void*> {};
class VEK_API ListOfObjects : public _ArrayList<void*> {};
class VEK_API ListOfCharPtrs : public _ArrayList<wchar_t*> {};
class VEK_API ListOfPStrings : public _ArrayList<KString*> {};
class VEK_API ListOfPUStrings : public _ArrayList<UString*> {};
class VEK_API ListOfPUStringsA : public _ArrayList<UStringA*> {};
class VEK_API ListOfIHashable : public _ArrayList<IHashable*> {};

class VEK_API Bag : public _UnorderedList<void*> {};
class VEK_API BagOfObjects : public _UnorderedList<void*> {};
class VEK_API BagOfCharPtrs : public _UnorderedList<wchar_t*> {};
class VEK_API BagOfStrings : public _UnorderedList<KString*> {};

class VEK_API FixedList : public _FixedList<void*> {};
class VEK_API FixedListOfObjects : public _FixedList<void*> {};
class VEK_API FixedListOfCharPtrs : public _FixedList<wchar_t*> {};
class VEK_API FixedListOfStrings : public _FixedList<KString*> {};

}  // namespace VEK::Objects
