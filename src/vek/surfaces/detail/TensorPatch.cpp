/*
 * Evaluates points, derivatives and triangle grids of a tensor-product spline surface.
 * `Homogeneous` blends the net along v inside a blend along u and gives a point with its weight in
 * `w`; the division by that weight comes last, as the derivatives of numerator and weight are both
 * needed first. `Tessellate` fills the vertex buffer in one of two ways: `GridSampler` shares the
 * basis work between vertices, while `WriteEachVertex` evaluates each one from scratch. Both go
 * through the rows of u with v running fastest, so the same indices fit either.
 */
#include "vek/surfaces/detail/TensorPatch.h"

#include <algorithm>

#include "vek/memory/SmallBuffer.h"
#include "vek/primitives/GridIndexer.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/SampleCounts.h"

namespace VEK::Objects::detail {
namespace {

/// Spreads the values of `window` over all the control points, numbered from 1.
template <class T>
void Spread(const BasisWindow<T>& window, SmallBuffer<T>& values) {
    // The 1 makes room for the numbering from 1: a window of 4 values with `first` 2 fills slots 3
    // to 6. Nothing here writes the other slots, so they have to be 0 beforehand.
    std::copy_n(window.Row(0), window.count, values.Data() + 1 + window.first);
}

}  // namespace

/// Writes the rows of a grid. Each column's basis is worked out once, and for each row the net is
/// first blended along u into the control points of that row's curve, so a vertex costs only as
/// much as a point on a curve.
template <class T>
class TensorPatch<T>::GridSampler {
public:
    // `mDerivatives` sizes the buffers after it, so it must stay declared before them. `mCurveDU`
    // is asked for 0 elements when no normals are wanted, and `HasMemory` counts on such a buffer
    // testing true.
    GridSampler(const TensorPatch& patch, const ParamSteps<T>& columns, const VertexWriter& out)
        : mPatch(patch),
          mOut(out),
          mDerivatives(out.WantsNormals() ? 1 : 0),
          mRowValues(patch.mU.RowsSize(mDerivatives)),
          mColumnValues(patch.mV.RowsSize(mDerivatives) * columns.Count()),
          mColumns(columns.Count()),
          mCurve(patch.mV.Count()),
          mCurveDU(out.WantsNormals() ? patch.mV.Count() : 0),
          mFirstUsed(patch.mV.Count()) {
        // After a failed allocation nothing is evaluated, so the caller has to check `HasMemory`
        // before the first `WriteRow`.
        if (HasMemory()) EvaluateColumns(columns);
    }

    bool HasMemory() const { return mRowValues && mColumnValues && mColumns && mCurve && mCurveDU; }

    void WriteRow(T fraction) {
        const KnotVector<T>& knots = mPatch.mU;
        // Each row overwrites `mRowValues`, which is fine because `BlendCurve` has used them up
        // before any vertex is written.
        BlendCurve(knots.Evaluate(knots.ParameterAt(fraction), mDerivatives, mRowValues.Data()));
        for (const BasisWindow<T>& column : mColumns) WriteVertex(column);
    }

private:
    void EvaluateColumns(const ParamSteps<T>& fractions) {
        const KnotVector<T>& knots = mPatch.mV;
        T* values = mColumnValues.Data();
        // Every column gets its own slice of `mColumnValues`, since its basis is read again for
        // each row.
        for (int i = 0; i < fractions.Count(); ++i, values += knots.RowsSize(mDerivatives)) {
            mColumns[i] = knots.Evaluate(knots.ParameterAt(fractions[i]), mDerivatives, values);
            mFirstUsed = std::min(mFirstUsed, mColumns[i].first);
            mEndUsed = std::max(mEndUsed, mColumns[i].first + mColumns[i].count);
        }
    }

    void BlendCurve(const BasisWindow<T>& row) {
        const int stride = mPatch.mV.Count();
        // Only these entries of the curve are filled, and no column reads others. Windows of 4
        // that start at 2 and at 5 give `j` from 2 to 8.
        for (int j = mFirstUsed; j < mEndUsed; ++j) {
            // A step in u skips a whole row of the net: with 5 control points along v, `i` 2 and
            // `j` 3 give index 13.
            const auto netColumn = [&](int i) { return mPatch.mNet(i * stride + j); };
            mCurve[j] = row.Blend(0, netColumn);
            if (mDerivatives > 0) mCurveDU[j] = row.Blend(1, netColumn);
        }
    }

    void WriteVertex(const BasisWindow<T>& column) const {
        const bool rational = mPatch.mNet.IsRational();
        const auto curve = [this](int j) { return mCurve[j]; };
        const vec4<T> point = column.Blend(0, curve);
        vec3<T> position;
        ToCartesian(&point, 0, rational, &position);
        if (mDerivatives == 0) return mOut.Add(position);

        // The quotient rule but for its division by the weight, which cannot turn the normal.
        const auto tangent = [&](const vec4<T>& d) {
            // Both tangents lack the same factor 1 / w, so their cross product lacks 1 / w
            // squared. That is positive for either sign of w, and normalizing removes it.
            return vec3<double>(rational ? d.xyz() - d.w * position : d.xyz());
        };
        // The u derivative is already in `mCurveDU`, so the column only blends it at order 0. For
        // v it is the column that differentiates, over the plain curve.
        const vec3<double> du = tangent(column.Blend(0, [this](int j) { return mCurveDU[j]; }));
        const vec3<double> dv = tangent(column.Blend(1, curve));
        mOut.Add(position, NormalizeVec3(cross(du, dv)));
    }

    // The patch and the writer are only referred to, so both must outlive the sampler.
    const TensorPatch& mPatch;
    const VertexWriter& mOut;
    const int mDerivatives;
    SmallBuffer<T> mRowValues;
    SmallBuffer<T> mColumnValues;
    SmallBuffer<BasisWindow<T>> mColumns;
    SmallBuffer<vec4<T>> mCurve;
    SmallBuffer<vec4<T>> mCurveDU;

    /// The columns of the net that any column of the grid needs.
    int mFirstUsed;
    // Starts at 0 while `mFirstUsed` starts at the count along v, an empty range that the first
    // column replaces.
    int mEndUsed = 0;
};

template <class T>
TensorPatch<T>::TensorPatch(const KnotVector<T>& u, const KnotVector<T>& v,
                            std::span<const vec3<T>> points, std::span<const T> weights)
    : mNet(points, weights) {
    // The product is taken in 64 bits because two `int` counts could overflow. On a mismatch, such
    // as 11 points for 4 by 3, both bases stay default-constructed, and that is what makes the
    // patch evaluate to zero.
    if (points.empty() || std::ssize(points) != i64{u.Count()} * v.Count()) return;
    mU = u;
    mV = v;
}

template <class T>
vec4<T> TensorPatch<T>::Homogeneous(const BasisWindow<T>& u, int du, const BasisWindow<T>& v,
                                    int dv) const {
    return u.Blend(du, [&](int i) {
        return v.Blend(dv, [this, row = i * mV.Count()](int j) { return mNet(row + j); });
    });
}

template <class T>
template <int kDu, int kDv>
vec3<T> TensorPatch<T>::PureDerivative(T u, T v) const {
    // One order must be 0 for the `std::min` calls to work: <2, 0> asks for the orders (0, 0), (1,
    // 0) and (2, 0) in turn, whereas <1, 1> would jump from (0, 0) to (1, 1) and miss the first
    // derivatives.
    static_assert(kDu == 0 || kDv == 0);
    const SpanBasis<T> basisU(mU, u, kDu);
    const SpanBasis<T> basisV(mV, v, kDv);
    return CartesianDerivative<kDu + kDv, T>(mNet.IsRational(), [&](int n) {
        return Homogeneous(basisU, std::min(n, kDu), basisV, std::min(n, kDv));
    });
}

template <class T>
vec3<T> TensorPatch<T>::Position(T u, T v) const {
    return PureDerivative<0, 0>(u, v);
}

template <class T>
vec3<T> TensorPatch<T>::Position(T u, T v, const WeightSum<T>& sum) const {
    // Without weights there is no denominator to replace, so `sum` is not called.
    if (!mNet.IsRational()) return Position(u, v);
    const SpanBasis<T> basisU(mU, u, 0);
    const SpanBasis<T> basisV(mV, v, 0);
    SmallBuffer<T> valuesU(mU.Count() + size_t{1}), valuesV(mV.Count() + size_t{1});
    if (!valuesU || !valuesV) return {};
    Spread(basisU, valuesU);
    Spread(basisV, valuesV);
    const T weight = sum(valuesU.Data(), valuesV.Data());
    // The numerator still carries the net's weights; only its own `w` is dropped in favour of
    // `sum`.
    return weight == 0 ? vec3<T>() : Homogeneous(basisU, 0, basisV, 0).xyz() / weight;
}

template <class T>
vec3<T> TensorPatch<T>::DU(T u, T v) const {
    return PureDerivative<1, 0>(u, v);
}

template <class T>
vec3<T> TensorPatch<T>::DV(T u, T v) const {
    return PureDerivative<0, 1>(u, v);
}

template <class T>
vec3<T> TensorPatch<T>::PositionWithTangents(T u, T v, vec3<T>& du, vec3<T>& dv) const {
    const SpanBasis<T> basisU(mU, u, 1);
    const SpanBasis<T> basisV(mV, v, 1);
    const vec4<T> alongU[] = {Homogeneous(basisU, 0, basisV, 0), Homogeneous(basisU, 1, basisV, 0)};
    // The undifferentiated point leads both arrays, because `ToCartesian` needs it to turn the
    // first derivative of a rational net into a Cartesian one.
    const vec4<T> alongV[] = {alongU[0], Homogeneous(basisU, 0, basisV, 1)};
    vec3<T> cartesianU[2], cartesianV[2];
    ToCartesian(alongU, 1, mNet.IsRational(), cartesianU);
    ToCartesian(alongV, 1, mNet.IsRational(), cartesianV);
    du = cartesianU[1];
    dv = cartesianV[1];
    return cartesianU[0];
}

template <class T>
vec3<T> TensorPatch<T>::DUU(T u, T v) const {
    return PureDerivative<2, 0>(u, v);
}

template <class T>
vec3<T> TensorPatch<T>::DVV(T u, T v) const {
    return PureDerivative<0, 2>(u, v);
}

template <class T>
vec3<T> TensorPatch<T>::DUV(T u, T v) const {
    const SpanBasis<T> basisU(mU, u, 1);
    const SpanBasis<T> basisV(mV, v, 1);
    const vec4<T> mixed = Homogeneous(basisU, 1, basisV, 1);
    if (!mNet.IsRational()) return mixed.xyz();

    const vec4<T> point = Homogeneous(basisU, 0, basisV, 0);
    if (point.w == 0) return {};
    const vec4<T> alongU = Homogeneous(basisU, 1, basisV, 0);
    const vec4<T> alongV = Homogeneous(basisU, 0, basisV, 1);
    const vec3<T> position = point.xyz() / point.w;
    const auto quotient = [&](const vec4<T>& d) { return (d.xyz() - d.w * position) / point.w; };
    // The quotient rule applied twice, where `quotient(alongU)` is the Cartesian u derivative. For
    // one coordinate, with point 4 and w 2, `mixed` 6 and 1, `alongU` 6 and 1, `alongV` 2 and 0:
    // the position is 2, the quotients are 2, 2 and 1, and the result is 2 - (1 * 1 + 0 * 2) / 2 =
    // 1.5.
    return quotient(mixed) - (alongU.w * quotient(alongV) + alongV.w * quotient(alongU)) / point.w;
}

template <class T>
void TensorPatch<T>::WriteEachVertex(const SurfacePatch<T>& surface, bool samplesNormal,
                                     const ParamSteps<T>& rows, const ParamSteps<T>& columns,
                                     const VertexWriter& out, const WeightSum<T>* sum) const {
    for (const T row : rows) {
        for (const T column : columns) {
            const T u = mU.ParameterAt(row), v = mV.ParameterAt(column);
            // `sum` changes the position alone; normals from `DU` and `DV` still follow the net's
            // own weights.
            const vec3<T> position = sum ? Position(u, v, *sum) : Position(u, v);
            if (!out.WantsNormals()) {
                out.Add(position);
            } else if (samplesNormal) {
                out.Add(position, NormalizeVec3(vec3<double>(surface.Normal(u, v))));
            } else {
                out.Add(position,
                        NormalizeVec3(cross(vec3<double>(DU(u, v)), vec3<double>(DV(u, v)))));
            }
        }
    }
}

template <class T>
bool TensorPatch<T>::Tessellate(const SurfacePatch<T>& surface, bool samplesNormal,
                                const vec3<double>& offset, IVertexBufferBuilder* vb,
                                IIndexBufferBuilder* ib, const ListOfInts& counts,
                                const APrimitiveContext* ctx, const WeightSum<T>* sum) const {
    if (!vb) return false;
    const ParamSteps<T> rows(surface.IntervalU(), SampleCount(counts, 0));
    const ParamSteps<T> columns(surface.IntervalV(), SampleCount(counts, 1));
    const VertexWriter out(*vb, offset);
    // Asked before anything is written, so a grid that is too large fails without adding a vertex.
    if (!out.HasRoomFor(columns.Count(), rows.Count())) return false;

    // The grid blends by the net's own weights, so another weight sum takes a vertex at a time.
    const bool hasVertices = rows.Count() > 0 && columns.Count() > 0;
    // A `sum` on a net without weights, or `samplesNormal` when the buffer takes no normals,
    // changes nothing in the result, so those cases keep the faster path. An empty grid skips both
    // branches.
    if (hasVertices && ((sum && mNet.IsRational()) || (samplesNormal && out.WantsNormals()))) {
        WriteEachVertex(surface, samplesNormal, rows, columns, out, sum);
    } else if (hasVertices) {
        GridSampler sampler(*this, columns, out);
        if (!sampler.HasMemory()) return false;
        for (const T fraction : rows) sampler.WriteRow(fraction);
    }
    // The results of the single `Add` calls are not looked at, so this one check must come before
    // any index refers to the vertices.
    if (!out.IsWhole()) return false;
    if (!ib) return true;
    // A refusal leaves the type unset, as no call follows it.
    if (!GridIndexer(columns.Count(), rows.Count(), out.FirstIndex()).WriteTriangles(*ib, ctx)) {
        return false;
    }
    ib->SetPrimitiveType(kTriangles);
    return true;
}

VEK_INSTANTIATE_PRECISIONS(TensorPatch);

}  // namespace VEK::Objects::detail
