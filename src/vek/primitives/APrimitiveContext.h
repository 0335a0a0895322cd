#pragma once

#include "vek/core/IClone.h"
#include "vek/primitives/APrimitive.h"

namespace VEK::Objects {

/// The settings of one tessellation request.
class VEK_API APrimitiveContext : public ARefCounted,
                                  public IClone,
                                  public NetObjectCountImpl<APrimitiveContext> {
    VEK_IDENTITY(APrimitiveContext, ARefCounted)
    VEK_LIVE_COUNT()

public:
    static constexpr int kDefaultLOD = 15;

    APrimitiveContext();
    APrimitiveContext(const APrimitiveContext& other);
    APrimitiveContext& operator=(const APrimitiveContext& other);
    ~APrimitiveContext() override;

    /// With `ObjModel::FrontIsCounterClockwise`, decides which way triangles wind.
    virtual void IsLeftHanded(bool leftHanded) { mIsLeftHanded = leftHanded; }
    virtual bool IsLeftHanded() const { return mIsLeftHanded; }

    virtual void TessellateMode(ETessellateMode mode) { mTessellateMode = mode; }
    virtual ETessellateMode TessellateMode() const { return mTessellateMode; }

    /// What vertices are relative to while `IsOverrideOffset` is set.
    virtual void Offset(const vec3<double>& offset) { mOffset = offset; }
    virtual vec3<double> Offset() const { return mOffset; }

    /// The level of detail. Sampling counts are doubled from 12 up, kept from 8, halved from 4 and
    /// quartered below that.
    virtual int GeomLOD() const { return mGeomLOD; }
    void GeomLOD(int level) { mGeomLOD = level; }

    /// For the host's own use. The context holds a reference to it.
    virtual void ActivePrimitive(APrimitive* primitive) { mActivePrimitive = primitive; }
    virtual APrimitive* ActivePrimitive() const { return mActivePrimitive.Get(); }

    /// Whether `Offset` takes the place of each primitive's own `GeometryOffset`.
    bool IsOverrideOffset() const { return mIsOverrideOffset; }
    void IsOverrideOffset(bool overrides) { mIsOverrideOffset = overrides; }

    /// Null when memory runs out.
    IClone* Clone() const override;

private:
    ETessellateMode mTessellateMode = kFilled;
    vec3<double> mOffset;
    bool mIsLeftHanded = GlobalPrimitiveSetting::IsLeftHanded();
    int mGeomLOD = kDefaultLOD;
    AutoPtr<APrimitive> mActivePrimitive;
    bool mIsOverrideOffset = false;
};

/// A clone of `ctx`, or a default context for null, under which every primitive writes relative to
/// `offset`, except a NURBS curve, which writes absolute positions outside a curve list. Empty when
/// memory runs out.
VEK_API AutoPtr<APrimitiveContext> ContextWithOffset(const APrimitiveContext* ctx,
                                                     const vec3<double>& offset);

inline ETessellateMode TessellateModeOf(const APrimitiveContext* ctx) {
    return ctx ? ctx->TessellateMode() : kFilled;
}

}  // namespace VEK::Objects
