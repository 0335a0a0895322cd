#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace VEK::Objects::Testing {

/// A new folder of its own in the system's temporary folder, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "vek-test-XXXXXX";
        if (mkdtemp(pattern.data())) mPath = pattern;
    }

    ~TemporaryFolder() {
        std::error_code ignored;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Empty when no folder could be made.
    const std::filesystem::path& Path() const { return mPath; }

    /// The path of the folder's entry `name`.
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return mPath / name;
    }

private:
    std::filesystem::path mPath;
};

}  // namespace VEK::Objects::Testing
