/*
 * Checks that a sharable shape can be drawn as a cached unit prototype under a model matrix
 * instead of by its own mesh. SharableShapes supplies one shape per sharable class, and the typed
 * tests compare instanced with direct tessellation, try prototypes that do not fit and inspect the
 * entries of the shared cache. The last two tests fill caches of their own, so repeated setup and
 * failing allocations leave the shared one alone.
 */
#include <string>
#include <utility>

#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/Circle.h"
#include "vek/curves/Ellipse.h"
#include "vek/primitives/PrimitiveCache.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cone.h"
#include "vek/solids/Cylinder.h"
#include "vek/strings/Intern.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;

template <class T>
class Instancing : public testing::Test {};
TYPED_TEST_SUITE(Instancing, Precisions);

using NamedShapes = std::vector<std::pair<const char*, AutoPtr<APrimitive>>>;

/// One shape of each sharable class, none of unit size, about the unit vector `z`.
template <class T>
NamedShapes SharableShapes(const vec3<T>& z = vec3<T>(1, 2, 2) / 3) {
    // The sizes differ from each other and the centre is off the origin, so a matrix that swaps
    // two scales or drops the translation gives a visibly different mesh.
    const vec3<T> center(10, -20, 30);
    // Needs a z that is not parallel to (2, 1, -2), or the cross product vanishes. With a unit z,
    // the vectors x, y and z form a right-handed orthonormal frame.
    const vec3<T> x = NormalizeVec3(cross(z, vec3<T>(2, 1, -2)));
    const vec3<T> y = cross(z, x);
    const T small = 0.5, large = 1.5;
    return {{"Box", New<Box<T>>(center, x, y, z, small, large, T(3))},
            {"Sphere", New<Sphere<T>>(center, large)},
            {"Cylinder", New<Cylinder<T>>(center, z, large, small)},
            {"Cone", New<Cone<T>>(center, z, small, large)},
            {"Circle", New<Circle<T>>(center, large, z)},
            {"Disk", New<Disk<T>>(center, large, z)},
            {"BoundedPlane", New<BoundedPlane<T>>(center, small * x, large * y, z)},
            {"Ellipse", New<Ellipse<T>>(center, x, y, large, small)}};
}

template <class T>
std::vector<vec3<T>> SomeAxes() {
    // Coordinate axes, some of them reversed, are where building a frame from a single direction
    // tends to degenerate; the random directions cover the general case.
    std::vector<vec3<T>> axes{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    RandomSource<T> random;
    for (int i = 0; i < 5; ++i) axes.push_back(random.Direction());
    return axes;
}

TYPED_TEST(Instancing, PrototypeUnderModelMatrixMatchesOwnTessellation) {
    // The second request changes the origin and the handedness, which both routes must honour
    // alike.
    const Request requests[] = {
        {.counts = {9, 5}}, {.counts = {9, 5}, .offset = vec3(1., 2., 3.), .leftHanded = false}};
    for (const auto& axis : SomeAxes<TypeParam>()) {
        for (const auto& [name, shape] : SharableShapes(axis)) {
            SCOPED_TRACE(name + (" about " + testing::PrintToString(axis)));
            for (const Request& request : requests) {
                const RecordedMesh instanced = Instanced(*shape, request);
                const RecordedMesh own = Tessellated(*shape, request);
                // Two empty meshes would compare equal, so the shape's own mesh must have vertices
                // for the comparisons to mean anything.
                ASSERT_TRUE(instanced.succeeded && !own.positions.empty());
                EXPECT_THAT(instanced.positions, Pointwise(Near(1e-4), own.positions));
                EXPECT_THAT(instanced.normals, Pointwise(Near(1e-4), own.normals));
                EXPECT_EQ(instanced.indices, own.indices);
            }
        }
    }
}

TYPED_TEST(Instancing, AMissingOrForeignPrototypeGivesTheIdentity) {
    using T = TypeParam;
    using Other = std::conditional_t<std::is_same_v<T, float>, double, float>;
    // A general truncated cone is not sharable, so it can serve as a prototype that fits none of
    // the shapes.
    const AutoPtr<APrimitive> unnamed =
        New<TruncatedCone<T>>(T(1), T(2), T(3), vec3<T>(0, 0, 1), vec3<T>());
    const AutoPtr matrix = New<SharedMatrix>();
    // Both lists have the same order, so twins[i] is the same kind of shape as shapes[i] in the
    // other precision. It must be turned down all the same.
    const NamedShapes shapes = SharableShapes<T>(), twins = SharableShapes<Other>();

    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].first);
        for (const auto& prototype : {AutoPtr<APrimitive>(), unnamed, twins[i].second}) {
            // Cleared before each call, so an identity left over from the previous round cannot
            // pass for a fresh result.
            matrix->SetZero();
            EXPECT_TRUE(
                shapes[i].second->RealizeModelMatrix(matrix.Get(), prototype.Get(), nullptr));
            EXPECT_EQ(matrix->Matrix(), mat4<float>::Identity());
        }
    }
}

TYPED_TEST(Instancing, EachPrototypeIsTheUnitShapeWithItsOwnCounts) {
    const struct {
        std::wstring name;
        std::vector<int> counts;
        SBox3 box;
    } prototypes[] = {
        {L"Box", {4, 4, 4}, {-1, -1, -1, 1, 1, 1}},    {L"Sphere", {32, 32}, {-1, -1, -1, 1, 1, 1}},
        {L"Cylinder", {32, 4}, {-1, -1, 0, 1, 1, 1}},  {L"Cone", {32, 4}, {-1, -1, 0, 1, 1, 1}},
        {L"Circle", {64}, {-1, -1, 0, 1, 1, 0}},       {L"Disk", {32, 12}, {-1, -1, 0, 1, 1, 0}},
        {L"BoundedPlane", {4, 4}, {0, 0, 0, 1, 1, 0}}, {L"Ellipse", {64}, {-1, -1, 0, 1, 1, 0}}};
    const wchar_t* const precision = std::is_same_v<TypeParam, float> ? L"<float>" : L"<double>";
    const Request unscaled{.detail = 8};

    for (const auto& [name, counts, box] : prototypes) {
        SCOPED_TRACE(testing::PrintToString(name));
        // Names carry their precision, as in Cone<float>. Interning gives equal texts one pointer,
        // which is why the class name can be compared with the key by address below.
        UString* const key = Intern((name + precision).c_str());
        const AutoPtr<APrimitive>* const entry = PrimitiveCache::Instance()->Find(key);
        ASSERT_NE(entry, nullptr);

        const APrimitive& prototype = **entry;
        const ListOfInts actual = unscaled.CountsFor(prototype);
        EXPECT_EQ(std::vector(actual.begin(), actual.end()), counts);
        EXPECT_EQ(prototype.ClassName(), key);
        // The cache is the sole owner. The entry is reached through a pointer to its AutoPtr,
        // since a copy of that would raise the count to 2.
        EXPECT_EQ(prototype.RefCount(), 1);
        // The tolerance leaves room for the small margin that boxes such as the cone's add around
        // the shape.
        EXPECT_THAT(prototype.BoundingBox().Min(), Near(box.Min(), 0.002));
        EXPECT_THAT(prototype.BoundingBox().Max(), Near(box.Max(), 0.002));
    }
}

TEST(Prototypes, ASecondSetStaysBehindTheFirst) {
    PrimitiveCache cache;
    cache.Initialize();
    // Eight sharable classes in two precisions.
    ASSERT_EQ(cache.Count(), 16);
    // A copy of the AutoPtr keeps the prototype alive and does not depend on where the cache
    // stores its entries.
    const AutoPtr<APrimitive> first = *cache.Find(Cone<double>::InterfaceID());

    cache.Initialize();
    EXPECT_EQ(cache.Count(), 32);
    // The second set is added rather than replacing the first, and lookup must go on returning the
    // earlier entry.
    EXPECT_EQ(*cache.Find(Cone<double>::InterfaceID()), first);
}

TEST(Prototypes, OneWithoutMemoryIsLeftOut) {
    // Taken beforehand because other live primitives, such as those of the shared cache, count as
    // well.
    const int before = APrimitive::NetObjectCount();
    SweepAllocationFailures([] {
        PrimitiveCache cache;
        cache.Initialize();
        // A prototype that could not be allocated must have no entry at all; an entry holding null
        // would be found and then dereferenced.
        for (int i = 0; i < cache.Count(); ++i) EXPECT_TRUE(*cache.ValueAt(i));
    });
    EXPECT_EQ(APrimitive::NetObjectCount(), before);
}

}  // namespace
}  // namespace VEK::Objects
