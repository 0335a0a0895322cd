#include "vek/containers/IndexQuickSorter.h"

#include <algorithm>
#include <utility>

#include "vek/memory/SmallBuffer.h"

namespace VEK::Objects {

int AIndexQuickSorter::Compare(int i, int j) { return i == j ? 1 : 0; }

AIndexQuickSorter::~AIndexQuickSorter() = default;

bool AIndexQuickSorter::Sort(int count, int* indices) {
    if (count < 2) return true;
    if (!indices) return false;
    // The ranges waiting on the stack are disjoint and each holds two entries or more, so `count`
    // places hold all their bounds.
    SmallBuffer<int> stack(count, SmallBuffer<int>::ForOverwrite());
    SmallBuffer<int> buffer(count, SmallBuffer<int>::ForOverwrite());
    if (!stack || !buffer) return false;

    int top = 0;
    const auto push = [&](int low, int high) {
        stack[top++] = low;
        stack[top++] = high;
    };
    push(0, count - 1);
    // Every range fixes at least one entry, so the limit never cuts a sort short.
    for (int round = 0; round < count && top > 0; ++round) {
        const int high = stack[--top];
        const int low = stack[--top];
        if (high <= low) continue;
        if (high == low + 1) {
            if (Compare(indices[low], indices[high]) > 0) std::swap(indices[low], indices[high]);
            continue;
        }
        const int place =
            Partition(indices, buffer.Data(), low, high, ChoosePivot(indices, low, high));
        if (low < place - 1) push(low, place - 1);
        // Pushed last, the upper part is taken first.
        if (place + 1 < high) push(place + 1, high);
    }
    return true;
}

int AIndexQuickSorter::ChoosePivot(const int* indices, int low, int high) {
    if (high - low <= 4) return low;
    // The median of the first, middle and last entries, when the first is not it.
    const int middle = (low + high) / 2;
    const int order = Compare(indices[low], indices[middle]);
    if (order != Compare(indices[low], indices[high])) return low;
    return Compare(indices[middle], indices[high]) == order ? middle : high;
}

int AIndexQuickSorter::Partition(int* indices, int* buffer, int low, int high, int pivot) {
    int below = low;
    int above = high;
    for (int place = low; place <= high; ++place) {
        if (place == pivot) continue;
        const int entry = indices[place];
        if (Compare(entry, indices[pivot]) < 0) {
            buffer[below++] = entry;
        } else {
            buffer[above--] = entry;
        }
    }
    buffer[below] = indices[pivot];
    std::copy(buffer + low, buffer + high + 1, indices + low);
    return below;
}

template <class T>
int NumberTableQuickSorter<T>::Compare(int i, int j) {
    const T a = mTable->Value(i);
    const T b = mTable->Value(j);
    return (a > b) - (b > a);
}

template class NumberTableQuickSorter<int>;
template class NumberTableQuickSorter<float>;

}  // namespace VEK::Objects
