/*
 * Draws a flat disk from the circle that bounds it: centre, radius and normal live in `mRim`
 * alone, so the disk and its rim cannot disagree. Sampling crosses the angles of u with the
 * fractions of v and adds one row of vertices for each ring. The index step then joins that grid,
 * and it must be given the same column and ring counts.
 */
#include "vek/surfaces/Disk.h"

#include "vek/curves/ListOfCurves.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/Frame.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

constexpr int kMinRimSamples = 3;
// One ring has no neighbour to be joined to; two give the single band between centre and rim.
constexpr int kMinRings = 2;

}  // namespace

template <class T>
Disk<T>::Disk() {
    this->Name(InterfaceID());
}

template <class T>
Disk<T>::Disk(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3) : mRim(p1, p2, p3) {
    this->Name(InterfaceID());
}

template <class T>
Disk<T>::Disk(const vec3<T>& center, T radius, const vec3<T>& normal)
    : mRim(center, radius, normal) {
    this->Name(InterfaceID());
}

template <class T>
bool Disk<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                 const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<Disk>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    const T scale = ScaleRatio(Radius(), unit->Radius());
    // The disk is flat, so only the two directions in its plane are scaled and the one along the
    // normal keeps 1. The frame comes from this disk's normal; the prototype contributes its
    // radius and anchor alone.
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->Center(), nullptr),
                        .scale = {scale, scale, 1},
                        .frame = Frame<T>::OfNormal(Norm()),
                        .anchor = this->RelativeToOffset(Center(), ctx)}
        .WriteTo(matrix);
}

template <class T>
bool Disk<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                           const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0, kMinRimSamples);
    const int rings = SampleCount(counts, 1, kMinRings);
    // Points go to the writer relative to the centre, so a distant centre costs no precision.
    const VertexWriter out(*vb, -this->RelativeToOffset(Center(), ctx));
    if (!out.HasRoomFor(columns, rings)) return false;

    // Works on a copy of the rim's interval, whose limits then apply to the bounds of u, while the
    // rim itself stays unchanged.
    ParamInterval<T> arc = mRim.Interval();
    arc.LowerUpper(this->IntervalU().LowerUpper());
    // One table serves every ring: 8 rings of 32 columns need 32 angles, not 256.
    const AngleTable<T> angles(arc, kTurn, columns);
    if (!angles) return false;

    // Like a `Circle`, a disk this small is drawn as its centre.
    const T radius = Radius() < kTolerance ? 0 : Radius();
    const Frame<T> rim = Frame<T>::OfNormal(Norm()).Scaled({radius, radius, 1});
    const vec3<float> normal(Norm());
    // With v from 0 to 1, 3 rings and radius 4, the rings lie at 0, 2 and 4. The vertices of the
    // first all fall on the centre, yet are kept so that each row has `columns` entries.
    for (const T fraction : ParamSteps<T>(this->IntervalV(), rings)) {
        for (const Angle<T> angle : angles) out.Add(fraction * rim.Radial(angle), normal);
    }
    return out.IsWhole() && this->ComputeIndexBuffer(columns, rings, out.FirstIndex(), vb, ib, ctx);
}

template <class T>
void Disk<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    curves.Clear();
    curves.template AddNew<Circle<T>>(Center(), Radius(), Norm());
}

template <class T>
vec3<T> Disk<T>::EvaluatePosition(const vec2<T>& uv, int order,
                                  ListOfPoints3D<T>& derivatives) const {
    if (order > 0) {
        const vec3<T> spoke = mRim.EvaluatePosition(uv.x) - Center();
        // The tangent is as long as the rim's radius, whatever v is: normal (0, 0, 1) and spoke
        // (2, 0, 0) give (0, 2, 0). If it cannot be added, the spoke is left out too.
        if (derivatives.Add(cross(Norm(), spoke))) derivatives.Add(spoke);
    }
    return Disk::EvaluatePosition(uv);
}

template <class T>
vec3<T> Disk<T>::EvaluatePosition(const vec2<T>& uv) const {
    // v is not clamped, so values above 1 go past the rim. Centre (1, 0, 0), rim point (5, 0, 0)
    // and v = 0.25 give (2, 0, 0).
    return (1 - uv.y) * Center() + uv.y * mRim.EvaluatePosition(uv.x);
}

VEK_INSTANTIATE_PRECISIONS(Disk);

}  // namespace VEK::Objects
