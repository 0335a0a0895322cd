/*
 * Forwards each call to the wrapped builder and, on those that can append positions, first raises
 * `mHanded` by the number expected to be added. The add calls return nothing, so a dropped vertex
 * shows only when `HasLost` compares the growth of the wrapped builder's count since `mStart` with
 * `mHanded`. Both are therefore kept in step with every appending call and with `Clear`. The other
 * channels and the current vertex pass straight through without being counted.
 */
#include "vek/primitives/detail/WatchedVertexBuilder.h"

#include <algorithm>

namespace VEK::Objects::detail {

// Subtracts the part of the range that overwrites vertices already there. With 10 vertices, start
// 8 and count 5, two are overwritten and 3 are appended; start 0 appends none, and start 12
// appends all 5, because the negative difference is clamped to 0.
i64 WatchedVertexBuilder::Appended(int start, int count) const {
    // A negative count becomes 0, which also keeps the upper bound of the clamp from falling below
    // its lower one.
    const i64 handed = std::max(count, 0);
    return handed - std::clamp<i64>(i64{mWatched.VertexCount()} - start, 0, handed);
}

IVertexFormat* WatchedVertexBuilder::VertexFormat() { return mWatched.VertexFormat(); }

void WatchedVertexBuilder::Clear() {
    mWatched.Clear();
    // Read back after clearing instead of being taken as 0, so that the comparison starts from
    // what the wrapped builder really reports. Vertices lost earlier are forgotten along with the
    // count.
    mStart = mWatched.VertexCount();
    mHanded = 0;
}

int WatchedVertexBuilder::VertexCount() const { return mWatched.VertexCount(); }

void WatchedVertexBuilder::SetCurrentVertex(int index) { mWatched.SetCurrentVertex(index); }

int WatchedVertexBuilder::CurrentVertex() const { return mWatched.CurrentVertex(); }

void WatchedVertexBuilder::AddPosition(float x, float y, float z) {
    // Counted whether or not the wrapped builder keeps the vertex; the difference between the two
    // is what `HasLost` looks for.
    ++mHanded;
    mWatched.AddPosition(x, y, z);
}

void WatchedVertexBuilder::AddPosition(const vec3<float>& position) {
    ++mHanded;
    mWatched.AddPosition(position);
}

void WatchedVertexBuilder::AddPositions(int count, const vec3<float>* positions) {
    // A negative count adds nothing, as lowering `mHanded` could hide or invent a loss.
    mHanded += std::max(count, 0);
    mWatched.AddPositions(count, positions);
}

void WatchedVertexBuilder::AddVertex(const vec3<float>& position) {
    // Counts as one position, just like `AddPosition`; a new appending method must do the same, or
    // its vertices would make `HasLost` answer true.
    ++mHanded;
    mWatched.AddVertex(position);
}

void WatchedVertexBuilder::AppendVertex(const vec3<float>& position) {
    ++mHanded;
    mWatched.AppendVertex(position);
}

void WatchedVertexBuilder::AddVertices(int count, const vec3<float>* positions) {
    mHanded += std::max(count, 0);
    mWatched.AddVertices(count, positions);
}

void WatchedVertexBuilder::AppendVertices(int count, const vec3<float>* positions) {
    mHanded += std::max(count, 0);
    mWatched.AppendVertices(count, positions);
}

void WatchedVertexBuilder::SetPositions(int start, int count, const float* xyz) {
    // Must come before the forwarded call, which may raise the vertex count that `Appended` reads.
    // Asked afterwards, it would take the new vertices for overwritten ones and count none.
    mHanded += Appended(start, count);
    mWatched.SetPositions(start, count, xyz);
}

// Not counted, so it is treated as changing a vertex and not as adding one.
void WatchedVertexBuilder::SetPosition(float x, float y, float z) { mWatched.SetPosition(x, y, z); }

void WatchedVertexBuilder::SetPosition(const vec3<float>& position) {
    mWatched.SetPosition(position);
}

vec3<float> WatchedVertexBuilder::Position() const { return mWatched.Position(); }

void WatchedVertexBuilder::SetPositions(int start, int count, const vec3<float>* positions) {
    // The same order matters here as in the overload that takes floats.
    mHanded += Appended(start, count);
    mWatched.SetPositions(start, count, positions);
}

void WatchedVertexBuilder::SetNormal(const vec3<float>& normal) { mWatched.SetNormal(normal); }

// Leaves `mHanded` alone, since a normal belongs to a vertex that its position has already
// counted. A normal that is not kept is therefore not seen by `HasLost`.
void WatchedVertexBuilder::AddNormal(const vec3<float>& normal) { mWatched.AddNormal(normal); }

vec3<float> WatchedVertexBuilder::Normal() const { return mWatched.Normal(); }

void WatchedVertexBuilder::AddTangent(const vec3<float>& tangent) { mWatched.AddTangent(tangent); }

void WatchedVertexBuilder::SetTangent(const vec3<float>& tangent) { mWatched.SetTangent(tangent); }

void WatchedVertexBuilder::SetTangents(int start, int count, const vec3<float>* tangents) {
    mWatched.SetTangents(start, count, tangents);
}

vec3<float> WatchedVertexBuilder::Tangent() const { return mWatched.Tangent(); }

void WatchedVertexBuilder::AddBinormal(const vec3<float>& binormal) {
    mWatched.AddBinormal(binormal);
}

void WatchedVertexBuilder::SetBinormal(const vec3<float>& binormal) {
    mWatched.SetBinormal(binormal);
}

void WatchedVertexBuilder::SetBinormals(int start, int count, const vec3<float>* binormals) {
    mWatched.SetBinormals(start, count, binormals);
}

vec3<float> WatchedVertexBuilder::Binormal() const { return mWatched.Binormal(); }

void WatchedVertexBuilder::AddPointSize(float size) { mWatched.AddPointSize(size); }

void WatchedVertexBuilder::SetPointSize(float size) { mWatched.SetPointSize(size); }

float WatchedVertexBuilder::PointSize() const { return mWatched.PointSize(); }

void WatchedVertexBuilder::AddBlendWeight(float weight) { mWatched.AddBlendWeight(weight); }

void WatchedVertexBuilder::SetBlendWeight(float weight) { mWatched.SetBlendWeight(weight); }

float WatchedVertexBuilder::BlendWeight() const { return mWatched.BlendWeight(); }

void WatchedVertexBuilder::AddColor(const vec4<float>& rgba) { mWatched.AddColor(rgba); }

void WatchedVertexBuilder::AddPackedColor(unsigned rgba) { mWatched.AddPackedColor(rgba); }

void WatchedVertexBuilder::SetColor(const vec4<float>& rgba) { mWatched.SetColor(rgba); }

void WatchedVertexBuilder::SetPackedColor(unsigned rgba) { mWatched.SetPackedColor(rgba); }

void WatchedVertexBuilder::SetColors(int start, int count, const vec4<float>* colors) {
    mWatched.SetColors(start, count, colors);
}

vec4<float> WatchedVertexBuilder::Color() const { return mWatched.Color(); }

void WatchedVertexBuilder::AddFogFactor(float fogFactor) { mWatched.AddFogFactor(fogFactor); }

void WatchedVertexBuilder::SetFogFactor(float fogFactor) { mWatched.SetFogFactor(fogFactor); }

void WatchedVertexBuilder::SetFogFactors(int start, int count, const float* fogFactors) {
    mWatched.SetFogFactors(start, count, fogFactors);
}

float WatchedVertexBuilder::FogFactor() const { return mWatched.FogFactor(); }

void WatchedVertexBuilder::SetTexCoord(int set, float u, float v) {
    mWatched.SetTexCoord(set, u, v);
}

// Like the other channels, texture coordinates have no part in the vertex tally.
void WatchedVertexBuilder::AddTexCoord(int set, float u, float v) {
    mWatched.AddTexCoord(set, u, v);
}

void WatchedVertexBuilder::SetTexCoords(int set, int start, int count, const vec2<float>* uvs) {
    mWatched.SetTexCoords(set, start, count, uvs);
}

vec2<float> WatchedVertexBuilder::TexCoord(int set) const { return mWatched.TexCoord(set); }

void WatchedVertexBuilder::AddTexCoord3D(int set, const vec3<float>& uvw) {
    mWatched.AddTexCoord3D(set, uvw);
}

void WatchedVertexBuilder::SetTexCoord3D(int set, const vec3<float>& uvw) {
    mWatched.SetTexCoord3D(set, uvw);
}

void WatchedVertexBuilder::SetTexCoords3D(int set, int start, int count, const vec3<float>* uvws) {
    mWatched.SetTexCoords3D(set, start, count, uvws);
}

vec3<float> WatchedVertexBuilder::TexCoord3D(int set) const { return mWatched.TexCoord3D(set); }

// Unlike `Clear`, this leaves `mStart` and `mHanded` as they are, so the tally runs on across it.
void WatchedVertexBuilder::ClearChannels(unsigned channels) { mWatched.ClearChannels(channels); }

}  // namespace VEK::Objects::detail
