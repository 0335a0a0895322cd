/*
 * Checks a list that draws its member curves one after another as a single primitive. The list's
 * interval is spread evenly over the members: each is narrowed while it draws and gets its own
 * interval back afterwards. Since members do not join, their vertices are linked by index pairs
 * instead of one strip, and so drawing needs an index builder. Copies share the members by
 * reference count. Several tests refuse allocations one at a time, to show that the list reports
 * the loss and keeps its members intact.
 */
#include "vek/curves/ListOfCurves.h"

#include <vector>

#include "support/RecordingBuilders.h"

#include "support/MeshChecks.h"
#include "support/ProbeShapes.h"
#include "support/TestAllocator.h"
#include "vek/curves/BezierCurve.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Adds the stretches [0, 1], [1, 2], ... along x, each drawn as its two ends.
template <class T, class Member = ProbeCurve<T>>
void AddChain(ListOfCurves<T>& list, int members) {
    for (int k = 0; k < members; ++k) {
        // AddNew yields null when memory runs out, which the allocation sweep at the end provokes
        // on purpose.
        if (auto* member = list.template AddNew<Member>(vec3<T>(k, 0, 0))) member->SamplingCount(1);
    }
}

std::vector<double> WorldXs(const RecordedMesh& mesh) {
    std::vector<double> xs;
    for (const vec3<double>& point : mesh.WorldPositions()) xs.push_back(point.x);
    return xs;
}

template <class T>
class CurveList : public testing::Test {};
TYPED_TEST_SUITE(CurveList, Precisions);

TYPED_TEST(CurveList, ItsIntervalSelectsFromTheChainOfMembers) {
    using T = TypeParam;
    // A bound times the number of members gives the place in the chain: 0.5 of 3 is 1.5, halfway
    // through the second. From 0.25 to 0.5 of 4 only the second member is drawn, and neighbours
    // that merely touch the bounds add nothing. Reversed or NaN bounds and an empty list draw
    // nothing, yet succeed.
    const struct {
        int members;
        T lower, upper;
        std::vector<double> xs;
    } kCases[] = {{3, 0, 1, {0, 1, 1, 2, 2, 3}},
                  {3, 0.5, 1, {1.5, 2, 2, 3}},
                  {3, 0, 0.5, {0, 1, 1, 1.5}},
                  {4, 0.25, 0.5, {1, 2}},
                  {1, 0.25, 0.5, {0.25, 0.5}},
                  {4, 0.75, 0.25, {}},
                  {2, NAN, 1, {}},
                  {0, 0, 1, {}}};
    for (const auto& [members, lower, upper, xs] : kCases) {
        SCOPED_TRACE(testing::Message() << members << " over " << lower << " to " << upper);
        ListOfCurves<T> list;
        AddChain(list, members);
        list.Interval().LowerUpper(lower, upper);
        const RecordedMesh mesh = Tessellated(list);
        EXPECT_TRUE(mesh.succeeded);
        EXPECT_THAT(WorldXs(mesh), testing::Pointwise(Near(1e-6), xs));
        // Narrowing changes the members themselves, so each must have its full interval back once
        // drawing is over.
        for (const Curve<T>* member : list) EXPECT_EQ(member->Interval(), ParamInterval<T>());
    }
}

TYPED_TEST(CurveList, NarrowsWithinAMembersOwnInterval) {
    ListOfCurves<TypeParam> list;
    AddChain(list, 1);
    list.Data()[0]->Interval().LowerUpper(0.5, 1);
    // Half of the member's own 0.5 to 1 is skipped, so drawing starts at 0.5 + 0.5 * 0.5 = 0.75.
    list.Interval().Lower(0.5);
    EXPECT_THAT(WorldXs(Tessellated(list, {.offset = vec3<double>(8, 0, 0)})),
                ElementsAre(0.75, 1));
}

TYPED_TEST(CurveList, PairsUpEachMemberByItsTypeAndJoinsNone) {
    using T = TypeParam;
    struct Dashes : ProbeCurve<T> {
        EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kLines; }
    };
    ListOfCurves<T> list;
    AddChain(list, 2);
    list.Data()[0]->Fillable(true);
    list.Data()[1]->SamplingCount(2);
    list.template AddNew<Dashes>()->SamplingCount(2);
    AddChain(*list.template AddNew<ListOfCurves<T>>(), 1);

    const RecordedMesh mesh = Tessellated(list);
    // The filled member's vertices 0 and 1 get no pairs. The strip 2 to 5 is linked point to
    // point, the dashes 6 to 9 are taken two by two, and the inner list brings its own pair,
    // shifted to 10 and 11.
    EXPECT_THAT(mesh.indices, ElementsAre(2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_EQ(mesh.type, kLines);

    Recorder out;
    // Without an index builder the pairs cannot be expressed, so the list refuses before it adds
    // any vertex.
    EXPECT_FALSE(list.GetSamplePoints(&out.vb, nullptr, {}));
    EXPECT_TRUE(out.mesh.positions.empty());
}

// Members of one vertex each draw no line, and the list that holds them is not a strip either.
TYPED_TEST(CurveList, JoinsNoMembersOfAListWithin) {
    using T = TypeParam;
    const vec3<T> point[] = {{1, 2, 3}};
    ListOfCurves<T> outer;
    ListOfCurves<T>* inner = outer.template AddNew<ListOfCurves<T>>();
    ASSERT_TRUE(inner);
    for (int k = 0; k < 2; ++k) {
        BezierCurve<T>* member = inner->template AddNew<BezierCurve<T>>(0, point);
        ASSERT_TRUE(member);
        member->SamplingCount(1);
        // Keeps the level of detail from raising the count above one vertex.
        member->IsFixedSamplingCount(true);
    }
    // The inner list is asked directly first, then through the outer one, which must not take the
    // two vertices for a strip and link them.
    for (const ListOfCurves<T>* list : {inner, &outer}) {
        const RecordedMesh mesh = Tessellated(*list);
        EXPECT_EQ(mesh.positions.size(), 2);
        EXPECT_THAT(mesh.indices, testing::IsEmpty());
    }
}

// A host's member may append its vertices by any call, and answer true whatever the builder kept:
// the list sees each one that a list which cannot grow dropped.
TYPED_TEST(CurveList, FailsWhereAMembersVertexWasNotKept) {
    using T = TypeParam;
    using Append = void (*)(IVertexBufferBuilder&);
    // These are static so that the lambdas below can use them without a capture; a lambda with
    // captures would not convert to a function pointer.
    static constexpr int kCount = 40;
    static const std::vector<vec3<float>> kPositions(kCount, vec3<float>(1, 2, 3));
    static const std::vector<float> kXyz(3 * kCount, 1.0f);
    struct Appending : ProbeCurve<T> {
        bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts&,
                          const APrimitiveContext*) const override {
            // Any loss in the vertex builder goes unnoticed here, and the answer depends on the
            // index builder alone. The list itself has to find out that vertices are missing.
            append(*vb);
            return this->FinishStrip(ib);
        }
        Append append = nullptr;
    };
    const Append appends[] = {
        [](IVertexBufferBuilder& vb) {
            for (const vec3<float>& p : kPositions) vb.AddPosition(p.x, p.y, p.z);
        },
        [](IVertexBufferBuilder& vb) { vb.AddPositions(kCount, kPositions.data()); },
        [](IVertexBufferBuilder& vb) { vb.AddVertices(kCount, kPositions.data()); },
        [](IVertexBufferBuilder& vb) { vb.AppendVertices(kCount, kPositions.data()); },
        [](IVertexBufferBuilder& vb) {
            for (const vec3<float>& p : kPositions) vb.AppendVertex(p);
        },
        [](IVertexBufferBuilder& vb) { vb.SetPositions(vb.VertexCount(), kCount, kXyz.data()); },
        // The first overwrites the last vertex of the member before, the others are appended.
        [](IVertexBufferBuilder& vb) {
            // Starting one vertex early, this adds only 39 new ones. Comparing the growth with the
            // number of vertices passed would therefore mislead.
            vb.SetPositions(vb.VertexCount() - 1, kCount, kPositions.data());
        },
    };
    for (size_t i = 0; i < std::size(appends); ++i) {
        ListOfCurves<T> list;
        AddChain(list, 1);
        list.template AddNew<Appending>()->append = appends[i];
        const auto draw = [&list](ListOfPoints3D<float>& points, RecordedMesh& mesh) {
            PositionBufferBuilder<float> vb(points);
            RecordingIndexBuilder ib(mesh);
            return list.SamplePoints(&vb, &ib, {}, nullptr);
        };
        // A run without refusals gives the result that the last pass of the loop must reproduce.
        ListOfPoints3D<float> wholePoints;
        RecordedMesh whole;
        ASSERT_TRUE(draw(wholePoints, whole));
        ASSERT_GE(wholePoints.Count(), kCount);
        int failed = 0;
        // Refuses the first allocation, then the second, and so on. The loop ends with the first
        // run that finishes before reaching its nth allocation, which must match the undisturbed
        // drawing.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "append " << i << ", allocation " << n << " refused");
            // Declared ahead of the lists so that it is destroyed after them.
            TestAllocator allocator;
            allocator.FailNth(n);
            ListOfPoints3D<float> points;
            RecordedMesh mesh;
            const bool answer = draw(points, mesh);
            if (allocator.Failures() == 0) {
                EXPECT_TRUE(answer);
                EXPECT_EQ(points.Count(), wholePoints.Count());
                EXPECT_EQ(mesh.indices, whole.indices);
                break;
            }
            EXPECT_FALSE(answer);
            failed += !answer;
        }
        // Guards against a sweep that proves nothing: at least two different allocations must have
        // been refused.
        EXPECT_GT(failed, 1);
    }
}

TYPED_TEST(CurveList, WorksOutItsOriginOnceFromTheUnitedBoxes) {
    using T = TypeParam;
    // Has to be static, because a local class cannot use the automatic variables of the function
    // around it.
    static int boxesAsked;
    struct Counting : ProbeCurve<T> {
        using ProbeCurve<T>::ProbeCurve;
        SBox3 BoundingBox() const override { return ++boxesAsked, ProbeCurve<T>::BoundingBox(); }
    };
    ListOfCurves<T> list;
    AddChain<T, Counting>(list, 10);
    EXPECT_TRUE(list.BoundingBox().Equals(SBox3(0, -0.001, -0.001, 10.001, 0.001, 0.001), 1e-9));

    // The box requested above has already counted its members, so the count starts again.
    boxesAsked = 0;
    Recorder out;
    list.SamplePoints(&out.vb, &out.ib, {}, nullptr);
    EXPECT_EQ(boxesAsked, 10);
    // The origin is the middle of the united box, x = 10.001 / 2 = 5.0005, so the first vertex at
    // 0 ends up at -5.0005.
    EXPECT_THAT(out.mesh.positions.at(0), Near(vec3(-5.0005, 0.0, 0.0), 1e-6));
}

TYPED_TEST(CurveList, SampleLinesAppendAbsolutePoints) {
    ListOfCurves<TypeParam> list;
    AddChain(list, 2);
    ListOfPoints3D<TypeParam> points;
    ListOfInts indices;
    list.GetSampleLines(points, indices);
    // The second call must extend both lists, giving four stretches of 32 points, with its indices
    // shifted past the points already there.
    list.GetSampleLines(points, indices);
    ASSERT_EQ(points.Count(), 4 * 32);
    ASSERT_EQ(indices.Count(), 4 * 31 * 2);
    EXPECT_EQ(points[63], vec3<TypeParam>(2, 0, 0));
    for (int pair = 0; pair < 4 * 31; ++pair) {
        // A stretch of 32 points has 31 pairs, so one point is skipped at each boundary: pair 30
        // links 30 to 31, pair 31 links 32 to 33.
        const int from = pair + pair / 31;
        ASSERT_EQ(vec2(indices[2 * pair], indices[2 * pair + 1]), vec2(from, from + 1));
    }
}

TYPED_TEST(CurveList, CopiesShareTheMembersAndNothingElse) {
    using T = TypeParam;
    const int alive = Curve<T>::NetObjectCount();
    {
        const AutoPtr list = New<ListOfCurves<T>>();
        AddChain(*list, 1);
        list->Interval().Upper(0.5);
        ListOfCurves<T> copy(*list), assigned;
        AddChain(assigned, 3);
        assigned = *list;
        // The original, the copy and the assigned list each hold one reference. The three members
        // that the assigned list had before are released, which the final object count confirms
        // once the block has ended.
        EXPECT_EQ(list->Data()[0]->RefCount(), 3);
        EXPECT_EQ(assigned.Count(), 1);
        EXPECT_FALSE(copy.Interval().IsPartial() || assigned.Interval().IsPartial());
    }
    EXPECT_EQ(Curve<T>::NetObjectCount(), alive);
}

TYPED_TEST(CurveList, CanBeAssignedOneOfItsOwnMembers) {
    ListOfCurves<TypeParam> list;
    auto* const nested = list.template AddNew<ListOfCurves<TypeParam>>();
    AddChain(*nested, 2);
    // The source belongs to the list being overwritten, so its members have to be held before the
    // old ones are let go. The nested pointer must not be used afterwards.
    list = *nested;
    EXPECT_THAT(WorldXs(Tessellated(list)), testing::Pointwise(Near(1e-6), {0, 1, 1, 2}));
}

TEST(CurveListIdentity, AnswersWithTheWholeListOrItsCurvePart) {
    ListOfCurves<float> list;
    Curve<float>* const curve = &list;
    EXPECT_EQ(curve->GetInterface(Intern(L"ListOfCurves<float>")), &list);
    // The address of the list and that of its Curve base can differ. A void pointer carries no
    // type to adjust by, so each name must yield exactly the matching address.
    EXPECT_EQ(curve->GetInterface(Intern(L"Curve<float>")), static_cast<void*>(curve));
    EXPECT_EQ(curve->GetInterface(Intern(L"APrimitive")), static_cast<void*>(curve));
    EXPECT_EQ(curve->GetInterface(Intern(L"Curve<double>")), nullptr);
}

TEST(CurveListWithoutMemory, LeaksNothingAndRestoresItsMembers) {
    // Lives outside the sweep, and its member is shared by the list in every run.
    ListOfCurves<float> kept;
    AddChain(kept, 1);
    SweepAllocationFailures([&] {
        ListOfCurves<float> list(kept);
        AddChain(list, 2);
        // With three members, 0.1 becomes 0.3 within the first, so it is the shared member that
        // gets narrowed.
        list.Interval().Lower(0.1f);
        EXPECT_TRUE(IsWellFormed(Tessellated(list)));

        ListOfPoints3D<float> points;
        ListOfInts indices;
        list.GetSampleLines(points, indices);
        // These hold whether or not memory ran out: a pair is added whole or not at all, and no
        // index refers to a point that was dropped.
        EXPECT_EQ(indices.Count() % 2, 0);
        EXPECT_THAT(indices, testing::Each(testing::Lt(points.Count())));
    });
    // A run that failed while the shared member was narrowed would leave its interval partial
    // here.
    EXPECT_FALSE(kept.Data()[0]->Interval().IsPartial());
}

}  // namespace
}  // namespace VEK::Objects
