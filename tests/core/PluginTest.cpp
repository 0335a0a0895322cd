#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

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

/// Nothing about a plug-in is ever reported.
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
    EXPECT_EQ(Attach(broken.filename()), nullptr);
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
    ObjModel::PluginDirectory(KString().Invalidate());
    EXPECT_FALSE(Owned<KString>(ObjModel::PluginDirectory())->IsOK());
    EXPECT_TRUE(Owned<KString>(ObjModel::ApplicationTempDirectory())->IsOK());
}

}  // namespace
}  // namespace VEK::Objects
