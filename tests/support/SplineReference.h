#pragma once

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/Matchers.h"
#include "support/Tessellated.h"
#include "support/TestAllocator.h"

// Splines straight from their definition, in long double: slow, and sharing nothing with the
// library.

namespace VEK::Objects::Testing {

using Exact = long double;
using ExactPoint = vec3<Exact>;

/// The recursive definition of basis function `i`, over knots numbered from 0.
template <class T>
Exact ReferenceBasis(const std::vector<T>& knots, int i, int degree, Exact t) {
    const Exact start = knots.at(i), end = knots.at(i + degree + 1);
    if (t < start || t >= end) return 0;
    if (degree == 0) return 1;
    const Exact rise = knots[i + degree] - start, fall = end - knots[i + 1];
    return (rise == 0 ? 0 : (t - start) / rise * ReferenceBasis(knots, i, degree - 1, t)) +
           (fall == 0 ? 0 : (end - t) / fall * ReferenceBasis(knots, i + 1, degree - 1, t));
}

/// The nth derivative of `f` by central differences; `f` must be smooth within 1e-3 of `t`.
template <class F>
auto FiniteDifference(const F& f, int n, Exact t) -> decltype(f(t)) {
    constexpr Exact kStep = 1e-4L;
    if (n == 0) return f(t);
    return (FiniteDifference(f, n - 1, t + kStep) - FiniteDifference(f, n - 1, t - kStep)) /
           (2 * kStep);
}

/// Knots one apart whose ends repeat.
template <class T>
std::vector<T> OpenKnots(int count, int degree) {
    std::vector<T> knots;
    for (int i = 0; i <= count + degree; ++i)
        knots.push_back(std::clamp(i - degree, 0, count - degree));
    return knots;
}

template <class T>
std::vector<T> UniformKnots(int count, int degree) {
    std::vector<T> knots;
    for (int i = 0; i <= count + degree; ++i) knots.push_back(i);
    return knots;
}

/// Control points with weights, which are all 1 unless `rational`.
template <class T>
struct RandomNet {
    explicit RandomNet(int count, bool rational) {
        RandomSource<T> random(count);
        for (int i = 0; i < count; ++i) {
            points.push_back(random.Point(1));
            weights.push_back(rational ? random.Number(0.5, 2) : 1);
        }
    }

    /// The weighted mean of the points, each counting `factor(i)` times.
    template <class Factor>
    ExactPoint Blend(Factor factor) const {
        vec4<Exact> sum;
        for (int i = 0; i < std::ssize(points); ++i) {
            sum += vec4<Exact>(ExactPoint(points[i]), 1) * (weights[i] * factor(i));
        }
        return sum.xyz() / sum.w;
    }

    auto Curve(std::vector<T> knots, int degree) const {
        return [=, *this](Exact t) {
            return Blend([&](int i) { return ReferenceBasis(knots, i, degree, t); });
        };
    }

    std::vector<vec3<T>> points;
    std::vector<T> weights;
};

/// What rounding in `T` may cost a value of the order of 1.
template <class T>
inline constexpr double kRounding = std::is_same_v<T, float> ? 2e-5 : 1e-11;

/// Matches a derivative to one found by `FiniteDifference`.
inline auto NearDerivative(const ExactPoint& expected) {
    return Near(vec3<double>(expected), 1e-4 * (1 + static_cast<double>(length(expected))));
}

/// With each allocation answering null in turn, the spline that `make` answers throws nothing, and
/// either tessellates as ever or says that it cannot. Its point at `parameter` is right, or zero.
template <class Make, class Parameter>
void ExpectWholeOrNeutralWithoutMemory(Make make, const Parameter& parameter) {
    const Request request{.counts = {4, 4}, .detail = 0};
    const RecordedMesh whole = Tessellated(make(), request);
    const vec3<double> point(make().EvaluatePosition(parameter));
    const ListOfInts counts = request.CountsFor(make());
    const APrimitiveContext ctx = request.Context();
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " is null");
        TestAllocator allocator;
        allocator.FailNth(n);
        const auto spline = make();
        EXPECT_THAT(vec3<double>(spline.EvaluatePosition(parameter)),
                    testing::AnyOf(Near(point, 1e-6), Near(vec3<double>(), 0)));
        Recorder out(request.channels);
        const bool succeeded = spline.SamplePoints(&out.vb, &out.ib, counts, &ctx);
        EXPECT_EQ(out.mesh.positions, succeeded ? whole.positions : std::vector<vec3<float>>());
        if (allocator.Failures() == 0) break;
    }
}

/// Parameters that no spline may stumble over.
template <class T>
std::vector<T> WildParameters() {
    using Limits = std::numeric_limits<T>;
    return {0,
            0.5,
            1,
            2,
            -1,
            1e9,
            -1e30,
            Limits::max(),
            Limits::infinity(),
            -Limits::infinity(),
            Limits::quiet_NaN()};
}

}  // namespace VEK::Objects::Testing
