#include "vek/sampling/RandomUtilities.h"

#include <cstdint>

namespace VEK::Objects {
namespace {

using Bits = std::uint32_t;

/// A digital sequence in base 2: each set bit of `n` flips the bits of its own direction number.
/// The first direction is one half, and `next` makes each from the one before.
template <class Next>
double DigitalSequence(long long n, long long scramble, Next next) {
    auto result = static_cast<Bits>(scramble);
    Bits direction = 0x80000000;
    for (auto rest = static_cast<Bits>(n); rest != 0; rest >>= 1, direction = next(direction)) {
        if (rest & 1) result ^= direction;
    }
    return result * 0x1p-32;
}

}  // namespace

double RandomUtilities::RadicalInverse(int n, int base) {
    if (base < 2) return 0;
    const double reciprocal = 1.0 / base;
    double result = 0;
    for (double place = reciprocal; n > 0; n /= base, place *= reciprocal) {
        result += n % base * place;
    }
    return result;
}

double RandomUtilities::RadicalInverse2(int n) { return n < 1 ? 0 : RandomVanDerCorput(n, 0); }

double RandomUtilities::RandomVanDerCorput(long long n, long long scramble) {
    return DigitalSequence(n, scramble, [](Bits v) { return v >> 1; });
}

double RandomUtilities::RandomSobol(long long n, long long scramble) {
    return DigitalSequence(n, scramble, [](Bits v) { return v ^ (v >> 1); });
}

double RandomUtilities::RandomLarcher(long long n, long long scramble) {
    return DigitalSequence(n, scramble, [](Bits v) { return v | (v >> 1); });
}

}  // namespace VEK::Objects
