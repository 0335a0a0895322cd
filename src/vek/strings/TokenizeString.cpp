#include "vek/strings/TokenizeString.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace VEK::Objects {

template class _ListBase<KStringA>;
template class _ArrayList<KStringA>;

namespace {

/// Makes each piece once, in the slot behind the last element, and takes them all out again unless
/// every one of them went in.
class Appender {
public:
    explicit Appender(_ArrayList<KStringA>& pieces) : mPieces(pieces), mCount(pieces.Count()) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    ~Appender() {
        if (!mIsDone) mPieces.SetCount(mCount);
    }

    bool Add(const char* text, size_t length) {
        const int count = mPieces.Count();
        if (count == mPieces.Capacity() && !Grow()) return false;
        // Every slot past the count holds a string, which gives way to the piece.
        KStringA& slot = mPieces.Data()[count];
        std::destroy_at(&slot);
        try {
            ::new (static_cast<void*>(&slot)) KStringA(text, length);
        } catch (...) {
            ::new (static_cast<void*>(&slot)) KStringA();
            throw;
        }
        if (!slot.IsOK()) {
            detail::Reset(slot);
            return false;
        }
        mPieces.SetCount(count + 1);
        return true;
    }

    bool Done() { return mIsDone = true; }

private:
    /// As the list's `Add` grows.
    bool Grow() {
        const int count = mPieces.Count();
        const i64 grown = std::min<i64>(2 * i64{count} + 2, std::numeric_limits<int>::max());
        return mPieces.SetCapacity(static_cast<int>(grown)) && mPieces.Capacity() > count;
    }

    _ArrayList<KStringA>& mPieces;
    const int mCount;
    bool mIsDone = false;
};

}  // namespace

bool TokenizeString(const KStringA& text, const KStringA& delimiter,
                    _ArrayList<KStringA, NoLifetime<KStringA>>& pieces) {
    if (delimiter[0] == 0) return true;

    // An element of the list would move when the list grows.
    const auto isPiece = [&](const KStringA& string) {
        return detail::IndexOfAddress(&string, pieces.Data(), pieces.Count()) >= 0;
    };
    if (isPiece(text) || isPiece(delimiter)) {
        // NOLINTBEGIN(performance-unnecessary-copy-initialization): the elements may move
        const KStringA ownText = text;
        const KStringA ownDelimiter = delimiter;
        // NOLINTEND(performance-unnecessary-copy-initialization)
        if (!detail::IsWholeCopy(ownText, text) || !ownDelimiter.IsOK()) return false;
        return TokenizeString(ownText, ownDelimiter, pieces);
    }

    // As `Find` searches, up to a terminator, with the C library's search for one character where
    // the delimiter reads as one.
    const char* const needle = delimiter.Buffer();
    const auto next = [&](size_t from) {
        const char* const rest = text.Buffer() + std::min(from, text.GetLen());
        return needle[1] == 0 ? std::strchr(rest, needle[0]) : std::strstr(rest, needle);
    };
    Appender appender(pieces);
    size_t start = 0;
    for (const char* found; (found = next(start));) {
        const auto end = static_cast<size_t>(found - text.Buffer());
        if (!appender.Add(text.Buffer() + start, end - start)) return false;
        start = end + delimiter.GetLen();
    }
    if (start < text.GetLen() && !appender.Add(text.Buffer() + start, text.GetLen() - start)) {
        return false;
    }
    return appender.Done();
}

}  // namespace VEK::Objects
