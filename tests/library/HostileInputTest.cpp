// Gives every shape zero, negative, tiny, huge, NaN and infinite arguments and odd counts, and
// index builders that refuse. A call that never returns ends in the test's time limit, and a
// sanitized build adds its own checks.

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "library/Exercise.h"
#include "support/ErrorLog.h"
#include "support/MeshChecks.h"
#include "support/Tessellated.h"
#include "support/TestAllocator.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

template <class T>
using Limits = std::numeric_limits<T>;

/// From the harmless to the wild.
template <class T>
constexpr Oddity kOddities[] = {
    {0, 0, 0},
    {1, 1, 1},
    {-1, -1, -1},
    {-2.5, 2, 2},
    {1e-7, 3, INT_MAX},
    {10, INT_MIN, INT_MIN},

    {1e6, 7, 7},
    {1e-20, 9, 3},
    {Limits<T>::min(), 4, 4},
    {Limits<T>::denorm_min(), -2, 13},

    {1e20, 17, 300},
    {Limits<T>::max(), 5, 5},
    {Limits<T>::lowest(), 8, 12},
    {Limits<T>::infinity(), 6, INT_MAX - 1},
    {-Limits<T>::infinity(), INT_MIN + 1, -2},
    {Limits<T>::quiet_NaN(), 33, 1 << 16},
};

/// No mixture of the first so many oddities may give NaN.
constexpr int kSaneTogether = 6;

/// Nor may any one of these. Several together can make the true result overflow, as a weight next
/// to nothing does.
constexpr int kSaneAlone = 10;

template <class T>
testing::AssertionResult Survives(const ShapeMaker<T>& maker, Inputs<T> in, bool sane) {
    for (const auto& [call, mesh] : Exercise(maker.make(in), in)) {
        testing::AssertionResult result = IndicesNameVertices(mesh);
        if (result && sane) result = HasNoNaN(mesh);
        if (!result) return result << " (" << maker.name << ", " << call << ")";
    }
    return testing::AssertionSuccess();
}

template <class T>
int ArgumentCount(const ShapeMaker<T>& maker) {
    Inputs<T> in;
    Exercise(maker.make(in), in);
    return in.Used();
}

/// Tells `sweep` that the first `saneCount` oddities are sane.
template <class T>
void ForEachShapeAndOddity(int saneCount, auto sweep) {
    for (const ShapeMaker<T>& maker : ShapeMakers<T>()) {
        for (int i = 0; i < std::ssize(kOddities<T>); ++i) {
            SCOPED_TRACE(testing::Message() << "oddity " << i << ", " << kOddities<T>[i].number);
            sweep(maker, kOddities<T>[i], i < saneCount);
        }
    }
}

/// A call that draws a shape into a pair of builders, and what it answers, where it answers.
struct Drawing {
    std::string call;
    std::function<std::optional<bool>(IVertexBufferBuilder*, IIndexBufferBuilder*)> draw;
};

/// Every call of `shape` that writes indices, each with the arguments that a host would give it.
template <class T>
std::vector<Drawing> DrawingsOf(ARefCounted* shape) {
    using Answer = std::optional<bool>;
    std::vector<Drawing> drawings;
    const auto add = [&drawings](std::string call, auto* found, auto draw) {
        if (!found) return;
        const auto drawFound = [found, draw](auto* vb, auto* ib) { return draw(*found, vb, ib); };
        drawings.push_back({std::move(call), drawFound});
    };
    for (const ETessellateMode mode : {kFilled, kWireframe, kWireGrid}) {
        // The counts are taken once, so that a drawing under refused memory has the same ones.
        const Request request{.mode = mode};
        const auto* primitive = dynamic_cast<APrimitive*>(shape);
        add("SamplePoints in mode " + std::to_string(mode), primitive,
            [request, counts = primitive ? request.CountsFor(*primitive) : ListOfInts()](
                const APrimitive& primitive, auto* vb, auto* ib) -> Answer {
                const APrimitiveContext ctx = request.Context();
                return primitive.SamplePoints(vb, ib, counts, &ctx);
            });
    }
    add("GetSamplePoints", dynamic_cast<Surface<T>*>(shape),
        [](const Surface<T>& surface, auto* vb, auto* ib) -> Answer {
            return surface.GetSamplePoints(vb, ib, 8, 8, {}, false);
        });
    add("GetSamplePoints", dynamic_cast<Curve<T>*>(shape),
        [](const Curve<T>& curve, auto* vb, auto* ib) -> Answer {
            return curve.GetSamplePoints(vb, ib, 8, {});
        });
    add("GetSamplePoints", dynamic_cast<Image<T>*>(shape),
        [](const Image<T>& image, auto* vb, auto* ib) -> Answer {
            return image.GetSamplePoints(vb, ib, 1.0f, {});
        });
    add("Acquire", dynamic_cast<ArrowHead2D<T>*>(shape),
        [](const ArrowHead2D<T>& head, auto* vb, auto* ib) -> Answer {
            _ArrayList<IVertexBufferBuilder*> vertexBuilders;
            _ArrayList<IIndexBufferBuilder*> indexBuilders;
            vertexBuilders.Add(vb);
            indexBuilders.Add(ib);
            head.Acquire(vertexBuilders, indexBuilders);
            return std::nullopt;
        });
    const auto drawArrows = [](const auto& arrows, auto* vb, auto* ib) -> Answer {
        arrows.GetSamplePoints(vb, ib, 8, 4, {}, false);
        return std::nullopt;
    };
    add("GetSamplePoints", dynamic_cast<ArrowHead3D<T>*>(shape), drawArrows);
    add("GetSamplePoints", dynamic_cast<Tripod<T>*>(shape), drawArrows);
    return drawings;
}

template <class T>
class HostileInput : public testing::Test {
    const ErrorLog mExpectedReports;
};

TYPED_TEST_SUITE(HostileInput, Precisions);

// The other tests would pass on shapes that do nothing.
TYPED_TEST(HostileInput, OrdinaryArgumentsGiveDrawingsAndNoReport) {
    const auto isDrawing = [](const Result& result) {
        return result.mesh.type && Length(result.mesh) > 0;
    };
    const ErrorLog log;
    std::vector<std::string> undrawn;
    for (const auto& maker : ShapeMakers<TypeParam>()) {
        EXPECT_TRUE(Survives(maker, Inputs<TypeParam>(), true));
        const Results results = Exercise<TypeParam>(MakeOrdinary(maker));
        if (std::ranges::none_of(results, isDrawing)) undrawn.push_back(maker.name);
    }
    EXPECT_THAT(undrawn, testing::ElementsAre("Ray", "XLine", "XPlaneSet", "Point", "PointArray"));
    EXPECT_THAT(log.Messages(), testing::IsEmpty());
}

// A host's mapped buffer refuses what has no room: the shape stops there and says so.
TYPED_TEST(HostileInput, ARefusedIndexEndsTheDrawingAndFailsIt) {
    using testing::ElementsAreArray;
    std::vector<std::pair<std::string, AnyShape>> shapes;
    for (const auto& maker : ShapeMakers<TypeParam>()) {
        shapes.emplace_back(maker.name, MakeOrdinary(maker));
    }
    // At its own counts, as a host draws it: 64 x 64 vertices.
    shapes.emplace_back("UnitSphere", New<Sphere<TypeParam>>(vec3<TypeParam>(), 1));

    std::vector<std::string> indexed;
    for (const auto& [name, shape] : shapes) {
        // A mesh's indices are written by the host's own class.
        if (dynamic_cast<VekMesh<TypeParam>*>(shape.Get())) continue;
        for (const auto& [call, draw] : DrawingsOf<TypeParam>(shape.Get())) {
            SCOPED_TRACE(testing::Message() << name << ", " << call);
            Recorder roomy;
            const std::optional<bool> whole = draw(&roomy.vb, &roomy.ib);
            const std::vector<unsigned>& all = roomy.mesh.indices;
            if (all.empty()) continue;
            if (indexed.empty() || indexed.back() != name) indexed.push_back(name);
            EXPECT_NE(whole, false);

            for (const int room : {0, static_cast<int>(all.size() / 2)}) {
                SCOPED_TRACE(testing::Message() << "room for " << room);
                RecordedMesh cut;
                RecordingVertexBuilder vb(cut);
                LimitedIndexBuilder ib(cut, room);
                const std::optional<bool> answer = draw(&vb, &ib);
                EXPECT_EQ(answer, whole ? std::optional(false) : std::nullopt);
                EXPECT_EQ(ib.Refusals(), 1);
                EXPECT_EQ(ib.CallsAfterRefusal(), 0);
                EXPECT_THAT(cut.indices,
                            ElementsAreArray(all.begin(), all.begin() + std::ssize(cut.indices)));
            }
        }
    }
    EXPECT_THAT(indexed,
                testing::ElementsAre(
                    "ListOfCurves", "BoundedPlane", "XPlane", "Disk", "DiskThroughPoints", "Sphere",
                    "Torus", "BezierSurface", "BSplineSurface", "RationalBSplineSurface",
                    "NurbsSurface", "Box", "TruncatedCone", "Cone", "Cylinder", "DotArrowHead",
                    "DiamondArrowHead", "ArrowHead3D", "Tripod", "ImageOnSurface", "UnitSphere"));
}

/// A drawing made with a builder that lost vertices, against the whole drawing: true only with all
/// of it, and else indices that begin the whole drawing's and name only vertices kept before the
/// first that was lost.
testing::AssertionResult FailsWithoutNamingALostVertex(std::optional<bool> answer,
                                                       const std::vector<vec3<float>>& positions,
                                                       const std::vector<unsigned>& indices,
                                                       const RecordedMesh& whole) {
    const auto same = [](const vec3<float>& a, const vec3<float>& b) { return all(a == b); };
    const bool isWhole =
        std::ranges::equal(positions, whole.positions, same) && indices == whole.indices;
    if (answer == true) {
        if (isWhole) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "true with " << positions.size() << " of "
                                           << whole.positions.size() << " vertices";
    }
    const auto kept =
        std::ranges::mismatch(positions, whole.positions, same).in1 - positions.begin();
    if (!std::ranges::equal(indices, whole.indices | std::views::take(indices.size()))) {
        return testing::AssertionFailure() << "indices that are not the drawing's";
    }
    for (const unsigned index : indices) {
        if (index >= kept) {
            return testing::AssertionFailure()
                   << "index " << index << " of " << kept << " vertices kept in order";
        }
    }
    return testing::AssertionSuccess();
}

/// Every drawing call of every shape but the host's mesh, and what it gives with roomy builders.
template <class T>
void ForEachDrawing(auto check) {
    for (const auto& maker : ShapeMakers<T>()) {
        const AnyShape shape = MakeOrdinary(maker);
        if (dynamic_cast<VekMesh<T>*>(shape.Get())) continue;
        for (const auto& [call, draw] : DrawingsOf<T>(shape.Get())) {
            SCOPED_TRACE(testing::Message() << maker.name << ", " << call);
            Recorder roomy;
            const std::optional<bool> whole = draw(&roomy.vb, &roomy.ib);
            check(draw, whole, roomy.mesh);
        }
    }
}

// A host's mapped buffer that is full drops what has no room, and so the shape must stop before it
// names a vertex that the buffer did not keep.
TYPED_TEST(HostileInput, ADroppedVertexFailsTheDrawingBeforeAnIndexNamesIt) {
    int cut = 0;
    ForEachDrawing<TypeParam>([&](const auto& draw, std::optional<bool> whole,
                                  const RecordedMesh& all) {
        const int count = static_cast<int>(all.positions.size());
        for (int room = 0; room <= count; ++room) {
            SCOPED_TRACE(testing::Message() << "room for " << room << " of " << count);
            RecordedMesh kept;
            KeepingVertexBuilder vb(kept, room);
            RecordingIndexBuilder ib(kept);
            const std::optional<bool> answer = draw(&vb, &ib);
            if (room == count) {
                EXPECT_EQ(answer, whole);
            } else {
                EXPECT_NE(answer, true);
                ++cut;
            }
            EXPECT_TRUE(FailsWithoutNamingALostVertex(answer, kept.positions, kept.indices, all));
        }
    });
    EXPECT_GT(cut, 1000);
}

/// Whether each line or triangle that `indices` draw over `positions` is one of the drawing
/// `whole`, corner for corner. An index that names the vertex after a lost one draws another.
testing::AssertionResult DrawsOnlyPartsOf(const RecordedMesh& whole,
                                          const std::vector<vec3<float>>& positions,
                                          const std::vector<unsigned>& indices) {
    const size_t corners = whole.type == kTriangles ? 3 : 2;
    using Part = std::vector<std::array<float, 3>>;
    const auto partAt = [corners](const auto& points, const auto& named, size_t first) {
        Part part;
        for (size_t i = first; i < first + corners; ++i) {
            const vec3<float>& p = points.at(named.at(i));
            part.push_back({p.x, p.y, p.z});
        }
        return part;
    };
    std::set<Part> parts;
    for (size_t i = 0; i + corners <= whole.indices.size(); i += corners) {
        parts.insert(partAt(whole.positions, whole.indices, i));
    }
    for (size_t i = 0; i < indices.size(); i += corners) {
        if (i + corners > indices.size() ||
            std::ranges::any_of(indices.begin() + i, indices.begin() + i + corners,
                                [&](unsigned index) { return index >= positions.size(); })) {
            return testing::AssertionFailure() << "indices from " << i << " name no vertex";
        }
        if (!parts.contains(partAt(positions, indices, i))) {
            return testing::AssertionFailure() << "indices from " << i << " draw another part";
        }
    }
    return testing::AssertionSuccess();
}

// A position list that cannot grow drops one position and takes the next: a gap, after which
// each index of the piece would name the wrong vertex.
TYPED_TEST(HostileInput, APositionListThatCannotGrowFailsTheDrawing) {
    int failed = 0;
    ForEachDrawing<TypeParam>([&](const auto& draw, std::optional<bool>, const RecordedMesh&) {
        ListOfPoints3D<float> roomyPoints;
        PositionBufferBuilder<float> roomyBuilder(roomyPoints);
        RecordedMesh whole;
        RecordingIndexBuilder roomyIndices(whole);
        const std::optional<bool> wholeAnswer = draw(&roomyBuilder, &roomyIndices);
        whole.positions.assign(roomyPoints.begin(), roomyPoints.end());

        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " refused");
            TestAllocator allocator;
            allocator.FailNth(n);
            ListOfPoints3D<float> points;
            PositionBufferBuilder<float> vb(points);
            RecordedMesh mesh;
            RecordingIndexBuilder ib(mesh);
            std::optional<bool> answer;
            try {
                answer = draw(&vb, &ib);
            } catch (const std::bad_alloc&) {
                answer = false;
            }
            if (allocator.Failures() == 0) break;
            const std::vector<vec3<float>> positions(points.begin(), points.end());
            if (answer == true) {
                EXPECT_EQ(wholeAnswer, true);
                EXPECT_TRUE(FailsWithoutNamingALostVertex(answer, positions, mesh.indices, whole));
            } else {
                ++failed;
                EXPECT_TRUE(DrawsOnlyPartsOf(whole, positions, mesh.indices));
            }
        }
    });
    EXPECT_GT(failed, 100);
}

// "False when there is nothing to draw."
TYPED_TEST(HostileInput, ADrawingOfNoVertexAnswersFalse) {
    std::vector<std::string> empty;
    for (const auto& maker : ShapeMakers<TypeParam>()) {
        const AnyShape shape = MakeOrdinary(maker);
        const auto* primitive = dynamic_cast<APrimitive*>(shape.Get());
        if (!primitive || dynamic_cast<VekMesh<TypeParam>*>(shape.Get())) continue;
        for (const std::vector<int>& counts :
             std::vector<std::vector<int>>{{0, 0, 0}, {0, 4, 4}, {4, 0, 0}}) {
            SCOPED_TRACE(testing::Message() << maker.name << ", counts " << counts[0]);
            const RecordedMesh mesh = Tessellated(*primitive, {.counts = counts});
            if (!mesh.positions.empty()) continue;
            EXPECT_FALSE(mesh.succeeded);
            if (empty.empty() || empty.back() != maker.name) empty.push_back(maker.name);
        }
    }
    EXPECT_THAT(empty, testing::IsSupersetOf({"BezierCurve", "BSplineCurve", "RationalBSplineCurve",
                                              "BoundedPlane", "XPlane", "BezierSurface",
                                              "BSplineSurface", "NurbsSurface", "Box"}));
}

TYPED_TEST(HostileInput, EachArgumentAlone) {
    ForEachShapeAndOddity<TypeParam>(kSaneAlone, [](const auto& maker, auto oddity, bool sane) {
        const int arguments = ArgumentCount(maker);
        for (int odd = 0; odd < arguments; ++odd) {
            const auto rule = [&](int argument) { return argument == odd ? &oddity : nullptr; };
            ASSERT_TRUE(Survives(maker, Inputs<TypeParam>(rule), sane)) << "argument " << odd;
        }
    });
}

TYPED_TEST(HostileInput, AllArgumentsAtOnce) {
    ForEachShapeAndOddity<TypeParam>(kSaneTogether, [](const auto& maker, auto oddity, bool sane) {
        EXPECT_TRUE(Survives(maker, Inputs<TypeParam>([&](int) { return &oddity; }), sane));
    });
}

TYPED_TEST(HostileInput, AllSizesScaled) {
    ForEachShapeAndOddity<TypeParam>(kSaneAlone, [](const auto& maker, auto oddity, bool sane) {
        EXPECT_TRUE(Survives(maker, Inputs<TypeParam>(nullptr, oddity.number), sane));
    });
}

TYPED_TEST(HostileInput, RandomMixtures) {
    constexpr int kMixtures = 200;
    for (const auto& maker : ShapeMakers<TypeParam>()) {
        for (int seed = 0; seed < kMixtures; ++seed) {
            RandomSource random(seed);
            const bool sane = seed % 2 == 0;
            const int choices = sane ? kSaneTogether : std::ssize(kOddities<TypeParam>);
            const int rarity = random.Integer(1, 12);
            const auto rule = [&](int) {
                const Oddity& oddity = kOddities<TypeParam>[random.Integer(0, choices - 1)];
                return random.Integer(0, rarity) == 0 ? &oddity : nullptr;
            };
            ASSERT_TRUE(Survives(maker, Inputs<TypeParam>(rule), sane)) << "seed " << seed;
        }
    }
}

TYPED_TEST(HostileInput, VastShapesEnd) {
    using T = TypeParam;
    const vec3<T> points[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}};
    NurbsCurve<T> curve(3, points, kUniformKnots, nullptr, nullptr, 0);
    curve.Interval() = {0, 1e9};
    EXPECT_LE(Tessellated(curve).positions.size(), (1u << 20) + 1);

    XPlane<T> plane;
    plane.SetWorldBox(SBox3(0, 0, 0, 1e30, 1e30, std::numeric_limits<double>::infinity()));
    ListOfCurves<T> hatch;
    plane.GetSampleCurves(hatch, 0);
    EXPECT_EQ(hatch.Count(), 2);
}

}  // namespace
}  // namespace VEK::Objects
