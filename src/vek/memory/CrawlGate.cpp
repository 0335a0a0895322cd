/*
 * Moves the gate between three states by compare-and-swap, so a crawl's request and a visitor's
 * refusal cannot both win.
 */
#include "vek/memory/CrawlGate.h"

#include <thread>

#include "vek/platform/ProcessFence.h"

namespace VEK::Objects::detail {

CrawlGate::CrawlGate() : mCrawlFencesAll(Platform::CanFenceAllThreads()) {}

bool CrawlGate::TryClose() {
    if (mCrawling.exchange(true)) return false;
    mState = kAskedFor;
    const bool fenced = !mCrawlFencesAll || Platform::FenceAllThreads();
    // Fails when a visitor has put the state back to open since the request; Open then also clears
    // mCrawling for the next crawl.
    State expected = kAskedFor;
    if (fenced && mState.compare_exchange_strong(expected, kClosed)) return true;
    Open();
    return false;
}

void CrawlGate::Open() {
    mState = kOpen;
    mCrawling = false;
}

void CrawlGate::ReopenOrWait() {
    State state = kAskedFor;
    while (!mState.compare_exchange_strong(state, kOpen) && state == kClosed) {
        std::this_thread::yield();
        state = kAskedFor;
    }
}

}  // namespace VEK::Objects::detail
