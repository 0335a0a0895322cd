#pragma once

#include <cmath>

#include "vek/math/Matrix.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

template <class T>
class Sphere;

/// The surface of a tube of the minor radius around a circle of the major radius: u runs about the
/// axis of symmetry, and v around the tube from its outer equator. It is never instanced.
template <class T>
class VEK_API Torus : public Surface<T> {
    VEK_IDENTITY(Torus, Surface<T>)

public:
    /// At the origin about z, with both radii 0.
    Torus() = default;
    /// Negative radii count as their absolute values, here and in the setters. The axis is stored
    /// as it comes, and should be of unit length.
    Torus(const vec3<T>& center, T majorRadius, T minorRadius,
          const vec3<T>& axisOfSymmetry = {0, 0, 1});
    Torus(const Torus&) = default;
    /// Copies the shape and the counts. The target keeps its intervals, name and sharing.
    Torus& operator=(const Torus& other);
    ~Torus() override = default;

    const vec3<T>& Center() const { return mCenter; }
    void Center(const vec3<T>& center) { mCenter = center; }

    T MajorRadius() const { return mMajorRadius; }
    void MajorRadius(T radius) { mMajorRadius = std::abs(radius); }
    T MinorRadius() const { return mMinorRadius; }
    void MinorRadius(T radius) { mMinorRadius = std::abs(radius); }

    const vec3<T>& AxisOfSymmetry() const { return mAxis; }
    void AxisOfSymmetry(const vec3<T>& axis) { mAxis = axis; }

    /// The sampling counts along u and along v, stored as ints. `LatitudeNumber` reads back the
    /// count as set; `LongitudeNumber` reads it as an int, so a count beyond `INT_MAX` reads as
    /// itself less 2^32 (`UINT_MAX` as -1). A count beyond `INT_MAX` draws as 3, the least.
    unsigned LatitudeNumber() const { return this->SamplingCountU(); }
    void LatitudeNumber(unsigned count) { this->SamplingCountU(static_cast<int>(count)); }
    int LongitudeNumber() const { return this->SamplingCountV(); }
    void LongitudeNumber(unsigned count) { this->SamplingCountV(static_cast<int>(count)); }

    /// For the whole solid torus. Touching counts as meeting and as inside.
    bool Intersect(const Sphere<T>& sphere) const;
    bool ContainedIn(const Sphere<T>& sphere) const;

    /// Around the torus's own box as the model matrix turns it, so not tight for a tilted axis.
    SBox3 BoundingBox() const override;

    /// At least 3 x 3 vertices, whose normals are zero when the minor radius is. The triangles wind
    /// the other way than those of other surfaces.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// Lines under `kWireframe` alone: `kWireGrid` gives triangles.
    EPrimitiveType PrimitiveType(const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mCenter); }

    /// Appends eight circles in the torus's own frame, for the host to place by `ModelMatrix`: the
    /// inner and outer equators, the top and the bottom, and four around the tube. `count` is not
    /// used.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;

    /// Empties `derivatives`.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

    /// Places the torus's own frame: turns z onto the axis the shortest way (not at all for -z),
    /// and moves the origin to the centre.
    virtual mat4<T> ModelMatrix() const;

private:
    vec3<T> mCenter;
    T mMajorRadius = 0;
    T mMinorRadius = 0;
    vec3<T> mAxis{0, 0, 1};
};

VEK_EXTERN_PRECISIONS(Torus);

}  // namespace VEK::Objects
