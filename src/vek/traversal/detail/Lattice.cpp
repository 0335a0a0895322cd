#include "vek/traversal/detail/Lattice.h"

#include <cmath>

namespace VEK::Objects::detail {

Lattice::Lattice(double cellSize, const vec3<double>& origin, bool halfCell)
    : mCellSize(cellSize), mOrigin(origin), mHalfCell(halfCell) {
    mSnappedOrigin = componentwise([this](double c) { return WrapToCell(c); }, origin);
}

vec3<double> Lattice::CellOf(const vec3<double>& point) const {
    return componentwise([this](double d) { return CellCoordinate(d); }, point - mSnappedOrigin);
}

double Lattice::WrapToCell(double coordinate) const {
    const double half = mCellSize / 2;
    const double cells = coordinate / mCellSize;
    double rest = coordinate - std::floor(cells) * mCellSize;
    // For a huge coordinate that difference is rounding error, and may span many cells. Where even
    // the number of cells is beyond the doubles, the remainder is taken exactly.
    if (!std::isfinite(cells)) {
        rest = std::fmod(coordinate, mCellSize);
    } else if (std::abs(rest) > mCellSize) {
        rest = std::fmod(cells, 1.0) * mCellSize;
    }
    if (mHalfCell) rest += half;
    if (rest >= half) return rest - mCellSize;
    return rest < -half ? rest + mCellSize : rest;
}

double Lattice::CellCoordinate(double distance) const {
    constexpr int kCellBits = 29;
    const double half = mCellSize / 2;
    if (-half <= distance && distance < half) return 0;

    const double cells = distance / mCellSize;
    int exponent = 0;
    std::frexp(cells, &exponent);
    if (exponent <= kCellBits) return std::floor(cells + 0.5);

    const double block = std::ldexp(1.0, exponent - kCellBits);
    return std::floor((cells + 0.5) / block) * block + (block - 1) / 2;
}

}  // namespace VEK::Objects::detail
