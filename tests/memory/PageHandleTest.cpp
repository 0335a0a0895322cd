#include "vek/memory/PageHandle.h"

#include <gmock/gmock.h>

#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

struct Page : PageHandle {
    Page() = default;
    Page(int id, int size, int offset) {
        mPageID = id;
        mSize = size;
        mOffset = offset;
    }
};

struct PagedData : APageableData {
    explicit PagedData(PageHandle* handle) { mPageFileHandle = handle; }
};

TEST(PageHandle, IsValidWhileItsPageOrItsSizeIsSet) {
    EXPECT_FALSE(Page().IsValid());
    EXPECT_EQ(Page().Offset(), -1);
    EXPECT_TRUE(Page(-1, 5, -1).IsValid());
    EXPECT_TRUE(Page(0, -1, -1).IsValid());

    Page page(1, 2, 3);
    const Page copy = page;
    page.Invalidate();
    EXPECT_FALSE(page.IsValid());
    EXPECT_EQ(page.Offset(), 3);
    EXPECT_EQ(copy.PageID(), 1);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(copy.CurObjectCount(), 2);
    EXPECT_EQ(copy.ClassName(), Intern(L"PageHandle"));
}

TEST(PageableData, SharesItsHandleWithoutOwningIt) {
    Page page;
    const PagedData data(&page);
    const PagedData copy = data;
    EXPECT_EQ(copy.PageFileHandle(), &page);
    EXPECT_EQ(page.RefCount(), 0);
    EXPECT_EQ(copy.CurObjectCount(), 2);
    EXPECT_EQ(copy.ClassName(), Intern(L"ARefCounted"));
}

}  // namespace
}  // namespace VEK::Objects
