#pragma once

#include "vek/math/Vector.h"

namespace VEK::Objects::detail {

/// The cubic cells of a grid locale strategy. A cell is named by its coordinates, which count
/// cells from the one nearest the world's origin.
class Lattice {
public:
    Lattice() = default;
    Lattice(double cellSize, const vec3<double>& origin, bool halfCell);

    double CellSize() const { return mCellSize; }
    const vec3<double>& Origin() const { return mOrigin; }
    bool IsHalfCell() const { return mHalfCell; }

    /// A cell includes its lower faces. From 2^29 cells out, cells are merged into blocks.
    vec3<double> CellOf(const vec3<double>& point) const;
    vec3<double> CenterOf(const vec3<double>& cell) const {
        return mCellSize * cell + mSnappedOrigin;
    }

private:
    double WrapToCell(double coordinate) const;
    double CellCoordinate(double distance) const;

    double mCellSize = 10000;
    vec3<double> mOrigin;
    bool mHalfCell = false;
    vec3<double> mSnappedOrigin;  ///< the centre of cell (0, 0, 0)
};

}  // namespace VEK::Objects::detail
