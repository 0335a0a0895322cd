#pragma once

namespace VEK::Objects {

/// How two shapes lie to each other. For a member test, the first shape is the object itself.
enum EIntersectionResult : int {
    kDisjoint = 0,
    kCrossing = 1,  ///< the boundaries meet
    kFirstContainsSecond = 2,
    kSecondContainsFirst = 3
};

}  // namespace VEK::Objects
