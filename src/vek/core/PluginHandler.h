#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// Loads plug-in libraries. Calling their entry points, and unloading them, is left to the host.
class VEK_API PluginHandler {
public:
    /// The module's handle, or null without a report. A path is loaded as it stands. A bare name is
    /// looked for in `ObjModel::PluginDirectory()` and then on the loader's own path, never in the
    /// current directory.
    static void* AttachPlugin(const UString* file);

    /// Null when the module has no such symbol.
    static void* GetProcAddress(void* module, const char* name);

    /// Remove the plug-in's prototypes from the factory, and delete their clones, first.
    static bool FreePlugin(void* module);
};

}  // namespace VEK::Objects
