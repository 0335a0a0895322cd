#pragma once

#include "vek/memory/New.h"

namespace VEK::Objects {

class IBaseInterface;
class IClone;
class KString;
class ListOfPUStrings;
class PrototypeHash;
class UString;

/// One entry of the class factory. Its texts are interned.
struct FactoryPrototype {
    UString* name = nullptr;
    UString* category = nullptr;  ///< the family: "Object", "ShadeFragment" or a plug-in's own
    UString* type = nullptr;      ///< a finer class within the family; may be empty or null
    IClone* prototype = nullptr;
};

/// A registry of prototypes, which makes objects by name; see `ObjModel::Factory`.
///
/// The factory holds one reference to a prototype that is an `ARefCounted`, and owns any other. A
/// prototype that is refused stays the caller's. Names compare by pointer. Nothing is locked, but
/// threads may read together.
class VEK_API ClassFactory : public HeapOperators {
public:
    ClassFactory();
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;
    ~ClassFactory();

    /// Registers a prototype, and initialises it when it is an `IOneTimeInitialize`. False when the
    /// name is taken or there is no memory; a null prototype is also reported.
    bool AddObject(UString* name, UString* category, UString* type, IClone* prototype);

    /// In the category "Object", with the empty text as type.
    bool AddObject(UString* name, IClone* prototype);

    /// Under the name that the prototype has as an `IUniqueName`. The category is its `SuperClass`
    /// where it is an `IPlugInObject`, else "Object"; the type is its `ICategory::Category`, if it
    /// has one. A prototype without a name interface, one whose name is null, or one whose name is
    /// taken, draws a warning and is refused.
    bool AddObject(IClone* prototype);

    /// Keeps the entry's category and type, and does not initialise the new prototype. An absent
    /// name is registered as by `AddObject`, yet the answer is false: the prototype is then the
    /// factory's when `Find(name)` holds it, and still the caller's otherwise.
    bool ReplaceObject(UString* name, IClone* prototype);

    bool RemoveObject(UString* name);

    /// An entry stays where it is until the factory is next changed.
    FactoryPrototype* Find(UString* name) const;

    /// The first entry whose prototype has the object's `ClassName`.
    FactoryPrototype* Find(const IBaseInterface* object) const;

    bool Contains(UString* name) const { return Find(name) != nullptr; }
    int Count() const;

    /// The entries in the order of the hash table; null for an index that has none.
    FactoryPrototype* operator[](int index) const;

    /// A clone of the prototype, which the caller owns. An unknown name is reported and gives null.
    [[nodiscard]] IClone* Create(UString* name) const;
    [[nodiscard]] IClone* Create(const wchar_t* name) const;
    [[nodiscard]] IClone* Create(const KString& name) const;

    /// Replaces the contents of `names` by the names in a category and answers how many they are.
    /// A null `type` stands for every type. -1, with `names` as it was, when there is no memory
    /// for them all.
    int ClassList(const UString* category, const UString* type, ListOfPUStrings* names) const;
    int ClassList(const UString* category, ListOfPUStrings* names) const;

    /// The same for the category "ShadeFragment".
    int FragmentList(const UString* type, ListOfPUStrings* names) const;

protected:
    static UString* ObjectStr();
    static UString* FragStr();
    static UString* EmptyStr();

private:
    /// The table with its buckets, made at first need; null when there is no memory for it.
    PrototypeHash* Table();

    Owned<PrototypeHash> mPrototypes;  ///< null until there has been memory for it
};

}  // namespace VEK::Objects
