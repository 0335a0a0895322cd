// The contact tests that are members of lines, circles and arcs.

#include "vek/curves/Circle.h"
#include "vek/curves/CircleArc.h"
#include "vek/curves/Linear.h"
#include "vek/intersection/detail/LineContact.h"
#include "vek/intersection/detail/Operands.h"
#include "vek/intersection/detail/RoundContact.h"

namespace VEK::Objects {

using detail::Plain;
using detail::PlainIn;

// T is the precision of the line and of t, while U is that of the plane, so a float line can be
// tested against a double plane. True does not promise a written t: a line lying in the plane
// leaves it as it was, so give t a value before the call.
template <class T>
template <class U>
bool Linear<T>::Intersect(const XPlane<U>& plane, T& t) const {
    return LineMeets(Plain(*this), Plain(plane), t);
}

template <class T>
template <class U>
bool Linear<T>::Intersect(const XPlaneSet<U>& set, T& tmin, T& tmax) const {
    return LineMeets(Plain(*this), Plain(set), tmin, tmax);
}

// PlainIn names T because the patch may come in another precision than the line, and it is the
// line's type that t is written in.
template <class T>
template <class U>
bool Linear<T>::Intersect(const BoundedPlane<U>& patch, T& t) const {
    return LineMeets(Plain(*this), PlainIn<T>(patch), t);
}

// This circle is the first operand and the other the second, which is how the containment results
// are to be read.
template <class T>
EIntersectionResult Circle<T>::Intersect(const Circle<T>& other) const {
    return Relation(Plain(*this), Plain(other));
}

template <class T>
EIntersectionResult Circle<T>::Intersect(const Sphere<T>& sphere) const {
    return Relation(Plain(*this), Plain(sphere));
}

// The values go in by position, so their order must follow PlainArc. Both arc tests below start
// from this form, and the range in it is what sets an arc apart from its whole circle.
template <class T>
detail::PlainArc<T> CircleArc<T>::ToPlain() const {
    return {Center(), Radius(), mImp.MajorAxis(), mImp.MinorAxis(), Range()};
}

template <class T>
EIntersectionResult CircleArc<T>::Intersect(const Circle<T>& circle) const {
    return Relation(ToPlain(), Plain(circle));
}

template <class T>
EIntersectionResult CircleArc<T>::Intersect(const Sphere<T>& sphere) const {
    return Relation(ToPlain(), Plain(sphere));
}

// The bodies above are visible in this source file alone, so a test needs a line here before other
// files can link to it. The last line has no semicolon because the use supplies it.
#define VEK_INSTANTIATE_TESTS(T)                                                  \
    template detail::PlainArc<T> CircleArc<T>::ToPlain() const;                   \
    template EIntersectionResult Circle<T>::Intersect(const Circle<T>&) const;    \
    template EIntersectionResult Circle<T>::Intersect(const Sphere<T>&) const;    \
    template EIntersectionResult CircleArc<T>::Intersect(const Circle<T>&) const; \
    template EIntersectionResult CircleArc<T>::Intersect(const Sphere<T>&) const

VEK_INSTANTIATE_TESTS(float);
VEK_INSTANTIATE_TESTS(double);

// Line and operand vary in precision independently, so each pair of float and double needs its own
// use.
#define VEK_INSTANTIATE_MIXED_TESTS(T, U)                                  \
    template bool Linear<T>::Intersect(const XPlane<U>&, T&) const;        \
    template bool Linear<T>::Intersect(const XPlaneSet<U>&, T&, T&) const; \
    template bool Linear<T>::Intersect(const BoundedPlane<U>&, T&) const

VEK_INSTANTIATE_MIXED_TESTS(float, float);
VEK_INSTANTIATE_MIXED_TESTS(float, double);
VEK_INSTANTIATE_MIXED_TESTS(double, float);
VEK_INSTANTIATE_MIXED_TESTS(double, double);

}  // namespace VEK::Objects
