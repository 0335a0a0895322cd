#include "vek/platform/Pipe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Race.h"

namespace VEK::Platform {
namespace {

using Objects::Testing::Race;

std::wstring UniqueName(const std::wstring& text) { return text + std::to_wstring(getpid()); }

TEST(Pipe, OneOfManyCreatorsAtOnceHoldsAName) {
    const std::wstring name = UniqueName(L"contested.");
    std::atomic<int> holders = 0, taken = 0;
    Race(8, [&](int) {
        for (int round = 0; round < 5000; ++round) {
            Pipe pipe;
            if (!pipe.Create(name.c_str(), Pipe::kRead)) continue;
            EXPECT_EQ(++holders, 1);
            ++taken;
            std::this_thread::yield();  // long enough for others to try
            --holders;
            pipe.Close();
        }
    });
    EXPECT_GT(taken, 0);
    Pipe last;
    EXPECT_TRUE(last.Create(name.c_str(), Pipe::kWrite)) << "the name is free again";
}

TEST(Pipe, NamesOfAnyTextStayApartAndInTheirFolder) {
    const std::string folder = "/tmp/vek-" + std::to_string(geteuid());
    const std::wstring pid = std::to_wstring(getpid());
    const std::vector<std::wstring> names = {
        L"../" + pid,  L".." + pid, L"." + pid,  L"%2E." + pid,  L"a/" + pid,
        L"a%2F" + pid, L"a|" + pid, L"a#" + pid, L"a/../" + pid, L"/" + pid,
    };
    std::vector<Pipe> creators(names.size()), openers(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(creators[i].Create(names[i].c_str(), Pipe::kRead)) << i;
    }
    for (const std::string& outside : {"/tmp/" + std::to_string(getpid()), folder + "/a"}) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside))) << outside;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(openers[i].Open(names[i].c_str(), Pipe::kWrite)) << i;
        ASSERT_TRUE(openers[i].Write(std::to_string(i)));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        char byte = 0;
        EXPECT_EQ(creators[i].Read({&byte, 1}), 1u);
        EXPECT_EQ(byte, '0' + static_cast<int>(i));
    }
}

TEST(Pipe, OpensOnlyACreatorOfTheOtherDirection) {
    const std::wstring name = UniqueName(L"one-way.");
    Pipe creator, sameWay, otherWay, late;
    ASSERT_TRUE(creator.Create(name.c_str(), Pipe::kWrite));
    EXPECT_FALSE(sameWay.Open(name.c_str(), Pipe::kWrite));
    ASSERT_TRUE(otherWay.Open(name.c_str(), Pipe::kRead)) << "the failed opening took no place";
    EXPECT_FALSE(late.Open(name.c_str(), Pipe::kRead));
}

}  // namespace
}  // namespace VEK::Platform
