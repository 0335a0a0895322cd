#include "vek/containers/ListOfStrings.h"

namespace VEK::Objects {

template class _ListBase<KString>;
template class _ArrayList<KString>;

}  // namespace VEK::Objects
