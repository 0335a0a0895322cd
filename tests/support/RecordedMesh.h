#pragma once

#include <optional>
#include <vector>

#include "vek/math/Vector.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects::Testing {

/// What a primitive handed to its builders.
struct RecordedMesh {
    std::vector<vec3<float>> positions;
    std::vector<vec3<float>> normals;
    std::vector<vec2<float>> texCoords;
    std::vector<unsigned> indices;
    std::optional<EPrimitiveType> type;  ///< empty while none has been set

    bool succeeded = false;  ///< what `SamplePoints` answered
    vec3<double> offset;     ///< what the positions should be relative to

    vec3<double> World(size_t vertex) const { return vec3<double>(positions.at(vertex)) + offset; }

    std::vector<vec3<double>> WorldPositions() const {
        std::vector<vec3<double>> points;
        for (size_t i = 0; i < positions.size(); ++i) points.push_back(World(i));
        return points;
    }
};

}  // namespace VEK::Objects::Testing
