/*
 * Answers from version macros fixed when the library is compiled, so a client can hold its own
 * numbers against them.
 */
#include "vek/core/Toolkit.h"

#include "vek/core/ObjModel.h"
#include "vek/os/Format.h"

namespace VEK::Objects {

char Toolkit::mBuffer[] = {};

int Toolkit::GetMajor() { return VEK_VERSION_MAJOR; }
int Toolkit::GetMinor() { return VEK_VERSION_MINOR; }
int Toolkit::GetRelease() { return VEK_VERSION_RELEASE; }
int Toolkit::GetBuild() { return VEK_VERSION_BUILD; }

char* Toolkit::GetVersion() {
    OS::sprintf_s(mBuffer, sizeof mBuffer, "%d.%d.%d.%d", GetMajor(), GetMinor(), GetRelease(),
                  GetBuild());
    return mBuffer;
}

// Equality, not order: a 2.1 library refuses a 2.0 client too.
bool Toolkit::CheckCompatibleVersion(int major, int minor, int, int) {
    return major == GetMajor() && minor == GetMinor();
}

DLLVersionCheck::DLLVersionCheck(int major, int minor, int release, int build) {
    if (!Toolkit::CheckCompatibleVersion(major, minor, release, build)) {
        // Reports without throwing, so the client runs on unless the dialog's abort exits.
        ObjModel::Error(L"Dll version conflict!");
    }
}

}  // namespace VEK::Objects
