#pragma once

#include <atomic>

/// The base of a class `T` that counts its live objects, copies included. `T` also says
/// `VEK_LIVE_COUNT()`.
template <class T>
class NetObjectCountImpl {
public:
    NetObjectCountImpl() noexcept { T::IncreaseNetObjectCount(); }
    NetObjectCountImpl(const NetObjectCountImpl&) noexcept { T::IncreaseNetObjectCount(); }
    NetObjectCountImpl& operator=(const NetObjectCountImpl&) noexcept = default;
    ~NetObjectCountImpl() { T::DecreaseNetObjectCount(); }
};

/// Declares a class's live count. The class's source file defines `mNetObjectCount`, so that host,
/// library and plug-ins share one. Stands after `VEK_IDENTITY`, and leaves what follows it private.
#define VEK_LIVE_COUNTER()                                                        \
public:                                                                           \
    static int mNetObjectCount;                                                   \
    static int NetObjectCount() {                                                 \
        return std::atomic_ref(mNetObjectCount).load(std::memory_order_relaxed);  \
    }                                                                             \
    static void IncreaseNetObjectCount() {                                        \
        std::atomic_ref(mNetObjectCount).fetch_add(1, std::memory_order_relaxed); \
    }                                                                             \
    static void DecreaseNetObjectCount() {                                        \
        std::atomic_ref(mNetObjectCount).fetch_sub(1, std::memory_order_relaxed); \
    }                                                                             \
                                                                                  \
private:

/// The same with the `CurObjectCount` that answers it, for a class whose base asks for one.
#define VEK_LIVE_COUNT()                                             \
public:                                                              \
    int CurObjectCount() const override { return NetObjectCount(); } \
    VEK_LIVE_COUNTER()
