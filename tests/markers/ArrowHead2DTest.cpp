/*
 * Checks flat arrow heads at three levels: the head that places a shape by its start, end and
 * normal, the shape that builds its pieces when they are first needed, and the table that maps a
 * style or slot number to a shape. The drawing tests record a mesh and compare it with coordinates
 * worked out by hand. Flag plays a host's own shape and counts its builds and live objects. Heads
 * of one precision share mTable, so a test uses the slot that Add returns instead of assuming a
 * number.
 */
#include "vek/markers/ArrowHead2D.h"

#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "support/Matchers.h"
#include "support/RecordingBuilders.h"
#include "support/TestAllocator.h"
#include "vek/core/AutoPtr.h"
#include "vek/math/Constants.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointwise;
using testing::SizeIs;

using Points = std::vector<vec3<double>>;

/// A head that can live on the stack, and that opens the table as a host's class would.
template <class T>
struct Head : ArrowHead2D<T> {
    using ArrowHead2D<T>::ArrowHead2D;
    using ArrowHead2D<T>::mTable;

    /// Placed so that it draws its shape unchanged.
    explicit Head(auto style) : ArrowHead2D<T>({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, style) {}
};

/// A triangle with a stroke that stands out of the plane.
template <class T>
class Flag : public ArrowHead2DRaw<T> {
public:
    // Counts up here and down in the destructor, so that the table tests can see when an accepted
    // shape is freed.
    explicit Flag(EArrowType type = ArrowCustom) : ArrowHead2DRaw<T>(type) { ++alive; }
    ~Flag() override { --alive; }

    static inline int alive = 0;
    int builds = 0;

private:
    // Runs when the pieces are first needed, not in the constructor. The cloth has indices and the
    // pole has none, and the pole leaves the plane to show how the third axis is scaled.
    void ConstructByType() override {
        constexpr vec3<T> kCloth[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        constexpr int kBackwards[] = {2, 1, 0};
        constexpr vec3<T> kPole[] = {{0, 0, 0}, {0, 0, 1}};
        this->AddBuffer(kTriangles, kCloth, kBackwards);
        this->AddBuffer(kLines, kPole);
        this->mConnectionPoint = {0.5, 0, 0};
        ++builds;
    }
};

// Keeps null entries in their place, because the position of a builder in the list decides which
// piece it receives.
template <class Builder>
_ArrayList<Builder*> ListOf(std::initializer_list<Builder*> builders) {
    _ArrayList<Builder*> list;
    for (Builder* builder : builders) list.Add(builder);
    return list;
}

template <class T>
void Draw(const ArrowHead2D<T>& head, std::initializer_list<IVertexBufferBuilder*> vbs,
          std::initializer_list<IIndexBufferBuilder*> ibs) {
    head.Acquire(ListOf(vbs), ListOf(ibs));
}

template <class T>
RecordedMesh Drawn(const ArrowHead2D<T>& head, unsigned channels = kAllChannels) {
    Recorder out(channels);
    Draw(head, {&out.vb}, {&out.ib});
    return out.mesh;
}

// What a style draws for a head from (0, 0, 0) to (1, 0, 0) with its normal along z. Empty indices
// mean that the points are drawn in their own order; connection is the x of the connection point.
struct StyleCase {
    EArrowType type;
    Points points;
    std::vector<unsigned> indices;
    EPrimitiveType primitiveType;
    double connection;
};

// The order of the rows matters: DrawsEveryStyle counts slot numbers along with them, so Open, in
// row 5 counted from 0, must be in slot 5.
std::vector<StyleCase> Styles() {
    // Half widths from half the opening angle. At 15 degrees, t is about 0.268 at distance 1; at
    // 22.5 degrees, q is about 0.207 at distance 0.5, which opens Open by 45 degrees.
    const double t = std::tan(kTurn / 24), q = std::tan(kTurn / 16) / 2;
    const double d = std::tan(kTurn / 12) / 2, h = 0.5;
    const Points diamond = {{1, 0, 0}, {h, d, 0}, {0, 0, 0}, {h, -d, 0}};
    Points rim;
    std::vector<unsigned> fan;
    // Runs to 24 inclusive, so the last of the 25 points repeats the first and closes the strip of
    // DotBlank. The fan goes from (0, 1, 2) to (0, 23, 24): 23 triangles, 69 indices.
    for (unsigned k = 0; k <= 24; ++k) {
        rim.emplace_back(h + h * std::cos(k * kTurn / 24), h * std::sin(k * kTurn / 24), 0);
        if (k >= 2) fan.insert(fan.end(), {0, k - 1, k});
    }
    return {
        {ArrowNone, {{0, 0, 0}, {1, 0, 0}}, {}, kLineStrip, 1},
        {ClosedFilled, {{0, 0, 0}, {1, t, 0}, {1, -t, 0}}, {}, kTriangleStrip, 1},
        {ClosedBlank, {{0, 0, 0}, {1, t, 0}, {1, -t, 0}, {0, 0, 0}}, {}, kLineStrip, 1},
        {Dot, rim, fan, kTriangles, 1},
        {DotBlank, rim, {}, kLineStrip, 1},
        {Open, {{h, q, 0}, {0, 0, 0}, {h, -q, 0}}, {}, kLineStrip, 0},
        {Open90, {{h, h, 0}, {0, 0, 0}, {h, -h, 0}}, {}, kLineStrip, 0},
        {Open30, {{1, t, 0}, {0, 0, 0}, {1, -t, 0}}, {}, kLineStrip, 0},
        {Oblique, {{h, h, 0}, {-h, -h, 0}}, {}, kLineStrip, 0},
        {DiamondFilled, diamond, {0, 1, 2, 2, 3, 0}, kTriangles, 1},
        {DiamondBlank, diamond, {0, 1, 2, 3, 0}, kLineStrip, 1},
        {BoxFilled, {{0, h, 0}, {0, -h, 0}, {1, h, 0}, {1, -h, 0}}, {}, kTriangleStrip, 1},
        {BoxBlank, {{0, h, 0}, {0, -h, 0}, {1, -h, 0}, {1, h, 0}, {0, h, 0}}, {}, kLineStrip, 1},
    };
}

template <class T>
class ArrowHead2DTest : public testing::Test {};
TYPED_TEST_SUITE(ArrowHead2DTest, Precisions);

TYPED_TEST(ArrowHead2DTest, DrawsEveryStyle) {
    for (int slot = 0; const StyleCase& style : Styles()) {
        SCOPED_TRACE(style.type);
        const Head<TypeParam> head(style.type);
        const RecordedMesh mesh = Drawn(head);
        EXPECT_THAT(mesh.positions, Pointwise(Near(1e-6), style.points));
        EXPECT_EQ(mesh.indices, style.indices);
        EXPECT_EQ(mesh.type, style.primitiveType);
        EXPECT_EQ(head.BufferCount(), 1);
        EXPECT_THAT(head.ConnectionPoint(), Near(vec3<double>(style.connection, 0, 0), 0));
        // The box spans the start and end points alone. The width of the shape is left out, so y
        // stays 0 even for the box styles.
        EXPECT_THAT(head.BoundingBox().Min(), Near(vec3<double>(0, 0, 0), 0));
        EXPECT_THAT(head.BoundingBox().Max(), Near(vec3<double>(1, 0, 0), 0));
        // An int picks a slot of the table, an EArrowType picks a style; for the built-in styles
        // both must lead to the same shape.
        EXPECT_EQ(Head<TypeParam>(slot++).ArrowType(), style.type);
    }
}

TYPED_TEST(ArrowHead2DTest, FollowsEachOfItsVectors) {
    Head<TypeParam> head(Oblique);
    const auto expectStroke = [&](const Points& ends) {
        EXPECT_THAT(Drawn(head).positions, Pointwise(Near(1e-5), ends));
    };
    expectStroke({{0.5, 0.5, 0}, {-0.5, -0.5, 0}});
    // The shape's x axis is end minus start, and its y axis is the unit normal crossed with that.
    // Here they are (0, 4, 0) and (-4, 0, 0), so (0.5, 0.5) lands on (-2, 2, 0).
    head.EndPoint({0, 4, 0});
    expectStroke({{-2, 2, 0}, {2, -2, 0}});
    head.StartPoint({0, 6, 0});
    expectStroke({{1, 5, 0}, {-1, 7, 0}});
    // The length 3 has no effect: the y axis becomes (0, 0, -2), as long as the head and not as
    // the normal.
    head.Normal({3, 0, 0});
    expectStroke({{0, 5, -1}, {0, 7, 1}});
    EXPECT_THAT(head.ConnectionPoint(), Near(head.StartPoint(), 0));
}

TYPED_TEST(ArrowHead2DTest, WritesItsNormalAsGivenAndOnlyWhereItIsWanted) {
    const Head<TypeParam> head({}, {1, 0, 0}, {0, 0, 5}, ClosedFilled);
    EXPECT_THAT(Drawn(head).normals, Pointwise(Near(0), Points(3, {0, 0, 5})));
    EXPECT_THAT(Drawn(head, kPositionChannel).normals, IsEmpty());
}

TYPED_TEST(ArrowHead2DTest, IndicesIgnoreWhatTheBuilderHolds) {
    Recorder out;
    out.vb.AddPosition(vec3<float>());
    Draw(Head<TypeParam>(DiamondBlank), {&out.vb}, {&out.ib});
    EXPECT_THAT(out.mesh.indices, ElementsAre(0, 1, 2, 3, 0));
}

TYPED_TEST(ArrowHead2DTest, CollapsesWithoutALengthOrANormal) {
    using V = vec3<TypeParam>;
    const V tip(1, 2, 3);
    EXPECT_THAT(Drawn(Head<TypeParam>(tip, tip, {0, 0, 1}, BoxFilled)).positions,
                Pointwise(Near(0), std::vector(4, tip)));
    // A zero normal leaves no y axis. The length survives but the width does not, so both base
    // corners meet at the end point.
    EXPECT_THAT(Drawn(Head<TypeParam>({}, {2, 0, 0}, {}, ClosedFilled)).positions,
                Pointwise(Near(0), Points{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}));

    const V nowhere(std::numeric_limits<TypeParam>::quiet_NaN(), 0, INFINITY);
    EXPECT_THAT(Drawn(Head<TypeParam>(tip, nowhere, nowhere, Dot)).positions, SizeIs(25));
}

TYPED_TEST(ArrowHead2DTest, IsNeutralWithoutAShape) {
    const auto expectNeutral = [](auto style) {
        SCOPED_TRACE(style);
        const Head<TypeParam> head({1, 2, 3}, {4, 2, 0}, {0, 1, 0}, style);
        EXPECT_EQ(head.ArrowType(), ArrowUndefined);
        EXPECT_EQ(head.BufferCount(), 0);
        EXPECT_THAT(head.ConnectionPoint(), Near(head.StartPoint(), 0));
        EXPECT_THAT(head.BoundingBox().Max(), Near(vec3<double>(4, 2, 3), 0));
        EXPECT_THAT(Drawn(head).positions, IsEmpty());
        EXPECT_FALSE(Drawn(head).type);
    };
    // 13 is the slot after the last built-in style, which the table keeps empty. The extreme
    // values would expose index arithmetic that overflows.
    for (const int outside : {-1, -2, 13, 1000, INT_MAX, INT_MIN}) {
        expectNeutral(outside);
        expectNeutral(static_cast<EArrowType>(outside));
    }
}

TYPED_TEST(ArrowHead2DTest, DrawsEachPieceOfACustomShapeIntoItsOwnBuilders) {
    auto* const flag = New<Flag<TypeParam>>();
    const int slot = Head<TypeParam>::mTable.Add(flag);
    const Head<TypeParam> head({1, 0, 0}, {3, 0, 0}, {0, 0, 7}, slot);
    EXPECT_EQ(flag->builds, 0);

    Recorder cloth, pole;
    Draw(head, {&cloth.vb, &pole.vb}, {&cloth.ib, &pole.ib});
    EXPECT_THAT(cloth.mesh.positions,
                Pointwise(Near(1e-6), Points{{1, 0, 0}, {3, 0, 0}, {3, 2, 0}}));
    EXPECT_THAT(cloth.mesh.indices, ElementsAre(2, 1, 0));
    // The pole's tip (0, 0, 1) ends at height 2, the length of the head; the normal's length of 7
    // is not used.
    EXPECT_THAT(pole.mesh.positions, Pointwise(Near(1e-6), Points{{1, 0, 0}, {1, 0, 2}}));
    EXPECT_EQ(pole.mesh.type, kLines);
    EXPECT_EQ(head.ArrowType(), ArrowCustom);
    EXPECT_EQ(head.BufferCount(), 2);
    EXPECT_THAT(head.ConnectionPoint(), Near(vec3<double>(2, 0, 0), 0));
    EXPECT_EQ(flag->builds, 1);
}

TYPED_TEST(ArrowHead2DTest, SkipsPiecesThatLackABuilder) {
    const Head<TypeParam> head(Head<TypeParam>::mTable.Add(New<Flag<TypeParam>>()));
    Recorder first, unused;
    auto vbs = ListOf<IVertexBufferBuilder>({&first.vb, &unused.vb});
    auto ibs = ListOf<IIndexBufferBuilder>({&first.ib, &unused.ib});

    // A shortened list still has the old pointer in its storage.
    vbs.SetCount(1);
    head.Acquire(vbs, ibs);
    vbs.SetCount(2);
    // Now the pole lacks its index builder. It is skipped although it has no indices to write,
    // because a piece needs both builders.
    ibs.SetCount(1);
    head.Acquire(vbs, ibs);
    head.Acquire({}, {});
    Draw(head, {nullptr, &unused.vb}, {&unused.ib, nullptr});

    EXPECT_THAT(first.mesh.positions, SizeIs(2 * 3));
    EXPECT_THAT(unused.mesh.positions, IsEmpty());
    EXPECT_FALSE(unused.mesh.type);
}

TYPED_TEST(ArrowHead2DTest, CopiesAreIndependentAndCounted) {
    using Arrow = ArrowHead2D<TypeParam>;
    const int before = Arrow::NetObjectCount();
    {
        Head<TypeParam> source({1, 1, 0}, {1, 3, 0}, {0, 0, 1}, BoxBlank);
        const RecordedMesh expected = Drawn(source);
        const AutoPtr copy = New<Arrow>(source);
        const AutoPtr assigned = New<Arrow>(Head<TypeParam>(Dot));
        *assigned = source;
        source.EndPoint({9, 9, 9});

        EXPECT_THAT(Drawn(*copy).positions, Pointwise(Near(0), expected.positions));
        EXPECT_THAT(Drawn(*assigned).positions, Pointwise(Near(0), expected.positions));
        EXPECT_EQ(assigned->RefCount(), 1);
        EXPECT_EQ(copy->CurObjectCount(), before + 3);
    }
    EXPECT_EQ(Arrow::NetObjectCount(), before);
}

TEST(ArrowHead2DIdentity, NamesItsPrecision) {
    Head<float> head(Open);
    EXPECT_EQ(head.ClassName(), Intern(L"ArrowHead2D<float>"));
    EXPECT_EQ(ArrowHead2D<double>::InterfaceID(), Intern(L"ArrowHead2D<double>"));
    EXPECT_EQ(head.GetInterface(Intern(L"ARefCounted")), &head);
    EXPECT_EQ(head.GetInterface(ArrowHead2D<double>::InterfaceID()), nullptr);
}

TYPED_TEST(ArrowHead2DTest, ACopiedShapeOwnsItsPieces) {
    using Shape = ArrowHead2DRaw<TypeParam>;
    Owned<Flag<TypeParam>> flag(New<Flag<TypeParam>>());
    // Builds the pieces before they are copied. The copies are plain ArrowHead2DRaw objects that
    // cannot run Flag's ConstructByType, so they could not make cloth and pole themselves.
    flag->ListOfBuffers();
    Shape copy(*flag), assigned(Dot);
    assigned.ListOfBuffers();
    assigned = *flag;
    assigned = std::as_const(assigned);
    // With the original gone, a piece that was shared instead of copied would be read after it was
    // freed.
    flag.reset();

    for (Shape* shape : {&copy, &assigned}) {
        const auto& pieces = shape->ListOfBuffers();
        ASSERT_EQ(pieces.Count(), 2);
        EXPECT_THAT(*pieces[0]->indices, ElementsAre(2, 1, 0));
        EXPECT_EQ(pieces[1]->indices, nullptr);
        EXPECT_THAT((*pieces[1]->points)[1], Near(vec3<double>(0, 0, 1), 0));
        EXPECT_THAT(shape->ConnectionPoint(), Near(vec3<double>(0.5, 0, 0), 0));
    }

    // The new value has not built its pieces yet, so the flag's two must be dropped and the three
    // points of Open built on request.
    assigned = Shape(Open);
    ASSERT_EQ(assigned.ListOfBuffers().Count(), 1);
    EXPECT_EQ(assigned.ListOfBuffers()[0]->points->Count(), 3);
}

TYPED_TEST(ArrowHead2DTest, TheTableFillsAStyleOnceAndKeepsTheCustomSlotEmpty) {
    ArrowHead2DRawTable<TypeParam> table;
    const auto* const open = table.Acquire(5);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(table.Acquire(Open), open);
    EXPECT_EQ(table.IndexOf(open), 5);
    // Looking up null finds the first empty slot: 0 while just slot 5 is filled, and 13 once the
    // loop below has filled 0 to 12.
    EXPECT_EQ(table.IndexOf(nullptr), 0);
    for (int slot = 0; slot < 13; ++slot) table.Acquire(slot);
    EXPECT_EQ(table.IndexOf(nullptr), 13);
    EXPECT_EQ(table.Acquire(14), nullptr);
}

TYPED_TEST(ArrowHead2DTest, TheTableOwnsWhatItAccepts) {
    using Shape = Flag<TypeParam>;
    const int before = Shape::alive;
    {
        ArrowHead2DRawTable<TypeParam> table;
        for (int slot = 14; slot < 20; ++slot) {
            Shape* const custom = New<Shape>();
            EXPECT_EQ(table.Add(custom), slot);
            EXPECT_EQ(table.Add(custom), slot);
            EXPECT_EQ(table.Acquire(slot), custom);
            // Custom slots are reached by int alone. The same number as an EArrowType is no known
            // style and gives null.
            EXPECT_EQ(table.Acquire(static_cast<EArrowType>(slot)), nullptr);
        }

        Shape* const second = New<Shape>(Dot);
        // The first Dot is freed when second takes its slot. Adding second again must not free the
        // object that stays there.
        for (Shape* dot : {New<Shape>(Dot), second, second}) EXPECT_EQ(table.Add(dot), Dot);
        EXPECT_EQ(table.Acquire(Dot), second);
        EXPECT_EQ(Shape::alive, before + 7);

        EXPECT_EQ(table.Add(nullptr), -1);
        for (const int type : {-1, 14, INT_MAX}) {
            Shape refused(static_cast<EArrowType>(type));
            EXPECT_EQ(table.Add(&refused), -1);
            EXPECT_EQ(table.IndexOf(&refused), -1);
        }
    }
    EXPECT_EQ(Shape::alive, before);
}

TYPED_TEST(ArrowHead2DTest, AShapeThatRanOutOfMemoryIsBuiltWholeOnItsNextUse) {
    using Shape = ArrowHead2DRaw<TypeParam>;
    // The first use may throw, give nothing or give all the pieces, but not a part of them. The
    // second must give them all, so a failed build may not pass for a finished one.
    const auto buildTwice = [](Shape& shape, int pieces) {
        try {
            EXPECT_THAT(shape.ListOfBuffers().Count(), testing::AnyOf(0, pieces));
        } catch (const std::bad_alloc&) {
        }
        ASSERT_EQ(shape.ListOfBuffers().Count(), pieces);
    };
    SweepAllocationFailures([&] {
        ArrowHead2DRawTable<TypeParam> table;
        if (Shape* const dot = table.Acquire(Dot)) {
            buildTwice(*dot, 1);
            Shape copy(*dot);
            buildTwice(copy, 1);
            EXPECT_EQ(copy.ListOfBuffers()[0]->points->Count(), 25);
            EXPECT_EQ(copy.ListOfBuffers()[0]->indices->Count(), 69);
        }
        Owned<Shape> flag(New<Flag<TypeParam>>());
        // When Add gives -1, flag still owns the shape and frees it. After a successful Add the
        // table is the owner, so flag must let go.
        if (table.Add(flag.get()) != -1) buildTwice(*flag.release(), 2);
    });
}

}  // namespace
}  // namespace VEK::Objects
