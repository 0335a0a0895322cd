#pragma once

#include <atomic>

namespace VEK::Objects::detail {

/// Lets a crawl have an allocator to itself, while the threads that use the allocator take no lock
/// and write nothing that they share.
///
/// A thread raises its own flag and then looks at the gate. A crawl asks for the gate and then
/// looks at every flag. With a fence between the two steps on both sides, at least one sees the
/// other; where the system allows, the crawl pays for both fences. A thread that meets a crawl
/// which is still asking turns it away, so a thread only ever waits while a crawl counts and
/// unlinks.
class CrawlGate {
public:
    /// A thread's stay in the allocator. `flag` is the thread's own; stays do not nest.
    class Visit {
    public:
        Visit(CrawlGate& gate, std::atomic<bool>& flag) : mFlag(flag) {
            if (gate.mCrawlFencesAll) [[likely]] {
                mFlag.store(true, std::memory_order_relaxed);
                std::atomic_signal_fence(std::memory_order_seq_cst);
            } else {
                mFlag.store(true, std::memory_order_seq_cst);
            }
            if (gate.mState != kOpen) [[unlikely]] {
                gate.ReopenOrWait();
            }
        }

        ~Visit() { mFlag.store(false, std::memory_order_release); }

        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        std::atomic<bool>& mFlag;
    };

    CrawlGate();

    /// Never waits. After true, and until `Open`, no new visit gets in, and every earlier one that
    /// has not ended shows in its flag.
    bool TryClose();
    void Open();

private:
    enum State { kOpen, kAskedFor, kClosed };

    void ReopenOrWait();

    const bool mCrawlFencesAll;
    std::atomic<State> mState = kOpen;
    std::atomic<bool> mCrawling = false;  ///< keeps a second crawl from renewing a refused request
};

}  // namespace VEK::Objects::detail
