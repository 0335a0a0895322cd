#include "vek/os/Paths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vek/platform/Environment.h"
#include "vek/platform/Unicode.h"

namespace VEK::OS {
namespace {

constexpr size_t kPathBufferSize = 1024;
constexpr size_t kNotFound = std::wstring_view::npos;

/// The index of the last '/' or backslash, or `kNotFound`: one compare a character, where a search
/// for any of a set calls the runtime for each.
size_t LastSeparator(std::wstring_view path) {
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == L'/' || path[i] == L'\\') return i;
    }
    return kNotFound;
}

/// An expansion that, with its terminator, fills the buffer of the path fails.
constexpr size_t kLongestExpansion = kPathBufferSize - 2;

/// UTF-8 takes at most three bytes for each code unit, so a value this long passes the limit alone.
constexpr size_t kLongestValue = 3 * kPathBufferSize;

/// Appends the text while the expansion stays within its limit.
bool Append(std::wstring& expansion, std::wstring_view text) {
    if (text.size() > kLongestExpansion - expansion.size()) return false;
    expansion.append(text);
    return true;
}

/// A value that is not UTF-8 has no wide form that names what it names.
bool AppendValue(std::wstring& expansion, const char* value) {
    const std::string_view bytes(value, strnlen(value, kLongestValue));
    if (bytes.size() == kLongestValue || !Platform::IsUtf8(bytes)) return false;
    const size_t start = expansion.size();
    const size_t count = Platform::Utf8ToWide(bytes);
    if (count > kLongestExpansion - start) return false;
    expansion.resize(start + count);
    Platform::Utf8ToWide(bytes, expansion.data() + start, count);
    return true;
}

/// How many characters from `text` come before its first '%' or its end, counting no further than
/// `limit`.
size_t UntilPercentOrEnd(const wchar_t* text, size_t limit) {
    size_t count = 0;
    while (count < limit && text[count] != L'\0' && text[count] != L'%') ++count;
    return count;
}

/// Reads only as far as the room that the expansion has left, however long the path or a value:
/// text that does not fit fails before more of it is read, and so does a name longer than any that
/// the environment has, which stays as it is.
std::optional<std::wstring> ExpandEnvironment(const wchar_t* text) {
    // UTF-8 takes at least one byte for each unit.
    const size_t longestName = Platform::LongestEnvironmentName();
    std::wstring expanded;
    for (;;) {
        const size_t room = kLongestExpansion - expanded.size();
        const size_t open = UntilPercentOrEnd(text, room + 1);
        if (open > room) return std::nullopt;
        if (text[open] == L'\0') {
            expanded.append(text, open);
            return expanded;
        }
        // A name that the environment may know, or the text that an unknown one leaves.
        const size_t nameLimit = std::max(longestName, room - open) + 1;
        const size_t nameLength = UntilPercentOrEnd(text + open + 1, nameLimit);
        const size_t close = open + 1 + nameLength;
        if (nameLength == nameLimit) return std::nullopt;
        if (text[close] == L'\0') {
            if (!Append(expanded, {text, close})) return std::nullopt;
            return expanded;
        }
        const Platform::NativeName name(std::wstring_view(text + open + 1, nameLength));
        const char* const value = name.Text() ? std::getenv(name.Text()) : nullptr;
        if (value) {
            if (!Append(expanded, {text, open}) || !AppendValue(expanded, value)) {
                return std::nullopt;
            }
            text += close + 1;
        } else {
            // The second '%' may yet open a name.
            if (!Append(expanded, {text, close})) return std::nullopt;
            text += close;
        }
    }
}

/// Drive, directory, file name and extension.
using PathParts = std::array<std::wstring_view, 4>;

/// The directory and the extension are looked for only before the first `stop`, if it is not 0.
PathParts Split(std::wstring_view path, wchar_t stop = 0) {
    const size_t driveLength = path.size() >= 2 && path[1] == L':' ? 2 : 0;
    const std::wstring_view rest = path.substr(driveLength);
    const std::wstring_view searched = rest.substr(0, stop != 0 ? rest.find(stop) : kNotFound);
    const size_t separator = LastSeparator(searched);
    const size_t nameStart = separator == kNotFound ? 0 : separator + 1;
    const std::wstring_view file = searched.substr(nameStart);
    const std::wstring_view name = file.substr(0, file.rfind(L'.'));
    return {path.substr(0, driveLength), rest.substr(0, nameStart), name,
            rest.substr(nameStart + name.size())};
}

void Store(std::wstring_view part, wchar_t* out) {
    if (!out) return;
    std::char_traits<wchar_t>::move(out, part.data(), part.size());
    out[part.size()] = 0;
}

}  // namespace

wchar_t* NormalizePath(const wchar_t* path) try {
    if (!path) return nullptr;
    const std::optional<std::wstring> expanded = ExpandEnvironment(path);
    if (!expanded) return nullptr;
    const Platform::NativeName native(*expanded);
    // An empty path names nothing, not the working directory.
    if (!native.Text() || expanded->empty()) return nullptr;

    // A relative path takes the working directory as a value is taken: whole, and only when its
    // bytes have a wide form, even where ".." would take the bytes that have none away again.
    std::filesystem::path qualified = native.Text();
    if (qualified.is_relative()) {
        const std::filesystem::path here = std::filesystem::current_path();
        if (!Platform::IsUtf8(here.native())) return nullptr;
        qualified = here / qualified;
    }
    qualified = qualified.lexically_normal();
    if (!Platform::IsUtf8(qualified.native())) return nullptr;
    wchar_t result[kPathBufferSize] = {};
    const bool fits =
        Platform::Utf8ToWide(qualified.native(), result, kPathBufferSize) < kPathBufferSize;
    if (!fits || !std::filesystem::exists(qualified)) return nullptr;

    // Callers may count on the whole buffer and append to the path.
    auto* const block = static_cast<wchar_t*>(std::malloc(sizeof result));
    if (block) std::ranges::copy(result, block);
    return block;
} catch (const std::exception&) {
    return nullptr;
}

int wsplitpath(const wchar_t* path, wchar_t* dir, size_t size) {
    if (!path || !dir) return -1;
    const size_t separator = LastSeparator(path);
    if (separator == kNotFound || size < separator + 2) return -1;
    Store({path, separator + 1}, dir);
    return static_cast<int>(separator);
}

int wsplitpath(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
               wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize) {
    const std::array buffers = {drive, dir, fname, ext};
    const std::array sizes = {driveSize, dirSize, fnameSize, extSize};
    const PathParts parts = Split(path ? path : L"");

    bool valid = path != nullptr;
    bool fits = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        valid &= (buffers[i] == nullptr) == (sizes[i] == 0);
        fits &= !buffers[i] || parts[i].size() < sizes[i];
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (sizes[i] != 0) Store(valid && fits ? parts[i] : L"", buffers[i]);
    }
    return !valid ? EINVAL : fits ? 0 : ERANGE;
}

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
    const std::array buffers = {drive, dir, fname, ext};
    const PathParts parts = Split(path ? path : L"", L':');
    for (size_t i = 0; i < parts.size(); ++i) Store(parts[i], buffers[i]);
}

}  // namespace VEK::OS
