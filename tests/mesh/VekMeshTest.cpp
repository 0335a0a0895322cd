#include "vek/mesh/VekMesh.h"

#include <climits>
#include <utility>
#include <vector>

#include "support/Capped.h"
#include "support/Matchers.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;

template <class T>
constexpr vec3<T> kSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

/// A host's mesh over the corners of the unit square.
template <class T>
struct Mesh : VekMesh<T> {
    Mesh() { this->ControlPoints().Append(4, kSquare<T>); }

    using VekMesh<T>::Faces;
    using VekMesh<T>::Indices;

    bool SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                      const APrimitiveContext*) const override {
        return false;
    }

    bool Add(const std::vector<int>& face) {
        return this->AddFace(face.data(), static_cast<int>(face.size()));
    }

    std::vector<int> Triangles() const {
        ListOfPoints3D<T> points;
        ListOfInts indices;
        EXPECT_TRUE(this->GetSampleTriangles(points, indices));
        return {indices.begin(), indices.end()};
    }

    /// The faces refer to this mesh and cover its index list without a gap.
    void ExpectConsistent() const {
        int next = 0;
        for (const Face<T>& face : Faces()) {
            EXPECT_EQ(face.Points(), &this->ControlPoints());
            EXPECT_EQ(face.First(), next);
            next += face.Count();
        }
        EXPECT_EQ(Indices().Count(), next);
    }
};

template <class T>
class VekMeshTest : public testing::Test {};
TYPED_TEST_SUITE(VekMeshTest, Precisions);

TYPED_TEST(VekMeshTest, AppendsItsFacesAsFansWithoutAnOffset) {
    Mesh<TypeParam> mesh;
    for (const std::vector<int>& face : {std::vector{0, 1, 2, 3}, {1, 2}, {}, {3, 2, 1}}) {
        EXPECT_TRUE(mesh.Add(face));
    }
    EXPECT_EQ(mesh.Faces().Count(), 4);
    mesh.ExpectConsistent();

    ListOfPoints3D<TypeParam> points;
    ListOfInts indices;
    points.Add({9, 9, 9});
    indices.Add(7);
    mesh.GetSampleTriangles(points, indices);
    EXPECT_THAT(indices, ElementsAre(7, 0, 1, 2, 0, 2, 3, 3, 2, 1));
    EXPECT_THAT(std::vector(points.begin() + 1, points.end()), Pointwise(Near(0), kSquare<double>));
}

TYPED_TEST(VekMeshTest, LeavesOutTrianglesThatNameAMissingPoint) {
    Mesh<TypeParam> mesh;
    mesh.Add({0, 1, 2, 4});
    mesh.Add({-1, 1, 2});
    mesh.Add({0, INT_MAX, 2, 3});
    EXPECT_THAT(mesh.Triangles(), ElementsAre(0, 1, 2, 0, 2, 3));
    mesh.ControlPoints().Add({});
    EXPECT_THAT(mesh.Triangles(), ElementsAre(0, 1, 2, 0, 2, 4, 0, 2, 3));
}

TYPED_TEST(VekMeshTest, ReportsTrianglesThatTheHostsListHasNoRoomFor) {
    Mesh<TypeParam> mesh;
    mesh.Add({0, 1, 2, 3});
    ListOfPoints3D<TypeParam> points;
    Capped<ListOfInts> indices;
    EXPECT_FALSE(mesh.GetSampleTriangles(points, indices));
    EXPECT_THAT(indices, ElementsAre(0, 1, 2));
}

TYPED_TEST(VekMeshTest, RefusesAFaceWithoutIndices) {
    Mesh<TypeParam> mesh;
    const int index = 0;
    EXPECT_FALSE(mesh.AddFace(&index, -1));
    EXPECT_FALSE(mesh.AddFace(nullptr, 3));
    EXPECT_EQ(mesh.Faces().Count() + mesh.Indices().Count(), 0);
}

TYPED_TEST(VekMeshTest, TakesAFaceFromItsOwnIndicesWhileTheyGrow) {
    Mesh<TypeParam> mesh;
    mesh.Add({3, 1, 2, 0});
    mesh.AddFace(mesh.Indices().Data(), 4);
    EXPECT_THAT(mesh.Indices(), ElementsAre(3, 1, 2, 0, 3, 1, 2, 0));
}

TYPED_TEST(VekMeshTest, ItsListsGrowGeometrically) {
    Mesh<TypeParam> mesh;
    const TestAllocator allocator;
    for (int face = 0; face < 10'000; ++face) mesh.Add({0, 1, 2});
    EXPECT_LT(allocator.Allocations(), 2 * 16);
}

TYPED_TEST(VekMeshTest, IsASurfaceThatBoundsEveryControlPoint) {
    const int before = Surface<TypeParam>::NetObjectCount();
    Mesh<TypeParam> mesh;
    EXPECT_EQ(mesh.CurObjectCount(), before + 1);
    EXPECT_EQ(mesh.ClassName(), Surface<TypeParam>::InterfaceID());
    EXPECT_EQ(mesh.GetSampleMesh(), &mesh);

    mesh.Add({0, 1, 2});
    mesh.ControlPoints().Add({-2, 0, 5});
    EXPECT_THAT(mesh.BoundingBox().Min(), Near(vec3<double>(-2, 0, 0), 0));
    EXPECT_THAT(mesh.BoundingBox().Max(), Near(vec3<double>(1, 1, 5), 0));
    mesh.ControlPoints().Clear();
    EXPECT_TRUE(mesh.BoundingBox().IsEmpty());
}

TYPED_TEST(VekMeshTest, CopiesHaveFacesOfTheirOwn) {
    Mesh<TypeParam> source, assigned;
    source.Add({2, 3, 0});
    source.ControlPointNormals().Add({0, 0, 1});
    source.SamplingCountU(5);
    assigned.Add({0, 1, 2, 3});
    assigned = source;
    assigned = std::as_const(assigned);
    Mesh copy(source), moved(std::move(source));

    for (const Mesh<TypeParam>* mesh : {&source, &assigned, &copy, &moved}) {
        mesh->ExpectConsistent();
        EXPECT_THAT(mesh->Triangles(), ElementsAre(2, 3, 0));
        EXPECT_EQ(mesh->ControlPointNormals().Count(), 1);
        EXPECT_EQ(mesh->SamplingCountU(), 5);
    }
}

TYPED_TEST(VekMeshTest, StaysWholeWhenMemoryRunsOut) {
    SweepAllocationFailures([] {
        Mesh<TypeParam> mesh, target;
        int added = 0;
        try {
            for (int face = 0; face < 8; ++face) added += mesh.Add({0, 1, 2, 3});
            target.Add({1, 2, 3});
            target = mesh;
        } catch (const std::bad_alloc&) {
        }
        EXPECT_EQ(mesh.Faces().Count(), added);
        mesh.ExpectConsistent();
        target.ExpectConsistent();

        ListOfPoints3D<TypeParam> points;
        ListOfInts indices;
        const bool isWhole = mesh.GetSampleTriangles(points, indices);
        EXPECT_EQ(indices.Count() % 3, 0);
        if (points.Count() > 0) {
            EXPECT_EQ(isWhole, indices.Count() == 6 * added);
        }
    });
}

TYPED_TEST(VekMeshTest, AFaceBoundsWhatItsRunCoversOfThePointList) {
    using F = Face<TypeParam>;
    ListOfPoints3D<TypeParam> points;
    points.Append(4, kSquare<TypeParam>);
    const auto expectBox = [](const F& face, const vec3<double>& min, const vec3<double>& max) {
        EXPECT_THAT(face.BoundingBox().Min(), Near(min, 0));
        EXPECT_THAT(face.BoundingBox().Max(), Near(max, 0));
    };
    expectBox(F(&points, 1, 2), {1, 0, 0}, {1, 1, 0});
    expectBox(F(&points, 2, INT_MAX), {0, 1, 0}, {1, 1, 0});
    expectBox(F(&points, -3, 5), {0, 0, 0}, {1, 0, 0});
    for (const F& face : {F(), F(&points), F(nullptr, 0, 3), F(&points, 4, 2), F(&points, 1, -1),
                          F(&points, INT_MAX, INT_MAX), F(&points, INT_MIN, INT_MIN)}) {
        EXPECT_TRUE(face.BoundingBox().IsEmpty());
    }
}

TYPED_TEST(VekMeshTest, AListOfFacesComparesAllThreeFieldsAndResetsWhatItDrops) {
    using F = Face<TypeParam>;
    const ListOfPoints3D<TypeParam> points, others;
    ListOfFaces<TypeParam> faces;
    for (const F& face : {F(&others, 1, 3), F(&points, 0, 3), F(&points, 1, 4), F(&points, 1, 3)}) {
        faces.Add(face);
    }
    EXPECT_EQ(faces.IndexOf(F(&points, 1, 3)), 3);
    faces.Clear();
    EXPECT_TRUE(faces.Data()[0] == F());
}

}  // namespace
}  // namespace VEK::Objects
