#pragma once

#include <atomic>

namespace VEK::Objects::detail {

/// A list that only grows, and so can be walked while other threads add to it, which oneTBB's
/// containers cannot. It links its members through their field `older` and does not own them.
template <class Member>
class Roster {
public:
    void Enrol(Member& member) {
        member.older = Newest();
        while (!mNewest.compare_exchange_weak(member.older, &member)) {
        }
    }

    /// Null while the list is empty.
    Member* Newest() const { return mNewest; }

private:
    std::atomic<Member*> mNewest = nullptr;
};

}  // namespace VEK::Objects::detail
