/*
 * Writes the meshes one after another as OBJ objects, moving each to its own grid cell and
 * shifting its indices past the vertices already written.
 */
#include "Files.h"

namespace Demo {
namespace {

constexpr float kSpacing = 4;

void WriteVector(std::ostream& out, const char* kind, const vec3<float>& v) {
    out << kind << ' ' << v.x << ' ' << v.y << ' ' << v.z << '\n';
}

}  // namespace

void WriteObj(std::ostream& out, const std::vector<Mesh>& meshes) {
    // Positions and normals are each numbered from 1 through the whole file.
    size_t firstPosition = 1;
    // Counted apart from the positions, because a mesh without normals advances only the other
    // counter.
    size_t firstNormal = 1;
    int cell = 0;
    for (const Mesh& mesh : meshes) {
        // Rows grow downwards: cell 13 is in column 3 of row 1, so it moves by (12, -4, 0).
        const vec3<float> place =
            kSpacing * vec3<float>(vec3<int>(cell % kColumns, -cell / kColumns, 0));
        ++cell;

        out << "o " << mesh.name << '\n';
        for (const vec3<float>& position : mesh.positions) WriteVector(out, "v", place + position);
        for (const vec3<float>& normal : mesh.normals) WriteVector(out, "vn", normal);
        for (const auto& triangle : mesh.triangles) {
            out << 'f';
            for (const unsigned index : triangle) {
                out << ' ' << firstPosition + index;
                // The double slash leaves out the texture index between position and normal.
                if (!mesh.normals.empty()) out << "//" << firstNormal + index;
            }
            out << '\n';
        }
        for (const auto& [from, to] : mesh.lines) {
            out << "l " << firstPosition + from << ' ' << firstPosition + to << '\n';
        }
        firstPosition += mesh.positions.size();
        firstNormal += mesh.normals.size();
    }
}

}  // namespace Demo
