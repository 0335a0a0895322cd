/*
 * Works on a torus in a frame of its own, about z and centred at the origin, and lets
 * `ModelMatrix` carry the result to its place. The bounding box, the vertices and the evaluated
 * points depend on that matrix, while the sample curves stay in the own frame. Tessellation checks
 * the counts, the room and the angle tables before it writes vertices, and writes indices last.
 */
#include "vek/surfaces/Torus.h"

#include <functional>

#include "vek/curves/Circle.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/Frame.h"
#include "vek/primitives/GridIndexer.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

constexpr int kMinSamples = 3;

// The axis is stored unchecked, so the frame built from it may be stretched. Only the lengths are
// tested, not the angles between the axes.
template <class T>
bool HasUnitAxes(const Frame<T>& frame) {
    const auto isUnit = [](const vec3<T>& axis) { return std::abs(length(axis) - 1) < kTolerance; };
    return isUnit(frame.x) && isUnit(frame.y) && isUnit(frame.z);
}

/// False where `ib` refuses an index, and then the type is not set.
bool WriteIndices(IIndexBufferBuilder& ib, const GridIndexer& grid, EPrimitiveType type,
                  const APrimitiveContext* ctx) {
    const bool isWhole = type == kLines ? grid.Write(ib, ctx) : grid.WriteTriangles(ib, ctx);
    if (isWhole) ib.SetPrimitiveType(type);
    return isWhole;
}

}  // namespace

template <class T>
Torus<T>::Torus(const vec3<T>& center, T majorRadius, T minorRadius, const vec3<T>& axisOfSymmetry)
    : mCenter(center),
      mMajorRadius(std::abs(majorRadius)),
      mMinorRadius(std::abs(minorRadius)),
      mAxis(axisOfSymmetry) {}

template <class T>
Torus<T>& Torus<T>::operator=(const Torus& other) {
    mCenter = other.mCenter;
    mMajorRadius = other.mMajorRadius;
    mMinorRadius = other.mMinorRadius;
    mAxis = other.mAxis;
    // The base's assignment is not called, which is what spares the intervals, the name and the
    // sharing, so the counts have to be copied one by one.
    this->SamplingCountU(other.SamplingCountU());
    this->SamplingCountV(other.SamplingCountV());
    return *this;
}

template <class T>
mat4<T> Torus<T>::ModelMatrix() const {
    const auto frame = Frame<T>::TurnedOnto(mAxis);
    // `SamplePoints` depends on this layout: it reads the axes back from rows 0 to 2 and the
    // centre from row 3.
    return {mat3<T>(frame.x, frame.y, frame.z), mCenter};
}

template <class T>
SBox3 Torus<T>::BoundingBox() const {
    // For radii 3 and 1 the box runs from (-4, -4, -1) to (4, 4, 1) before it is turned.
    const double reach = double{mMajorRadius} + mMinorRadius;
    const vec3<double> corner(reach, reach, mMinorRadius);
    SBox3 box(-corner, corner);
    box.TransformAndRebox(ModelMatrix());
    return box;
}

template <class T>
bool Torus<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                            const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0, kMinSamples);
    const int rows = SampleCount(counts, 1, kMinSamples);
    const mat4<T> model = ModelMatrix();
    // Points go to the writer relative to the centre, so a distant centre costs no precision.
    const VertexWriter out(*vb, -this->RelativeToOffset(model.Row(3).xyz(), ctx));
    if (!out.HasRoomFor(columns, rows)) return false;

    const AngleTable<T> aboutAxis(this->IntervalU(), kTurn, columns);
    const AngleTable<T> aroundTube(this->IntervalV(), kTurn, rows);
    if (!aboutAxis || !aroundTube) return false;

    const Frame<T> frame{model.Row(0).xyz(), model.Row(1).xyz(), model.Row(2).xyz()};
    // Rows go around the tube and columns about the axis, to match the grid that is indexed below.
    // With radii 3 and 1, tube angle 0 puts a vertex at 4 * radial, and a quarter turn at 3 *
    // radial + `frame.z`.
    const auto writeGrid = [&](auto normalOf) {
        for (const Angle<T> tube : aroundTube) {
            const vec3<T> rise = tube.sin * frame.z;
            for (const Angle<T> angle : aboutAxis) {
                const vec3<T> radial = frame.Radial(angle);
                const vec3<T> outward = tube.cos * radial + rise;
                out.Add(mMajorRadius * radial + mMinorRadius * outward, normalOf(outward));
            }
        }
    };
    if (mMinorRadius == 0) {
        writeGrid([](const vec3<T>&) { return vec3<T>(); });
    } else if (HasUnitAxes(frame)) {
        // Under a rotation the outward direction is the normal already, which saves a root.
        writeGrid(std::identity());
    } else {
        writeGrid([](const vec3<T>& outward) { return NormalizeVec3(outward); });
    }

    if (!out.IsWhole()) return false;
    const GridIndexer grid(columns, rows, out.FirstIndex(), GridIndexer::kMirrored);
    // The qualified call is not virtual, so a derived class's `PrimitiveType` has no say here.
    // With no index builder, whole vertices are enough to succeed.
    return !ib || WriteIndices(*ib, grid, Torus::PrimitiveType(ctx), ctx);
}

template <class T>
EPrimitiveType Torus<T>::PrimitiveType(const APrimitiveContext* ctx) const {
    return TessellateModeOf(ctx) == kWireframe ? kLines : kTriangles;
}

template <class T>
void Torus<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    const auto add = [&curves](const vec3<T>& center, T radius, const vec3<T>& normal) {
        curves.template AddNew<Circle<T>>(center, radius, normal);
    };
    const Frame<T> own;
    add({}, mMajorRadius - mMinorRadius, own.z);
    add({}, mMajorRadius + mMinorRadius, own.z);
    add({0, 0, mMinorRadius}, mMajorRadius, own.z);
    add({0, 0, -mMinorRadius}, mMajorRadius, own.z);
    // A circle around the tube lies in a plane through the axis of symmetry, so one centred on x
    // has y as its normal.
    add({mMajorRadius, 0, 0}, mMinorRadius, own.y);
    add({-mMajorRadius, 0, 0}, mMinorRadius, own.y);
    add({0, mMajorRadius, 0}, mMinorRadius, own.x);
    add({0, -mMajorRadius, 0}, mMinorRadius, own.x);
}

template <class T>
vec3<T> Torus<T>::EvaluatePosition(const vec2<T>& uv, int, ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    return EvaluatePosition(uv);
}

template <class T>
vec3<T> Torus<T>::EvaluatePosition(const vec2<T>& uv) const {
    const auto angle = Angle<T>::FromTurns(uv.x);
    const auto tube = Angle<T>::FromTurns(uv.y);
    // For radii 3 and 1, `uv` (0.25, 0.5) gives a distance of 3 - 1 = 2 from the axis and the own
    // point (0, 2, 0). The intervals are not applied.
    const T fromAxis = mMajorRadius + mMinorRadius * tube.cos;
    const vec4<T> own(fromAxis * angle.cos, fromAxis * angle.sin, mMinorRadius * tube.sin, 1);
    return (ModelMatrix() * own).xyz();
}

VEK_INSTANTIATE_PRECISIONS(Torus);

}  // namespace VEK::Objects
