#pragma once

#include "vek/curves/Curve.h"
#include "vek/curves/Linear.h"

namespace VEK::Objects::detail {

/// What `Ray` and `XLine` share: a `Linear` as a curve, for picking and clipping. Its parameter is
/// a distance, and it is never drawn.
template <class T>
class VEK_API UnboundedCurve : public Curve<T> {
public:
    const Linear<T>& Inner() const { return mLine; }

    /// Of unit length, unless it was given as zero.
    vec3<T> Direction() const { return mLine.Direction(); }
    void Direction(const vec3<T>& direction) { mLine.Direction(direction); }

    vec3<T> PointAtDistance(T t) const { return mLine.PointAtDistance(t); }

    /// The parameter of the foot of `point` on the whole line, so it may be negative on a ray too.
    void ClosestPointTo(const vec3<T>& point, T& t) const { mLine.ClosestPointTo(point, t); }

    /// Reaches `kUnbounded` from the origin every way, whatever the line.
    SBox3 BoundingBox() const override;

    /// Writes nothing and answers false.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The point at distance 0.
    vec3<double> GeometryOffset() const override { return vec3<double>(mLine.Point()); }

    /// Gives no derivatives and leaves the list alone.
    vec3<T> EvaluatePosition(T t, int, ListOfPoints3D<T>&) const override {
        return PointAtDistance(t);
    }
    vec3<T> EvaluatePosition(T t) const override { return PointAtDistance(t); }

protected:
    UnboundedCurve() = default;
    explicit UnboundedCurve(const Linear<T>& line) : mLine(line) {}

    /// A copy takes only the line; assignment also takes the count, the interval and the fill flag.
    UnboundedCurve(const UnboundedCurve& other) : Curve<T>(), mLine(other.mLine) {}
    UnboundedCurve& operator=(const UnboundedCurve&) = default;
    ~UnboundedCurve() override = default;

    Linear<T> mLine;
};

VEK_EXTERN_PRECISIONS(UnboundedCurve);

}  // namespace VEK::Objects::detail
