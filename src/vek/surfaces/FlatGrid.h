#pragma once

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class VertexWriter;

/// The unit vector along `u` x `v`, however long or short they are; zero where they are parallel.
VEK_API vec3<double> NormalOfAxes(const vec3<double>& u, const vec3<double>& v);

/// The vertices of a flat quadrilateral, on plain values. Its corners are named as `GridIndexer`
/// names those of a cell, with these texture coordinates:
///
///     a (0, 0)    b (1, 0)    the first row
///     c (0, 1)    d (1, 1)    the last
struct VEK_API FlatGrid {
    vec3<double> a, b, c, d;
    vec3<double> normal;

    /// The grid that a `BoundedPlane` with this origin, these axes and this unit normal draws.
    static FlatGrid OfFace(const vec3<double>& origin, vec3<double> uAxis, vec3<double> vAxis,
                           const vec3<double>& normal);

    /// Adds the vertices row by row; a count below 1 gives none. False, with nothing added, when
    /// the builder could not count that many.
    bool Write(const VertexWriter& out, int columns, int rows) const;
};

}  // namespace VEK::Objects
