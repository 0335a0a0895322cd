#include "vek/surfaces/FlatGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "vek/math/Saturated.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

/// `v` times the power of two that brings its largest component near 1, which rounds nothing.
vec3<double> Rescaled(const vec3<double>& v) {
    const vec3<double> size = abs(v);
    const double largest = std::max({size.x, size.y, size.z});
    if (!std::isnormal(largest)) return v;
    return v * std::ldexp(1.0, -std::ilogb(largest));
}

/// Exact at both ends like `lerp`, and without its branches.
vec3<double> Blend(const vec3<double>& from, const vec3<double>& to, double weight) {
    return (1 - weight) * from + weight * to;
}

}  // namespace

vec3<double> NormalOfAxes(const vec3<double>& u, const vec3<double>& v) {
    return NormalizeVec3(cross(Rescaled(u), Rescaled(v)));
}

FlatGrid FlatGrid::OfFace(const vec3<double>& origin, vec3<double> uAxis, vec3<double> vAxis,
                          const vec3<double>& normal) {
    if (dot(NormalOfAxes(uAxis, vAxis), normal) < 0) std::swap(uAxis, vAxis);
    return {origin + vAxis, origin + uAxis + vAxis, origin, origin + uAxis, normal};
}

bool FlatGrid::Write(const VertexWriter& out, int columns, int rows) const {
    if (columns < 1 || rows < 1) return true;
    if (!out.HasRoomFor(columns, rows)) return false;

    const vec3<float> facing(normal);
    for (const double t : ParamSteps<double>(0, 1, rows)) {
        // A corner that has overflowed would give NaN where its weight is 0.
        const vec3<double> left = Blend(Saturated<double>(a), Saturated<double>(c), t);
        const vec3<double> right = Blend(Saturated<double>(b), Saturated<double>(d), t);
        for (const double s : ParamSteps<double>(0, 1, columns)) {
            out.Add(Blend(left, right, s), facing, vec2(s, t));
        }
    }
    return true;
}

}  // namespace VEK::Objects
