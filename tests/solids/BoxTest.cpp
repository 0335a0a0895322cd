/*
 * Checks the box solid: its axes, lengths and copies, its corners and outline curves, and the mesh
 * it tessellates into. Most tests start from one tilted box whose numbers are easy to follow by
 * hand. The mesh is checked on its own for area, winding and normals, and then against six bounded
 * planes recorded in the same face order, which serve as the reference. The last tests use extreme
 * sizes, excessive counts and failing allocations.
 */
#include "vek/solids/Box.h"

#include <climits>
#include <limits>

#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/surfaces/BoundedPlane.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;

template <class T>
class SolidBox : public testing::Test {};
TYPED_TEST_SUITE(SolidBox, Precisions);

// The axes are perpendicular, right-handed and each 3 long, so they become unit vectors by a
// division by 3. The lengths 2, 3, 4 are half edges: the box measures 4 by 6 by 8.
template <class T>
Box<T> TiltedBox() {
    return {{10, -20, 30}, {1, 2, 2}, {2, 1, -2}, {-2, 2, -1}, 2, 3, 4};
}

template <class T>
std::vector<vec3<T>> AxesOf(const Box<T>& box) {
    return {box.Axes(), box.Axes() + 3};
}

/// The six bounded planes that make up `box`, in one mesh.
template <class T>
RecordedMesh AsBoundedPlanes(const Box<T>& box, Request request) {
    // All six faces must share one offset, the box's own if the request has none, or their
    // positions could not be compared with the box's.
    request.offset = request.offset.value_or(box.GeometryOffset());
    // The index wraps, so face axis i is followed by the next two in cyclic order: for i = 2 they
    // are axes 0 and 1.
    const auto reach = [&](int i) { return box.Length()[i % 3] * box.Axes()[i % 3]; };
    Recorder out;
    for (int i = 0; i < 3; ++i) {
        // The positive side comes before the negative one. The meshes are compared element by
        // element, so this order must match the box's.
        for (const T side : {1, -1}) {
            const vec3<T> corner = box.Center() + side * reach(i) - reach(i + 1) - reach(i + 2);
            const BoundedPlane<T> face(corner, 2 * reach(i + 1), 2 * reach(i + 2),
                                       side * box.Axes()[i]);
            TessellateInto(out, face, request);
        }
    }
    return out.mesh;
}

TYPED_TEST(SolidBox, AnswersForItsClassesAndCountsItself) {
    using T = TypeParam;
    // Counts are taken relative to this value, since other boxes may be alive already.
    const int before = Box<T>::NetObjectCount();
    {
        Box<T> box;
        const Box<T> copy(box);
        EXPECT_EQ(box.CurObjectCount(), before + 2);
        EXPECT_EQ(copy.Name(), Box<T>::InterfaceID());
        EXPECT_EQ(PrimitiveCast<ASolid<T>>(&box), &box);
        EXPECT_EQ(PrimitiveCast<Surface<T>>(&box), nullptr);
        EXPECT_EQ(box.GetPrecision(), sizeof(T) == sizeof(float) ? 0 : 1);
        EXPECT_EQ(box.SupportedChannels(), 0x10003u);
    }
    EXPECT_EQ(Box<T>::NetObjectCount(), before);
}

TYPED_TEST(SolidBox, AxesBecomeUnitAndRightHanded) {
    using Axes = std::vector<vec3<TypeParam>>;
    const Axes given{{2, 0, 0}, {0, 3, 0}, {0, 0, -4}};
    const TypeParam lengths[] = {5, -6, 0};
    Box<TypeParam> box({}, given.data(), lengths);
    // The third axis is given as -z but comes out as +z, the cross product of the first two. The
    // lengths, negative and zero ones included, are kept as given.
    EXPECT_THAT(AxesOf(box), Pointwise(Near(1e-6), Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_THAT(std::vector(box.Length(), box.Length() + 3), ElementsAre(5, -6, 0));

    // The arguments come from the box that is being changed, so the swap must not overwrite an
    // axis before it is read. As y cross x is -z, the third axis flips.
    box.Axes(box.Axes()[1], box.Axes()[0], box.Axes()[2]);
    EXPECT_THAT(AxesOf(box), Pointwise(Near(1e-6), Axes{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}));

    // A zero axis stays zero instead of turning into NaN. The first two then have no cross product
    // to decide the handedness, and the third keeps its direction.
    box.Axes({}, {0, 2, 0}, {0, 2, 0});
    EXPECT_THAT(AxesOf(box), Pointwise(Near(1e-6), Axes{{0, 0, 0}, {0, 1, 0}, {0, 1, 0}}));
}

TYPED_TEST(SolidBox, ANullArrayLeavesTheAxesOrLengthsAsTheyAre) {
    using T = TypeParam;
    // Without arrays the box is upright with half edges of 1, so it reaches from 0 to 2 around the
    // centre's x of 1.
    const Box<T> cube({1, 2, 3}, nullptr, nullptr);
    EXPECT_THAT(cube.BoundingBox().Min(), Near(vec3(0, 1, 2), 0));
    EXPECT_THAT(cube.BoundingBox().Max(), Near(vec3(2, 3, 4), 0));

    Box<T> box = TiltedBox<T>();
    const Box<T> upright({}, nullptr, box.Length());
    EXPECT_THAT(upright.BoundingBox().Max(), Near(vec3(2, 3, 4), 0));

    box.Axes(nullptr);
    box.Length(nullptr);
    EXPECT_THAT(AxesOf(box), Pointwise(Near(0), AxesOf(TiltedBox<T>())));
    EXPECT_THAT(std::vector(box.Length(), box.Length() + 3), ElementsAre(2, 3, 4));
}

TYPED_TEST(SolidBox, ACopyTakesEverythingAndAssignmentOnlyTheShape) {
    Box<TypeParam> source = TiltedBox<TypeParam>();
    source.SamplingCount({2, 3, 5});
    source.SetSharable(false);

    Box<TypeParam> copy(source);
    EXPECT_THAT(copy.SamplingCount(), Near(vec3(2, 3, 5), 0));
    EXPECT_FALSE(copy.IsSharable());

    Box<TypeParam> target;
    target = source;
    // The target keeps its own default counts and sharable flag, so the counts must be requested
    // below to make the two meshes comparable. Two suffice: the source's third count, 5, has no
    // effect on the mesh.
    EXPECT_THAT(target.SamplingCount(), Near(vec3(4, 4, 4), 0));
    EXPECT_TRUE(target.IsSharable());
    EXPECT_THAT(Tessellated(target, {.counts = {2, 3}}).WorldPositions(),
                Pointwise(Near(0), Tessellated(source).WorldPositions()));
}

TYPED_TEST(SolidBox, CountsIgnoreTheLevelOfDetail) {
    Box<TypeParam> box;
    box.SamplingCount({2, 3, -5});
    ListOfInts counts;
    for (const int detail : {0, 15}) {
        const APrimitiveContext ctx = Request{.detail = detail}.Context();
        EXPECT_TRUE(box.ActiveSamplingCount(counts, &ctx));
        // The counts are reported as stored; even the -5 is not clamped here.
        EXPECT_THAT(std::vector(counts.begin(), counts.end()), ElementsAre(2, 3, -5));
    }
}

TYPED_TEST(SolidBox, CornersComeInOrderAndSpanTheBoundingBox) {
    using T = TypeParam;
    const Box<T> box({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 2, 1, 3);
    ListOfPoints3D<T> corners(20);
    // An old entry and a larger list show that the corners replace the content and leave a
    // capacity of exactly eight.
    corners.Add({7, 7, 7});
    box.GetVertices(corners);

    // The corners circle the face at the negative third axis, then the opposite one in the same
    // order. The first is the centre minus all three reaches: the second axis is -x, so
    // subtracting it moves x from 10 to 11.
    const std::vector<vec3<T>> expected{{11, -2, -3}, {11, 2, -3}, {9, 2, -3}, {9, -2, -3},
                                        {11, -2, 3},  {11, 2, 3},  {9, 2, 3},  {9, -2, 3}};
    EXPECT_THAT(std::vector(corners.begin(), corners.end()), Pointwise(Near(0), expected));
    EXPECT_EQ(corners.Capacity(), 8);
    EXPECT_THAT(box.BoundingBox().Min(), Near(vec3(9, -2, -3), 0));
    EXPECT_THAT(box.BoundingBox().Max(), Near(vec3(11, 2, 3), 0));
}

TYPED_TEST(SolidBox, TransformTurnsADirectionIntoTheWorld) {
    using T = TypeParam;
    // The derived class only makes Transform callable from the test.
    struct Probe : Box<T> {
        Probe() : Box<T>(TiltedBox<T>()) {}
        using Box<T>::Transform;
    };
    // The unit axes give 3 * (1, 2, 2) / 3 + 6 * (2, 1, -2) / 3 = (5, 4, -2). Neither the centre
    // nor the lengths enter, as this is a direction.
    EXPECT_THAT(Probe().Transform({3, 6, 0}), Near(vec3(5, 4, -2), 1e-6));
}

TYPED_TEST(SolidBox, TheMeshIsTheClosedOutwardFacingSurface) {
    const auto box = TiltedBox<TypeParam>();
    const RecordedMesh mesh = Tessellated(box);
    // Six faces of 4 by 4 samples, the default counts. Faces share no vertices, because each needs
    // its own normal.
    ASSERT_EQ(mesh.positions.size(), 96u);
    EXPECT_TRUE(mesh.succeeded);
    EXPECT_TRUE(IsWellFormed(mesh));
    EXPECT_TRUE(LiesInBox(mesh, box.BoundingBox()));
    EXPECT_NEAR(Area(mesh), 2 * (4 * 6 + 6 * 8 + 8 * 4), 1e-3);
    EXPECT_TRUE(Winds(mesh, Winding::kClockwise));
    EXPECT_TRUE(Winds(Tessellated(box, {.leftHanded = false}), Winding::kCounterClockwise));

    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Each run of 16 vertices is one face, and faces come in pairs: 4 and 5 are the positive
        // and negative sides of axis 2.
        const size_t face = i / 16;
        const vec3<float> axis(box.Axes()[face / 2]);
        EXPECT_THAT(mesh.normals.at(i), Near(face % 2 == 0 ? axis : -axis, 1e-6));
        // Positions are relative to the centre, so along the normal each lies exactly one half
        // edge away.
        EXPECT_NEAR(dot(mesh.positions[i], mesh.normals[i]), box.Length()[face / 2], 1e-5);
    }
}

TYPED_TEST(SolidBox, EachFaceIsDrawnAsABoundedPlane) {
    using T = TypeParam;
    // After the plain box come slanted axes with a negative length, a box of no thickness, and one
    // whose third axis is zero.
    const Box<T> boxes[] = {TiltedBox<T>(),
                            {{1, 2, 3}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, 2, -3, 4},
                            {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 0, 4},
                            {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 2, 3, 4}};
    const Request requests[] = {{.counts = {3, 5}},
                                {.counts = {2, 3}, .offset = vec3(1., 1., 1.), .leftHanded = false},
                                {.counts = {3, 2}, .mode = kWireframe},
                                {.counts = {3, 2}, .mode = kWireGrid},
                                {.counts = {1, 2}},
                                {.counts = {-1, 2}}};
    for (const Box<T>& box : boxes) {
        for (const Request& request : requests) {
            const RecordedMesh mesh = Tessellated(box, request);
            const RecordedMesh planes = AsBoundedPlanes(box, request);
            EXPECT_THAT(mesh.positions, Pointwise(Near(1e-4), planes.positions));
            EXPECT_THAT(mesh.normals, Pointwise(Near(1e-6), planes.normals));
            EXPECT_THAT(mesh.texCoords, Pointwise(Near(0), planes.texCoords));
            EXPECT_EQ(mesh.indices, planes.indices);
            EXPECT_EQ(mesh.type, planes.type);

            // Nothing to draw is a failure.
            const bool isDrawn = !mesh.positions.empty();
            EXPECT_EQ(mesh.succeeded, isDrawn);
            const APrimitiveContext ctx = request.Context();
            if (isDrawn) {
                // Asked only for a drawn mesh, since an empty one has no primitives whose type
                // could be compared.
                EXPECT_EQ(mesh.type, box.PrimitiveType(&ctx));
            }
        }
    }
}

TYPED_TEST(SolidBox, KeepsItsShapeFarFromTheOrigin) {
    auto box = TiltedBox<TypeParam>();
    const RecordedMesh nearby = Tessellated(box);
    // Near 1e9 neighbouring floats are 64 apart, so adding the centre to the corners would swallow
    // the whole box. The positions must stay relative to it.
    box.Center(vec3<TypeParam>(vec3(1e7 + 0.3, -1e7, 1e9)));
    EXPECT_THAT(Tessellated(box).positions, Pointwise(Near(1e-6), nearby.positions));
}

TYPED_TEST(SolidBox, TheOutlineIsFourClosedFacesThatCoverEveryEdge) {
    using T = TypeParam;
    using Points = std::vector<vec3<double>>;
    ListOfCurves<T> curves;
    Box<T>().GetSampleCurves(curves, 0);
    // The second call appends to the list, and its different argument yields the same four curves.
    Box<T>().GetSampleCurves(curves, 9);
    ASSERT_EQ(curves.Count(), 8);

    // Each loop repeats its first corner to close. The two z faces cover the eight edges along x
    // and y; the two x faces add the four along z.
    const Points expected[] = {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}},
                               {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},
                               {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
                               {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}};
    for (int i = 0; i < curves.Count(); ++i) {
        EXPECT_THAT(Tessellated(*curves[i]).WorldPositions(), Pointwise(Near(0), expected[i % 4]));
        // The list must be the sole owner, or the curves would outlive it.
        EXPECT_EQ(curves[i]->RefCount(), 1);
    }
}

TYPED_TEST(SolidBox, SurvivesOddSizesAndCounts) {
    using Limits = std::numeric_limits<TypeParam>;
    auto box = TiltedBox<TypeParam>();
    // The demands weaken as the sizes grow worse: well-formed meshes for these, no NaN for the
    // largest finite lengths, and just valid indices for infinite and NaN ones, whose positions
    // cannot be finite.
    for (const TypeParam size : {TypeParam(0), Limits::denorm_min(), TypeParam(-1e30)}) {
        box.Length(size, size, 1);
        EXPECT_TRUE(IsWellFormed(Tessellated(box))) << size;
    }

    box.Length(Limits::max(), Limits::max(), Limits::max());
    EXPECT_TRUE(HasNoNaN(Tessellated(box)));

    for (const TypeParam size : {Limits::infinity(), Limits::quiet_NaN()}) {
        box.Length(size, size, 1);
        EXPECT_TRUE(IndicesNameVertices(Tessellated(box))) << size;
    }

    // The product of the counts is far beyond int. The call must fail before it records anything,
    // not leave half a mesh.
    const RecordedMesh tooMany = Tessellated(box, {.counts = {INT_MAX, INT_MAX}});
    EXPECT_FALSE(tooMany.succeeded);
    EXPECT_TRUE(tooMany.positions.empty() && tooMany.indices.empty());
}

TEST(SolidBoxMemory, LeaksNothingWhenMemoryRunsOut) {
    SweepAllocationFailures([] {
        const Box<float> box;
        ListOfPoints3D<float> corners;
        box.GetVertices(corners);
        // The corners come all or not at all, so a caller never sees a partly filled list.
        EXPECT_THAT(corners.Count(), testing::AnyOf(0, 8));
        ListOfCurves<float> curves;
        box.GetSampleCurves(curves, 0);
    });
}

}  // namespace
}  // namespace VEK::Objects
