#include "vek/math/SharedMatrix.h"

#include <cstddef>
#include <mutex>

#include "vek/memory/New.h"
#include "vek/threads/SpinMutex.h"

namespace VEK::Objects {
namespace {

/// Lives in static storage and is never destroyed, so it depends on no allocator and outlasts the
/// statics of any host.
class PermanentMatrix final : public SharedMatrix {
public:
    using SharedMatrix::SharedMatrix;

private:
    void Delete() override {}
};

struct Storage {
    alignas(PermanentMatrix) std::byte bytes[sizeof(PermanentMatrix)];
};

/// The matrix is complete before `holder` shows it to other threads.
SharedMatrix& MakeOnce(AutoPtr<SharedMatrix>& holder, Threads::SpinMutex& mutex, Storage& storage,
                       const mat4<float>& value) {
    if (!holder) {
        const std::lock_guard lock(mutex);
        if (!holder) holder = new (storage.bytes) PermanentMatrix(value);
    }
    return *holder;
}

}  // namespace

int SharedMatrix::mNetObjectCount = 0;
constinit AutoPtr<SharedMatrix> SharedMatrix::mIdentity;
constinit AutoPtr<SharedMatrix> SharedMatrix::mZeroMtx;
Threads::SpinMutex SharedMatrix::mMutex;

IClone* SharedMatrix::Clone() const { return New<SharedMatrix>(*this); }

SharedMatrix& SharedMatrix::Identity() {
    static Storage storage;
    return MakeOnce(mIdentity, mMutex, storage, mat4<float>::Identity());
}

SharedMatrix& SharedMatrix::Zero() {
    static Storage storage;
    return MakeOnce(mZeroMtx, mMutex, storage, mat4<float>());
}

}  // namespace VEK::Objects
