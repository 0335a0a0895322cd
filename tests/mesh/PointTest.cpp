#include "vek/mesh/Point.h"

#include <vector>

#include "support/Matchers.h"
#include "support/Tessellated.h"
#include "support/TestAllocator.h"
#include "vek/mesh/PointArray.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;

template <class T>
constexpr vec3<T> kPositions[] = {{1, 2, 3}, {-1, 5, 0}, {0, 4, 1}};

template <class T>
std::vector<vec3<double>> PositionsOf(const PointArray<T>& array) {
    std::vector<vec3<double>> positions;
    for (const Point<T>& point : array) positions.push_back(point.GeometryOffset());
    return positions;
}

template <class T>
class PointTest : public testing::Test {};
TYPED_TEST_SUITE(PointTest, Precisions);

TYPED_TEST(PointTest, PointsAndArraysWriteNothing) {
    const Point<TypeParam> point(1, 2, 3);
    PointArray<TypeParam> array;
    array.AddPoint(1, 2, 3);
    for (const APrimitive* primitive : std::vector<const APrimitive*>{&point, &array}) {
        const RecordedMesh mesh = Tessellated(*primitive, {.counts = {4}});
        EXPECT_FALSE(mesh.succeeded || mesh.type || !mesh.positions.empty());
        EXPECT_EQ(primitive->PrimitiveType(nullptr), kPoints);
        EXPECT_EQ(primitive->SupportedChannels(), kPositionChannel);
        EXPECT_EQ(primitive->GetPrecision(), sizeof(TypeParam) == sizeof(double));
        EXPECT_THAT(primitive->BoundingBox().Min(), Near(vec3<double>(1, 2, 3), 0));
        EXPECT_THAT(primitive->BoundingBox().Max(), Near(vec3<double>(1, 2, 3), 0));

        ListOfInts counts;
        counts.Add(7);
        EXPECT_TRUE(primitive->ActiveSamplingCount(counts, nullptr));
        EXPECT_THAT(counts, ElementsAre(7));
    }
}

TEST(PointIdentity, NamesThePrecision) {
    EXPECT_EQ(Point<double>().ClassName(), Intern(L"Point<double>"));
    PointArray<float> array;
    EXPECT_EQ(array.GetInterface(Intern(L"PointArray<float>")), &array);
    EXPECT_EQ(array.GetInterface(Intern(L"APrimitive")), static_cast<APrimitive*>(&array));
    EXPECT_EQ(array.GetInterface(Intern(L"Point<float>")), nullptr);
}

TYPED_TEST(PointTest, IsFoundWithinTheTolerance) {
    using P = Point<TypeParam>;
    _ArrayList<P> list;
    list.Add(P(1, 1, 1));
    list.Add(P());
    EXPECT_EQ(list.IndexOf(P(5e-7f, -5e-7f, 5e-7f)), 1);
    for (const P& apart : {P(1e-6f, 0, 0), P(0, -1e-6f, 0), P(0, 0, 1e-6f)}) {
        EXPECT_EQ(list.IndexOf(apart), -1);
    }
}

TYPED_TEST(PointTest, CopyingTakesThePositionAlone) {
    Point<TypeParam> source(1, 2, 3), target;
    source.Name(Intern(L"source"));
    source.IsFixedSamplingCount(true);
    target.Name(Intern(L"target"));
    target = source;
    const Point copy(source);
    EXPECT_TRUE(copy == source && target == source);
    EXPECT_EQ(copy.Name(), nullptr);
    EXPECT_EQ(target.Name(), Intern(L"target"));
    EXPECT_FALSE(copy.IsFixedSamplingCount() || target.IsFixedSamplingCount());
}

TYPED_TEST(PointTest, EverySlotOfAnArrayIsALivePoint) {
    const auto liveCounts = [] {
        return vec3<int>(Point<TypeParam>::NetObjectCount(),
                         PointArray<TypeParam>::NetObjectCount(), APrimitive::NetObjectCount());
    };
    const vec3<int> before = liveCounts();
    {
        PointArray<TypeParam> array;
        for (const int capacity : {2, 2, 6, 6, 6, 6, 14}) {
            array.AddPoint(0, 0, 0);
            EXPECT_THAT(liveCounts() - before, Near(vec3<int>(capacity, 1, capacity + 1), 0));
        }
    }
    EXPECT_THAT(liveCounts(), Near(before, 0));
}

TYPED_TEST(PointTest, AnArrayBoundsThePointsThatItHolds) {
    PointArray<TypeParam> array;
    array.AddPoints(0, kPositions<TypeParam>);
    array.AddPoints(-3, kPositions<TypeParam>);
    EXPECT_FALSE(array.AddPoints(3, nullptr));
    EXPECT_TRUE(array.BoundingBox().IsEmpty());
    EXPECT_THAT(array.GeometryOffset(), Near(vec3<double>(), 0));

    EXPECT_TRUE(array.AddPoints(3, kPositions<TypeParam>));
    EXPECT_THAT(PositionsOf(array), Pointwise(Near(0), kPositions<double>));
    EXPECT_THAT(array.BoundingBox().Min(), Near(vec3<double>(-1, 2, 0), 0));
    EXPECT_THAT(array.BoundingBox().Max(), Near(vec3<double>(1, 5, 3), 0));

    array[2].Name(Intern(L"last"));
    array.RemoveAt(0);
    EXPECT_THAT(array.GeometryOffset(), Near(kPositions<double>[1], 0));
    EXPECT_THAT(array.BoundingBox().Max(), Near(vec3<double>(0, 5, 1), 0));
    EXPECT_EQ(array.Data()[2].Name(), nullptr) << "a dropped slot holds a fresh point";
}

TYPED_TEST(PointTest, ACloneIsWholeOrNull) {
    PointArray<TypeParam> array;
    array.AddPoints(3, kPositions<TypeParam>);
    array.Name(Intern(L"cloud"));
    int clones = 0;
    SweepAllocationFailures([&] {
        const std::unique_ptr<IClone> clone(array.Clone());
        if (!clone) return;
        auto& copy = dynamic_cast<PointArray<TypeParam>&>(*clone);
        EXPECT_THAT(PositionsOf(copy), Pointwise(Near(0), kPositions<double>));
        EXPECT_EQ(copy.Name(), array.Name());
        copy.Clear();
        ++clones;
    });
    EXPECT_GT(clones, 1);
}

}  // namespace
}  // namespace VEK::Objects
