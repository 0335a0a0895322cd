/*
 * Samples a unit segment and a ball into vertex builders, leaving the indices to the base classes.
 * Both read their counts by position in the list and hand their writer the active geometry offset,
 * with the start point or the center as the offset of their own. The ball can also be drawn as a
 * scaled, turned and moved copy of another ball, through its model matrix.
 */
#pragma once

#include "vek/curves/Curve.h"
#include "vek/math/Matrix.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/Surface.h"

// A curve and a surface derived as a host would derive them, for testing the bases.

namespace VEK::Objects::Testing {

/// The unit stretch along x from `start`, so that a vertex shows its parameter.
template <class T>
class ProbeCurve : public Curve<T> {
public:
    explicit ProbeCurve(const vec3<T>& start = {}) : mStart(start) {}

    SBox3 BoundingBox() const override {
        // The box has no thickness in y and z, and fits parameters from 0 to 1: a start of (2, 3,
        // 4) gives (2, 3, 4) to (3, 3, 4).
        return SBox3(mStart.x, mStart.y, mStart.z, mStart.x + 1, mStart.y, mStart.z);
    }

    vec3<double> GeometryOffset() const override { return vec3<double>(mStart); }

    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override {
        const PositionWriter out(*vb, this->ActiveGeometryOffset(ctx));
        for (const T t : ParamSteps<T>(this->Interval(), SampleCount(counts, 0))) {
            out.Add(mStart + vec3<T>(t, 0, 0));
        }
        return this->FinishStrip(ib);
    }

private:
    vec3<T> mStart;
};

/// A ball whose pole points along `axis`.
template <class T>
class ProbeSurface : public Surface<T> {
    VEK_IDENTITY(ProbeSurface, Surface<T>)

public:
    explicit ProbeSurface(const vec3<T>& center = {}, T radius = 1, const vec3<T>& axis = {0, 0, 1})
        : mCenter(center), mRadius(radius), mFrame(Frame<T>::OfNormal(axis)) {}

    using Surface<T>::ComputeIndexBuffer;

    SBox3 BoundingBox() const override {
        // The radius applies to every component, and the axis plays no part, since turning a ball
        // leaves its box alone. Center (1, 2, 3) with radius 2 gives (-1, 0, 1) to (3, 4, 5).
        const vec3<T> min = mCenter - mRadius, max = mCenter + mRadius;
        return SBox3(min.x, min.y, min.z, max.x, max.y, max.z);
    }

    vec3<double> GeometryOffset() const override { return vec3<double>(mCenter); }
    void GetSampleCurves(ListOfCurves<T>&, int) const override {}

    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override {
        const int columns = SampleCount(counts, 0);
        const int rows = SampleCount(counts, 1);
        const VertexWriter out(*vb, this->ActiveGeometryOffset(ctx));
        // This test and the one on the tables come before the first vertex is added, so a failure
        // there leaves no half-written grid.
        if (!out.HasRoomFor(columns, rows)) return false;

        const AngleTable<T> longitudes(this->IntervalU(), kTurn, columns);
        const AngleTable<T> latitudes(this->IntervalV(), kTurn / 2, rows);
        if (!longitudes || !latitudes) return false;
        // Rows are the outer loop, so vertices lie row by row: with 8 columns, row 2 and column 3
        // is vertex 2 * 8 + 3 = 19 of this shape. The index buffer below relies on that order.
        for (const auto latitude : latitudes) {
            for (const auto longitude : longitudes) {
                const vec3<T> normal =
                    mat3<T>(mFrame.x, mFrame.y, mFrame.z) * SphericalDirection(longitude, latitude);
                out.Add(mCenter + mRadius * normal, normal);
            }
        }
        return this->ComputeIndexBuffer(columns, rows, out.FirstIndex(), vb, ib, ctx);
    }

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override {
        const auto* unit = PrimitiveCast<ProbeSurface>(shared);
        // A prototype of another class has no radius or center to compare with, so the base class
        // answers.
        if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
        const T scale = ScaleRatio(mRadius, unit->mRadius);
        // The prototype's center is taken without a context and this shape's with `ctx`, so an
        // overridden offset moves only the target anchor.
        return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mCenter, nullptr),
                            .scale = {scale, scale, scale},
                            .frame = mFrame,
                            .anchor = this->RelativeToOffset(mCenter, ctx)}
            .WriteTo(matrix);
    }

private:
    vec3<T> mCenter;
    T mRadius;
    Frame<T> mFrame;
};

}  // namespace VEK::Objects::Testing
