#pragma once

#include <concepts>

#include "vek/platform/Export.h"

namespace VEK::Objects {

enum PrecisionType : int { kSinglePrecision = 0, kDoublePrecision = 1 };

/// How indices, or the vertices themselves where there are none, join up.
enum EPrimitiveType : int {
    kPoints = 1,
    kLines = 2,  ///< pairs
    kLineStrip = 3,
    kTriangles = 4,  ///< triples
    kTriangleStrip = 5
};

/// What surfaces and solids make of the cells of their grids.
enum ETessellateMode : int {
    kFilled = 0,     ///< two triangles
    kWireframe = 1,  ///< the sides and one diagonal
    kWireGrid = 2    ///< the sides alone
};

/// The bits of a channel mask.
enum EVertexFormat : unsigned {
    kPositionChannel = 0x1,
    kNormalChannel = 0x2,
    kTexCoordChannel = 0x10000  ///< set 0
};

template <std::floating_point T>
class VEK_API PrecisionTrait {
public:
    static constexpr PrecisionType Type() {
        return std::same_as<T, float> ? kSinglePrecision : kDoublePrecision;
    }
};

}  // namespace VEK::Objects
