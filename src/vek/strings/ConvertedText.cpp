#include "vek/strings/ConvertedText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "vek/os/Text.h"
#include "vek/platform/Unicode.h"

namespace VEK::Objects {

WideToNarrowText::WideToNarrowText(const wchar_t* wide) : mText(nullptr) {
    size_t length = 0;
    if (!wide || OS::wcstombslen(&length, wide, std::wcslen(wide)) != 0) return;
    if (!mText.AllocBuffer(length)) return;

    // The measure has refused every character that the loop could not write.
    char* out = mText.Buffer();
    std::mbstate_t state = {};
    for (std::wstring_view rest = wide; !rest.empty();) {
        char bytes[MB_LEN_MAX];
        const auto character = static_cast<wchar_t>(Platform::TakeCodePoint(rest));
        out = std::copy_n(bytes, std::wcrtomb(bytes, character, &state), out);
    }
}

NarrowToWideText::NarrowToWideText(const char* narrow) : mText(nullptr) {
    if (!narrow) return;
    size_t length = 0;
    mIsMalformed = OS::mbstowcslen(&length, narrow, std::strlen(narrow)) != 0;
    if (!mIsMalformed && mText.AllocBuffer(length)) {
        OS::mbstowcs(nullptr, mText.Buffer(), length + 1, narrow, length);
    }
}

}  // namespace VEK::Objects
