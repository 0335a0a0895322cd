// A host that attaches one plug-in and prints what came of it, line by line: what the plug-in
// printed while it loaded, then "attached" or "null", then each report as "report: " with its
// message and details.
//
// usage: core_plugin_host NAME [PLUG-IN DIRECTORY]

#include <cstdio>
#include <string>

#include "support/ErrorLog.h"
#include "vek/core/PluginHandler.h"
#include "vek/strings/Intern.h"

using namespace VEK::Objects;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    ObjModel::Initialize();
    {
        const Testing::ErrorLog log;
        if (argc > 2) ObjModel::PluginDirectory(KString::FromUTF8(argv[2]));
        const KString name = KString::FromUTF8(argv[1]);
        std::puts(PluginHandler::AttachPlugin(Intern(&name)) ? "attached" : "null");
        for (const auto& entry : log.Entries()) {
            const KString text((entry.message + entry.details).c_str());
            std::string utf8(text.GetUTF8Len(), '\0');
            text.ToUTF8(utf8.data(), utf8.size());
            std::printf("report: %s\n", utf8.c_str());
        }
    }
    ObjModel::Release();
}
