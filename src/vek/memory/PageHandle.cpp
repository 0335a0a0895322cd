/*
 * Defines the object counters and decides when a page handle counts as set.
 */
#include "vek/memory/PageHandle.h"

namespace VEK::Objects {

int PageHandle::mNetObjectCount = 0;
int APageableData::mNetObjectCount = 0;

// Either field suffices: page -1 with size 0 is valid.
bool PageHandle::IsValid() const { return PageID() != kUnset || mSize != kUnset; }

void PageHandle::Invalidate() {
    mPageID = static_cast<unsigned>(kUnset);
    mSize = kUnset;
}

APageableData::~APageableData() = default;

}  // namespace VEK::Objects
