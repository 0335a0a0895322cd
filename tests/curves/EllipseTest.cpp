/*
 * Checks ellipses and elliptical arcs: how axes and angles are stored, what is drawn for an
 * interval or arc type, and what evaluation returns. Nearly everything uses one shape about (1, 1,
 * 0), so the results can be stated as its four axis ends. Drawn vertices are relative to the
 * curve's starting point, and Drawn turns them back into absolute positions. Parameters run from 0
 * to 1 over the curve, while the stored angles are radians.
 */
#include "vek/curves/Ellipse.h"

#include <numbers>
#include <vector>

#include "support/ErrorLog.h"
#include "support/MeshChecks.h"
#include "vek/curves/EllipseArc.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using std::numbers::pi;
using testing::ElementsAre;
using testing::Pointwise;
using V = vec3<double>;

/// About (1, 1, 0), with the radius 4 along x and 2 along y.
template <class T>
EllipseArc<T> Arc(double start, double end, EArcType type = kOpenArc) {
    // The casts are needed because a braced return would reject narrowing double to float.
    return {{1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2, T(start), T(end), type};
}

// The centre, then the points at 0, 1/4, 1/2 and 3/4 of a turn.
constexpr V kCenter(1, 1, 0), kEast(5, 1, 0), kNorth(1, 3, 0), kWest(-3, 1, 0), kSouth(1, -1, 0);

std::vector<V> Drawn(const APrimitive& curve, int count) {
    return Tessellated(curve, {.counts = {count}}).WorldPositions();
}

template <class T>
class Ellipses : public testing::Test {};
TYPED_TEST_SUITE(Ellipses, Precisions);

TYPED_TEST(Ellipses, OnlyPerpendicularAxesAreTidied) {
    EllipseArc<TypeParam> tidy({}, {3, 0, 0}, {0, 2, 0}, -4, -2, 0, 1, kOpenArc);
    EXPECT_THAT(tidy.MajorAxis(), Near(V(1, 0, 0), 1e-7));
    EXPECT_EQ(tidy.MinorRadius(), 2);
    // Swapped axes are still perpendicular and are accepted. The skewed pair on the next line is
    // refused, so the swapped ones remain.
    tidy.Axes(tidy.MinorAxis(), tidy.MajorAxis());
    tidy.Axes({1, 0, 0}, {1, 1, 0});
    EXPECT_THAT(tidy.MajorAxis(), Near(V(0, 1, 0), 1e-7));
    EXPECT_THAT(tidy.MinorAxis(), Near(V(1, 0, 0), 1e-7));

    // The constructor accepts skewed axes, but then stores everything as given: the minor axis
    // keeps its length, the radius its sign, and the angles are neither reduced nor lifted.
    const EllipseArc<TypeParam> skewed({}, {1, 0, 0}, {1, 1, 0}, -4, 2, 9, 1, kOpenArc);
    EXPECT_EQ(V(skewed.MinorAxis()), V(1, 1, 0));
    EXPECT_EQ(skewed.MajorRadius(), -4);
    EXPECT_EQ(skewed.StartAngle(), 9);
    EXPECT_EQ(skewed.EndAngle(), 1);
}

TYPED_TEST(Ellipses, ConstructionReducesTheAnglesAndLiftsTheEnd) {
    // Reduction keeps the sign, so -7 becomes 2 * pi - 7, about -0.72. An end below the start is
    // then raised by whole turns: -6 first becomes 0.28, still below 6, then 6.57. A full turn
    // stays full, and the equal pair 9, 9 is left alone.
    const struct {
        double start, end, storedStart, storedEnd;
    } kCases[] = {{0, 2 * pi, 0, 2 * pi},
                  {pi, pi / 2, pi, 2.5 * pi},
                  {9, 9, 9, 9},
                  {-7, 7, 2 * pi - 7, 7 - 2 * pi},
                  {6, -6, 6, 4 * pi - 6}};
    for (const auto& angles : kCases) {
        const auto arc = Arc<TypeParam>(angles.start, angles.end);
        EXPECT_NEAR(arc.StartAngle(), angles.storedStart, 2e-6);
        EXPECT_NEAR(arc.EndAngle(), angles.storedEnd, 2e-6);
    }
}

TYPED_TEST(Ellipses, TheEndIsLiftedByFloatTurnsFromAnyDepth) {
    EllipseArc<TypeParam> arc;
    arc.Angles(3, 1);
    // The constant is 2 * pi rounded to float. It is used for doubles too, hence the exact
    // comparison.
    EXPECT_EQ(arc.EndAngle(), 1 + TypeParam(6.2831854820251465));
    arc.EndAngle(-100);
    // Sixteen turns would reach only 0.53, below the start at 3, so seventeen are added.
    EXPECT_NEAR(arc.EndAngle(), 34 * pi - 100, 1e-4);
    // Adding single turns to a number this large changes nothing, since each is lost in rounding;
    // the end must still arrive within one turn of the start.
    arc.EndAngle(-1e30f);
    EXPECT_GE(arc.EndAngle(), 3);
    EXPECT_LE(arc.EndAngle(), 3 + 6.2832);
    arc.Angles(1e30f, 0);
    EXPECT_GE(arc.EndAngle(), arc.StartAngle());
}

TYPED_TEST(Ellipses, DrawTheirIntervalRelativeToTheirOwnOffset) {
    const struct {
        TypeParam lower, upper;
        std::vector<V> drawn;
    } kCases[] = {{0, 1, {kEast, kNorth, kWest, kSouth, kEast}},
                  {0.25, 0.75, {kNorth, kWest, kSouth}},
                  {0.75, 0.25, {kSouth, kEast, kNorth}},
                  {0, 2, {kEast, kWest, kEast, kWest, kEast}}};
    Ellipse<TypeParam> ellipse({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2);
    // The offset is the point at parameter 0, not the centre.
    EXPECT_EQ(ellipse.GeometryOffset(), kEast);
    // Bounds in falling order wrap through the start: 0.75 to 0.25 draws south, east, north. The
    // box stays that of the whole ellipse for each interval.
    for (const auto& [lower, upper, drawn] : kCases) {
        ellipse.Interval() = {lower, upper};
        EXPECT_THAT(Drawn(ellipse, std::ssize(drawn)), Pointwise(Near(1e-5), drawn));
        EXPECT_EQ(ellipse.BoundingBox().Min(), V(-3, -1, 0));
        EXPECT_EQ(ellipse.BoundingBox().Max(), V(5, 3, 0));
    }

    auto arc = Arc<TypeParam>(pi / 2, 1.5 * pi);
    // The arc covers half a turn from north, so parameter 0.5 is west and 1 is south.
    arc.Interval().Lower(0.5);
    EXPECT_THAT(Drawn(arc, 2), Pointwise(Near(1e-5), {kWest, kSouth}));
    EXPECT_FALSE(Tessellated(arc, {.counts = {1}}).succeeded);
}

TYPED_TEST(Ellipses, WholeTurnsCloseExactly) {
    Ellipse<TypeParam> ellipse;
    // As floats these bounds differ by 0.99999994 rather than 1, and the outline must still close
    // without a gap.
    ellipse.Interval() = {0.3f, 1.3f};
    const std::vector<V> points = Drawn(ellipse, 37);
    EXPECT_EQ(points.back(), points.front());

    const EllipseArcImp<TypeParam> half({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2, 0, pi, kOpenArc);
    ListOfInts counts;
    counts.Add(3);
    Recorder out;
    // The last argument makes the final point repeat the first. Half a turn in three points would
    // otherwise end at west. Even without a context, the points are relative to the start.
    EXPECT_TRUE(half.SamplePoints(&out.vb, nullptr, counts, nullptr, true));
    EXPECT_THAT(out.mesh.positions, Pointwise(Near(1e-5), {V(), kNorth - kEast, V()}));
}

TYPED_TEST(Ellipses, TheArcTypeClosesTheOutline) {
    const std::pair<EArcType, std::vector<V>> kCases[] = {
        {kOpenArc, {kEast, kNorth, kWest}},
        {kPieArc, {kCenter, kEast, kNorth, kWest, kCenter}},
        {kChordArc, {kEast, kNorth, kWest, kEast}},
        {EArcType(7), {}}};
    const ErrorLog log;
    for (const auto& [type, drawn] : kCases) {
        auto arc = Arc<TypeParam>(0, pi, type);
        // An open arc refuses to be filled and logs the first message expected below. The unknown
        // type accepts the fill and logs only when drawn.
        arc.Fillable(true);
        EXPECT_EQ(arc.Fillable(), type != kOpenArc);
        const RecordedMesh mesh = Tessellated(arc, {.counts = {3}});
        EXPECT_THAT(mesh.WorldPositions(), Pointwise(Near(1e-5), drawn));
        // An arc of no known type draws nothing, which is a failure.
        EXPECT_EQ(mesh.succeeded, !drawn.empty());
        EXPECT_EQ(mesh.type, drawn.empty() ? std::nullopt : std::optional(kLineStrip));
    }
    EXPECT_THAT(log.Messages(),
                ElementsAre(L"Cannot fill opened ellipse arc.", L"Arc Type is invalid."));
}

TYPED_TEST(Ellipses, EvaluateThePointAndItsDerivatives) {
    const auto evaluated = [](const Curve<TypeParam>& curve, TypeParam t, int order) {
        ListOfPoints3D<TypeParam> derivatives;
        // The leftover entry would show up among the results if evaluation did not clear the list
        // first.
        derivatives.Add({});
        std::vector values{curve.EvaluatePosition(t, order, derivatives)};
        EXPECT_EQ(curve.EvaluatePosition(t), values[0]);
        values.insert(values.end(), derivatives.begin(), derivatives.end());
        return values;
    };
    const Ellipse<TypeParam> ellipse({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2);
    // Derivatives are taken by the parameter, so each order brings a factor of 2 * pi: the first
    // is -4 * 2 * pi along x, the second -2 * (2 * pi)^2 along y. For the half-turn arc below, the
    // factor is pi.
    EXPECT_THAT(evaluated(ellipse, 0.25, 2),
                Pointwise(Near(1e-4), {kNorth, V(-8 * pi, 0, 0), V(0, -8 * pi * pi, 0)}));
    const auto arc = Arc<TypeParam>(pi / 2, 1.5 * pi);
    EXPECT_THAT(evaluated(arc, 0.5, 1), Pointwise(Near(1e-4), {kWest, V(0, -2 * pi, 0)}));
    EXPECT_THAT(evaluated(arc, 1, 0), Pointwise(Near(1e-4), {kSouth}));
}

TYPED_TEST(Ellipses, AssignmentTakesOnlyTheGeometry) {
    auto arc = Arc<TypeParam>(1, 2, kPieArc);
    arc.SamplingCount(5);
    EllipseArc<TypeParam> assigned;
    assigned = arc;
    EXPECT_EQ(assigned.EndPoint(), arc.EndPoint());
    // The count of 5 stays behind on assignment, but the copy constructor carries it over.
    EXPECT_EQ(assigned.SamplingCount(), 64);
    EXPECT_EQ(EllipseArc<TypeParam>(arc).SamplingCount(), 5);
}

}  // namespace
}  // namespace VEK::Objects
