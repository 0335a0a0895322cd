#pragma once

#include "vek/core/ObjModel.h"

namespace VEK::Objects {

class VEK_API IUid {
public:
    virtual ~IUid() = default;

    virtual int Uid() const = 0;
};

/// Takes the next number of `ObjModel::NextUID()`. A copy has the number of its source.
class VEK_API AUid : public IUid {
public:
    int Uid() const override { return mUid; }

private:
    int mUid = ObjModel::NextUID();
};

}  // namespace VEK::Objects
