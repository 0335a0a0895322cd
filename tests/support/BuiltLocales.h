#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace VEK::Objects::Testing {

/// Locales built from the system's charmaps with `localedef`, six at a time, into a temporary
/// folder that `LOCPATH` names for as long as it lives. Each is named "C." and its charmap.
class BuiltLocales {
public:
    explicit BuiltLocales(const std::vector<std::string>& charmaps) {
        if (mFolder.Path().empty()) return;
        // An output path without a slash would name a locale of the system's own folder.
        std::string command = "cd '" + mFolder.Path().string() + "' && { printf '%s\\n'";
        for (const std::string& charmap : charmaps) command += " '" + charmap + "'";
        command +=
            " | xargs -P 6 -I{} localedef -c -i C -f {} --no-archive ./C.{} >/dev/null 2>&1;"
            " true; }";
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
