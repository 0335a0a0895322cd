#pragma once

#include <memory>
#include <string_view>

#include "vek/platform/Types.h"

namespace VEK::OS::detail {

/// A format in the dialect of "vek/os/Format.h", rewritten for the C library.
template <class Char>
class NativeFormat {
public:
    explicit NativeFormat(const Char* format) noexcept;

    NativeFormat(const NativeFormat&) = delete;
    NativeFormat& operator=(const NativeFormat&) = delete;

    /// Null when the format is null or refused, or when there is no memory for a long one.
    const Char* Text() const { return mText; }

private:
    static constexpr size_t kInlineSize = 128;

    Char mInline[kInlineSize];
    std::unique_ptr<Char[]> mLong;
    const Char* mText = nullptr;
};

extern template class NativeFormat<char>;
extern template class NativeFormat<wchar_t>;

}  // namespace VEK::OS::detail
