/*
 * Checks the growable vertex and index buffers: what appends and overwrites leave behind, how
 * capacity grows, and what happens when memory runs out. A PositionBufferBuilder writes into a
 * list that the caller owns, so results are read from the list itself, while
 * SimpleIndexBufferBuilder keeps its own array of 16-bit or 32-bit entries. Where a test calls
 * FailAll, it does so after the setup that needs memory. The points in kPoints differ in x alone,
 * so Xs is enough to tell them apart.
 */
#include <array>
#include <climits>
#include <functional>
#include <numeric>
#include <vector>

#include "support/Capped.h"
#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/primitives/PositionBufferBuilder.h"
#include "vek/primitives/SimpleIndexBufferBuilder.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

std::vector<unsigned> Entries(const IIndexBufferBuilder& ib) {
    std::vector<unsigned> entries;
    for (int i = 0; i < ib.IndexCount(); ++i) entries.push_back(ib.Index(i));
    return entries;
}

template <class T>
std::vector<double> Xs(const ListOfPoints3D<T>& points) {
    std::vector<double> xs;
    for (const vec3<T>& point : points) xs.push_back(point.x);
    return xs;
}

constexpr vec3<float> kPoints[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};

TEST(PositionBufferBuilder, EveryAppendMakesTheLastVertexCurrent) {
    ListOfPoints3D<double> points;
    PositionBufferBuilder<double> vb(points);
    EXPECT_EQ(vb.VertexFormat()->Channels(0), 1u);
    EXPECT_EQ(vb.CurrentVertex(), -1);
    vb.AddPosition(7, 8, 9);
    EXPECT_EQ(vb.Position(), vec3<float>(7, 8, 9));
    vb.AddPositions(2, kPoints);
    EXPECT_EQ(vb.CurrentVertex(), 2);
    vb.AddVertex(kPoints[2]);
    vb.AppendVertex(kPoints[0]);
    vb.AddVertices(1, kPoints + 1);
    vb.AppendVertices(2, kPoints);
    EXPECT_THAT(Xs(points), ElementsAre(7, 1, 2, 3, 1, 2, 1, 2));

    // Clear empties the list but leaves the current vertex at 7, now out of range: the write below
    // is dropped and the read gives zeros.
    vb.Clear();
    EXPECT_EQ(vb.VertexCount(), 0);
    EXPECT_EQ(vb.CurrentVertex(), 7);
    vb.SetPosition(5, 5, 5);
    EXPECT_EQ(vb.Position(), vec3<float>());
}

TEST(PositionBufferBuilder, SetPositionsOverwritesAndThenAppends) {
    ListOfPoints3D<double> points;
    PositionBufferBuilder<double> vb(points);
    // Traced in x: 1 2 3, then 1 1 2 after the overwrite at 1, then 9 1 2. The run at 2 replaces
    // one point and appends the other, giving 9 1 4 5, and a start past the end simply appends 1
    // 2.
    vb.SetPositions(0, 3, kPoints);
    vb.SetCurrentVertex(0);
    vb.SetPositions(1, 2, kPoints);
    EXPECT_EQ(vb.CurrentVertex(), 0);
    vb.SetPosition(9, 0, 0);
    const float xyz[] = {4, 0, 0, 5, 6, 7};
    vb.SetPositions(2, 2, xyz);
    EXPECT_EQ(vb.Position(), vec3<float>(5, 6, 7));
    vb.SetPositions(INT_MAX, 2, kPoints);
    EXPECT_THAT(Xs(points), ElementsAre(9, 1, 4, 5, 1, 2));
}

TEST(PositionBufferBuilder, DropsWhatTheListCannotHold) {
    ListOfPoints3D<double> points(2);
    PositionBufferBuilder<double> vb(points);
    TestAllocator allocator;
    allocator.FailAll();
    // Two of the three points fit, and those two are kept; ListOfPoints3D::Append, by contrast,
    // adds the whole run or nothing.
    vb.AddPositions(3, kPoints);
    EXPECT_THAT(Xs(points), ElementsAre(1, 2));
    EXPECT_EQ(vb.CurrentVertex(), 1);
}

TEST(SimpleIndexBufferBuilder, GrowsToTwiceWhatIsNeededAndCopiesWithoutSpareRoom) {
    SimpleIndexBufferBuilder ib;
    ib.SetPrimitiveType(kLines);
    std::vector<unsigned> expected(65);
    std::iota(expected.begin(), expected.end(), 0);
    for (const unsigned index : expected) {
        EXPECT_EQ(ib.Capacity(), 64);
        ib.AddIndex(index);
    }
    EXPECT_EQ(ib.Capacity(), 130);

    const std::unique_ptr<IClone> clone(ib.Clone());
    SimpleIndexBufferBuilder assigned;
    assigned = ib;
    ib.Clear();
    EXPECT_EQ(ib.Index(5), 0u);
    for (const auto* copy : {static_cast<SimpleIndexBufferBuilder*>(clone.get()), &assigned}) {
        EXPECT_EQ(Entries(*copy), expected);
        EXPECT_EQ(copy->Capacity(), 65);
        EXPECT_EQ(copy->PrimitiveType(), kLines);
    }
}

TEST(SimpleIndexBufferBuilder, WritesRunsFromEitherWidth) {
    const unsigned short narrow[] = {1, 2, 0xFFFF};
    const unsigned wide[] = {10, 20, 30};
    SimpleIndexBufferBuilder ib;
    ib.AddTriangle(7, 8, 9);
    // The arguments are the first source entry, the count, the source and a value added to each
    // entry: 20 + 100 and 30 + 100.
    ib.AddIndices(1, 2, wide, 100);
    EXPECT_TRUE(ib.AddIndices(0, -1, wide, 0));
    EXPECT_TRUE(ib.Fits16Bit());
    ib.AddIndices(2, 1, narrow, 1);
    EXPECT_THAT(Entries(ib), ElementsAre(7, 8, 9, 120, 130, 0x10000));
    EXPECT_FALSE(ib.Fits16Bit());

    // Overwrites from entry 1 with 1 + 3 and 2 + 3, and cuts off what followed, so 0x10000 is gone
    // and 16 bits suffice again.
    ib.SetIndices(1, 0, 2, narrow, 3);
    ib.SetIndex(0, 6);
    EXPECT_THAT(Entries(ib), ElementsAre(6, 4, 5));
    EXPECT_TRUE(ib.Fits16Bit());
}

TEST(SimpleIndexBufferBuilder, StaysInsideItsArray) {
    const unsigned source[] = {1, 2};
    SimpleIndexBufferBuilder ib;
    ib.AddTriangle(7, 8, 9);
    EXPECT_FALSE(ib.SetIndices(-1, 0, 2, source, 0));
    // INT_MAX + 2 does not fit an int, so the range check must not rely on that sum.
    EXPECT_FALSE(ib.SetIndices(INT_MAX, 0, 2, source, 0));
    EXPECT_FALSE(ib.SetCapacity(-1));
    EXPECT_TRUE(ib.SetCapacity(2));
    ib.SetIndex(2, 5);
    EXPECT_EQ(ib.Indices32(2), nullptr);

    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_FALSE(ib.AddTriangle(1, 2, 3));
    EXPECT_THAT(Entries(ib), ElementsAre(7, 8));
}

TEST(SimpleIndexBufferBuilder, AppendsItsOwnEntries) {
    SimpleIndexBufferBuilder ib;
    ib.AddTriangle(7, 8, 9);
    // With no spare room the append has to grow, while its source lies in the very array that is
    // outgrown.
    ib.SetCapacity(3);
    EXPECT_TRUE(ib.AddIndices(1, 2, ib.Indices32(0), 10));
    EXPECT_THAT(Entries(ib), ElementsAre(7, 8, 9, 18, 19));
}

TEST(SimpleIndexBufferBuilder, WritesNoMoreThanTheRoomThatItsSetCapacityGrants) {
    std::array<unsigned, 70> source{};
    std::iota(source.begin(), source.end(), 10);
    // Both writes need more than the 64 entries present: 3 + 70 = 73 and 62 + 3 = 65. A refused
    // write must leave the three old entries alone.
    const std::function<bool(IIndexBufferBuilder&)> writes[] = {
        [&](IIndexBufferBuilder& ib) { return ib.AddIndices(0, 70, source.data(), 0); },
        [&](IIndexBufferBuilder& ib) { return ib.SetIndices(62, 0, 3, source.data(), 0); },
    };
    for (const auto& write : writes) {
        Capped<SimpleIndexBufferBuilder> ib;
        ib.AddTriangle(7, 8, 9);
        ASSERT_EQ(ib.Capacity(), 64);
        EXPECT_FALSE(write(ib));
        EXPECT_LE(ib.IndexCount(), ib.Capacity());
        EXPECT_THAT(Entries(ib), ElementsAre(7, 8, 9));
    }
}

TEST(SimpleIndexBufferBuilder, SixteenBitEntriesWrapAndCopiesKeepTheWidth) {
    struct Narrow : SimpleIndexBufferBuilder {
        Narrow() : SimpleIndexBufferBuilder(k16Bit) {}
    } ib;
    // Just the low 16 bits are kept: 0xFFFF + 2 becomes 1, 0x20005 + 2 becomes 7 and 0x10009
    // becomes 9.
    const unsigned wide[] = {0xFFFF, 0x20005};
    ib.AddTriangle(7, 8, 0x10009);
    ib.SetCapacity(3);
    ib.AddIndices(0, 2, wide, 2);
    ib.SetIndex(0, 0x3FFFF);

    SimpleIndexBufferBuilder copy(ib), assigned;
    EXPECT_EQ(assigned.Indices16(0), nullptr);
    // The target starts without 16-bit entries, so assignment must take over the width along with
    // the contents.
    assigned = ib;
    for (IIndexBufferBuilder* narrow : std::array<IIndexBufferBuilder*, 3>{&ib, &copy, &assigned}) {
        EXPECT_THAT(Entries(*narrow), ElementsAre(0xFFFF, 8, 9, 1, 7));
        EXPECT_TRUE(narrow->Fits16Bit());
        EXPECT_EQ(narrow->Indices16(2), static_cast<unsigned short*>(narrow->IndexData()) + 2);
        EXPECT_EQ(narrow->Indices32(0), nullptr);
        narrow->Clear();
        EXPECT_EQ(narrow->Index(4), 0u);
    }
}

TEST(SimpleIndexBufferBuilder, ACloneIsWholeOrNull) {
    SimpleIndexBufferBuilder ib;
    ib.AddTriangle(7, 8, 9);
    SweepAllocationFailures([&ib] {
        // A null clone is accepted here; a clone with some entries missing is not.
        if (const Owned<IClone> clone{ib.Clone()}) {
            EXPECT_THAT(Entries(dynamic_cast<IIndexBufferBuilder&>(*clone)), ElementsAre(7, 8, 9));
        }
    });
}

TEST(VertexWriter, WritesOnlyTheChannelsThatTheBuilderAccepts) {
    // Bit 0 stands for positions, bit 1 for normals, and the upper half counts texture
    // coordinates, so 0x10003 accepts all three.
    for (const unsigned channels : {0x1u, 0x3u, 0x10001u, 0x10003u}) {
        Recorder out(channels);
        VertexWriter(out.vb, {}).Add(kPoints[0], kPoints[1], vec2<double>(0.25, 0.5));
        EXPECT_THAT(out.mesh.positions, ElementsAre(Near(kPoints[0], 0)));
        EXPECT_EQ(out.mesh.normals, std::vector(channels & 0x2 ? 1 : 0, kPoints[1]));
        EXPECT_EQ(out.mesh.texCoords, std::vector(channels >> 16, vec2<float>(0.25f, 0.5f)));
    }
}

TEST(ListOfPoints3D, AppendGrowsByTheNumberOfPoints) {
    ListOfPoints3D<float> points(4);
    points.Append(3, kPoints);
    EXPECT_EQ(points.Capacity(), 4);
    // Five points are needed: the capacity 4 grows by the 2 new ones to 6, not to twice its size.
    points.Append(2, kPoints);
    points.Append(-1, kPoints);
    EXPECT_EQ(points.Capacity(), 6);
    EXPECT_EQ(points.Count(), 5);

    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_FALSE(points.Append(3, kPoints));
    EXPECT_EQ(points.Count(), 5);
}

TEST(ListOfPoints3D, AppendsItsOwnPoints) {
    ListOfPoints3D<double> points(2);
    points.Add({1, 0, 0});
    points.Add({2, 0, 0});
    points.Append(points);
    // Copies from the second point of the list itself: 2 1 2 follow 1 2 1 2, even if the array
    // moves.
    points.Append(3, points.Data() + 1);
    EXPECT_THAT(Xs(points), ElementsAre(1, 2, 1, 2, 2, 1, 2));
}

TEST(ListOfPoints3D, AppendsNothingWithoutTheRoomThatItAskedFor) {
    Capped<ListOfPoints3D<float>> points;
    EXPECT_TRUE(points.Append(3, kPoints));
    // The list gets room for the first 3 points but not for 6, and a refused append adds none of
    // its points.
    EXPECT_FALSE(points.Append(3, kPoints));
    EXPECT_FALSE(points.Append(points));
    EXPECT_THAT(Xs(points), ElementsAre(1, 2, 3));
}

TEST(ListOfPoints3D, OnlyACopyOfAConstantListFindsItsOwnCapacity) {
    ListOfPoints3D<float> points(20);
    points.Append(3, kPoints);
    // The copy of the non-const list keeps the capacity 20; through const it gets twice the count,
    // 2 * 3 = 6.
    const ListOfPoints3D<float> whole(points), grown(std::as_const(points));
    EXPECT_EQ(whole.Capacity(), 20);
    EXPECT_EQ(grown.Capacity(), 6);
    EXPECT_EQ(Xs(whole), Xs(points));
    EXPECT_EQ(Xs(grown), Xs(points));
}

}  // namespace
}  // namespace VEK::Objects
