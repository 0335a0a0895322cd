#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// The sole owner of a file descriptor, or of none.
class VEK_API Descriptor {
public:
    Descriptor() = default;
    /// A negative number, the result of a failed call, is none.
    explicit Descriptor(int number) : mNumber(number) {}
    Descriptor(Descriptor&& other) noexcept : mNumber(std::exchange(other.mNumber, kNone)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(mNumber, other.mNumber);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return mNumber >= 0; }
    int Number() const { return mNumber; }

private:
    static constexpr int kNone = -1;

    int mNumber = kNone;
};

/// The start of a small file, such as one of the system's own, read into `buffer` and followed
/// there by a terminator. Empty when it cannot be read.
VEK_API std::string_view ReadStartOfFile(const char* path, std::span<char> buffer) noexcept;

}  // namespace VEK::Platform
