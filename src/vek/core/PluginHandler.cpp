#include "vek/core/PluginHandler.h"

#include <cerrno>
#include <string_view>

#include "vek/core/ObjModel.h"
#include "vek/platform/SharedLibrary.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {
namespace {

/// Whether a counted text holds U+0000, before which its terminated text would end: as a name it
/// would lead elsewhere.
bool HoldsTerminator(const wchar_t* text, size_t length) {
    return text && std::wstring_view(text, length).find(L'\0') != std::wstring_view::npos;
}

}  // namespace

void* PluginHandler::AttachPlugin(const UString* file) {
    if (!file) return nullptr;
    const Owned<KString> directory(ObjModel::PluginDirectory());
    // An interned name ends at its first terminator; the directory is counted.
    if (directory && HoldsTerminator(directory->Buffer(), directory->GetLen())) {
        errno = EINVAL;
        return nullptr;
    }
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
