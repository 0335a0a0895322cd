#include "vek/core/PluginHandler.h"

#include "vek/core/ObjModel.h"
#include "vek/platform/SharedLibrary.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

void* PluginHandler::AttachPlugin(const UString* file) {
    if (!file) return nullptr;
    const Owned<KString> directory(ObjModel::PluginDirectory());
    char failure[1024];
    void* const module = Platform::SharedLibrary::Open(
        file->Buffer(), directory ? directory->Buffer() : nullptr, failure, sizeof failure);
    if (!module && *failure) {
        const KString details = KString::FromUTF8(failure);
        ObjModel::Warning(L"The plug-in could not be loaded: ", details.Buffer());
    }
    return module;
}

void* PluginHandler::GetProcAddress(void* module, const char* name) {
    return Platform::SharedLibrary::Symbol(module, name);
}

bool PluginHandler::FreePlugin(void* module) { return Platform::SharedLibrary::Close(module); }

}  // namespace VEK::Objects
