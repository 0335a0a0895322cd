/*
 * Exercises the list of token-keyed values that an AAttachable carries, and who owns each value. A
 * node holds a plain pointer, a counted object or an object that it deletes, and lookups take the
 * newest node with the token. Each test is a leak check too: after its body, TearDown clears the
 * list and expects a single reference on the counted object and no live blocks.
 */
#include <gmock/gmock.h>

#include <vector>

#include "core/Counted.h"
#include "support/TestAllocator.h"
#include "vek/core/AAttachable.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/IClone.h"
#include "vek/core/IDelete.h"
#include "vek/core/TriStateCommon.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;
using namespace Testing;

struct Note : IDelete {};

// Having IClone as well lets CloneAttachments copy this value; for a plain Note the cloned node
// holds null.
struct CloneableNote : Note, IClone {
    IClone* Clone() const override { return New<CloneableNote>(*this); }
};

std::vector<UString*> Tokens(const AAttachable& object) {
    std::vector<UString*> tokens;
    for (Attachment* node = object.Attachments(); node; node = node->Next()) {
        tokens.push_back(node->Token());
    }
    return tokens;
}

/// Whatever a test leaves on `object` must be gone with it.
class Attachments : public testing::Test {
protected:
    void TearDown() override {
        object.ClearAttachments();
        EXPECT_EQ(counted->RefCount(), 1);
        EXPECT_EQ(allocator.LiveBlocks(), 0);
    }

    UString* const a = Intern(L"a");
    UString* const b = Intern(L"b");
    UString* const c = Intern(L"c");
    const AutoPtr<Counted> counted = New<Counted>();
    int plain = 0;
    // Declared after the tokens and the counted object, whose blocks therefore stay out of
    // LiveBlocks().
    TestAllocator allocator;
    AAttachable object;
};

TEST_F(Attachments, NodeKeepsTokenAndTypeApart) {
    Attachment node(a);
    EXPECT_EQ(node.DataType(), Attachment::kNone);
    node.RefCountedData(counted.Get());
    node.Token(b);
    EXPECT_EQ(node.Token(), b);
    EXPECT_EQ(counted->RefCount(), 2);
    node.DeleteData();
    EXPECT_EQ(node.DataType(), Attachment::kRefCounted);
    EXPECT_EQ(node.VoidData(), nullptr);
}

TEST_F(Attachments, NewestNodeHidesOlderOnesUntilItIsRemoved) {
    Note* const note = new Note;
    object.AddRefCountedAttachment(a, counted.Get());
    object.AddVoidAttachment(b, &plain);
    object.AddIDeleteAttachment(a, note);
    EXPECT_EQ(object.GetAttachmentIDeleteData(a), note);
    // Each removal takes only the newest node for a: first the note, then the counted object that
    // it hid.
    EXPECT_TRUE(object.RemoveAttachment(a));
    EXPECT_EQ(object.GetAttachmentRefCountedData(a), counted.Get());
    EXPECT_EQ(counted->RefCount(), 2);
    EXPECT_TRUE(object.RemoveAttachment(a));
    EXPECT_FALSE(object.RemoveAttachment(a));
    EXPECT_EQ(object.GetAttachmentVoidData(a), nullptr);
    EXPECT_THAT(Tokens(object), ElementsAre(b));
}

TEST_F(Attachments, OnlyTheStaticSetChangesTheType) {
    EXPECT_FALSE(object.SetVoidAttachment(a, &plain));
    EXPECT_FALSE(AAttachable::SetVoidAttachment(&object, a, &plain));
    object.AddRefCountedAttachment(a, counted.Get());

    EXPECT_FALSE(object.SetVoidAttachment(a, &plain));
    // Setting the pointer already held keeps the count at 2, one reference for the fixture and one
    // for the node.
    EXPECT_TRUE(object.SetRefCountedAttachment(a, counted.Get()));
    EXPECT_EQ(counted->RefCount(), 2);

    // The static form replaces both value and type of an existing node and so releases the counted
    // object. Like the member, it does not add a missing node.
    EXPECT_TRUE(AAttachable::SetVoidAttachment(&object, a, &plain));
    EXPECT_EQ(counted->RefCount(), 1);
    EXPECT_EQ(object.GetAttachment(a)->DataType(), Attachment::kVoid);
    EXPECT_EQ(object.GetAttachmentVoidData(a), &plain);
}

TEST_F(Attachments, SetAttachmentAddsChangesAndRemoves) {
    object.SetAttachment(a, static_cast<IDelete*>(nullptr));
    ASSERT_THAT(Tokens(object), ElementsAre(a));

    Note* const second = new Note;
    object.SetAttachment(a, new Note);
    object.SetAttachment(a, second);
    // Setting the same note again must not delete it, and the counted object on the next line is
    // refused because the type differs. The two live blocks are the node and the second note.
    object.SetAttachment(a, second);
    object.SetAttachment(a, counted.Get());
    EXPECT_EQ(object.GetAttachmentIDeleteData(a), second);
    EXPECT_EQ(allocator.LiveBlocks(), 2);

    // A bare nullptr removes the node, whereas the typed null at the start created one.
    object.SetAttachment(a, nullptr);
    EXPECT_EQ(object.Attachments(), nullptr);
}

TEST_F(Attachments, StaticFormsIgnoreANullObject) {
    EXPECT_FALSE(AAttachable::AddRefCountedAttachment(nullptr, a, counted.Get()));
    EXPECT_FALSE(AAttachable::SetRefCountedAttachment(nullptr, a, counted.Get()));
    EXPECT_FALSE(AAttachable::RemoveAttachment(nullptr, a));
    EXPECT_EQ(AAttachable::GetAttachmentVoidData(nullptr, a), nullptr);
    EXPECT_EQ(AAttachable::CloneAttachments(nullptr), nullptr);
    AAttachable::ClearAttachments(nullptr);
}

TEST_F(Attachments, ClonesComeReversedAndShareOnlyWhatIsNotOwned) {
    UString* const d = Intern(L"d");
    object.AddRefCountedAttachment(a, counted.Get());
    object.AddVoidAttachment(b, &plain);
    object.AddIDeleteAttachment(c, new Note);
    object.AddIDeleteAttachment(d, new CloneableNote);
    ASSERT_THAT(Tokens(object), ElementsAre(d, c, b, a));

    const AAttachable clones(object.CloneAttachments());
    EXPECT_THAT(Tokens(clones), ElementsAre(a, b, c, d));
    // The fixture, the original node and the cloned node hold one reference each.
    EXPECT_EQ(counted->RefCount(), 3);
    EXPECT_EQ(clones.GetAttachmentVoidData(b), &plain);
    EXPECT_EQ(clones.GetAttachmentIDeleteData(c), nullptr);
    EXPECT_NE(dynamic_cast<CloneableNote*>(clones.GetAttachmentIDeleteData(d)), nullptr);
    EXPECT_NE(clones.GetAttachmentIDeleteData(d), object.GetAttachmentIDeleteData(d));

    Attachment* const empty = Attachment(a).Clone();
    EXPECT_EQ(empty->DataType(), Attachment::kVoid);
    // The chain now has five nodes, and DeleteList frees them all, including the one it is called
    // on.
    empty->Next(object.CloneAttachments());
    empty->DeleteList();
}

TEST_F(Attachments, CloneOfANodeWithoutATypeHoldsNothing) {
    struct Node : Attachment {
        using Attachment::DataType;
    } node;
    node.VoidData(&plain);
    // This makes a node with a pointer but no type; its clone must not carry the pointer over.
    node.DataType(Attachment::kNone);
    EXPECT_EQ(Owned<Attachment>(node.Clone())->VoidData(), nullptr);
}

TEST_F(Attachments, ValueMayUseTheListWhileItIsDestroyed) {
    struct Meddler : IDelete {
        Meddler(AAttachable& owner, UString* token) : owner(owner), token(token) {}
        ~Meddler() override { EXPECT_TRUE(owner.RemoveAttachment(token)); }
        AAttachable& owner;
        UString* token;
    };
    object.AddRefCountedAttachment(a, counted.Get());
    // The real work happens in TearDown: b is the newest node and goes first, and its destructor
    // removes a from the list being cleared. The node for a must still be found then, and must not
    // be visited afterwards.
    object.AddIDeleteAttachment(b, new Meddler(object, a));
}

TEST_F(Attachments, NothingLeaksWithoutMemory) {
    SweepAllocationFailures([&] {
        AAttachable source;
        source.AddRefCountedAttachment(a, counted.Get());
        Owned<CloneableNote> note(New<CloneableNote>());
        // When adding fails the note stays with the caller, so ownership is given up only after
        // success.
        if (source.AddIDeleteAttachment(b, note.get())) static_cast<void>(note.release());
        const AAttachable clones(source.CloneAttachments());
        // Cloning yields the whole list or nothing, never a part of it.
        EXPECT_THAT(Tokens(clones).size(), testing::AnyOf(0u, Tokens(source).size()));
    });
}

TEST_F(Attachments, TriStateCopiesItsValueButNotItsAttachments) {
    TriStateCommon source(true);
    source.AddRefCountedAttachment(a, counted.Get());
    const TriStateCommon copy(source);
    EXPECT_TRUE(copy.Value());
    EXPECT_EQ(copy.Attachments(), nullptr);
    EXPECT_EQ(copy.CurObjectCount(), 2);
    EXPECT_EQ(copy.ClassName(), ARefCounted::InterfaceID());

    // Assignment takes over the value and leaves the target's own attachments in place.
    source = TriStateCommon();
    EXPECT_FALSE(source.Value());
    EXPECT_THAT(Tokens(source), ElementsAre(a));
}

}  // namespace
}  // namespace VEK::Objects
