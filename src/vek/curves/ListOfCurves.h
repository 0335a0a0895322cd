#pragma once

#include <utility>

#include "vek/containers/ArrayList.h"
#include "vek/curves/Curve.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

extern template class _ListBase<Curve<float>*, RefCountedLifetime<Curve<float>*>>;
extern template class _ListBase<Curve<double>*, RefCountedLifetime<Curve<double>*>>;
extern template class _ArrayList<Curve<float>*, RefCountedLifetime<Curve<float>*>>;
extern template class _ArrayList<Curve<double>*, RefCountedLifetime<Curve<double>*>>;

/// A list of curves that is itself a curve, drawn as one line list. It holds a reference to each
/// member, and its interval selects from the chain of them: of N members, member k covers
/// [k / N, (k + 1) / N].
template <class T>
class VEK_API ListOfCurves : public _ArrayList<Curve<T>*, RefCountedLifetime<Curve<T>*>>,
                             public Curve<T> {
    VEK_IDENTITY(ListOfCurves, Curve<T>)
    using List = _ArrayList<Curve<T>*, RefCountedLifetime<Curve<T>*>>;

public:
    ListOfCurves() = default;
    /// Copying and assigning share the members and take nothing else from `other`.
    ListOfCurves(const ListOfCurves& other) : List(other), Curve<T>() {}
    ListOfCurves& operator=(const ListOfCurves& other);
    ~ListOfCurves() override = default;

    /// Appends a new `Shape` made from `args` and answers it; null when memory runs out.
    template <class Shape, class... Args>
    Shape* AddNew(Args&&... args) {
        const AutoPtr<Shape> curve(New<Shape>(std::forward<Args>(args)...));
        return curve && this->Add(curve.Get()) ? curve.Get() : nullptr;
    }

    /// The members' boxes, united by `SBox3::IncludeBox` with its margin.
    SBox3 BoundingBox() const override;

    /// Draws each member with its own count, all relative to one origin, and does not join one to
    /// the next: a member that writes no index is paired up by its type, except a list, whose
    /// members have drawn no line where it wrote none. Both builders are needed. A member's
    /// interval is narrowed while it is drawn, so no other thread may use it meanwhile. The drawing
    /// stops, false, at the first index that `ib` refuses, at a member's vertex that `vb` did not
    /// keep, and where a member's counts find no memory; a member's other failures only leave it
    /// out.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kLines; }

    /// The centre of the box.
    vec3<double> GeometryOffset() const override { return BoundingBox().Center(); }

    /// Appends 32 absolute samples of every member to `points`, and the pairs that join them to
    /// `indices`. The list's own interval plays no part. False, with both lists as they were, when
    /// they cannot grow; a member that draws nothing, also for want of memory, is left out.
    bool GetSampleLines(ListOfPoints3D<T>& points, ListOfInts& indices) const;

private:
    /// False where `ib` refuses an index, after which it is called no more, where `vb` did not keep
    /// a vertex, or where the counts find no memory.
    static bool SampleAsLines(const Curve<T>& member, IVertexBufferBuilder& vb,
                              IIndexBufferBuilder& ib, ListOfInts& counts,
                              const APrimitiveContext* ctx);
};

VEK_EXTERN_PRECISIONS(ListOfCurves);

}  // namespace VEK::Objects
