#pragma once

#include <ostream>

#include "Mesh.h"

namespace Demo {

/// Both files lay the meshes out in rows of this many.
inline constexpr int kColumns = 10;

/// A Wavefront OBJ file with one object for each mesh, side by side.
void WriteObj(std::ostream& out, const std::vector<Mesh>& meshes);

/// An SVG contact sheet with one shaded and captioned cell for each mesh.
void WriteSvg(std::ostream& out, const std::vector<Mesh>& meshes);

}  // namespace Demo
