/*
 * Copies and adjusts the settings of a tessellation request. ContextWithOffset works on a clone,
 * so the caller's context keeps its own offset.
 */
#include "vek/primitives/APrimitiveContext.h"

#include "vek/memory/New.h"

namespace VEK::Objects {

int APrimitiveContext::mNetObjectCount = 0;

APrimitiveContext::APrimitiveContext() = default;
APrimitiveContext::APrimitiveContext(const APrimitiveContext&) = default;
APrimitiveContext& APrimitiveContext::operator=(const APrimitiveContext&) = default;
APrimitiveContext::~APrimitiveContext() = default;

IClone* APrimitiveContext::Clone() const { return New<APrimitiveContext>(*this); }

AutoPtr<APrimitiveContext> ContextWithOffset(const APrimitiveContext* ctx,
                                             const vec3<double>& offset) {
    // IClone is a second base, so the cast may move the pointer; a null clone stays null.
    AutoPtr<APrimitiveContext> shifted(ctx ? static_cast<APrimitiveContext*>(ctx->Clone())
                                           : New<APrimitiveContext>());
    if (shifted) {
        shifted->Offset(offset);
        // Without this flag ActiveGeometryOffset would pass over the new offset.
        shifted->IsOverrideOffset(true);
    }
    return shifted;
}

}  // namespace VEK::Objects
