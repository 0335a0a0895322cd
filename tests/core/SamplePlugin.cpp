// A plug-in as another module would write it: one entry point that registers a prototype.

#include "vek/core/ClassFactory.h"
#include "vek/core/IPlugInObject.h"
#include "vek/core/ObjModel.h"
#include "vek/core/Toolkit.h"
#include "vek/core/TriStateCommon.h"
#include "vek/strings/Intern.h"

namespace {

using namespace VEK::Objects;

const DLLVersionCheck kVersionCheck(16, 0, 3, 0);

class Switch : public TriStateCommon, public IPlugInObject {
public:
    Switch() : TriStateCommon(true) { Name(Intern(L"Sample.Switch")); }

    IClone* Clone() const override { return New<Switch>(*this); }
    UString* SuperClass() const override { return Intern(L"Controls"); }
};

}  // namespace

extern "C" VEK_API bool RegisterClasses() { return ObjModel::Factory().AddObject(New<Switch>()); }
