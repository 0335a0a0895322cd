#include "vek/platform/Environment.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace VEK::Platform {

size_t LongestEnvironmentName() {
    size_t longest = 0;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* const equals = std::strchr(*entry, '=');
        longest = std::max(longest, equals ? static_cast<size_t>(equals - *entry) : 0);
    }
    return longest;
}

}  // namespace VEK::Platform
