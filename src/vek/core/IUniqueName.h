#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// An object that is known by an interned name.
class VEK_API IUniqueName {
public:
    virtual ~IUniqueName() = default;

    virtual void Name(UString* name) = 0;
    virtual UString* Name() const = 0;
};

class VEK_API AUniqueName : public IUniqueName {
public:
    AUniqueName() = default;
    explicit AUniqueName(UString* name) : mName(name) {}

    void Name(UString* name) override { mName = name; }
    UString* Name() const override { return mName; }

private:
    UString* mName = nullptr;
};

}  // namespace VEK::Objects
