#pragma once

#include <span>

#include "vek/curves/SplineArray.h"
#include "vek/math/Vector.h"

namespace VEK::Objects::detail {

/// The n + 2 control points of the clamped cubic over the n + 6 `knots` that passes through
/// `through[i]` at `knots[3 + i]`, for n >= 2 points at strictly rising parameters. An end whose
/// tangent is null has no curvature.
template <class T>
SplineArray<vec3<T>> InterpolateCubic(std::span<const vec3<T>> through, std::span<const T> knots,
                                      const vec3<T>* startTangent, const vec3<T>* endTangent);

}  // namespace VEK::Objects::detail
