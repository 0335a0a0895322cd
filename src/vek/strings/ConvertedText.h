#pragma once

#include <type_traits>

#include "vek/strings/KString.h"

namespace VEK::Objects {

/// A temporary narrow copy of a wide text, in the encoding of the runtime's current locale.
class VEK_API WideToNarrowText {
public:
    explicit WideToNarrowText(const wchar_t* wide);

    /// Null for a null text, for one that the locale cannot express (a value beyond U+10FFFF
    /// included), and without memory.
    const char* Text() const { return mText.IsOK() ? mText.Buffer() : nullptr; }

private:
    KStringA mText;
};

/// A temporary wide copy of a text in the encoding of the runtime's current locale.
class VEK_API NarrowToWideText {
public:
    explicit NarrowToWideText(const char* narrow);

    /// Null for a null or malformed text (bytes of a value beyond U+10FFFF included), and without
    /// memory.
    const wchar_t* Text() const { return mText.IsOK() ? mText.Buffer() : nullptr; }
    bool IsMalformed() const { return mIsMalformed; }

private:
    KString mText;
    bool mIsMalformed = false;
};

namespace detail {

template <class T>
class UnconvertedText {
public:
    explicit UnconvertedText(const T* text) : mText(text) {}
    const T* Text() const { return mText; }

private:
    const T* mText;
};

/// Presents a text of `From` as one of `To`, converting only where the two differ.
template <class To, class From>
using TextAs = std::conditional_t<
    std::is_same_v<To, From>, UnconvertedText<To>,
    std::conditional_t<std::is_same_v<To, char>, WideToNarrowText, NarrowToWideText>>;

}  // namespace detail
}  // namespace VEK::Objects
