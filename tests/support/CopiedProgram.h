#pragma once

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace VEK::Objects::Testing {

/// A user that owns no file and that no other test runs as.
inline uid_t UserOfItsOwn() { return 3'000'000 + getpid(); }

/// Copies a test program, built to find the library beside itself, and the library into `folder`,
/// which it makes, and answers the copy's path. Another user may run the copy wherever that user
/// may reach `folder`: a file of the build tree never runs as another user, since the build tree
/// may lie in a folder that only its owner can enter.
inline std::filesystem::path CopyProgram(const std::filesystem::path& program,
                                         const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const auto copy = folder / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::copy_file(VEK_LIBRARY_FILE, folder / VEK_LIBRARY_SONAME,
                  fs::copy_options::overwrite_existing);
    return copy;
}

/// What a program wrote to its standard output and error, and its exit status: 125 when the user
/// could not be taken, 126 when the folder could not be, 127 when the program could not start.
struct ProgramRun {
    int status = -1;
    std::string output;

    /// The output, line by line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(output.substr(start, end - start));
        }
        return lines;
    }
};

/// Runs `words` (the program first) with exactly `environment`, in `folder`, as `user` and its
/// group when a process of root asks and `user` is not root.
inline ProgramRun RunProgram(const std::vector<std::string>& words,
                             const std::vector<std::string>& environment,
                             const std::filesystem::path& folder, uid_t user = 0) {
    const auto pointers = [](const std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (const auto& text : texts) result.push_back(const_cast<char*>(text.c_str()));
        result.push_back(nullptr);
        return result;
    };
    const auto argv = pointers(words);
    const auto envp = pointers(environment);
    ProgramRun run;
    int ends[2];
    if (pipe(ends) != 0) return run;
    std::fflush(nullptr);
    ChildProcess program([&] {
        close(ends[0]);
        if (user != 0 && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
            return 125;
        }
        if (dup2(ends[1], STDOUT_FILENO) < 0 || dup2(ends[1], STDERR_FILENO) < 0) return 126;
        if (chdir(folder.c_str()) != 0) return 126;
        execve(argv[0], argv.data(), envp.data());
        return 127;
    });
    close(ends[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, got);
    close(ends[0]);
    run.status = program.Wait();
    return run;
}

}  // namespace VEK::Objects::Testing
