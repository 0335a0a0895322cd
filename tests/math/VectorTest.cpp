/*
 * Checks the small vector types in float and double: layout, arithmetic by component, comparison,
 * normalizing and the scalar helpers. Particular care goes to operands of mixed precision, where
 * the left one decides the type of the result and the moment of rounding decides its value.
 */
#include "vek/math/Vector.h"

#include <limits>
#include <vector>

#include "support/Matchers.h"
#include "vek/math/Constants.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

static_assert(sizeof(vec2<int>) == 8 && sizeof(vec3<float>) == 12 && sizeof(vec4<double>) == 32);
static_assert(std::is_trivially_copyable_v<vec3<float>>);
// Going from double to float loses digits, so it has to be written out.
static_assert(!std::is_convertible_v<vec3<double>, vec3<float>>);
static_assert(all(cross(vec3(1, 0, 0), vec3(0, 1, 0)) == vec3(0, 0, 1)));
// kFloatTurn is two pi rounded to float, which puts it slightly above the double value.
static_assert(kUnbounded == 6981463572480.0 && kFloatTurn == 6.2831854820251465);

template <class T>
class Vectors : public testing::Test {};
TYPED_TEST_SUITE(Vectors, Precisions);

TYPED_TEST(Vectors, ArithmeticWorksComponentByComponent) {
    using V = vec3<TypeParam>;
    const V a(1, -2, 3), b(4, 5, -6);
    const std::vector<V> results = {a + b,
                                    a - b,
                                    a * b,
                                    2 * a,
                                    a / 4,
                                    a + 1,
                                    a - 1,
                                    -a,
                                    abs(a),
                                    componentMin(a, b),
                                    componentMax(a, b)};
    const std::vector<V> expected = {{5, 3, -3},         {-3, -7, 9}, {4, -10, -18}, {2, -4, 6},
                                     {0.25, -0.5, 0.75}, {2, -1, 4},  {0, -3, 2},    {-1, 2, -3},
                                     {1, 2, 3},          {1, -2, -6}, {4, 5, 3}};
    EXPECT_THAT(results, testing::Pointwise(Near(0), expected));

    const vec4<TypeParam> c(a, 7);
    EXPECT_EQ(dot(a, b), -24);
    EXPECT_EQ(dot(c, c), 63);
    EXPECT_EQ(length(vec2<TypeParam>(3, 4)), 5);
    EXPECT_EQ((swizzle<3, 0, 1, 2>(c)), vec4<TypeParam>(7, 1, -2, 3));
}

TYPED_TEST(Vectors, ComparisonIsExactForEachComponent) {
    using V = vec3<TypeParam>;
    const auto nan = std::numeric_limits<TypeParam>::quiet_NaN();
    // The two zeros are equal, and NaN differs from itself, so a vector that holds one does not
    // equal its own copy.
    const vec3<bool> equal = V(0.0, nan, 1) == V(-0.0, nan, 1);
    EXPECT_TRUE(equal.x && !equal.y && equal.z);
    EXPECT_FALSE(all(equal));
}

TYPED_TEST(Vectors, NormalizingLeavesZeroAlone) {
    using V = vec3<TypeParam>;
    EXPECT_THAT(NormalizeVec3(V(3, 0, 4)), Near(vec3(0.6, 0.0, 0.8), 1e-7));
    // Dividing by a length of zero would give NaN.
    EXPECT_EQ(NormalizeVec3(V()), V());
}

TEST(MixedPrecision, WorksInDoubleAndRoundsOnce) {
    const vec3<float> single(1e8f, 0, 0);
    const vec3<double> precise(1e8 + 0.5, 0, 0);
    // Floats near 1e8 are 8 apart, so rounding precise before the subtraction would lose the 0.5
    // and give 0.
    EXPECT_EQ(single - precise, vec3<float>(-0.5f, 0, 0));
    EXPECT_EQ(precise - single, vec3<double>(0.5, 0, 0));
    EXPECT_EQ(dot(precise, vec3<float>(2, 1, 1)), 2e8 + 1);
    // Each product is rounded to float before the sum.
    EXPECT_EQ(dot(vec3<float>(1, -1, 0), vec3<double>(1e8 + 0.5, 1e8, 0)), 0);
}

TEST(Scalars, HalvesRoundUp) {
    EXPECT_EQ(RoundHalfUp(1.5f), 2);
    // Halves go towards positive infinity, as with floor(x + 0.5): -1.5 gives floor(-1) = -1, and
    // -1.6 gives floor(-1.1) = -2.
    EXPECT_EQ(RoundHalfUp(-1.5f), -1);
    EXPECT_EQ(RoundHalfUp(-1.6f), -2);
    // Negative zero compares equal to zero, so the sign bit itself is tested.
    EXPECT_FALSE(std::signbit(AbsFloat(-0.0f)));
}

}  // namespace
}  // namespace VEK::Objects
