/*
 * Builds the unit shapes from constant tables of corners and indices, one row to a style. The
 * first request for pieces or the connection point takes the lock and runs ConstructByType, whose
 * built-in generators end in ConstructStyle and AddBuffer. A build is all or nothing: the built
 * flag is raised before the generator runs, a step without memory clears it, and whatever was
 * added is then thrown away. Assignment copies pieces along the same path.
 */
#include "vek/markers/ArrowHead2DRaw.h"

#include <array>
#include <iterator>
#include <mutex>

#include "vek/curves/Circle.h"
#include "vek/memory/Lasting.h"

namespace VEK::Objects {
namespace {

// The half-widths of the pointed styles.
constexpr double kTan15 = 0.267949;
// Half of tan 22.5° (0.414214), because the arms end at x = 0.5: each leaves the axis by 22.5°,
// which opens the chevron by 45°.
constexpr double kHalfTan22_5 = 0.207107;
constexpr double kHalfTan30 = 0.288675;

constexpr vec2<double> kLine[] = {{0, 0}, {1, 0}};
constexpr vec2<double> kTriangle[] = {{0, 0}, {1, kTan15}, {1, -kTan15}};
// The tip is repeated because a line strip does not close itself.
constexpr vec2<double> kTriangleLoop[] = {{0, 0}, {1, kTan15}, {1, -kTan15}, {0, 0}};
constexpr vec2<double> kChevron45[] = {{0.5, kHalfTan22_5}, {0, 0}, {0.5, -kHalfTan22_5}};
constexpr vec2<double> kChevron90[] = {{0.5, 0.5}, {0, 0}, {0.5, -0.5}};
constexpr vec2<double> kChevron30[] = {{1, kTan15}, {0, 0}, {1, -kTan15}};
constexpr vec2<double> kStroke[] = {{0.5, 0.5}, {-0.5, -0.5}};
constexpr vec2<double> kDiamond[] = {{1, 0}, {0.5, kHalfTan30}, {0, 0}, {0.5, -kHalfTan30}};
// A strip needs the corners in zigzag order: points 0, 1, 2 and then 1, 2, 3 form the two halves.
// Taken in outline order, the triangles would overlap and leave a gap.
constexpr vec2<double> kSquareStrip[] = {{0, 0.5}, {0, -0.5}, {1, 0.5}, {1, -0.5}};
constexpr vec2<double> kSquareLoop[] = {{0, 0.5}, {0, -0.5}, {1, -0.5}, {1, 0.5}, {0, 0.5}};

/// A dot has no corners: its points are sampled from a circle, and the last repeats the first.
constexpr std::span<const vec2<double>> kRound;
// 25 points make 24 segments, since the last point closes the circle.
constexpr int kDotPointCount = 25;

// Empty indices mean that the points are drawn as stored; AddBuffer then leaves the piece's index
// list null.
constexpr std::span<const int> kInOrder;
// Two triangles that share the edge from the back, point 0, to the tip, point 2.
constexpr int kDiamondHalves[] = {0, 1, 2, 2, 3, 0};
constexpr int kDiamondLoop[] = {0, 1, 2, 3, 0};

// Triangles that all start at point 0: (0,1,2), (0,2,3) and so on to (0,23,24). That is 23
// triangles, or 69 indices, which is the array's size.
constexpr auto kDotFan = [] {
    std::array<int, size_t{3} * (kDotPointCount - 2)> fan{};
    auto index = fan.begin();
    for (int k = 2; k < kDotPointCount; ++k) {
        for (const int corner : {0, k - 1, k}) *index++ = corner;
    }
    return fan;
}();

/// The x at which the line meets a head.
enum Connection { kAtTip = 0, kAtBack = 1 };

// One row of the style table. Empty corners stand for the sampled circle, and the spans refer to
// constants that live as long as the program.
struct Style {
    std::span<const vec2<double>> corners;
    std::span<const int> indices;
    EPrimitiveType primitiveType;
    Connection connection;
};

// ConstructStyle indexes this by the enum's value, so the rows must keep the order of EArrowType.
// The assertion below checks their number, 13, but not their order.
constexpr Style kStyles[] = {
    {kLine, kInOrder, kLineStrip, kAtBack},             // ArrowNone
    {kTriangle, kInOrder, kTriangleStrip, kAtBack},     // ClosedFilled
    {kTriangleLoop, kInOrder, kLineStrip, kAtBack},     // ClosedBlank
    {kRound, kDotFan, kTriangles, kAtBack},             // Dot
    {kRound, kInOrder, kLineStrip, kAtBack},            // DotBlank
    {kChevron45, kInOrder, kLineStrip, kAtTip},         // Open
    {kChevron90, kInOrder, kLineStrip, kAtTip},         // Open90
    {kChevron30, kInOrder, kLineStrip, kAtTip},         // Open30
    {kStroke, kInOrder, kLineStrip, kAtTip},            // Oblique
    {kDiamond, kDiamondHalves, kTriangles, kAtBack},    // DiamondFilled
    {kDiamond, kDiamondLoop, kLineStrip, kAtBack},      // DiamondBlank
    {kSquareStrip, kInOrder, kTriangleStrip, kAtBack},  // BoxFilled
    {kSquareLoop, kInOrder, kLineStrip, kAtBack},       // BoxBlank
};
static_assert(std::size(kStyles) == ArrowCustom);

/// False when memory runs out.
template <class T>
bool GetPoints(const Style& style, ListOfPoints3D<T>& points) {
    if (style.corners.empty()) {
        // Centre 0.5 and radius 0.5 make the circle run from the tip at x = 0 to the back at x =
        // 1.
        const Circle<T> rim({0.5, 0, 0}, 0.5, {0, 0, 1});
        return points.SetCapacity(kDotPointCount) &&
               rim.GetSamplePoints(kDotPointCount, points, nullptr);
    }
    for (const vec2<double>& corner : style.corners) {
        if (!points.Add(vec3<T>(vec3<double>(corner.x, corner.y, 0)))) return false;
    }
    return true;
}

/// Null when memory runs out.
template <class List>
Owned<List> NewListOf(std::span<const typename List::value_type> values) {
    Owned<List> list(New<List>(static_cast<int>(values.size())));
    // With the whole capacity confirmed here, the loop has room for each value and need not look
    // at what Add answers.
    if (!list || list->Capacity() < std::ssize(values)) return nullptr;
    for (const auto& value : values) list->Add(value);
    return list;
}

}  // namespace

// Delegating first makes the object complete, so if the assignment throws, the destructor still
// runs.
template <class T>
ArrowHead2DRaw<T>::ArrowHead2DRaw(const ArrowHead2DRaw& other) : ArrowHead2DRaw(other.mType) {
    *this = other;
}

template <class T>
ArrowHead2DRaw<T>& ArrowHead2DRaw<T>::operator=(const ArrowHead2DRaw& other) {
    // Without this, Unbuild would delete the very pieces that are to be copied.
    if (this == &other) return *this;
    // Locks the source alone, which another thread may be building. The target must not be in use
    // elsewhere.
    const std::lock_guard lock(other.mMutex);
    Unbuild();
    mType = other.mType;
    mConnectionPoint = other.mConnectionPoint;
    // A copy of an unbuilt shape stays unbuilt and runs its own generator on first use.
    if (!other.mIsBuilt) return *this;
    BuildWhole([&] {
        for (const _ArrowHead2DDataBuffer* piece : other.mBuffers) {
            AddBuffer(piece->primitiveType, *piece->points,
                      piece->indices ? *piece->indices : kInOrder);
        }
    });
    return *this;
}

template <class T>
ArrowHead2DRaw<T>::~ArrowHead2DRaw() {
    Unbuild();
}

template <class T>
vec3<T> ArrowHead2DRaw<T>::ConnectionPoint() {
    const std::lock_guard lock(mMutex);
    // The generator sets the connection point, so the build has to come before the read.
    BuildOnce();
    return mConnectionPoint;
}

template <class T>
auto ArrowHead2DRaw<T>::ListOfBuffers() -> const BufferList& {
    // The list of an unbuilt shape is not handed out, since another thread may fill it meanwhile.
    static constinit detail::Lasting<BufferList> noBuffers;
    const std::lock_guard lock(mMutex);
    BuildOnce();
    // The caller reads the list after the lock is released. That works because a built list stays
    // unchanged until the shape is assigned to or destroyed.
    return mIsBuilt ? mBuffers : noBuffers.value;
}

template <class T>
void ArrowHead2DRaw<T>::ConstructByType() {
    switch (mType) {
        case ArrowNone: return ConstructArrowNone();
        case ClosedFilled: return ConstructClosedFilled();
        case ClosedBlank: return ConstructClosedBlank();
        case Dot: return ConstructDot();
        case DotBlank: return ConstructDotBlank();
        case Open: return ConstructOpen();
        case Open90: return ConstructOpen90();
        case Open30: return ConstructOpen30();
        case Oblique: return ConstructOblique();
        case DiamondFilled: return ConstructDiamondFilled();
        case DiamondBlank: return ConstructDiamondBlank();
        case BoxFilled: return ConstructBoxFilled();
        case BoxBlank: return ConstructBoxBlank();
        // Adds nothing yet leaves the built flag up, so such a shape counts as built with no
        // pieces and is not tried again.
        default: return;
    }
}

template <class T>
void ArrowHead2DRaw<T>::AddBuffer(EPrimitiveType primitiveType, std::span<const vec3<T>> points,
                                  std::span<const int> indices) {
    Owned<_ArrowHead2DDataBuffer> piece(New<_ArrowHead2DDataBuffer>());
    if (piece) {
        piece->points = NewListOf<ListOfPoints3D<T>>(points);
        if (!indices.empty()) piece->indices = NewListOf<ListOfInts>(indices);
        piece->primitiveType = primitiveType;
    }
    const bool isWhole = piece && piece->points && (indices.empty() || piece->indices);
    // The piece stays owned until the list has accepted it; released earlier, it would leak when
    // Add fails.
    if (isWhole && mBuffers.Add(piece.get())) {
        static_cast<void>(piece.release());
    } else {
        // Tells BuildWhole to drop the pieces that did succeed as well.
        mIsBuilt = false;
    }
}

template <class T>
void ArrowHead2DRaw<T>::BuildOnce() {
    if (!mIsBuilt) BuildWhole([this] { ConstructByType(); });
}

// Every head of the style shares the shape, so half of one must never be kept. A step that gets no
// memory either throws or clears `mIsBuilt`.
template <class T>
void ArrowHead2DRaw<T>::BuildWhole(auto addBuffers) {
    Unbuild();
    // Raised before the generator runs for two reasons: a failing step can clear it, and a
    // generator that asks the shape for its pieces re-enters BuildOnce without starting a second
    // build.
    mIsBuilt = true;
    try {
        addBuffers();
    } catch (...) {
        Unbuild();
        throw;
    }
    if (!mIsBuilt) Unbuild();
}

template <class T>
void ArrowHead2DRaw<T>::Unbuild() {
    // The list holds plain pointers, so the pieces must be deleted before it is cleared.
    for (_ArrowHead2DDataBuffer* piece : mBuffers) DeleteObject(piece);
    mBuffers.Clear();
    mIsBuilt = false;
}

template <class T>
void ArrowHead2DRaw<T>::ConstructStyle(EArrowType type) {
    const Style& style = kStyles[type];
    // Set before any memory is requested, so the point is right even when the pieces cannot be
    // built.
    mConnectionPoint = {static_cast<T>(style.connection), 0, 0};
    ListOfPoints3D<T> points;
    if (GetPoints(style, points)) {
        AddBuffer(style.primitiveType, points, style.indices);
    } else {
        mIsBuilt = false;
    }
}

VEK_INSTANTIATE_PRECISIONS(ArrowHead2DRaw);

// These match the extern template declarations in the header, which keep other sources from
// instantiating the lists themselves.
template class _ListBase<ArrowHead2DRaw<float>*>;
template class _ListBase<ArrowHead2DRaw<double>*>;
template class _ArrayList<ArrowHead2DRaw<float>*>;
template class _ArrayList<ArrowHead2DRaw<double>*>;

template class _ListBase<ArrowHead2DRaw<float>::_ArrowHead2DDataBuffer*>;
template class _ListBase<ArrowHead2DRaw<double>::_ArrowHead2DDataBuffer*>;
template class _ArrayList<ArrowHead2DRaw<float>::_ArrowHead2DDataBuffer*>;
template class _ArrayList<ArrowHead2DRaw<double>::_ArrowHead2DDataBuffer*>;

}  // namespace VEK::Objects
