#include "vek/platform/Debugger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "vek/platform/Descriptor.h"
#include "vek/platform/Unicode.h"

namespace VEK::Platform {
namespace {

void WriteBytes(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(file, bytes.data(), bytes.size()));
        if (written <= 0) return;
        bytes.remove_prefix(written);
    }
}

/// A text of usual length goes out in one write, so the lines of two threads do not mix.
void WriteText(int file, const wchar_t* text) {
    constexpr size_t kLongestCharacter = 4;
    char bytes[PIPE_BUF];
    for (std::wstring_view rest = text ? text : L""; !rest.empty();) {
        size_t used = 0;
        while (!rest.empty() && used + kLongestCharacter <= sizeof bytes) {
            const auto character = static_cast<wchar_t>(TakeCodePoint(rest));
            used += WideToUtf8({&character, 1}, bytes + used, kLongestCharacter);
        }
        WriteBytes(file, {bytes, used});
    }
}

/// Reads a line and answers its first character that is not blank; nothing at the end of input.
std::optional<char> ReadChoice(int terminal) {
    char choice = ' ';
    for (char c = 0; TEMP_FAILURE_RETRY(read(terminal, &c, 1)) == 1;) {
        if (c == '\n' || c == '\r') return choice;
        if (choice == ' ' || choice == '\t') choice = c;
    }
    return std::nullopt;
}

}  // namespace

void DebuggerOutput(const wchar_t* text) noexcept { WriteText(STDERR_FILENO, text); }

bool IsDebuggerAttached() noexcept {
    char status[1024];
    if (ReadStartOfFile("/proc/self/status", status).empty()) return false;
    constexpr std::string_view kField = "\nTracerPid:";
    const char* const field = std::strstr(status, kField.data());
    return field && std::atoi(field + kField.size()) != 0;
}

void BreakIntoDebugger() noexcept {
    if (IsDebuggerAttached()) std::raise(SIGTRAP);
}

PromptAnswer AskAbortRetryIgnore(const wchar_t* caption, const wchar_t* text) noexcept {
    const Descriptor owner(open("/dev/tty", O_RDWR | O_CLOEXEC));
    const int terminal = owner.Number();
    // A background job that reads its terminal is stopped.
    if (!owner || tcgetpgrp(terminal) != getpgrp()) return kAnswerIgnore;

    for (const wchar_t* piece : {L"\n", caption, L"\n", text, L"\n"}) WriteText(terminal, piece);
    for (;;) {
        WriteBytes(terminal, "(a)bort, (r)etry, (i)gnore? ");
        const char choice = ReadChoice(terminal).value_or('i');
        if (choice == 'a' || choice == 'A') return kAnswerAbort;
        if (choice == 'r' || choice == 'R') return kAnswerRetry;
        if (choice == 'i') return kAnswerIgnore;
        if (choice == 'I') return kAnswerShiftIgnore;
    }
}

}  // namespace VEK::Platform
