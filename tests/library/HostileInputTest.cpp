// Gives every shape zero, negative, tiny, huge, NaN and infinite arguments and odd counts, and
// index builders that refuse. A call that never returns ends in the test's time limit, and a
// sanitized build adds its own checks.

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "library/Exercise.h"
#include "support/ErrorLog.h"
#include "support/MeshChecks.h"
#include "support/Tessellated.h"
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
        add("SamplePoints in mode " + std::to_string(mode), dynamic_cast<APrimitive*>(shape),
            [mode](const APrimitive& primitive, auto* vb, auto* ib) -> Answer {
                const Request request{.mode = mode};
                const APrimitiveContext ctx = request.Context();
                return primitive.SamplePoints(vb, ib, request.CountsFor(primitive), &ctx);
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
