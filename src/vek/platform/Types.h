#pragma once

#include <cstddef>
#include <cstdint>

namespace VEK {

using std::size_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

}  // namespace VEK
