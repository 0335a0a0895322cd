/*
 * Loads real and broken libraries by wide name and directory, then checks the handle, the symbols
 * and the failure text that come back. A handle from Open goes to Symbol and finally to Close,
 * which reports success as true. The last test works in a fresh temporary folder, holding one file
 * that is no library, and deletes that folder at its end.
 */
#include "vek/platform/SharedLibrary.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace VEK::Platform {
namespace {

TEST(SharedLibrary, FallsBackOnTheLoadersPath) {
    void* const library = SharedLibrary::Open(L"libm.so.6", L"/no/such/directory");
    ASSERT_NE(library, nullptr);
    const auto root = reinterpret_cast<double (*)(double)>(SharedLibrary::Symbol(library, "sqrt"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root(9), 3);
    EXPECT_EQ(SharedLibrary::Symbol(library, "NoSuchSymbol"), nullptr);
    EXPECT_TRUE(SharedLibrary::Close(library));
}

TEST(SharedLibrary, NeverTakesNothingForTheProgramItself) {
    // On POSIX, dlopen answers a null name with a handle for the running program, so the null
    // result here shows that such a name is refused instead.
    EXPECT_EQ(SharedLibrary::Open(nullptr, nullptr), nullptr);
    EXPECT_EQ(SharedLibrary::Open(L"", nullptr), nullptr);
    EXPECT_EQ(SharedLibrary::Symbol(nullptr, "malloc"), nullptr);
    EXPECT_FALSE(SharedLibrary::Close(nullptr));
}

TEST(SharedLibrary, TellsWhyAFileOfTheDirectoryFailedToLoad) {
    std::string folder = std::filesystem::temp_directory_path() / "vek-shared-library-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const auto broken = std::filesystem::path(folder) / "broken.so";
    std::ofstream(broken) << "not a shared object";
    const std::wstring directory = std::filesystem::path(folder).wstring();

    char failure[256];
    // The fill leaves no terminator in the buffer, so the text compared below must have been
    // written and ended by Open.
    std::memset(failure, 'x', sizeof failure);
    EXPECT_EQ(SharedLibrary::Open(L"broken.so", directory.c_str(), failure, sizeof failure),
              nullptr);
    EXPECT_THAT(failure, testing::StartsWith(broken.string() + ":"));

    char shortened[8];
    EXPECT_EQ(SharedLibrary::Open(L"broken.so", directory.c_str(), shortened, sizeof shortened),
              nullptr);
    // Eight bytes hold the first 7 characters of the message and its terminator.
    EXPECT_EQ(std::string(shortened), broken.string().substr(0, 7));
    EXPECT_EQ(SharedLibrary::Open(L"broken.so", directory.c_str(), nullptr, 0), nullptr);

    // Neither a name that the directory does not hold nor a load that succeeds has a message.
    EXPECT_EQ(SharedLibrary::Open(L"missing.so", directory.c_str(), failure, sizeof failure),
              nullptr);
    EXPECT_STREQ(failure, "");
    std::memset(failure, 'x', sizeof failure);
    void* const library = SharedLibrary::Open(L"libm.so.6", directory.c_str(), failure, 16);
    EXPECT_NE(library, nullptr);
    EXPECT_STREQ(failure, "");
    EXPECT_TRUE(SharedLibrary::Close(library));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace VEK::Platform
