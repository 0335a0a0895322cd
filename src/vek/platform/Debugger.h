#pragma once

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// Writes to standard error as UTF-8, without allocating. Null writes nothing.
VEK_API void DebuggerOutput(const wchar_t* text) noexcept;

VEK_API bool IsDebuggerAttached() noexcept;

/// Stops in the debugger. With none attached it does nothing.
VEK_API void BreakIntoDebugger() noexcept;

enum PromptAnswer : int {
    kAnswerAbort,
    kAnswerRetry,
    kAnswerIgnore,
    kAnswerShiftIgnore  ///< Ignore, and do not ask about this again.
};

/// Shows the caption and the text on the controlling terminal and waits for a line that starts with
/// `a`, `r`, `i` or, for Shift+Ignore, a capital `I`. With no terminal, in a background job and at
/// the end of input the answer is Ignore at once.
VEK_API PromptAnswer AskAbortRetryIgnore(const wchar_t* caption, const wchar_t* text) noexcept;

}  // namespace VEK::Platform
