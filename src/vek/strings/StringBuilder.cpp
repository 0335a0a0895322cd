/*
 * Gathers text in one growing buffer, for wide and for narrow characters. Pieces are converted or
 * formatted where they need it and end up in `Append`, which stores them in place or, when room is
 * short, has `GrowAndStore` and `Exchange` move the text to a larger block. A pointer into the
 * text therefore holds only until the buffer next moves. Pieces of several parts run under
 * `AppendWhole`, which cuts the text back when one part fails.
 */
#include "vek/strings/StringBuilder.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <limits>
#include <new>
#include <utility>

#include "vek/core/ObjModel.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

// Both builders

template <class T>
int BasicStringBuilder<T>::ToString(T* out, int size) const {
    // The terminator needs a place too: a text of 5 characters takes a `size` of 6 or more.
    if (!out || size <= mLength) {
        ObjModel::Error(L"string overflow");
        return 0;
    }
    std::char_traits<T>::move(out, mBuffer, static_cast<size_t>(mLength));
    out[mLength] = 0;
    return mLength;
}

namespace {

/// The text of a number as `KString` writes it, on the stack.
template <class T>
class Digits {
public:
    explicit Digits(std::integral auto value) { Format(value); }
    explicit Digits(float value) { Format(value, std::chars_format::fixed, 6); }

    std::basic_string_view<T> Text() const { return {mText, mLength}; }

private:
    /// The longest is the most negative float: a sign, 39 digits, a point and six decimals.
    static constexpr size_t kSize = 48;

    void Format(auto... arguments) {
        if constexpr (std::is_same_v<T, char>) {
            mLength =
                static_cast<size_t>(std::to_chars(mText, mText + kSize, arguments...).ptr - mText);
        } else {
            // `std::to_chars` writes only `char` and no terminator, so wide text is formatted here
            // first and then widened one character at a time.
            char digits[kSize];
            char* const end = std::to_chars(digits, digits + kSize, arguments...).ptr;
            mLength = static_cast<size_t>(std::copy(digits, end, mText) - mText);
        }
    }

    T mText[kSize];
    size_t mLength = 0;
};

}  // namespace

template <class T>
bool BasicStringBuilder<T>::AppendNumber(int value) {
    return Append(Digits<T>(value).Text());
}

template <class T>
bool BasicStringBuilder<T>::AppendNumber(unsigned value) {
    return Append(Digits<T>(value).Text());
}

template <class T>
bool BasicStringBuilder<T>::AppendNumber(float value) {
    return Append(Digits<T>(value).Text());
}

template <class T>
void BasicStringBuilder<T>::Add(int value) {
    AppendNumber(value);
}

template <class T>
void BasicStringBuilder<T>::Add(float value) {
    AppendNumber(value);
}

template <class T>
void BasicStringBuilder<T>::Add(const _Box2& box) {
    // The two corners go in as one tuple, so a box that fails halfway leaves no open brace behind.
    AddTuple(kBraces, {box.minX, box.minY, box.maxX, box.maxY});
}

// On return `block` holds the old block, or null if the text was inline, and the caller decides
// how long it lives. `capacity` must be at least 1, because one place is kept for the terminator;
// text beyond `capacity - 1` characters is lost.
template <class T>
void BasicStringBuilder<T>::Exchange(OwnedArray<T>& block, int capacity) {
    const int length = std::min(mLength, capacity - 1);
    std::copy_n(mBuffer, length, block.get());
    mBlock.swap(block);
    mBuffer = mBlock.get();
    mCapacity = capacity;
    Cut(length);
}

template <class T>
void BasicStringBuilder<T>::MoveToBlock(int capacity) {
    OwnedArray<T> block(NewArray<T>(static_cast<size_t>(capacity)));
    if (block) Exchange(block, capacity);
}

template <class T>
bool BasicStringBuilder<T>::GrowAndStore(View piece) {
    constexpr i64 kLargestCapacity = std::numeric_limits<int>::max();
    // Counted in 64 bits, so that neither the sum nor the doubling can overflow an `int`. The
    // terminator is not included, which is why a result equal to the largest `int` is refused as
    // well.
    const i64 needed = mLength + static_cast<i64>(piece.size());
    if (needed >= kLargestCapacity) return false;
    // A wide builder with capacity 256 and 250 characters that gets 10 more needs 260, so the new
    // capacity is 2 * 261 = 522. A narrow one gets 520.
    const i64 doubled = 2 * std::max<i64>(mCapacity, kIsWide ? needed + 1 : needed);
    const auto capacity = static_cast<int>(std::min(doubled, kLargestCapacity));

    OwnedArray<T> block(NewArray<T>(static_cast<size_t>(capacity)));
    if (!block) return false;
    // The old block outlives the copy, since the piece may lie in it.
    Exchange(block, capacity);
    Store(piece);
    return true;
}

template <class T>
bool BasicStringBuilder<T>::Replace(View text) {
    // With no length, a new block takes none of the old text, and the old text stays whole in its
    // block until the new one is had.
    const int length = std::exchange(mLength, 0);
    // A failed `Append` has written nothing, so the old characters and their terminator are still
    // in place and putting the length back restores the text.
    bool isReplaced = false;
    try {
        isReplaced = Append(text);
    } catch (...) {
        mLength = length;
        throw;
    }
    if (!isReplaced) mLength = length;
    return isReplaced;
}

// The member templates are defined only in this file and the header declares these two
// instantiations `extern`, so another character type would need its own line here.
template class BasicStringBuilder<wchar_t>;
template class BasicStringBuilder<char>;

// The wide builder

StringBuilder::StringBuilder(const StringBuilder& other) : StringBuilder() {
    if (!Replace({other.Buffer(), static_cast<size_t>(other.Count())})) throw std::bad_alloc();
}

StringBuilder& StringBuilder::operator=(const StringBuilder& other) {
    // A failure is not reported: the result of `Replace` is dropped and the old text stays.
    if (this != &other) Replace({other.Buffer(), static_cast<size_t>(other.Count())});
    return *this;
}

void StringBuilder::SetCapacity(int capacity) {
    // With 300 characters of text, a request for 100 counts as 256 and cuts the text to 255. A
    // request between the length and the present capacity changes nothing.
    capacity = std::max(capacity, kDefaultCapacity);
    if (capacity > Capacity()) {
        MoveToBlock(capacity);
    } else if (capacity <= Count()) {
        Cut(capacity - 1);
    }
}

void StringBuilder::Add(const UString* text) {
    // The length is passed along, so terminators inside the text are copied too, unlike in the
    // narrow overload.
    if (text) Add(text->Buffer(), 0, text->Length());
}

void StringBuilder::Add(const char* text) {
    const NarrowToWideText wide(text);
    if (wide.IsMalformed()) ObjModel::Error(L"Bad string");
    Add(wide.Text());
}

// The narrow builder

StringBuilderA::StringBuilderA(const StringBuilderA& other) : StringBuilderA(other.Capacity()) {
    // When the delegated constructor gets no block, the capacity stays at the inline 1, and the
    // comparison detects that. The source is read as a terminated string, so its text ends at the
    // first 0.
    if (Capacity() != other.Capacity() || !Replace(other.Buffer())) throw std::bad_alloc();
}

StringBuilderA& StringBuilderA::operator=(const StringBuilderA& other) {
    if (this != &other) Replace(other.Buffer());
    return *this;
}

void StringBuilderA::SetCapacity(int capacity) {
    // Moves even when the size is unchanged or smaller, so pointers from `Buffer()` do not survive
    // a successful call.
    if (capacity >= 1) MoveToBlock(capacity);
}

void StringBuilderA::Add(const UStringA* text) {
    if (text) Add(text->Buffer());
}

void StringBuilderA::Add(const char* a, const char* b, const char* c, const char* d,
                         const char* e) {
    // Any of the texts may lie in this builder's block, which an earlier one may make it leave. So
    // all are measured first, and its own are followed by their place in the text.
    struct Piece {
        const char* text;
        size_t length = 0;
        int ownStart = -1;
    } pieces[] = {{a}, {b}, {c}, {d}, {e}};

    for (Piece& piece : pieces) {
        if (!piece.text) continue;
        // Appending overwrites the terminator that ends the builder's own text. With "ab" in the
        // builder and `Buffer()` passed twice, the second piece would read as "abab" if measured
        // late; the stored length of 2 gives "ababab".
        piece.length = View(piece.text).size();
        piece.ownStart = detail::IndexOfAddress(piece.text, Buffer(), Capacity());
    }
    AppendWhole([&] {
        for (const auto& [text, length, ownStart] : pieces) {
            // `Buffer()` is asked again for each piece, since the append before it may have moved
            // the text.
            if (text && !Append({ownStart >= 0 ? Buffer() + ownStart : text, length})) return false;
        }
        return true;
    });
}

void StringBuilderA::Add(const UStringA* a, const UStringA* b, const UStringA* c,
                         const UStringA* d) {
    AppendWhole([&] {
        for (const UStringA* text : {a, b, c, d}) {
            // A null is skipped and is no failure; only a piece that finds no memory takes back
            // the ones before it.
            if (text && !Append(text->Buffer())) return false;
        }
        return true;
    });
}

void StringBuilderA::Add(unsigned value) { AppendNumber(value); }

// The converted text belongs to a temporary, which lives until the end of this full expression and
// so outlasts the `Add`.
void StringBuilderA::Add(const wchar_t* text) { Add(WideToNarrowText(text).Text()); }

void StringBuilderA::Add(const UString* text) {
    if (text) Add(text->Buffer());
}

void StringBuilderA::Add(const KString* text) {
    if (text) Add(text->Buffer());
}

}  // namespace VEK::Objects
