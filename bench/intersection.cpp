/*
 * Times three intersection tests of the library against textbook versions of them, over pairs of
 * random shapes. `Pairing` joins two shape types with the types of the distances a test gives
 * back. Its two entry points differ in the conversion and the test they hand to `Time`, which
 * supplies the distances, and `TimePairs` then draws, converts and tests. The generator starts
 * from one seed in each run, so both sides of a goal meet the same pairs.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "vek/intersection/IntersectionTest.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;
using Vector = vec3<float>;
using Catalogue = IntersectionTest<float>;

// The textbook's shapes and formulas.

struct TextbookRay {
    // The direction must have unit length: the sphere test leaves out the factor of its square.
    Vector origin, direction;
};

struct TextbookSphere {
    Vector center;
    float radius;
};

struct TextbookBox {
    Vector center;
    Vector axes[3];
    float halfLengths[3];
};

struct TextbookBounds {
    Vector min, max;
};

// Kept out of line, so that the loop makes a real call and cannot reuse between spheres what
// depends on the ray alone.
[[gnu::noinline]] bool Textbook(const TextbookRay& ray, const TextbookSphere& sphere, float& tmin,
                                float& tmax) {
    const Vector offset = ray.origin - sphere.center;
    const float b = dot(offset, ray.direction);
    // Solves t * t + 2 * b * t + c = 0, where c is the squared offset less the squared radius,
    // with the factors of 2 cancelled. A ray that starts 4 before the centre of a sphere of radius
    // 1 and points at it gives b = -4 and 16 - 16 + 1 = 1, so the distances are 3 and 5.
    const float discriminant = b * b - dot(offset, offset) + sphere.radius * sphere.radius;
    if (discriminant < 0) return false;
    const float root = std::sqrt(discriminant);
    tmin = -b - root;
    tmax = -b + root;
    // Misses when the whole sphere is behind the origin. From inside, `tmin` is negative and the
    // answer is still a hit.
    return tmax >= 0;
}

[[gnu::noinline]] bool Textbook(const TextbookBox& box, const TextbookRay& ray, float& tmin,
                                float& tmax) {
    const Vector offset = box.center - ray.origin;
    // Starts with the whole line and cuts it down, axis by axis, to the part between two opposite
    // faces. With the centre 5 ahead and a half length of 1, e = 5 and f = 1 give 6 and 4, so the
    // range becomes 4 to 6.
    float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float e = dot(box.axes[i], offset), f = dot(box.axes[i], ray.direction);
        // A ray nearly parallel to the faces would divide by about 0. Its position decides
        // instead: outside the faces it misses, between them this axis sets no limit.
        if (std::abs(f) > 1e-6f) {
            const float t1 = (e + box.halfLengths[i]) / f, t2 = (e - box.halfLengths[i]) / f;
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
            if (enter > leave || leave < 0) return false;
        } else if (std::abs(e) > box.halfLengths[i]) {
            return false;
        }
    }
    tmin = enter;
    tmax = leave;
    return true;
}

[[gnu::noinline]] bool Textbook(const TextbookBounds& box, const TextbookSphere& sphere) {
    float squared = 0;
    for (int i = 0; i < 3; ++i) {
        const float c = sphere.center[i];
        if (c < box.min[i]) squared += (c - box.min[i]) * (c - box.min[i]);
        if (c > box.max[i]) squared += (c - box.max[i]) * (c - box.max[i]);
    }
    // The sum is the squared distance from the centre to the nearest point of the box, 0 when the
    // centre is inside. Touching counts: a centre 1 away and a radius of 1 meet.
    return squared <= sphere.radius * sphere.radius;
}

Ray<float> InLibrary(const TextbookRay& ray) { return {ray.origin, ray.direction}; }
Sphere<float> InLibrary(const TextbookSphere& sphere) { return {sphere.center, sphere.radius}; }
Box<float> InLibrary(const TextbookBox& box) { return {box.center, box.axes, box.halfLengths}; }
SBox3 InLibrary(const TextbookBounds& box) {
    return {vec3<double>(box.min), vec3<double>(box.max)};
}

/// Shapes sized so that about half of the pairs meet.
class RandomShapes {
public:
    void Draw(TextbookRay& ray) {
        ray.direction = NormalizeVec3(Point());
        // Puts the drawn point at distance 4 along the ray, so the ray runs through the region
        // where the other shapes have their centres.
        ray.origin = Point() - 4 * ray.direction;
    }

    void Draw(TextbookSphere& sphere) { sphere = {Point(), Number(0.6f, 1.5f)}; }

    void Draw(TextbookBox& box) {
        // The cross product is perpendicular to x, and so is the third axis to both, which gives
        // the box test the perpendicular unit axes it needs.
        const Vector x = NormalizeVec3(Point()), y = NormalizeVec3(cross(x, Point()));
        box = {Point(), {x, y, cross(x, y)}, {Number(0.5f, 1), Number(0.5f, 1), Number(0.5f, 1)}};
    }

    void Draw(TextbookBounds& box) {
        const Vector center = 1.3f * Point(), half = abs(Point());
        box = {center - half, center + half};
    }

private:
    float Number(float low, float high) {
        return std::uniform_real_distribution(low, high)(mEngine);
    }
    // A braced list is evaluated from left to right, which fixes the coordinate each draw lands
    // in; plain function arguments would leave the order open.
    Vector Point() { return {Number(-1, 1), Number(-1, 1), Number(-1, 1)}; }

    std::mt19937 mEngine{1};
};

/// Every first shape is tested against every second. The branch predictor learns the answers for 64
/// shapes of each kind, which leaves the arithmetic and the call; for 256 it cannot.
void ShapeCounts(benchmark::internal::Benchmark* benchmark) { benchmark->Arg(64)->Arg(256); }

template <class First, class Second, class Convert, class Test>
void TimePairs(benchmark::State& state, Convert convert, Test test) {
    std::vector<decltype(convert(First()))> firsts;
    std::vector<decltype(convert(Second()))> seconds;
    RandomShapes random;
    const int64_t count = state.range(0);
    for (int i = 0; i < count; ++i) {
        First first;
        Second second;
        random.Draw(first);
        random.Draw(second);
        firsts.push_back(convert(first));
        seconds.push_back(convert(second));
    }

    int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& first : firsts) {
            for (const auto& second : seconds) hits += test(first, second);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count * count);
    // Hits and items are both summed over the rounds, so the quotient is the share of pairs that
    // meet. It must come after `SetItemsProcessed`, whose number it reads.
    state.counters["hit rate"] = static_cast<double>(hits) / state.items_processed();
}

/// `Distances` are the test's out parameters.
template <class First, class Second, class... Distances>
struct Pairing {
    static void TimeLibrary(benchmark::State& state) {
        Time(
            state, [](const auto& shape) { return InLibrary(shape); },
            [](auto&... operands) { return Catalogue::Intersect(operands...); }, Distances()...);
    }

    static void TimeTextbook(benchmark::State& state) {
        Time(
            state, [](const auto& shape) { return shape; },
            [](auto&... operands) { return Textbook(operands...); }, Distances()...);
    }

    static void Time(benchmark::State& state, auto convert, auto test, Distances... distances) {
        // The distances are captured by reference, so the tests write to one set of variables. For
        // `SphereBounds` the pack is empty and the test gets two operands.
        TimePairs<First, Second>(state, convert, [&](const auto& first, const auto& second) {
            return test(first, second, distances...);
        });
        (benchmark::DoNotOptimize(distances), ...);
    }
};

using RaySphere = Pairing<TextbookRay, TextbookSphere, float, float>;
BENCHMARK(RaySphere::TimeLibrary)->Apply(ShapeCounts);
BENCHMARK(RaySphere::TimeTextbook)->Apply(ShapeCounts);
const Goal kRaySphereGoals[] = {
    {"Ray and sphere against the textbook, 4,096 pairs", "RaySphere::TimeLibrary/64",
     Goal::kTimeAtMost, 1.3, "RaySphere::TimeTextbook/64"},
    {"Ray and sphere against the textbook, 65,536 pairs", "RaySphere::TimeLibrary/256",
     Goal::kTimeAtMost, 1.3, "RaySphere::TimeTextbook/256"},
};

using RayBox = Pairing<TextbookBox, TextbookRay, float, float>;
BENCHMARK(RayBox::TimeLibrary)->Apply(ShapeCounts);
BENCHMARK(RayBox::TimeTextbook)->Apply(ShapeCounts);
const Goal kRayBoxGoals[] = {
    {"Ray and box against the textbook, 4,096 pairs", "RayBox::TimeLibrary/64", Goal::kTimeAtMost,
     1.3, "RayBox::TimeTextbook/64"},
    {"Ray and box against the textbook, 65,536 pairs", "RayBox::TimeLibrary/256", Goal::kTimeAtMost,
     1.3, "RayBox::TimeTextbook/256"},
};

using SphereBounds = Pairing<TextbookBounds, TextbookSphere>;
BENCHMARK(SphereBounds::TimeLibrary)->Apply(ShapeCounts);
BENCHMARK(SphereBounds::TimeTextbook)->Apply(ShapeCounts);
const Goal kSphereBoundsGoals[] = {
    {"Sphere and SBox3 against the textbook, 4,096 pairs", "SphereBounds::TimeLibrary/64",
     Goal::kTimeAtMost, 1.3, "SphereBounds::TimeTextbook/64"},
    {"Sphere and SBox3 against the textbook, 65,536 pairs", "SphereBounds::TimeLibrary/256",
     Goal::kTimeAtMost, 1.3, "SphereBounds::TimeTextbook/256"},
};

}  // namespace
}  // namespace VEK::Objects
