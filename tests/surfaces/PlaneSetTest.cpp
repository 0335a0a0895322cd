/*
 * Covers sets of up to eight planes, the list of planes and the table of clipping planes. The sets
 * exist in two precisions and convert into each other, and the tests follow what crosses over:
 * coefficients, flags and farthest corners, but not world boxes or device planes. Offsets and
 * Corners turn a set into plain numbers for comparison, and Numbered makes planes that can be told
 * apart by their offset. Object counts taken before and after show who frees what.
 */
#include <span>

#include "support/Matchers.h"
#include "support/TestAllocator.h"
#include "vek/strings/Intern.h"
#include "vek/surfaces/AClippingPlanes.h"
#include "vek/surfaces/PlaneList.h"
#include "vek/surfaces/XPlaneSet.h"
#include "vek/traversal/ALocale.h"
#include "vek/traversal/GridLocaleStrategy.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Planes x = -first, x = -(first + 1) and so on, all facing `normalX`.
template <class T>
XPlaneSet<T> Numbered(int count, int first, T normalX = 1) {
    // This vector is gone once the function returns, so the set has to hold copies of the planes.
    std::vector<XPlane<T>> planes(count);
    for (int i = 0; i < count; ++i) planes[i].Set(normalX, 0, 0, static_cast<T>(first + i));
    return {count, planes.data()};
}

// Reads the full eight slots whatever the plane count, so leftovers behind the count show up as
// well; an unused slot has offset 0.
std::vector<double> Offsets(const APlaneSetBase& set) {
    const XPlaneSet<double> planes(set);
    std::vector<double> offsets;
    for (int i = 0; i < APlaneSetBase::kMaxPlanes; ++i) offsets.push_back(planes.Plane(i).D());
    return offsets;
}

// Limited to the plane count, unlike Offsets. A float set passed here is converted first and
// brings its stored corners along.
std::vector<int> Corners(const XPlaneSet<double>& set) {
    return {set.FarthestCorners(), set.FarthestCorners() + set.PlaneCount()};
}

TEST(PlaneSet, CountAndMaskStayInRange) {
    EXPECT_EQ(Numbered<float>(10, 0).PlaneCount(), 8);
    EXPECT_EQ(Numbered<float>(10, 0).PlaneEnables(), 0xFF);
    EXPECT_EQ(XPlaneSet<float>(-1, nullptr).PlaneEnables(), 0);

    XPlaneSet<float> set(3, nullptr);
    // Both counts are out of range and leave the 3 in place. Of mask 0xFFFD just the bits 0 and 2
    // fall within three planes, hence 2 enabled.
    for (const int count : {9, -1}) set.PlaneCount(count);
    set.PlaneEnableMask(0xFFFD);
    EXPECT_EQ(set.EnabledPlaneCount(), 2);
    // Indices 0 and 15 clear their bits, turning 0xFFFD into 0x7FFC, and the other three must do
    // nothing. Enabling 1 then gives 0x7FFE.
    for (const int index : {0, 15, 16, 32, -1}) set.PlaneEnabled(index, false);
    set.PlaneEnabled(1, true);
    EXPECT_EQ(set.PlaneEnables(), 0x7FFE);
    // Bit 1 is set, so an index wrapped to 33 - 32 = 1 would wrongly answer true.
    EXPECT_FALSE(set.PlaneEnabled(33));

    // Index 8 is one past the end. Writing through what it returns must not reach the eight real
    // planes.
    set.Plane(8).Set(0, 1, 0, 9);
    set.UpdateFarthestCorner(8);
    EXPECT_THAT(Offsets(set), testing::Each(0));
}

TEST(PlaneSet, FarthestCornersAreKeptUntilUpdated) {
    const XPlane<double> planes[] = {{1, -1, 0, 0}, {-1, -1, -1, 0}, {-1e-60, 1, -1, 0}};
    XPlaneSet<double> set(3, planes);
    // A corner is a sum of 1 for x, 2 for y and 4 for z, each counted where the coefficient is not
    // negative: (1, -1, 0) gives 1 + 4 = 5. The third plane gives 3 because -1e-60 rounds to zero
    // in single precision.
    EXPECT_THAT(Corners(set), ElementsAre(5, 0, 3));
    // Changing a plane leaves its stored corner stale, even in a converted copy, until
    // UpdateFarthestCorner is called for that index.
    set.Plane(1).Set(1, 1, 1, 0);
    EXPECT_THAT(Corners(XPlaneSet<float>(set)), ElementsAre(5, 0, 3));
    set.UpdateFarthestCorner(1);
    EXPECT_THAT(Corners(set), ElementsAre(5, 7, 3));
}

TEST(PlaneSet, AnotherPrecisionTakesTheRawCoefficientsAlone) {
    const int liveBefore = XPlaneSet<float>::NetObjectCount();
    XPlaneSet<double> source = Numbered<double>(2, 5);
    // Leaves a normal of length 3. The conversion must pass it on as it is, without scaling it to
    // a unit.
    source.Plane(1)[0] = 3;
    source.Plane(1).SetWorldBox(SBox3(0, 0, 0, 1, 0, 0));

    XPlaneSet<float> single(source);
    EXPECT_EQ(single.Planes()[1].Coefficients(), vec4<float>(3, 0, 0, 6));
    EXPECT_EQ(single.Plane(1).Range(), 0);
    // A copy in the same precision keeps the box and its range, while the conversion above drops
    // both.
    EXPECT_EQ(XPlaneSet<double>(source).Plane(1).Range(), 50);
    EXPECT_EQ(single.GetSingle(), &single);
    EXPECT_EQ(single.GetDouble(), nullptr);
    EXPECT_EQ(single.CurObjectCount(), liveBefore + 1);
    for (const wchar_t* name : {L"XPlaneSet<float>", L"APlaneSetBase", L"ARefCounted"}) {
        EXPECT_NE(single.GetInterface(Intern(name)), nullptr);
    }

    // Assigning through the base changes the contents but not the precision of the target.
    static_cast<APlaneSetBase&>(single) = source;
    EXPECT_EQ(single.GetDouble(), nullptr);
}

TEST(PlaneSet, DevicePlanesHaveOneOwner) {
    const int liveBefore = Surface<float>::NetObjectCount();
    {
        XPlaneSet<double> source, target;
        auto* const planes = new XPlane<float>[3];
        source.DevicePlanes(planes);
        // Handing over the array the set already owns must not free it, and neither must the
        // self-assignment below.
        source.DevicePlanes(planes);
        source.DeviceSceneStamp(7);
        source = std::as_const(source);
        // A copy starts without device planes and the source keeps its own.
        EXPECT_EQ(XPlaneSet<double>(source).DevicePlanes(), nullptr);

        target.DevicePlanes(new XPlane<float>[2]);
        // Assignment frees the target's two planes and moves the array and its stamp over, leaving
        // the source empty. Three planes are alive, and the end of the scope frees them once.
        target = source;
        EXPECT_EQ(target.DevicePlanes(), planes);
        EXPECT_EQ(target.DeviceSceneStamp(), 7);
        EXPECT_EQ(source.DevicePlanes(), nullptr);
        EXPECT_EQ(Surface<float>::NetObjectCount(), liveBefore + 3);
    }
    EXPECT_EQ(Surface<float>::NetObjectCount(), liveBefore);
}

TEST(PlaneSet, CombiningAppendsPlanesFlagsAndCorners) {
    XPlaneSet<float> a = Numbered<float>(3, 10);
    XPlaneSet<double> b = Numbered<double>(2, 20, -1);
    a.PlaneEnableMask(0x15);
    b.PlaneEnableMask(0x1);
    // Asked of a alone, so the result needs the right corners from a set that was queried before
    // and from one that was not.
    a.FarthestCorners();
    const AutoPtr both = APlaneSetBase::CombinePlanes(&a, &b);
    ASSERT_TRUE(both->IsDoublePrecision());
    // Bits 0 and 2 of a's mask count; bit 4 lies beyond its three planes and must not leak into
    // b's part. b's bit 0 moves up by three: 5 + 8 = 0x0D.
    EXPECT_EQ(both->PlaneEnables(), 0x0D);
    EXPECT_THAT(Offsets(*both), ElementsAre(10, 11, 12, 20, 21, 0, 0, 0));
    EXPECT_THAT(Corners(*both->GetDouble()), ElementsAre(7, 7, 7, 6, 6));

    EXPECT_EQ(APlaneSetBase::CombinePlanes(&a, &a), &a);
    EXPECT_EQ(APlaneSetBase::CombinePlanes(&a, nullptr), &a);
    EXPECT_EQ(APlaneSetBase::CombinePlanes(nullptr, &b), &b);
}

TEST(PlaneSet, CombiningTooManyKeepsTheFirstCount) {
    XPlaneSet<float> a = Numbered<float>(5, 10), b = Numbered<float>(5, 20);
    const AutoPtr both = APlaneSetBase::CombinePlanes(&a, &b);
    EXPECT_FALSE(both->IsDoublePrecision());
    // Ten planes do not fit into eight slots. The first three of b fill the rest and their flags
    // are set, yet the count stays at a's 5.
    EXPECT_EQ(both->PlaneCount(), 5);
    EXPECT_EQ(both->PlaneEnables(), 0xFF);
    EXPECT_THAT(Offsets(*both), ElementsAre(10, 11, 12, 13, 14, 20, 21, 22));

    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_EQ(APlaneSetBase::CombinePlanes(&a, &b), nullptr);
    EXPECT_EQ(a.TransformLocale(nullptr, nullptr), nullptr);
}

TEST(PlaneSet, MovesBetweenLocalesBeforeItIsNarrowed) {
    GridLocaleStrategy* const grid = GridLocaleStrategy::MakeStrategy();
    const ALocale* const far = grid->GetLocale({1e8, 0, 0});
    // Floats near 1e8 are 8 apart, so the 0.25 survives only if the move to the far locale is done
    // in double before narrowing.
    const XPlane<double> plane(1, 0, 0, -1e8 - 0.25);
    const XPlaneSet<double> world(1, &plane);

    const AutoPtr local = world.TransformLocale(nullptr, far);
    EXPECT_EQ(local->Plane(0).Coefficients(), vec4<float>(1, 0, 0, -0.25f));
    // Unused slots are moved too: offset 0 becomes 1e8.
    EXPECT_EQ(local->Plane(7).D(), 1e8f);
    EXPECT_EQ(AutoPtr(local->TransformLocale(far, nullptr))->Plane(0).D(), -1e8f);
    EXPECT_EQ(AutoPtr(local->TransformLocale(far, far))->Plane(0).D(), -0.25f);
    grid->Delete();
}

TEST(PlaneList, KeepsWholePlanesAndFindsThemByCoefficients) {
    XPlane<float> drawable(0, 0, 1, 2);
    drawable.SetWorldBox(SBox3(0, 0, 0, 1, 0, 0));
    PlaneList list;
    list.Add(drawable);
    // Inserting at the front leaves the offsets as 3, 2, 1, 0 with the drawable plane last.
    // Removing 2 brings that plane to index 3.
    for (int i = 0; i < 4; ++i) list.Insert(0, XPlane<float>(0, 1, 0, static_cast<float>(i)));
    EXPECT_TRUE(list.Remove(XPlane<float>(0, 1, 0, 2)));

    const PlaneList copy = list;
    // The plane sought has no box, so the match rests on the coefficients, while the stored plane
    // still has its range.
    EXPECT_EQ(copy.IndexOf(XPlane<float>(0, 0, 1, 2)), 3);
    EXPECT_EQ(copy[3].Range(), 50);
    // The slot behind the last plane is reset after the removal.
    EXPECT_EQ(list.Data()[4], XPlane<float>());
}

TEST(ClippingPlanes, StartOffAndCopyEveryEntry) {
    AClippingPlanes table;
    table.Planes()[15] = {{0, 1, 0, 2}, true};
    const AClippingPlanes copy = table;
    // Covers the entries before the one that was set; entry 15 is checked after the loop.
    for (const _ClippingPlane& entry : std::span(copy.Planes(), 15)) {
        EXPECT_EQ(entry.plane, vec4<float>(1, 0, 0, 0));
        EXPECT_FALSE(entry.enabled);
    }
    EXPECT_TRUE(copy.Planes()[15].enabled);
}

}  // namespace
}  // namespace VEK::Objects
