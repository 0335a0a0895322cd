#pragma once

#include "vek/core/ObjModel.h"

namespace VEK::Objects::Testing {

/// Opens the runtime's own state to the tests.
struct Runtime : ObjModel {
    using ObjModel::GetMutexCache;
    using ObjModel::mAssertActive;
    using ObjModel::mFactory;
    using ObjModel::mReservedMemory;
    using ObjModel::mSuppressedAssertsCount;
    using ObjModel::mSuppressedAssertsSize;
};

}  // namespace VEK::Objects::Testing
