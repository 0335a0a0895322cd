#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/IClone.h"
#include "vek/core/NetObjectCount.h"
#include "vek/math/ADevMatrix.h"
#include "vek/math/MatrixElements.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

namespace Threads {
class SpinMutex;
}

/// A reference-counted device matrix. It is shared in place: every holder sees every change.
/// MatrixElements.h has the element operations.
class VEK_API SharedMatrix : public ARefCounted,
                             public IClone,
                             public NetObjectCountImpl<SharedMatrix>,
                             public detail::MatrixElements<SharedMatrix> {
    VEK_LIVE_COUNT()

public:
    /// The identity.
    SharedMatrix() = default;
    explicit SharedMatrix(const ADevMatrix& m) : mMatrix(m) {}
    SharedMatrix(const SharedMatrix&) = default;
    SharedMatrix& operator=(const SharedMatrix&) = default;

    IClone* Clone() const override;

    ADevMatrix& DevMatrix() { return mMatrix; }
    const ADevMatrix& DevMatrix() const { return mMatrix; }
    operator ADevMatrix&() { return mMatrix; }
    operator const ADevMatrix&() const { return mMatrix; }

    mat4<float>& Matrix() { return mMatrix.Matrix(); }
    const mat4<float>& Matrix() const { return mMatrix.Matrix(); }

    /// Process-wide matrices, made on first use by any thread. That never fails, and the caller
    /// needs no reference of its own.
    static SharedMatrix& Identity();
    static SharedMatrix& Zero();

protected:
    ~SharedMatrix() override = default;

private:
    static AutoPtr<SharedMatrix> mIdentity;
    static AutoPtr<SharedMatrix> mZeroMtx;
    static Threads::SpinMutex mMutex;

    ADevMatrix mMatrix;
};

}  // namespace VEK::Objects
