#pragma once

#include <type_traits>

#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

/// The unbounded plane a * x + b * y + c * z + d = 0. Constructors and setters leave its normal
/// (a, b, c) at unit length, or zero where it was given as zero.
///
/// It is drawn as a large square about the world box, so `SetWorldBox` must come before drawing,
/// and again after the plane has changed. It is never instanced.
template <class T>
class VEK_API XPlane : public Surface<T> {
    VEK_IDENTITY(XPlane, Surface<T>)

public:
    /// The plane x = 0.
    XPlane() = default;
    XPlane(const vec3<T>& normal, const vec3<T>& point) { Set(normal, point); }
    XPlane(const vec3<T>& normal, T d) { Set(normal, d); }
    XPlane(const vec4<T>& abcd) { Set(abcd); }
    XPlane(T a, T b, T c, T d) { Set(a, b, c, d); }

    /// A copy takes the coefficients alone, while assignment takes everything.
    XPlane(const XPlane& other) : Surface<T>(), mCoefficients(other.mCoefficients) {}
    XPlane& operator=(const XPlane&) = default;
    ~XPlane() override = default;

    void Set(const vec3<T>& normal, const vec3<T>& point);
    void Set(const vec3<T>& normal, T d) { Set(vec4<T>(normal, d)); }
    void Set(const vec4<T>& abcd);
    void Set(T a, T b, T c, T d) { Set(vec4<T>(a, b, c, d)); }

    /// Moves the plane along its normal until it holds `point`.
    void SetPointOnPlane(const vec3<T>& point) { mCoefficients.w = -dot(PlaneNormal(), point); }

    /// Scales the coefficients so that the normal is of unit length. With a zero normal, d becomes
    /// 0.
    void Normalize();

    T A() const { return mCoefficients.x; }
    T B() const { return mCoefficients.y; }
    T C() const { return mCoefficients.z; }
    T D() const { return mCoefficients.w; }
    vec3<T> PlaneNormal() const { return mCoefficients.xyz(); }
    const vec4<T>& Coefficients() const { return mCoefficients; }

    /// a, b, c and d for 0 to 3. What is written here is not normalised.
    T& operator[](int index) { return mCoefficients[index]; }
    const T& operator[](int index) const { return mCoefficients[index]; }

    /// Compares the coefficients exactly, and nothing else.
    bool operator==(const XPlane& other) const { return all(mCoefficients == other.mCoefficients); }

    /// Positive on the side to which the normal points.
    T SignedDistance(const vec3<T>& point) const { return dot(PlaneNormal(), point) + D(); }

    /// The axis of the normal's largest component; ties go to the lower axis.
    int DominantDirectionIndex() const;

    /// Where the plane meets that axis; the origin for a zero normal.
    vec3<T> GetPointOnPlane() const;

    /// The index of the `SBox3` corner that lies farthest along the normal. 7 minus it lies
    /// farthest against it.
    int FarthestCorner() const;

    /// The middle of the drawn square: the point of the plane nearest to the world box's centre.
    const vec3<T>& Center() const { return mCenter; }
    /// From there to each corner: 50 diagonals of the world box, rounded to float.
    T Range() const { return mRange; }

    /// Whether the plane cuts the box, or touches it on the side to which the normal points.
    bool Intersect(const SBox3& box) const;

    /// The same for the solid cylinder about the z axis, centred at the origin.
    bool Intersect(T halfHeight, T radius) const;

    /// Appends the corners of the polygon in which the plane cuts `box`, in order around it. A
    /// plane that only touches the box appends nothing, unless it holds a whole face.
    void IntersectWithBox(const SBox3& box, ListOfPoints3D<T>& polygon) const;

    /// The world box.
    SBox3 BoundingBox() const override { return mWorldBox; }

    /// A grid over `GetPlaneBoundary` whatever the intervals, with texture coordinates from 0 to 1.
    /// The counts have no minimum.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(GetPointOnPlane()); }

    /// Appends two polylines that hatch the square crosswise with lines 200 units apart, or farther
    /// where that would take more than `kMaxHatchGaps`. `count` is not used.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;
    static constexpr int kMaxHatchGaps = 1 << 18;

    /// The region for which the plane is drawn; empty at first.
    virtual SBox3 GetWorldBox() const { return mWorldBox; }
    virtual void SetWorldBox(const SBox3& box);

    /// Appends the four corners of the drawn square, in order around it.
    virtual void GetPlaneBoundary(ListOfPoints3D<T>& corners) const;

private:
    SBox3 mWorldBox;
    vec3<T> mCenter;
    T mRange = 0;
    vec4<T> mCoefficients{1, 0, 0, 0};
};

VEK_EXTERN_PRECISIONS(XPlane);

/// The points of a solid cylinder about the z axis, centred at the origin, that lie farthest
/// against `direction` (`low`) and along it (`high`).
template <class T>
VEK_API void CylinderExtremePoints(std::type_identity_t<T> halfHeight,
                                   std::type_identity_t<T> radius, const vec3<T>& direction,
                                   vec3<T>& low, vec3<T>& high);

}  // namespace VEK::Objects
