/*
 * Checks what surfaces share: the triangle and line indices of a vertex grid, the sampling counts,
 * sharing by name, and the base class for parametric patches. The index tests go either through
 * the grid indexer itself or through a probe surface that exposes the overridable index step, and
 * look at the recorded indices and primitive type. The mesh tests then draw the probe as a ball
 * with known area, box and normals. Winding depends on a static front-face setting, so the test
 * that changes it has to set it back.
 */
#include "vek/surfaces/Surface.h"

#include <algorithm>
#include <climits>
#include <numbers>

#include "support/MeshChecks.h"
#include "support/ProbeShapes.h"
#include "support/ScopedPrototype.h"
#include "support/TestAllocator.h"
#include "vek/core/ObjModel.h"
#include "vek/primitives/GridIndexer.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Passes no vertex builder, since only the indices and the type are of interest. The result of the
// call is dropped, so callers judge by the recording.
RecordedMesh GridIndices(int columns, int rows, int base, const Request& request) {
    Recorder out;
    const APrimitiveContext ctx = request.Context();
    ProbeSurface<float>().ComputeIndexBuffer(columns, rows, base, nullptr, &out.ib, &ctx);
    return out.mesh;
}

// One cell of 2 by 2 vertices, written by the indexer directly with the mirrored orientation.
std::vector<unsigned> MirroredCell(const Request& request) {
    Recorder out;
    const APrimitiveContext ctx = request.Context();
    GridIndexer(2, 2, 0, GridIndexer::kMirrored).Write(out.ib, &ctx);
    return out.mesh.indices;
}

TEST(GridIndexing, WindingFlipsWithHandednessAndWithTheFrontFace) {
    // With 3 columns from index 10, the first cell has the corners 10, 11, 13 and 14. Both orders
    // split it along 10-14 and differ only in the direction of turning.
    const auto agreeing = ElementsAre(10, 14, 13, 10, 11, 14, 11, 15, 14, 11, 12, 15);
    const auto differing = ElementsAre(10, 13, 14, 10, 14, 11, 11, 14, 15, 11, 15, 12);
    EXPECT_THAT(GridIndices(3, 2, 10, {}).indices, agreeing);
    EXPECT_THAT(GridIndices(3, 2, 10, {.leftHanded = false}).indices, differing);
    // This setting is shared by all surfaces. Flipping it exchanges the two windings, so flipping
    // handedness as well brings back the first one.
    ObjModel::FrontIsCounterClockwise(false);
    EXPECT_THAT(GridIndices(3, 2, 10, {}).indices, differing);
    EXPECT_THAT(GridIndices(3, 2, 10, {.leftHanded = false}).indices, agreeing);
    // Set back before the mirrored cell is checked and for the tests that run later, which expect
    // the counter-clockwise front.
    ObjModel::FrontIsCounterClockwise(true);
    EXPECT_THAT(MirroredCell({}), ElementsAre(0, 2, 3, 0, 3, 1));
}

TEST(GridIndexing, WireModesWriteEverySideOnce) {
    // Twelve lines for the 12 sides of a 3 by 3 grid. A side between two cells, such as 1-4,
    // appears once only.
    EXPECT_THAT(
        GridIndices(3, 3, 0, {.mode = kWireGrid}).indices,
        ElementsAre(0, 3, 0, 1, 1, 4, 1, 2, 5, 2, 3, 6, 3, 4, 6, 7, 4, 7, 4, 5, 8, 5, 7, 8));
    // The wireframe adds the diagonal 0-3 to the four sides. The mirrored cell writes the same
    // five lines, with 0-1 and 0-2 changing places.
    EXPECT_THAT(GridIndices(2, 2, 0, {.mode = kWireframe}).indices,
                ElementsAre(0, 2, 0, 3, 0, 1, 3, 1, 2, 3));
    EXPECT_THAT(MirroredCell({.mode = kWireframe}), ElementsAre(0, 1, 0, 3, 0, 2, 3, 1, 2, 3));
}

TEST(GridIndexing, AGridWithoutCellsStillSetsTheType) {
    // Fewer than two vertices in either direction make no cell, even beside INT_MAX in the other,
    // so the call has to end without walking the long side. The type is still needed by whoever
    // reads the buffer.
    for (const int few : {1, 0, INT_MIN}) {
        for (const RecordedMesh& mesh :
             {GridIndices(few, INT_MAX, 0, {}), GridIndices(INT_MAX, few, 0, {})}) {
            EXPECT_TRUE(mesh.indices.empty());
            EXPECT_EQ(mesh.type, kTriangles);
        }
    }
}

TEST(GridIndexing, ANegativeFirstIndexWritesNothingAndFails) {
    for (const ETessellateMode mode : {kFilled, kWireframe, kWireGrid}) {
        // One column has no cells and would write nothing anyway; it must fail all the same
        // because of the negative start.
        for (const int columns : {2, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << columns << " columns");
            const APrimitiveContext ctx = Request{.mode = mode}.Context();
            Recorder out;
            EXPECT_FALSE(GridIndexer(columns, 2, -1).Write(out.ib, &ctx));
            EXPECT_FALSE(GridIndexer(columns, 2, INT_MIN, GridIndexer::kMirrored)
                             .WriteTriangles(out.ib, &ctx));
            EXPECT_FALSE(
                ProbeSurface<float>().ComputeIndexBuffer(columns, 2, -1, nullptr, &out.ib, &ctx));
            EXPECT_TRUE(out.mesh.indices.empty());
            // All three calls share one recorder, so this is the type in place after the last of
            // them, the surface's own index step.
            EXPECT_EQ(out.mesh.type, ProbeSurface<float>().PrimitiveType(&ctx));
        }
    }
}

// The shapes' own room rule: an index past INT_MAX names no vertex that an int can count.
TEST(GridIndexing, AGridWhoseLastIndexPassesIntMaxWritesNothingAndFails) {
    // The last index is first + columns * rows - 1. For 2 by 2 from INT_MAX - 3 it is exactly
    // INT_MAX and fits; starting one higher does not. In the first three cases columns * rows
    // alone is already beyond an int.
    const struct {
        int columns, rows, first;
        bool fits;
    } kCases[] = {{INT_MAX, 2, INT_MAX, false}, {INT_MAX, 3, 0, false},
                  {2, INT_MAX, 2, false},       {2, 2, INT_MAX - 2, false},
                  {2, 2, INT_MAX - 3, true},    {3, 2, INT_MAX - 5, true}};
    for (const auto& [columns, rows, first, fits] : kCases) {
        for (const ETessellateMode mode : {kFilled, kWireframe, kWireGrid}) {
            for (const auto orientation : {GridIndexer::kRegular, GridIndexer::kMirrored}) {
                SCOPED_TRACE(testing::Message() << columns << " x " << rows << " from " << first
                                                << ", mode " << mode << ", " << orientation);
                const APrimitiveContext ctx = Request{.mode = mode}.Context();
                const GridIndexer grid(columns, rows, first, orientation);
                // Room for a few cells, so that a grid that is not refused ends soon.
                RecordedMesh lines, triangles;
                // A limit of 64 does not cut off the grids that fit: the larger one, 3 by 2, needs
                // 12 indices as triangles and 18 as lines.
                LimitedIndexBuilder forLines(lines, 64), forTriangles(triangles, 64);
                EXPECT_EQ(grid.Write(forLines, &ctx), fits);
                EXPECT_EQ(grid.WriteTriangles(forTriangles, &ctx), fits);
                for (const RecordedMesh* mesh : {&lines, &triangles}) {
                    if (!fits) {
                        EXPECT_THAT(mesh->indices, testing::IsEmpty());
                    } else {
                        // Reaching both ends of the range shows that no index wrapped around on
                        // the way to INT_MAX.
                        EXPECT_EQ(std::ranges::max(mesh->indices), unsigned{INT_MAX});
                        EXPECT_EQ(std::ranges::min(mesh->indices), unsigned(first));
                    }
                }
            }
        }
    }
}

template <class T>
class SurfaceBase : public testing::Test {};
TYPED_TEST_SUITE(SurfaceBase, Precisions);

TYPED_TEST(SurfaceBase, PrimitiveTypeIsWhatIsWrittenInEveryMode) {
    const ProbeSurface<TypeParam> ball;
    for (const auto& [mode, type] :
         {std::pair(kFilled, kTriangles), std::pair(kWireframe, kLines),
          std::pair(kWireGrid, kLines), std::pair(static_cast<ETessellateMode>(7), kTriangles)}) {
        const Request request{.counts = {4, 3}, .mode = mode};
        const APrimitiveContext ctx = request.Context();
        EXPECT_EQ(ball.PrimitiveType(&ctx), type);
        EXPECT_EQ(Tessellated(ball, request).type, type);
    }
}

TYPED_TEST(SurfaceBase, ADerivedSurfaceMakesASoundMesh) {
    const ProbeSurface<TypeParam> ball({1, 2, 3}, 2, {1, 1, 0});
    const RecordedMesh mesh = Tessellated(ball);
    EXPECT_EQ(mesh.positions.size(), 64u * 64u);
    EXPECT_TRUE(IsWellFormed(mesh));
    EXPECT_TRUE(LiesInBox(mesh, ball.BoundingBox()));
    EXPECT_TRUE(LiesOn(mesh, [](auto p) { return length(p - vec3<double>(1, 2, 3)) - 2; }));
    EXPECT_TRUE(HasUnitNormals(mesh));
    // The opposite winding is checked as well, so that a check which accepts any mesh would be
    // noticed.
    EXPECT_TRUE(Winds(mesh, Winding::kClockwise));
    EXPECT_FALSE(Winds(mesh, Winding::kCounterClockwise));
    // The area of a ball of radius 2 is 4 * pi * 4; the facets of a 64 by 64 grid stay within 0.1
    // of it.
    EXPECT_NEAR(Area(mesh), 16 * std::numbers::pi, 0.1);
    EXPECT_FALSE(Tessellated(ball, {.counts = {INT_MAX, 2}}).succeeded);
}

TYPED_TEST(SurfaceBase, BothCountsFollowTheLevelOfDetail) {
    ProbeSurface<TypeParam> ball;
    ball.SamplingCountV(20);
    // The default level doubles the counts of 32 and 20, and level 2 takes a quarter of them. With
    // a fixed count the level has no influence and both are used as set.
    EXPECT_THAT(Request{}.CountsFor(ball), ElementsAre(64, 40));
    EXPECT_THAT(Request{.detail = 2}.CountsFor(ball), ElementsAre(8, 5));
    ball.IsFixedSamplingCount(true);
    EXPECT_THAT(Request{.detail = 2}.CountsFor(ball), ElementsAre(32, 20));
}

TYPED_TEST(SurfaceBase, WrappersUseTheirOwnCountsOffsetAndHandedness) {
    ProbeSurface<TypeParam> ball({1, 2, 3});
    ball.SamplingCountU(33);
    ball.SamplingCountV(7);
    const vec3<double> offset(1, 1, 1);
    Recorder out;
    // The factor is applied to both counts and rounded down: 33 * 0.5 gives 16 and 7 * 0.5 gives
    // 3.
    EXPECT_TRUE(ball.GetSamplePoints(&out.vb, &out.ib, 0.5f, offset, false));
    EXPECT_EQ(out.mesh.positions,
              Tessellated(ball, {.counts = {16, 3}, .offset = offset}).positions);
    // Without a factor the counts apply as set, and the 33 * 7 vertices follow the first 48. The
    // largest index must then be 278, which shows that the second mesh starts counting after the
    // first.
    EXPECT_TRUE(ball.GetSamplePoints(&out.vb, &out.ib, offset, false));
    EXPECT_EQ(out.mesh.positions.size(), 16u * 3 + 33 * 7);
    EXPECT_EQ(std::ranges::max(out.mesh.indices), out.mesh.positions.size() - 1);
    EXPECT_TRUE(Winds(out.mesh, Winding::kCounterClockwise));

    SweepAllocationFailures([&] {
        Recorder starved;
        const bool drawn = ball.GetSamplePoints(&starved.vb, &starved.ib, 300, 2, offset, true);
        // A draw that runs out of memory must not leave part of its 300 * 2 vertices behind.
        EXPECT_EQ(starved.mesh.positions.size(), drawn ? 600u : 0u);
    });
}

TYPED_TEST(SurfaceBase, SharingNeedsThePrototypesIntervals) {
    const ScopedPrototype<ProbeSurface<TypeParam>> prototype;
    ProbeSurface<TypeParam> ball;
    ball.Name(prototype.Name());
    EXPECT_TRUE(ball.IsSharable());
    for (auto* interval : {&ball.IntervalU(), &ball.IntervalV()}) {
        // Moving the limit of either interval is enough to end the sharing. It is restored before
        // the next round, so that the v interval is tested on its own.
        interval->Min(-1);
        EXPECT_FALSE(ball.IsSharable());
        interval->Min(0);
    }
}

TEST(SurfacePatch, ClampsItsIntervalsAndDerivesTheNormalFromTheTangents) {
    using Vector = vec3<double>;
    // The smallest concrete patch: a flat sheet with constant tangents. The remaining overrides
    // are there only so that it can be instantiated.
    struct Sheet : SurfacePatch<double> {
        // The bounds -1 and 2 lie outside 0..1 and have to be cut back, which gives 0 to 0.5 along
        // u and 0.25 to 1 along v.
        Sheet() : SurfacePatch(-1, 0.5f, 0.25f, 2, true) {}
        SBox3 BoundingBox() const override { return {}; }
        bool SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                          const APrimitiveContext*) const override {
            return false;
        }
        void GetSampleCurves(ListOfCurves<double>&, int) const override {}
        Vector Position(double u, double v) const override { return {2 * u, 3 * v, 0}; }
        Vector DU(double, double) const override { return {2, 0, 0}; }
        Vector DV(double, double) const override { return {0, 3, 0}; }
        Vector DUU(double, double) const override { return {}; }
        Vector DUV(double, double) const override { return {}; }
        Vector DVV(double, double) const override { return {}; }
    } sheet;
    EXPECT_EQ(sheet.IntervalU(), ParamInterval<double>(0, 0.5, 0, 1));
    EXPECT_EQ(sheet.IntervalV(), ParamInterval<double>(0.25, 1, 0, 1));
    // The cross product of (2, 0, 0) and (0, 3, 0), in this order and not normalized. Swapping the
    // tangents would give -6.
    EXPECT_EQ(sheet.Normal(0, 0), Vector(0, 0, 6));
    // The sheet does not override its class name, so it answers with that of the patch class.
    // Asking for the surface interface by name has to return the same object.
    EXPECT_EQ(sheet.ClassName(), Intern(L"SurfacePatch<double>"));
    EXPECT_EQ(sheet.GetInterface(Intern(L"Surface<double>")), &sheet);
}

}  // namespace
}  // namespace VEK::Objects
