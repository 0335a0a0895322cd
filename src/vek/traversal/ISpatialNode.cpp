/*
 * Gives nodes a minimal runtime identity: one name held in a static pointer, which `GetInterface`
 * compares by address, answering null for a null id.
 */
#include "vek/traversal/ISpatialNode.h"

#include "vek/core/Identity.h"

namespace VEK::Objects {

UString* ISpatialNode::mClassName = nullptr;

UString* ISpatialNode::InterfaceID() {
    return detail::CachedClassName(mClassName, L"ISpatialNode", L"");
}

void* ISpatialNode::GetInterface(const UString* id) {
    return id && id == InterfaceID() ? this : nullptr;
}

UString* ISpatialNode::ClassName() const { return InterfaceID(); }

}  // namespace VEK::Objects
