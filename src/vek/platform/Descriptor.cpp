#include "vek/platform/Descriptor.h"

#include <unistd.h>

namespace VEK::Platform {

Descriptor::~Descriptor() {
    if (*this) close(mNumber);
}

}  // namespace VEK::Platform
