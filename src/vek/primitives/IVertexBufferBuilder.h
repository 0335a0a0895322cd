#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class IVertexFormat;

/// The host's sink for vertices.
///
/// Primitives ask only for `VertexFormat` and `VertexCount`, and then for each vertex call
/// `AddPosition` with a vector, followed by `AddNormal` and `AddTexCoord` where the format accepts
/// them. `PositionBufferBuilder` is a base that leaves just those to override.
///
/// A builder may drop a position that it has no room for. A primitive asks `VertexCount` again
/// before it writes the indices of a piece, and where the count has not grown by one for each
/// position, it writes none and fails.
class VEK_API IVertexBufferBuilder {
public:
    IVertexBufferBuilder() = default;
    IVertexBufferBuilder(const IVertexBufferBuilder&) = default;
    IVertexBufferBuilder& operator=(const IVertexBufferBuilder&) = default;
    virtual ~IVertexBufferBuilder();

    /// Stays the builder's own.
    virtual IVertexFormat* VertexFormat() = 0;
    virtual void Clear() = 0;
    virtual int VertexCount() const = 0;

    /// The vertex that operations without an index read and write.
    virtual void SetCurrentVertex(int index) = 0;
    virtual int CurrentVertex() const = 0;

    // Each of these appends vertices, and the last becomes current.
    virtual void AddPosition(float x, float y, float z) = 0;
    virtual void AddPosition(const vec3<float>& position) = 0;
    virtual void AddPositions(int count, const vec3<float>* positions) = 0;
    virtual void AddVertex(const vec3<float>& position) = 0;
    virtual void AppendVertex(const vec3<float>& position) = 0;
    virtual void AddVertices(int count, const vec3<float>* positions) = 0;
    virtual void AppendVertices(int count, const vec3<float>* positions) = 0;

    /// Overwrites from vertex `start` on, three floats each, and appends what goes past the end.
    virtual void SetPositions(int start, int count, const float* xyz) = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void SetPosition(const vec3<float>& position) = 0;
    virtual vec3<float> Position() const = 0;
    virtual void SetPositions(int start, int count, const vec3<float>* positions) = 0;

    // The other channels. `Add` gives the vertex just appended its value, `Set` overwrites one.

    virtual void SetNormal(const vec3<float>& normal) = 0;
    virtual void AddNormal(const vec3<float>& normal) = 0;
    virtual vec3<float> Normal() const = 0;

    virtual void AddTangent(const vec3<float>& tangent) = 0;
    virtual void SetTangent(const vec3<float>& tangent) = 0;
    virtual void SetTangents(int start, int count, const vec3<float>* tangents) = 0;
    virtual vec3<float> Tangent() const = 0;

    virtual void AddBinormal(const vec3<float>& binormal) = 0;
    virtual void SetBinormal(const vec3<float>& binormal) = 0;
    virtual void SetBinormals(int start, int count, const vec3<float>* binormals) = 0;
    virtual vec3<float> Binormal() const = 0;

    virtual void AddPointSize(float size) = 0;
    virtual void SetPointSize(float size) = 0;
    virtual float PointSize() const = 0;

    virtual void AddBlendWeight(float weight) = 0;
    virtual void SetBlendWeight(float weight) = 0;
    virtual float BlendWeight() const = 0;

    virtual void AddColor(const vec4<float>& rgba) = 0;
    virtual void AddPackedColor(unsigned rgba) = 0;
    virtual void SetColor(const vec4<float>& rgba) = 0;
    virtual void SetPackedColor(unsigned rgba) = 0;
    virtual void SetColors(int start, int count, const vec4<float>* colors) = 0;
    virtual vec4<float> Color() const = 0;

    virtual void AddFogFactor(float fogFactor) = 0;
    virtual void SetFogFactor(float fogFactor) = 0;
    virtual void SetFogFactors(int start, int count, const float* fogFactors) = 0;
    virtual float FogFactor() const = 0;

    virtual void SetTexCoord(int set, float u, float v) = 0;
    virtual void AddTexCoord(int set, float u, float v) = 0;
    virtual void SetTexCoords(int set, int start, int count, const vec2<float>* uvs) = 0;
    virtual vec2<float> TexCoord(int set) const = 0;

    virtual void AddTexCoord3D(int set, const vec3<float>& uvw) = 0;
    virtual void SetTexCoord3D(int set, const vec3<float>& uvw) = 0;
    virtual void SetTexCoords3D(int set, int start, int count, const vec3<float>* uvws) = 0;
    virtual vec3<float> TexCoord3D(int set) const = 0;

    /// Forgets what the channels in this mask hold.
    virtual void ClearChannels(unsigned channels) = 0;
};

extern template class _ListBase<IVertexBufferBuilder*, NoLifetime<IVertexBufferBuilder*>>;
extern template class _ArrayList<IVertexBufferBuilder*, NoLifetime<IVertexBufferBuilder*>>;

}  // namespace VEK::Objects
