/*
 * Turns a grid's size and first vertex index into triangle or line indices for a builder. Write
 * picks the kind from the context's mode, and both writers hand a visitor to ForEachCell, which
 * checks the index range before the first cell and walks row by row. A visitor's false, which is
 * the builder's refusal, ends the walk and becomes the result.
 */
#include "vek/primitives/GridIndexer.h"

#include <algorithm>
#include <climits>

#include "vek/core/ObjModel.h"
#include "vek/platform/Types.h"
#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/IIndexBufferBuilder.h"

namespace VEK::Objects {
namespace {

struct Cell {
    unsigned a, b, c, d;
    bool inLastColumn;
    bool inLastRow;
};

}  // namespace

EPrimitiveType GridPrimitiveType(const APrimitiveContext* ctx) {
    const ETessellateMode mode = TessellateModeOf(ctx);
    return mode == kWireframe || mode == kWireGrid ? kLines : kTriangles;
}

// Fewer than two columns force the rows to 0, so the test on rows alone rules out cells. With 0
// columns and rows kept, `last` would wrap below `first`.
GridIndexer::GridIndexer(int columns, int rows, int firstIndex, EOrientation orientation)
    : mColumns(std::max(columns, 0)),
      mRows(columns < 2 ? 0 : std::max(rows, 0)),
      mFirstIndex(firstIndex),
      mIsMirrored(orientation == kMirrored) {}

template <class Visitor>
bool GridIndexer::ForEachCell(Visitor visit) const {
    // A negative index has no unsigned form that names a vertex.
    if (mFirstIndex < 0) return false;
    // Locals stay in registers across the builder's calls.
    const unsigned columns = mColumns;
    const unsigned rows = mRows;
    // Nor does one past INT_MAX, where an int stops counting the builder's vertices.
    const bool hasCells = rows >= 2;
    // The highest index is worked out in 64 bits, as the product can overflow 32: first 10 with 4
    // columns and 3 rows ends at 21.
    if (hasCells && i64{mFirstIndex} + i64{columns} * rows - 1 > INT_MAX) return false;
    for (unsigned row = 0; row + 1 < rows; ++row) {
        const unsigned first = static_cast<unsigned>(mFirstIndex) + row * columns;
        const unsigned last = first + columns - 1;
        // The row's last vertex starts no cell. With 3 columns from 0, a is 0, then 1, whose cell
        // is {1, 2, 4, 5} in the last column.
        for (unsigned a = first; a != last; ++a) {
            const Cell cell{a, a + 1, a + columns, a + columns + 1, a + 1 == last, row + 2 == rows};
            if (!visit(cell)) return false;
        }
    }
    return true;
}

bool GridIndexer::Write(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const {
    const bool isLines = GridPrimitiveType(ctx) == kLines;
    return isLines ? WriteLines(ib, TessellateModeOf(ctx) == kWireframe) : WriteTriangles(ib, ctx);
}

bool GridIndexer::WriteTriangles(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const {
    const bool leftHanded = ctx ? ctx->IsLeftHanded() : GlobalPrimitiveSetting::IsLeftHanded();
    const bool conventionsAgree = leftHanded == ObjModel::FrontIsCounterClockwise();
    // Mirroring swaps the winding that the conventions chose, so mirrored with disagreeing
    // conventions winds as regular with agreeing ones.
    if (conventionsAgree != mIsMirrored) {
        return ForEachCell([&ib](const Cell& cell) {
            return ib.AddTriangle(cell.a, cell.d, cell.c) && ib.AddTriangle(cell.a, cell.b, cell.d);
        });
    }
    return ForEachCell([&ib](const Cell& cell) {
        return ib.AddTriangle(cell.a, cell.c, cell.d) && ib.AddTriangle(cell.a, cell.d, cell.b);
    });
}

bool GridIndexer::WriteLines(IIndexBufferBuilder& ib, bool diagonals) const {
    const auto line = [&ib](unsigned from, unsigned to) {
        return ib.AddIndex(from) && ib.AddIndex(to);
    };
    // A cell draws the two sides at a; its right and lower sides come from its neighbours, except
    // at the grid's edge. A 3 by 3 grid thus gets 8 + 2 + 2 = 12 lines.
    return ForEachCell([&](const Cell& cell) {
        return line(cell.a, mIsMirrored ? cell.b : cell.c) &&
               (!diagonals || line(cell.a, cell.d)) &&
               line(cell.a, mIsMirrored ? cell.c : cell.b) &&
               (!cell.inLastColumn || line(cell.d, cell.b)) &&
               (!cell.inLastRow || line(cell.c, cell.d));
    });
}

}  // namespace VEK::Objects
