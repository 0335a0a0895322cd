/*
 * Defines the destructor and the pointer lists' single instantiation, which the header's extern
 * declarations rely on.
 */
#include "vek/primitives/IVertexBufferBuilder.h"

namespace VEK::Objects {

IVertexBufferBuilder::~IVertexBufferBuilder() = default;

template class _ListBase<IVertexBufferBuilder*, NoLifetime<IVertexBufferBuilder*>>;
template class _ArrayList<IVertexBufferBuilder*, NoLifetime<IVertexBufferBuilder*>>;

}  // namespace VEK::Objects
