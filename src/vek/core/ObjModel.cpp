/*
 * Holds the process-wide state of the runtime with its defaults, and the accessors that do more
 * than load or store a value. A directory setter completes the path and then replaces the stored
 * string; the getter hands out a separate copy. The out-of-memory handler is owned, so replacing
 * it deletes the old one. Only the UID counter is updated atomically here.
 */
#include "vek/core/ObjModel.h"

#include <atomic>
#include <string_view>

#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/memory/Lasting.h"
#include "vek/memory/New.h"
#include "vek/strings/KString.h"
#include "vek/threads/Mutex.h"

namespace VEK::Objects {

namespace {

constexpr u64 kMiB = 1 << 20;
// The product is computed in u64, so 2 * kGiB below is 2147483648, which a 32-bit int could not
// hold.
constexpr u64 kGiB = 1024 * kMiB;

// Constant initialization makes both strings usable from static constructors in other files,
// whatever order those run in.
constinit detail::Lasting<KString> pluginDirectory;
constinit detail::Lasting<KString> tempDirectory;

KString WithTrailingSeparator(const KString& path) {
    const std::wstring_view text(path.Buffer(), path.GetLen());
    // "C:\tmp" becomes "C:\tmp/", while "tmp/" stays as it is. Empty stays empty, because a lone
    // "/" would name the root.
    return text.empty() || text.ends_with(L'/') || text.ends_with(L'\\') ? path : path + L'/';
}

/// The new directory is made whole before it takes the place of the old one, which stays otherwise:
/// an invalid directory reads as empty, and would send a bare name to the loader's own path. A path
/// that the host could not make for want of memory is invalid too.
void StoreDirectory(KString& directory, const KString& path) {
    KString whole = WithTrailingSeparator(path);
    if (whole.IsOK()) RelocateElement(whole, directory);
}

KString* CopyOf(const KString& directory) {
    Owned<KString> copy(New<KString>(directory));
    // A valid directory whose copy is invalid lost its text for want of memory: the copy is freed
    // and the answer is null. An invalid directory still gives a copy, equally invalid.
    return copy && copy->IsOK() == directory.IsOK() ? copy.release() : nullptr;
}

}  // namespace

// Null is what makes Start create an object, and TearDown restores it so that a later start works
// again.
ClassFactory* ObjModel::mFactory = nullptr;
char* ObjModel::mReservedMemory = nullptr;
Threads::MutexCache* ObjModel::mpMutexCache = nullptr;
int ObjModel::mNextUid = 0;
int ObjModel::mReleaseCount = 0;

IErrorHandler* ObjModel::mErrorHandler = nullptr;
bool ObjModel::mErrorLogEnabled = true;
bool ObjModel::mWarningLogEnabled = false;
bool ObjModel::mErrorDialogEnabled = false;
bool ObjModel::mWarningDialogEnabled = false;
bool ObjModel::mAssertActive = false;
UString** ObjModel::mSuppressedAsserts = nullptr;
int ObjModel::mSuppressedAssertsCount = 0;
int ObjModel::mSuppressedAssertsSize = 0;

// TearDown leaves this one set, so the next start keeps it; the two creators below are deleted and
// made anew.
IMemoryAllocator* ObjModel::mDefaultAllocator = nullptr;
IFixedBlockAllocatorCreator* ObjModel::mFixedBlockAllocatorCreator = nullptr;
IFixedBlockAllocatorCreator* ObjModel::mConcurrentFixedBlockAllocatorCreator = nullptr;
Threads::Mutex ObjModel::mDeviceAllocSyncRoot;
Threads::Mutex ObjModel::mSysAllocSyncRoot;

u64 ObjModel::mSysMemoryLimit = 2 * kGiB;
u64 ObjModel::mDeviceMemoryLimit = kGiB;
u64 ObjModel::mReservedSystemMemorySize = 64 * kMiB;
u64 ObjModel::mReservedDeviceMemorySize = 64 * kMiB;
int ObjModel::mMaxMemoryRetryCount = 3;
IOutOfMemoryHandler* ObjModel::mOutOfMemoryHandler = nullptr;
bool ObjModel::mForceCheckOnMemoryAvailableBeforeAllocation = false;
void (*ObjModel::mMethodForHighDeviceMemCB)() = nullptr;

bool ObjModel::mFrontIsCCW = true;
KString& ObjModel::mPluginDirectory = pluginDirectory.value;
KString& ObjModel::mAppTempDirectory = tempDirectory.value;

float ObjModel::mLowMemoryThreshold = 0.9f;
float ObjModel::mThresholdForCPUMemoryPaging = 0.8f;
float ObjModel::mThresholdForGPUMemoryPaging = 0.5f;
float ObjModel::mThresholdForHighCPUMemoryPressure = 0.95f;
float ObjModel::mThresholdForHighGPUMemoryPressure = 0.95f;
// In percent, unlike the shares above: 2.0f is 2 %, whereas 0.95f above is 95 %.
float ObjModel::mPercentageForFreeCrawl = 2.0f;
float ObjModel::mPercentageForLowMemoryFreeCrawl = 30.0f;
int ObjModel::mMinimumItemCheckWhenFreeCrawl = 10;
bool ObjModel::mAggressivelyFreeTargets = true;
bool ObjModel::mDumpFragmentTargets = false;
bool ObjModel::mDumpFTrescale = true;
bool ObjModel::mIssueShaderWarnings = false;

// The increment and its result are one atomic step, so threads calling at once get different
// numbers. The counter starts at 0, so the first answer is 1.
int ObjModel::NextUID() { return ++std::atomic_ref(mNextUid); }

void ObjModel::OutOfMemoryHandler(IOutOfMemoryHandler* handler) {
    // Installing the current handler again must do nothing, or it would be deleted and then kept
    // as a dangling pointer.
    if (handler == mOutOfMemoryHandler) return;
    if (mOutOfMemoryHandler) mOutOfMemoryHandler->Delete();
    mOutOfMemoryHandler = handler;
}

KString* ObjModel::PluginDirectory() { return CopyOf(mPluginDirectory); }

void ObjModel::PluginDirectory(const KString& path) { StoreDirectory(mPluginDirectory, path); }

KString* ObjModel::ApplicationTempDirectory() { return CopyOf(mAppTempDirectory); }

void ObjModel::ApplicationTempDirectory(const KString& path) {
    StoreDirectory(mAppTempDirectory, path);
}

}  // namespace VEK::Objects
