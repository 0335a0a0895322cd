#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

class AMemoryMonitor;
class AMemoryScheduler;
class ClassFactory;
class IErrorHandler;
class IFixedBlockAllocatorCreator;
class IMemoryAllocator;
class IOutOfMemoryHandler;
class KString;
class UniqueStringTable;
class UniqueStringTableA;
class UString;
enum EOutOfMemoryIn : int;

namespace Threads {
class Mutex;
class MutexCache;
template <class L>
class NamedLock;
}  // namespace Threads

/// The process-wide runtime: start-up and shut-down, reports and settings.
///
/// The host calls `Initialize`, `Release` and the setters from one thread, apart from other use of
/// the library. A setter stores its argument unchecked and leaves the previous value alone, unless
/// it says otherwise.
class VEK_API ObjModel {
public:
    ObjModel& operator=(const ObjModel&) = default;

    // Lifecycle

    /// Counted: the first call creates whatever is missing of the runtime, later ones only count
    /// and answer true. What there is no memory for stays null, and the start goes on without it.
    /// It answers false when that leaves the library's own classes out of the factory (there is no
    /// factory, or the grid locale strategy cannot be made by name); such a start counts all the
    /// same and is ended by `Release`, and the next start after that tries again.
    static bool Initialize();

    /// Tears the runtime down when it balances the last explicit `Initialize`. The settings, the
    /// default allocator, the error handler and the interned strings stay.
    static void Release();

    /// The number of teardowns so far.
    static int ReleaseCount() { return mReleaseCount; }

    /// Starts the library when there is no factory; such a start needs no `Release`. Throws
    /// `std::bad_alloc` when there is no memory for a factory.
    static ClassFactory& Factory();

    /// 1, 2, 3, ...; `AUid` draws from the same sequence.
    static int NextUID();

    static UniqueStringTable& Strings();
    static UniqueStringTableA& StringsA();

    // Reports

    /// Logs to the error handler, or else to the debugger output, and shows the Abort/Retry/Ignore
    /// dialog, each as far as its switch is on. A null message is no report. Never throws.
    static void Error(const wchar_t* message, const wchar_t* details = nullptr,
                      const wchar_t* file = nullptr, const wchar_t* function = nullptr,
                      int line = 0) noexcept;
    static void Error(const KString* message, const KString* details = nullptr) noexcept;

    /// As `Error`, under the switches for warnings.
    static void Warning(const wchar_t* message, const wchar_t* details = nullptr,
                        const wchar_t* file = nullptr, const wchar_t* function = nullptr,
                        int line = 0) noexcept;
    static void Warning(const KString* message, const KString* details = nullptr) noexcept;

    /// Does nothing.
    static void DebugPrintf(const char*, ...) {}
    static void DebugPrintf(const wchar_t*, ...) {}

    /// Not owned. Null sends the log to the debugger output.
    static IErrorHandler* ErrorHandler() { return mErrorHandler; }
    static void ErrorHandler(IErrorHandler* handler) { mErrorHandler = handler; }

    static bool ErrorLogEnabled() { return mErrorLogEnabled; }
    static void ErrorLogEnabled(bool on) { mErrorLogEnabled = on; }
    static bool WarningLogEnabled() { return mWarningLogEnabled; }
    static void WarningLogEnabled(bool on) { mWarningLogEnabled = on; }
    static bool ErrorDialogEnabled() { return mErrorDialogEnabled; }
    static void ErrorDialogEnabled(bool on) { mErrorDialogEnabled = on; }
    static bool WarningDialogEnabled() { return mWarningDialogEnabled; }
    static void WarningDialogEnabled(bool on) { mWarningDialogEnabled = on; }

    // Allocators

    /// Serves the allocation protocol; null selects `malloc`. Never deleted by the library.
    static IMemoryAllocator* DefaultAllocator() { return mDefaultAllocator; }
    static void DefaultAllocator(IMemoryAllocator* allocator) { mDefaultAllocator = allocator; }

    /// The teardown deletes both installed creators, whoever installed them.
    static IFixedBlockAllocatorCreator* FixedBlockAllocatorCreator() {
        return mFixedBlockAllocatorCreator;
    }
    static void FixedBlockAllocatorCreator(IFixedBlockAllocatorCreator* creator) {
        mFixedBlockAllocatorCreator = creator;
    }
    static IFixedBlockAllocatorCreator* ConcurrentFixedBlockAllocatorCreator() {
        return mConcurrentFixedBlockAllocatorCreator;
    }
    static void ConcurrentFixedBlockAllocatorCreator(IFixedBlockAllocatorCreator* creator) {
        mConcurrentFixedBlockAllocatorCreator = creator;
    }

    /// There is one monitor and one scheduler; the argument is ignored.
    static AMemoryMonitor& MemoryMonitor(int = 0) { return mMemoryMonitor; }
    static AMemoryScheduler& MemoryScheduler(int = 0) { return mMemoryScheduler; }

    /// For the host's own use; the library never locks them.
    static Threads::Mutex& SysAllocMutex() { return mSysAllocSyncRoot; }
    static Threads::Mutex& DeviceAllocMutex() { return mDeviceAllocSyncRoot; }

    // Memory limits and out-of-memory recovery

    /// Bytes; becomes the scalable allocator's soft limit when the heap manager starts.
    static u64 CPUMemoryLimit() { return mSysMemoryLimit; }
    static void CPUMemoryLimit(u64 bytes) { mSysMemoryLimit = bytes; }

    /// Bytes; caps the reservations of device memory.
    static u64 GPUMemoryLimit() { return mDeviceMemoryLimit; }
    static void GPUMemoryLimit(u64 bytes) { mDeviceMemoryLimit = bytes; }

    /// The step by which each round of recovery lowers the monitor's limit.
    static u64 ReservedSystemMemorySize() { return mReservedSystemMemorySize; }
    static void ReservedSystemMemorySize(u64 bytes) { mReservedSystemMemorySize = bytes; }
    static u64 ReservedDeviceMemorySize() { return mReservedDeviceMemorySize; }
    static void ReservedDeviceMemorySize(u64 bytes) { mReservedDeviceMemorySize = bytes; }

    static int MaxRetryCount() { return mMaxMemoryRetryCount; }
    static void MaxRetryCount(int count) { mMaxMemoryRetryCount = count; }

    /// Owned: a handler is deleted when another replaces it, and by the teardown.
    static IOutOfMemoryHandler* OutOfMemoryHandler() { return mOutOfMemoryHandler; }
    static void OutOfMemoryHandler(IOutOfMemoryHandler* handler);

    /// One round of recovery; true when the caller may try its allocation again.
    static bool RetryOutOfMemory(EOutOfMemoryIn where, int attempt);

    /// A final failure. For device memory it only tells the handler. Otherwise it gives up the
    /// emergency reserve, tells the handler if there still was one, and throws `std::bad_alloc`.
    static void HandleOutOfMemory(EOutOfMemoryIn where);

    /// Whether device memory is checked before it is taken, and whom to call when it is short.
    static void PreCheckDeviceMemoryAvailableBeforeAllocation(bool force, void (*callback)()) {
        mForceCheckOnMemoryAvailableBeforeAllocation = force;
        mMethodForHighDeviceMemCB = callback;
    }
    static bool ForceCheckOnMemoryAvailableBeforeAllocation() {
        return mForceCheckOnMemoryAvailableBeforeAllocation;
    }
    static auto HighDeviceMemPressureMethodCB() -> void (*)() { return mMethodForHighDeviceMemCB; }

    // Geometry and plug-ins

    /// The winding of the triangles of surfaces and solids.
    static bool FrontIsCounterClockwise() { return mFrontIsCCW; }
    static void FrontIsCounterClockwise(bool on) { mFrontIsCCW = on; }

    /// The getters answer a copy that the caller deletes, or null when there is no memory for it
    /// or for its text. The setters add "/" to a path that is not empty and does not end in a
    /// slash or a backslash; an invalid path, and one that there is no memory for, leave the
    /// previous directory as it was. A relative path is stored as it is, so a relative plug-in
    /// directory is taken relative to the current directory of the moment a plug-in is attached.
    [[nodiscard]] static KString* PluginDirectory();
    static void PluginDirectory(const KString& path);
    [[nodiscard]] static KString* ApplicationTempDirectory();
    static void ApplicationTempDirectory(const KString& path);

    // Kept for the host and the other modules; the library itself does not read them

    static float LowMemoryThreshold() { return mLowMemoryThreshold; }
    static void LowMemoryThreshold(float share) { mLowMemoryThreshold = share; }
    static float ThresholdForCPUMemoryPaging() { return mThresholdForCPUMemoryPaging; }
    static void ThresholdForCPUMemoryPaging(float share) { mThresholdForCPUMemoryPaging = share; }
    static float ThresholdForGPUMemoryPaging() { return mThresholdForGPUMemoryPaging; }
    static void ThresholdForGPUMemoryPaging(float share) { mThresholdForGPUMemoryPaging = share; }
    static float ThresholdForHighCPUMemoryPressure() { return mThresholdForHighCPUMemoryPressure; }
    static void ThresholdForHighCPUMemoryPressure(float share) {
        mThresholdForHighCPUMemoryPressure = share;
    }
    static float ThresholdForHighGPUMemoryPressure() { return mThresholdForHighGPUMemoryPressure; }
    static void ThresholdForHighGPUMemoryPressure(float share) {
        mThresholdForHighGPUMemoryPressure = share;
    }
    static float PercentageForFreeCrawl() { return mPercentageForFreeCrawl; }
    static void PercentageForFreeCrawl(float percent) { mPercentageForFreeCrawl = percent; }
    static float PercentageForLowMemoryFreeCrawl() { return mPercentageForLowMemoryFreeCrawl; }
    static void PercentageForLowMemoryFreeCrawl(float percent) {
        mPercentageForLowMemoryFreeCrawl = percent;
    }
    static int MinimumItemCheckWhenFreeCrawl() { return mMinimumItemCheckWhenFreeCrawl; }
    static void MinimumItemCheckWhenFreeCrawl(int count) { mMinimumItemCheckWhenFreeCrawl = count; }
    static bool AggressivelyFreeTargets() { return mAggressivelyFreeTargets; }
    static void AggressivelyFreeTargets(bool on) { mAggressivelyFreeTargets = on; }
    static bool DumpFragmentTargets() { return mDumpFragmentTargets; }
    static bool RescaleFragmentTargets() { return mDumpFTrescale; }
    static void DumpFragmentTargets(bool dump, bool rescale) {
        mDumpFragmentTargets = dump;
        mDumpFTrescale = rescale;
    }
    static bool IssueShaderWarnings() { return mIssueShaderWarnings; }
    static void IssueShaderWarnings(bool on) { mIssueShaderWarnings = on; }

protected:
    template <class L>
    friend class Threads::NamedLock;

    /// Null while the library is not started.
    static Threads::MutexCache* GetMutexCache() { return mpMutexCache; }

    static ClassFactory* mFactory;
    static char* mReservedMemory;  ///< given up at the first final allocation failure
    static Threads::MutexCache* mpMutexCache;
    static int mNextUid;
    static int mReleaseCount;

    static IErrorHandler* mErrorHandler;
    static bool mErrorLogEnabled;
    static bool mWarningLogEnabled;
    static bool mErrorDialogEnabled;
    static bool mWarningDialogEnabled;
    static bool mAssertActive;            ///< a dialog is showing
    static UString** mSuppressedAsserts;  ///< the keys of the reports that show no dialog
    static int mSuppressedAssertsCount;
    static int mSuppressedAssertsSize;

    static IMemoryAllocator* mDefaultAllocator;
    static IFixedBlockAllocatorCreator* mFixedBlockAllocatorCreator;
    static IFixedBlockAllocatorCreator* mConcurrentFixedBlockAllocatorCreator;
    static AMemoryMonitor mMemoryMonitor;
    static AMemoryScheduler& mMemoryScheduler;
    static Threads::Mutex mSysAllocSyncRoot;
    static Threads::Mutex mDeviceAllocSyncRoot;

    static u64 mSysMemoryLimit;
    static u64 mDeviceMemoryLimit;
    static u64 mReservedSystemMemorySize;
    static u64 mReservedDeviceMemorySize;
    static int mMaxMemoryRetryCount;
    static IOutOfMemoryHandler* mOutOfMemoryHandler;
    static bool mForceCheckOnMemoryAvailableBeforeAllocation;
    static void (*mMethodForHighDeviceMemCB)();

    static bool mFrontIsCCW;
    static KString& mPluginDirectory;
    static KString& mAppTempDirectory;

    static float mLowMemoryThreshold;
    static float mThresholdForCPUMemoryPaging;
    static float mThresholdForGPUMemoryPaging;
    static float mThresholdForHighCPUMemoryPressure;
    static float mThresholdForHighGPUMemoryPressure;
    static float mPercentageForFreeCrawl;
    static float mPercentageForLowMemoryFreeCrawl;
    static int mMinimumItemCheckWhenFreeCrawl;
    static bool mAggressivelyFreeTargets;
    static bool mDumpFragmentTargets;
    static bool mDumpFTrescale;
    static bool mIssueShaderWarnings;

private:
    ObjModel() = default;
    ~ObjModel() = default;

    /// Creates whatever is missing of the runtime; false when the library's own classes could not
    /// be registered.
    static bool Start();
    static void TearDown();

    static void AbortRetryIgnoreDialog(const wchar_t* message, const wchar_t* details, bool isError,
                                       const wchar_t* file, const wchar_t* function,
                                       int line) noexcept;
    static bool IsSuppressedFileAndLine(const wchar_t* file, int line, const wchar_t* message);
    static void AddSuppressedFileAndLine(const wchar_t* file, int line, const wchar_t* message);
    static bool ResizeSuppressionList(int capacity);
};

}  // namespace VEK::Objects
