/*
 * Hashes, compares and converts string objects that point at their text without ever freeing it.
 * Length, hash and use count sit beside the pointer, and the hash is computed on demand and cached
 * in an atomic. Where the other side is a `KString`, `detail::TextAs` first brings both to one
 * character type.
 */
#include "vek/strings/UString.h"

#include <cwctype>

#include "vek/memory/New.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/detail/Text.h"

namespace VEK::Objects {

namespace {

unsigned Unpack(detail::HashedLength hashed, int* length) {
    if (length) *length = static_cast<int>(hashed.length);
    return hashed.hash;
}

/// Whether the text has no wide form, which is no shortage of memory.
bool HasNoWideForm(const detail::UnconvertedText<wchar_t>&) { return false; }
bool HasNoWideForm(const NarrowToWideText& text) { return text.IsMalformed(); }

}  // namespace

template <class T>
BasicUString<T>::BasicUString(const T* text) : mBuffer(text) {
    mHash.store(HashCodeOfString(text, &mLength), std::memory_order_relaxed);
}

template <class T>
BasicUString<T>::BasicUString(const T* text, int length, int hash)
    : mBuffer(text), mLength(length), mHash(static_cast<unsigned>(hash)) {}

template <class T>
BasicUString<T>::BasicUString(const BasicUString& other)
    : BasicUString(other.mBuffer, other.mLength, static_cast<int>(other.HashCode())) {}

template <class T>
BasicUString<T>& BasicUString<T>::operator=(const BasicUString& other) {
    // Assigning a string to itself must not reset its use count. The hash is stored after
    // `SetBuffer`, which clears it.
    if (this != &other) {
        SetBuffer(other.mBuffer, other.mLength);
        mHash.store(other.HashCode(), std::memory_order_relaxed);
        UseCount(0);
    }
    return *this;
}

template <class T>
void BasicUString<T>::SetBuffer(const T* text, int length) {
    mBuffer = text;
    mLength = length;
    mHash.store(0, std::memory_order_relaxed);
}

template <class T>
void BasicUString<T>::MakeDeletable() {
    // Only a positive length is negated, so a second call does not undo the first, and 0 stays 0.
    // `GetLen` turns a negative length into a huge `size_t` that equals no key's length.
    if (mLength > 0) mLength = -mLength;
}

template <class T>
void BasicUString<T>::ForceDelete() {
    MakeDeletable();
    delete this;
}

template <class T>
unsigned BasicUString<T>::HashCodeOfString(const T* text, int* length) {
    return Unpack(detail::HashText(text), length);
}

template <class T>
unsigned BasicUString<T>::CreateHashCode() const {
    return HashCodeOfString(mBuffer);
}

template <class T>
unsigned BasicUString<T>::CacheHash() const {
    // Threads that race here store the same value, so relaxed order is enough. A text that really
    // hashes to 0, such as the empty one, is hashed again at each request.
    const unsigned hash = HashCodeOfString(mBuffer);
    mHash.store(hash, std::memory_order_relaxed);
    return hash;
}

template <class T>
KString* BasicUString<T>::ToKString(KString* target) const {
    Owned<KString> created(target ? nullptr : KString::Create());
    KString* const result = target ? target : created.get();
    if (!result) return nullptr;
    // Kept in a named local because the converted characters must last through the copy, and the
    // check below asks it why the result is invalid.
    const detail::TextAs<wchar_t, T> text(mBuffer);
    *result = text.Text();
    // A new string that memory could not fill is no string at all.
    if (!target && !result->IsOK() && mBuffer && !HasNoWideForm(text)) return nullptr;
    return target ? target : created.release();
}

template <class T>
int BasicUString<T>::Compare(const T* text) const {
    return detail::CompareTexts(mBuffer, text);
}

template <class T>
int BasicUString<T>::Compare(const KString& other) const {
    // The temporary conversion lives until the end of the full expression, so its text outlasts
    // the comparison.
    return Compare(detail::TextAs<T, wchar_t>(other).Text());
}

template class BasicUString<wchar_t>;
template class BasicUString<char>;

int UString::CompareNoCase(const UString& other) const {
    // Folds one code unit at a time, so lower-casing never changes the length of either text.
    return detail::CompareTexts(Buffer(), other.Buffer(), [](wchar_t ch) {
        return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(ch)));
    });
}

unsigned UStringA::HashCodeOfIString(const char* text, int* length) {
    return Unpack(detail::HashText(text, detail::ToLower<char>), length);
}

}  // namespace VEK::Objects
