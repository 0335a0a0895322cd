#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// Term `n` of some sequences that cover [0, 1) evenly.
class VEK_API RandomUtilities {
public:
    RandomUtilities() = delete;

    /// The digits of `n` mirrored behind the point. 0 for `n` below 1 and for a base below 2.
    static double RadicalInverse(int n, int base);
    static double RadicalInverse2(int n);

    /// Components of (0,2)-sequences, with the bits of `scramble` flipped in the result. Only the
    /// low 32 bits of each argument count.
    static double RandomVanDerCorput(long long n, long long scramble);
    static double RandomSobol(long long n, long long scramble);
    static double RandomLarcher(long long n, long long scramble);
};

}  // namespace VEK::Objects
