/*
 * Times the tessellation of curves and the evaluation of points on them. A circle and an ellipse
 * are tessellated and set against a replay through shared helpers, a long list of segments is set
 * against a short one, and points on a circle and on Bezier curves are set against Open CASCADE.
 * For that last group, small functions build the same curve for both sides and draw the same
 * parameters, and the answers are compared before any timing.
 */
#include <benchmark/benchmark.h>
#include <opencascade/Geom_BezierCurve.hxx>
#include <opencascade/Geom_Circle.hxx>
#include <opencascade/TColgp_Array1OfPnt.hxx>
#include <opencascade/gp_Ax2.hxx>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/curves/BezierCurve.h"
#include "vek/curves/Circle.h"
#include "vek/curves/Ellipse.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/ListOfCurves.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;

constexpr int kSamples = 256;

// The normal (1, 2, 2) has length 3, so this circle is built from a vector that is not of unit
// length. It lies along no axis, which lets all three coordinates vary along the circle.
Circle<float> TiltedCircle() { return {{1, 2, 3}, 10, {1, 2, 2}}; }
Ellipse<float> TiltedEllipse() { return {{1, 2, 3}, {1, 2, 2}, {2, 1, -2}, 10, 4}; }

// The function that makes the curve is a template argument, so it becomes part of the registered
// name, `Tessellate<TiltedCircle>`, and the goals must spell it that way.
template <auto MakeCurve>
void Tessellate(benchmark::State& state) {
    Bench::TimeTessellation(state, MakeCurve(), {kSamples});
}

template <auto MakeCurve>
void Replay(benchmark::State& state) {
    Bench::TimeReplay(state, MakeCurve(), {kSamples});
}

BENCHMARK(Tessellate<TiltedCircle>);
BENCHMARK(Replay<TiltedCircle>);
const Goal kCircleGoal("A circle of 256 points against replay", "Tessellate<TiltedCircle>",
                       Goal::kTimeAtMost, 2, "Replay<TiltedCircle>");

BENCHMARK(Tessellate<TiltedEllipse>);
BENCHMARK(Replay<TiltedEllipse>);
const Goal kEllipseGoal("An ellipse of 256 points against replay", "Tessellate<TiltedEllipse>",
                        Goal::kTimeAtMost, 2, "Replay<TiltedEllipse>");

/// Every member has two vertices, so the ratio for a vertex is that for a member.
void ListOfSegments(benchmark::State& state) {
    ListOfCurves<float> list;
    for (int i = 0; i < state.range(0); ++i) {
        const auto x = static_cast<float>(i);
        list.AddNew<LineSegment<float>>(vec3<float>(x, 0, 0), vec3<float>(x, 1, 2));
    }
    Bench::TimeTessellation(state, list);
}

BENCHMARK(ListOfSegments)->Arg(100)->Arg(10000);
const Goal kListGoal("A member of a list of 10,000 segments against one of 100",
                     "ListOfSegments/10000", Goal::kTimeAtMost, 1.5, "ListOfSegments/100");

// Against Open CASCADE, at the same 1,024 random parameters. Each pair is first checked to give
// the same answer, to 1e-8.

constexpr int kParameters = 1024;
constexpr double kSameAnswer = 1e-8;

std::vector<double> RandomFractions() {
    // The fixed seed gives both sides of a pair the same parameters, from 0 up to but not
    // including 1.
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> fraction(0, 1);
    std::vector<double> fractions(kParameters);
    for (double& t : fractions) t = fraction(engine);
    return fractions;
}

// The tolerance is absolute and holds per coordinate. With `<=` a NaN on either side fails, so it
// counts as a difference.
bool Same(const vec3<double>& ours, const gp_XYZ& twin) {
    return std::abs(ours.x - twin.X()) <= kSameAnswer &&
           std::abs(ours.y - twin.Y()) <= kSameAnswer && std::abs(ours.z - twin.Z()) <= kSameAnswer;
}

// The division turns (1, 2, 2), of length 3, into the unit vector (1/3, 2/3, 2/3).
const vec3<double> kCircleCenter(1, 2, 3), kCircleNormal(vec3<double>(1, 2, 2) / 3.0);
constexpr double kCircleRadius = 10;

/// The twin circle lies in the frame in which ours is evaluated, whose axes are the rows of its
/// rotation matrix.
Handle(Geom_Circle) TwinCircle() {
    ADevMatrix matrix;
    Circle<double>::ComputeRotationMatrix(kCircleNormal, matrix);
    // Centre and normal fix the circle but not where its parameter starts. Handing over the x axis
    // of our frame makes both start at the same point; otherwise equal parameters could give
    // points turned against each other.
    const vec3<double> x(matrix.Matrix().Row(0).xyz());
    const gp_Ax2 frame(gp_Pnt(kCircleCenter.x, kCircleCenter.y, kCircleCenter.z),
                       gp_Dir(kCircleNormal.x, kCircleNormal.y, kCircleNormal.z),
                       gp_Dir(x.x, x.y, x.z));
    return new Geom_Circle(frame, kCircleRadius);
}

void CirclePosition(benchmark::State& state) {
    const Circle<double> circle(kCircleCenter, kCircleRadius, kCircleNormal);
    const Handle(Geom_Circle) twin = TwinCircle();
    const std::vector<double> turns = RandomFractions();
    for (const double t : turns) {
        // Ours counts in turns and the twin in radians, so 0.25 corresponds to pi / 2.
        if (!Same(circle.EvaluatePosition(t), twin->Value(2 * std::numbers::pi * t).XYZ()))
            return state.SkipWithError("the point differs from Open CASCADE's");
    }
    for (auto _ : state) {
        for (const double t : turns) benchmark::DoNotOptimize(circle.EvaluatePosition(t));
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(CirclePosition);

void OcctCircleD0(benchmark::State& state) {
    const Handle(Geom_Circle) twin = TwinCircle();
    std::vector<double> angles = RandomFractions();
    // Converted ahead, so that the twin's timed loop does not pay for the multiplication.
    for (double& angle : angles) angle *= 2 * std::numbers::pi;
    gp_Pnt point;
    for (auto _ : state) {
        for (const double angle : angles) {
            twin->D0(angle, point);
            benchmark::DoNotOptimize(point);
        }
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(OcctCircleD0);

// Gives degree + 1 points that climb round the z axis: point 3 is (cos 3, sin 3, 0.9). Both sides
// take their control points from here.
std::vector<vec3<double>> BezierPoints(int degree) {
    std::vector<vec3<double>> points;
    for (int i = 0; i <= degree; ++i) points.emplace_back(std::cos(i), std::sin(i), 0.1 * i * i);
    return points;
}

Handle(Geom_BezierCurve) TwinBezier(int degree) {
    // This array is indexed from 1 to degree + 1, hence `poles(i + 1)` for `points[i]`.
    TColgp_Array1OfPnt poles(1, degree + 1);
    const std::vector<vec3<double>> points = BezierPoints(degree);
    for (int i = 0; i <= degree; ++i) poles(i + 1) = gp_Pnt(points[i].x, points[i].y, points[i].z);
    return new Geom_BezierCurve(poles);
}

/// The point and the first derivative, as `EvaluatePosition` hands them to a list.
void BezierFirstDerivative(benchmark::State& state) {
    const int degree = static_cast<int>(state.range());
    const BezierCurve<double> curve(degree, BezierPoints(degree).data());
    const Handle(Geom_BezierCurve) twin = TwinBezier(degree);
    const std::vector<double> parameters = RandomFractions();
    ListOfPoints3D<double> derivatives;
    for (const double t : parameters) {
        gp_Pnt point;
        gp_Vec tangent;
        twin->D1(t, point, tangent);
        const vec3<double> ours = curve.EvaluatePosition(t, 1, derivatives);
        // The point is the return value and the list holds the derivative, so the first derivative
        // is at index 0. One list serves all the calls, so the check passes only if each call puts
        // its result there anew.
        if (!Same(ours, point.XYZ()) || !Same(derivatives[0], tangent.XYZ()))
            return state.SkipWithError("the derivative differs from Open CASCADE's");
    }
    for (auto _ : state) {
        for (const double t : parameters) {
            benchmark::DoNotOptimize(curve.EvaluatePosition(t, 1, derivatives));
            // The derivative is kept alive as well as the point, as in the twin, so that the
            // compiler cannot drop its share of the work.
            benchmark::DoNotOptimize(derivatives.Data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(BezierFirstDerivative)->Arg(3)->Arg(9);

void OcctBezierD1(benchmark::State& state) {
    const Handle(Geom_BezierCurve) twin = TwinBezier(static_cast<int>(state.range()));
    const std::vector<double> parameters = RandomFractions();
    gp_Pnt point;
    gp_Vec tangent;
    for (auto _ : state) {
        for (const double t : parameters) {
            twin->D1(t, point, tangent);
            benchmark::DoNotOptimize(point);
            benchmark::DoNotOptimize(tangent);
        }
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(OcctBezierD1)->Arg(3)->Arg(9);

const Goal kOcctGoals[] = {
    {"Circle::EvaluatePosition against Geom_Circle::D0", "CirclePosition", Goal::kTimeAtMost, 1.2,
     "OcctCircleD0"},
    {"a Bezier curve's point and derivative at degree 3, against Geom_BezierCurve::D1",
     "BezierFirstDerivative/3", Goal::kTimeAtMost, 1.0, "OcctBezierD1/3"},
    {"a Bezier curve's point and derivative at degree 9, against Geom_BezierCurve::D1",
     "BezierFirstDerivative/9", Goal::kTimeAtMost, 1.0, "OcctBezierD1/9"}};

}  // namespace
}  // namespace VEK::Objects
