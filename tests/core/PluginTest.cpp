#include <elf.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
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
    /// process of root runs it as a user that owns no file, as root opens any file.
    std::vector<std::string> RunHost(const std::vector<std::string>& arguments,
                                     const std::string& loaderPath,
                                     bool asAnotherUser = false) const {
        const std::filesystem::path work = root / "work";
        std::filesystem::create_directories(work);
        std::vector<std::string> words{VEK_PLUGIN_HOST};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment{"LD_LIBRARY_PATH=" + loaderPath};
        for (char** variable = environ; *variable; ++variable) {
            if (!std::string_view(*variable).starts_with("LD_LIBRARY_PATH=")) {
                environment.emplace_back(*variable);
            }
        }
        const auto argv = Pointers(words);
        const auto envp = Pointers(environment);

        int ends[2];
        if (pipe(ends) != 0) return {"no pipe"};
        const uid_t user = 3'000'000 + getpid();
        std::fflush(nullptr);
        ChildProcess host([&] {
            close(ends[0]);
            if (asAnotherUser && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
                return 125;
            }
            if (dup2(ends[1], STDOUT_FILENO) < 0 || dup2(ends[1], STDERR_FILENO) < 0) return 126;
            if (chdir(work.c_str()) != 0) return 126;
            execve(argv[0], argv.data(), envp.data());
            return 127;
        });
        close(ends[1]);
        std::string output;
        char buffer[4096];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, got);
        close(ends[0]);
        EXPECT_EQ(host.Wait(), 0) << output;

        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(output.substr(start, end - start));
        }
        return lines;
    }

    static std::vector<char*> Pointers(const std::vector<std::string>& words) {
        std::vector<char*> pointers;
        for (const auto& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
        pointers.push_back(nullptr);
        return pointers;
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
