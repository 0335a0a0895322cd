#include "vek/primitives/ListOfPoints3D.h"

#include <climits>

namespace VEK::Objects {

template class _ListBase<vec3<float>, NoLifetime<vec3<float>>>;
template class _ListBase<vec3<double>, NoLifetime<vec3<double>>>;
template class _ArrayList<vec3<float>, NoLifetime<vec3<float>>>;
template class _ArrayList<vec3<double>, NoLifetime<vec3<double>>>;

template <class T>
ListOfPoints3D<T>::ListOfPoints3D(const ListOfPoints3D& other) : List() {
    for (const vec3<T>& point : other) {
        if (this->Add(point)) continue;
        // A copy that cannot be whole is empty, as any list's copy is.
        this->SetCapacity(0);
        return;
    }
}

template <class T>
bool ListOfPoints3D<T>::Append(int count, const vec3<T>* points) {
    if (count > this->Capacity() - this->Count()) {
        const int own = detail::IndexOfAddress(points, this->Data(), this->Count());
        if (count > INT_MAX - this->Capacity() || !this->SetCapacity(this->Capacity() + count)) {
            return false;
        }
        // A derived class's `SetCapacity` may give less room than asked, or drop points.
        if (count > this->Capacity() - this->Count() || own >= this->Count()) return false;
        if (own >= 0) points = this->Data() + own;
    }
    for (int i = 0; i < count; ++i) this->Add(points[i]);
    return true;
}

VEK_INSTANTIATE_PRECISIONS(ListOfPoints3D);

}  // namespace VEK::Objects
