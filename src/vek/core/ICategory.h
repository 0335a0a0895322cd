#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// An object that belongs to a category, named by an interned string.
class VEK_API ICategory {
public:
    virtual ~ICategory() = default;

    virtual void Category(UString* category) = 0;
    virtual UString* Category() const = 0;
};

class VEK_API ACategory : public ICategory {
public:
    ACategory() = default;
    explicit ACategory(UString* category) : mCategory(category) {}

    void Category(UString* category) override { mCategory = category; }
    UString* Category() const override { return mCategory; }

private:
    UString* mCategory = nullptr;
};

}  // namespace VEK::Objects
