#include "vek/strings/StringBuilder.h"

#include <algorithm>
#include <limits>

#include "vek/core/ObjModel.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

// Both builders

template <class T>
int BasicStringBuilder<T>::ToString(T* out, int size) const {
    if (!out || size <= mLength) {
        ObjModel::Error(L"string overflow");
        return 0;
    }
    std::char_traits<T>::move(out, mBuffer, static_cast<size_t>(mLength));
    out[mLength] = 0;
    return mLength;
}

template <class T>
void BasicStringBuilder<T>::Add(int value) {
    Append(KStringOf<T>(value).Buffer());
}

template <class T>
void BasicStringBuilder<T>::Add(float value) {
    Append(KStringOf<T>(value).Buffer());
}

template <class T>
void BasicStringBuilder<T>::Add(const _Box2& box) {
    AddTuple(kBraces, {box.minX, box.minY, box.maxX, box.maxY});
}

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
void BasicStringBuilder<T>::GrowAndStore(View piece) {
    constexpr i64 kLargestCapacity = std::numeric_limits<int>::max();
    const i64 needed = mLength + static_cast<i64>(piece.size());
    if (needed >= kLargestCapacity) return;
    const i64 doubled = 2 * std::max<i64>(mCapacity, kIsWide ? needed + 1 : needed);
    const auto capacity = static_cast<int>(std::min(doubled, kLargestCapacity));

    OwnedArray<T> block(NewArray<T>(static_cast<size_t>(capacity)));
    if (!block) return;
    // The old block outlives the copy, since the piece may lie in it.
    Exchange(block, capacity);
    Store(piece);
}

template class BasicStringBuilder<wchar_t>;
template class BasicStringBuilder<char>;

// The wide builder

StringBuilder::StringBuilder(const StringBuilder& other) : StringBuilder() { *this = other; }

StringBuilder& StringBuilder::operator=(const StringBuilder& other) {
    if (this != &other) {
        Clear();
        Add(other.Buffer(), 0, other.Count());
    }
    return *this;
}

void StringBuilder::SetCapacity(int capacity) {
    capacity = std::max(capacity, kDefaultCapacity);
    if (capacity > Capacity()) {
        MoveToBlock(capacity);
    } else if (capacity <= Count()) {
        Cut(capacity - 1);
    }
}

void StringBuilder::Add(const UString* text) {
    if (text) Add(text->Buffer(), 0, text->Length());
}

void StringBuilder::Add(const char* text) {
    const NarrowToWideText wide(text);
    if (wide.IsMalformed()) ObjModel::Error(L"Bad string");
    Add(wide.Text());
}

// The narrow builder

StringBuilderA::StringBuilderA(const StringBuilderA& other) : StringBuilderA(other.Capacity()) {
    Add(other);
}

StringBuilderA& StringBuilderA::operator=(const StringBuilderA& other) {
    if (this != &other) {
        Clear();
        Add(other);
    }
    return *this;
}

void StringBuilderA::SetCapacity(int capacity) {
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
        piece.length = View(piece.text).size();
        piece.ownStart = detail::IndexOfAddress(piece.text, Buffer(), Capacity());
    }
    for (const auto& [text, length, ownStart] : pieces) {
        if (text) Append({ownStart >= 0 ? Buffer() + ownStart : text, length});
    }
}

void StringBuilderA::Add(const UStringA* a, const UStringA* b, const UStringA* c,
                         const UStringA* d) {
    for (const UStringA* text : {a, b, c, d}) Add(text);
}

void StringBuilderA::Add(unsigned value) { Add(KStringA(value).Buffer()); }

void StringBuilderA::Add(const wchar_t* text) { Add(WideToNarrowText(text).Text()); }

void StringBuilderA::Add(const UString* text) {
    if (text) Add(text->Buffer());
}

void StringBuilderA::Add(const KString* text) {
    if (text) Add(text->Buffer());
}

}  // namespace VEK::Objects
