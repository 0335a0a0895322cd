/*
 * Feeds a recorded mesh to a vertex and an index builder in order: vertices, primitive type, then
 * indices.
 */
#include "support/Replay.h"

namespace VEK::Bench {

void Replay(const Objects::Testing::RecordedMesh& mesh, Objects::IVertexBufferBuilder& vb,
            Objects::IIndexBufferBuilder& ib) {
    const vec3<float>* normal = mesh.normals.empty() ? nullptr : mesh.normals.data();
    for (const vec3<float>& position : mesh.positions) {
        vb.AddPosition(position);
        // Normals, where there are any, must match the positions one for one.
        if (normal) vb.AddNormal(*normal++);
    }

    if (mesh.type) ib.SetPrimitiveType(*mesh.type);
    if (mesh.type == Objects::kTriangles) {
        const auto end = mesh.indices.end();
        // The number of indices must be a multiple of 3, or the step would jump past `end`.
        for (auto corner = mesh.indices.begin(); corner != end; corner += 3) {
            ib.AddTriangle(corner[0], corner[1], corner[2]);
        }
    } else {
        for (const unsigned index : mesh.indices) ib.AddIndex(index);
    }
}

}  // namespace VEK::Bench
