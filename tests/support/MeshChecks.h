#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "support/Matchers.h"
#include "support/Tessellated.h"
#include "vek/math/SBox3.h"

// What every shape's mesh must satisfy: `EXPECT_TRUE(IsWellFormed(Tessellated(shape)))`.

namespace VEK::Objects::Testing {

/// Whether `holds(value)` is true for each of `values`; else names the first that is `fault`.
template <class Value, class Predicate>
testing::AssertionResult AllOf(const std::vector<Value>& values, const char* fault,
                               Predicate holds) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (holds(values[i])) continue;
        return testing::AssertionFailure() << "element " << i << " of " << values.size() << ", "
                                           << testing::PrintToString(values[i]) << ", " << fault;
    }
    return testing::AssertionSuccess();
}

/// The indices come in whole lines or triangles, and each names a vertex.
inline testing::AssertionResult IndicesNameVertices(const RecordedMesh& mesh) {
    const size_t corners = mesh.type == kTriangles ? 3 : mesh.type == kLines ? 2 : 1;
    if (mesh.indices.size() % corners != 0) {
        return testing::AssertionFailure()
               << mesh.indices.size() << " indices in " << corners << "s";
    }
    return AllOf(mesh.indices, "names no vertex",
                 [&](unsigned index) { return index < mesh.positions.size(); });
}

inline testing::AssertionResult IsFinite(const RecordedMesh& mesh) {
    const auto finite = [](const auto& v) { return std::isfinite(length(vec3<double>(v))); };
    const auto positions = AllOf(mesh.positions, "is not a finite position", finite);
    return positions ? AllOf(mesh.normals, "is not a finite normal", finite) : positions;
}

/// What is left to ask of a shape that is too large for float.
inline testing::AssertionResult HasNoNaN(const RecordedMesh& mesh) {
    const auto isNumber = [](const vec3<float>& v) { return all(v == v); };
    const auto positions = AllOf(mesh.positions, "is a position with NaN", isNumber);
    return positions ? AllOf(mesh.normals, "is a normal with NaN", isNumber) : positions;
}

/// Sound indices and finite vertices, and each further channel is absent or complete.
inline testing::AssertionResult IsWellFormed(const RecordedMesh& mesh) {
    for (const size_t count : {mesh.normals.size(), mesh.texCoords.size()}) {
        if (count == 0 || count == mesh.positions.size()) continue;
        return testing::AssertionFailure() << "a channel has " << count << " values for "
                                           << mesh.positions.size() << " vertices";
    }
    const auto indices = IndicesNameVertices(mesh);
    return indices ? IsFinite(mesh) : indices;
}

/// There are vertices, and `distance(world position)` is within `tolerance` of 0 for each.
template <class Distance>
testing::AssertionResult LiesOn(const RecordedMesh& mesh, Distance distance,
                                double tolerance = 1e-4) {
    if (mesh.positions.empty()) return testing::AssertionFailure() << "no vertices";
    return AllOf(mesh.WorldPositions(), "is off the shape",
                 [&](const vec3<double>& p) { return std::abs(distance(p)) <= tolerance; });
}

inline testing::AssertionResult LiesInBox(const RecordedMesh& mesh, const SBox3& box,
                                          double tolerance = 1e-4) {
    if (mesh.positions.empty()) return testing::AssertionFailure() << "no vertices";
    return AllOf(mesh.WorldPositions(), "is outside the box",
                 [&](const vec3<double>& p) { return box.IsPointInEnlargedBox(p, tolerance); });
}

/// There are vertices, and each has a normal of length 1.
inline testing::AssertionResult HasUnitNormals(const RecordedMesh& mesh, double tolerance = 1e-5) {
    if (mesh.normals.empty() || mesh.normals.size() != mesh.positions.size()) {
        return testing::AssertionFailure()
               << mesh.normals.size() << " normals for " << mesh.positions.size() << " vertices";
    }
    return AllOf(mesh.normals, "is not of unit length",
                 [&](const vec3<float>& n) { return IsNear(length(n), 1, tolerance); });
}

using Triangle = std::array<unsigned, 3>;

/// None unless the mesh is a triangle list.
inline std::vector<Triangle> Triangles(const RecordedMesh& mesh) {
    std::vector<Triangle> triangles;
    for (size_t i = 0; mesh.type == kTriangles && i + 2 < mesh.indices.size(); i += 3) {
        triangles.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return triangles;
}

/// As long as the triangle's area, and along its normal by the right-hand rule.
inline vec3<double> AreaVector(const RecordedMesh& mesh, const Triangle& triangle) {
    const auto corner = [&](int i) { return vec3<double>(mesh.positions.at(triangle[i])); };
    return cross(corner(1) - corner(0), corner(2) - corner(0)) / 2;
}

inline double Area(const RecordedMesh& mesh) {
    double area = 0;
    for (const Triangle& triangle : Triangles(mesh)) area += length(AreaVector(mesh, triangle));
    return area;
}

/// Of a line list or a line strip.
inline double Length(const RecordedMesh& mesh) {
    const bool isList = mesh.type == kLines;
    const size_t count = isList ? mesh.indices.size() : mesh.positions.size();
    const auto point = [&](size_t i) { return mesh.World(isList ? mesh.indices[i] : i); };
    double total = 0;
    for (size_t i = 0; i + 1 < count; i += isList ? 2 : 1) total += length(point(i + 1) - point(i));
    return total;
}

/// In right-handed coordinates, seen from the side to which the normals point. Under the default
/// conventions a sphere winds clockwise.
enum class Winding { kClockwise, kCounterClockwise };

/// Every triangle winds that way, but for slivers such as those at a pole.
inline testing::AssertionResult Winds(const RecordedMesh& mesh, Winding winding) {
    const double area = Area(mesh);
    if (!(area > 0)) return testing::AssertionFailure() << "no triangle has an area";
    const std::vector<Triangle> triangles = Triangles(mesh);
    const double sliver = 1e-4 * area / static_cast<double>(triangles.size());
    return AllOf(triangles, "winds the other way", [&](const Triangle& triangle) {
        vec3<double> normal;
        for (const unsigned corner : triangle) normal += vec3<double>(mesh.normals.at(corner));
        const vec3<double> face = AreaVector(mesh, triangle);
        const double facing = dot(face, normal);
        return length(face) < sliver || (winding == Winding::kClockwise ? facing < 0 : facing > 0);
    });
}

}  // namespace VEK::Objects::Testing
