/*
 * Looks up the name under which the class factory holds an object's class. The class's own name is
 * tried first; when the factory does not list it, the factory is searched for the object itself.
 */
#include "vek/core/IClone.h"

#include <cstring>
#include <typeinfo>

#include "vek/core/ClassFactory.h"
#include "vek/core/IBaseInterface.h"
#include "vek/core/ObjModel.h"
#include "vek/platform/TypeName.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {

namespace {

/// What follows the last colon in the name of a type. Null without memory.
UString* UnqualifiedName(const std::type_info& type) {
    const Platform::TypeName name(type);
    if (!name.Text()) return nullptr;
    // The text "A::B" gives "B"; a name without a colon is taken whole.
    const char* const colon = std::strrchr(name.Text(), ':');
    return Intern(NarrowToWideText(colon ? colon + 1 : name.Text()).Text());
}

}  // namespace

UString* IClone::FactoryName() const {
    const auto* const object = dynamic_cast<const IBaseInterface*>(this);
    // IClone is polymorphic, so typeid names the most derived class here, not IClone.
    UString* const className = object ? object->ClassName() : UnqualifiedName(typeid(*this));
    const ClassFactory& factory = ObjModel::Factory();
    if (factory.Contains(className)) return className;
    const FactoryPrototype* const entry = factory.Find(object);
    return entry ? entry->name : nullptr;
}

}  // namespace VEK::Objects
