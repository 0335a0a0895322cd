#include "vek/core/ObjModel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "vek/core/IErrorHandler.h"
#include "vek/memory/ProtocolAllocator.h"
#include "vek/platform/Debugger.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {

namespace {

using Text = std::basic_string<wchar_t, std::char_traits<wchar_t>, ProtocolAllocator<wchar_t>>;

struct Report {
    const wchar_t* message;
    const wchar_t* details;
    const wchar_t* file;
    const wchar_t* function;
    int line;
};

constexpr const wchar_t* kErrorPrefix = L"VEK ERROR: ";
constexpr const wchar_t* kWarningPrefix = L"VEK WARNING: ";

const wchar_t* TextOf(const KString* string) { return string ? string->Buffer() : nullptr; }

/// Appends a text of the report as a terminal may show it. A report's text comes from wherever the
/// host found it, so it must neither drive the terminal nor forge a line: each control character
/// but tab and line feed is written as `\xHH` (DEL included; the C1 controls as `\u00HH`), and a
/// line that the text begins is indented, so that every line flush left is the reporter's own.
void AppendVisible(Text& text, std::wstring_view value) {
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    constexpr char32_t kDelete = 0x7F;
    constexpr char32_t kFirstC1 = 0x80;
    constexpr char32_t kLastC1 = 0x9F;
    for (const wchar_t unit : value) {
        const auto c = static_cast<char32_t>(unit);
        const bool c0 = c < U' ' && c != U'\t' && c != U'\n';
        const bool c1 = c >= kFirstC1 && c <= kLastC1;
        if (c == U'\n') {
            text.append(L"\n    ");
        } else if (c0 || c1 || c == kDelete) {
            text.append(c1 ? L"\\u00" : L"\\x").append({kDigits[c >> 4], kDigits[c & 0xF]});
        } else {
            text.push_back(unit);
        }
    }
}

/// Appends the fields that the report has beside its message, each after `before` and all but the
/// line followed by `after`.
void AppendFields(Text& text, const Report& report, const wchar_t* before, const wchar_t* after) {
    const auto append = [&](const wchar_t* label, const wchar_t* value, const wchar_t* end) {
        if (!value) return;
        text.append(before).append(label);
        AppendVisible(text, value);
        text.append(end);
    };
    append(L"Details: ", report.details, after);
    append(L"File: ", report.file, after);
    append(L"Function: ", report.function, after);
    if (report.line > 0) append(L"Line: ", KString(report.line), L"");
}

void Tell(IErrorHandler& handler, const wchar_t* prefix, const Report& report) noexcept {
    try {
        handler.Report(prefix, report.message, report.details ? report.details : L"",
                       report.function ? report.function : L"", report.file, report.line);
    } catch (...) {
        // What goes wrong in the host's log is not the reporter's concern.
    }
}

/// False when the report must be dropped, because there is no memory for its line of output.
bool Log(const wchar_t* prefix, const Report& report) noexcept {
    if (IErrorHandler* const handler = ObjModel::ErrorHandler()) {
        Tell(*handler, prefix, report);
        return true;
    }
    try {
        Text text = prefix;
        AppendVisible(text, report.message);
        AppendFields(text, report, L" | ", L"");
        Platform::DebuggerOutput(text.append(L"\n").c_str());
        return true;
    } catch (...) {
        return false;
    }
}

Platform::PromptAnswer Ask(const Report& report, bool isError) {
    Text text;
    AppendVisible(text, report.message);
    text.append(L"\n");
    AppendFields(text, report, L"", L"\n");
    return Platform::AskAbortRetryIgnore(isError ? L"VEK Error (Shift+Ignore to suppress)"
                                                 : L"VEK Warning (Shift+Ignore to suppress)",
                                         text.c_str());
}

/// A report is known by its source position, or else by its message. Null without memory.
UString* SuppressionKey(const wchar_t* file, int line, const wchar_t* message) {
    if (!file || line == 0) return Intern(message);
    const KString position = KString(file) + L"::" + line;
    return position.IsOK() ? Intern(&position) : nullptr;
}

}  // namespace

void ObjModel::Error(const wchar_t* message, const wchar_t* details, const wchar_t* file,
                     const wchar_t* function, int line) noexcept {
    if (!message) return;
    const Report report{message, details, file, function, line};
    if (mErrorLogEnabled && !Log(kErrorPrefix, report)) return;
    if (!mErrorDialogEnabled) return;
    AbortRetryIgnoreDialog(message, details, /*isError=*/true, file, function, line);
}

void ObjModel::Error(const KString* message, const KString* details) noexcept {
    Error(TextOf(message), TextOf(details));
}

void ObjModel::Warning(const wchar_t* message, const wchar_t* details, const wchar_t* file,
                       const wchar_t* function, int line) noexcept {
    if (!message) return;
    const Report report{message, details, file, function, line};
    if (mWarningLogEnabled && !Log(kWarningPrefix, report)) return;
    if (!mWarningDialogEnabled) return;
    AbortRetryIgnoreDialog(message, details, /*isError=*/false, file, function, line);
}

void ObjModel::Warning(const KString* message, const KString* details) noexcept {
    Warning(TextOf(message), TextOf(details));
}

void ObjModel::AbortRetryIgnoreDialog(const wchar_t* message, const wchar_t* details, bool isError,
                                      const wchar_t* file, const wchar_t* function,
                                      int line) noexcept {
    // Whoever sets the flag has the terminal and the suppression list to itself.
    const std::atomic_ref active(mAssertActive);
    if (active.exchange(true)) return;
    try {
        if (!IsSuppressedFileAndLine(file, line, message)) {
            switch (Ask({message, details, file, function, line}, isError)) {
                case Platform::kAnswerAbort: std::exit(EXIT_FAILURE);
                case Platform::kAnswerRetry: Platform::BreakIntoDebugger(); break;
                case Platform::kAnswerShiftIgnore:
                    AddSuppressedFileAndLine(file, line, message);
                    break;
                case Platform::kAnswerIgnore: break;
            }
        }
    } catch (...) {
        // The caller is already dealing with a failure; a lost dialog must not add another.
    }
    active = false;
}

bool ObjModel::IsSuppressedFileAndLine(const wchar_t* file, int line, const wchar_t* message) {
    const std::span keys(mSuppressedAsserts, mSuppressedAssertsCount);
    return std::ranges::find(keys, SuppressionKey(file, line, message)) != keys.end();
}

void ObjModel::AddSuppressedFileAndLine(const wchar_t* file, int line, const wchar_t* message) {
    UString* const key = SuppressionKey(file, line, message);
    if (!key) return;
    if (mSuppressedAssertsCount >= mSuppressedAssertsSize &&
        !ResizeSuppressionList(2 * mSuppressedAssertsSize + 1)) {
        return;
    }
    mSuppressedAsserts[mSuppressedAssertsCount++] = key;
}

bool ObjModel::ResizeSuppressionList(int capacity) {
    UString** const keys = NewArray<UString*>(capacity);
    if (!keys) return false;
    std::copy_n(mSuppressedAsserts, mSuppressedAssertsCount, keys);
    DeleteArray(std::exchange(mSuppressedAsserts, keys));
    mSuppressedAssertsSize = capacity;
    return true;
}

}  // namespace VEK::Objects
