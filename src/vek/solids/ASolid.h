#pragma once

#include "vek/primitives/APrimitive.h"

namespace VEK::Objects {

/// The base of the closed solids. The level of detail never scales their sampling counts.
template <class T>
class VEK_API ASolid : public APrimitive {
    VEK_IDENTITY(ASolid, APrimitive)

public:
    ASolid() = default;
    ASolid(const ASolid&) = default;
    ASolid& operator=(const ASolid&) = default;

    /// 4 each way at first. Each class says what the three mean to it.
    void SamplingCount(const vec3<int>& counts) { mSamplingCount = counts; }
    const vec3<int>& SamplingCount() const { return mSamplingCount; }

    /// Lines under either wire mode, else triangles.
    EPrimitiveType PrimitiveType(const APrimitiveContext* ctx) const override;

    /// The three counts as they stand.
    bool ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const override;

protected:
    ~ASolid() override = default;

private:
    vec3<int> mSamplingCount{4, 4, 4};
};

VEK_EXTERN_PRECISIONS(ASolid);

}  // namespace VEK::Objects
