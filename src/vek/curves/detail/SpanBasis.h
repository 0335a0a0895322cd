#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

#include "vek/memory/SmallBuffer.h"

namespace VEK::Objects::detail {

inline constexpr int kMaxDerivative = 3;

/// Splines up to this order are evaluated without touching the heap.
inline constexpr int kInlineOrder = 16;

/// The last of `knots[first .. last]` that is not above `t`, or `first` when there is none. The
/// halving has no branch to mispredict, and ends whatever the knots hold.
template <class T>
int LastKnotNotAbove(const T* knots, int first, int last, T t) {
    for (int remaining = last - first + 1; remaining > 1;) {
        const int half = remaining / 2;
        first += knots[first + half] <= t ? half : 0;
        remaining -= half;
    }
    return first;
}

/// The nearest span of positive length at or before `span`, going back no further than `first`.
template <class T>
int SkipEmptySpans(const T* knots, int first, int span) {
    while (span > first && !(knots[span] < knots[span + 1])) --span;
    return span;
}

/// The Cox-de Boor recursion on the span from `knot(0)` to `knot(1)`. Row n of `rows`, which has
/// `order` entries, receives the nth derivatives of the basis functions that are not zero there,
/// for n from 0 to `derivatives`. With `kUnitSpan`, the knots are 0 up to `knot(0)` and 1 from
/// `knot(1)` on, as for the Bernstein polynomials: the same values come without a division.
template <bool kUnitSpan = false, class T, class KnotAt>
void EvaluateSpanBasis(KnotAt knot, int order, T t, int derivatives, T* rows) {
    const auto row = [&](int n) { return rows + static_cast<size_t>(n) * order; };
    // Each function of one degree hands a share to each of the two that it supports in the next.
    const auto raise = [&](T* values, int degree, auto shares) {
        T carried = 0;
        for (int k = 0; k < degree; ++k) {
            const T start = kUnitSpan ? T(0) : knot(k + 1 - degree);
            const T width = kUnitSpan ? T(1) : knot(k + 1) - start;
            const auto [falling, rising] = width == 0 ? std::pair<T, T>() : shares(start, width);
            const T value = values[k];
            values[k] = carried + falling * value;
            carried = rising * value;
        }
        values[degree] = carried;
    };

    std::fill(row(1), row(derivatives + 1), T(0));
    rows[0] = 1;
    for (int degree = 1; degree < order; ++degree) {
        // An nth derivative is the values of n degrees lower, differentiated in the last n steps.
        const int stepsLeft = order - degree;
        if (stepsLeft <= derivatives) std::copy_n(rows, degree, row(stepsLeft));
        for (int n = stepsLeft; n <= derivatives; ++n) {
            raise(row(n), degree, [degree](T, T width) {
                const T slope = degree / width;
                return std::pair(-slope, slope);
            });
        }
        raise(rows, degree, [t](T start, T width) {
            const T fraction = (t - start) / width;
            return std::pair(1 - fraction, fraction);
        });
    }
}

/// The basis functions that are not zero at one parameter, with their derivatives: those of the
/// control points `first` to `first + count - 1`. It does not own the values.
template <class T>
struct BasisWindow {
    int first = 0;
    int count = 0;  ///< less than the order outside the domain
    int order = 0;
    const T* rows = nullptr;

    const T* Row(int derivative) const { return rows + static_cast<size_t>(derivative) * order; }

    /// That derivative of the spline whose control point i is `pointAt(i)`.
    template <class PointAt>
    auto Blend(int derivative, PointAt&& pointAt) const {
        const T* const factors = Row(derivative);
        std::remove_cvref_t<decltype(pointAt(0))> sum;
        if (derivative == 0 || count < order || count == 0) {
            for (int k = 0; k < count; ++k) sum += factors[k] * pointAt(first + k);
            return sum;
        }
        // These factors add up to 0, so differences give the same sum: accurate far from the
        // origin, and exactly zero where the points coincide.
        const auto pivot = pointAt(first);
        for (int k = 1; k < count; ++k) sum += factors[k] * (pointAt(first + k) - pivot);
        return sum;
    }
};

/// The basis of a spline along one parameter: a view of its knots, numbered from 0.
template <class T>
class KnotVector {
public:
    /// No functions at all: every blend is zero.
    KnotVector() = default;

    /// `count` functions over `count + order` knots; none when those numbers do not fit.
    KnotVector(std::span<const T> knots, int count, int order) {
        if (count < 1 || order < 1 || order > std::numeric_limits<int>::max() - count) return;
        if (std::ssize(knots) < count + order) return;
        mKnots = knots.data();
        mLastKnot = count + order - 1;
        mCount = count;
        mOrder = order;
    }

    /// The Bernstein polynomials over [0, 1], which also reach beyond it.
    static KnotVector Bernstein(int order) {
        static constexpr T kUnitSpan[] = {0, 1};
        KnotVector basis;
        basis.mKnots = kUnitSpan;
        basis.mLastKnot = 1;
        basis.mCount = basis.mOrder = std::max(order, 0);
        basis.mIsBernstein = true;
        return basis;
    }

    int Count() const { return mCount; }
    int Order() const { return mOrder; }

    /// The domain is where all `order` functions exist, so that they add up to 1.
    T DomainStart() const { return mCount == 0 ? 0 : mKnots[mIsBernstein ? 0 : mOrder - 1]; }
    T DomainEnd() const { return mCount == 0 ? 0 : mKnots[mIsBernstein ? 1 : mCount]; }

    /// The parameter at a fraction of the domain: exact at both ends, and never outside the domain
    /// for a fraction between them.
    T ParameterAt(T fraction) const { return std::lerp(DomainStart(), DomainEnd(), fraction); }

    /// How many values `Evaluate` writes.
    size_t RowsSize(int derivatives) const { return static_cast<size_t>(derivatives + 1) * mOrder; }

    /// The functions at `t`, kept in `rows`. Spans are closed at their start, and the last of the
    /// domain also at its end. Beyond the knots there are no functions.
    BasisWindow<T> Evaluate(T t, int derivatives, T* rows) const {
        if (mCount == 0) return {};
        if (mIsBernstein) return OnSpan(0, 0, t, derivatives, rows);
        if (!(t >= mKnots[0] && t <= mKnots[mLastKnot])) return {};

        const int degree = mOrder - 1;
        int span;
        if (t == DomainEnd() && DomainStart() < t) {
            span = SkipEmptySpans(mKnots, degree, mCount - 1);
        } else if (t == mKnots[mLastKnot]) {
            return LastFunctionAlone(derivatives, rows);
        } else {
            span = LastKnotNotAbove(mKnots, 0, mLastKnot - 1, t);
        }
        return OnSpan(span, span - degree, t, derivatives, rows);
    }

private:
    BasisWindow<T> OnSpan(int span, int first, T t, int derivatives, T* rows) const {
        // Repeating the end knots changes no function that exists.
        const auto knot = [&](int i) {
            return mKnots[span + std::clamp(i, -span, mLastKnot - span)];
        };
        if (mIsBernstein) {
            EvaluateSpanBasis<true>(knot, mOrder, t, derivatives, rows);
        } else {
            EvaluateSpanBasis(knot, mOrder, t, derivatives, rows);
        }
        const int missing = std::max(-first, 0);
        const int count = std::min(mOrder, mCount - first) - missing;
        return {first + missing, count, mOrder, rows + missing};
    }

    /// The last knot always picks up the last control point.
    BasisWindow<T> LastFunctionAlone(int derivatives, T* rows) const {
        std::fill_n(rows, RowsSize(derivatives), T(0));
        rows[0] = 1;
        return {mCount - 1, 1, mOrder, rows};
    }

    const T* mKnots = nullptr;
    int mLastKnot = 0;
    int mCount = 0;
    int mOrder = 0;
    bool mIsBernstein = false;
};

/// A window that owns its values. Without memory for them it is empty.
template <class T>
class SpanBasis : public BasisWindow<T> {
public:
    SpanBasis(const KnotVector<T>& knots, T t, int derivatives)
        : mRows(knots.RowsSize(derivatives)) {
        BasisWindow<T>& window = *this;
        if (mRows) window = knots.Evaluate(t, derivatives, mRows.Data());
    }

private:
    SmallBuffer<T, size_t{kMaxDerivative + 1} * kInlineOrder> mRows;
};

}  // namespace VEK::Objects::detail
