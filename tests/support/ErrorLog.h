/*
 * Installs itself as the library's error handler, turns warnings on, and keeps a copy of each
 * report in the order of arrival. A mutex guards the list, since any thread may report. The
 * destructor puts back the handler and the warning setting it found, so nested logs must end in
 * reverse order.
 */
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vek/core/IErrorHandler.h"
#include "vek/core/ObjModel.h"
#include "vek/strings/KString.h"

namespace VEK::Objects::Testing {

/// Captures the errors and the warnings of all threads for as long as it lives.
///
///     const ErrorLog log;
///     ...
///     EXPECT_THAT(log.Messages(), ElementsAre(L"index out of range"));
class ErrorLog : private IErrorHandler {
public:
    struct Entry {
        std::wstring prefix;
        std::wstring message;
        std::wstring details;
        std::wstring function;
        std::optional<std::wstring> file;
        int line = 0;

        bool operator==(const Entry&) const = default;
    };

    ErrorLog() {
        ObjModel::ErrorHandler(this);
        ObjModel::WarningLogEnabled(true);
    }

    ~ErrorLog() override {
        ObjModel::ErrorHandler(mPreviousHandler);
        ObjModel::WarningLogEnabled(mWarningsWereLogged);
    }

    std::vector<Entry> Entries() const {
        const std::lock_guard lock(mMutex);
        return mEntries;
    }

    std::vector<std::wstring> Messages() const {
        std::vector<std::wstring> messages;
        for (const Entry& entry : Entries()) messages.push_back(entry.message);
        return messages;
    }

    /// The messages so far, which the log then forgets.
    std::vector<std::wstring> TakeMessages() {
        // Takes the lock by itself, so it must come before the lock below. An error reported
        // between the two stays for the next call, because only as many entries are erased as were
        // copied.
        std::vector<std::wstring> messages = Messages();
        const std::lock_guard lock(mMutex);
        mEntries.erase(mEntries.begin(), mEntries.begin() + messages.size());
        return messages;
    }

private:
    void Report(const KString& prefix, const KString& message, const KString& details,
                const KString& function, const wchar_t* file, int line) override {
        const std::lock_guard lock(mMutex);
        mEntries.push_back({prefix.Buffer(), message.Buffer(), details.Buffer(), function.Buffer(),
                            file ? std::optional<std::wstring>(file) : std::nullopt, line});
    }

    // Initialized before the constructor's body replaces the handler, so this still reads the old
    // one.
    IErrorHandler* const mPreviousHandler = ObjModel::ErrorHandler();
    const bool mWarningsWereLogged = ObjModel::WarningLogEnabled();
    mutable std::mutex mMutex;
    // Mutable because `Report` writes to it even when the log is declared const.
    mutable std::vector<Entry> mEntries;
};

}  // namespace VEK::Objects::Testing
