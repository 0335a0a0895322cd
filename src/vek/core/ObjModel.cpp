#include "vek/core/ObjModel.h"

#include <atomic>
#include <string_view>

#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/memory/Lasting.h"
#include "vek/strings/KString.h"
#include "vek/threads/Mutex.h"

namespace VEK::Objects {

namespace {

constexpr u64 kMiB = 1 << 20;
constexpr u64 kGiB = 1024 * kMiB;

constinit detail::Lasting<KString> pluginDirectory;
constinit detail::Lasting<KString> tempDirectory;

KString WithTrailingSeparator(const KString& path) {
    const std::wstring_view text(path.Buffer(), path.GetLen());
    return text.empty() || text.ends_with(L'/') || text.ends_with(L'\\') ? path : path + L'/';
}

}  // namespace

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
float ObjModel::mPercentageForFreeCrawl = 2.0f;
float ObjModel::mPercentageForLowMemoryFreeCrawl = 30.0f;
int ObjModel::mMinimumItemCheckWhenFreeCrawl = 10;
bool ObjModel::mAggressivelyFreeTargets = true;
bool ObjModel::mDumpFragmentTargets = false;
bool ObjModel::mDumpFTrescale = true;
bool ObjModel::mIssueShaderWarnings = false;

int ObjModel::NextUID() { return ++std::atomic_ref(mNextUid); }

void ObjModel::OutOfMemoryHandler(IOutOfMemoryHandler* handler) {
    if (handler == mOutOfMemoryHandler) return;
    if (mOutOfMemoryHandler) mOutOfMemoryHandler->Delete();
    mOutOfMemoryHandler = handler;
}

KString* ObjModel::PluginDirectory() { return New<KString>(mPluginDirectory); }

void ObjModel::PluginDirectory(const KString& path) {
    mPluginDirectory = WithTrailingSeparator(path);
}

KString* ObjModel::ApplicationTempDirectory() { return New<KString>(mAppTempDirectory); }

void ObjModel::ApplicationTempDirectory(const KString& path) {
    mAppTempDirectory = WithTrailingSeparator(path);
}

}  // namespace VEK::Objects
