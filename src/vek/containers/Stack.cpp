#include "vek/containers/Stack.h"

namespace VEK::Objects {

template class _Stack<int>;
template class _Stack<float>;
template class _Stack<void*>;
template class _Stack<char*>;
template class _Stack<wchar_t*>;
template class _Stack<KString*>;

}  // namespace VEK::Objects
