// A host whose statics hold library objects, and use the library while they are destroyed. It calls
// ObjModel::Release only when it is given an argument.

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "library/Exercise.h"
#include "support/Sanitizers.h"
#include "vek/Vek.h"

namespace {

using namespace VEK::Objects;
using namespace Testing;
using VEK::vec3;

void Require(bool condition) {
    if (!condition) std::abort();
}

/// Constructed first, so destroyed after everything that is made later.
struct LastWitness : IObserver {
    ~LastWitness() override {
        Require(heardOfDeath && TriStateCommon::NetObjectCount() == 0);
        Require(name == Intern(L"name") && *name == L"name");
        Require(*Owned<KString>(ObjModel::PluginDirectory()) == KString(L'd', 100) + L'/');
        const Threads::Lock lock(ObjModel::SysAllocMutex());
        ObjModel::Error(L"reports work to the very end");
    }

    void Notify(UString* event, Observable*) override {
        heardOfDeath = *event == L"PointerDeadEventID";
    }

    UString* name = nullptr;
    bool heardOfDeath = false;
} witness;

/// One of every shape from before main and one from main. When its time comes they must still give
/// what a shape gives that is made only then.
template <class T>
class Scene {
public:
    Scene() { AddShapes(); }

    ~Scene() {
        for (const auto& [maker, shape] : mShapes) {
            Require(Exercise<T>(shape) == Exercise<T>(MakeOrdinary(maker)));
        }
        Require(NewHead(DotBlank)->BufferCount() == 1);  // the first use of this style
    }

    void AddShapes() {
        for (const ShapeMaker<T>& maker : ShapeMakers<T>()) {
            mShapes.emplace_back(maker, MakeOrdinary(maker));
            Require(!Exercise<T>(mShapes.back().second).empty());
        }
    }

private:
    static AutoPtr<ArrowHead2D<T>> NewHead(EArrowType style) {
        return New<ArrowHead2D<T>>(vec3<T>(), vec3<T>(2, 0, 0), vec3<T>(0, 0, 1), style);
    }

    std::vector<std::pair<ShapeMaker<T>, AnyShape>> mShapes;
};

struct World {
    ~World() {
        Require(strategy->GetLocale(kFarAway) == locale && strategy->GetLocale(-kFarAway));
        strategy->Delete();
    }

    static constexpr vec3<double> kFarAway{1e6, 0, 0};

    GridLocaleStrategy* strategy = nullptr;
    ALocale* locale = nullptr;
} world;

struct Locks {
    ~Locks() {
        const Threads::Lock pooled(pool.Mutex(this));
        const Threads::NamedLock<Threads::SpinLock> late(Intern(L"late"));
    }

    Threads::MutexPool<Threads::Mutex> pool;
    Threads::Mutex mutex;
    Threads::Lock held{mutex};
    std::optional<Threads::NamedLock<Threads::Lock>> named;
} locks;

Scene<float> coarse;
Scene<double> fine;
const KString kMadeBeforeMain(L'x', 100);
KString text;
StringBuilderA builder;
UniqueStringTableA table;
ListOfPUStrings names;
ListOfStrings texts;
StringToIntHash numbers;
MemoryPool pool(16, 4);
JitteredSampler2 sampler;
PipeTerminal terminal(true);
AutoPtr<TriStateCommon> object;
AutoPtr<SharedMatrix> matrix;

}  // namespace

int main(int argc, char**) {
    ExposeHeapToSanitizers();
    ObjModel::Initialize();
    ObjModel::PluginDirectory(KString(L'd', 100));
    witness.name = Intern(L"name");
    text = kMadeBeforeMain;
    builder.Add(&text);
    table.Intern(text);
    names.Add(witness.name);
    texts.Add(text);
    numbers.Add(witness.name, 1);
    pool.Alloc();
    sampler.Reset();
    terminal.PID(getpid());
    terminal.Start();
    locks.named.emplace(witness.name);
    world.strategy = GridLocaleStrategy::MakeStrategy();
    world.locale = world.strategy->GetLocale(World::kFarAway);
    coarse.AddShapes();
    fine.AddShapes();
    matrix = &SharedMatrix::Identity();
    object = New<TriStateCommon>();
    WeakPtrObjAttachment::Create(object.Get())->AddListener(&witness);
    if (argc > 1) ObjModel::Release();
}
