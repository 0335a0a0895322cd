/*
 * Checks solid arrows, each a cone on a cylinder, and tripods of three such arrows, through their
 * sample meshes, sample curves and bounding boxes. The expected numbers come from the default
 * sizes: a shaft radius of 0.2, a head radius of 0.4 and a head length of 1. Counts of live
 * objects show which arrows and surfaces are shared, and the last test repeats the sampling while
 * allocations fail.
 */
#include "vek/markers/ArrowHead3D.h"

#include <algorithm>

#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/markers/Tripod.h"
#include "vek/math/Constants.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;

template <class T>
class SolidArrows : public testing::Test {};
TYPED_TEST_SUITE(SolidArrows, Precisions);

/// Each union of two boxes adds 0.001.
constexpr double kBoxMargins = 0.0031;

void ExpectBox(const SBox3& box, const vec3<double>& min, const vec3<double>& max) {
    EXPECT_THAT(box.Min(), Near(min, kBoxMargins));
    EXPECT_THAT(box.Max(), Near(max, kBoxMargins));
}

// Stores the offset with the mesh, so that WorldPositions gives the same points whatever offset
// the marker was sampled with.
template <class Marker>
RecordedMesh Sampled(const Marker& marker, int countU, int countV, const vec3<double>& offset = {},
                     bool leftHanded = true) {
    Recorder out;
    marker.GetSamplePoints(&out.vb, &out.ib, countU, countV, offset, leftHanded);
    out.mesh.offset = offset;
    return out.mesh;
}

TYPED_TEST(SolidArrows, TheHeadIsDrawnFirstAndSitsOnTheShaftForAnyDirection) {
    using T = TypeParam;
    const std::vector<vec3<double>> expected{{0, 0, 5}, {0, 0, 5},  {0, 0, 5},   // the apex
                                             {2, 0, 4}, {-2, 0, 4}, {2, 0, 4},   // the head's base
                                             {1, 0, 4}, {-1, 0, 4}, {1, 0, 4},   // the shaft's top
                                             {1, 0, 1}, {-1, 0, 1}, {1, 0, 1}};  // and its foot
    // The length of the direction and the sign of the shaft length must not matter: all three
    // cases put the shaft's top at 1 + 3 = 4 and the apex at 5.
    for (const auto& [directionLength, shaftLength] : {std::pair<T, T>{1, 3}, {2, 3}, {0.25, -3}}) {
        const AutoPtr arrow = New<ArrowHead3D<T>>(vec3<T>(0, 0, 1), vec3<T>(0, 0, directionLength),
                                                  shaftLength, T(1), T(1), T(2));
        EXPECT_THAT(Sampled(*arrow, 2, 2, {5, 6, 7}).WorldPositions(),
                    Pointwise(Near(1e-6), expected));
    }
}

TYPED_TEST(SolidArrows, TheDefaultsAreSoundMeshesOfTheirSizes) {
    const auto expectSound = [](const auto& marker, double area) {
        const RecordedMesh mesh = Sampled(marker, 200, 3);
        EXPECT_TRUE(IsWellFormed(mesh));
        EXPECT_TRUE(HasUnitNormals(mesh));
        EXPECT_TRUE(LiesInBox(mesh, marker.BoundingBox()));
        EXPECT_NEAR(Area(mesh), area, 0.005);
        EXPECT_TRUE(Winds(mesh, Winding::kClockwise));
        EXPECT_TRUE(Winds(Sampled(marker, 8, 3, {}, false), Winding::kCounterClockwise));
    };
    // Side areas without end caps: pi r s for the cone, with a slant s of hypot(0.4, 1), and 2 pi
    // r for a shaft of length 1. The tripod's shafts are twice as long.
    const double head = kTurn / 2 * 0.4 * std::hypot(0.4, 1);
    const double unitShaft = kTurn * 0.2;

    const AutoPtr arrow = New<ArrowHead3D<TypeParam>>();
    ExpectBox(arrow->BoundingBox(), {0, -0.4, -0.4}, {2, 0.4, 0.4});
    expectSound(*arrow, head + unitShaft);

    const AutoPtr tripod = New<Tripod<TypeParam>>();
    ExpectBox(tripod->BoundingBox(), {-0.4, -0.4, -0.4}, {3, 3, 3});
    expectSound(*tripod, 3 * (head + 2 * unitShaft));
}

TYPED_TEST(SolidArrows, ATripodGoesThroughItsAxesInOrder) {
    const AutoPtr tripod = New<Tripod<TypeParam>>();
    const RecordedMesh mesh = Sampled(*tripod, 3, 2);
    ListOfCurves<TypeParam> curves;
    tripod->GetSampleCurves(curves, 4);
    ASSERT_EQ(mesh.positions.size(), 36u);
    ASSERT_EQ(curves.Count(), 36);

    for (int axis = 0; axis < 3; ++axis) {
        const vec3<double> direction = mat3<double>::Identity().Row(axis);
        // An axis takes 12 vertices and 12 curves. Its head comes first, at distance 3; its shaft
        // starts six curves later, at distance 2.
        EXPECT_THAT(mesh.World(12 * axis), Near(3 * direction, 1e-6));
        EXPECT_THAT(curves[12 * axis]->GeometryOffset(), Near(3 * direction, 1e-6));
        EXPECT_THAT(curves[12 * axis + 6]->GeometryOffset(), Near(2 * direction, 1e-6));
    }
}

TYPED_TEST(SolidArrows, EachPartHasTwoCirclesAndAtLeastTwoSegments) {
    const AutoPtr arrow = New<ArrowHead3D<TypeParam>>();
    for (const int count : {-1, 0, 1, 2, 5}) {
        ListOfCurves<TypeParam> curves;
        arrow->GetSampleCurves(curves, count);
        // Two parts, each with two circles and its lengthwise segments. A count below 2 is raised
        // to 2, giving 8 curves; 5 gives 14.
        EXPECT_EQ(curves.Count(), 2 * (2 + std::max(count, 2))) << "count " << count;
    }
}

TYPED_TEST(SolidArrows, CopiesSharePartsAndTheLastHolderFreesThem) {
    using T = TypeParam;
    const auto live = [] {
        return vec3(Tripod<T>::NetObjectCount(), ArrowHead3D<T>::NetObjectCount(),
                    Surface<T>::NetObjectCount());
    };
    const vec3<int> before = live();
    {
        const AutoPtr tripod = New<Tripod<T>>();
        const AutoPtr copy = New<Tripod<T>>(*tripod);
        // Two tripods hold the same three arrows, each with two surfaces.
        EXPECT_THAT(live() - before, Near(vec3(2, 3, 6), 0));

        copy->XAxis(New<ArrowHead3D<T>>(*tripod->ZAxis()));
        // The new arrow shares the surfaces of the Z arrow it was copied from, so arrows go up by
        // one and surfaces do not.
        EXPECT_THAT(live() - before, Near(vec3(2, 4, 6), 0));
        EXPECT_EQ(tripod->XAxis()->RefCount(), 1);
        EXPECT_EQ(copy->YAxis(), tripod->YAxis());
        ExpectBox(copy->XAxis()->BoundingBox(), {-0.4, -0.4, 0}, {0.4, 0.4, 3});

        *tripod->XAxis() = *tripod->YAxis();
        // The X arrow now shares the surfaces of Y, and its own two are freed: 6 - 2 = 4.
        EXPECT_THAT(live() - before, Near(vec3(2, 4, 4), 0));

        *tripod = *copy;
        // The tripod lets go of its old X arrow, which leaves the copy's X and the shared Y and Z.
        // That X and Z use the same two surfaces.
        EXPECT_THAT(live() - before, Near(vec3(2, 3, 4), 0));
        EXPECT_EQ(tripod->RefCount(), 1);
    }
    EXPECT_THAT(live(), Near(before, 0));
}

TYPED_TEST(SolidArrows, MissingAxesAreSkipped) {
    using T = TypeParam;
    const AutoPtr tripod = New<Tripod<T>>(nullptr, New<ArrowHead3D<T>>(), nullptr);
    ListOfCurves<T> curves;
    tripod->GetSampleCurves(curves, 2);
    EXPECT_EQ(curves.Count(), 8);
    EXPECT_EQ(Sampled(*tripod, 3, 2).positions.size(), 12u);
    ExpectBox(tripod->BoundingBox(), {0, -0.4, -0.4}, {2, 0.4, 0.4});

    tripod->YAxis(nullptr);
    EXPECT_TRUE(Sampled(*tripod, 3, 2).positions.empty());
    EXPECT_TRUE(tripod->BoundingBox().IsEmpty());
}

TEST(SolidArrowMemory, MissingPartsAreSkipped) {
    SweepAllocationFailures([] {
        const AutoPtr tripod = New<Tripod<float>>();
        if (!tripod) return;
        const RecordedMesh mesh = Sampled(*tripod, 3, 2);
        // An arrow gives 12 vertices here, so 24 means that two of the three survived. Likewise,
        // the 16 curves below are two arrows of 8.
        EXPECT_GE(mesh.positions.size(), 24u) << "one failure costs at most one arrow";
        EXPECT_TRUE(IsWellFormed(mesh));
        EXPECT_TRUE(LiesInBox(mesh, tripod->BoundingBox()));

        ListOfCurves<float> curves;
        tripod->GetSampleCurves(curves, 2);
        EXPECT_GE(curves.Count(), 16);
    });
}

}  // namespace
}  // namespace VEK::Objects
