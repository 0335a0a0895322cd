/*
 * Checks how paths are normalized and split, on literal text and on files and folders made for the
 * purpose. The normalizing tests go through Normalized, which turns the answer into a string that
 * EXPECT_EQ can compare and print. What they ask depends on the environment and the working
 * directory, which a whole process shares, so several of them make their changes in a child
 * process. The splitting tests need neither and work on text and buffer sizes alone.
 */
#include "vek/os/Paths.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "support/UnendedText.h"

namespace VEK::OS {
namespace {

using Objects::Testing::InChildProcess;
using Objects::Testing::TemporaryFolder;

// The caller owns the block that NormalizePath returns and gives it back with free, so the text is
// copied out first. A null answer, which is how a path is refused, becomes "(null)"; free accepts
// the null as well.
std::wstring Normalized(const std::wstring& path) {
    wchar_t* const block = NormalizePath(path.c_str());
    const std::wstring result = block ? block : L"(null)";
    std::free(block);
    return result;
}

std::wstring Repeated(std::wstring_view text, size_t times) {
    std::wstring repeated;
    for (size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

/// The most memory that the process has held, in KiB.
long PeakMemory() {
    // ru_maxrss is a high-water mark: it grows but does not fall when memory is given back, so
    // only the difference between two calls says what lay between them.
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(NormalizePath, ExpandsQualifiesAndChecks) {
    setenv("VEK_TEST_FOLDER", "usr", 1);
    // The value goes in first, giving "/usr/./lib/../bin"; then "." drops out and ".." takes "lib"
    // away. The result has to exist.
    EXPECT_EQ(Normalized(L"/%VEK_TEST_FOLDER%/./lib/../bin"), L"/usr/bin");
    EXPECT_EQ(Normalized(L"/usr/%VEK_UNKNOWN%"), L"(null)") << "an unknown name stays";
    const auto here = std::filesystem::current_path();
    // A relative path is completed with the working directory: from /a/b, "../b" becomes /a/b/../b
    // and then /a/b.
    EXPECT_EQ(Normalized(L"../" + here.filename().wstring()), here.wstring());
    EXPECT_EQ(Normalized(L""), L"(null)");
    EXPECT_EQ(NormalizePath(nullptr), nullptr);
}

TEST(NormalizePath, LimitsTheExpandedLength) {
    // With "usr" the expansion has 1019 + 3 = 1022 characters, which is accepted, and one more
    // slash makes 1023, which is refused. Both would shrink to "/usr", so the limit applies before
    // the slashes are merged.
    setenv("VEK_TEST_SLASHES", std::string(1019, '/').c_str(), 1);
    EXPECT_EQ(Normalized(L"%VEK_TEST_SLASHES%usr"), L"/usr");
    EXPECT_EQ(Normalized(L"/%VEK_TEST_SLASHES%usr"), L"(null)");
}

TEST(NormalizePath, LimitsTheExpansionAndNotThePath) {
    InChildProcess([] {
        setenv("VEKE", "", 1);
        setenv("VEK_TEST_SLASHES", std::string(1019, '/').c_str(), 1);
        // 700 references of six characters make 4,200 characters of path, far beyond the limit on
        // the expansion, yet the path is accepted: the length of what is written does not count.
        const std::wstring empties = Repeated(L"%VEKE%", 700);
        EXPECT_EQ(Normalized(empties + L"/tmp"), L"/tmp");
        EXPECT_EQ(Normalized(empties + L"%VEK_TEST_SLASHES%usr" + empties), L"/usr");
        EXPECT_EQ(Normalized(empties + L"/%VEK_TEST_SLASHES%usr" + empties), L"(null)");
        // No variable is involved here: the 5,003 characters are their own expansion and are
        // refused, although they would shrink to "/tmp".
        EXPECT_EQ(Normalized(std::wstring(5000, L'/') + L"tmp"), L"(null)");

        // Built whole, this expansion would take 680 MiB.
        setenv("VEKH", std::string(1 << 20, 'x').c_str(), 1);
        // Taken after the 1 MiB value is set, so that the growth measured is that of the call. A
        // bound of 64 MiB leaves room for a few copies of one value but not for all 680.
        const long before = PeakMemory();
        EXPECT_EQ(Normalized(Repeated(L"%VEKH%", 680)), L"(null)");
        EXPECT_LT(PeakMemory() - before, 64 * 1024) << "KiB";
    });
}

// Each text ends where the readable memory does, without a terminator: reading to its end would
// fault. The expansion passes its limit before that end.
TEST(NormalizePath, ReadsNoFurtherThanTheRoomThatTheExpansionHasLeft) {
    InChildProcess([] {
        setenv("VEK_TEST_SLASHES", std::string(1019, '/').c_str(), 1);
        // All three texts are 1,024 characters long. The reference in the second takes 18
        // characters and 1,006 follow; "/%VEK_UNKNOWN%" in the third takes 14 and 1,010 follow.
        // The second passes the limit soon after its value of 1,019, the third because an unknown
        // name counts as the text it is.
        const std::wstring slashes(1024, L'/');
        const std::wstring afterValue = L"%VEK_TEST_SLASHES%" + std::wstring(1006, L'u');
        const std::wstring afterUnknown = L"/%VEK_UNKNOWN%" + std::wstring(1010, L'u');
        for (const std::wstring* text : {&slashes, &afterValue, &afterUnknown}) {
            const Objects::Testing::UnendedText<wchar_t> unended(*text);
            ASSERT_NE(unended.Text(), nullptr);
            EXPECT_EQ(NormalizePath(unended.Text()), nullptr);
        }
    });
}

TEST(NormalizePath, RefusesAWideNameWithNoUtf8Form) {
    const TemporaryFolder folder;
    // These bytes are U+FFFD in UTF-8, the character that converters put in place of what they
    // cannot convert. With a file of that name present, a conversion that substitutes would find
    // it and answer a path instead of null.
    std::ofstream(folder / "\xEF\xBF\xBD");
    const std::wstring root = folder.Path().wstring() + L'/';
    // Shows that the file is found under its true name, without which the refusals below would
    // prove nothing.
    ASSERT_EQ(Normalized(root + L'\uFFFD'), root + L'\uFFFD');
    // The first and last surrogates, the first value beyond U+10FFFF, and one with all bits set:
    // none has a UTF-8 form.
    const wchar_t unpaired[] = {0xD800, 0xDFFF, 0x110000, static_cast<wchar_t>(-1)};
    for (const wchar_t unit : unpaired) {
        SCOPED_TRACE(static_cast<unsigned>(unit));
        EXPECT_EQ(Normalized(root + unit), L"(null)");
        EXPECT_EQ(Normalized(root + L'%' + unit + L'%'), L"(null)") << "an unknown name stays";
    }
}

TEST(NormalizePath, NeverAnswersAnotherNameForOneThatIsNotUtf8) {
    const TemporaryFolder folder;
    // The byte FF occurs nowhere in UTF-8, though Linux allows it in a file name.
    const auto notUtf8 = folder / "\xFF";
    std::filesystem::create_directory(notUtf8);
    // The folder that the replacement character names.
    std::filesystem::create_directory(folder / "\xEF\xBF\xBD");
    InChildProcess([&] {
        setenv("VEK_TEST_NOT_UTF8", notUtf8.c_str(), 1);
        EXPECT_EQ(Normalized(L"%VEK_TEST_NOT_UTF8%"), L"(null)");
        // Without its last two parts this path would be plain UTF-8, but the value is refused
        // before ".." can remove it.
        EXPECT_EQ(Normalized(L"%VEK_TEST_NOT_UTF8%/.."), L"(null)");
        // The working directory belongs to the process, so the change stays in the child.
        ASSERT_EQ(chdir(notUtf8.c_str()), 0);
        // The working directory is taken as a value is, whatever ".." takes away again.
        for (const wchar_t* path : {L".", L"..", L"../\xFF/..", L"x/../.."}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(Normalized(path), L"(null)");
        }
        const std::wstring parent = folder.Path().wstring();
        // "x" does not exist, but ".." removes it from the text before the check, and the slash
        // before it stays.
        EXPECT_EQ(Normalized(parent + L"/x/.."), parent + L'/') << "an absolute path needs none";
    });
}

TEST(NormalizePath, WorksOnTheTextAloneWhereverALinkLeads) {
    char folder[] = "/tmp/vek-paths-XXXXXX";
    // mkdtemp writes the name it chose over the six X, so the template has to be a writable array.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path root = folder;
    std::filesystem::create_directories(root / "dir");
    std::filesystem::create_directories(root / "elsewhere");
    std::ofstream(root / "beside");
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "dir/link");

    // Through the link, ".." leads to the root, but the text says "dir".
    EXPECT_EQ(Normalized((root / "dir/link/..").wstring()), (root / "dir/").wstring());
    // The text gives dir/beside, which does not exist. Following the link would lead to the root,
    // where "beside" does exist, so a null shows that the link was not followed.
    EXPECT_EQ(Normalized((root / "dir/link/../beside").wstring()), L"(null)");
    EXPECT_EQ(Normalized((root / "dir/link/../link").wstring()), (root / "dir/link").wstring());
    std::filesystem::remove_all(root);
}

TEST(SplitPath, GivesTheDirectory) {
    wchar_t dir[9];
    // The answer is the index of the last separator, 7 here. The directory includes that
    // separator, so it takes 8 characters and a terminator: 9 is the smallest buffer that will do,
    // and 8 gives -1. Either slash separates, and a path without one gives -1 too.
    EXPECT_EQ(wsplitpath(L"D:/data/file.txt", dir, 9), 7);
    EXPECT_STREQ(dir, L"D:/data/");
    EXPECT_EQ(wsplitpath(L"D:/data/file.txt", dir, 8), -1);
    EXPECT_EQ(wsplitpath(L"a/b\\c", dir, 9), 3);
    EXPECT_EQ(wsplitpath(L"file", dir, 9), -1);
}

TEST(SplitPath, GivesTheFourParts) {
    // The expected text joins drive, directory, name and extension with "|". A dot in the
    // directory starts no extension, and of several dots in the name the last one counts. A colon
    // after the name ends the search: in "C:name.txt:x/y.z" the later slash and dot stay in the
    // extension.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"D:\\dir\\name.ext", L"D:|\\dir\\|name|.ext"},
        {L"word", L"||word|"},
        {L"/a.b/c", L"|/a.b/|c|"},
        {L"a/b.tar.gz", L"|a/|b.tar|.gz"},
        {L".hidden", L"|||.hidden"},
        {L"C:name.txt:x/y.z", L"C:||name|.txt:x/y.z"},
        {L"name:stream", L"||name|:stream"},
        {L"", L"|||"}};
    for (const auto& [path, expected] : cases) {
        wchar_t drive[3], dir[16], name[16], ext[16];
        _wsplitpath(path, drive, dir, name, ext);
        EXPECT_EQ(std::wstring(drive) + L'|' + dir + L'|' + name + L'|' + ext, expected);
    }
}

TEST(SplitPath, ChecksEveryBuffer) {
    wchar_t dir[4], ext[5];
    // A part given as null with size 0 is left out. The sizes are exact: "/a/" and ".txt" with
    // their terminators take 4 and 5. The extension of "b:c.txt" is ".txt" here, whereas
    // _wsplitpath gives the colon and all after it to the extension of "name:stream".
    EXPECT_EQ(wsplitpath(L"C:/a/b:c.txt", nullptr, 0, dir, 4, nullptr, 0, ext, 5), 0);
    EXPECT_STREQ(dir, L"/a/");
    EXPECT_STREQ(ext, L".txt");
    // One buffer that is too small empties the others as well, so "/a/" does not remain in dir.
    EXPECT_EQ(wsplitpath(L"/a/b.txt", nullptr, 0, dir, 4, nullptr, 0, ext, 4), ERANGE);
    EXPECT_STREQ(dir, L"");
    // A null buffer with a size other than 0 is a contradiction and is refused, not taken as a
    // part left out.
    EXPECT_EQ(wsplitpath(L"/a/b.txt", nullptr, 3, dir, 4, nullptr, 0, ext, 5), EINVAL);
}

}  // namespace
}  // namespace VEK::OS
