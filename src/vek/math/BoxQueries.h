#pragma once

#include <functional>

#include "vek/math/Box3.h"
#include "vek/math/BoxShape.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects::detail {

/// Whether the index is in range. One that is not is reported.
VEK_API bool CheckBoxCorner(int corner);
VEK_API bool CheckBoxAxis(int axis);

/// The measures and comparisons that `SBox3` and `VBox3` add to `BoxShape`. A corner or an axis out
/// of range is reported through `ObjModel::Error`.
template <class Box, class Bounds>
class VEK_API BoxQueries : public BoxShape<Box, Bounds> {
    using Shape = BoxShape<Box, Bounds>;

public:
    using Shape::IsEmpty;
    using Shape::Max;
    using Shape::Min;
    using Shape::Size;

    double Volume() const {
        const vec3<double> size = Size();
        return size.x * size.y * size.z;
    }

    double SurfaceArea() const {
        const vec3<double> size = Size();
        return 2 * (size.x * size.y + size.x * size.z + size.y * size.z);
    }

    /// 0 for a bad axis, which is reported also when the box is empty.
    double LengthByAxis(int axis) const {
        return CheckBoxAxis(axis) && !IsEmpty() ? Size()[axis] : 0;
    }

    /// Ties go to the lower axis.
    int LongestAxis() const { return LargestComponent(Size()); }
    int ShortestAxis() const { return LargestComponent(-Size()); }

    /// The shortest, the middle and the longest axis; (0, 1, 2) for a cube.
    void AxisByLength(vec3<int>& order) const {
        const int shortest = ShortestAxis(), longest = LongestAxis();
        order =
            shortest == longest ? vec3(0, 1, 2) : vec3(shortest, 3 - shortest - longest, longest);
    }

    /// Corner `i`; the minimum for a bad index.
    vec3<double> operator[](int i) const { return CheckBoxCorner(i) ? this->CornerAt(i) : Min(); }

    /// Writes the eight corners.
    template <class T>
    void ToPoints(vec3<T>* out) const {
        for (int i = 0; i < Shape::kCorners; ++i) out[i] = vec3<T>(this->CornerAt(i));
    }

    /// The offsets (-min, -max) of the two face planes whose normal is the positive axis; zero for
    /// a bad axis, which is reported also when the box is empty.
    vec2<double> Slab(int axis) const {
        if (!CheckBoxAxis(axis) || IsEmpty()) return {};
        return {-Min()[axis], -Max()[axis]};
    }
    template <class T>
    void Slab(int axis, vec2<T>& out) const {
        out = vec2<T>(Slab(axis));
    }

    /// The plane of a face, its normal pointing inwards: 0 to 2 are the minimum faces, 3 to 5 the
    /// maximum faces. Any other gives zero, without a report.
    vec4<double> PlaneByAxis(int face) const {
        vec4<double> plane;
        if (IsEmpty() || face < 0 || face > 5) return plane;
        const int axis = face % 3;
        plane[axis] = face < 3 ? 1 : -1;
        plane.w = face < 3 ? -Min()[axis] : Max()[axis];
        return plane;
    }
    template <class T>
    void PlaneByAxis(int face, vec4<T>& out) const {
        out = vec4<T>(PlaneByAxis(face));
    }

    /// Compares the six bounds and nothing else.
    bool operator==(const BoxQueries& other) const {
        return all(Min() == other.Min()) && all(Max() == other.Max());
    }

    /// Whether no bound differs by more than `tolerance`.
    bool Equals(const Box& other, double tolerance) const {
        const vec3<double> limit(tolerance, tolerance, tolerance);
        return all(AtMost(abs(Min() - other.Min()), limit)) &&
               all(AtMost(abs(Max() - other.Max()), limit));
    }

    /// -1 strictly inside, 1 on the boundary, 0 outside.
    template <class T>
    int ComparePoint(const vec3<T>& point) const {
        if (IsEmpty()) return 0;
        const vec3<double> p(point), min = Min(), max = Max();
        bool onBoundary = false;
        for (int axis = 0; axis < 3; ++axis) {
            if (p[axis] < min[axis] || p[axis] > max[axis]) return 0;
            onBoundary |= p[axis] == min[axis] || p[axis] == max[axis];
        }
        return onBoundary ? 1 : -1;
    }

    template <class T>
    bool IsPointInEnlargedBox(const vec3<T>& point, double margin) const {
        const vec3<double> p(point);
        return !IsEmpty() && all(AtMost(Min() - margin, p)) && all(AtMost(p, Max() + margin));
    }

    /// Boxes that only touch intersect.
    bool Intersects(const Box& other) const {
        return !Bounds::IsApartFrom(other) && !IsEmpty() && !other.IsEmpty();
    }

    /// 0 when the boxes share no volume (touching included), -1 when `other` lies within this box,
    /// 1 otherwise.
    int CompareBox(const Box& other) const {
        if (IsEmpty() || other.IsEmpty()) return 0;
        if (Shape::Faces(AtMost(other.Max(), Min()), AtMost(Max(), other.Min()))) return 0;
        return other.PlaneCompare(static_cast<const Box&>(*this)) == kAllBoxPlanes ? -1 : 1;
    }

    /// The faces of this box that do not reach beyond the same face of `other`: all of them when
    /// this box lies within it.
    EBoxPlanes PlaneCompare(const Box& other) const {
        if (other.IsEmpty()) return kNoBoxPlanes;
        if (IsEmpty()) return kAllBoxPlanes;
        return Shape::Faces(AtMost(other.Min(), Min()), AtMost(Max(), other.Max()));
    }

    /// -1 when the box is on the positive side, which includes the plane itself; 0 when it is on
    /// the negative side or empty; 1 when the plane crosses it.
    template <class T>
    int ComparePlane(const vec4<T>& plane) const {
        if (IsEmpty()) return 0;
        int below = 0;
        for (int i = 0; i < Shape::kCorners; ++i) {
            below += dot(vec4<double>(plane), vec4<double>(this->CornerAt(i), 1)) < 0;
        }
        if (below == 0) return -1;
        return below == Shape::kCorners ? 0 : 1;
    }

    void Translate(double dx, double dy, double dz) { Translate(vec3<double>(dx, dy, dz)); }
    template <class T>
    void Translate(const vec3<T>& offset) {
        if (!IsEmpty()) Bounds::Store(Min() + vec3<double>(offset), Max() + vec3<double>(offset));
    }

protected:
    using Shape::Shape;

    void SortBounds() {
        if (!IsEmpty()) Bounds::Store(componentMin(Min(), Max()), componentMax(Max(), Min()));
    }

private:
    static vec3<bool> AtMost(const vec3<double>& a, const vec3<double>& b) {
        return componentwise(std::less_equal(), a, b);
    }

    static int LargestComponent(const vec3<double>& v) {
        const int better = v.x >= v.y ? 0 : 1;
        return v[better] >= v.z ? better : 2;
    }
};

}  // namespace VEK::Objects::detail
