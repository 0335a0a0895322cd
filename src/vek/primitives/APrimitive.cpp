/*
 * Supplies what a primitive does unless its class overrides it. SharedPrimitive looks the
 * prototype up by name in the PrimitiveCache and keeps a reference, and IsSharable goes through
 * it. The offset and count helpers fold a context's settings into the primitive's own values.
 */
#include "vek/primitives/APrimitive.h"

#include "vek/math/SharedMatrix.h"
#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/PrimitiveCache.h"
#include "vek/primitives/SampleCounts.h"

namespace VEK::Objects {

int APrimitive::mNetObjectCount = 0;

APrimitive::APrimitive() = default;
APrimitive::APrimitive(const APrimitive&) = default;
APrimitive& APrimitive::operator=(const APrimitive&) = default;
APrimitive::~APrimitive() = default;

bool APrimitive::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive*,
                                    const APrimitiveContext*) const {
    if (matrix) matrix->SetIdentity();
    return true;
}

APrimitive* APrimitive::SharedPrimitive(bool refresh) {
    UString* const name = Name();
    if (!name) return nullptr;
    // Only a found prototype is remembered: after a miss the cache is asked again on the next
    // call.
    if (APrimitive* const held = mSharedPrimitive.Get(); held && !refresh) return held;

    const PrimitiveCache* const cache = PrimitiveCache::Instance();
    const AutoPtr<APrimitive>* const entry = cache ? cache->Find(name) : nullptr;
    APrimitive* const prototype = entry ? entry->Get() : nullptr;
    // A prototype that held a reference to itself would never be freed.
    mSharedPrimitive = prototype == this ? nullptr : prototype;
    // The prototype itself gets its own address here, although it holds null.
    return prototype;
}

// With sharing allowed, asking also replaces the held prototype by what the cache has now.
bool APrimitive::IsSharable() { return mIsSharable && SharedPrimitive(true); }

vec3<double> APrimitive::ActiveGeometryOffset(const APrimitiveContext* ctx) const {
    return ctx && ctx->IsOverrideOffset() ? ctx->Offset() : GeometryOffset();
}

int APrimitive::CountAtDetail(int count, const APrimitiveContext* ctx) const {
    return mIsFixedSamplingCount ? count : TruncateCount(count * DetailScale(ctx));
}

}  // namespace VEK::Objects
