#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include "support/RecordingBuilders.h"
#include "vek/math/SharedMatrix.h"
#include "vek/primitives/APrimitiveContext.h"

namespace VEK::Objects::Testing {

/// How to tessellate: `Tessellated(sphere, {.counts = {8, 5}, .mode = kWireGrid})`.
struct Request {
    std::vector<int> counts{};             ///< none: the shape's `ActiveSamplingCount`
    std::optional<vec3<double>> offset{};  ///< none: the shape's own
    ETessellateMode mode = kFilled;
    bool leftHanded = true;
    int detail = APrimitiveContext::kDefaultLOD;
    unsigned channels = kAllChannels;

    // Inlined beside a request without an offset, GCC warns that the absent value may be read.
    [[gnu::noinline]] APrimitiveContext Context() const {
        APrimitiveContext ctx;
        ctx.TessellateMode(mode);
        ctx.IsLeftHanded(leftHanded);
        ctx.GeomLOD(detail);
        ctx.IsOverrideOffset(offset.has_value());
        ctx.Offset(offset.value_or(vec3<double>()));
        return ctx;
    }

    ListOfInts CountsFor(const APrimitive& shape) const {
        ListOfInts list;
        const APrimitiveContext ctx = Context();
        if (counts.empty()) shape.ActiveSamplingCount(list, &ctx);
        for (const int count : counts) list.Add(count);
        return list;
    }
};

/// Appends `shape` to what `out` holds, in the channels that `out` was made with. Out of line for
/// the reason that `Request::Context` is.
[[gnu::noinline]] inline void TessellateInto(Recorder& out, const APrimitive& shape,
                                             const Request& request = {}) {
    const APrimitiveContext ctx = request.Context();
    out.mesh.succeeded = shape.SamplePoints(&out.vb, &out.ib, request.CountsFor(shape), &ctx);
    out.mesh.offset = request.offset ? *request.offset : shape.GeometryOffset();
}

inline RecordedMesh Tessellated(const APrimitive& shape, const Request& request = {}) {
    Recorder out(request.channels);
    TessellateInto(out, shape, request);
    return std::move(out.mesh);
}

/// `prototype`, tessellated with the counts of `shape` and carried by the model matrix of `shape`.
/// Vertex for vertex, this should be `Tessellated(shape, request)`.
inline RecordedMesh Instanced(const APrimitive& shape, const APrimitive& prototype,
                              const Request& request = {}) {
    const ListOfInts counts = request.CountsFor(shape);
    Request forPrototype = request;
    forPrototype.counts.assign(counts.begin(), counts.end());
    forPrototype.offset.reset();
    RecordedMesh mesh = Tessellated(prototype, forPrototype);

    const AutoPtr matrix = New<SharedMatrix>();
    if (!matrix) throw std::bad_alloc();
    matrix->SetZero();
    const APrimitiveContext ctx = request.Context();
    mesh.succeeded &= shape.RealizeModelMatrix(matrix.Get(), &prototype, &ctx);
    mesh.offset = request.offset ? *request.offset : shape.GeometryOffset();

    const mat4<float>& model = matrix->Matrix();
    const vec3<float> x = model.Row(0).xyz(), y = model.Row(1).xyz(), z = model.Row(2).xyz();
    for (vec3<float>& p : mesh.positions) p = (model * vec4<float>(p, 1)).xyz();
    for (vec3<float>& n : mesh.normals) {
        n = NormalizeVec3(n.x * cross(y, z) + n.y * cross(z, x) + n.z * cross(x, y));
    }
    return mesh;
}

/// The same with the cached prototype. Throws for a shape that is not sharable.
inline RecordedMesh Instanced(APrimitive& shape, const Request& request = {}) {
    if (!shape.IsSharable()) throw std::invalid_argument("the shape is not sharable");
    return Instanced(shape, *shape.SharedPrimitive(false), request);
}

}  // namespace VEK::Objects::Testing
