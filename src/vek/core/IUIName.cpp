/*
 * Keeps the name as a heap string that one object alone owns, so copying and assigning duplicate
 * the text and the destructor can delete it.
 */
#include "vek/core/IUIName.h"

#include <utility>

#include "vek/strings/KString.h"

namespace VEK::Objects {

AUIName::AUIName(const KString* text) { AUIName::UIName(text); }

AUIName::AUIName(const AUIName& other) : AUIName(other.mUIName) {}

AUIName& AUIName::operator=(const AUIName& other) {
    if (this != &other) AUIName::UIName(other.mUIName);
    return *this;
}

AUIName::~AUIName() { delete mUIName; }

void AUIName::UIName(const KString* text) {
    if (!text) {
        // Leaves the member null, so the destructor does not delete the string twice.
        delete std::exchange(mUIName, nullptr);
    } else if (mUIName) {
        *mUIName = *text;
    } else {
        mUIName = New<KString>(*text);
    }
}

}  // namespace VEK::Objects
