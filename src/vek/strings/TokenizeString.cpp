#include "vek/strings/TokenizeString.h"

namespace VEK::Objects {

template class _ListBase<KStringA>;
template class _ArrayList<KStringA>;

void TokenizeString(const KStringA& text, const KStringA& delimiter,
                    _ArrayList<KStringA, NoLifetime<KStringA>>& pieces) {
    if (delimiter[0] == 0) return;

    // An element of the list would move when the list grows.
    const auto isPiece = [&](const KStringA& string) {
        return detail::IndexOfAddress(&string, pieces.Data(), pieces.Count()) >= 0;
    };
    if (isPiece(text) || isPiece(delimiter)) {
        TokenizeString(KStringA(text), KStringA(delimiter), pieces);
        return;
    }

    size_t start = 0;
    for (int found; (found = text.Find(delimiter, start)) >= 0;) {
        const auto end = static_cast<size_t>(found);
        pieces.Add(text.Mid(start, end - start));
        start = end + delimiter.GetLen();
    }
    if (start < text.GetLen()) pieces.Add(text.Mid(start));
}

}  // namespace VEK::Objects
