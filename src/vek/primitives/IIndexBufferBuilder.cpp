/*
 * Defines the interface's destructor and instantiates its pointer lists here once, as the header
 * declares them extern.
 */
#include "vek/primitives/IIndexBufferBuilder.h"

namespace VEK::Objects {

IIndexBufferBuilder::~IIndexBufferBuilder() = default;

template class _ListBase<IIndexBufferBuilder*, NoLifetime<IIndexBufferBuilder*>>;
template class _ArrayList<IIndexBufferBuilder*, NoLifetime<IIndexBufferBuilder*>>;

}  // namespace VEK::Objects
