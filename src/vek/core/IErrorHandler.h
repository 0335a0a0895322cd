#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class KString;

/// The host's log for errors and warnings; see `ObjModel::ErrorHandler`.
class VEK_API IErrorHandler {
public:
    virtual ~IErrorHandler() = default;

    /// Called on the reporting thread, so possibly on several at once. `prefix` is "VEK ERROR: "
    /// or "VEK WARNING: ". What the report lacks is empty, null (`file`) or 0 (`line`).
    virtual void Report(const KString& prefix, const KString& message, const KString& details,
                        const KString& function, const wchar_t* file, int line) = 0;
};

}  // namespace VEK::Objects
