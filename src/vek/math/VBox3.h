#pragma once

#include "vek/math/BoxQueries.h"
#include "vek/math/PackedBounds.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// An axis-aligned box laid out for two-lane arithmetic. It answers as `SBox3` does, and has
/// neither radius nor tag. Most of its operations are those of BoxShape.h and BoxQueries.h.
class VEK_API VBox3 : public detail::BoxQueries<VBox3, detail::PackedBounds> {
public:
    /// The empty box.
    VBox3() = default;

    /// The bounds are taken as they come; see `FixBox`.
    VBox3(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
        : BoxQueries({minX, minY, minZ}, {maxX, maxY, maxZ}) {}

    void Set(const VBox3& other) { *this = other; }
    void Clear() { *this = VBox3(); }

    /// A bad index is reported and gives the minimum.
    template <class T>
    void Corner(int i, vec3<T>& out) const {
        out = vec3<T>((*this)[i]);
    }

    /// Swaps the bounds of every inverted axis.
    void FixBox() { SortBounds(); }

private:
    friend BoxShape;
    void OnResize() {}
};

}  // namespace VEK::Objects
