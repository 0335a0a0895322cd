/*
 * Hands out its one primitive once, then null until Reset.
 */
#include "vek/primitives/APrimitiveIterator.h"

#include <utility>

namespace VEK::Objects {

APrimitive* SinglePrimitiveIterator::Next() {
    return std::exchange(mIsDone, true) ? nullptr : mPrimitive;
}

}  // namespace VEK::Objects
