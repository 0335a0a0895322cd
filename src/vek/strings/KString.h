#pragma once

#include <compare>
#include <concepts>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

class KString;
class KStringA;

/// The value string over the character type `T`.
template <class T>
using KStringOf = std::conditional_t<std::is_same_v<T, wchar_t>, KString, KStringA>;

/// What `KString` and `KStringA` share: an owned, editable text that is copied by value.
///
/// Up to 62 characters live inside the object; a longer text has a heap block of its exact size, so
/// collect many pieces with a `StringBuilder`. A null text, an invalid operand or an allocation
/// that answers null makes a string *invalid*: it reads as the empty text, fails `IsOK` and ignores
/// appends until something is assigned to it. An allocation that throws leaves the string empty.
/// Any operand may be the string's own text, or a part of it.
///
/// Numbers are written as by "%d", "%u", "%f" (float) and "%.16g" (double) in the "C" locale, and
/// a number converts to its text wherever a string is taken: `KString text = 0;` holds "0". A
/// literal 0 compared with a string is still the null text.
template <class T>
class VEK_API BasicKString : public HeapOperators {
    using String = KStringOf<T>;

public:
    enum PaddingType : int { PadTrailing = 0, PadLeading = 1, PadBoth = 2 };

    constexpr BasicKString() = default;
    BasicKString(const BasicKString& other);
    BasicKString(const T* text);
    /// Exactly `count` characters, terminators among them included.
    BasicKString(const T* text, size_t count);
    BasicKString(T ch, size_t count);
    BasicKString(int value);
    BasicKString(unsigned value);
    BasicKString(float value);
    BasicKString(double value);

    /// An empty string on the heap, or null.
    static String* Create();
    /// `string`, or a new one when it is null.
    static String* Create(String* string);
    /// Deletes a string on the heap.
    void Destroy();
    /// Deletes a string that reads as the empty text and answers null; answers any other as it is.
    static String* DestroyIfEmpty(String* string);
    /// `string`, or for null one shared empty string that must not be changed.
    static String* StringOrEmpty(String* string);

    const String& operator=(const BasicKString& other);
    const String& operator=(const T* text);
    const String& operator=(T ch);
    const String& operator=(int value);
    const String& operator=(unsigned value);
    const String& operator=(float value);
    const String& operator=(double value);
    /// Assigns at most `count` characters, stopping at a terminator.
    const String& Copy(size_t count, const T* text);
    String& Empty();
    String& Invalidate();

    const String& operator+=(const BasicKString& other);
    const String& operator+=(const T* text);
    const String& operator+=(T ch);
    const String& operator+=(int value);
    const String& operator+=(unsigned value);
    const String& operator+=(float value);
    const String& operator+=(double value);
    const String& Append(const T* text);
    /// Appends at most `count` characters, stopping at a terminator. A count of 0 invalidates.
    const String& AppendN(const T* text, size_t count);

    friend String operator+(const String& a, const String& b) { return Join(a, b); }
    friend String operator+(const String& a, const T* b) { return Join(a, String(b)); }
    friend String operator+(const String& a, T b) { return Join(a, String(b, 1)); }
    friend String operator+(const String& a, int b) { return Join(a, String(b)); }
    friend String operator+(const String& a, float b) { return Join(a, String(b)); }
    friend String operator+(const String& a, double b) { return Join(a, String(b)); }

    /// How a list moves a string between its slots: `from` is left empty, and nothing is allocated.
    friend void RelocateElement(String& from, String& to) noexcept { to.TakeText(from); }

    /// -1, 0 or 1 by unsigned character values, up to the first terminator. Null counts as empty.
    int Compare(const T* text) const;
    /// The same on the upper-case forms of both texts.
    int CompareNoCase(const T* text) const;
    bool operator==(const BasicKString& other) const { return Compare(other.mBuffer) == 0; }
    bool operator==(const T* text) const { return Compare(text) == 0; }
    std::weak_ordering operator<=>(const BasicKString& other) const {
        return Compare(other.mBuffer) <=> 0;
    }
    std::weak_ordering operator<=>(const T* text) const { return Compare(text) <=> 0; }

    size_t GetLen() const { return mLength; }
    bool IsEmpty() const { return mLength == 0; }
    bool IsOK() const { return mBuffer != &mInvalidSentinel; }

    /// The terminated text, never null. At most `GetLen()` characters may be written through it.
    T* Buffer() const { return mBuffer; }
    T* GetBuffer() const { return mBuffer; }
    T* ToChars() const { return mBuffer; }
    operator const T*() const { return mBuffer; }

    /// 0 outside the text.
    T operator[](int index) const { return Holds(index) ? mBuffer[index] : T(); }
    /// Outside the text, a spare 0 that belongs to no string.
    T& operator[](int index) { return Holds(index) ? mBuffer[index] : Spare(); }

    // White space and case are those of the runtime's narrow functions in its current locale; wide
    // characters above 255 have neither. An invalid string gives an invalid result.

    /// Without the white space on one side; any other value trims both.
    String UnPad(PaddingType side) const;
    /// Cut or filled to `width`; with `PadBoth` an odd fill character goes behind.
    String Pad(PaddingType side, size_t width, T fill) const;
    /// Unit by unit, so a surrogate pair comes out reversed.
    String Reverse() const;
    String Lower() const;
    String Upper() const;

    /// Counts are clipped at the end of the text; a start beyond it gives an invalid string.
    String Left(size_t count) const;
    String Right(size_t count) const;
    String Mid(size_t start) const;
    String Mid(size_t start, size_t count) const;

    /// Tokens are the longest runs of characters that are not among `delimiters`.
    int GetTokenCount(const T* delimiters) const;
    /// Empty when there is no such token; invalid when a 0 inside the text hides it.
    String GetToken(int index, const T* delimiters) const;

    // Searches answer a position, or -1. They stop at a terminator, and `start` is clipped to the
    // length.

    /// A null text is found at 0.
    int Find(const T* text, size_t start = 0) const;
    int Find(T ch, size_t start = 0) const;
    int FindOneOf(const T* set, size_t start = 0) const;
    int ReverseFind(T ch) const;
    /// Replaces the first occurrence. False when there is none, a text is null or memory runs out.
    bool FindAndReplace(const T* find, const T* replacement, size_t start = 0);

    /// With "\r\n" for every lone line feed. An invalid string gives an empty one.
    String ConvertToWindows() const;
    /// With a line feed for every "\r\n". An invalid string gives an empty one.
    String ConvertToUnix() const;

protected:
    using View = std::basic_string_view<T>;

    ~BasicKString() { FreeBuffer(); }

    View Text() const { return {mBuffer, mLength}; }

    /// Drops the text and makes terminated room for `length` characters, for the caller to fill.
    bool AllocBuffer(size_t length);

private:
    friend class NarrowToWideText;
    friend class WideToNarrowText;

    static constexpr size_t kInlineSize = 64;
    static constexpr size_t kLongestInline = kInlineSize - 2;

    static String Join(const BasicKString& a, const BasicKString& b);
    static String Invalid();
    static T& Spare();

    String& Self();
    bool Holds(int index) const { return index >= 0 && static_cast<size_t>(index) < mLength; }
    const T* From(size_t start) const { return mBuffer + (start < mLength ? start : mLength); }
    int PositionOf(const T* found) const { return found ? static_cast<int>(found - mBuffer) : -1; }
    /// The first `part` from `start` on, up to the first terminator; null where there is none.
    const T* Search(size_t start, View part) const;

    /// The empty state; no block is given back.
    void Init() {
        mBuffer = &mEmptySentinel;
        mLength = 0;
    }

    /// Leaves the string empty and hands over its heap block, if it had one.
    OwnedArray<T> FreeBuffer() {
        OwnedArray<T> block(mLength > kLongestInline ? mBuffer : nullptr);
        Init();
        return block;
    }

    void TakeText(BasicKString& other) noexcept;

    const String& AssignCopy(View text) { return ConcatCopy({text}); }
    /// Makes the string the pieces joined.
    const String& ConcatCopy(std::initializer_list<View> pieces);
    const String& ConcatInPlace(View piece);
    /// `width` fill characters with the text written over them at `position`.
    String Inset(size_t position, size_t width, T fill) const;
    String Mapped(T (*map)(T)) const;
    /// A copy in which `emit(position, put)` decides what stands for each character.
    template <class Emit>
    String Rewritten(Emit emit) const;

    // Both hold 0 for ever; the states differ in the address alone.
    static T mEmptySentinel;
    static T mInvalidSentinel;

    T* mBuffer = &mEmptySentinel;
    size_t mLength = 0;
    T mInline[kInlineSize] = {};
};

/// A value string of UTF-16 code units.
class VEK_API KString : public BasicKString<wchar_t> {
    template <class Number>
    static constexpr bool kIsUnsigned64 = std::unsigned_integral<Number> && sizeof(Number) == 8;

public:
    using BasicKString::BasicKString;
    using BasicKString::operator=;

    constexpr KString() = default;

    template <class Number>
    requires kIsUnsigned64<Number> KString(Number value) { AssignDigits(value); }

    template <class Number>
    requires kIsUnsigned64<Number>
    const KString& operator=(Number value) { return AssignDigits(value); }

    /// Empty for null; a malformed sequence becomes U+FFFD.
    static KString FromUTF8(const char* utf8);
    /// The bytes written, terminator included, or 0 when `size` bytes are too few.
    size_t ToUTF8(char* out, size_t size) const;
    /// The bytes that `ToUTF8` needs, terminator included.
    size_t GetUTF8Len() const;

    /// Whether the text is plain ASCII.
    bool IsEnglishString() const;

private:
    const KString& AssignDigits(u64 value);
};

/// A value string of bytes.
class VEK_API KStringA : public BasicKString<char> {
public:
    using BasicKString::BasicKString;
    using BasicKString::operator=;

    constexpr KStringA() = default;
};

extern template class BasicKString<wchar_t>;
extern template class BasicKString<char>;

}  // namespace VEK::Objects
