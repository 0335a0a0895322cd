// A host that attaches one plug-in and prints what came of it, line by line: what the plug-in
// printed while it loaded, then "attached" or "null", then each report as "report: " with its
// message and details. With `--first`, it attaches the library at PATH before, as a host that
// already holds one does; with `--open`, it asks the loader for the bare NAME itself before, from
// the program, which searches the program's run path. With `--set-path`, it sets `LD_LIBRARY_PATH`
// to VALUE before, as a program that changes its environment does. With `--loader`, it asks the
// loader itself for NAME instead, whose answer the plug-in handler's is held to.
//
// usage: core_plugin_host [--first PATH | --open NAME | --set-path VALUE]... NAME [PLUG-IN
// DIRECTORY]
//        core_plugin_host --loader NAME

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/ErrorLog.h"
#include "vek/core/PluginHandler.h"
#include "vek/strings/Intern.h"

using namespace VEK::Objects;

namespace {

void* Attach(const char* file) {
    const KString name = KString::FromUTF8(file);
    return PluginHandler::AttachPlugin(Intern(&name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--loader") {
        std::puts(dlopen(argv[2], RTLD_NOW | RTLD_LOCAL) ? "attached" : "null");
        return 0;
    }
    const char* first = nullptr;
    const char* opened = nullptr;
    for (; argc > 2 && std::string_view(argv[1]).starts_with("--"); argv += 2, argc -= 2) {
        const std::string_view option = argv[1];
        if (option == "--first") {
            first = argv[2];
        } else if (option == "--open") {
            opened = argv[2];
        } else if (option == "--set-path") {
            setenv("LD_LIBRARY_PATH", argv[2], 1);
        } else {
            return 2;
        }
    }
    if (argc < 2) return 2;
    if (opened && !dlopen(opened, RTLD_NOW | RTLD_LOCAL)) std::puts("not opened");
    ObjModel::Initialize();
    {
        const Testing::ErrorLog log;
        if (first && !Attach(first)) std::puts("first not attached");
        if (argc > 2) ObjModel::PluginDirectory(KString::FromUTF8(argv[2]));
        std::puts(Attach(argv[1]) ? "attached" : "null");
        for (const auto& entry : log.Entries()) {
            const KString text((entry.message + entry.details).c_str());
            std::string utf8(text.GetUTF8Len(), '\0');
            text.ToUTF8(utf8.data(), utf8.size());
            std::printf("report: %s\n", utf8.c_str());
        }
    }
    ObjModel::Release();
}
