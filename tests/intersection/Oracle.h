/*
 * Measures how shapes lie to one another by search and sampling, always in double whatever the
 * precision of the shape. Excess turns a solid into a function of a point, and Outline turns a
 * shape into points. Gap searches the whole world for the point deepest inside two solids, while
 * LeastOver does so over a patch. SpreadOver evaluates a solid at sampled points: a greatest value
 * below zero means that all of them are inside. Results near zero are undecided, since both ways
 * are approximate.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "vek/intersection/IntersectionTest.h"

// Contact by brute force. A convex solid is an "excess" function: convex, negative inside, positive
// outside, and changing no faster than distance. Shapes are searched or sampled for its extremes.

namespace VEK::Objects::Oracle {

using Point = vec3<double>;
using Points = std::vector<Point>;

inline constexpr double kFullTurn = 2 * std::numbers::pi;

/// Every shape of the comparison lies within this distance of the origin along each axis.
inline constexpr double kWorld = 10;

struct Minimum {
    double at, value;
};

/// Golden-section search of a convex function, down to a 100,000th of the range.
template <class F>
Minimum Minimize(double low, double high, const F& f) {
    // This ratio, 0.618, is the one whose square equals 1 minus itself. That lets a probe of one
    // step serve again in the next, so a step costs a single evaluation. 24 steps shrink the range
    // by 0.618^24, about 1e-5.
    constexpr double kRatio = std::numbers::phi - 1;
    const auto probe = [&](double at) { return Minimum{at, f(at)}; };
    Minimum left = probe(high - kRatio * (high - low)), right = probe(low + kRatio * (high - low));
    for (int step = 0; step < 24; ++step) {
        // If the left probe is lower, a convex function cannot have its minimum beyond the right
        // one, so that end is dropped. On a tie the minimum lies between the probes and either end
        // could go.
        if (left.value < right.value) {
            high = right.at;
            right = left;
            left = probe(high - kRatio * (high - low));
        } else {
            low = left.at;
            left = right;
            right = probe(low + kRatio * (high - low));
        }
    }
    return left.value < right.value ? left : right;
}

/// The least of `excess` over origin + any fractions of the edges.
template <class F, class... Edges>
double LeastOver(const F& excess, const Point& origin, const Point& edge, const Edges&... more) {
    // Each edge nests another search. The least value over the remaining edges is itself convex in
    // this fraction, which keeps the outer search valid. One search makes 2 + 24 calls, so three
    // edges cost 26³ = 17,576 evaluations.
    return Minimize(0, 1,
                    [&](double fraction) {
                        if constexpr (sizeof...(more) == 0) {
                            return excess(origin + fraction * edge);
                        } else {
                            return LeastOver(excess, origin + fraction * edge, more...);
                        }
                    })
        .value;
}

/// Negative when the two solids share a point.
template <class F, class G>
double Gap(const F& first, const G& second) {
    // The larger of two convex functions is convex, and negative only where both are. Touching
    // solids give about 0, with an error in the order of 2e-4: the search narrows a range of 20 to
    // a 100,000th.
    const auto both = [&](const Point& p) { return std::max(first(p), second(p)); };
    return LeastOver(both, Point() - kWorld, Point(2 * kWorld, 0, 0), Point(0, 2 * kWorld, 0),
                     Point(0, 0, 2 * kWorld));
}

// Starts reversed, so that the first value sets both members. Without any points, least stays
// above most. `most` is computed from `least` and must be declared after it.
struct Spread {
    double least = std::numeric_limits<double>::infinity();
    double most = -least;
};

template <class F>
Spread SpreadOver(const F& excess, const Points& points) {
    Spread spread;
    for (const Point& p : points) {
        const double value = excess(p);
        spread = {std::min(spread.least, value), std::max(spread.most, value)};
    }
    return spread;
}

// The solids.

inline auto BallExcess(const Point& center, double radius) {
    return [=](const Point& p) { return length(p - center) - radius; };
}

template <class T>
auto Excess(const Sphere<T>& sphere) {
    return BallExcess(Point(sphere.Center()), sphere.Radius());
}

/// The half-space behind the plane.
template <class T>
auto Excess(const XPlane<T>& plane) {
    // The value is a distance only if the plane's normal has unit length; its sign is right in any
    // case.
    return [k = vec4<double>(plane.Coefficients())](const Point& p) {
        return k.x * p.x + k.y * p.y + k.z * p.z + k.w;
    };
}

inline auto Excess(const SBox3& box) {
    return [min = box.Min(), max = box.Max()](const Point& p) {
        // Beyond an edge or corner this is less than the distance: (2, 2, 0) is 1 from a cube that
        // ends at 1, not 1.41. The sign stays exact.
        return std::max(
            {min.x - p.x, min.y - p.y, min.z - p.z, p.x - max.x, p.y - max.y, p.z - max.z});
    };
}

template <class T>
auto Excess(const Box<T>& box) {
    // Refers to the box instead of copying it, so the box must outlive the returned function.
    // Length is measured from the centre, half of each side.
    return [&box](const Point& p) {
        const auto beyond = [&](int i) {
            return std::abs(dot(p - Point(box.Center()), Point(box.Axes()[i]))) - box.Length()[i];
        };
        return std::max({beyond(0), beyond(1), beyond(2)});
    };
}

template <class T>
auto Excess(const TruncatedCone<T>& cone) {
    // The height must not be zero. Dividing by the slant turns a horizontal distance from the side
    // into a perpendicular one: for height 1 and radii 1 and 0, a point 2 from the axis at the
    // base gives 1 / 1.41 = 0.71.
    const double height = cone.Height(), radius = cone.BottomRadius();
    const double slope = (cone.TopRadius() - radius) / height, slant = std::hypot(1, slope);
    return
        [=, bottom = Point(cone.BottomCenter()), axis = Point(cone.HeightDir())](const Point& p) {
            const double z = dot(p - bottom, axis), r = length(cross(p - bottom, axis));
            return std::max({-z, z - height, (r - radius - slope * z) / slant});
        };
}

// Points that span a shape: its corners, or its curved outline densely sampled.

inline Points ArcPoints(const Point& center, const Point& x, const Point& y, double start,
                        double end, int steps) {
    // Yields steps + 1 points with both ends included, so a full turn repeats its first point. The
    // lengths of x and y are the radii, and steps must be positive.
    Points points;
    for (int i = 0; i <= steps; ++i) {
        const double angle = start + (end - start) * i / steps;
        points.push_back(center + std::cos(angle) * x + std::sin(angle) * y);
    }
    return points;
}

inline Point Perpendicular(const Point& v) {
    // Crosses v with an axis that it is not close to, as the product would otherwise be nearly
    // zero. The bound of 0.7 presumes a unit vector.
    const Point across = cross(v, std::abs(v.x) < 0.7 ? Point(1, 0, 0) : Point(0, 1, 0));
    return across / length(across);
}

inline Points CirclePoints(const Point& center, double radius, const Point& normal,
                           int steps = 512) {
    const Point x = radius * Perpendicular(normal);
    return ArcPoints(center, x, cross(normal, x), 0, kFullTurn, steps);
}

/// The surface that a circle in a meridian sweeps about the axis.
inline Points Revolved(const Point& center, const Point& axis, double major, double minor) {
    // The profile's x is the distance from the axis and its y the height along it. This makes 73 *
    // 73 points, and the axis must have unit length.
    constexpr int kSteps = 72;
    const Points outwards = CirclePoints({}, 1, axis, kSteps);
    Points points;
    for (const Point& profile :
         ArcPoints({major, 0, 0}, {minor, 0, 0}, {0, minor, 0}, 0, kFullTurn, kSteps)) {
        for (const Point& out : outwards)
            points.push_back(center + profile.x * out + profile.y * axis);
    }
    return points;
}

template <class T>
Points Outline(const Circle<T>& circle) {
    return CirclePoints(Point(circle.Center()), circle.Radius(), Point(circle.Norm()));
}

template <class T>
Points Outline(const CircleArc<T>& arc) {
    // StartPoint serves as the direction of angle 0, and the arc itself begins at StartAngle.
    const Point center(arc.Center()), x = Point(arc.StartPoint()) - center;
    double end = arc.EndAngle();
    while (end < arc.StartAngle()) end += kFullTurn;
    return ArcPoints(center, x, cross(Point(arc.Norm()), x), arc.StartAngle(), end, 2048);
}

template <class T>
Points Outline(const Sphere<T>& sphere) {
    // A major radius of 0 puts the profile circle on the axis, so that it sweeps a sphere.
    return Revolved(Point(sphere.Center()), {0, 0, 1}, 0, sphere.Radius());
}

template <class T>
Points Outline(const Torus<T>& torus) {
    return Revolved(Point(torus.Center()), NormalizeVec3(Point(torus.AxisOfSymmetry())),
                    torus.MajorRadius(), torus.MinorRadius());
}

template <class T>
Points Outline(const TruncatedCone<T>& cone) {
    const Point axis(cone.HeightDir());
    // The solid is the convex hull of its two rims, so they suffice for the greatest value of a
    // convex function. Its least may lie between them.
    Points points = CirclePoints(Point(cone.BottomCenter()), cone.BottomRadius(), axis);
    const Points top = CirclePoints(Point(cone.TopCenter()), cone.TopRadius(), axis);
    points.insert(points.end(), top.begin(), top.end());
    return points;
}

inline Points Outline(const SBox3& box) {
    Points corners(8);
    box.ToPoints(corners.data());
    return corners;
}

template <class T>
Points Outline(const Box<T>& box) {
    Points corners = Outline(SBox3(-1, -1, -1, 1, 1, 1));
    // Each corner of the cube serves as three signs, one for each axis of the box.
    for (Point& corner : corners) {
        const Point signs = corner;
        corner = Point(box.Center());
        for (int i = 0; i < 3; ++i) corner += signs[i] * box.Length()[i] * Point(box.Axes()[i]);
    }
    return corners;
}

/// The part that the intervals select, from its first corner along u, along v and along both.
template <class T>
Points Outline(const BoundedPlane<T>& patch) {
    Points corners;
    // The order is relied upon elsewhere: u changes fastest, so corners 1 and 2 are the neighbours
    // of corner 0 along u and v.
    for (const T v : {patch.IntervalV().Lower(), patch.IntervalV().Upper()}) {
        for (const T u : {patch.IntervalU().Lower(), patch.IntervalU().Upper()})
            corners.emplace_back(patch.EvaluatePosition({u, v}));
    }
    return corners;
}

template <class T, class F>
double LeastOver(const F& excess, const BoundedPlane<T>& patch) {
    const Points corners = Outline(patch);
    return LeastOver(excess, corners[0], corners[1] - corners[0], corners[2] - corners[0]);
}

}  // namespace VEK::Objects::Oracle
