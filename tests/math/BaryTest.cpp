/*
 * Checks barycentric points, whose three weights sum to one, and barycentric vectors, whose
 * components sum to zero. The tests cover how constructors and setters restore that sum, how a
 * point is classified against the triangle and projected onto it, and what arithmetic and bad
 * indices give.
 */
#include "support/ErrorLog.h"
#include "support/Matchers.h"
#include "vek/math/BaryPoint.h"
#include "vek/math/BaryVector.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

template <class Bary>
vec3<float> Weights(const Bary& b) {
    return {b[0], b[1], b[2]};
}

auto HasWeights(double a, double b, double c) {
    return testing::ResultOf([](const auto& bary) { return Weights(bary); },
                             Near(vec3(a, b, c), 1e-6));
}

TEST(BaryPoint, WeightsAreScaledToSumToOne) {
    EXPECT_THAT(BaryPoint(), HasWeights(0, 0, 1));
    EXPECT_THAT(BaryPoint(2.0f, 2.0f, 4.0f), HasWeights(0.25, 0.25, 0.5));
    EXPECT_THAT(BaryPoint(2, 2, 4), HasWeights(0.25, 0.25, 0.5));
    // These weights sum to 0 and cannot be scaled, so the third is replaced by 1 - 1 + 1 = 1.
    EXPECT_THAT(BaryPoint(1.0, -1.0, 0.0), HasWeights(1, -1, 1));
    EXPECT_THAT(BaryPoint::Center(), HasWeights(1 / 3.0, 1 / 3.0, 1 / 3.0));

    BaryPoint p(0.2f, 0.3f);
    // Setting C keeps B and lets A take the rest: 1 - 0.3 - 0.1 = 0.6.
    p.C(0.1f);
    EXPECT_THAT(p, HasWeights(0.6, 0.3, 0.1));
}

TEST(BaryPoint, ASideRunsFromItsCornerToTheNext) {
    for (int side = 0; side < 3; ++side) {
        const BaryPoint p(side, 0.25f);
        EXPECT_EQ(p, BaryPoint::Interpolate(BaryPoint(side), BaryPoint((side + 1) % 3), 0.25f));
        EXPECT_EQ(p[side], 0.75f);
        EXPECT_TRUE(p.IsEdge() && p.NearlyInsideTriangle(0));
        EXPECT_FALSE(p.InsideTriangle() || p.OutsideTriangle());
    }
    BaryPoint p(5, 0.25f);
    p.SetSide(5, 0.5f);
    EXPECT_THAT(p, HasWeights(0.25, 0, 0.75));
    EXPECT_TRUE(BaryPoint::Center().InsideTriangle());
    EXPECT_TRUE(BaryPoint(0.6f, 0.5f).OutsideTriangle());
    EXPECT_TRUE(BaryPoint(0.6f, 0.5f).NearlyInsideTriangle(0.2f));
}

TEST(BaryPoint, ProjectionsBreakTiesTowardsTheLowerCorner) {
    EXPECT_EQ(BaryPoint(0.4f, 0.4f).ClosestCorner(), 0);
    EXPECT_EQ(BaryPoint(0.25f, 0.375f).ClosestCorner(), 1);
    EXPECT_THAT(BaryPoint(0.25f, 0.25f).ProjectToCorner(), HasWeights(0, 0, 1));
    // The smallest weight is dropped and the others are rescaled. A and B tie at 0.25, so A goes,
    // and 0.25 / 0.75 leaves a third for B.
    EXPECT_THAT(BaryPoint(0.25f, 0.25f).ProjectToSide(), HasWeights(0, 1 / 3.0, 2 / 3.0));
    EXPECT_THAT(BaryPoint(0.6f, 0.1f).ProjectToSide(), HasWeights(2 / 3.0, 0, 1 / 3.0));
    EXPECT_THAT(BaryPoint(0.6f, 0.3f).ProjectToSide(), HasWeights(2 / 3.0, 1 / 3.0, 0));
}

TEST(BaryPoint, AToleranceIsStrictAndCoversTheThirdWeight) {
    const BaryPoint p(0.25f, 0.25f);
    // The difference must be less than the tolerance, so with 0 a point does not even equal
    // itself.
    EXPECT_FALSE(p.Equals(p, 0));
    EXPECT_TRUE(p.Equals(BaryPoint(0.35f, 0.15f), 0.15f));
    // A and B differ by 0.1, but C differs by 0.2.
    EXPECT_FALSE(p.Equals(BaryPoint(0.35f, 0.35f), 0.15f));
}

TEST(BaryVector, ComponentsSumToZero) {
    BaryVector v(1, 2, 3);
    // The mean, 2, is taken off each component.
    EXPECT_THAT(v, HasWeights(-1, 0, 1));
    v.C(3);
    // C rises by 2, so A and B each fall by 1.
    EXPECT_THAT(v, HasWeights(-2, -1, 3));

    const BaryPoint p(0.5f, 0.25f), q(0.125f, 0.75f);
    EXPECT_EQ(q + (p - q), p);
    EXPECT_EQ(p - (p - q), q);
    EXPECT_EQ(p - p, BaryVector::Zero());
    EXPECT_THAT(BaryPoint::Average(p, q), HasWeights(0.3125, 0.5, 0.1875));
}

TEST(BaryVector, ABadIndexIsReported) {
    const ErrorLog log;
    EXPECT_EQ(BaryPoint(0.5f, 0.25f)[3], 0);
    EXPECT_EQ(BaryVector(0.5f, 0.25f)[-1], 0);
    EXPECT_THAT(log.Messages(), ElementsAre(L"index out of range", L"index out of range"));
}

}  // namespace
}  // namespace VEK::Objects
