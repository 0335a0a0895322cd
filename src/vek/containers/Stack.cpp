#include "vek/containers/Stack.h"

namespace VEK::Objects {

template class _Stack<int>;
template class _Stack<float>;
template class _Stack<void*>;
template class _Stack<char*>;
template class _Stack<wchar_t*>;
template class _Stack<KString*>;

StackOfInts::~StackOfInts() = default;
StackOfFloats::~StackOfFloats() = default;
StackOfObjects::~StackOfObjects() = default;
StackOfCharAPtrs::~StackOfCharAPtrs() = default;
StackOfCharPtrs::~StackOfCharPtrs() = default;
StackOfStrings::~StackOfStrings() = default;

}  // namespace VEK::Objects
