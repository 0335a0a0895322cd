#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class KString;

/// An object with a name to show to the user.
class VEK_API IUIName {
public:
    virtual ~IUIName() = default;

    /// Copies the text; null removes the name.
    virtual void UIName(const KString* text) = 0;

    /// Null when there is none. The object owns it.
    virtual KString* UIName() = 0;
    virtual const KString* UIName() const = 0;
};

class VEK_API AUIName : public IUIName {
public:
    AUIName() = default;
    explicit AUIName(const KString* text);
    AUIName(const AUIName& other);
    AUIName& operator=(const AUIName& other);
    ~AUIName() override;

    void UIName(const KString* text) override;
    KString* UIName() override { return mUIName; }
    const KString* UIName() const override { return mUIName; }

private:
    KString* mUIName = nullptr;
};

}  // namespace VEK::Objects
