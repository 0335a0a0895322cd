#include "vek/strings/KString.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "vek/containers/Elements.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/detail/Text.h"

namespace VEK::Objects {

namespace {

/// The text of a number, the same in every locale.
template <class T>
class NumberText {
public:
    explicit NumberText(std::integral auto value) { Format(value); }
    explicit NumberText(float value) { Format(value, std::chars_format::fixed, kFloatDecimals); }
    explicit NumberText(double value) { Format(value, std::chars_format::general, kDoubleDigits); }

    const T* Text() const { return mText; }

private:
    static constexpr int kFloatDecimals = 6;
    static constexpr int kDoubleDigits = 16;
    /// The longest is the most negative float: a sign, 39 digits, a point and the decimals.
    static constexpr size_t kSize = 50;

    void Format(auto... arguments) {
        char digits[kSize];
        std::copy(digits, std::to_chars(digits, digits + kSize - 1, arguments...).ptr, mText);
    }

    T mText[kSize] = {};
};

/// Takes the next token off `rest`; empty when none is left. A set of delimiters is short, so
/// each character is compared with each delimiter in place.
template <class View>
View NextToken(View& rest, View delimiters) {
    const auto isDelimiter = [&](auto ch) {
        for (const auto delimiter : delimiters) {
            if (ch == delimiter) return true;
        }
        return false;
    };
    const auto* const end = rest.data() + rest.size();
    const auto* start = rest.data();
    while (start != end && isDelimiter(*start)) ++start;
    const auto* stop = start;
    while (stop != end && !isDelimiter(*stop)) ++stop;
    rest = View(stop, static_cast<size_t>(end - stop));
    return View(start, static_cast<size_t>(stop - start));
}

}  // namespace

// Storage

template <class T>
T BasicKString<T>::mEmptySentinel = 0;

template <class T>
T BasicKString<T>::mInvalidSentinel = 0;

template <class T>
T& BasicKString<T>::Spare() {
    return detail::SpareElement<T>();
}

template <class T>
auto BasicKString<T>::Self() -> String& {
    return static_cast<String&>(*this);
}

template <class T>
auto BasicKString<T>::Invalid() -> String {
    return String(static_cast<const T*>(nullptr));
}

template <class T>
bool BasicKString<T>::AllocBuffer(size_t length) {
    FreeBuffer();
    const size_t size = length < std::numeric_limits<size_t>::max() ? length + 1 : length;
    T* const buffer = length <= kLongestInline ? mInline : NewArray<T>(size);
    if (!buffer) {
        mBuffer = &mInvalidSentinel;
        return false;
    }
    mBuffer = buffer;
    mLength = length;
    mBuffer[length] = 0;
    return true;
}

template <class T>
void BasicKString<T>::TakeText(BasicKString& other) noexcept {
    if (this == &other) return;
    FreeBuffer();
    mLength = other.mLength;
    mBuffer = other.mBuffer;
    other.Init();
    if (mBuffer == other.mInline) {
        std::copy_n(other.mInline, mLength + 1, mInline);
        mBuffer = mInline;
    }
}

template <class T>
auto BasicKString<T>::ConcatCopy(std::initializer_list<View> pieces) -> const String& {
    size_t length = 0;
    for (const View piece : pieces) length += piece.size();

    // A text of the same length fits the block that is there, inline or exact; an operand of that
    // length that lies in the text is the text itself.
    if (pieces.size() == 1 && length == mLength && IsOK() && mBuffer != &mEmptySentinel) {
        std::char_traits<T>::move(mBuffer, pieces.begin()->data(), length);
        return Self();
    }

    // The text that is inline already stays where it is when it comes first and stays inline.
    const bool keepsInline =
        mBuffer == mInline && length <= kLongestInline && pieces.begin()->data() == mInline;
    const auto rest = pieces.begin() + (keepsInline ? 1 : 0);
    const auto joinInto = [rest, &pieces](T* out) {
        for (auto piece = rest; piece != pieces.end(); ++piece) {
            out = std::copy_n(piece->data(), piece->size(), out);
        }
    };
    const auto liesInline = [this](View piece) {
        const std::less<const T*> before;
        return !piece.empty() && before(piece.data(), mInline + kInlineSize) &&
               before(mInline, piece.data() + piece.size());
    };

    const size_t kept = keepsInline ? pieces.begin()->size() : 0;
    // Another piece may lie in the old block, which outlives the copy, or in the inline buffer,
    // which is then written only when every piece has been read.
    const OwnedArray<T> previous = FreeBuffer();
    if (length <= kLongestInline && std::any_of(rest, pieces.end(), liesInline)) {
        T joined[kInlineSize];
        joinInto(joined);
        AllocBuffer(length);
        std::copy_n(joined, length - kept, mBuffer + kept);
    } else if (AllocBuffer(length)) {
        joinInto(mBuffer + kept);
    }
    return Self();
}

template <class T>
auto BasicKString<T>::ConcatInPlace(View piece) -> const String& {
    return IsOK() && !piece.empty() ? ConcatCopy({Text(), piece}) : Self();
}

// Construction

template <class T>
BasicKString<T>::BasicKString(const BasicKString& other)
    : BasicKString(other.IsOK() ? other.mBuffer : nullptr, other.mLength) {}

template <class T>
BasicKString<T>::BasicKString(const T* text)
    : BasicKString(text, View(detail::OrEmpty(text)).size()) {}

template <class T>
BasicKString<T>::BasicKString(const T* text, size_t count) {
    if (!text) {
        mBuffer = &mInvalidSentinel;
    } else if (AllocBuffer(count)) {
        std::copy_n(text, count, mBuffer);
    }
}

template <class T>
BasicKString<T>::BasicKString(T ch, size_t count) {
    if (count > 0 && AllocBuffer(count)) std::fill_n(mBuffer, count, ch);
}

template <class T>
BasicKString<T>::BasicKString(int value) : BasicKString(NumberText<T>(value).Text()) {}

template <class T>
BasicKString<T>::BasicKString(unsigned value) : BasicKString(NumberText<T>(value).Text()) {}

template <class T>
BasicKString<T>::BasicKString(float value) : BasicKString(NumberText<T>(value).Text()) {}

template <class T>
BasicKString<T>::BasicKString(double value) : BasicKString(NumberText<T>(value).Text()) {}

// Strings on the heap

template <class T>
auto BasicKString<T>::Create() -> String* {
    return New<String>();
}

template <class T>
auto BasicKString<T>::Create(String* string) -> String* {
    return string ? string : Create();
}

template <class T>
void BasicKString<T>::Destroy() {
    // Hosts call this through null pointers too; without the volatile the test would be dropped.
    BasicKString* volatile self = this;
    delete static_cast<String*>(self);
}

template <class T>
auto BasicKString<T>::DestroyIfEmpty(String* string) -> String* {
    if (string && string->mBuffer[0] != 0) return string;
    delete string;
    return nullptr;
}

template <class T>
auto BasicKString<T>::StringOrEmpty(String* string) -> String* {
    static constinit String empty;
    return string ? string : &empty;
}

// Assignment

template <class T>
auto BasicKString<T>::operator=(const BasicKString& other) -> const String& {
    if (this == &other) return Self();
    return other.IsOK() ? AssignCopy(other.Text()) : Invalidate();
}

template <class T>
auto BasicKString<T>::operator=(const T* text) -> const String& {
    return text ? AssignCopy(text) : Invalidate();
}

template <class T>
auto BasicKString<T>::operator=(T ch) -> const String& {
    return AssignCopy(View(&ch, 1));
}

template <class T>
auto BasicKString<T>::operator=(int value) -> const String& {
    return *this = NumberText<T>(value).Text();
}

template <class T>
auto BasicKString<T>::operator=(unsigned value) -> const String& {
    return *this = NumberText<T>(value).Text();
}

template <class T>
auto BasicKString<T>::operator=(float value) -> const String& {
    return *this = NumberText<T>(value).Text();
}

template <class T>
auto BasicKString<T>::operator=(double value) -> const String& {
    return *this = NumberText<T>(value).Text();
}

template <class T>
auto BasicKString<T>::Copy(size_t count, const T* text) -> const String& {
    return text ? AssignCopy(detail::Leading(text, count)) : Invalidate();
}

template <class T>
auto BasicKString<T>::Empty() -> String& {
    FreeBuffer();
    return Self();
}

template <class T>
auto BasicKString<T>::Invalidate() -> String& {
    FreeBuffer();
    mBuffer = &mInvalidSentinel;
    return Self();
}

// Appending

template <class T>
auto BasicKString<T>::operator+=(const BasicKString& other) -> const String& {
    return other.IsOK() ? ConcatInPlace(other.Text()) : Invalidate();
}

template <class T>
auto BasicKString<T>::operator+=(const T* text) -> const String& {
    return Append(text);
}

template <class T>
auto BasicKString<T>::operator+=(T ch) -> const String& {
    return ConcatInPlace(View(&ch, 1));
}

template <class T>
auto BasicKString<T>::operator+=(int value) -> const String& {
    return Append(NumberText<T>(value).Text());
}

template <class T>
auto BasicKString<T>::operator+=(unsigned value) -> const String& {
    return Append(NumberText<T>(value).Text());
}

template <class T>
auto BasicKString<T>::operator+=(float value) -> const String& {
    return Append(NumberText<T>(value).Text());
}

template <class T>
auto BasicKString<T>::operator+=(double value) -> const String& {
    return Append(NumberText<T>(value).Text());
}

template <class T>
auto BasicKString<T>::Append(const T* text) -> const String& {
    return text ? ConcatInPlace(text) : Invalidate();
}

template <class T>
auto BasicKString<T>::AppendN(const T* text, size_t count) -> const String& {
    return text && count > 0 ? ConcatInPlace(detail::Leading(text, count)) : Invalidate();
}

template <class T>
auto BasicKString<T>::Join(const BasicKString& a, const BasicKString& b) -> String {
    String joined = Invalid();
    if (a.IsOK() && b.IsOK()) joined.ConcatCopy({a.Text(), b.Text()});
    return joined;
}

// Comparison

template <class T>
int BasicKString<T>::Compare(const T* text) const {
    return detail::CompareTexts<T>(mBuffer, text);
}

template <class T>
int BasicKString<T>::CompareNoCase(const T* text) const {
    return detail::CompareTexts<T>(mBuffer, text, detail::ToUpper<T>);
}

// Trimming, padding and case

template <class T>
auto BasicKString<T>::UnPad(PaddingType side) const -> String {
    size_t first = 0;
    size_t last = mLength;
    if (side != PadLeading) {
        while (last > first && detail::IsSpace(mBuffer[last - 1])) --last;
    }
    if (side != PadTrailing) {
        while (first < last && detail::IsSpace(mBuffer[first])) ++first;
    }
    return Mid(first, last - first);
}

template <class T>
auto BasicKString<T>::Pad(PaddingType side, size_t width, T fill) const -> String {
    const bool isKnownSide = side == PadTrailing || side == PadLeading || side == PadBoth;
    if (!IsOK() || width <= mLength || !isKnownSide) return Left(width);

    const size_t missing = width - mLength;
    const size_t before = side == PadLeading ? missing : side == PadBoth ? missing / 2 : 0;
    return Inset(before, width, fill);
}

template <class T>
auto BasicKString<T>::Inset(size_t position, size_t width, T fill) const -> String {
    String padded;
    if (padded.AllocBuffer(width)) {
        // The runtime's fill, as wide as the processor allows.
        std::char_traits<T>::assign(padded.mBuffer, position, fill);
        std::copy_n(mBuffer, mLength, padded.mBuffer + position);
        std::char_traits<T>::assign(padded.mBuffer + position + mLength, width - position - mLength,
                                    fill);
    }
    return padded;
}

template <class T>
auto BasicKString<T>::Reverse() const -> String {
    String reversed = Mid(0);
    std::reverse(reversed.mBuffer, reversed.mBuffer + reversed.mLength);
    return reversed;
}

template <class T>
auto BasicKString<T>::Mapped(T (*map)(T)) const -> String {
    String mapped = Mid(0);
    std::transform(mapped.mBuffer, mapped.mBuffer + mapped.mLength, mapped.mBuffer, map);
    return mapped;
}

template <class T>
auto BasicKString<T>::Lower() const -> String {
    return Mapped(detail::ToLower<T>);
}

template <class T>
auto BasicKString<T>::Upper() const -> String {
    return Mapped(detail::ToUpper<T>);
}

// Substrings and tokens

template <class T>
auto BasicKString<T>::Left(size_t count) const -> String {
    return Mid(0, count);
}

template <class T>
auto BasicKString<T>::Right(size_t count) const -> String {
    return Mid(mLength - std::min(count, mLength));
}

template <class T>
auto BasicKString<T>::Mid(size_t start) const -> String {
    return Mid(start, mLength);
}

template <class T>
auto BasicKString<T>::Mid(size_t start, size_t count) const -> String {
    if (!IsOK() || start > mLength) return Invalid();
    return String(mBuffer + start, std::min(count, mLength - start));
}

template <class T>
int BasicKString<T>::GetTokenCount(const T* delimiters) const {
    const View set = detail::OrEmpty(delimiters);
    int count = 0;
    for (View rest = Text(); !NextToken(rest, set).empty();) ++count;
    return count;
}

template <class T>
auto BasicKString<T>::GetToken(int index, const T* delimiters) const -> String {
    if (index < 0) return String();
    const View set = detail::OrEmpty(delimiters);
    View rest = Text();
    View token;
    for (int skipped = 0; skipped <= index; ++skipped) {
        token = NextToken(rest, set);
        if (token.empty()) return String();
    }
    // A terminator is never a delimiter, so the first one before the token's end cuts the token
    // short, or hides it when it lies in front of it.
    const View upToToken(mBuffer, static_cast<size_t>(token.data() + token.size() - mBuffer));
    const size_t terminator = upToToken.find(T(0));
    if (terminator == View::npos) return String(token.data(), token.size());
    const T* const end = mBuffer + terminator;
    if (end <= token.data()) return Invalid();
    return String(token.data(), static_cast<size_t>(end - token.data()));
}

// Searching and replacing

template <class T>
int BasicKString<T>::Find(const T* text, size_t start) const {
    return text ? PositionOf(Search(start, text)) : 0;
}

template <class T>
const T* BasicKString<T>::Search(size_t start, View part) const {
    const View rest = Text().substr(std::min(start, mLength));
    const size_t found = detail::SearchVisible(rest, part);
    return found == View::npos ? nullptr : rest.data() + found;
}

template <class T>
int BasicKString<T>::Find(T ch, size_t start) const {
    return PositionOf(detail::Search(From(start), ch));
}

template <class T>
int BasicKString<T>::FindOneOf(const T* set, size_t start) const {
    return PositionOf(detail::SearchAny(From(start), detail::OrEmpty(set)));
}

template <class T>
int BasicKString<T>::ReverseFind(T ch) const {
    return PositionOf(detail::SearchLast(mBuffer, ch));
}

template <class T>
bool BasicKString<T>::FindAndReplace(const T* find, const T* replacement, size_t start) {
    if (!find || !replacement) return false;
    const View findText = find;
    const T* const found = Search(start, findText);
    if (!found) return false;

    const auto position = static_cast<size_t>(found - mBuffer);
    const size_t findLength = findText.size();
    const View replacementText = replacement;
    if (replacementText.size() == findLength && IsOK()) {
        std::char_traits<T>::move(mBuffer + position, replacement, findLength);
        return true;
    }
    const View before = Text().substr(0, position);
    const View after = Text().substr(position + findLength);
    return ConcatCopy({before, replacementText, after}).IsOK();
}

// Line endings. As for every search, a 0 inside the text hides what follows it.

template <class T>
template <class Emit>
auto BasicKString<T>::Rewritten(Emit emit) const -> String {
    const size_t visible = View(mBuffer).size();
    const View hidden = Text().substr(visible);

    size_t length = hidden.size();
    for (size_t position = 0; position < visible; ++position) emit(position, [&](T) { ++length; });

    String result;
    if (result.AllocBuffer(length)) {
        T* out = result.mBuffer;
        for (size_t position = 0; position < visible; ++position) {
            emit(position, [&](T ch) { *out++ = ch; });
        }
        hidden.copy(out, hidden.size());
    }
    return result;
}

template <class T>
auto BasicKString<T>::ConvertToWindows() const -> String {
    return Rewritten([this](size_t position, auto put) {
        const bool followsReturn = position > 0 && mBuffer[position - 1] == '\r';
        if (mBuffer[position] == '\n' && !followsReturn) put('\r');
        put(mBuffer[position]);
    });
}

template <class T>
auto BasicKString<T>::ConvertToUnix() const -> String {
    return Rewritten([this](size_t position, auto put) {
        if (mBuffer[position] != '\r' || mBuffer[position + 1] != '\n') put(mBuffer[position]);
    });
}

template class BasicKString<wchar_t>;
template class BasicKString<char>;

// Wide strings only

const KString& KString::AssignDigits(u64 value) {
    return *this = NumberText<wchar_t>(value).Text();
}

KString KString::FromUTF8(const char* utf8) {
    const std::string_view bytes = detail::OrEmpty(utf8);
    KString decoded;
    if (decoded.AllocBuffer(Platform::Utf8ToWide(bytes))) {
        Platform::Utf8ToWide(bytes, decoded.Buffer(), decoded.GetLen());
    }
    return decoded;
}

size_t KString::ToUTF8(char* out, size_t size) const {
    constexpr size_t kLongestForAUnit = 4;
    if (!out || size == 0) return 0;
    const std::wstring_view text = Buffer();
    // Room for the longest form of every unit is sure to hold the text, so it is converted in one
    // pass; a smaller room is measured first, and a buffer that is too small stays untouched.
    const bool surelyFits = (size - 1) / kLongestForAUnit >= text.size();
    if (!surelyFits && size < Platform::WideToUtf8(text) + 1) return 0;
    const size_t written = Platform::WideToUtf8(text, out, size - 1);
    out[written] = 0;
    return written + 1;
}

size_t KString::GetUTF8Len() const { return Platform::WideToUtf8(Buffer()) + 1; }

bool KString::IsEnglishString() const {
    constexpr unsigned kAsciiEnd = 128;
    return std::ranges::all_of(Text(), [](wchar_t ch) { return detail::Unsigned(ch) < kAsciiEnd; });
}

}  // namespace VEK::Objects
