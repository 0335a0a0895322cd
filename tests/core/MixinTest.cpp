/*
 * Tests the small base classes that add a hash code, a UID, flags, a UI name or a data stream to
 * an object. Each test drives one of them alone, through a local subclass where there are
 * functions to override, and pins the cases that are easy to break: zero values, copies, empty
 * masks and ownership of memory.
 */
#include <gmock/gmock.h>

#include "support/TestAllocator.h"
#include "vek/core/AFlags.h"
#include "vek/core/IDataStream.h"
#include "vek/core/IHashable.h"
#include "vek/core/IUIName.h"
#include "vek/core/IUid.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

TEST(Mixins, HashCodeIsKeptUnlessItIsZero) {
    struct Hashed : AHashable {
        unsigned CreateHashCode() const override { return code; }
        unsigned code = 0;
    } object;
    EXPECT_EQ(object.HashCode(), 0u);
    object.code = 7;
    EXPECT_EQ(object.HashCode(), 7u);
    object.code = 8;
    // The code was computed as 7 and kept, so the change to 8 goes unseen. Zero stands for "not
    // computed yet", which is why the first call, answering 0, kept nothing.
    EXPECT_EQ(object.HashCode(), 7u);
    // The copy takes the kept value along; computing its own would give 8.
    EXPECT_EQ(Hashed(object).HashCode(), 7u);
}

TEST(Mixins, UidsShareOneSequenceAndCopiesKeepTheirs) {
    const AUid first;
    EXPECT_EQ(ObjModel::NextUID(), first.Uid() + 1);
    EXPECT_EQ(AUid(first).Uid(), first.Uid());
    // With first at n, NextUID took n + 1 and the copy took none, so this object gets n + 2.
    EXPECT_EQ(AUid().Uid(), first.Uid() + 2);
}

TEST(Mixins, FlagsAreSetAndTestedByMask) {
    AFlags flags(0x5);
    // 0x5 and 0x6 share only bit 0x4, so "any" holds and "all" fails for want of 0x2.
    EXPECT_TRUE(flags.TestAny(0x6));
    EXPECT_FALSE(flags.TestAll(0x6));
    // The argument is a mask, not a bit index: bit 0 is set in 0x5, yet the answer is false. For
    // an empty mask TestAll holds, as there is no bit to lack.
    EXPECT_FALSE(flags.TestFlag(0));
    EXPECT_TRUE(flags.TestAll(0));
    flags.SetFlags(0x3, true);
    EXPECT_EQ(flags.Flags(), 0x7u);
    // Clears the bits of the mask and leaves the rest: 0x7 without 0x9 is 0x6, and 0x8, which was
    // not set, stays clear.
    flags.SetFlags(0x9, false);
    EXPECT_EQ(flags.Flags(), 0x6u);
}

TEST(Mixins, UINameIsAnOwnedCopyThatIsReplacedInPlace) {
    const TestAllocator allocator;
    const KString first(L"first");
    KString second(L"second");
    AUIName object(&first);
    AUIName copy(object);
    const KString* const held = object.UIName();

    object.UIName(&second);
    // Passing the object its own string must not destroy the text before it is copied.
    object.UIName(object.UIName());
    EXPECT_EQ(object.UIName(), held);
    EXPECT_STREQ(held->Buffer(), L"second");
    EXPECT_STREQ(copy.UIName()->Buffer(), L"first");

    object.UIName(&second.Invalidate());
    EXPECT_FALSE(held->IsOK());

    // Null drops the owned string, so `held` dangles from here on.
    object.UIName(nullptr);
    copy = object;
    EXPECT_EQ(copy.UIName(), nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TEST(Mixins, StreamIsDeletedWholeThroughEitherSide) {
    struct Stream : IDataStream {
        size_t Read(void*, size_t) override { return 0; }
        bool SeekRead(u64) override { return false; }
        u64 ReadPosition() const override { return 0; }
        u64 Length() const override { return 0; }
        bool AtEnd() const override { return true; }
        size_t Write(const void*, size_t) override { return 0; }
        bool SeekWrite(u64) override { return false; }
        u64 WritePosition() const override { return 0; }
        bool Resize(u64) override { return false; }
        bool Flush() override { return false; }
    };
    const TestAllocator allocator;
    New<Stream>()->Delete();
    // Enters through the write base, whose address may differ from that of the whole object;
    // Delete must still free the block that New returned.
    static_cast<IWriteDataStream*>(New<Stream>())->Delete();
    EXPECT_EQ(allocator.Allocations(), 2);
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

}  // namespace
}  // namespace VEK::Objects
