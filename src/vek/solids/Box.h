#pragma once

#include <array>

#include "vek/primitives/ListOfPoints3D.h"
#include "vek/solids/ASolid.h"

namespace VEK::Objects {

template <class T>
class ListOfCurves;
template <class T>
class Ray;
template <class T>
class Sphere;

/// An oriented box: a centre, three axes, and how far it reaches each way along each of them.
template <class T>
class VEK_API Box : public ASolid<T>, public NetObjectCountImpl<Box<T>> {
    VEK_IDENTITY(Box, ASolid<T>)
    VEK_LIVE_COUNT()

public:
    /// The cube from -1 to 1.
    Box();
    Box(const vec3<T>& center, const vec3<T>& axis0, const vec3<T>& axis1, const vec3<T>& axis2,
        T length0, T length1, T length2);
    /// From three axes and three lengths. Null stands for those of the default cube.
    Box(const vec3<T>& center, const vec3<T>* axes, const T* lengths);

    Box(const Box&) = default;
    /// Copies the centre, axes and lengths. The target keeps its counts, name and sharing.
    Box& operator=(const Box& other);
    ~Box() override = default;

    const vec3<T>& Center() const { return mCenter; }
    void Center(const vec3<T>& center) { mCenter = center; }

    /// The three axes are stored at unit length, with the last reversed if they are left-handed.
    /// Nothing makes them perpendicular, and a zero axis stays zero. A null array changes nothing.
    const vec3<T>* Axes() const { return mAxes.data(); }
    void Axes(const vec3<T>& axis0, const vec3<T>& axis1, const vec3<T>& axis2);
    void Axes(const vec3<T>* axes) {
        if (axes) Axes(axes[0], axes[1], axes[2]);
    }

    /// The three half-extents, stored as they come. A null array changes nothing.
    const T* Length() const { return mLength.data(); }
    void Length(T length0, T length1, T length2) { mLength = {length0, length1, length2}; }
    void Length(const T* lengths) {
        if (lengths) Length(lengths[0], lengths[1], lengths[2]);
    }

    /// Replaces `corners` by the eight corners, or by none when there is no memory. They start at
    /// the low end of every axis and go counter-clockwise about the third: four around its low
    /// face, then the four above those.
    void GetVertices(ListOfPoints3D<T>& corners) const;

    // The tests expect perpendicular axes and no negative length. Touching counts as meeting.

    /// An empty box meets nothing.
    bool Intersect(const SBox3& box) const;
    bool Intersect(const Sphere<T>& sphere) const;

    /// Distances along the ray to where it enters and leaves; `tmin` is negative from inside. After
    /// a miss they are as far as the clipping got.
    bool Intersect(const Ray<T>& ray, T& tmin, T& tmax) const;

    /// The corners are rounded to float first, and may lie on the faces of `box`.
    bool ContainedIn(const SBox3& box) const;

    /// Strictly: a corner on the sphere is outside.
    bool ContainedIn(const Sphere<T>& sphere) const;

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

    unsigned SupportedChannels() const override {
        return kPositionChannel | kNormalChannel | kTexCoordChannel;
    }
    PrecisionType GetPrecision() const override { return PrecisionTrait<T>::Type(); }
    SBox3 BoundingBox() const override;

    /// Writes the high and then the low face of each axis in turn, as a `BoundedPlane` would. The
    /// first two counts are the columns and rows of every face.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mCenter); }

    /// Adds four closed polylines that cover every edge: around the low and the high face of the
    /// third axis, then of the first. The count plays no part.
    virtual void GetSampleCurves(ListOfCurves<T>& curves, int count) const;

protected:
    void NormalizeAxes();

    /// A direction in the box's frame, as the world sees it. The axes are rounded to float first.
    vec3<T> Transform(const vec3<T>& direction) const;

private:
    static constexpr int kCorners = 8;

    std::array<vec3<T>, kCorners> Corners() const;

    vec3<T> mCenter;
    std::array<vec3<T>, 3> mAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<T, 3> mLength{1, 1, 1};
};

VEK_EXTERN_PRECISIONS(Box);

}  // namespace VEK::Objects
