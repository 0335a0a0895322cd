// A host whose statics hold library objects, and use the library while they are destroyed. It calls
// ObjModel::Release only when it is given an argument.

#include <cstdlib>

#include "support/Sanitizers.h"
#include "vek/containers/NamedLists.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/ObjModel.h"
#include "vek/core/TriStateCommon.h"
#include "vek/core/WeakPtrObjAttachment.h"
#include "vek/math/SharedMatrix.h"
#include "vek/strings/Intern.h"
#include "vek/threads/Lock.h"

namespace {

using namespace VEK::Objects;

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

const KString kMadeBeforeMain(L'x', 100);
KString text;
ListOfPUStrings names;
AutoPtr<TriStateCommon> object;
AutoPtr<SharedMatrix> matrix;

}  // namespace

int main(int argc, char**) {
    Testing::ExposeHeapToSanitizers();
    ObjModel::Initialize();
    ObjModel::PluginDirectory(KString(L'd', 100));
    witness.name = Intern(L"name");
    text = kMadeBeforeMain;
    names.Add(witness.name);
    matrix = &SharedMatrix::Identity();
    object = New<TriStateCommon>();
    WeakPtrObjAttachment::Create(object.Get())->AddListener(&witness);
    if (argc > 1) ObjModel::Release();
}
