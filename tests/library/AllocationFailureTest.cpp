// Makes the first, second, ... nth allocation fail, by null and by std::bad_alloc, for a moment and
// for good. Nothing may crash or leak, and afterwards the library must work as before.

#include <gmock/gmock.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "library/Exercise.h"
#include "support/FreshLibrary.h"
#include "support/MeshChecks.h"
#include "support/Tessellated.h"
#include "support/TestAllocator.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

void IgnoringBadAlloc(auto step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
    }
}

// The errands use the folders that have no shapes. Each answers whether all of it succeeded.

const KString kLongText(L'x', 300);

bool UseCore() {
    UString* const name = Intern(L"errand");
    const AutoPtr prototype = New<SharedMatrix>();
    const AutoPtr object = New<TriStateCommon>();
    if (!prototype || !object) return false;
    ClassFactory& factory = ObjModel::Factory();
    factory.RemoveObject(name);
    if (!factory.AddObject(name, prototype.Get())) return false;
    const AutoPtr made = dynamic_cast<SharedMatrix*>(factory.Create(name));
    ListOfPUStrings names;
    factory.ClassList(Intern(L"Object"), &names);
    const AUIName label(&kLongText);
    return made && names.Contains(name) && label.UIName() &&
           object->AddRefCountedAttachment(name, made.Get()) &&
           WeakPtrObjAttachment::Create(object.Get());
}

bool UseMemory() {
    struct Idle : IFreeCrawlable {
        void FreeCrawl(float) override { isCrawled = true; }
        bool isCrawled = false;
    } idle;
    AMemoryScheduler scheduler;
    scheduler.Add(1, &idle);
    scheduler.FreeCrawl(100);

    for (auto* creator : {ObjModel::FixedBlockAllocatorCreator(),
                          ObjModel::ConcurrentFixedBlockAllocatorCreator()}) {
        auto* const blocks =
            creator ? creator->CreateFixedBlockAllocator(nullptr, 48, 4, 0) : nullptr;
        if (!blocks) return false;
        blocks->Deallocate(blocks->Allocate());
        creator->FreeCrawl();
    }
    return idle.isCrawled;
}

bool UseStrings() {
    const KString twice = (kLongText + L',' + kLongText).Upper();
    StringBuilder wide;
    wide.Add(twice.Buffer());
    StringBuilderA narrow;
    narrow.Add(wide.Buffer());
    _ArrayList<KStringA> pieces;
    TokenizeString(narrow.Buffer(), ",", pieces);
    UniqueStringTableA table;
    return pieces.Count() == 2 && pieces[1].GetLen() == kLongText.GetLen() &&
           table.CreateUniqueName(pieces[1].Buffer());
}

bool UseContainers() {
    constexpr int kCount = 5;
    ListOfStrings texts;
    StackOfInts stack;
    IntTable table;
    StringToIntHash map;
    for (int i = 0; i < kCount; ++i) {
        texts.Insert(0, kLongText);
        stack.Push(i);
        table.Append(-i);
        map.Add(Intern(KString(i).Buffer()), i);
    }
    const int pairs[] = {0, 1, 1, 0};
    ArrayOfSets sets;
    return sets.AssignFromPairs(2, 2, pairs) && sets.AssignInverse(2, sets) &&
           BitArray(100, true).NumberSet() == 100 && ListOfStrings(texts).Count() == kCount &&
           stack.Count() == kCount && table.Count() == kCount && map.Count() == kCount;
}

bool UseThreads() {
    const Threads::NamedLock<Threads::Lock> first(Intern(L"first"));
    const Threads::NamedLock<Threads::SpinLock> second(Intern(L"second"));
    const Threads::MutexPool<Threads::Mutex> pool;
    return Threads::Lock().TryAcquire(pool.Mutex(&pool));
}

bool UseOperatingSystem() {
    wchar_t text[400];
    OS::FileStatus status;
    return OS::swprintf_s(text, std::size(text), L"%s", kLongText.Buffer()) > 0 &&
           OS::wstat(KString(L'/', 100), &status) == 0;
}

bool UsePipes() {
    TwoWayPipeBase server(true), client(false);
    server.PID(getpid());
    client.PID(getpid());
    KStringA line;
    return server.PipeConnect(true) && client.PipeConnect(false) && client.Send("%300d\n", 1) &&
           server.ReadLine(line);
}

bool UseTraversal() {
    // Only GCC can be told to test a new-expression's block for null.
    void* const block = SingletonIterator::operator new(sizeof(SingletonIterator));
    if (!block) return false;
    const std::unique_ptr<IWorldIterator> iterator(::new (block) SingletonIterator(nullptr));
    GridLocaleStrategy* const strategy = GridLocaleStrategy::MakeStrategy(10);
    if (!strategy) return false;
    Attachment owner;
    owner.IDeleteData(strategy);
    return strategy->GetLocale(vec3<double>(25, 0, 0));
}

bool UseSampling() {
    JitteredSampler2 sampler;
    sampler.TotalSampleCount(4);
    sampler.Reset();
    float point[2];
    return JitteredSampler2(sampler).NextSample(point);
}

bool UseBuilders() {
    ListOfPoints3D<float> points;
    PositionBufferBuilder<float> vb(points);
    SimpleIndexBufferBuilder ib;
    return Sphere<float>().GetSamplePoints(&vb, &ib, 300, 3, {}, true) && points.Count() == 900 &&
           SimpleIndexBufferBuilder(ib).IndexCount() == 299 * 2 * 6;
}

constexpr struct {
    const char* name;
    bool (*run)();
} kErrands[] = {{"core", UseCore},         {"memory", UseMemory},
                {"strings", UseStrings},   {"containers", UseContainers},
                {"threads", UseThreads},   {"os", UseOperatingSystem},
                {"ipc", UsePipes},         {"traversal", UseTraversal},
                {"sampling", UseSampling}, {"primitives", UseBuilders}};

TEST(AllocationFailure, FromInitializeThroughEachFolderToRelease) {
    WithFreshLibrary([] {
        for (const auto& errand : kErrands) {
            SCOPED_TRACE(errand.name);
            SweepBothShortages([&] {
                const Running library;
                errand.run();
            });
        }
    });
}

TEST(AllocationFailure, LeavesTheRunningLibraryAbleToDoItAgain) {
    WithFreshLibrary([] {
        for (const auto& errand : kErrands) {
            SCOPED_TRACE(errand.name);
            SweepBothShortages([&] {
                const auto library = WithPlentyOfMemory([] { return Running(); });
                IgnoringBadAlloc(errand.run);
                EXPECT_TRUE(WithPlentyOfMemory(errand.run));
            });
        }
    });
}

template <class T>
class ShapeAllocationFailure : public testing::Test {
protected:
    static void ForEachShape(auto sweep) {
        WithFreshLibrary([&] {
            const Running library;
            for (const ShapeMaker<T>& maker : ShapeMakers<T>()) {
                SCOPED_TRACE(maker.name);
                sweep(maker);
            }
        });
    }
};

TYPED_TEST_SUITE(ShapeAllocationFailure, Precisions);

TYPED_TEST(ShapeAllocationFailure, GivesNoIndexWithoutAVertex) {
    this->ForEachShape([](const auto& maker) {
        SweepBothShortages([&] {
            for (const auto& [call, mesh] : Exercise<TypeParam>(MakeOrdinary(maker))) {
                EXPECT_TRUE(IndicesNameVertices(mesh)) << call;
            }
        });
    });
}

TYPED_TEST(ShapeAllocationFailure, LeavesTheShapeAsItWas) {
    this->ForEachShape([](const auto& maker) {
        const Results expected = Exercise<TypeParam>(MakeOrdinary(maker));
        SweepBothShortages([&] {
            const AnyShape shape = WithPlentyOfMemory([&] { return MakeOrdinary(maker); });
            const auto exercise = [&] { return Exercise<TypeParam>(shape); };
            IgnoringBadAlloc(exercise);
            EXPECT_EQ(WithPlentyOfMemory(exercise), expected);
        });
    });
}

// What the library builds once and keeps is beyond a sweep within one process.
TEST(AllocationFailure, AtFirstUseIsMadeUpForLater) {
    const auto firstUse = [] {
        const Running library;
        const AutoPtr head =
            New<ArrowHead2D<float>>(vec3<float>(), vec3<float>(1, 0, 0), vec3<float>(0, 0, 1), Dot);
        return head && head->BufferCount() == 1 && head->ClassName() &&
               Sphere<float>().IsSharable() && SharedMatrix::Identity().ClassName();
    };
    enum Outcome { kRecovered, kBroken, kNothingFailed };
    for (const Failure how : kFailures) {
        for (int n = 1;; ++n) {
            ChildProcess fresh([&] {
                TestAllocator allocator;
                allocator.FailFrom(n, how);
                IgnoringBadAlloc(firstUse);
                allocator.StopFailing();
                if (!firstUse()) return kBroken;
                return allocator.Failures() > 0 ? kRecovered : kNothingFailed;
            });
            const int outcome = fresh.Wait();
            if (outcome == kNothingFailed && n > 1) break;
            ASSERT_EQ(outcome, kRecovered) << "allocation " << n;
        }
    }
}

}  // namespace
}  // namespace VEK::Objects
