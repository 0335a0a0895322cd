/*
 * Instantiates the `int` list templates that the header declares `extern`, so including files can
 * link to them.
 */
#include "vek/containers/ListOfInts.h"

namespace VEK::Objects {

template class _ListBase<int>;
template class _ArrayList<int>;

}  // namespace VEK::Objects
