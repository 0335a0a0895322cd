#pragma once

#include "vek/containers/ListOfInts.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class APrimitiveContext;
class IIndexBufferBuilder;
class IVertexBufferBuilder;
template <class T>
class BoundedPlane;
template <class T>
class XPlane;
template <class T>
class XPlaneSet;

/// An infinite line as a plain value. The parameter of a point on it is its signed distance from
/// `Point()`.
template <class T>
class VEK_API Linear {
public:
    /// The z axis.
    Linear() = default;
    Linear(const vec3<T>& point, const vec3<T>& direction)
        : mPoint(point), mDirection(NormalizeVec3(direction)) {}

    vec3<T> Point() const { return mPoint; }
    void Point(const vec3<T>& point) { mPoint = point; }

    /// Of unit length, unless it was given as zero.
    vec3<T> Direction() const { return mDirection; }
    void Direction(const vec3<T>& direction) { mDirection = NormalizeVec3(direction); }

    vec3<T> PointAtDistance(T t) const { return mPoint + t * mDirection; }

    /// The parameter of the foot of `point`; 0 on a line without a direction.
    void ClosestPointTo(const vec3<T>& point, T& t) const;

    /// Where the lines come closest: `s` on this one, `t` on `other`. For parallel lines `s` is 0.
    void ClosestPointTo(const Linear& other, T& s, T& t) const;

    /// Where the line crosses the plane. A line that lies in it meets it without writing `t`.
    template <class U>
    bool Intersect(const XPlane<U>& plane, T& t) const;

    /// The part of the line that is on the positive side of the set's planes, an open end being
    /// `kUnbounded`; a miss writes nothing. Only the first five planes in use count, enabled or
    /// not, and a plane count of 0 stands for five.
    template <class U>
    bool Intersect(const XPlaneSet<U>& set, T& tmin, T& tmax) const;

    /// Where the line crosses the whole parallelogram, whatever its intervals, edges included. A
    /// parallel line misses, and a miss writes nothing.
    template <class U>
    bool Intersect(const BoundedPlane<U>& patch, T& t) const;

    /// A line has no ends to draw between: writes nothing and answers false.
    virtual bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                              const ListOfInts& counts, const APrimitiveContext* ctx) const;

private:
    vec3<T> mPoint;
    vec3<T> mDirection{0, 0, 1};
};

VEK_EXTERN_PRECISIONS(Linear);

}  // namespace VEK::Objects
