#include "vek/primitives/GridIndexer.h"

#include <algorithm>

#include "vek/core/ObjModel.h"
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

GridIndexer::GridIndexer(int columns, int rows, int firstIndex, EOrientation orientation)
    : mColumns(std::max(columns, 0)),
      mRows(columns < 2 ? 0 : std::max(rows, 0)),
      mFirstIndex(firstIndex),
      mIsMirrored(orientation == kMirrored) {}

template <class Visitor>
void GridIndexer::ForEachCell(Visitor visit) const {
    // Locals stay in registers across the builder's calls.
    const unsigned columns = mColumns;
    const unsigned rows = mRows;
    for (unsigned row = 0; row + 1 < rows; ++row) {
        const unsigned first = mFirstIndex + row * columns;
        const unsigned last = first + columns - 1;
        for (unsigned a = first; a != last; ++a) {
            visit(Cell{a, a + 1, a + columns, a + columns + 1, a + 1 == last, row + 2 == rows});
        }
    }
}

void GridIndexer::Write(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const {
    if (GridPrimitiveType(ctx) == kLines) {
        WriteLines(ib, TessellateModeOf(ctx) == kWireframe);
    } else {
        WriteTriangles(ib, ctx);
    }
}

void GridIndexer::WriteTriangles(IIndexBufferBuilder& ib, const APrimitiveContext* ctx) const {
    const bool leftHanded = ctx ? ctx->IsLeftHanded() : GlobalPrimitiveSetting::IsLeftHanded();
    const bool conventionsAgree = leftHanded == ObjModel::FrontIsCounterClockwise();
    if (conventionsAgree != mIsMirrored) {
        ForEachCell([&ib](const Cell& cell) {
            ib.AddTriangle(cell.a, cell.d, cell.c);
            ib.AddTriangle(cell.a, cell.b, cell.d);
        });
    } else {
        ForEachCell([&ib](const Cell& cell) {
            ib.AddTriangle(cell.a, cell.c, cell.d);
            ib.AddTriangle(cell.a, cell.d, cell.b);
        });
    }
}

void GridIndexer::WriteLines(IIndexBufferBuilder& ib, bool diagonals) const {
    const auto line = [&ib](unsigned from, unsigned to) {
        ib.AddIndex(from);
        ib.AddIndex(to);
    };
    ForEachCell([&](const Cell& cell) {
        line(cell.a, mIsMirrored ? cell.b : cell.c);
        if (diagonals) line(cell.a, cell.d);
        line(cell.a, mIsMirrored ? cell.c : cell.b);
        if (cell.inLastColumn) line(cell.d, cell.b);
        if (cell.inLastRow) line(cell.c, cell.d);
    });
}

}  // namespace VEK::Objects
