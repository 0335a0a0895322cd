#pragma once

#include "Mesh.h"

namespace Demo {

/// One of each shape, tessellated. Every one fits the cube from -1.5 to 1.5.
std::vector<Mesh> Gallery();

}  // namespace Demo
