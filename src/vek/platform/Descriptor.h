#pragma once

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

}  // namespace VEK::Platform
