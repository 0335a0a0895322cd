#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// Loads plug-in libraries. Calling their entry points, and unloading them, is left to the host.
class VEK_API PluginHandler {
public:
    /// The module's handle, or null. A path is loaded as it stands. A bare name is loaded from
    /// `ObjModel::PluginDirectory()` when that holds it; if it fails to load there, the answer is
    /// null and the loader's message a warning, and no other file of that name is tried. A name
    /// that does not fit with the directory into the longest path gives null. Any other bare name
    /// is looked for on the loader's own path without a report, never in the current directory nor
    /// in a relative one (see `Platform::SharedLibrary::Open`). A plug-in directory that holds
    /// U+0000, which would name a shorter path, gives null with `errno` set to `EINVAL`.
    static void* AttachPlugin(const UString* file);

    /// Null when the module has no such symbol.
    static void* GetProcAddress(void* module, const char* name);

    /// Remove the plug-in's prototypes from the factory, and delete their clones, first.
    static bool FreePlugin(void* module);
};

}  // namespace VEK::Objects
