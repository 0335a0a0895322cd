#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace VEK::Objects::Testing {

/// Locales built from the system's charmaps with `localedef`, all at once, into a temporary folder
/// that `LOCPATH` names for as long as it lives. Each is named "C." and its charmap.
class BuiltLocales {
public:
    explicit BuiltLocales(const std::vector<std::string>& charmaps) {
        if (mFolder.Path().empty()) return;
        std::string command = "cd '" + mFolder.Path().string() + "' && (";
        for (const std::string& charmap : charmaps) {
            command += " localedef -c -i C -f " + charmap + " --no-archive C." + charmap +
                       " >/dev/null 2>&1 &";
        }
        command += " wait)";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", mFolder.Path().c_str(), 1);
        mBuilt = true;
    }

    ~BuiltLocales() {
        if (mBuilt) unsetenv("LOCPATH");
    }

    BuiltLocales(const BuiltLocales&) = delete;
    BuiltLocales& operator=(const BuiltLocales&) = delete;

    /// False when the folder or `localedef` failed; a locale that it could not build is missing.
    bool Built() const { return mBuilt; }

private:
    TemporaryFolder mFolder;
    bool mBuilt = false;
};

}  // namespace VEK::Objects::Testing
