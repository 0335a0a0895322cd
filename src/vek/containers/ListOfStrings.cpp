#include "vek/containers/ListOfStrings.h"

namespace VEK::Objects {

template class _ListBase<KString>;
template class _ArrayList<KString>;

ListOfStrings::~ListOfStrings() = default;

}  // namespace VEK::Objects
