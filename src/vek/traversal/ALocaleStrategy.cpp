/*
 * Hands each conversion between locales to the strategy of a locale involved, and answers directly
 * when there is nothing to convert. With two null locales `Multiply` and `Invert` are plain matrix
 * arithmetic in world coordinates; with equal locales the transforms return their input. The
 * shared-matrix forms unwrap their argument, run the plain forms and allocate the answer.
 */
#include "vek/traversal/ALocaleStrategy.h"

#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

/// At least one of the locales is not null.
ALocaleStrategy& StrategyOf(const ALocale* first, const ALocale* second) {
    // Two null locales would be dereferenced here. Callers rule that out by testing for a non-null
    // locale, or by `from == to`, which also catches two nulls.
    return (first ? first : second)->LocaleStrategy();
}

ADevMatrix ValueOf(const SharedMatrix* m) { return m ? m->DevMatrix() : ADevMatrix(); }

}  // namespace

ADevMatrix ALocaleStrategy::Multiply(const ADevMatrix* a, const ALocale* localeA,
                                     const ADevMatrix* b, const ALocale* localeB,
                                     ALocale*& result) {
    if (localeA || localeB) {
        return StrategyOf(localeA, localeB).DoMultiply(a, localeA, b, localeB, result);
    }
    result = nullptr;
    if (a && b) return ADevMatrix::Multiply(*a, *b);
    return a ? *a : b ? *b : ADevMatrix();
}

ADevMatrix ALocaleStrategy::Invert(const ADevMatrix* m, const ALocale* locale, ALocale*& result) {
    if (locale) return locale->LocaleStrategy().DoInvert(m, locale, result);
    result = nullptr;
    return m ? ADevMatrix::Invert(*m) : ADevMatrix();
}

ADevMatrix ALocaleStrategy::CalculateTransform(const ADevMatrix& m, const ALocale* from,
                                               const ALocale* to) {
    return from == to ? m : StrategyOf(from, to).DoCalculateTransform(m, from, to);
}

ADevMatrix ALocaleStrategy::CalculateViewTransform(const ALocale* from, const ADevMatrix& view,
                                                   const ALocale* to) {
    return from == to ? view : StrategyOf(from, to).DoCalculateViewTransform(from, view, to);
}

SharedMatrix* ALocaleStrategy::CalculateTransform(SharedMatrix* m, const ALocale* from,
                                                  const ALocale* to) {
    // A null `m` comes back null when the locales are equal. Otherwise it is converted as the
    // identity, so the shift between the locales is not lost.
    return from == to ? m : New<SharedMatrix>(CalculateTransform(ValueOf(m), from, to));
}

SharedMatrix* ALocaleStrategy::CalculateViewTransform(const ALocale* from, SharedMatrix* view,
                                                      const ALocale* to) {
    return from == to ? view : New<SharedMatrix>(CalculateViewTransform(from, ValueOf(view), to));
}

void ALocaleStrategy::TransformBox(SBox3& box, const ALocale* from, const ALocale* to) {
    if (from != to && !box.IsEmpty()) StrategyOf(from, to).DoTransformBox(box, from, to);
}

}  // namespace VEK::Objects
