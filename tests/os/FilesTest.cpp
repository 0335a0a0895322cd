#include "vek/os/Files.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "vek/os/Format.h"
#include "vek/strings/Intern.h"

namespace VEK::OS {
namespace {

using Objects::KString;

TEST(Files, AreMadeExaminedAndReadUnderAWideName) {
    wchar_t* const unused = wtempnam(nullptr, L"caf\u00E9");
    const KString path = unused;
    std::free(unused);
    char bytes[4096];
    ASSERT_NE(path.ToUTF8(bytes, sizeof bytes), 0u);
    EXPECT_THAT(bytes, testing::HasSubstr("/caf\u00E9"));

    std::FILE* file = stdin;
    std::wifstream stream;
    FileStatus status;
    EXPECT_EQ(wfopen(&file, path, L"r"), ENOENT);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(wstat(path, &status), -1);
    ufopen(stream, path, std::ios::binary);
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(ufopen(&file, path, "wbbbbbbbbbbbbbbbbbbb"), EINVAL);

    ASSERT_EQ(ufopen(&file, *Objects::Intern(path.Buffer()), "w"), 0);
    EXPECT_EQ(OS::fprintf(file, "%s%d", "line", 1), 5);
    std::fclose(file);
    EXPECT_EQ(stat(bytes, &status), 0);
    EXPECT_EQ(status.size, 5);
    EXPECT_FALSE(status.isDirectory);

    ufopen(stream, path, std::ios::binary);
    std::wstring word;
    EXPECT_TRUE(stream >> word);
    EXPECT_EQ(word, L"line1");
    std::remove(bytes);
}

TEST(Files, LengthIsNotCutTo32Bits) {
    constexpr i64 kLength = (i64{5} << 30) + 3;
    std::FILE* file = nullptr;
    ASSERT_EQ(tmpfile(&file), 0);
    ASSERT_EQ(ftruncate(fileno(file), kLength), 0);
    EXPECT_EQ(filelength(file), kLength);
    std::fclose(file);
    EXPECT_EQ(filelength(nullptr), -1);
}

}  // namespace
}  // namespace VEK::OS
