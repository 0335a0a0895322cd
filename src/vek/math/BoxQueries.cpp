/*
 * Checks corner and axis numbers for `BoxQueries`, whose methods substitute a zero or the minimum
 * corner when the answer is false.
 */
#include "vek/math/BoxQueries.h"

#include "vek/core/ObjModel.h"

namespace VEK::Objects::detail {

bool CheckBoxCorner(int corner) {
    if (corner >= 0 && corner < 8) return true;
    ObjModel::Error(L"box index out of range");
    return false;
}

bool CheckBoxAxis(int axis) {
    if (axis >= 0 && axis < 3) return true;
    ObjModel::Error(L"axis index out of range");
    return false;
}

}  // namespace VEK::Objects::detail
