#pragma once

#include "vek/platform/Types.h"
#include "vek/primitives/IVertexBufferBuilder.h"

namespace VEK::Objects::detail {

/// Hands every call on to another vertex builder and counts the positions appended through it. A
/// shape that lets others write into its builder uses it to stop where a vertex was not kept, as
/// a full buffer or a list that cannot grow drops one.
class WatchedVertexBuilder final : public IVertexBufferBuilder {
public:
    explicit WatchedVertexBuilder(IVertexBufferBuilder& watched)
        : mWatched(watched), mStart(watched.VertexCount()) {}
    WatchedVertexBuilder(const WatchedVertexBuilder&) = delete;
    WatchedVertexBuilder& operator=(const WatchedVertexBuilder&) = delete;

    /// Whether the watched builder holds other than one vertex for each position appended through
    /// this one since it began watching, or since `Clear`.
    bool HasLost() const { return mWatched.VertexCount() - mStart != mHanded; }

    IVertexFormat* VertexFormat() override;
    void Clear() override;
    int VertexCount() const override;
    void SetCurrentVertex(int index) override;
    int CurrentVertex() const override;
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
    void SetNormal(const vec3<float>& normal) override;
    void AddNormal(const vec3<float>& normal) override;
    vec3<float> Normal() const override;
    void AddTangent(const vec3<float>& tangent) override;
    void SetTangent(const vec3<float>& tangent) override;
    void SetTangents(int start, int count, const vec3<float>* tangents) override;
    vec3<float> Tangent() const override;
    void AddBinormal(const vec3<float>& binormal) override;
    void SetBinormal(const vec3<float>& binormal) override;
    void SetBinormals(int start, int count, const vec3<float>* binormals) override;
    vec3<float> Binormal() const override;
    void AddPointSize(float size) override;
    void SetPointSize(float size) override;
    float PointSize() const override;
    void AddBlendWeight(float weight) override;
    void SetBlendWeight(float weight) override;
    float BlendWeight() const override;
    void AddColor(const vec4<float>& rgba) override;
    void AddPackedColor(unsigned rgba) override;
    void SetColor(const vec4<float>& rgba) override;
    void SetPackedColor(unsigned rgba) override;
    void SetColors(int start, int count, const vec4<float>* colors) override;
    vec4<float> Color() const override;
    void AddFogFactor(float fogFactor) override;
    void SetFogFactor(float fogFactor) override;
    void SetFogFactors(int start, int count, const float* fogFactors) override;
    float FogFactor() const override;
    void SetTexCoord(int set, float u, float v) override;
    void AddTexCoord(int set, float u, float v) override;
    void SetTexCoords(int set, int start, int count, const vec2<float>* uvs) override;
    vec2<float> TexCoord(int set) const override;
    void AddTexCoord3D(int set, const vec3<float>& uvw) override;
    void SetTexCoord3D(int set, const vec3<float>& uvw) override;
    void SetTexCoords3D(int set, int start, int count, const vec3<float>* uvws) override;
    vec3<float> TexCoord3D(int set) const override;
    void ClearChannels(unsigned channels) override;

private:
    /// The positions of [start, start + count) that lie past the watched builder's last vertex.
    i64 Appended(int start, int count) const;

    IVertexBufferBuilder& mWatched;
    i64 mStart;
    i64 mHanded = 0;
};

}  // namespace VEK::Objects::detail
