#pragma once

#include <vek/Vek.h>

#include <array>
#include <string>
#include <vector>

namespace Demo {

using namespace VEK;
using namespace VEK::Objects;

/// A tessellated shape in the host's own terms.
struct Mesh {
    std::string name;
    SBox3 box;
    std::vector<vec3<float>> positions;
    std::vector<vec3<float>> normals;  ///< one for each position, or none
    int indexCount = 0;
    std::vector<std::array<unsigned, 3>> triangles;
    std::vector<std::array<unsigned, 2>> lines;
};

/// The pair of builders that a shape writes into. A host that wants normals derives from the
/// library's position builder, accepts the channel, and overrides `AddNormal`.
class MeshBuilders {
public:
    IVertexBufferBuilder* Vertices() { return &mVertices; }
    IIndexBufferBuilder* Indices() { return &mIndices; }

    /// What has been written, read as primitives of the given type.
    Mesh Finish(std::string name, const SBox3& box, EPrimitiveType type) const {
        Mesh mesh;
        mesh.name = std::move(name);
        mesh.box = box;
        mesh.positions.assign(mPositions.begin(), mPositions.end());
        mesh.normals = mVertices.normals;
        mesh.indexCount = mIndices.IndexCount();

        // Without indices, the vertices join up in their own order.
        const int count = mesh.indexCount > 0 ? mesh.indexCount : mPositions.Count();
        const auto at = [&](int i) -> unsigned { return mesh.indexCount ? mIndices.Index(i) : i; };
        if (type == kTriangles || type == kTriangleStrip) {
            for (int i = 0; i + 2 < count; i += type == kTriangles ? 3 : 1) {
                mesh.triangles.push_back({at(i), at(i + 1), at(i + 2)});
            }
        } else if (type == kLines || type == kLineStrip) {
            for (int i = 0; i + 1 < count; i += type == kLines ? 2 : 1) {
                mesh.lines.push_back({at(i), at(i + 1)});
            }
        }
        return mesh;
    }

private:
    struct VertexBuilder : PositionBufferBuilder<float>, IVertexFormat {
        using PositionBufferBuilder::PositionBufferBuilder;

        IVertexFormat* VertexFormat() override { return this; }
        unsigned Channels(int) const override { return kPositionChannel | kNormalChannel; }
        void AddNormal(const vec3<float>& normal) override { normals.push_back(normal); }

        std::vector<vec3<float>> normals;
    };

    ListOfPoints3D<float> mPositions;
    VertexBuilder mVertices{mPositions};
    SimpleIndexBufferBuilder mIndices;
};

}  // namespace Demo
