#pragma once

#include "vek/math/ADevMatrix.h"
#include "vek/math/Box3.h"
#include "vek/math/Matrix.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects::detail {

/// What every bound of an empty box is, with the sign that inverts the box.
inline constexpr double kEmptyBound = 1e30;

/// Where a projective transformation sends a corner whose w is 0.
inline constexpr float kHorizon = 3.40282e38f;

/// What `SBox3`, `VBox3` and `VRBox3` all offer. `Bounds` stores the two corners; `Box` hears of
/// every change of size through its `OnResize`.
///
/// Corner i takes the maximum x when bit 0 of i is set, y for bit 1 and z for bit 2. Axes are
/// 0, 1, 2. An empty box measures zero, and only including something in it changes it.
template <class Box, class Bounds>
class VEK_API BoxShape : public Bounds {
public:
    using Bounds::IsEmpty;
    using Bounds::Max;
    using Bounds::Min;

    vec3<double> Center() const { return (Min() + Max()) * 0.5; }
    vec3<double> Size() const { return IsEmpty() ? vec3<double>() : Max() - Min(); }

    /// From the centre to the maximum corner.
    vec3<double> RadiusVector() const { return Size() * 0.5; }

    static int FarthestBoxCornerIndex(const typename Bounds::Direction& direction) {
        return (direction.x >= 0 ? 1 : 0) | (direction.y >= 0 ? 2 : 0) | (direction.z >= 0 ? 4 : 0);
    }
    static int NearestBoxCornerIndex(const typename Bounds::Direction& direction) {
        return kCorners - 1 - FarthestBoxCornerIndex(direction);
    }

    /// Moves every face outwards by `distance`.
    void Enlarge(double distance) {
        if (!IsEmpty()) Resize(Min() - distance, Max() + distance);
    }

    /// Sweeps the box along `sweep`.
    template <class T>
    void Enlarge(const vec3<T>& sweep) {
        if (IsEmpty()) return;
        vec3<double> min = Min(), max = Max();
        for (int axis = 0; axis < 3; ++axis) (sweep[axis] < 0 ? min : max)[axis] += sweep[axis];
        Resize(min, max);
    }

    /// Scales about the centre; only the faces in `planes` move.
    void Scale(double factor, EBoxPlanes planes = kAllBoxPlanes) {
        if (IsEmpty()) return;
        const vec3<double> reach = factor * RadiusVector();
        MoveFaces(planes, Center() - reach, Center() + reach);
    }

    /// An empty box becomes a copy of `other`. Any other grows to hold it with a margin of 0.001.
    void IncludeBox(const Box& other) {
        constexpr double kMargin = 0.001;
        if (IsEmpty()) {
            Self() = other;
        } else {
            Resize(componentMin(Min(), other.Min() - kMargin),
                   componentMax(Max(), other.Max() + kMargin));
        }
    }

    /// Grows to hold the points, with no margin.
    template <class T>
    void IncludePoints(int count, const vec3<T>* points) {
        Bounds::Grow(count, points);
        Self().OnResize();
    }

    template <class T>
    void FromPoints(int count, const vec3<T>* points) {
        Self().Clear();
        IncludePoints(count, points);
    }

    /// Faces that lie exactly on the same face of `oldWorld` move to that of `newWorld`. An empty
    /// `oldWorld` becomes `newWorld` instead.
    void ExpandWorld(Box& oldWorld, const Box& newWorld) {
        if (oldWorld.IsEmpty()) {
            oldWorld = newWorld;
        } else {
            ExpandWorld(oldWorld, newWorld, kAllBoxPlanes);
        }
    }

    /// The same for the faces in `planes`, whether or not `oldWorld` is empty.
    void ExpandWorld(const Box& oldWorld, const Box& newWorld, EBoxPlanes planes) {
        const EBoxPlanes flush = Faces(Min() == oldWorld.Min(), Max() == oldWorld.Max());
        MoveFaces(static_cast<EBoxPlanes>(planes & flush), newWorld.Min(), newWorld.Max());
    }

    /// Becomes the box around its transformed self. `m` may be projective.
    template <class T>
    void TransformAndRebox(const mat4<T>& m) {
        if (IsEmpty()) return;
        if (all(m.Column(3) == vec4<T>(0, 0, 0, 1))) {
            ReboxAffine(mat4<double>(m));
        } else {
            ReboxProjective(m);
        }
    }

    /// Null changes nothing.
    void TransformAndRebox(const ADevMatrix* m) {
        if (m) TransformAndRebox(m->Matrix());
    }

protected:
    static constexpr int kCorners = 8;

    using Bounds::Bounds;

    void Resize(const vec3<double>& min, const vec3<double>& max) {
        Bounds::Store(min, max);
        Self().OnResize();
    }

    vec3<double> CornerAt(int i) const {
        return {(i & 1 ? Max() : Min()).x, (i & 2 ? Max() : Min()).y, (i & 4 ? Max() : Min()).z};
    }

    /// The minimum and maximum faces of the axes that are marked.
    static EBoxPlanes Faces(const vec3<bool>& min, const vec3<bool>& max) {
        int planes = kNoBoxPlanes;
        for (int axis = 0; axis < 3; ++axis) {
            if (min[axis]) planes |= kMinXPlane << axis;
            if (max[axis]) planes |= kMaxXPlane << axis;
        }
        return static_cast<EBoxPlanes>(planes);
    }

    template <class T>
    int ComparePlaneWithSphere(const vec4<T>& plane, double radius) const {
        if (IsEmpty()) return 0;
        const double distance = dot(plane.xyz(), Center()) + plane.w;
        if (distance > radius) return -1;
        return -distance > radius ? 0 : 1;
    }

private:
    Box& Self() { return static_cast<Box&>(*this); }

    void MoveFaces(EBoxPlanes planes, const vec3<double>& newMin, const vec3<double>& newMax) {
        vec3<double> min = Min(), max = Max();
        for (int axis = 0; axis < 3; ++axis) {
            if (planes & (kMinXPlane << axis)) min[axis] = newMin[axis];
            if (planes & (kMaxXPlane << axis)) max[axis] = newMax[axis];
        }
        Resize(min, max);
    }

    void ReboxAffine(const mat4<double>& m) {
        // Each axis adds to the extremes independently of the others, so no corner is needed.
        vec3<double> min = m.Row(3).xyz(), max = min;
        for (int axis = 0; axis < 3; ++axis) {
            const vec3<double> image = m.Row(axis).xyz();
            const vec3<double> low = Min()[axis] * image, high = Max()[axis] * image;
            min += componentMin(low, high);
            max += componentMax(low, high);
        }
        Resize(min, max);
    }

    template <class T>
    void ReboxProjective(const mat4<T>& m) {
        vec3<double> min = Bounds::Infinity(), max = -min;
        for (int i = 0; i < kCorners; ++i) {
            const vec3<double> image = Bounds::DivideByW(m * vec4<T>(vec3<T>(CornerAt(i)), 1));
            min = componentMin(min, image);
            max = componentMax(max, image);
        }
        Resize(min, max);
    }
};

}  // namespace VEK::Objects::detail
