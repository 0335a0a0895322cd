#include "vek/surfaces/detail/BoxSection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

#include "vek/math/Constants.h"

// Which faces of the box a point lies on is carried along with it and never measured, so the
// outline does not depend on how the coordinates round.

namespace VEK::Objects::detail {
namespace {

constexpr int kCorners = 8;
constexpr int kEdges = 12;
constexpr int kCornersOfFace = 4;

/// The `SBox3` corners around the bottom face and then around the top, with y up. This order
/// decides where the outline starts, and that of the faces which way it runs.
constexpr int kCornerOrder[kCorners] = {0, 4, 5, 1, 2, 6, 7, 3};
constexpr unsigned kFaceOrder[] = {kMaxYPlane, kMinYPlane, kMaxXPlane,
                                   kMinXPlane, kMaxZPlane, kMinZPlane};

struct BoxPoint {
    vec3<double> position;
    unsigned faces = 0;  ///< `EBoxPlanes`
};

struct Corner : BoxPoint {
    double distance = 0;

    bool IsOn() const { return std::abs(distance) < kTolerance; }
    bool IsAbove() const { return distance >= kTolerance; }
    bool IsBelow() const { return !IsOn() && !IsAbove(); }
};

template <class T>
Corner MeasureCorner(const XPlane<T>& plane, const SBox3& box, int index) {
    unsigned faces = 0;
    for (int axis = 0; axis < 3; ++axis) {
        faces |= (index >> axis & 1 ? kMaxXPlane : kMinXPlane) << axis;
    }
    const vec3<T> position(box[index]);
    return {{vec3<double>(position), faces}, plane.SignedDistance(position)};
}

bool ShareEdge(const Corner& a, const Corner& b) { return std::popcount(a.faces & b.faces) == 2; }

BoxPoint Crossing(const Corner& below, const Corner& above) {
    const double t = below.distance / (below.distance - above.distance);
    return {lerp(below.position, above.position, t), below.faces & above.faces};
}

/// The corners of the box that lie in the plane, and the points where its edges pass through.
class Section {
public:
    explicit Section(const std::array<Corner, kCorners>& corners) {
        for (const Corner& corner : corners) {
            if (corner.IsOn()) Add(corner);
        }
        const bool isCrossed = std::ranges::any_of(corners, &Corner::IsAbove) &&
                               std::ranges::any_of(corners, &Corner::IsBelow);
        if (isCrossed) {
            AddCrossings(corners);
        } else if (mCount != kCornersOfFace) {
            mCount = 0;
        }
        for (size_t i = 0; i + 1 < mCount; ++i) PlaceSuccessor(i);
    }

    /// In order around the outline.
    std::span<const BoxPoint> Points() const { return {mPoints.data(), mCount}; }

private:
    void Add(const BoxPoint& point) { mPoints[mCount++] = point; }

    void AddCrossings(const std::array<Corner, kCorners>& corners) {
        for (const Corner& above : corners) {
            for (const Corner& below : corners) {
                if (above.IsAbove() && below.IsBelow() && ShareEdge(above, below)) {
                    Add(Crossing(below, above));
                }
            }
        }
    }

    /// Brings a later point that is joined to point `index` into the place after it. Two points are
    /// joined when they are the only ones on some face.
    void PlaceSuccessor(size_t index) {
        const std::span<BoxPoint> later(mPoints.data() + index + 1, mCount - index - 1);
        for (const unsigned face : kFaceOrder) {
            const auto isOnFace = [face](const BoxPoint& point) { return point.faces & face; };
            if (!isOnFace(mPoints[index])) continue;
            if (std::ranges::count_if(Points(), isOnFace) != 2) continue;
            if (const auto next = std::ranges::find_if(later, isOnFace); next != later.end()) {
                std::iter_swap(later.begin(), next);
                return;
            }
        }
    }

    std::array<BoxPoint, kCorners + kEdges> mPoints;
    size_t mCount = 0;
};

}  // namespace

template <class T>
void AppendBoxSection(const XPlane<T>& plane, const SBox3& box, ListOfPoints3D<T>& polygon) {
    if (box.IsEmpty()) return;
    std::array<Corner, kCorners> corners;
    for (int i = 0; i < kCorners; ++i) corners[i] = MeasureCorner(plane, box, kCornerOrder[i]);
    const Section section(corners);
    for (const BoxPoint& point : section.Points()) polygon.Add(vec3<T>(point.position));
}

template void AppendBoxSection(const XPlane<float>&, const SBox3&, ListOfPoints3D<float>&);
template void AppendBoxSection(const XPlane<double>&, const SBox3&, ListOfPoints3D<double>&);

}  // namespace VEK::Objects::detail
