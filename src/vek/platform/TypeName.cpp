#include "vek/platform/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace VEK::Platform {

TypeName::TypeName(const std::type_info& type) noexcept
    : mText(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr)) {}

TypeName::~TypeName() { std::free(mText); }

}  // namespace VEK::Platform
