#include "vek/strings/TokenizeString.h"

namespace VEK::Objects {

template class _ListBase<KStringA>;
template class _ArrayList<KStringA>;

namespace {

/// Appends each piece once it is made, by moving it into its slot, and takes them all out again
/// unless every one of them went in.
class Appender {
public:
    explicit Appender(_ArrayList<KStringA>& pieces) : mPieces(pieces), mCount(pieces.Count()) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    ~Appender() {
        if (!mIsDone) mPieces.SetCount(mCount);
    }

    bool Add(const char* text, size_t length) {
        KStringA piece(text, length);
        // An empty string needs no memory, so the list only has to find room for it.
        if (!piece.IsOK() || !mPieces.Add(KStringA())) return false;
        detail::Relocate(piece, mPieces.Data()[mPieces.Count() - 1]);
        return true;
    }

    bool Done() { return mIsDone = true; }

private:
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
        const KStringA ownText = text, ownDelimiter = delimiter;
        if (!detail::IsWholeCopy(ownText, text) || !ownDelimiter.IsOK()) return false;
        return TokenizeString(ownText, ownDelimiter, pieces);
    }

    Appender appender(pieces);
    size_t start = 0;
    for (int found; (found = text.Find(delimiter, start)) >= 0;) {
        const auto end = static_cast<size_t>(found);
        if (!appender.Add(text.Buffer() + start, end - start)) return false;
        start = end + delimiter.GetLen();
    }
    if (start < text.GetLen() && !appender.Add(text.Buffer() + start, text.GetLen() - start)) {
        return false;
    }
    return appender.Done();
}

}  // namespace VEK::Objects
