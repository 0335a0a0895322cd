#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "vek/containers/Elements.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

class KString;
class StringBuilder;
class StringBuilderA;
class UString;
class UStringA;

/// A rectangle as the builders print it.
struct _Box2 {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

/// What `StringBuilder` and `StringBuilderA` share: they collect pieces of text in a buffer that
/// about doubles when it is full.
///
/// A null pointer adds nothing, and neither does a piece for which there is no memory; the text so
/// far is kept. A piece of several parts, such as a vector or five texts, goes in whole or not at
/// all, also when `std::bad_alloc` passes. A piece may be a part of the builder's own text. Numbers
/// read as in `KString`.
template <class T>
class VEK_API BasicStringBuilder : public HeapOperators {
    static constexpr bool kIsWide = std::is_same_v<T, wchar_t>;
    using Builder = std::conditional_t<kIsWide, StringBuilder, StringBuilderA>;

public:
    /// The characters of text, without the terminator.
    int Count() const { return mLength; }
    /// The characters that the buffer holds, with the terminator.
    int Capacity() const { return mCapacity; }
    int CharSize() const { return sizeof(T); }

    /// The terminated text, never null.
    T* Buffer() const { return mBuffer; }
    /// Outside the capacity, a spare 0 that belongs to no builder.
    T& operator[](int index) {
        return index >= 0 && index < mCapacity ? mBuffer[index] : detail::SpareElement<T>();
    }

    /// Copies the text and a terminator, and answers `Count()`. When `size` characters are too few
    /// it writes nothing, reports "string overflow" and answers 0.
    int ToString(T* out, int size) const;

    /// Keeps the buffer.
    void Clear() { Cut(0); }

    void Add(const T* text) {
        if (text) Append(text);
    }
    /// `count` characters from `start` on, terminators among them included.
    void Add(const T* text, int start, int count) {
        if (text && start >= 0) Append({text + start, count > 0 ? static_cast<size_t>(count) : 0});
    }
    void Add(int value);
    void Add(float value);
    /// As "{ 1.000000, 2.000000, 3.000000, 4.000000 }".
    void Add(const _Box2& box);

    /// Takes whatever `Add` takes.
    template <class Piece>
    Builder& operator+=(const Piece& piece) {
        Builder& builder = static_cast<Builder&>(*this);
        builder.Add(piece);
        return builder;
    }

protected:
    using View = std::basic_string_view<T>;

    static constexpr int kDefaultCapacity = 256;
    static constexpr char kBraces[] = "{}";
    static constexpr char kParentheses[] = "()";

    BasicStringBuilder() = default;
    BasicStringBuilder(const BasicStringBuilder&) = delete;
    BasicStringBuilder& operator=(const BasicStringBuilder&) = delete;
    ~BasicStringBuilder() = default;

    /// False, and nothing changes, when there is no memory for the piece.
    bool Append(View piece) {
        if (piece.size() + kReserve <= static_cast<size_t>(mCapacity - mLength)) {
            Store(piece);
            return true;
        }
        return GrowAndStore(piece);
    }

    /// Runs `appendParts`, which answers whether every part went in, and cuts the text back to
    /// what it was unless they all did.
    template <class AppendParts>
    void AppendWhole(AppendParts appendParts) {
        const int length = mLength;
        try {
            if (!appendParts()) Cut(length);
        } catch (...) {
            Cut(length);
            throw;
        }
    }

    /// Makes the text `text`, which is not in this builder, as `Clear` and `Append` would. The
    /// text stays as it was when there is no memory for the new one.
    bool Replace(View text);

    /// The values, separated by commas, between a pair of brackets.
    template <class Number>
    void AddTuple(const char* brackets, std::initializer_list<Number> values) {
        AppendWhole([&] {
            if (!Append(Pair(brackets[0], ' '))) return false;
            size_t remaining = values.size();
            for (const Number value : values) {
                if (!AppendNumber(value)) return false;
                if (!Append(--remaining > 0 ? Pair(',', ' ') : Pair(' ', brackets[1])))
                    return false;
            }
            return true;
        });
    }

    bool AppendNumber(int value);
    bool AppendNumber(unsigned value);
    bool AppendNumber(float value);

    void Cut(int length) {
        mLength = length;
        mBuffer[length] = 0;
    }

    /// Moves as much of the text as fits to a new block; nothing changes when there is none.
    void MoveToBlock(int capacity);

private:
    struct Pair {
        Pair(char first, char second) : characters{T(first), T(second)} {}
        operator View() const { return {characters, 2}; }

        T characters[2];
    };

    /// The places that an append leaves free, the terminator's among them.
    static constexpr size_t kReserve = kIsWide ? 1 : 2;
    /// A narrow builder is inline only while it has not been able to get a block.
    static constexpr int kInlineSize = kIsWide ? kDefaultCapacity : 1;

    void Store(View piece) {
        T* const end = mBuffer + mLength;
        mLength += static_cast<int>(piece.size());
        std::char_traits<T>::move(end, piece.data(), piece.size());
        end[piece.size()] = 0;
    }

    bool GrowAndStore(View piece);
    /// Copies the text into `block` and takes it in exchange for the block that held the text.
    void Exchange(OwnedArray<T>& block, int capacity);

    T* mBuffer = mInline;
    int mLength = 0;
    int mCapacity = kInlineSize;
    OwnedArray<T> mBlock;
    T mInline[kInlineSize] = {};
};

/// Collects wide text. Up to 255 characters need no heap.
class VEK_API StringBuilder : public BasicStringBuilder<wchar_t> {
public:
    StringBuilder() = default;
    explicit StringBuilder(int capacity) { SetCapacity(capacity); }
    /// Throws `std::bad_alloc` when there is no memory for the whole text.
    StringBuilder(const StringBuilder& other);
    /// Keeps the text as it was when there is no memory for the new one.
    StringBuilder& operator=(const StringBuilder& other);

    /// Counts as 256 at least. Grows the buffer or cuts the text to fit; never shrinks the buffer.
    void SetCapacity(int capacity);

    using BasicStringBuilder::Add;
    void Add(const UString* text);
    /// Converts from the current locale; malformed text adds nothing and reports "Bad string".
    void Add(const char* text);
    /// As "( 1.000000, 2.000000 )"; four values stand between braces.
    void Add(const vec2<float>& v);
    void Add(const vec3<float>& v);
    void Add(const vec4<float>& v);
};

/// Collects narrow text in a heap block. Its copies end at the first terminator.
class VEK_API StringBuilderA : public BasicStringBuilder<char> {
public:
    StringBuilderA() : StringBuilderA(kDefaultCapacity) {}
    explicit StringBuilderA(int capacity) { SetCapacity(capacity); }
    /// Throws `std::bad_alloc` when there is no memory for the source's capacity and whole text.
    StringBuilderA(const StringBuilderA& other);
    /// Keeps the text as it was when there is no memory for the new one.
    StringBuilderA& operator=(const StringBuilderA& other);

    /// Moves to a block of exactly this size, cutting the text to fit. Below 1 it does nothing.
    void SetCapacity(int capacity);

    using BasicStringBuilder::Add;
    void Add(const UStringA* text);
    void Add(const StringBuilderA& other) { Add(other.Buffer()); }
    void Add(const char* a, const char* b, const char* c, const char* d, const char* e);
    void Add(const UStringA* a, const UStringA* b, const UStringA* c, const UStringA* d);
    void Add(unsigned value);

    /// Converts to the current locale; text that it cannot express adds nothing.
    void Add(const wchar_t* text);
    void Add(const UString* text);
    void Add(const KString* text);

    /// As "{ 1, 2 }".
    void Add(const vec2<float>& v);
    void Add(const vec3<float>& v);
    void Add(const vec4<float>& v);
    void Add(const vec2<int>& v);
    void Add(const vec3<int>& v);
    void Add(const vec4<int>& v);
};

extern template class BasicStringBuilder<wchar_t>;
extern template class BasicStringBuilder<char>;

}  // namespace VEK::Objects
