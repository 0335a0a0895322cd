/*
 * Covers what the base class gives to curves of any shape: the active sampling count, the sample
 * point wrappers, copying, class identity and sharing. ProbeCurve does most of the work, drawing a
 * straight unit stretch along x from its origin, so expected points can be read off directly. The
 * concrete curves appear only where each must answer to its own class name. Sharing depends on a
 * prototype being registered under a name before a curve takes that name.
 */
#include "vek/curves/Curve.h"

#include <climits>
#include <string>
#include <vector>

#include "support/MeshChecks.h"
#include "support/ProbeShapes.h"
#include "support/ScopedPrototype.h"
#include "vek/curves/Circle.h"
#include "vek/curves/CircleArc.h"
#include "vek/curves/ClipPolyline.h"
#include "vek/curves/Ellipse.h"
#include "vek/curves/EllipseArc.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/XLine.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

template <class T>
class CurveBase : public testing::Test {};
TYPED_TEST_SUITE(CurveBase, Precisions);

// The rows sit on both sides of each step: detail 12 doubles the count, 8 to 11 keep it, 4 to 7
// halve it and 3 quarters it. Division truncates towards zero, so -5 becomes -2 and 7 / 4 becomes
// 1. Doubling stops at the limits of int instead of overflowing.
TYPED_TEST(CurveBase, TheLevelOfDetailScalesTheCountUnlessItIsFixed) {
    const struct {
        int stored, detail, active;
    } kCases[] = {{64, 15, 128},
                  {64, 12, 128},
                  {64, 11, 64},
                  {64, 8, 64},
                  {64, 7, 32},
                  {64, 4, 32},
                  {64, 3, 16},
                  {64, -1, 16},
                  {-5, 5, -2},
                  {7, 2, 1},
                  {INT_MAX, 15, INT_MAX},
                  {INT_MIN, 15, INT_MIN}};
    ProbeCurve<TypeParam> curve;
    // One list serves all the calls, so finding a single element each time shows that the count
    // replaces what was there.
    ListOfInts counts;
    for (const auto& [stored, detail, active] : kCases) {
        const APrimitiveContext ctx = Request{.detail = detail}.Context();
        curve.SamplingCount(stored);
        // A fixed count ignores the detail and comes back as stored, even when negative.
        for (const bool fixed : {false, true}) {
            curve.IsFixedSamplingCount(fixed);
            EXPECT_TRUE(curve.ActiveSamplingCount(counts, &ctx));
            EXPECT_THAT(counts, ElementsAre(fixed ? stored : active)) << stored << " at " << detail;
        }
    }
}

TYPED_TEST(CurveBase, WrappersUseTheirOwnCountAndOffset) {
    const ProbeCurve<TypeParam> curve({1, 2, 3});
    const vec3<double> offset(1, 1, 1);
    // Taken before the wrappers run, so the comparison at the end shows that no context of theirs
    // outlives its call.
    const int contexts = APrimitiveContext::NetObjectCount();
    Recorder stored, scaled, counted;
    EXPECT_TRUE(curve.GetSamplePoints(&stored.vb, &stored.ib, offset));
    // The type of the third argument picks the overload: a float scales the stored count, 64 *
    // 0.33 = 21.12, giving 21 points, while an int replaces it.
    EXPECT_TRUE(curve.GetSamplePoints(&scaled.vb, nullptr, 0.33f, offset));
    EXPECT_TRUE(curve.GetSamplePoints(&counted.vb, &counted.ib, 2, offset));
    EXPECT_EQ(stored.mesh.positions.size(), 64u);
    EXPECT_EQ(stored.mesh.type, kLineStrip);
    EXPECT_EQ(scaled.mesh.positions.size(), 21u);
    EXPECT_THAT(counted.mesh.positions,
                ElementsAre(Near(vec3<float>(0, 1, 2), 0), Near(vec3<float>(1, 1, 2), 0)));
    EXPECT_EQ(APrimitiveContext::NetObjectCount(), contexts);
}

TYPED_TEST(CurveBase, APointListIsAbsoluteOnlyWithoutAContext) {
    using Point = vec3<TypeParam>;
    const ProbeCurve<TypeParam> curve({1, 2, 3});
    const APrimitiveContext ctx;
    ListOfPoints3D<TypeParam> points;
    EXPECT_TRUE(curve.GetSamplePoints(2, points, nullptr));
    EXPECT_THAT(points, ElementsAre(Near(Point(1, 2, 3), 0), Near(Point(2, 2, 3), 0)));
    // With a context, the points are relative to the curve's origin (1, 2, 3). The list is filled
    // anew, not extended.
    EXPECT_TRUE(curve.GetSamplePoints(2, points, &ctx));
    EXPECT_THAT(points, ElementsAre(Near(Point(0, 0, 0), 0), Near(Point(1, 0, 0), 0)));
}

TYPED_TEST(CurveBase, AssignmentLeavesThePrimitivesOwnFields) {
    using T = TypeParam;
    ProbeCurve<T> source, assigned;
    source.Name(Intern(L"source"));
    source.IsFixedSamplingCount(true);
    source.SamplingCount(9);
    source.Interval().Upper(0.5);
    source.Fillable(true);
    const int alive = Curve<T>::NetObjectCount();

    assigned = source;
    ProbeCurve<T> copy(source);
    // The source and the assigned curve are already in the earlier figure, so only the copy adds
    // one.
    EXPECT_EQ(copy.CurObjectCount(), alive + 1);
    for (const Curve<T>* curve : {&assigned, &copy}) {
        EXPECT_EQ(curve->SamplingCount(), 9);
        EXPECT_EQ(curve->Interval().Upper(), 0.5);
        EXPECT_EQ(curve->PrimitiveType(nullptr), kTriangles);
        // The fixed flag and the name pass to a copy but not through assignment, whereas the
        // count, interval and fill above pass both ways.
        EXPECT_EQ(curve->IsFixedSamplingCount(), curve == &copy);
        EXPECT_EQ(curve->Name(), curve == &copy ? source.Name() : nullptr);
    }
}

TYPED_TEST(CurveBase, EachClassAnswersForItselfAndItsBases) {
    using T = TypeParam;
    // The classes run from the curve's own to its bases, without the precision suffix, which id
    // adds. Names are compared as pointers, so they have to be interned.
    const auto check = [](Curve<T>&& curve, const std::vector<std::wstring>& classes,
                          bool sharable = false) {
        SCOPED_TRACE(testing::PrintToString(classes));
        const auto id = [](const std::wstring& name) {
            return Intern((name + (std::same_as<T, float> ? L"<float>" : L"<double>")).c_str());
        };
        EXPECT_EQ(curve.ClassName(), id(classes.front()));
        for (const std::wstring& name : classes) EXPECT_EQ(curve.GetInterface(id(name)), &curve);
        EXPECT_EQ(curve.GetInterface(id(L"Curve")), &curve);
        EXPECT_EQ(curve.GetInterface(id(L"Surface")), nullptr);
        EXPECT_EQ(curve.IsSharable(), sharable);
    };
    check(Circle<T>(), {L"Circle"}, true);
    check(Ellipse<T>(), {L"Ellipse"}, true);
    check(CircleArc<T>(), {L"CircleArc"});
    check(EllipseArc<T>(), {L"EllipseArc"});
    check(LineSegment<T>(), {L"LineSegment"});
    check(Ray<T>(), {L"Ray"});
    check(XLine<T>(), {L"XLine"});
    check(Polyline<T>(), {L"Polyline"});
    check(ClipPolyline<T>({}, true), {L"ClipPolyline", L"Polyline"});
}

TEST(CurveSharing, NeedsACurveOfTheSamePrecisionAndInterval) {
    // Must outlive the curves' checks, since they can share only while it is registered.
    const ScopedPrototype<ProbeCurve<float>> prototype;
    ProbeCurve<float> curve;
    EXPECT_FALSE(curve.IsSharable());
    curve.Name(prototype.Name());
    EXPECT_TRUE(curve.IsSharable());
    curve.SetSharable(false);
    EXPECT_FALSE(curve.IsSharable());
    curve.SetSharable(true);
    // The upper bound now differs from the prototype's, which is enough to rule out sharing
    // although the name still matches.
    curve.Interval().Max(2);
    EXPECT_FALSE(curve.IsSharable());

    ProbeCurve<double> precise;
    // The name matches, but the prototype holds floats and this curve doubles.
    precise.Name(prototype.Name());
    EXPECT_FALSE(precise.IsSharable());
    EXPECT_EQ(curve.GetPrecision(), 0);
    EXPECT_EQ(precise.GetPrecision(), 1);
}

}  // namespace
}  // namespace VEK::Objects
