#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <span>

namespace VEK::Objects::Testing {

/// Text with no terminator, whose last unit ends where the readable memory ends: a read past it
/// faults. Null when the pages cannot be had.
template <class Char>
class UnendedText {
public:
    explicit UnendedText(std::span<const Char> units) {
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* const pages =
            mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return;
        mPages = static_cast<char*>(pages);
        mSize = 2 * page;
        if (mprotect(mPages + page, page, PROT_NONE) != 0) return;
        Char* const start = reinterpret_cast<Char*>(mPages + page) - units.size();
        std::ranges::copy(units, start);
        mText = start;
    }
    ~UnendedText() {
        if (mPages) munmap(mPages, mSize);
    }
    UnendedText(const UnendedText&) = delete;
    UnendedText& operator=(const UnendedText&) = delete;

    const Char* Text() const { return mText; }

private:
    char* mPages = nullptr;
    size_t mSize = 0;
    const Char* mText = nullptr;
};

}  // namespace VEK::Objects::Testing
