/*
 * Destroys counted objects, and reports one that dies with a count other than 0.
 */
#include "vek/core/ARefCounted.h"

#include "vek/core/ObjModel.h"

namespace VEK::Objects {

ARefCounted::~ARefCounted() {
    if (mRefCount != 0) ObjModel::Error(L"reference counting problem");
}

void ARefCounted::Delete() { delete this; }

}  // namespace VEK::Objects
