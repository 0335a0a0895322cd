/*
 * Draws a sphere as a grid of unit directions scaled by the radius, so each vertex gets its normal
 * from the same computation as its position. Rows run over latitude and columns over longitude,
 * and the index step must receive the counts in that arrangement. Evaluation uses the same mapping
 * of u and v for a single point.
 */
#include "vek/surfaces/Sphere.h"

#include <algorithm>

#include "vek/curves/Circle.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

// Over the full range of v, three rows are the fewest that leave one between the two poles.
constexpr int kMinSamples = 3;

}  // namespace

template <class T>
Sphere<T>::Sphere(const vec3<T>& center, T radius) : mRadius(std::abs(radius)), mCenter(center) {
    this->Name(InterfaceID());
}

template <class T>
bool Sphere<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                   const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<Sphere>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    // One factor serves all three axes, and no frame is set because turning a sphere does not
    // change its shape.
    const T scale = ScaleRatio(mRadius, unit->mRadius);
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mCenter, nullptr),
                        .scale = {scale, scale, scale},
                        .anchor = this->RelativeToOffset(mCenter, ctx)}
        .WriteTo(matrix);
}

template <class T>
SBox3 Sphere<T>::BoundingBox() const {
    // The radius applies to each component: centre (1, 2, 3) and radius 2 give (-1, 0, 1) to (3,
    // 4, 5).
    return {vec3<double>(mCenter - mRadius), vec3<double>(mCenter + mRadius)};
}

template <class T>
bool Sphere<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                             const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0, kMinSamples);
    const int rows = SampleCount(counts, 1, kMinSamples);
    // Points go to the writer relative to the centre, so a distant centre costs no precision.
    const VertexWriter out(*vb, -this->RelativeToOffset(mCenter, ctx));
    if (!out.HasRoomFor(columns, rows)) return false;

    const AngleTable<T> longitudes(this->IntervalU(), kTurn, columns);
    // A full range of v is half a turn, from pole to pole. With the whole turn used for u, the
    // sphere would be covered twice.
    const AngleTable<T> latitudes(this->IntervalV(), kTurn / 2, rows);
    if (!longitudes || !latitudes) return false;
    // All vertices of a pole row coincide, but are still added to keep the grid regular for the
    // indices.
    for (const Angle<T> latitude : latitudes) {
        for (const Angle<T> longitude : longitudes) {
            const vec3<T> normal = SphericalDirection(longitude, latitude);
            out.Add(mRadius * normal, normal);
        }
    }
    if (!out.IsWhole()) return false;
    // An override of the index step may leave the type to the sphere.
    if (ib) ib->SetPrimitiveType(this->PrimitiveType(ctx));
    return this->ComputeIndexBuffer(columns, rows, out.FirstIndex(), vb, ib, ctx);
}

template <class T>
void Sphere<T>::GetSampleCurves(ListOfCurves<T>& curves, int count) const {
    curves.Clear();
    for (int k = 0; k < count; ++k) {
        // The poles are left out, where a circle would shrink to a point: a count of 3 gives 0.5,
        // 0 and -0.5. Adding in floating point also keeps a huge count from overflowing.
        const T height = static_cast<T>(1 - 2 * (k + 1.0) / (count + 1.0));
        // By Pythagoras, radius 2 at height 0.5 gives a circle 1 above the centre with radius 2 *
        // sqrt(0.75), about 1.73.
        curves.template AddNew<Circle<T>>(mCenter + vec3<T>(0, 0, mRadius * height),
                                          mRadius * std::sqrt(1 - height * height),
                                          vec3<T>(0, 0, 1));
    }

    // Each circle through the poles is two meridians, so half a turn covers the sphere.
    const int meridians = std::max(count, 1);
    for (int k = 0; k < meridians; ++k) {
        const auto longitude = Angle<T>::FromTurns(0.5 * k / meridians);
        // This normal is horizontal and at right angles to the longitude, so the circle passes
        // through both poles. Longitude 0 gives (0, 1, 0), the circle in the xz plane.
        curves.template AddNew<Circle<T>>(mCenter, mRadius,
                                          vec3<T>(-longitude.sin, longitude.cos, 0));
    }
}

template <class T>
vec3<T> Sphere<T>::EvaluatePosition(const vec2<T>& uv, int, ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    return EvaluatePosition(uv);
}

template <class T>
vec3<T> Sphere<T>::EvaluatePosition(const vec2<T>& uv) const {
    // v = 0.5 becomes a quarter turn, which is the equator. The intervals are not applied here.
    return mCenter +
           mRadius * SphericalDirection(Angle<T>::FromTurns(uv.x), Angle<T>::FromTurns(uv.y / 2));
}

VEK_INSTANTIATE_PRECISIONS(Sphere);

}  // namespace VEK::Objects
