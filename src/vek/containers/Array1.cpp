/*
 * Gives the array templates that the header declares extern their one instantiation, and defines
 * the derived classes' destructors out of line, one for each element type.
 */
#include "vek/containers/Array1.h"

namespace VEK::Objects {

template class _Array1<int>;
template class _Array1<short>;
template class _Array1<float>;
template class _Array1<void*>;
template class _Array1<wchar_t*>;
template class _Array1<KString*>;

ArrayOfInts::~ArrayOfInts() = default;
ArrayOfShorts::~ArrayOfShorts() = default;
ArrayOfFloats::~ArrayOfFloats() = default;
ArrayOfObjects::~ArrayOfObjects() = default;
ArrayOfCharPtrs::~ArrayOfCharPtrs() = default;
ArrayOfStrings::~ArrayOfStrings() = default;

}  // namespace VEK::Objects
