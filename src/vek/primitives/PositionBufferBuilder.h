#pragma once

#include "vek/primitives/IVertexBufferBuilder.h"
#include "vek/primitives/ListOfPoints3D.h"
#include "vek/primitives/PositionVertexFormat.h"

namespace VEK::Objects {

/// A vertex builder that appends positions to the caller's list and ignores every other channel.
/// To receive normals too, derive from it and override `VertexFormat` and `AddNormal`.
///
/// A position for which the list cannot grow is dropped, and the drawing that handed it fails.
/// Without a valid current vertex,
/// `SetPosition` does nothing and `Position` is zero. An array of positions must not lie in the
/// list itself, which may move as it grows.
template <class T>
class VEK_API PositionBufferBuilder : public IVertexBufferBuilder {
public:
    /// `points` keeps what it holds, and must outlive the builder.
    explicit PositionBufferBuilder(ListOfPoints3D<T>& points) : mPoints(&points) {}

    IVertexFormat* VertexFormat() override { return &mFormat; }
    /// Leaves the current vertex as it is.
    void Clear() override { mPoints->Clear(); }
    int VertexCount() const override { return mPoints->Count(); }

    /// -1 at first.
    void SetCurrentVertex(int index) override { mCurrent = index; }
    int CurrentVertex() const override { return mCurrent; }

    void AddPosition(float x, float y, float z) override;
    void AddPosition(const vec3<float>& position) override;
    void AddPositions(int count, const vec3<float>* positions) override;
    void AddVertex(const vec3<float>& position) override;
    void AppendVertex(const vec3<float>& position) override;
    void AddVertices(int count, const vec3<float>* positions) override;
    void AppendVertices(int count, const vec3<float>* positions) override;

    void SetPositions(int start, int count, const float* xyz) override;
    void SetPosition(float x, float y, float z) override;
    void SetPosition(const vec3<float>& position) override;
    vec3<float> Position() const override;
    void SetPositions(int start, int count, const vec3<float>* positions) override;

    void SetNormal(const vec3<float>&) override {}
    void AddNormal(const vec3<float>&) override {}
    vec3<float> Normal() const override { return {}; }
    void AddTangent(const vec3<float>&) override {}
    void SetTangent(const vec3<float>&) override {}
    void SetTangents(int, int, const vec3<float>*) override {}
    vec3<float> Tangent() const override { return {}; }
    void AddBinormal(const vec3<float>&) override {}
    void SetBinormal(const vec3<float>&) override {}
    void SetBinormals(int, int, const vec3<float>*) override {}
    vec3<float> Binormal() const override { return {}; }
    void AddPointSize(float) override {}
    void SetPointSize(float) override {}
    float PointSize() const override { return {}; }
    void AddBlendWeight(float) override {}
    void SetBlendWeight(float) override {}
    float BlendWeight() const override { return {}; }
    void AddColor(const vec4<float>&) override {}
    void AddPackedColor(unsigned) override {}
    void SetColor(const vec4<float>&) override {}
    void SetPackedColor(unsigned) override {}
    void SetColors(int, int, const vec4<float>*) override {}
    vec4<float> Color() const override { return {}; }
    void AddFogFactor(float) override {}
    void SetFogFactor(float) override {}
    void SetFogFactors(int, int, const float*) override {}
    float FogFactor() const override { return {}; }
    void SetTexCoord(int, float, float) override {}
    void AddTexCoord(int, float, float) override {}
    void SetTexCoords(int, int, int, const vec2<float>*) override {}
    vec2<float> TexCoord(int) const override { return {}; }
    void AddTexCoord3D(int, const vec3<float>&) override {}
    void SetTexCoord3D(int, const vec3<float>&) override {}
    void SetTexCoords3D(int, int, int, const vec3<float>*) override {}
    vec3<float> TexCoord3D(int) const override { return {}; }
    void ClearChannels(unsigned) override {}

private:
    bool HasVertex(i64 index) const { return index >= 0 && index < mPoints->Count(); }
    void Store(const vec3<float>& position);
    void OverwriteOrAppend(i64 index, const vec3<float>& position);

    ListOfPoints3D<T>* mPoints;
    PositionVertexFormat mFormat;
    int mCurrent = -1;
};

VEK_EXTERN_PRECISIONS(PositionBufferBuilder);

}  // namespace VEK::Objects
