#pragma once

#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

/// A smooth surface that knows its partial derivatives.
template <class T>
class VEK_API SurfacePatch : public Surface<T> {
    VEK_IDENTITY(SurfacePatch, Surface<T>)

public:
    SurfacePatch& operator=(const SurfacePatch&) = default;

    virtual vec3<T> Position(T u, T v) const = 0;
    virtual vec3<T> DU(T u, T v) const = 0;
    virtual vec3<T> DV(T u, T v) const = 0;
    virtual vec3<T> DUU(T u, T v) const = 0;
    virtual vec3<T> DUV(T u, T v) const = 0;
    virtual vec3<T> DVV(T u, T v) const = 0;

    // The first derivatives and their cross product; none is of unit length.
    virtual vec3<T> TangentU(T u, T v) const { return DU(u, v); }
    virtual vec3<T> TangentV(T u, T v) const { return DV(u, v); }
    virtual vec3<T> Normal(T u, T v) const { return cross(DU(u, v), DV(u, v)); }

    /// Zero curvatures and zero directions, unless a class overrides it.
    virtual void PrincipalCurvature(T u, T v, T& k1, T& k2, vec3<T>& direction1,
                                    vec3<T>& direction2) const;

protected:
    SurfacePatch() = default;
    /// The ends are held within [0, 1]. `rectangular` tells whether the patch's domain is a
    /// rectangle; it is only stored.
    SurfacePatch(float uLower, float uUpper, float vLower, float vUpper, bool rectangular);
    SurfacePatch(const SurfacePatch&) = default;

    bool mIsRectangular = true;
};

VEK_EXTERN_PRECISIONS(SurfacePatch);

}  // namespace VEK::Objects
