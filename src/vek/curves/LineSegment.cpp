/*
 * Measures, samples and evaluates a straight segment by interpolating between its two ends.
 * `DrawnEnds` applies the curve's interval for the box, the samples and the ray test; the point
 * test and evaluation use the full segment.
 */
#include "vek/curves/LineSegment.h"

#include "vek/math/Tolerance.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {

template <class T>
bool LineSegment<T>::ClosestPointTo(const vec3<T>& point, T& t) const {
    const vec3<T> span = P1 - P0;
    // The result is not clamped: from (0,0,0) to (4,0,0), the point (1,3,0) gives 4 / 16 = 0.25,
    // and (8,0,0) gives 2 and false.
    t = IsNegligible(span) ? 0 : dot(point - P0, span) / lengthSquared(span);
    return t >= 0 && t <= 1;
}

template <class T>
bool LineSegment<T>::ClosestPointTo(const Ray<T>& ray, T& s, T& t) const {
    const auto [from, to] = DrawnEnds();
    Linear<T>(from, to - from).ClosestPointTo(ray.Inner(), s, t);
    // Turns a length along the drawn part into a fraction of it. On the interval [0.5, 1] a
    // fraction of 0.5 is therefore the segment's parameter 0.75.
    if (const T span = length(to - from); span > kTolerance) s /= span;
    return 0 < s && s < T{1} && t >= 0;
}

template <class T>
SBox3 LineSegment<T>::BoundingBox() const {
    SBox3 box;
    box.IncludePoints(2, DrawnEnds().data());
    return box;
}

template <class T>
bool LineSegment<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder*, const ListOfInts&,
                                  const APrimitiveContext* ctx) const {
    return WriteEnds(vb, this->ActiveGeometryOffset(ctx));
}

template <class T>
bool LineSegment<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, ListOfInts&&,
                                  const APrimitiveContext*) const {
    // The strip is finished only after both points were written.
    return WriteEnds(vb, {}) && this->FinishStrip(ib);
}

template <class T>
vec3<T> LineSegment<T>::EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    // Higher orders add no zero vectors, so callers must go by the list's size.
    if (order > 0) derivatives.Add(P1 - P0);
    return PointAtDistance(t);
}

template <class T>
std::array<vec3<T>, 2> LineSegment<T>::DrawnEnds() const {
    const ParamInterval<T> interval = this->Interval();
    return {PointAtDistance(interval.Lower()), PointAtDistance(interval.Upper())};
}

template <class T>
bool LineSegment<T>::WriteEnds(IVertexBufferBuilder* vb, const vec3<double>& offset) const {
    if (!vb) return false;
    const PositionWriter out(*vb, offset);
    for (const vec3<T>& end : DrawnEnds()) out.Add(end);
    return out.IsWhole();
}

template struct LineSegment<float>;
template struct LineSegment<double>;

}  // namespace VEK::Objects
