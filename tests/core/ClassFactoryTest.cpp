/*
 * Checks the registry of named prototypes from which objects are created by cloning. An entry
 * holds a name, a category, a type and a prototype; a counted prototype is shared by reference,
 * while any other belongs to the factory, which deletes it. The Factory tests use a private
 * factory, which TearDown destroys before it looks for lost references, live blocks and unread
 * reports. The FactoryName test works on the runtime's shared factory instead and has to tidy up
 * after itself.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Counted.h"
#include "support/ErrorLog.h"
#include "support/TestAllocator.h"
#include "vek/containers/NamedLists.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/ClassFactory.h"
#include "vek/core/ICategory.h"
#include "vek/core/IOneTimeInitialize.h"
#include "vek/core/IPlugInObject.h"
#include "vek/core/Toolkit.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using namespace Testing;

// Being counted, one widget can serve several entries, and its reference count and number of
// Initialize() calls show what the factory did with it.
class Widget : public Counted, public IClone, public IOneTimeInitialize {
    VEK_IDENTITY(Widget, Counted)

public:
    IClone* Clone() const override { return New<Widget>(*this); }
    void Initialize() override { ++initializations; }

    int initializations = 0;
};

/// Neither counted nor named.
struct Plain : IClone, HeapOperators {
    IClone* Clone() const override { return New<Plain>(); }
};

struct Named : Plain, AUniqueName {
    using AUniqueName::AUniqueName;
};

// Describes itself fully: the entry's category comes from SuperClass() and its type from
// ACategory.
struct Fragment : IPlugInObject, ACategory, HeapOperators {
    Fragment(UString* name, UString* type) : ACategory(type) { Name(name); }
    IClone* Clone() const override { return New<Fragment>(*this); }
    UString* SuperClass() const override { return Intern(L"ShadeFragment"); }
};

/// Whatever a test leaves in `factory` must be gone with it.
class Factory : public testing::Test {
protected:
    // The factory must go first, since it holds references and blocks. A test that provokes
    // reports has to empty the log with TakeMessages(), or the last check fails.
    void TearDown() override {
        factory.reset();
        EXPECT_EQ(widget->RefCount(), 1);
        EXPECT_EQ(allocator.LiveBlocks(), 0);
        EXPECT_THAT(log.Messages(), IsEmpty());
    }

    std::vector<UString*> Listed(UString* category, UString* type) const {
        ListOfPUStrings names;
        // ClassList must clear the list it is given: if it appended, names would hold one more
        // than the returned count.
        names.Add(Intern(L"stale"));
        const int count = factory->ClassList(category, type, &names);
        EXPECT_EQ(count, names.Count());
        return {names.begin(), names.end()};
    }

    UString* const a = Intern(L"a");
    UString* const b = Intern(L"b");
    UString* const c = Intern(L"c");
    UString* const object = Intern(L"Object");
    UString* const empty = Intern(L"");
    const AutoPtr<Widget> widget = New<Widget>();
    ErrorLog log;
    TestAllocator allocator;
    Owned<ClassFactory> factory{New<ClassFactory>()};
};

TEST_F(Factory, RegistrationInitialisesAndHoldsThePrototypeOnce) {
    EXPECT_TRUE(factory->AddObject(a, widget.Get()));
    // The refused second call must neither initialise the widget again nor take another reference.
    // The two references are the fixture's and the factory's.
    EXPECT_FALSE(factory->AddObject(a, widget.Get()));
    EXPECT_EQ(factory->Count(), 1);
    EXPECT_THAT(*factory->Find(a), FieldsAre(a, object, empty, widget.Get()));
    EXPECT_EQ(widget->initializations, 1);
    EXPECT_EQ(widget->RefCount(), 2);

    EXPECT_TRUE(factory->RemoveObject(a));
    EXPECT_FALSE(factory->RemoveObject(a));
    EXPECT_FALSE(factory->Contains(a));
    EXPECT_EQ(widget->RefCount(), 1);
}

TEST_F(Factory, NamelessEntriesAreKeptButNeverFound) {
    EXPECT_TRUE(factory->AddObject(nullptr, widget.Get()));
    // A second null name is no duplicate of the first. As no lookup by name matches such entries,
    // they stay until the factory is destroyed.
    EXPECT_TRUE(factory->AddObject(nullptr, new Plain));
    EXPECT_EQ(factory->Count(), 2);
    EXPECT_FALSE(factory->Contains(nullptr));
    EXPECT_FALSE(factory->RemoveObject(nullptr));
}

TEST_F(Factory, PrototypeMayNameAndClassifyItself) {
    auto* const named = new Named(a);
    auto* const fragment = new Fragment(b, c);
    EXPECT_TRUE(factory->AddObject(named));
    EXPECT_TRUE(factory->AddObject(fragment));
    // A prototype that brings only its name gets a null type, while AddObject(name, prototype)
    // fills in `empty`.
    EXPECT_THAT(*factory->Find(a), FieldsAre(a, object, nullptr, named));
    EXPECT_THAT(*factory->Find(b), FieldsAre(b, Intern(L"ShadeFragment"), c, fragment));

    ListOfPUStrings names;
    EXPECT_EQ(factory->FragmentList(a, &names), 0);
    EXPECT_EQ(factory->FragmentList(c, &names), 1);
    EXPECT_EQ(names[0], b);
}

TEST_F(Factory, RefusalsAreReported) {
    // This one lives on the stack, so the factory must not take ownership when it refuses the
    // duplicate name.
    Named twin(a);
    factory->AddObject(new Named(a));
    EXPECT_FALSE(factory->AddObject(nullptr));
    EXPECT_FALSE(factory->AddObject(b, nullptr));
    EXPECT_FALSE(factory->AddObject(widget.Get()));
    EXPECT_FALSE(factory->AddObject(&twin));
    EXPECT_THAT(log.Entries(),
                ElementsAre(testing::Field(&ErrorLog::Entry::prefix, L"VEK ERROR: "),
                            testing::Field(&ErrorLog::Entry::prefix, L"VEK WARNING: "),
                            testing::Field(&ErrorLog::Entry::prefix, L"VEK WARNING: ")));
    // Four calls are refused but three reports come: the two null prototypes account for only one
    // between them.
    EXPECT_THAT(
        log.TakeMessages(),
        ElementsAre(
            L"must be clonable",
            L"The object does not support IUniqueName, please call AddObject(UString*, IClone* )",
            L"Already loaded factory object named a"));
}

TEST_F(Factory, PrototypeWhoseNameIsNullIsRefused) {
    factory->AddObject(a, widget.Get());
    // Twice as a plug-in object, once as a plain named one. A refused prototype stays ours.
    std::vector<std::unique_ptr<IClone>> nameless;
    nameless.emplace_back(new Fragment(nullptr, c));
    nameless.emplace_back(new Fragment(nullptr, c));
    nameless.emplace_back(new Named(nullptr));
    for (std::unique_ptr<IClone>& prototype : nameless) {
        const bool added = factory->AddObject(prototype.get());
        EXPECT_FALSE(added);
        if (added) prototype.release();  // the factory owns it now
    }
    // A refused prototype must leave no nameless entry behind, neither in the count nor under its
    // category.
    EXPECT_EQ(factory->Count(), 1);
    EXPECT_THAT(Listed(Intern(L"ShadeFragment"), nullptr), IsEmpty());
    EXPECT_THAT(Listed(object, nullptr), ElementsAre(a));
    EXPECT_THAT(log.Entries(),
                testing::Each(testing::Field(&ErrorLog::Entry::prefix, L"VEK WARNING: ")));
    EXPECT_THAT(log.TakeMessages(),
                ElementsAre(L"The object does not support IUniqueName, please call "
                            L"AddObject(UString*, IClone* )",
                            L"The object does not support IUniqueName, please call "
                            L"AddObject(UString*, IClone* )",
                            L"The object does not support IUniqueName, please call "
                            L"AddObject(UString*, IClone* )"));
}

TEST_F(Factory, ReplacementKeepsCategoryAndType) {
    auto* const plain = new Plain;
    factory->AddObject(a, b, c, plain);
    // Replacing a prototype with itself must not delete it. The next call does delete `plain` and
    // takes a reference to the widget, without calling Initialize().
    EXPECT_TRUE(factory->ReplaceObject(a, plain));
    EXPECT_TRUE(factory->ReplaceObject(a, widget.Get()));
    EXPECT_FALSE(factory->ReplaceObject(a, nullptr));
    EXPECT_FALSE(factory->ReplaceObject(nullptr, widget.Get()));
    EXPECT_THAT(*factory->Find(a), FieldsAre(a, b, c, widget.Get()));
    EXPECT_EQ(widget->initializations, 0);
    EXPECT_EQ(widget->RefCount(), 2);
}

TEST_F(Factory, ReplacingAnAbsentNameRegistersItAndAnswersFalse) {
    // False means that nothing was replaced, not that nothing was stored: the new entry gets the
    // default category and type and holds the widget.
    EXPECT_FALSE(factory->ReplaceObject(a, widget.Get()));
    EXPECT_THAT(*factory->Find(a), FieldsAre(a, object, empty, widget.Get()));
}

TEST_F(Factory, CreateClonesThePrototype) {
    factory->AddObject(a, widget.Get());
    for (IClone* clone :
         {factory->Create(a), factory->Create(L"a"), factory->Create(KString(L"a"))}) {
        EXPECT_NE(dynamic_cast<Widget*>(clone), nullptr);
        EXPECT_NE(clone, widget.Get());
        delete clone;
    }
}

TEST_F(Factory, CreateReportsAnUnknownName) {
    EXPECT_EQ(factory->Create(L"Unknown"), nullptr);
    // A null name counts as unknown and is reported as well.
    EXPECT_EQ(factory->Create(static_cast<const wchar_t*>(nullptr)), nullptr);
    EXPECT_THAT(log.Entries(), ElementsAre(testing::Field(&ErrorLog::Entry::details, L"Unknown"),
                                           testing::Field(&ErrorLog::Entry::details, L"")));
    EXPECT_THAT(log.TakeMessages(), testing::Each(L"Class does not exist in class factory : "));
}

TEST_F(Factory, ClassListFiltersByCategoryAndType) {
    factory->AddObject(a, new Plain);
    factory->AddObject(new Named(b));
    factory->AddObject(c, nullptr, nullptr, new Plain);
    // A null type matches any type. A null category matches nothing, not even c, whose own
    // category is null.
    EXPECT_THAT(Listed(object, nullptr), UnorderedElementsAre(a, b));
    EXPECT_THAT(Listed(object, empty), ElementsAre(a));
    EXPECT_THAT(Listed(nullptr, nullptr), IsEmpty());
    // Without a list to fill the answer is 0, though two entries match.
    EXPECT_EQ(factory->ClassList(object, nullptr), 0);
}

TEST_F(Factory, EntriesComeInBucketOrder) {
    // One letter hashes to its code: modulo 41, 'R' and ')' are 0, 'a' is 15 and 'b' is 16.
    for (const wchar_t* name : {L"b", L"R", L"a", L")"})
        factory->AddObject(Intern(name), widget.Get());
    std::wstring order;
    for (int i = 0; i < factory->Count(); ++i) order += (*factory)[i]->name->Buffer();
    // R and ) share bucket 0 and keep their order of registration; a and b follow from buckets 15
    // and 16.
    EXPECT_EQ(order, L"R)ab");
    EXPECT_EQ((*factory)[-1], nullptr);
    EXPECT_EQ((*factory)[4], nullptr);

    const Widget sameClass;
    const Counted otherClass;
    // This search goes by exact class, not by address: an unregistered Widget finds the first
    // Widget entry, while its base class Counted finds none.
    EXPECT_EQ(factory->Find(&sameClass), (*factory)[0]);
    EXPECT_EQ(factory->Find(&otherClass), nullptr);
}

TEST_F(Factory, DyingPrototypeMayRemoveAnother) {
    struct Owner : Plain {
        explicit Owner(ClassFactory& factory) : factory(factory) {}
        ~Owner() override { EXPECT_TRUE(factory.RemoveObject(Intern(L"b"))); }
        ClassFactory& factory;
    };
    // With a in bucket 15 and b in 16, the destruction in TearDown reaches the Owner first, and
    // its destructor must still find b. The factory therefore has to cope with an entry vanishing
    // while it empties itself.
    factory->AddObject(a, new Owner(*factory));
    factory->AddObject(b, new Plain);
}

TEST_F(Factory, PrototypeThatCannotBeStoredStaysTheCallers) {
    SweepAllocationFailures([&] {
        ClassFactory other;
        const bool added = other.AddObject(a, widget.Get());
        // Adding is all or nothing. The local factory dies at the end of each run, so the widget
        // is back at one reference for the next.
        EXPECT_EQ(other.Contains(a), added);
        EXPECT_EQ(widget->RefCount(), added ? 2 : 1);
    });
}

TEST(FactoryName, IsTheClassNameOrElseTheNameOfAPrototypeOfThatClass) {
    ClassFactory& factory = ObjModel::Factory();
    EXPECT_EQ(Widget().FactoryName(), nullptr);
    EXPECT_EQ(Plain().FactoryName(), nullptr);

    factory.AddObject(Intern(L"Alias"), new Widget);
    factory.AddObject(Intern(L"PlainAlias"), new Plain);
    EXPECT_EQ(Widget().FactoryName(), Intern(L"Alias"));
    // Plain has no identity, so a prototype under another name is not recognised as its class.
    // Only an entry called Plain gives it a factory name.
    EXPECT_EQ(Plain().FactoryName(), nullptr);

    factory.AddObject(Intern(L"Widget"), new Widget);
    factory.AddObject(Intern(L"Plain"), new Plain);
    EXPECT_EQ(Widget().FactoryName(), Intern(L"Widget"));
    EXPECT_EQ(Plain().FactoryName(), Intern(L"Plain"));

    // This factory outlives the test, so the entries are taken out by hand.
    for (const wchar_t* name : {L"Alias", L"PlainAlias", L"Widget", L"Plain"}) {
        factory.RemoveObject(Intern(name));
    }
}

TEST(Version, OnlyMajorAndMinorMustMatch) {
    EXPECT_STREQ(Toolkit::GetVersion(), "16.0.3.0");
    ErrorLog log;
    DLLVersionCheck(16, 0, 9, 9);
    EXPECT_THAT(log.Messages(), IsEmpty());
    DLLVersionCheck(16, 1, 3, 0);
    DLLVersionCheck(15, 0, 3, 0);
    EXPECT_THAT(log.Messages(), ElementsAre(L"Dll version conflict!", L"Dll version conflict!"));
}

}  // namespace
}  // namespace VEK::Objects
