/*
 * Interns texts: each is hashed into a `Key`, looked up, and on a miss looked up again under the
 * exclusive lock before it is added. `Fill` copies the text into the table's `TextStore` and
 * completes the string object. The wide table reads without a lock, so its writers must finish a
 * string before a release store makes it reachable. The narrow table guards its bins with a shared
 * lock instead, which lets `SetBinCount` relink them. Strings stay put until the table is
 * destroyed, so returned pointers outlive the lock.
 */
#include "vek/strings/UniqueStringTable.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <utility>

#include "vek/memory/New.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/detail/Text.h"

namespace VEK::Objects {

// Both tables

template <class T>
struct BasicStringTable<T>::Key : detail::HashedLength {
    // One pass over the text yields both hash and length. The key only borrows the text, which
    // must outlast the lookup.
    explicit Key(const T* terminated)
        : HashedLength(detail::HashText(terminated)), text(terminated) {}

    const T* text;
};

template <class T>
bool BasicStringTable<T>::Matches(const String& string, const Key& key) {
    // Equal hashes do not prove equal texts: "ab" and "bC" both give 3105 and have length 2, so
    // the characters decide. The length test comes first to keep `memcmp` inside both texts.
    return string.mHash.load(std::memory_order_relaxed) == key.hash &&
           string.GetLen() == key.length &&
           std::memcmp(string.mBuffer, key.text, key.length * sizeof(T)) == 0;
}

template <class T>
template <class Element>
Element* BasicStringTable<T>::Allocate(size_t count) {
    auto* const elements =
        static_cast<Element*>(detail::AllocateTableMemory(mMemory, count * sizeof(Element)));
    // The block arrives raw; constructing the elements sets the null links and buffers that mark
    // buckets and bins as empty.
    if (elements) std::uninitialized_default_construct_n(elements, count);
    return elements;
}

template <class T>
bool BasicStringTable<T>::Fill(String& string, const Key& key) {
    // `mLength` is an `int`, so a longer text is refused before it takes any memory. Each failure
    // here leaves the string untouched, and a bucket's head thus still reads as empty.
    if (std::cmp_greater(key.length, std::numeric_limits<int>::max())) return false;
    const T* const copy = mTexts.Add({key.text, key.length});
    if (!copy) return false;

    string.mLength = static_cast<int>(key.length);
    string.mHash.store(key.hash, std::memory_order_relaxed);
    // The buffer comes last: it tells readers without a lock that a bucket's head is complete.
    std::atomic_ref(string.mBuffer).store(copy, std::memory_order_release);
    return true;
}

template <class T>
auto BasicStringTable<T>::Intern(const T* text) -> String* {
    if (!text) return nullptr;
    Table& table = static_cast<Table&>(*this);
    const Key key(text);
    String* const known = table.Find(key);
    return known ? known : table.InternImp(key);
}

template <class T>
auto BasicStringTable<T>::Intern(const KString& text) -> String* {
    return Intern(detail::TextAs<T, wchar_t>(text).Text());
}

template <class T>
auto BasicStringTable<T>::CreateUniqueName(const T* name) -> String* {
    String* const stem = Intern(name);
    if (!stem) return nullptr;
    // A number is used up only by a name that was made. Where another thread has taken the number
    // meanwhile, the next one is tried.
    int number = stem->mUseCount.load(std::memory_order_relaxed);
    for (;;) {
        const KStringOf<T> composed = KStringOf<T>(name) + T('_') + number;
        String* const unique = composed.IsOK() ? Intern(composed.Buffer()) : nullptr;
        if (!unique) return nullptr;
        // If two threads both read 0 for "Box", both intern "Box_0" and get the same string, but
        // one exchange succeeds. The other reloads `number` as 1 and goes on to "Box_1". A
        // spurious failure merely repeats the same name.
        if (stem->mUseCount.compare_exchange_weak(number, number + 1, std::memory_order_relaxed)) {
            return unique;
        }
    }
}

template <class T>
auto BasicStringTable<T>::CreateUniqueName(const KString& name) -> String* {
    return CreateUniqueName(detail::TextAs<T, wchar_t>(name).Text());
}

template <class T>
auto BasicStringTable<T>::operator[](const T* text) const -> String* {
    return static_cast<const Table&>(*this).Find(Key(detail::OrEmpty(text)));
}

template <class T>
auto BasicStringTable<T>::operator[](const KString& text) const -> String* {
    return (*this)[detail::TextAs<T, wchar_t>(text).Text()];
}

template class BasicStringTable<wchar_t>;
template class BasicStringTable<char>;

// The wide table

/// A head whose buffer is null is an empty bucket. Writers publish a head by its buffer and any
/// other node by the link to it, so a reader never meets one that is half filled.
struct UniqueStringTable::InternNode {
    UString string;
    std::atomic<InternNode*> next = nullptr;
};

// The base is constructed first, so `Allocate` already knows which memory to use. A null result is
// tolerated, and `AddString` tries again.
UniqueStringTable::UniqueStringTable(detail::TableMemory memory, int blockSize)
    : BasicStringTable(memory, blockSize), mHeads(Allocate<InternNode>(kBucketCount)) {}

auto UniqueStringTable::Heads() const -> InternNode* {
    return std::atomic_ref(const_cast<InternNode*&>(mHeads)).load(std::memory_order_acquire);
}

UniqueStringTable::~UniqueStringTable() {
    if (!mHeads) return;
    for (InternNode& head : std::span(mHeads, kBucketCount)) {
        // Only the chained nodes are blocks of their own; the heads share one array, which is
        // destroyed and given back as a whole below. `next` is read before its node is deleted.
        for (InternNode* node = head.next; node;) DeleteObject(std::exchange(node, node->next));
    }
    std::destroy_n(mHeads, kBucketCount);
    VEKDelete(mHeads);
}

UString* UniqueStringTable::Find(const Key& key) const {
    InternNode* const heads = Heads();
    if (!heads) return nullptr;
    InternNode* node = &heads[key.hash % kBucketCount];
    // The first string of a bucket goes into its head, so an empty head means that nothing is
    // chained behind it. This acquire pairs with the release in `Fill` and makes the head's length
    // and hash visible.
    if (!std::atomic_ref(node->string.mBuffer).load(std::memory_order_acquire)) return nullptr;
    for (; node; node = node->next.load(std::memory_order_acquire)) {
        if (Matches(node->string, key)) return &node->string;
    }
    return nullptr;
}

UString* UniqueStringTable::InternImp(const Key& key) {
    const std::lock_guard lock(mMutex);
    // Another thread may have added the text between the caller's unlocked miss and this lock.
    // Without the second look, one text could get two strings and comparing by pointer would
    // break.
    UString* const raced = Find(key);
    return raced ? raced : AddString(key);
}

UString* UniqueStringTable::AddString(const Key& key) {
    InternNode* heads = Heads();
    if (!heads) {
        // The constructor had no memory for the heads: they are taken at the first string that
        // needs them, and published whole, as a head is by its buffer.
        heads = Allocate<InternNode>(kBucketCount);
        if (!heads) return nullptr;
        std::atomic_ref(mHeads).store(heads, std::memory_order_release);
    }
    InternNode& head = heads[key.hash % kBucketCount];
    // A plain read is enough here, since buffers are written only under the lock that the caller
    // holds.
    if (!head.string.Buffer()) return Fill(head.string, key) ? &head.string : nullptr;

    Owned<InternNode> node(Allocate<InternNode>(1));
    if (!node || !Fill(node->string, key)) return nullptr;
    // The new node goes right behind the head, which is fixed in its array: A, C becomes A, B, C.
    // Its own link must be set before the release store below, or a reader could lose the rest of
    // the chain.
    node->next.store(head.next.load(std::memory_order_relaxed), std::memory_order_relaxed);
    head.next.store(node.get(), std::memory_order_release);
    return &node.release()->string;
}

// The narrow table

struct UniqueStringTableA::Entry final : UStringA {
    Entry* next = nullptr;
};

/// The strings link themselves into their bin, so moving one to another bin cannot fail.
struct UniqueStringTableA::Bin {
    void Push(Entry* entry) { entry->next = std::exchange(first, entry); }
    Entry* Pop() { return first ? std::exchange(first, first->next) : nullptr; }

    Entry* first = nullptr;
};

UniqueStringTableA::UniqueStringTableA(detail::TableMemory memory, int binCount, int blockSize)
    : BasicStringTable(memory, blockSize) {
    // Without memory the count is kept, and the bins are taken at the first string.
    if (binCount >= 1 && !SetBinCount(binCount)) mBinCount = binCount;
}

UniqueStringTableA::~UniqueStringTableA() {
    for (Bin& bin : Bins()) {
        while (Entry* const entry = bin.Pop()) delete entry;
    }
    VEKDelete(mBins);
}

bool UniqueStringTableA::SetBinCount(int count) {
    if (count < 1) return false;
    const std::lock_guard lock(mMutex);
    // A matching count is not enough: a table that kept its count but got no bins must still
    // allocate them here.
    if (count == mBinCount && mBins) return true;
    Bin* const bins = Allocate<Bin>(static_cast<size_t>(count));
    if (!bins) return false;

    // Taken before the members change, because `Bins` reads them, while `BinOf` in the loop must
    // already see the new ones. Going from 257 bins to 10 moves "ab", hash 3105, from bin 21 to
    // bin 5. The entries keep their addresses.
    const std::span previous = Bins();
    mBins = bins;
    mBinCount = count;
    for (Bin& bin : previous) {
        while (Entry* const entry = bin.Pop()) BinOf(entry->FastHash()).Push(entry);
    }
    VEKDelete(previous.data());
    return true;
}

int UniqueStringTableA::BinCount() const {
    const std::shared_lock lock(mMutex);
    return mBinCount;
}

int UniqueStringTableA::Count() const {
    const std::shared_lock lock(mMutex);
    return mCount;
}

int UniqueStringTableA::Count(int bin) const {
    const std::shared_lock lock(mMutex);
    if (bin < 0 || bin >= mBinCount || !mBins) return 0;
    int count = 0;
    for (const Entry* entry = mBins[bin].first; entry; entry = entry->next) ++count;
    return count;
}

std::span<UniqueStringTableA::Bin> UniqueStringTableA::Bins() const {
    return {mBins, mBins ? static_cast<size_t>(mBinCount) : 0};
}

UniqueStringTableA::Bin& UniqueStringTableA::BinOf(unsigned hash) const {
    // Needs bins and a count of at least 1, which callers check first; otherwise this would divide
    // by zero.
    return mBins[hash % static_cast<unsigned>(mBinCount)];
}

UStringA* UniqueStringTableA::Scan(const Key& key) const {
    if (!mBins) return nullptr;
    Entry* entry = BinOf(key.hash).first;
    while (entry && !Matches(*entry, key)) entry = entry->next;
    return entry;
}

UStringA* UniqueStringTableA::Find(const Key& key) const {
    const std::shared_lock lock(mMutex);
    return Scan(key);
}

UStringA* UniqueStringTableA::InternImp(const Key& key) {
    const std::lock_guard lock(mMutex);
    // Calls `Scan` and not `Find`, which would wait forever for the lock already held here.
    UStringA* const raced = Scan(key);
    return raced ? raced : AddString(key);
}

UStringA* UniqueStringTableA::AddString(const Key& key) {
    if (!mBins && mBinCount >= 1) mBins = Allocate<Bin>(static_cast<size_t>(mBinCount));
    if (!mBins) return nullptr;
    Owned<Entry> entry(Allocate<Entry>(1));
    // `Owned` gives the entry back if the text cannot be stored. It joins its bin and the count
    // only once complete.
    if (!entry || !Fill(*entry, key)) return nullptr;
    BinOf(key.hash).Push(entry.get());
    ++mCount;
    return entry.release();
}

}  // namespace VEK::Objects
