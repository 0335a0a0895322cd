#include "vek/memory/AMemoryScheduler.h"

namespace VEK::Objects {
namespace {

void Crawl(const FreeCrawlablesList& objects, float percent) {
    for (int index = 0; index < objects.Count();) {
        IFreeCrawlable* const object = objects[index];
        object->FreeCrawl(percent);
        // An object that has removed itself leaves its place to the next one.
        if (index < objects.Count() && objects[index] == object) ++index;
    }
}

}  // namespace

void AMemoryScheduler::Add(u64 key, IFreeCrawlable* object) {
    if (!object) return;
    FreeCrawlablesList& objects = mLists[key];
    if (!objects.Contains(object)) objects.Add(object);
}

void AMemoryScheduler::Remove(u64 key, IFreeCrawlable* object) {
    if (const auto found = mLists.find(key); found != mLists.end()) found->second.Remove(object);
}

void AMemoryScheduler::Reset() {
    // Unlike clear(), this also frees the buckets, whose allocator may be about to go.
    decltype(mLists)().swap(mLists);
}

void AMemoryScheduler::FreeCrawl(float percent) {
    for (const auto& [key, objects] : mLists) Crawl(objects, percent);
}

void AMemoryScheduler::DeviceFreeCrawl(u64 key, float percent) {
    if (const auto found = mLists.find(key); found != mLists.end()) Crawl(found->second, percent);
}

}  // namespace VEK::Objects
