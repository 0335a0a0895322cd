#include "vek/os/Files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "vek/os/Format.h"
#include "vek/strings/Intern.h"

namespace VEK::OS {
namespace {

using Objects::KString;
using Objects::Testing::InChildProcess;
using Objects::Testing::TemporaryFolder;
using testing::StartsWith;

/// The name that `wtempnam` answered, which it frees, or "(null)".
std::wstring Taken(wchar_t* name) {
    const std::wstring text = name ? name : L"(null)";
    std::free(name);
    return text;
}

std::string Contents(const std::filesystem::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path).rdbuf();
    return bytes.str();
}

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
    EXPECT_EQ(ufopen(&file, path, "w\xC3\xA9"), EINVAL) << "beyond ASCII, in the C locale";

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

TEST(Files, RefuseAWideNameWithNoUtf8FormAndTouchNothing) {
    const TemporaryFolder folder;
    // Where a unit that has no UTF-8 form would lead if it became a replacement character.
    const auto replaced = folder / "\xEF\xBF\xBD";
    std::ofstream(replaced) << "four";
    const std::wstring root = folder.Path().wstring() + L'/';
    const wchar_t unpaired[] = {0xD800, 0xDFFF, 0x110000, static_cast<wchar_t>(-1)};
    for (const wchar_t unit : unpaired) {
        SCOPED_TRACE(static_cast<unsigned>(unit));
        const std::wstring path = root + unit;
        std::FILE* file = stdin;
        EXPECT_EQ(wfopen(&file, path.c_str(), L"w"), EILSEQ);
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(wfopen(&file, path.c_str(), L"r"), EILSEQ);
        EXPECT_EQ(ufopen(&file, KString(path.c_str()), "w"), EILSEQ);
        EXPECT_EQ(ufopen(&file, *Objects::Intern(path.c_str()), "a"), EILSEQ);
        std::wifstream stream;
        wfopen(stream, path.c_str(), std::ios::in);
        EXPECT_TRUE(stream.fail());

        FileStatus status;
        errno = 0;
        EXPECT_EQ(wstat(path.c_str(), &status), -1);
        EXPECT_EQ(errno, EILSEQ);
        errno = 0;
        EXPECT_EQ(Taken(wtempnam(path.c_str(), L"p")), L"(null)") << "the folder";
        EXPECT_EQ(errno, EILSEQ);
        errno = 0;
        EXPECT_EQ(Taken(wtempnam(root.c_str(), (L"p" + std::wstring(1, unit)).c_str())), L"(null)")
            << "the prefix";
        EXPECT_EQ(errno, EILSEQ);
    }
    EXPECT_EQ(Contents(replaced), "four");
    using Entries = std::filesystem::directory_iterator;
    EXPECT_EQ(std::distance(Entries(folder.Path()), Entries()), 1);

    // A pair, and the whole code point that a literal gives, are one character.
    std::FILE* file = nullptr;
    ASSERT_EQ(wfopen(&file, (root + L"\xD83D\xDE00").c_str(), L"w"), 0);
    std::fclose(file);
    FileStatus status;
    EXPECT_EQ(stat((folder / "\xF0\x9F\x98\x80").c_str(), &status), 0);
    EXPECT_EQ(wstat((root + L"\U0001F600").c_str(), &status), 0);
}

TEST(Files, WideTemporaryNamePassesOverAFolderWhoseNameHasNoWideForm) {
    const TemporaryFolder folder;
    const auto notUtf8 = folder / "\xFF";
    const auto good = folder / "good";
    std::filesystem::create_directory(notUtf8);
    std::filesystem::create_directory(good);
    InChildProcess([&] {
        setenv("TMPDIR", notUtf8.c_str(), 1);
        setenv("TMP", good.c_str(), 1);
        EXPECT_THAT(Taken(wtempnam(nullptr, L"v")), StartsWith(good.wstring() + L"/v"));
        char* const narrow = tempnam(nullptr, "v");
        EXPECT_THAT(narrow, StartsWith(notUtf8.string() + "/v")) << "bytes are a narrow name";
        std::free(narrow);
        unsetenv("TMP");
        EXPECT_THAT(Taken(wtempnam(folder.Path().wstring().c_str(), L"v")),
                    StartsWith(folder.Path().wstring() + L"/v"));
    });
}

TEST(Files, TemporaryNameStartsWithTheWholePrefixOrIsNull) {
    const TemporaryFolder folder;
    const std::wstring directory = folder.Path().wstring();
    for (const size_t length : {200, 300, 5000}) {
        SCOPED_TRACE(length);
        char* const narrow = tempnam(folder.Path().c_str(), std::string(length, 'p').c_str());
        const std::wstring wide =
            Taken(wtempnam(directory.c_str(), std::wstring(length, L'p').c_str()));
        if (narrow) {
            EXPECT_THAT(wide, StartsWith((folder / std::string(length, 'p')).wstring()));
        } else {
            EXPECT_EQ(wide, L"(null)");
        }
        EXPECT_EQ(narrow == nullptr, length > NAME_MAX) << "no file name is that long";
        std::free(narrow);
    }
}

TEST(Files, WideFormsGiveTheErrorOfTheCLibraryForAPathTooLong) {
    for (const size_t length : {4096, 100000}) {
        SCOPED_TRACE(length);
        const std::string narrow(length, '/');
        const std::wstring wide(length, L'/');
        struct ::stat cStatus;
        errno = 0;
        ASSERT_EQ(::stat(narrow.c_str(), &cStatus), -1);
        const int expected = errno;
        EXPECT_EQ(std::fopen(narrow.c_str(), "r"), nullptr);
        EXPECT_EQ(errno, expected);

        FileStatus status;
        errno = 0;
        EXPECT_EQ(wstat(wide.c_str(), &status), -1);
        EXPECT_EQ(errno, expected);
        std::FILE* file = nullptr;
        EXPECT_EQ(fopen(&file, narrow.c_str(), "r"), expected);
        EXPECT_EQ(wfopen(&file, wide.c_str(), L"r"), expected);
        EXPECT_EQ(ufopen(&file, KString(wide.c_str()), "r"), expected);
    }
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
