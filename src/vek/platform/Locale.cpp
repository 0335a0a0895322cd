#include "vek/platform/Locale.h"

#include <locale.h>

namespace VEK::Platform {
namespace {

locale_t Native(Locale* locale) { return reinterpret_cast<locale_t>(locale); }
Locale* Opaque(locale_t locale) { return reinterpret_cast<Locale*>(locale); }

}  // namespace

Locale* NewLocale(int category, const char* name) noexcept {
    if (!name || category < 0 || category > LC_IDENTIFICATION) return nullptr;
    return Opaque(newlocale(category == LC_ALL ? LC_ALL_MASK : 1 << category, name, nullptr));
}

void FreeLocale(Locale* locale) noexcept {
    if (locale) freelocale(Native(locale));
}

ScopedLocale::ScopedLocale(Locale* locale) noexcept
    : mPrevious(Opaque(uselocale(Native(locale)))) {}

ScopedLocale::~ScopedLocale() { uselocale(Native(mPrevious)); }

}  // namespace VEK::Platform
