/*
 * Checks GridLocaleStrategy, which divides the world into cells and gives each a locale with an
 * origin of its own, and the ALocaleStrategy functions that carry matrices, points and boxes from
 * one locale to another. A null locale stands for the world. The GridLocales tests ask which cell
 * a point falls in, from the usual case out to the limits of double. The LocaleChanges tests take
 * random motions and locales and compare world positions, computed in double, before and after a
 * change. Size and origin of a grid have to be set before its first locale is made.
 */
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "support/ErrorLog.h"
#include "support/Matchers.h"
#include "support/TestAllocator.h"
#include "vek/strings/Intern.h"
#include "vek/traversal/GridLocaleStrategy.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using Point = vec3<double>;
using Strategy = std::unique_ptr<GridLocaleStrategy, decltype([](IDelete* s) { s->Delete(); })>;

/// Float coordinates of the size of a cell are this exact.
constexpr double kLocalPrecision = 0.02;

Point Apply(const mat4<double>& m, const Point& point) {
    // The division by w lets this serve projections and scaled matrices as well as plain motions.
    const vec4<double> image = m * vec4<double>(point, 1);
    return image.xyz() / image.w;
}

/// Where a matrix that leads to `locale` puts a point in the world.
Point InWorld(const ADevMatrix* m, const ALocale* locale, const Point& point) {
    // A null matrix counts as the identity. The origin is added in double, after the float matrix
    // has done its part.
    return (m ? Apply(mat4<double>(m->Matrix()), point) : point) + OriginOf(locale);
}

TEST(GridLocales, ACellIncludesItsLowerFaces) {
    const Strategy grid(GridLocaleStrategy::MakeStrategy());
    // Cells are 10000 wide by default and centred on multiples of that, so the one about 0 holds
    // -5000 but not 5000.
    const std::pair<double, double> cases[] = {
        {4999, 0}, {5000, 10000}, {-5000, 0}, {-5001, -10000}};
    for (const auto& [x, origin] : cases) {
        EXPECT_EQ(grid->GetLocale({x, 0, x})->LocaleOrigin(), Point(origin, 0, origin));
    }
    ALocale* const locale = grid->GetLocale({10001, 2, 3});
    EXPECT_EQ(grid->GetLocale({9000, -2, -3}), locale);
    // The matrix is scaled as a whole, w included: (1, 2, 3) becomes (30003, 6, 9) with w = 3,
    // which is (10001, 2, 3) again. Without the division by w it would land in another cell.
    EXPECT_EQ(grid->GetLocale(mat4<double>::Translation({10000, 0, 0}) * 3, {1, 2, 3}), locale);
    EXPECT_EQ(&locale->LocaleStrategy(), grid.get());
}

TEST(GridLocales, TheLatticePassesThroughItsOriginOrHalfACellOff) {
    const Point origin(1030, -470, 0);
    const Strategy through(GridLocaleStrategy::MakeStrategy(100, origin, false));
    const Strategy off(GridLocaleStrategy::MakeStrategy(100, origin, true));
    // The first lattice has a cell centred on the origin, so 49 further on is still inside its
    // half width of 50. The second has a corner there, and since lower faces belong to a cell, the
    // origin falls in the one centred 50 higher.
    EXPECT_EQ(through->GetLocale(origin + 49)->LocaleOrigin(), origin);
    EXPECT_EQ(off->GetLocale(origin)->LocaleOrigin(), origin + 50);
    EXPECT_EQ(off->Origin(), origin);
}

TEST(GridLocales, DistantCellsAreMergedIntoBlocks) {
    const Strategy grid(GridLocaleStrategy::MakeStrategy(1));
    // Each axis is merged by itself. The first coordinate is just short of 2^29 and keeps a single
    // cell. The second is in a block of 2 cells, whose middle is 0.5 past the first. The third is
    // in a block of 2^(31 - 28) = 8 cells, numbered 0 to 7 from 2^31, with its middle at 3.5.
    EXPECT_EQ(grid->GetLocale({0x1p29 - 1, 0x1p29, 0x1p31 + 7})->LocaleOrigin(),
              Point(0x1p29 - 1, 0x1p29 + 0.5, 0x1p31 + 3.5));
    EXPECT_EQ(grid->GetLocale({0, std::numeric_limits<double>::quiet_NaN(), 0}), nullptr);
    EXPECT_EQ(grid->GetLocale({std::numeric_limits<double>::infinity(), 0, 0}), nullptr);
}

// Cells count from the one centred within half a cell of the world's origin (at 30 for the
// lattice through 1030 with cells of 100), each axis by itself. From 2^29 cells
// out, blocks of 2^(k - 28) cells for distances in [2^k, 2^(k + 1)), numbered from multiples of
// their length; at each power of two a locale keeps only half a cell: inside it on the positive
// side, beyond it on the negative side (and at -2^29 also the cell inside).
TEST(GridLocales, FarCellsMergeIntoBlocksThatDoubleAtEachPowerOfTwo) {
    const Strategy unit(GridLocaleStrategy::MakeStrategy(1));
    const Strategy wide(GridLocaleStrategy::MakeStrategy(100, {1030, 0, 0}, false));
    // The length of a block follows the point's distance, not the number of its cell. At 2^30 -
    // 0.5 the point already rounds to cell 2^30, but its distance is still below 2^30, so it gets
    // a block of 2 with its middle at 2^30 + 0.5. From 2^30 on the blocks have 4 cells and the
    // middle moves to 2^30 + 1.5. For 1e15 a block has 2^21 cells, starts at 999999999574016 and
    // has its middle 1048575.5 further on.
    const struct {
        GridLocaleStrategy& grid;
        double x, origin;
    } cases[] = {
        {*unit, 0x1p29 - 0.75, 0x1p29 - 1},
        {*unit, 0x1p29 - 0.5, 0x1p29},
        {*unit, 0x1p29 - 0.25, 0x1p29},
        {*unit, 0x1p29, 0x1p29 + 0.5},
        {*unit, 0x1p29 + 1.25, 0x1p29 + 0.5},
        {*unit, 0x1p29 + 1.5, 0x1p29 + 2.5},
        {*unit, 0x1p30 - 0.75, 0x1p30 - 1.5},
        {*unit, 0x1p30 - 0.5, 0x1p30 + 0.5},
        {*unit, 0x1p30, 0x1p30 + 1.5},
        {*unit, 0x1p30 + 3.25, 0x1p30 + 1.5},
        {*unit, 0x1p30 + 3.5, 0x1p30 + 5.5},
        {*unit, 1e15, 1000000000622591.5},
        {*unit, -0x1p29 + 0.25, -0x1p29},
        {*unit, -0x1p29, -0x1p29 + 0.5},
        {*unit, -0x1p29 - 0.5, -0x1p29 + 0.5},
        {*unit, -0x1p29 - 0.75, -0x1p29 - 1.5},
        {*unit, -0x1p30 + 0.25, -0x1p30 + 0.5},
        {*unit, -0x1p30, -0x1p30 + 1.5},
        {*unit, -0x1p30 - 0.5, -0x1p30 + 1.5},
        {*unit, -0x1p30 - 0.75, -0x1p30 - 2.5},
        {*wide, 30 + 100 * (0x1p29 - 0.25), 30 + 100 * 0x1p29},
        {*wide, 30 + 100 * 0x1p29, 30 + 100 * (0x1p29 + 0.5)},
    };
    for (const auto& [grid, x, origin] : cases) {
        // Hexadecimal keeps the fractions visible. In the usual six digits, neighbouring cases
        // would print alike.
        SCOPED_TRACE(testing::Message() << std::hexfloat << "x " << x);
        EXPECT_EQ(grid.GetLocale({x, 0.25, -0.25})->LocaleOrigin(), Point(origin, 0, 0));
    }
    // A far locale is a box: long along the far axis, one cell across the others.
    ALocale* const far = unit->GetLocale({0x1p29, 0.4, 0});
    EXPECT_EQ(unit->GetLocale({0x1p29 + 1.25, -0.4, 0}), far);
    EXPECT_NE(unit->GetLocale({0x1p29, 0.6, 0}), far);
}

bool IsFinite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TEST(GridLocales, ASizeOrAnOriginThatIsNotFiniteIsRefused) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(kInf), nullptr);
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(kNaN), nullptr);
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(100, {kNaN, 0, 0}, false), nullptr);
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(100, {0, -kInf, 0}, true), nullptr);

    const Strategy grid(GridLocaleStrategy::MakeStrategy());
    EXPECT_FALSE(grid->SetCellSize(kInf));
    EXPECT_FALSE(grid->SetOrigin({kNaN, 0, 0}, false));
    EXPECT_FALSE(grid->SetOrigin({kInf, 0, 0}, false));
    EXPECT_FALSE(grid->SetOrigin({0, 0, -kInf}, true));
    // A refused value leaves the defaults in force, so the grid still works as if nothing had been
    // asked.
    EXPECT_EQ(grid->CellSize(), 10000);
    EXPECT_EQ(grid->Origin(), Point());
    ALocale* const usual = grid->GetLocale({1, 2, 3});
    ASSERT_NE(usual, nullptr);
    EXPECT_EQ(usual->LocaleOrigin(), Point());

    // A finite origin far beyond the cell size still puts a cell's centre on it.
    const Strategy fine(GridLocaleStrategy::MakeStrategy(0.5, {DBL_MAX, 0, -DBL_MAX}, false));
    ASSERT_NE(fine, nullptr);
    ALocale* const locale = fine->GetLocale({0.1, 0.2, -0.2});
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->LocaleOrigin(), Point());
}

// No locale has an origin that is not finite: a point whose cell cannot be numbered, or whose
// cell's centre lies beyond the doubles, belongs to the world.
TEST(GridLocales, APointWhoseCellHasNoFiniteCentreBelongsToTheWorld) {
    const Strategy usual(GridLocaleStrategy::MakeStrategy());
    const Strategy half(GridLocaleStrategy::MakeStrategy(0.5));
    const Strategy tiny(GridLocaleStrategy::MakeStrategy(DBL_MIN));
    const Strategy huge(GridLocaleStrategy::MakeStrategy(DBL_MAX, {-DBL_MAX / 4, 0, 0}, false));
    // Each case overflows at a different step. With cells of 0.5 the number of the cell at 1e308
    // would be 2e308, too large for a double, while 1e300 still has one. With cells of DBL_MIN
    // even 1e6 has none, though DBL_MIN * 3 is simply cell 3. In the huge grid the distance from
    // the origin is already 1.25 * DBL_MAX.
    const struct {
        const char* name;
        GridLocaleStrategy& grid;
        Point point;
        bool world;
    } cases[] = {{"centre past DBL_MAX", *usual, {DBL_MAX, 0, 0}, true},
                 {"centre past -DBL_MAX", *usual, {0, -DBL_MAX, 0}, true},
                 {"cell number past DBL_MAX", *half, {1e308, 0, 0}, true},
                 {"tiny cells", *tiny, {1e6, 0, 0}, true},
                 {"tiny cells near the origin", *tiny, {0, 0, DBL_MIN * 3}, false},
                 {"half cells far out", *half, {1e300, 0, 0}, false},
                 {"distance past DBL_MAX", *huge, {DBL_MAX, 0, 0}, true}};
    for (const auto& [name, grid, point, world] : cases) {
        SCOPED_TRACE(name);
        ALocale* const locale = grid.GetLocale(point);
        EXPECT_EQ(locale == nullptr, world);
        // A point that gets a locale must get one with a finite origin, or every position relative
        // to it would be lost.
        if (locale) {
            EXPECT_TRUE(IsFinite(locale->LocaleOrigin())) << locale->LocaleOrigin().x;
        }
    }
}

TEST(GridLocales, TheGridIsFixedOnceALocaleExists) {
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(0), nullptr);
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(-1, {}, false), nullptr);

    const Strategy grid(GridLocaleStrategy::MakeStrategy(100, {}, true));
    grid->GetLocale(Point());
    // Locales that were handed out keep their origins, so a change of the grid now would no longer
    // match them.
    EXPECT_FALSE(grid->SetCellSize(200) || grid->SetOrigin({1, 2, 3}, false));
    EXPECT_EQ(grid->CellSize(), 100);

    const Strategy clone(dynamic_cast<GridLocaleStrategy*>(grid->Clone()));
    EXPECT_EQ(clone->CellSize(), 100);
    // The clone copies the settings but not the locales, so it can still be changed. Its lattice
    // remains half a cell off, which puts the first centre at 100 for cells of 200.
    EXPECT_TRUE(clone->SetCellSize(200));
    EXPECT_EQ(clone->GetLocale(Point())->LocaleOrigin(), Point(100, 100, 100));
}

TEST(GridLocales, StrategiesComeFromTheRegisteredPrototype) {
    const ErrorLog log;
    EXPECT_TRUE(GridLocaleStrategy::Shutdown());
    // Only the first call finds a prototype to remove. Without it no strategy can be made, and the
    // attempt reports one error.
    EXPECT_FALSE(GridLocaleStrategy::Shutdown());
    EXPECT_EQ(GridLocaleStrategy::MakeStrategy(), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
    // The prototype has to be back before this test ends, since the other tests make their
    // strategies from it. A second Initialize does no harm.
    EXPECT_TRUE(GridLocaleStrategy::Initialize() && GridLocaleStrategy::Initialize());

    const Strategy grid(GridLocaleStrategy::MakeStrategy());
    ALocale* const locale = grid->GetLocale(Point());
    EXPECT_EQ(grid->ClassName(), Intern(L"VEK.Objects.GridLocaleStrategy"));
    EXPECT_EQ(grid->GetInterface(Intern(L"VEK.Objects.ALocaleStrategy")), grid.get());
    EXPECT_EQ(locale->ClassName(), Intern(L"VEK.Objects.GridLocaleStrategy::GridLocale"));
    EXPECT_EQ(locale->GetInterface(Intern(L"VEK.Objects.ALocale")), locale);
}

TEST(GridLocales, RacingThreadsGetTheSameLocales) {
    const Strategy grid(GridLocaleStrategy::MakeStrategy(1));
    std::array<std::vector<ALocale*>, 4> seen;
    {
        // The threads are joined at the end of this block, so the lists are complete before they
        // are compared. Each thread fills only its own.
        std::vector<std::jthread> threads;
        for (auto& locales : seen) {
            threads.emplace_back([&] {
                // Cells are 1 wide, so every step asks for a new locale, and whichever thread
                // comes first has to create it for all of them.
                for (int i = 0; i < 1000; ++i) locales.push_back(grid->GetLocale(Point(i, 0, 0)));
            });
        }
    }
    EXPECT_THAT(seen, testing::Each(seen[0]));
}

TEST(GridLocales, SurviveAnyAllocationFailure) {
    SweepAllocationFailures([] {
        const Strategy grid(GridLocaleStrategy::MakeStrategy(100));
        // The strategy itself may be what could not be made. There is nothing more to check then.
        if (!grid) return;
        const ALocale* const far = grid->GetLocale({1000, 0, 0});
        ALocale* result = nullptr;
        const ADevMatrix twice = ALocaleStrategy::Multiply(nullptr, far, nullptr, far, result);
        // Whichever locale the product ends up with, matrix and locale together must come to twice
        // the far origin. A locale that could not be made must not cost the offset it would have
        // carried.
        EXPECT_EQ(InWorld(&twice, result, {}), 2 * OriginOf(far));
        // The result may well be null here, so nothing is asked of it. The pointer only gives it
        // back.
        const AutoPtr moved =
            ALocaleStrategy::CalculateTransform(&SharedMatrix::Identity(), far, nullptr);
    });
}

/// A shifted grid, on which the sum of two origins is no origin.
class LocaleChanges : public testing::Test {
protected:
    const ALocale* AnyLocale() {
        // The null locale is mixed in so that changes to and from the world are covered too.
        return mRandom.Integer(0, 3) == 0 ? nullptr : mGrid->GetLocale(mRandom.Point(3e4));
    }

    ADevMatrix AnyMotion() {
        ADevMatrix m = ADevMatrix::Rotation(mRandom.Integer(0, 2), mRandom.Number(-3, 3));
        m.Offset(vec3<float>(mRandom.Point(2e4)));
        return m;
    }

    RandomSource<> mRandom;
    // Centres lie at x = 6234 plus multiples of 10000. Two of them add up to 12468 plus such
    // multiples, which is 3766 short of the next centre, so a product has to keep a remainder in
    // its matrix.
    Strategy mGrid{GridLocaleStrategy::MakeStrategy(10000, {1234, -987, 55}, true)};
};

TEST_F(LocaleChanges, ProductsKeepWorldPositions) {
    for (int round = 0; round < 400; ++round) {
        const ADevMatrix first = AnyMotion(), second = AnyMotion();
        // The two low bits of the round go through all four combinations of a matrix and null.
        const ADevMatrix* const a = round & 1 ? &first : nullptr;
        const ADevMatrix* const b = round & 2 ? &second : nullptr;
        const ALocale *localeA = AnyLocale(), *localeB = AnyLocale();
        const Point point = mRandom.Point();

        // The result starts out as a real locale, so a Multiply that forgot to set it to null
        // would be noticed.
        ALocale* result = mGrid->GetLocale(Point());
        const ADevMatrix product = ALocaleStrategy::Multiply(a, localeA, b, localeB, result);
        EXPECT_THAT(InWorld(&product, result, point),
                    Near(InWorld(b, localeB, InWorld(a, localeA, point)), kLocalPrecision));
        ASSERT_EQ(result == nullptr, !localeA && !localeB);
        if (result && b) {
            // With a second matrix, the locale is chosen by where the product's translation ends
            // up, so what remains is at most half a cell of 10000, with 1 to spare for rounding.
            // Without one, only the origins are added up, and the first matrix keeps its own
            // translation.
            EXPECT_THAT(product.Matrix().Row(3).xyz(), Near(Point(), 5001));
        } else if (result) {
            EXPECT_EQ(result, mGrid->GetLocale(OriginOf(localeA) + OriginOf(localeB)));
        }
    }
}

TEST_F(LocaleChanges, InversesLeadBack) {
    for (int round = 0; round < 200; ++round) {
        const ADevMatrix motion = AnyMotion();
        const ADevMatrix* const m = round & 1 ? &motion : nullptr;
        const ALocale* const locale = AnyLocale();
        const Point point = mRandom.Point();
        ALocale* result = nullptr;
        const ADevMatrix inverse = ALocaleStrategy::Invert(m, locale, result);
        // The point goes out through the matrix and its locale and comes back through the inverse
        // and the locale found for it.
        EXPECT_THAT(InWorld(&inverse, result, InWorld(m, locale, point)),
                    Near(point, kLocalPrecision));
    }
}

TEST_F(LocaleChanges, AProjectionLeadsToTheWorld) {
    const ADevMatrix move = ADevMatrix::Translation({1, 2, 0});
    const ADevMatrix projection = ADevMatrix::ComputeFOVProjection(1, 1, 1, 100, true);
    const ALocale* const locale = mGrid->GetLocale(Point());
    ALocale* result = nullptr;
    const ADevMatrix product =
        ALocaleStrategy::Multiply(&move, nullptr, &projection, locale, result);
    EXPECT_EQ(result, nullptr);
    // The point (0, 0, 5) is moved to (1, 2, 5), projected, and then shifted by the locale's
    // origin. The product must do all three by itself, since its result belongs to the world and
    // no origin is added afterwards.
    EXPECT_THAT(InWorld(&product, nullptr, {0, 0, 5}),
                Near(InWorld(&projection, locale, {1, 2, 5}), kLocalPrecision));
}

TEST_F(LocaleChanges, PointsMatricesAndBoxesKeepWorldPositions) {
    for (int round = 0; round < 100; ++round) {
        const ALocale *from = AnyLocale(), *to = AnyLocale();
        const ADevMatrix m = AnyMotion();
        const Point point = mRandom.Point();
        // Moving to another locale changes the coordinates by the difference of the two origins
        // and leaves the place in the world alone.
        const Point there = mGrid->TransformPoint(point, from, to);
        EXPECT_THAT(there + OriginOf(to), Near(point + OriginOf(from), 1e-9));

        const ADevMatrix model = ALocaleStrategy::CalculateTransform(m, from, to);
        EXPECT_THAT(InWorld(&model, to, point), Near(InWorld(&m, from, point), kLocalPrecision));
        const ADevMatrix view = ALocaleStrategy::CalculateViewTransform(from, m, to);
        // A view matrix expects points relative to one locale. The changed view takes them
        // relative to the other, so it must do to the point what the old one does to the same
        // place.
        EXPECT_THAT(InWorld(&view, nullptr, point),
                    Near(InWorld(&m, nullptr, there), kLocalPrecision));

        const AutoPtr shared = New<SharedMatrix>(m);
        const AutoPtr sharedModel = ALocaleStrategy::CalculateTransform(shared.Get(), from, to);
        const AutoPtr sharedView = ALocaleStrategy::CalculateViewTransform(from, shared.Get(), to);
        EXPECT_TRUE(sharedModel->Equals(model) && sharedView->Equals(view));
        // Between equal locales nothing changes, and the very same shared matrix comes back
        // instead of a copy.
        EXPECT_EQ(sharedModel == shared, from == to);

        SBox3 box(point, point + 1), empty;
        ALocaleStrategy::TransformBox(box, from, to);
        // An empty box has no position to move and must stay empty.
        ALocaleStrategy::TransformBox(empty, from, to);
        EXPECT_TRUE(box.Equals(SBox3(there, there + 1), 1e-9) && empty.IsEmpty());
    }
}

TEST_F(LocaleChanges, LocalMatricesStayExactFarFromTheOrigin) {
    const mat3<double> turn({0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1});
    for (int round = 0; round < 50; ++round) {
        // Translations reach the order of 1e9, where neighbouring floats are 64 apart. The origin
        // has to be taken off in double before anything is narrowed, or the tolerance of 0.02 is
        // out of reach.
        const mat4<double> model(turn, mRandom.Point(1e9));
        const Point offset = mRandom.Point(1e9), point = mRandom.Point();
        const ALocale* const locale = mGrid->GetLocale(model, offset);
        const Point world = Apply(model, offset + point);

        // The local matrix takes points counted from the offset, and its results count from the
        // locale's origin, so both numbers that a float has to hold stay small. GlobalizeMatrix
        // needs the same offset to undo this.
        const ADevMatrix local = locale->LocalizeMatrix(model, offset);
        EXPECT_THAT(InWorld(&local, locale, point), Near(world, kLocalPrecision));
        EXPECT_THAT(Apply(locale->GlobalizeMatrix(local, offset), offset + point),
                    Near(world, kLocalPrecision));

        // This view takes the world point to the origin, as turn * world - turn * world is 0. Both
        // checks below therefore expect zero, one for the point relative to the locale and one for
        // the point in the world.
        const mat4<double> view(turn, -(turn * world));
        const ADevMatrix localView = locale->LocalizeViewMatrix(view);
        EXPECT_THAT(InWorld(&localView, nullptr, world - locale->LocaleOrigin()),
                    Near(Point(), kLocalPrecision));
        EXPECT_THAT(Apply(locale->GlobalizeViewMatrix(localView), world),
                    Near(Point(), kLocalPrecision));
    }
}

}  // namespace
}  // namespace VEK::Objects
