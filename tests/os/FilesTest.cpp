/*
 * Holds the file functions to one behaviour whether a name is narrow, wide or a `KString`, and
 * checks that a refused name leaves the disk as it was. Failures arrive in different ways: the
 * functions that open a `FILE` return the error code, `wstat` and `wtempnam` answer -1 or null
 * with the reason in `errno`, and streams go into the failed state. Where the C library has an
 * answer of its own, several tests ask it in the same run and compare. Tests that alter the
 * environment or need other rights do so in another process, which keeps the test process
 * unchanged.
 */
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
#include "support/CopiedProgram.h"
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
    // The text is copied before the name is freed; for null, `free` does nothing.
    const std::wstring text = name ? name : L"(null)";
    std::free(name);
    return text;
}

// A file that cannot be opened gives the same empty string as an empty one, so callers compare
// with text that is not empty.
std::string Contents(const std::filesystem::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path).rdbuf();
    return bytes.str();
}

TEST(Files, AreMadeExaminedAndReadUnderAWideName) {
    wchar_t* const unused = wtempnam(nullptr, L"caf\u00E9");
    // `path` has to hold its own copy, since the name is freed at once and `path` is used to the
    // end of the test.
    const KString path = unused;
    std::free(unused);
    char bytes[4096];
    ASSERT_NE(path.ToUTF8(bytes, sizeof bytes), 0u);
    EXPECT_THAT(bytes, testing::HasSubstr("/caf\u00E9"));

    // Starts as a stream that is not null, so the null seen below can only have been stored by the
    // failed open.
    std::FILE* file = stdin;
    std::wifstream stream;
    FileStatus status;
    // `wtempnam` only makes up a name and creates nothing, so opening it for reading finds no
    // file.
    EXPECT_EQ(wfopen(&file, path, L"r"), ENOENT);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(wstat(path, &status), -1);
    ufopen(stream, path, std::ios::binary);
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(ufopen(&file, path, "wbbbbbbbbbbbbbbbbbbb"), EINVAL);
    EXPECT_EQ(ufopen(&file, path, "w\xC3\xA9"), EINVAL) << "beyond ASCII, in the C locale";

    // Goes through the overload for interned text, while the calls around it pass the `KString`;
    // both must lead to the same file.
    ASSERT_EQ(ufopen(&file, *Objects::Intern(path.Buffer()), "w"), 0);
    EXPECT_EQ(OS::fprintf(file, "%s%d", "line", 1), 5);
    std::fclose(file);
    EXPECT_EQ(stat(bytes, &status), 0);
    EXPECT_EQ(status.size, 5);
    EXPECT_FALSE(status.isDirectory);

    // This stream failed to open above, so reading from it works only if a successful open also
    // clears the failed state.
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
    // A high surrogate alone, a low surrogate alone, the first value past U+10FFFF, and a unit
    // with every bit set.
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
        // Cleared before each call, so that EILSEQ below cannot be left over from the call before.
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
    // Opening with "w" would have emptied this file had the bad unit been turned into U+FFFD.
    EXPECT_EQ(Contents(replaced), "four");
    using Entries = std::filesystem::directory_iterator;
    // The one entry is the file made above, so no refused open created another.
    EXPECT_EQ(std::distance(Entries(folder.Path()), Entries()), 1);

    // A pair, and the whole code point that a literal gives, are one character.
    std::FILE* file = nullptr;
    // The pair stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, whose UTF-8 bytes are the F0
    // 9F 98 80 looked for below.
    ASSERT_EQ(wfopen(&file, (root + L"\xD83D\xDE00").c_str(), L"w"), 0);
    std::fclose(file);
    FileStatus status;
    EXPECT_EQ(stat((folder / "\xF0\x9F\x98\x80").c_str(), &status), 0);
    EXPECT_EQ(wstat((root + L"\U0001F600").c_str(), &status), 0);
}

// The terminated text of a counted name ends at its first U+0000, a shorter name: another file.
TEST(Files, RefuseACountedNameThatHoldsATerminatorAndTouchNothing) {
    const TemporaryFolder folder;
    std::ofstream(folder / "keep") << "kept";
    // The zero is appended as a single character and so counts towards the size; as a string
    // literal it would add nothing.
    const std::wstring text = (folder / "keep").wstring() + L'\0' + L".new";
    const KString path(text.data(), text.size());
    ASSERT_EQ(path.GetLen(), text.size());
    // Each mode would succeed on the shortened name "keep": "w" would empty the file, while "a"
    // and "r" would open it unnoticed.
    for (const char* mode : {"w", "a", "r"}) {
        SCOPED_TRACE(mode);
        std::FILE* file = stdin;
        EXPECT_EQ(ufopen(&file, path, mode), EINVAL);
        EXPECT_EQ(file, nullptr);
    }
    for (const int mode : {int{std::ios::in}, int{std::ios::in | std::ios::binary}}) {
        std::wifstream stream;
        errno = 0;
        ufopen(stream, path, mode);
        EXPECT_TRUE(stream.fail());
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_EQ(Contents(folder / "keep"), "kept");
    using Entries = std::filesystem::directory_iterator;
    EXPECT_EQ(std::distance(Entries(folder.Path()), Entries()), 1);

    // The whole name, without a terminator inside, is taken as it is.
    std::FILE* file = nullptr;
    const std::wstring whole = (folder / "keep.new").wstring();
    ASSERT_EQ(ufopen(&file, KString(whole.data(), whole.size()), "w"), 0);
    std::fclose(file);
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.new"));
}

TEST(Files, WideTemporaryNamePassesOverAFolderWhoseNameHasNoWideForm) {
    const TemporaryFolder folder;
    const auto notUtf8 = folder / "\xFF";
    const auto good = folder / "good";
    std::filesystem::create_directory(notUtf8);
    std::filesystem::create_directory(good);
    // The variables are set in a child process, so their values end with it and do not reach later
    // tests.
    InChildProcess([&] {
        setenv("TMPDIR", notUtf8.c_str(), 1);
        setenv("TMP", good.c_str(), 1);
        // `TMPDIR` has no wide form, so the search goes on to `TMP` instead of giving up or
        // altering the bytes.
        EXPECT_THAT(Taken(wtempnam(nullptr, L"v")), StartsWith(good.wstring() + L"/v"));
        char* const narrow = tempnam(nullptr, "v");
        EXPECT_THAT(narrow, StartsWith(notUtf8.string() + "/v")) << "bytes are a narrow name";
        std::free(narrow);
        // With `TMP` gone, the folder passed as an argument serves, although `TMPDIR` is still set
        // to the unusable name.
        unsetenv("TMP");
        EXPECT_THAT(Taken(wtempnam(folder.Path().wstring().c_str(), L"v")),
                    StartsWith(folder.Path().wstring() + L"/v"));
    });
}

// Whether a prefix fits never depends on the number drawn: every name ends in 20 digits, and a
// prefix that leaves no room for them in a file name of the folder gives null at each call.
TEST(Files, TemporaryNameStartsWithTheWholePrefixOrIsNull) {
    const TemporaryFolder folder;
    const std::wstring directory = folder.Path().wstring();
    const long longest = pathconf(folder.Path().c_str(), _PC_NAME_MAX);
    // `pathconf` answers -1 when it fails or there is no limit; stopping here also keeps the
    // subtraction below from wrapping round.
    ASSERT_GT(longest, 20);
    // With a limit of 255 this is 235: 235 letters and 20 digits just fill a file name, and 236
    // letters must give null.
    const size_t roomForPrefix = static_cast<size_t>(longest) - 20;
    for (const size_t length : {size_t{1}, size_t{200}, roomForPrefix, roomForPrefix + 1,
                                roomForPrefix + 2, size_t{300}, size_t{5000}}) {
        SCOPED_TRACE(length);
        const std::string prefix(length, 'p');
        const std::wstring widePrefix(length, L'p');
        int names = 0;
        // Repeated because a name whose length varied with the number drawn would fit on some
        // calls and not on others.
        for (int call = 0; call < 200; ++call) {
            char* const narrow = tempnam(folder.Path().c_str(), prefix.c_str());
            const std::wstring wide = Taken(wtempnam(directory.c_str(), widePrefix.c_str()));
            if (narrow) {
                const std::string file = std::filesystem::path(narrow).filename();
                EXPECT_EQ(file.size(), length + 20);
                EXPECT_THAT(file, StartsWith(prefix));
                EXPECT_EQ(file.find_first_not_of("0123456789", length), std::string::npos);
                // A null wide name would show here as "(null)", 6 characters, which is never
                // `length` + 20.
                EXPECT_EQ(std::filesystem::path(wide).filename().wstring().size(), length + 20);
                ++names;
            }
            std::free(narrow);
        }
        // All 200 calls give a name or none does; a count between would mean that the outcome
        // depends on the draw.
        EXPECT_EQ(names, length <= roomForPrefix ? 200 : 0);
    }
}

// Each thread draws from an engine of its own; the copy that a fork gives the child must not go on
// as the parent's does.
TEST(Files, TemporaryNamesOfAForkedChildAreNotItsParents) {
    const TemporaryFolder folder;
    const auto take = [&] {
        char* const name = tempnam(folder.Path().c_str(), "f");
        std::string text = name ? name : "(null)";
        std::free(name);
        return text;
    };
    // Draws once before the fork, so that the child inherits an engine already in use rather than
    // starting a fresh one.
    take();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    Objects::Testing::ChildProcess child([&] {
        close(ends[0]);
        const std::string names = take() + take();
        return write(ends[1], names.data(), names.size()) == static_cast<ssize_t>(names.size()) ? 0
                                                                                                : 1;
    });
    // Without this the parent would itself hold the pipe open, and `read` would wait forever if
    // the child ended without writing.
    close(ends[1]);
    const std::string parents = take() + take();
    // One byte more than expected, so that a longer answer from the child changes the count that
    // `read` returns.
    std::string childs(parents.size() + 1, '\0');
    ASSERT_EQ(read(ends[0], childs.data(), childs.size()), static_cast<ssize_t>(parents.size()));
    close(ends[0]);
    EXPECT_EQ(child.Wait(), 0);
    childs.resize(parents.size());
    EXPECT_NE(childs, parents);
    // Names in one folder with one prefix are equally long, so half of the text is the first name.
    // The first draws after the fork must already differ, not just the two names together.
    EXPECT_NE(childs.substr(0, parents.size() / 2), parents.substr(0, parents.size() / 2));
}

// The loader keeps `TMPDIR` from a program that runs with rights its user lacks, but not `TMP`.
// The host runs set-user-ID as another user, from a copy outside the build tree; the C library's
// answer in the same process is the witness.
TEST(Files, AProgramWithRightsItsUserLacksTakesNoTemporaryFolderFromThatUser) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a program rights that its user lacks";
    if (VEK_SANITIZED) GTEST_SKIP() << "the sanitizers' runtimes are not made for set-user-ID";
    const TemporaryFolder folder;
    const uid_t user = Objects::Testing::UserOfItsOwn();
    const auto host = Objects::Testing::CopyProgram(VEK_TEMPORARY_NAME_HOST, folder / "bin");
    const auto own = folder / "own";
    std::filesystem::create_directory(own);
    // The user owns the folder and can write there, so when the privileged run avoids it, missing
    // access is not the reason.
    ASSERT_EQ(chown(own.c_str(), user, user), 0);
    // Other users may pass through the folder to the program and to `own`, but may not list it.
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    const std::vector<std::string> environment{"TMP=" + own.string(), "TMPDIR=" + own.string()};
    for (const bool privileged : {true, false}) {
        SCOPED_TRACE(privileged ? "set-user-ID" : "plain");
        // Replaces all the permissions in each round, so the second run has lost the set-user-ID
        // bit of the first.
        std::filesystem::permissions(
            host, privileged
                      ? std::filesystem::perms::set_uid | std::filesystem::perms::owner_all |
                            std::filesystem::perms::others_exec
                      : std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        const auto run = Objects::Testing::RunProgram(
            {host, host.parent_path() / VEK_LIBRARY_SONAME}, environment, "/", user);
        ASSERT_EQ(run.status, 0) << run.output;
        const auto lines = run.Lines();
        // The host prints how it was started, then the C library's temporary name, then the one
        // from the library under test.
        ASSERT_EQ(lines.size(), 3u) << run.output;
        EXPECT_EQ(lines[0], privileged ? "secure" : "plain");
        if (privileged) {
            EXPECT_THAT(lines[1], StartsWith("/tmp/")) << "the C library's";
            // `TMP` still reaches the privileged program, so a name under /tmp shows that the
            // library itself disregarded it.
            EXPECT_THAT(lines[2], StartsWith("/tmp/p"));
        } else {
            EXPECT_THAT(lines[1], StartsWith(own.string() + "/")) << "the C library's";
            EXPECT_THAT(lines[2], StartsWith(own.string() + "/p"));
        }
    }
}

TEST(Files, WideFormsGiveTheErrorOfTheCLibraryForAPathTooLong) {
    // Linux allows 4096 bytes for a path with its terminator, so 4096 characters are the first
    // length that is too long.
    for (const size_t length : {4096, 100000}) {
        SCOPED_TRACE(length);
        // Slashes alone name the root folder at a shorter length, so the length is the only thing
        // that can be wrong here.
        const std::string narrow(length, '/');
        const std::wstring wide(length, L'/');
        struct ::stat cStatus;
        errno = 0;
        ASSERT_EQ(::stat(narrow.c_str(), &cStatus), -1);
        // The error is taken from the C library at run time, and every form below must report the
        // same one.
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
    // 5 GiB and 3 bytes, or 5368709123; cut to 32 bits it would read as 1073741827, a believable
    // but wrong length.
    constexpr i64 kLength = (i64{5} << 30) + 3;
    std::FILE* file = nullptr;
    ASSERT_EQ(tmpfile(&file), 0);
    // Extends the file without writing its contents, which keeps a length of this size cheap to
    // test.
    ASSERT_EQ(ftruncate(fileno(file), kLength), 0);
    EXPECT_EQ(filelength(file), kLength);
    std::fclose(file);
    EXPECT_EQ(filelength(nullptr), -1);
}

}  // namespace
}  // namespace VEK::OS
