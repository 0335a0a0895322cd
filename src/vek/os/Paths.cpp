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

/// Stops as soon as the expansion passes its limit, however long the path or a value.
std::optional<std::wstring> ExpandEnvironment(std::wstring_view text) {
    std::wstring expanded;
    for (;;) {
        const size_t open = text.find(L'%');
        const size_t close = open == kNotFound ? kNotFound : text.find(L'%', open + 1);
        if (close == kNotFound) {
            if (!Append(expanded, text)) return std::nullopt;
            return expanded;
        }
        const Platform::NativeName name(text.substr(open + 1, close - open - 1));
        const char* const value = name.Text() ? std::getenv(name.Text()) : nullptr;
        if (value) {
            if (!Append(expanded, text.substr(0, open)) || !AppendValue(expanded, value)) {
                return std::nullopt;
            }
            text.remove_prefix(close + 1);
        } else {
            // The second '%' may yet open a name.
            if (!Append(expanded, text.substr(0, close))) return std::nullopt;
            text.remove_prefix(close);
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
    if (!native.Text()) return nullptr;

    // The working directory may be a name that has no wide form.
    const auto qualified = std::filesystem::absolute(native.Text()).lexically_normal();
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
