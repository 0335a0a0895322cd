#include <dlfcn.h>
#include <elf.h>
#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CopiedProgram.h"
#include "support/ErrorLog.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/ClassFactory.h"
#include "vek/core/IClone.h"
#include "vek/core/PluginHandler.h"
#include "vek/core/TriStateCommon.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

const std::filesystem::path kPlugin = VEK_SAMPLE_PLUGIN;

void* Attach(const std::filesystem::path& file) {
    const KString name = KString::FromUTF8(file.c_str());
    return PluginHandler::AttachPlugin(Intern(&name));
}

void SetPluginDirectory(const std::filesystem::path& directory) {
    ObjModel::PluginDirectory(KString::FromUTF8(directory.c_str()));
}

/// Nothing about a plug-in is reported unless a test takes the report.
class Plugins : public testing::Test {
protected:
    void TearDown() override {
        ObjModel::PluginDirectory(L"");
        EXPECT_THAT(log.Messages(), testing::IsEmpty());
    }

    ErrorLog log;
};

TEST_F(Plugins, PrototypeOfAPluginIsClonedThroughTheFactory) {
    SetPluginDirectory(kPlugin.parent_path());
    void* const module = Attach(kPlugin.filename());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(PluginHandler::GetProcAddress(module, "Missing"), nullptr);
    void* const registerClasses = PluginHandler::GetProcAddress(module, "RegisterClasses");
    ASSERT_NE(registerClasses, nullptr);
    ASSERT_TRUE(reinterpret_cast<bool (*)()>(registerClasses)());

    ClassFactory& factory = ObjModel::Factory();
    UString* const name = Intern(L"Sample.Switch");
    EXPECT_EQ(factory.Find(name)->category, Intern(L"Controls"));
    {
        const AutoPtr clone = dynamic_cast<TriStateCommon*>(factory.Create(name));
        ASSERT_TRUE(clone);
        EXPECT_TRUE(clone->Value());
        EXPECT_EQ(TriStateCommon::NetObjectCount(), 2) << "host and plug-in share one count";
    }
    EXPECT_TRUE(factory.RemoveObject(name));
    EXPECT_EQ(TriStateCommon::NetObjectCount(), 0);
    EXPECT_TRUE(PluginHandler::FreePlugin(module));
}

TEST_F(Plugins, CurrentDirectoryIsSearchedOnlyWhenThePathNamesIt) {
    InChildProcess([] {
        std::filesystem::current_path(kPlugin.parent_path());
        EXPECT_EQ(Attach(kPlugin.filename()), nullptr);
        EXPECT_TRUE(PluginHandler::FreePlugin(Attach("." / kPlugin.filename())));
    });
}

TEST_F(Plugins, MissingOrBrokenPluginGivesNull) {
    const auto broken = kPlugin.parent_path() / "broken.so";
    std::ofstream(broken) << "not a shared object";
    SetPluginDirectory(kPlugin.parent_path());
    EXPECT_EQ(Attach("missing.so"), nullptr);
    EXPECT_THAT(log.TakeMessages(), testing::IsEmpty())
        << "a plug-in that is not there is no fault";
    EXPECT_EQ(Attach(broken.filename()), nullptr);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0].prefix, testing::HasSubstr(L"WARNING")) << "a failed load is a warning";
    EXPECT_THAT(entries[0].details, testing::HasSubstr(broken.wstring()));
    log.TakeMessages();
    EXPECT_EQ(PluginHandler::AttachPlugin(nullptr), nullptr);
    EXPECT_FALSE(PluginHandler::FreePlugin(nullptr));
    EXPECT_TRUE(PluginHandler::FreePlugin(Attach(kPlugin)));
    std::filesystem::remove(broken);
}

// Up to its first U+0000 a counted name reads as a shorter one: a folder that was never named.
TEST_F(Plugins, ADirectoryThatHoldsATerminatorGivesNull) {
    const std::wstring folder = kPlugin.parent_path().wstring();
    const std::wstring file = kPlugin.filename().wstring();
    const std::wstring directory = folder + L'\0' + L"/elsewhere";
    ObjModel::PluginDirectory(KString(directory.data(), directory.size()));
    errno = 0;
    void* const module = PluginHandler::AttachPlugin(Intern(file.c_str()));
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(errno, EINVAL);
    PluginHandler::FreePlugin(module);

    SetPluginDirectory(kPlugin.parent_path());
    EXPECT_TRUE(PluginHandler::FreePlugin(PluginHandler::AttachPlugin(Intern(file.c_str()))));
}

TEST_F(Plugins, DirectoriesEndInASeparatorUnlessTheyAreEmpty) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"a/b", L"a/b/"},
                                                               {L"a/b/", L"a/b/"},
                                                               {L"a\\b\\", L"a\\b\\"},
                                                               {L"a\\b", L"a\\b/"},
                                                               {L"", L""}};
    for (const auto& [given, stored] : cases) {
        ObjModel::PluginDirectory(given);
        EXPECT_STREQ(Owned<KString>(ObjModel::PluginDirectory())->Buffer(), stored);
        ObjModel::ApplicationTempDirectory(given);
        EXPECT_STREQ(Owned<KString>(ObjModel::ApplicationTempDirectory())->Buffer(), stored);
    }
    // An invalid path, which is what a host's conversion without memory gives, changes nothing.
    ObjModel::PluginDirectory(L"a/b");
    ObjModel::PluginDirectory(KString().Invalidate());
    EXPECT_STREQ(Owned<KString>(ObjModel::PluginDirectory())->Buffer(), L"a/b/");
    EXPECT_TRUE(Owned<KString>(ObjModel::ApplicationTempDirectory())->IsOK());
    ObjModel::PluginDirectory(L"");
}

/// A folder of its own for each test, with the probe libraries copied where a test puts them.
class PluginSearch : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path() / "vek-plugin-search-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(root); }

    /// `root/folder/name`, a copy of `library`.
    std::filesystem::path Place(const char* library, const std::filesystem::path& folder,
                                const char* name) const {
        std::filesystem::create_directories(root / folder);
        const auto copy = root / folder / name;
        std::filesystem::copy_file(library, copy);
        return copy;
    }

    /// What the host printed, line by line, when it ran in `root/work` with `LD_LIBRARY_PATH`
    /// set to `loaderPath` and the rest of this process's environment. With `asAnotherUser`, a
    /// process of root runs it as a user that owns no file, as root opens any file. The host is a
    /// copy in `root/bin`, so that another user runs no file of the build tree.
    std::vector<std::string> RunHost(const std::vector<std::string>& arguments,
                                     const std::string& loaderPath,
                                     bool asAnotherUser = false) const {
        return RunCopy(Copy(VEK_PLUGIN_HOST, "bin"), arguments, loaderPath, asAnotherUser);
    }

    /// The same for `host` (a copy of a host) after `launcher` (the loader run as a program, say),
    /// with `LD_LIBRARY_PATH` left out where `loaderPath` is empty.
    std::vector<std::string> RunCopy(const std::filesystem::path& host,
                                     const std::vector<std::string>& arguments,
                                     const std::optional<std::string>& loaderPath,
                                     bool asAnotherUser = false,
                                     const std::vector<std::string>& launcher = {}) const {
        const std::filesystem::path work = root / "work";
        std::filesystem::create_directories(work);
        std::vector<std::string> words = launcher;
        words.push_back(host);
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment;
        if (loaderPath) environment.push_back("LD_LIBRARY_PATH=" + *loaderPath);
        for (char** variable = environ; *variable; ++variable) {
            if (!std::string_view(*variable).starts_with("LD_LIBRARY_PATH=")) {
                environment.emplace_back(*variable);
            }
        }
        const auto run =
            RunProgram(words, environment, work, asAnotherUser ? UserOfItsOwn() : uid_t{0});
        EXPECT_EQ(run.status, 0) << run.output;
        return run.Lines();
    }

    /// A copy of `host` and the library in `root/folder`, once for each folder.
    std::filesystem::path Copy(const char* host, const char* folder) const {
        const auto copy = root / folder / std::filesystem::path(host).filename();
        return std::filesystem::exists(copy) ? copy : CopyProgram(host, root / folder);
    }

    /// A copy of the host whose run path of the old kind is `runPath` and then its own folder,
    /// where its copy of the library lies.
    std::filesystem::path HostWithRunPath(const std::string& runPath) const {
        const auto copy = CopyProgram(VEK_RUN_PATH_HOST, root / "old-bin");
        const std::string written = runPath + ":" + (root / "old-bin").string();
        const std::string placeholder = VEK_RUN_PATH_PLACEHOLDER;
        EXPECT_LE(written.size(), placeholder.size());
        std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find(placeholder);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(placeholder, at + 1), std::string::npos);
        std::string replacement = written;
        replacement.resize(placeholder.size(), '\0');
        file.seekp(static_cast<std::streamoff>(at)).write(replacement.data(), replacement.size());
        return copy;
    }

    /// The machine that the probe libraries are built for.
    static Elf64_Half ThisMachine() {
        Elf64_Ehdr header{};
        std::ifstream(VEK_LOAD_PROBE, std::ios::binary)
            .read(reinterpret_cast<char*>(&header), sizeof header);
        return header.e_machine;
    }

    static std::string Loaded(const std::filesystem::path& file) {
        return "loaded " + file.string();
    }

    std::filesystem::path root;
};

using testing::ElementsAre;
using testing::HasSubstr;

// An empty entry of the loader's path, and ".", name the current directory; "sub" is taken from it.
TEST_F(PluginSearch, BareNameNeverLoadsFromTheCurrentOrARelativeDirectory) {
    Place(VEK_LOAD_PROBE, "work", "libplugx.so");
    Place(VEK_LOAD_PROBE, "work/sub", "libplugx.so");
    const auto onPath = root / "lib";
    std::filesystem::create_directories(onPath);
    for (const std::string& loaderPath : std::vector<std::string>{
             "/usr/local/lib:", ":/x", ".", "/x::/y", "sub", "sub:" + onPath.string()}) {
        SCOPED_TRACE(loaderPath);
        EXPECT_THAT(RunHost({"libplugx.so"}, loaderPath), ElementsAre("null"));
    }
}

TEST_F(PluginSearch, AbsoluteDirectoriesOfTheLoadersPathStillServeBesideRelativeOnes) {
    Place(VEK_LOAD_PROBE, "work", "libplugx.so");
    const auto wanted = Place(VEK_LOAD_PROBE, "lib", "libplugx.so");
    const std::string onPath = (root / "lib").string();
    for (const std::string& loaderPath :
         std::vector<std::string>{onPath, ".:" + onPath, "/x::" + onPath}) {
        SCOPED_TRACE(loaderPath);
        EXPECT_THAT(RunHost({"libplugx.so"}, loaderPath), ElementsAre(Loaded(wanted), "attached"));
    }
    // The system's own directories take part as well.
    EXPECT_THAT(RunHost({"libm.so.6"}, "."), ElementsAre("attached"));
}

// The loader gives a library that it has whose soname is the name before it looks in any directory.
// Each case runs also without the relative entry, where the loader alone answers.
TEST_F(PluginSearch, ALoadedLibraryWhoseSonameIsTheNameIsGivenBeforeAnyDirectory) {
    const auto named = Place(VEK_NAMED_PROBE, "one", "libnamedprobe.so");
    Place(VEK_NAMED_PROBE, "two", "libnamedprobe.so");
    const auto unnamed = Place(VEK_LOAD_PROBE, "one", "libplugx.so");
    const auto second = Place(VEK_LOAD_PROBE, "two", "libplugx.so");
    const std::string two = (root / "two").string();
    for (const std::string& loaderPath : std::vector<std::string>{two, two + ":", ".:" + two}) {
        SCOPED_TRACE(loaderPath);
        EXPECT_THAT(RunHost({"--first", named.string(), "libnamedprobe.so"}, loaderPath),
                    ElementsAre(Loaded(named), "attached"));
        // A library without a soname is known by its path alone, so the name is looked for.
        EXPECT_THAT(RunHost({"--first", unnamed.string(), "libplugx.so"}, loaderPath),
                    ElementsAre(Loaded(unnamed), Loaded(second), "attached"));
    }
}

// The loader passes over a file for another machine or word size, and goes on; a header that it
// refuses otherwise ends the search. Each case runs also without the relative entry, where the
// loader alone answers.
TEST_F(PluginSearch, ALibraryForAnotherMachineOrWordSizeIsPassedOver) {
    const auto wanted = Place(VEK_LOAD_PROBE, "good", "libplugx.so");
    const auto foreign = Place(VEK_LOAD_PROBE, "arch", "libplugx.so");
    const std::string absolute = (root / "arch").string() + ":" + (root / "good").string();
    const Elf64_Half machine = EM_AARCH64 == ThisMachine() ? EM_X86_64 : EM_AARCH64;
    const std::string otherMachine(reinterpret_cast<const char*>(&machine), sizeof machine);
    const Elf64_Word version = EV_NONE;
    const std::string noVersion(reinterpret_cast<const char*>(&version), sizeof version);
    struct Patch {
        std::ptrdiff_t offset;
        std::string bytes;
    };
    const struct {
        const char* what;
        std::vector<Patch> patches;
        bool passedOver;
    } cases[] = {
        {"another machine", {{offsetof(Elf64_Ehdr, e_machine), otherMachine}}, true},
        {"32 bits", {{EI_CLASS, std::string(1, ELFCLASS32)}}, true},
        {"another byte order", {{EI_DATA, std::string(1, ELFDATA2MSB)}}, false},
        {"another byte order and machine",
         {{EI_DATA, std::string(1, ELFDATA2MSB)}, {offsetof(Elf64_Ehdr, e_machine), otherMachine}},
         true},
        {"another machine without a version",
         {{offsetof(Elf64_Ehdr, e_machine), otherMachine},
          {offsetof(Elf64_Ehdr, e_version), noVersion}},
         false},
    };
    for (const auto& [what, patches, passedOver] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::copy_file(VEK_LOAD_PROBE, foreign,
                                   std::filesystem::copy_options::overwrite_existing);
        std::fstream file(foreign, std::ios::in | std::ios::out | std::ios::binary);
        for (const auto& [offset, bytes] : patches)
            file.seekp(offset).write(bytes.data(), bytes.size());
        file.close();
        for (const std::string& loaderPath : {absolute, absolute + ":"}) {
            SCOPED_TRACE(loaderPath);
            const auto lines = RunHost({"libplugx.so"}, loaderPath);
            if (passedOver) {
                EXPECT_THAT(lines, ElementsAre(Loaded(wanted), "attached"));
            } else {
                EXPECT_THAT(lines, ElementsAre("null"));
            }
        }
    }
    // Nor is a file that is no library for any machine passed over.
    std::ofstream(foreign) << "not a shared object";
    for (const std::string& loaderPath : {absolute, absolute + ":"}) {
        SCOPED_TRACE(loaderPath);
        EXPECT_THAT(RunHost({"libplugx.so"}, loaderPath), ElementsAre("null"));
    }
}

// As the loader reads its path: an entry that does not exist or is no directory is passed over, and
// so is a file that the directory does not hold or that the user may not open; any other failure to
// open the file ends the search of that list, and the system's directories follow. Checked as a
// user other than root, who may open any file, against the loader's own answer for the path without
// the relative entry.
TEST_F(PluginSearch, AFileThatCannotBeOpenedIsMetAsTheLoaderMeetsIt) {
    std::filesystem::permissions(root, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec);
    const auto wanted = Place(VEK_LOAD_PROBE, "good", "libplugx.so");
    using Make = std::function<void(const std::filesystem::path& first, const char* name)>;
    const auto loopTo = [](const std::filesystem::path& link) {
        std::filesystem::create_directory_symlink(link.filename(), link);
    };
    const Make unreadableFile = [&](const auto& first, const char* name) {
        std::filesystem::permissions(Place(VEK_LOAD_PROBE, first, name),
                                     std::filesystem::perms::none);
    };
    const Make loopingFile = [&](const auto& first, const char* name) {
        std::filesystem::create_directories(root / first);
        loopTo(root / first / name);
    };
    const Make closedFolder = [&](const auto& first, const char* name) {
        Place(VEK_LOAD_PROBE, first, name);
        std::filesystem::permissions(
            root / first, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    };
    const Make fileForFolder = [&](const auto& first, const char*) {
        std::ofstream(root / first) << "no folder";
    };
    const Make loopingFolder = [&](const auto& first, const char*) { loopTo(root / first); };
    const Make nothing = [](const auto&, const char*) {};
    const std::vector<std::string> fromGood{Loaded(wanted), "attached"};
    const struct {
        const char* what;
        const char* name;
        const Make& make;
        std::vector<std::string> expected;
    } cases[] = {
        {"a file that may not be read", "libplugx.so", unreadableFile, fromGood},
        {"a link to itself", "libplugx.so", loopingFile, {"null"}},
        {"a link to itself before the system's directories",
         "libresolv.so.2",
         loopingFile,
         {"attached"}},
        {"a folder that may not be entered", "libplugx.so", closedFolder, fromGood},
        {"a file in place of a folder", "libplugx.so", fileForFolder, fromGood},
        {"a folder that links to itself", "libplugx.so", loopingFolder, fromGood},
        {"a missing folder", "libplugx.so", nothing, fromGood},
    };
    int count = 0;
    for (const auto& [what, name, make, expected] : cases) {
        SCOPED_TRACE(what);
        const std::string first = "first" + std::to_string(++count);
        make(first, name);
        const std::string absolute = (root / first).string() + ":" + (root / "good").string();
        const auto answer = RunHost({"--loader", name}, absolute, true);
        EXPECT_THAT(answer, testing::ElementsAreArray(expected)) << "the loader's own answer";
        // The loader lists an entry once, without the separators that end it.
        const std::string repeated = (root / first).string() + "//::" + absolute;
        for (const std::string& loaderPath : {".:" + absolute, absolute + ":", repeated}) {
            SCOPED_TRACE(loaderPath);
            EXPECT_EQ(RunHost({name}, loaderPath, true), answer);
        }
        std::error_code ignored;
        std::filesystem::permissions(root / first, std::filesystem::perms::owner_all, ignored);
    }
}

// The loader searches its lists one after the other: the run path of the old kind (here the
// program's), `LD_LIBRARY_PATH` as the program started with it, its cache, the system's
// directories. A file that ends the search of one list (a link to itself) leaves the next lists to
// search, and the walk beside a relative entry must tell where each list ends from the same inputs.
// Each case is held to the loader's own answer.
TEST_F(PluginSearch, EachListEndsWhereTheLoadersOwnInputsEndIt) {
    const auto loop = root / "loop";
    std::filesystem::create_directories(loop);
    for (const char* name : {"libplugx.so", "libresolv.so.2"}) {
        std::filesystem::create_symlink(name, loop / name);
    }
    Place(VEK_LOAD_PROBE, "good", "libplugx.so");
    const std::string good = (root / "good").string();
    const auto cachedName = Place(VEK_LOAD_PROBE, "good", "libresolv.so.2");
    const auto host = Copy(VEK_PLUGIN_HOST, "bin");
    const auto oldHost = HostWithRunPath(loop.string() + ":rel:" + good);
    // The loader, run as a program.
    Dl_info loaderInfo{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(getauxval(AT_BASE)), &loaderInfo), 0);
    const std::vector<std::string> loader{loaderInfo.dli_fname};
    const struct {
        const char* what;
        std::filesystem::path host;
        std::vector<std::string> before;
        const char* name;
        std::optional<std::string> loaderPath;
        std::vector<std::string> launcher;
        std::vector<std::string> expected;
    } cases[] = {
        // The variable's list ends at the link, and not the program's run path, which holds good.
        {"a run path and the variable", oldHost, {}, "libplugx.so", loop.string(), {}, {"null"}},
        // The program's change to its environment changes nothing of the loader's lists.
        {"a variable changed since the start",
         host,
         {"--set-path", good},
         "libplugx.so",
         loop.string() + ":" + good + ":",
         {},
         {"null"}},
        // The cache and the system's directories follow the list that the link ends.
        {"a run path without the variable", oldHost, {}, "libresolv.so.2", {}, {}, {"attached"}},
        {"the loader's own option",
         host,
         {},
         "libresolv.so.2",
         {},
         {loader[0], "--library-path", loop.string() + ":"},
         {"attached"}},
        // The option's list comes before the cache, which also knows the name.
        {"the loader's own option before its cache",
         host,
         {},
         "libresolv.so.2",
         {},
         {loader[0], "--library-path", good + ":"},
         {Loaded(cachedName), "attached"}},
    };
    for (const auto& [what, program, before, name, loaderPath, launcher, expected] : cases) {
        SCOPED_TRACE(what);
        // A sanitizer's runtime may start its program anew, without the loader in front.
        if (VEK_SANITIZED && !launcher.empty()) continue;
        std::vector<std::string> asked = before;
        asked.push_back(name);
        EXPECT_THAT(RunCopy(program, {"--loader", name}, loaderPath, false, launcher),
                    testing::ElementsAreArray(expected))
            << "the loader's own answer";
        EXPECT_THAT(RunCopy(program, asked, loaderPath, false, launcher),
                    testing::ElementsAreArray(expected));
    }
}

// The loader knows an object by every name that it was loaded under, not by its soname alone: here
// the program loaded the library through its own run path, which the walk never sees.
TEST_F(PluginSearch, ALibraryLoadedUnderTheNameIsGivenWhateverItsSoname) {
    // A sanitizer's runtime asks the loader in its own name, whose search has no such run path.
    if (VEK_SANITIZED) GTEST_SKIP() << "the program's own requests do not reach the loader as such";
    const auto host = Copy(VEK_PLUGIN_HOST, "bin");
    const auto beside = Place(VEK_LOAD_PROBE, "bin", "libplugx.so");
    for (const std::optional<std::string>& loaderPath :
         {std::optional<std::string>(), std::optional<std::string>(":")}) {
        SCOPED_TRACE(loaderPath.value_or("(unset)"));
        EXPECT_THAT(RunCopy(host, {"--open", "libplugx.so", "libplugx.so"}, loaderPath),
                    ElementsAre(Loaded(beside), "attached"));
    }
}

TEST_F(PluginSearch, APluginThatTheDirectoryHoldsIsNeverReplacedByAnotherOfItsName) {
    const auto broken = Place(VEK_BROKEN_PROBE, "plugins", "libbroken.so");
    Place(VEK_LOAD_PROBE, "lib", "libbroken.so");
    const auto elsewhere = Place(VEK_LOAD_PROBE, "lib", "libplugx.so");
    const std::string plugins = (root / "plugins").string();
    const std::string loaderPath = (root / "lib").string();

    const auto failed = RunHost({"libbroken.so", plugins}, loaderPath);
    ASSERT_EQ(failed.size(), 2u) << testing::PrintToString(failed);
    EXPECT_EQ(failed[0], "null");
    EXPECT_THAT(failed[1], HasSubstr(broken.string()));
    EXPECT_THAT(failed[1], HasSubstr("VekSymbolThatNobodyDefines"));

    // A name that the directory does not hold is the loader's to find.
    EXPECT_THAT(RunHost({"libplugx.so", plugins}, loaderPath),
                ElementsAre(Loaded(elsewhere), "attached"));
}

TEST_F(PluginSearch, ANameThatDoesNotFitWithTheDirectoryGivesNull) {
    Place(VEK_LOAD_PROBE, "lib", "libplugx.so");
    const std::string loaderPath = (root / "lib").string();
    // The longest path is 4095 bytes: the first fits alone, but not with the name.
    for (const size_t length : {4090u, 5000u}) {
        SCOPED_TRACE(length);
        std::string directory;
        while (directory.size() < length) directory += "/" + std::string(99, 'd');
        directory.resize(length);
        EXPECT_THAT(RunHost({"libplugx.so", directory}, loaderPath), ElementsAre("null"));
    }
}

}  // namespace
}  // namespace VEK::Objects
