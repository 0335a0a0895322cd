/*
 * Checks circular arcs: how they are built, which input they refuse, and how drawing, evaluation
 * and the closest point treat the angles. Drawing, the bounding box and EndPoint follow the start
 * and end angles, whereas StartPoint and EvaluatePosition count from angle zero. Expected points
 * are therefore worked out separately for the two views.
 */
#include "vek/curves/CircleArc.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "support/ErrorLog.h"
#include "support/MeshChecks.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using std::numbers::pi;
using testing::ElementsAre;
using testing::Pointwise;
using V = vec3<double>;

template <class T>
CircleArc<T> UnitArc(double start, double end) {
    // The second point only sets the direction of angle zero, and the normal need not have unit
    // length; the radius is the 1.
    return {{}, {3, 0, 0}, {0, 0, 2}, 1, T(start), T(end)};
}

template <class T>
class CircleArcs : public testing::Test {};
TYPED_TEST_SUITE(CircleArcs, Precisions);

TYPED_TEST(CircleArcs, RunThroughThreePointsInOrder) {
    // All three circles have the centre (1, 1, 0) and radius 2. The middle point decides the
    // direction: in the last case the points lie at 0, 90 and 270 degrees, so the arc covers 1.5 *
    // pi.
    const struct {
        vec3<TypeParam> p1, p2, p3;
        double normalZ, angle;
    } kCases[] = {{{3, 1, 0}, {1, 3, 0}, {-1, 1, 0}, 1, pi},
                  {{-1, 1, 0}, {1, 3, 0}, {3, 1, 0}, -1, pi},
                  {{3, 1, 0}, {1, 3, 0}, {1, -1, 0}, 1, 1.5 * pi}};
    for (const auto& [p1, p2, p3, normalZ, angle] : kCases) {
        const CircleArc<TypeParam> arc(p1, p2, p3);
        EXPECT_THAT(arc.Center(), Near(V(1, 1, 0), 1e-6));
        EXPECT_THAT(arc.Norm(), Near(V(0, 0, normalZ), 1e-6));
        EXPECT_NEAR(arc.Angle(), angle, 1e-6);
        EXPECT_THAT(arc.GeometryOffset(), Near(p1, 1e-6));
        EXPECT_THAT(arc.EndPoint(), Near(p3, 1e-6));
    }
}

TYPED_TEST(CircleArcs, IgnoreWhatGivesNoCircle) {
    // Points on one line define no circle. The calls below fail on a start point equal to the
    // centre, a zero normal, or a start direction not perpendicular to the normal. Each must leave
    // the arc as it was.
    CircleArc<TypeParam> arc({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    arc.Init({5, 0, 0}, {5, 0, 0}, {0, 0, 1}, 3, 0, 1);
    arc.Init({5, 0, 0}, {6, 0, 0}, {0, 0, 0}, 3, 0, 1);
    arc.Init({5, 0, 0}, {6, 0, 1}, {0, 0, 1}, 3, 0, 1);
    arc.Axes({0, 0, 0}, {3, 0, 0});
    arc.Axes({1, 0, 1}, {3, 0, 0});
    EXPECT_THAT(arc.StartPoint(), Near(V(0, 0, 1), 1e-6));
    EXPECT_THAT(arc.EndPoint(), Near(V(0, 1, 0), 1e-6));

    // Valid axes are taken over, and the length of the second one becomes the radius 3.
    arc.Axes({0, 0, 5}, {0, 3, 0});
    EXPECT_THAT(arc.StartPoint(), Near(V(0, 3, 0), 1e-6));
    EXPECT_THAT(arc.EndPoint(), Near(V(-3, 0, 0), 1e-6));
}

TYPED_TEST(CircleArcs, TheBoxAndTheEndFollowTheDrawnAngles) {
    CircleArc<TypeParam> arc({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, pi / 2);
    arc.StartAngle(pi / 2);
    arc.EndAngle(1.5 * pi);
    EXPECT_THAT(Tessellated(arc, {.counts = {3}}).WorldPositions(),
                Pointwise(Near(1e-5), {V(0, 2, 0), V(-2, 0, 0), V(0, -2, 0)}));
    EXPECT_THAT(arc.EndPoint(), Near(V(0, -2, 0), 1e-5));
    // The leftmost point lies at 180 degrees, between the ends. A box around the two ends alone
    // would have no width.
    EXPECT_THAT(arc.BoundingBox().Min(), Near(V(-2, -2, 0), 1e-5));
    EXPECT_THAT(arc.BoundingBox().Max(), Near(V(0, 2, 0), 1e-5));
}

TYPED_TEST(CircleArcs, AnIntervalSelectsFromAnArcThatPassesZero) {
    auto arc = UnitArc<TypeParam>(1.5 * pi, pi / 2);
    // The arc sweeps half a turn, from 270 through 360 to 90 degrees. Skipping half of it starts
    // the drawing at angle zero, with samples at 0, 45 and 90 degrees.
    arc.Interval().Lower(0.5);
    EXPECT_THAT(Tessellated(arc, {.counts = {3}}).WorldPositions(),
                Pointwise(Near(1e-5), {V(1, 0, 0), V(1, 1, 0) / std::sqrt(2), V(0, 1, 0)}));
}

TYPED_TEST(CircleArcs, EvaluationCountsFromTheAngleZero) {
    const auto arc = UnitArc<TypeParam>(2, 3);
    EXPECT_THAT(arc.StartPoint(), Near(V(1, 0, 0), 1e-6));
    ListOfPoints3D<TypeParam> derivatives;
    // The parameter is a fraction of the full turn, so 0.25 means 90 degrees whatever the drawn
    // angles are.
    EXPECT_THAT(arc.EvaluatePosition(0.25, 1, derivatives), Near(V(0, 1, 0), 1e-6));
    EXPECT_THAT(std::vector(derivatives.begin(), derivatives.end()),
                Pointwise(Near(1e-6), {V(1, 0, 0), V(0, -1, 0)}));
}

TYPED_TEST(CircleArcs, NoDrawnPointIsNearerThanTheClosest) {
    RandomSource<TypeParam> random;
    for (int i = 0; i < 200; ++i) {
        const auto arc = UnitArc<TypeParam>(random.Number(-9, 9), random.Number(-9, 9));
        // From the centre all points of the arc are equally far, and there is no direction to
        // project along.
        const vec3<TypeParam> point = i == 0 ? arc.Center() : random.Point(2);
        vec3<TypeParam> closest;
        arc.ClosestPointTo(point, closest);

        const auto drawn = Tessellated(arc, {.counts = {2000}}).WorldPositions();
        const auto gap = [&](const V& from) {
            const auto distance = [&](const V& p) { return length(p - from); };
            return distance(std::ranges::min(drawn, {}, distance));
        };
        // Even 18 radians in 2000 points leave steps of about 0.009, so a point on the arc is
        // within 0.0045 of a drawn one.
        EXPECT_LT(gap(V(closest)), 5e-3) << "off the arc";
        EXPECT_LE(length(closest - point), gap(V(point)) + 1e-5);
    }
}

TYPED_TEST(CircleArcs, OnlyAClosedOneCanBeFilled) {
    const ErrorLog log;
    CircleArc<TypeParam> arc;
    arc.Fillable(true);
    EXPECT_FALSE(arc.Fillable());
    // A chord closes the outline, so the same request now succeeds and adds no second message.
    arc.ArcType(kChordArc);
    arc.Fillable(true);
    EXPECT_TRUE(arc.Fillable());
    EXPECT_THAT(log.Messages(), ElementsAre(L"Cannot fill opened circular arc."));
}

}  // namespace
}  // namespace VEK::Objects
