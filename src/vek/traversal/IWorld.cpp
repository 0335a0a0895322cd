/*
 * Defines the static object count and the destructor of the scene interface.
 */
#include "vek/traversal/IWorld.h"

namespace VEK::Objects {

int IWorld::mNetObjectCount = 0;

IWorld::~IWorld() = default;

}  // namespace VEK::Objects
