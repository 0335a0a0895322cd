/*
 * Forwards each call unchanged to the wrapped builder, which keeps all the indices and the count.
 * Calls that can refuse to change the storage pass their answer through `Note`, which returns it
 * as it came and latches a false one. Nothing here resets that flag, so
 * `WatchedBuilders::IsBroken` can ask once after many calls whose answers were ignored.
 */
#include "vek/primitives/detail/WatchedIndexBuilder.h"

namespace VEK::Objects::detail {

void WatchedIndexBuilder::SetPrimitiveType(EPrimitiveType type) { mWatched.SetPrimitiveType(type); }

EPrimitiveType WatchedIndexBuilder::PrimitiveType() const { return mWatched.PrimitiveType(); }

int WatchedIndexBuilder::Capacity() const { return mWatched.Capacity(); }

bool WatchedIndexBuilder::SetCapacity(int capacity) { return Note(mWatched.SetCapacity(capacity)); }

bool WatchedIndexBuilder::Reserve(int start, int count) {
    // A refused reservation counts as a refusal even if no index is written afterwards.
    return Note(mWatched.Reserve(start, count));
}

bool WatchedIndexBuilder::AddTriangle(unsigned a, unsigned b, unsigned c) {
    return Note(mWatched.AddTriangle(a, b, c));
}

bool WatchedIndexBuilder::AddIndex(unsigned index) { return Note(mWatched.AddIndex(index)); }

bool WatchedIndexBuilder::AddIndices(int start, int count, const unsigned short* source,
                                     unsigned base) {
    return Note(mWatched.AddIndices(start, count, source, base));
}

bool WatchedIndexBuilder::AddIndices(int start, int count, const unsigned* source, unsigned base) {
    return Note(mWatched.AddIndices(start, count, source, base));
}

bool WatchedIndexBuilder::SetIndices(int at, int start, int count, const unsigned short* source,
                                     unsigned base) {
    return Note(mWatched.SetIndices(at, start, count, source, base));
}

bool WatchedIndexBuilder::SetIndices(int at, int start, int count, const unsigned* source,
                                     unsigned base) {
    return Note(mWatched.SetIndices(at, start, count, source, base));
}

// Empties the wrapped builder but keeps an earlier refusal on record.
void WatchedIndexBuilder::Clear() { mWatched.Clear(); }

int WatchedIndexBuilder::IndexCount() const { return mWatched.IndexCount(); }

unsigned short* WatchedIndexBuilder::Indices16(unsigned short at) { return mWatched.Indices16(at); }

unsigned* WatchedIndexBuilder::Indices32(int at) { return mWatched.Indices32(at); }

unsigned WatchedIndexBuilder::Index(int at) const { return mWatched.Index(at); }

// Returns nothing, so a write that has no effect goes unnoticed.
void WatchedIndexBuilder::SetIndex(int at, unsigned index) { mWatched.SetIndex(at, index); }

void* WatchedIndexBuilder::IndexData() { return mWatched.IndexData(); }

// A false answer here describes the indices and refuses nothing, so it bypasses `Note`.
bool WatchedIndexBuilder::Fits16Bit() const { return mWatched.Fits16Bit(); }

}  // namespace VEK::Objects::detail
