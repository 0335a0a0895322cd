#pragma once

#include "vek/containers/ArrayList.h"

namespace VEK::Objects {

/// Three indices that a host uses to address a segment; -1 stands for none.
struct VEK_API SegmentIndexDesc {
    SegmentIndexDesc() = default;
    SegmentIndexDesc(int first, int second, int third)
        : first(first), second(second), third(third) {}

    bool operator==(const SegmentIndexDesc&) const = default;

    int first = -1;
    int second = -1;
    int third = -1;
};

extern template class _ListBase<SegmentIndexDesc>;
extern template class _ArrayList<SegmentIndexDesc>;

class VEK_API SegmentIndexDescList : public _ArrayList<SegmentIndexDesc> {
public:
    ~SegmentIndexDescList() override;
};

}  // namespace VEK::Objects
