#pragma once

#include "vek/platform/Export.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects {

class APrimitiveContext;
class IIndexBufferBuilder;

/// Lines under either wire mode, else triangles.
VEK_API EPrimitiveType GridPrimitiveType(const APrimitiveContext* ctx);

/// Joins the vertices of a grid that was written row by row, taking its cells in the same order.
/// Setting the primitive type is left to the caller. The writing stops at the first index that the
/// builder refuses, and calls it no more; it then answers false. A cell's corners are named
///
///     a b    one row
///     c d    the next
class VEK_API GridIndexer {
public:
    enum EOrientation : int {
        /// Triangles (a, d, c), (a, b, d) where the context's handedness equals
        /// `ObjModel::FrontIsCounterClockwise`, else (a, c, d), (a, d, b).
        /// Lines from a go to c, d, b.
        kRegular,
        /// The other winding, as on a torus. Lines from a go to b, d, c.
        kMirrored
    };

    /// With fewer than two rows or columns there are no cells. `firstIndex`, the index of the
    /// grid's first vertex, is not negative: a grid with a negative one writes nothing and answers
    /// false, as does a grid of cells whose last index passes `INT_MAX`.
    GridIndexer(int columns, int rows, int firstIndex, EOrientation orientation = kRegular);

    /// Triangles or lines, as the context's mode asks.
    bool Write(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const;

    /// Two triangles for each cell, whatever the context's mode.
    bool WriteTriangles(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const;

private:
    /// Every side once, and each cell's (a, d) where `diagonals` is set.
    bool WriteLines(IIndexBufferBuilder& ib, bool diagonals) const;

    /// Stops at the first cell that `visit` answers false for, and answers false.
    template <class Visitor>
    bool ForEachCell(Visitor visit) const;

    unsigned mColumns;
    unsigned mRows;
    int mFirstIndex;
    bool mIsMirrored;
};

}  // namespace VEK::Objects
