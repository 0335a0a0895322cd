#include "vek/core/PluginHandler.h"

#include "vek/core/ObjModel.h"
#include "vek/platform/SharedLibrary.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

void* PluginHandler::AttachPlugin(const UString* file) {
    if (!file) return nullptr;
    const Owned<KString> directory(ObjModel::PluginDirectory());
    return Platform::SharedLibrary::Open(file->Buffer(), directory ? directory->Buffer() : nullptr);
}

void* PluginHandler::GetProcAddress(void* module, const char* name) {
    return Platform::SharedLibrary::Symbol(module, name);
}

bool PluginHandler::FreePlugin(void* module) { return Platform::SharedLibrary::Close(module); }

}  // namespace VEK::Objects
