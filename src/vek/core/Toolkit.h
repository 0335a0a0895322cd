#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// The version of the library that is loaded.
class VEK_API Toolkit {
public:
    static int GetMajor();
    static int GetMinor();
    static int GetRelease();
    static int GetBuild();

    /// "major.minor.release.build", written anew into one shared buffer.
    static char* GetVersion();

    /// Whether the major and the minor version match; the other two do not count.
    static bool CheckCompatibleVersion(int major, int minor, int release, int build);

private:
    static char mBuffer[100];
};

/// A client constructs one with the version that it was built against. An incompatible version is
/// reported as "Dll version conflict!".
class VEK_API DLLVersionCheck {
public:
    DLLVersionCheck(int major, int minor, int release, int build);
};

}  // namespace VEK::Objects
