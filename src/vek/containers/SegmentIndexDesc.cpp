#include "vek/containers/SegmentIndexDesc.h"

namespace VEK::Objects {

template class _ListBase<SegmentIndexDesc>;
template class _ArrayList<SegmentIndexDesc>;

SegmentIndexDescList::~SegmentIndexDescList() = default;

}  // namespace VEK::Objects
