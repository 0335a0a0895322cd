#pragma once

#include <cstdarg>
#include <optional>

#include "vek/memory/SmallBuffer.h"

namespace VEK::OS::detail {

/// A format in the dialect of "vek/os/Format.h", rewritten for the C library.
template <class Char>
class NativeFormat {
public:
    explicit NativeFormat(const Char* format) noexcept;

    NativeFormat(const NativeFormat&) = delete;
    NativeFormat& operator=(const NativeFormat&) = delete;

    /// Null when the format is null or refused, or when there is no memory for a long one. A
    /// format that the C library reads as it stands is this very one.
    const Char* Text() const { return mText; }

    /// Whether a conversion takes text or a character of the other width than the output's, so
    /// that the arguments need the walk below.
    bool NeedsWalk() const { return mNeedsWalk; }

private:
    static constexpr size_t kInline = 128;
    using Buffer = Objects::SmallBuffer<Char, kInline>;

    std::optional<Buffer> mBuffer;
    const Char* mText = nullptr;
    bool mNeedsWalk = false;
};

extern template class NativeFormat<char>;
extern template class NativeFormat<wchar_t>;

/// Whether each wide text and wide character that a rewritten narrow `format` takes from
/// `arguments` is text. A value beyond U+10FFFF is none: the C library would write it as the long
/// forms that UTF-8 no longer has, bytes that no decoder takes. Each argument is read with the type
/// that the C library reads for it, and a text no further than its terminator or, under a
/// precision, than the units whose bytes in the current locale fit in it.
bool WideArgumentsAreText(const char* format, va_list arguments) noexcept;

/// Whether each narrow text that a rewritten wide `format` takes from `arguments` is text in the
/// current locale: bytes of a value beyond U+10FFFF are none, as in every conversion into wide
/// text. A text is converted by the very call that the C library makes of it, and so read as far
/// as the C library reads it.
bool NarrowArgumentsAreText(const wchar_t* format, va_list arguments) noexcept;

}  // namespace VEK::OS::detail
