#include "vek/strings/ConvertedText.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "vek/os/detail/Multibyte.h"

namespace VEK::Objects {

WideToNarrowText::WideToNarrowText(const wchar_t* wide) : mText(nullptr) {
    if (!wide) return;
    const std::wstring_view text = wide;
    const size_t length = OS::detail::EncodeWide(text, nullptr);
    if (length == OS::detail::kNotConvertible || !mText.AllocBuffer(length)) return;
    OS::detail::EncodeWide(text, mText.Buffer());
}

NarrowToWideText::NarrowToWideText(const char* narrow) : mText(nullptr) {
    if (!narrow) return;
    const size_t size = std::strlen(narrow);
    const OS::detail::Decoded measured = OS::detail::DecodeBytes(narrow, size, nullptr, SIZE_MAX);
    mIsMalformed = !measured.valid;
    if (!mIsMalformed && mText.AllocBuffer(measured.units)) {
        OS::detail::DecodeBytes(narrow, size, mText.Buffer(), measured.units);
    }
}

}  // namespace VEK::Objects
