#include "vek/platform/SharedLibrary.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(SharedLibrary::Open(nullptr, nullptr), nullptr);
    EXPECT_EQ(SharedLibrary::Open(L"", nullptr), nullptr);
    EXPECT_EQ(SharedLibrary::Symbol(nullptr, "malloc"), nullptr);
    EXPECT_FALSE(SharedLibrary::Close(nullptr));
}

}  // namespace
}  // namespace VEK::Platform
