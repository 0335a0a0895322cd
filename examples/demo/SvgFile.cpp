/*
 * Draws each mesh as flat SVG polygons and line segments in a grid of captioned cells. Points are
 * projected without perspective onto two axes across the line of sight, and triangles are painted
 * from back to front, so nearer ones cover those behind. The view vectors are computed at startup,
 * each from those above it, so their order matters.
 */
#include <algorithm>
#include <cmath>
#include <iomanip>

#include "Files.h"

namespace Demo {
namespace {

using Triangle = std::array<unsigned, 3>;

constexpr int kCellWidth = 130;
constexpr int kCellHeight = 140;
constexpr float kPixelsPerUnit = 38;

// The eye looks from the front, a little from the right and from above. z is up.
const vec3<float> kToEye = NormalizeVec3(vec3<float>(0.35f, -1, 0.55f));
const vec3<float> kRight = NormalizeVec3(cross(vec3<float>(0, 0, 1), kToEye));
// The cross product of two perpendicular unit vectors has unit length already.
const vec3<float> kUp = cross(kToEye, kRight);
const vec3<float> kToLight = NormalizeVec3(kToEye + 0.7f * kUp - 0.5f * kRight);

void WritePoint(std::ostream& out, const vec3<float>& point) {
    // y is negated because SVG's y axis points down.
    out << kPixelsPerUnit * dot(point, kRight) << ',' << -kPixelsPerUnit * dot(point, kUp) << ' ';
}

float Nearness(const Mesh& mesh, const Triangle& triangle) {
    const auto [a, b, c] = triangle;
    // The sum of the corners is three times the centroid, which sorts just as the centroid would.
    return dot(mesh.positions[a] + mesh.positions[b] + mesh.positions[c], kToEye);
}

/// Lit by the shape's own normals, from either side.
void WriteColor(std::ostream& out, const Mesh& mesh, const Triangle& triangle) {
    // Without normals the triangle counts as facing the eye, so the whole shape gets one colour.
    vec3<float> normal = kToEye;
    if (!mesh.normals.empty()) {
        const auto [a, b, c] = triangle;
        normal = NormalizeVec3(mesh.normals[a] + mesh.normals[b] + mesh.normals[c]);
    }
    // The absolute value lights both sides alike, and lightness stays between 28 and 70 percent.
    const long lightness = std::lround(28 + 42 * std::abs(dot(normal, kToLight)));
    out << "hsl(208,62%," << lightness << "%)";
}

void WriteShape(std::ostream& out, const Mesh& mesh) {
    std::vector<Triangle> backToFront = mesh.triangles;
    // Ascending nearness puts the farthest first; ties keep the mesh's own order.
    std::ranges::stable_sort(backToFront, {}, [&](const Triangle& t) { return Nearness(mesh, t); });
    for (const Triangle& triangle : backToFront) {
        out << "<polygon points='";
        for (const unsigned index : triangle) WritePoint(out, mesh.positions[index]);
        out << "' color='";
        WriteColor(out, mesh, triangle);
        out << "'/>\n";
    }

    if (mesh.lines.empty()) return;
    out << "<path d='";
    for (const auto& line : mesh.lines) {
        // Further pairs after an M are implicit line commands, so each segment needs only this
        // letter.
        out << 'M';
        for (const unsigned index : line) WritePoint(out, mesh.positions[index]);
    }
    out << "'/>\n";
}

/// The last word of the name, without a template argument.
std::string Caption(const std::string& name) {
    // With no space, rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
    // "VekMesh<double>" becomes "VekMesh".
    const std::string word = name.substr(name.rfind(' ') + 1);
    return word.substr(0, word.find('<'));
}

}  // namespace

void WriteSvg(std::ostream& out, const std::vector<Mesh>& meshes) {
    // Rounds up: 39 meshes need (39 + 9) / 10 = 4 rows.
    const int rows = (static_cast<int>(meshes.size()) + kColumns - 1) / kColumns;
    out << std::fixed << std::setprecision(1) << "<svg xmlns='http://www.w3.org/2000/svg' width='"
        << kColumns * kCellWidth << "' height='" << rows * kCellHeight << R"('>
<style>
polygon { fill: currentColor; stroke: currentColor; stroke-width: 0.5; stroke-linejoin: round }
path { stroke: #c2482b; stroke-width: 2; stroke-linecap: round }
text { font: 11px sans-serif; text-anchor: middle; fill: #333 }
</style>
<rect width='100%' height='100%' fill='white'/>
)";
    int cell = 0;
    for (const Mesh& mesh : meshes) {
        // The origin moves to the middle of the drawing area: cell 13 lands at 3 * 130 + 65 = 455
        // across and 140 + 65 = 205 down.
        out << "<g transform='translate(" << cell % kColumns * kCellWidth + kCellWidth / 2 << ','
            << cell / kColumns * kCellHeight + kCellWidth / 2 << ")'>\n";
        WriteShape(out, mesh);
        out << "<text y='" << kCellWidth / 2 << "'>" << Caption(mesh.name) << "</text></g>\n";
        ++cell;
    }
    out << "</svg>\n";
}

}  // namespace Demo
