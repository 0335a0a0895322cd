#pragma once

#include <numbers>

namespace VEK::Objects {

/// Below this a length counts as zero and two directions as parallel. It is a float so that both
/// precisions compare against the same number.
inline constexpr float kTolerance = 1e-6f;

/// How far a ray or an infinite line reaches: the cube root of the largest float, so that a volume
/// of this extent is still finite.
inline constexpr float kUnbounded = 6981463572480.0f;

/// A full turn in radians.
inline constexpr double kTurn = 2 * std::numbers::pi;

/// The turn in single precision, a little more than `kTurn`. Arcs lift their end angles by it.
inline constexpr float kFloatTurn = static_cast<float>(kTurn);

}  // namespace VEK::Objects
