/*
 * Keeps prototypes in a hash table under interned names and makes objects by cloning them. The
 * shorter `AddObject` forms work out category and type, then pass to the full one, which checks
 * the name, gets the table, initialises, stores and lastly holds the prototype. `Hold` and `LetGo`
 * must stay paired, as they carry the factory's share in each prototype. Whatever takes a
 * prototype out updates the table first and calls `LetGo` last, because a destructor may call back
 * into the factory.
 */
#include "vek/core/ClassFactory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "vek/containers/HashMap.h"
#include "vek/containers/NamedLists.h"
#include "vek/core/ARefCounted.h"
#include "vek/core/ICategory.h"
#include "vek/core/IOneTimeInitialize.h"
#include "vek/core/IPlugInObject.h"
#include "vek/core/ObjModel.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {

// A class rather than an alias, so that the header can declare it by name without the hash map's
// definition.
class PrototypeHash final : public _HashMap<FactoryPrototype, UString*> {};

namespace {

// Does nothing for a prototype that is not counted: storing its pointer is what makes it the
// factory's.
void Hold(IClone* prototype) {
    if (auto* const counted = dynamic_cast<ARefCounted*>(prototype)) counted->AddRef();
}

// A counted prototype registered with count 0 goes to 1 and is deleted here; one that a caller
// also holds falls from 2 to 1 and lives on.
void LetGo(IClone* prototype) {
    if (auto* const counted = dynamic_cast<ARefCounted*>(prototype)) {
        counted->ReleaseRef();
    } else {
        delete prototype;
    }
}

}  // namespace

ClassFactory::ClassFactory() : mPrototypes(New<PrototypeHash>()) {}

ClassFactory::~ClassFactory() {
    // Each entry goes before its prototype, whose destructor may still use the factory.
    while (const FactoryPrototype* const first = (*this)[0]) {
        IClone* const prototype = first->prototype;
        // Removal ends the entry, hence the copy of its pointer above. Taking index 0 each time
        // also catches prototypes that are registered while others are destroyed.
        mPrototypes->Remove(mPrototypes->KeyAt(0));
        LetGo(prototype);
    }
}

bool ClassFactory::AddObject(UString* name, UString* category, UString* type, IClone* prototype) {
    if (!prototype) {
        ObjModel::Error(L"must be clonable");
        return false;
    }
    if (Contains(name)) return false;
    // The name and the table are settled before `Initialize`, so a refusal for either leaves the
    // prototype untouched. If `Add` fails below, it has already been initialised.
    PrototypeHash* const table = Table();
    if (!table) return false;
    if (auto* const initializable = dynamic_cast<IOneTimeInitialize*>(prototype)) {
        initializable->Initialize();
    }
    const bool isStored = table->Add(name, {name, category, type, prototype}).prototype;
    // Comes after the store, so a refused prototype gains no reference and stays the caller's.
    if (isStored) Hold(prototype);
    return isStored;
}

bool ClassFactory::AddObject(UString* name, IClone* prototype) {
    return AddObject(name, ObjectStr(), EmptyStr(), prototype);
}

bool ClassFactory::AddObject(IClone* prototype) {
    if (!prototype) return false;
    const auto* const plugIn = dynamic_cast<const IPlugInObject*>(prototype);
    const IUniqueName* const named = plugIn ? plugIn : dynamic_cast<const IUniqueName*>(prototype);
    // A null name could be neither found nor listed, and would let the same prototype in again.
    UString* const name = named ? named->Name() : nullptr;
    if (!name) {
        ObjModel::Warning(
            L"The object does not support IUniqueName, please call AddObject(UString*, IClone* )");
        return false;
    }
    // The full `AddObject` repeats this test but refuses silently; it is made here for the sake of
    // the warning.
    if (Contains(name)) {
        ObjModel::Warning(KString(L"Already loaded factory object named ") + name->Buffer());
        return false;
    }
    const auto* const categorized = dynamic_cast<const ICategory*>(prototype);
    // A prototype without `ICategory` gets a null type, which `ClassList` matches only when it is
    // asked for every type.
    return AddObject(name, plugIn ? plugIn->SuperClass() : ObjectStr(),
                     categorized ? categorized->Category() : nullptr, prototype);
}

bool ClassFactory::ReplaceObject(UString* name, IClone* prototype) {
    if (!name || !prototype) return false;
    FactoryPrototype* const entry = Find(name);
    if (!entry) {
        AddObject(name, prototype);
        return false;
    }
    // For the same uncounted prototype, `Hold` would do nothing and `LetGo` would delete the
    // object that the entry still points to.
    if (entry->prototype != prototype) {
        // The old prototype may hold the only reference to the new one.
        Hold(prototype);
        // The entry has its new prototype before the old one is let go, and is not touched
        // afterwards, since that destructor may change the table.
        LetGo(std::exchange(entry->prototype, prototype));
    }
    return true;
}

bool ClassFactory::RemoveObject(UString* name) {
    const FactoryPrototype* const entry = Find(name);
    if (!entry) return false;
    IClone* const prototype = entry->prototype;
    mPrototypes->Remove(name);
    LetGo(prototype);
    return true;
}

PrototypeHash* ClassFactory::Table() {
    // A factory that had no memory for its table makes it at the first registration that memory
    // allows, so that one shortage at start-up does not refuse every registration after it.
    if (!mPrototypes) mPrototypes.reset(New<PrototypeHash>());
    if (!mPrototypes) return nullptr;
    // The map can exist without buckets. That shortage is also tried again at the next
    // registration.
    if (mPrototypes->Capacity() == 0 &&
        !mPrototypes->SetCapacity(PrototypeHash::kDefaultBucketCount)) {
        return nullptr;
    }
    return mPrototypes.get();
}

FactoryPrototype* ClassFactory::Find(UString* name) const {
    return mPrototypes ? mPrototypes->Find(name) : nullptr;
}

FactoryPrototype* ClassFactory::Find(const IBaseInterface* object) const {
    const UString* const className = object ? object->ClassName() : nullptr;
    if (!className) return nullptr;
    // A linear search, which ends at the first null entry. Class names compare by address, and
    // prototypes that are not an `IBaseInterface` are passed over.
    for (int index = 0; FactoryPrototype* const entry = (*this)[index]; ++index) {
        const auto* const candidate = dynamic_cast<const IBaseInterface*>(entry->prototype);
        if (candidate && candidate->ClassName() == className) return entry;
    }
    return nullptr;
}

int ClassFactory::Count() const { return mPrototypes ? mPrototypes->Count() : 0; }

FactoryPrototype* ClassFactory::operator[](int index) const {
    return mPrototypes ? mPrototypes->ValueAt(index) : nullptr;
}

IClone* ClassFactory::Create(UString* name) const {
    // A null from `Clone` is handed on without a report, unlike an unknown name.
    if (const FactoryPrototype* const entry = Find(name)) return entry->prototype->Clone();
    ObjModel::Error(L"Class does not exist in class factory : ", name ? name->Buffer() : nullptr);
    return nullptr;
}

// Lookup compares addresses, so the text has to be interned first.
IClone* ClassFactory::Create(const wchar_t* name) const { return Create(Intern(name)); }

IClone* ClassFactory::Create(const KString& name) const { return Create(Intern(&name)); }

int ClassFactory::ClassList(const UString* category, const UString* type,
                            ListOfPUStrings* names) const {
    if (!names) return 0;
    const auto isListed = [&](const FactoryPrototype& entry) {
        return entry.category == category && (!type || entry.type == type);
    };
    int count = 0;
    for (int index = 0; const FactoryPrototype* const entry = (*this)[index]; ++index) {
        // A null category matches nothing: the list ends up empty and the answer is 0.
        if (category && isListed(*entry)) ++count;
    }
    // The room that appending one name after another would give, taken before anything changes.
    constexpr i64 kLargestCount = std::numeric_limits<int>::max();
    // Counted in 64 bits so that doubling cannot overflow an `int`. For 5 names, a capacity of 0
    // grows to 2 and then 6.
    i64 capacity = names->Capacity();
    while (capacity < count) capacity = std::min<i64>(2 * capacity + 2, kLargestCount);
    if (capacity > names->Capacity() && !names->SetCapacity(static_cast<int>(capacity))) return -1;
    // The last way to fail comes before `Clear`, which is what keeps `names` intact when the
    // answer is -1.
    if (names->Capacity() < count) return -1;
    names->Clear();
    // Uses the same test as the counting pass, so it adds exactly `count` names, for which there
    // is room.
    for (int index = 0; const FactoryPrototype* const entry = (*this)[index]; ++index) {
        if (category && isListed(*entry)) names->Add(entry->name);
    }
    return names->Count();
}

int ClassFactory::ClassList(const UString* category, ListOfPUStrings* names) const {
    return ClassList(category, nullptr, names);
}

int ClassFactory::FragmentList(const UString* type, ListOfPUStrings* names) const {
    return ClassList(FragStr(), type, names);
}

// The category must be the same interned address that `ClassList` is given, as it does not compare
// the letters.
UString* ClassFactory::ObjectStr() {
    static UString* cache = nullptr;
    return detail::CachedClassName(cache, L"Object", L"");
}

UString* ClassFactory::FragStr() {
    static UString* cache = nullptr;
    return detail::CachedClassName(cache, L"ShadeFragment", L"");
}

UString* ClassFactory::EmptyStr() {
    static UString* cache = nullptr;
    return detail::CachedClassName(cache, L"", L"");
}

}  // namespace VEK::Objects
