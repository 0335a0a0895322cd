/*
 * Converts incoming float positions to the list's precision and appends or overwrites them there.
 * Appending ends in Store, which also moves the current vertex; the Set methods change a vertex
 * only after HasVertex has accepted its index. Some bulk methods go through the virtual
 * AddPosition, so a derived class's override sees those vertices too.
 */
#include "vek/primitives/PositionBufferBuilder.h"

namespace VEK::Objects {

template <class T>
void PositionBufferBuilder<T>::AddPosition(float x, float y, float z) {
    Store({x, y, z});
}

template <class T>
void PositionBufferBuilder<T>::AddPosition(const vec3<float>& position) {
    Store(position);
}

template <class T>
void PositionBufferBuilder<T>::AddPositions(int count, const vec3<float>* positions) {
    // Calls Store directly, so an override of AddPosition is not called for these.
    for (int i = 0; i < count; ++i) Store(positions[i]);
    // Matters for a count of 0: the last vertex still becomes current, or -1 in an empty list.
    mCurrent = mPoints->Count() - 1;
}

template <class T>
void PositionBufferBuilder<T>::AddVertex(const vec3<float>& position) {
    AddPosition(position);
}

template <class T>
void PositionBufferBuilder<T>::AppendVertex(const vec3<float>& position) {
    AddPosition(position);
    mCurrent = mPoints->Count() - 1;
}

template <class T>
void PositionBufferBuilder<T>::AddVertices(int count, const vec3<float>* positions) {
    AddPositions(count, positions);
}

template <class T>
void PositionBufferBuilder<T>::AppendVertices(int count, const vec3<float>* positions) {
    for (int i = 0; i < count; ++i) AddPosition(positions[i]);
}

template <class T>
void PositionBufferBuilder<T>::SetPositions(int start, int count, const float* xyz) {
    // The 64-bit counter keeps `start + i` from overflowing an int.
    for (i64 i = 0; i < count; ++i, xyz += 3) {
        OverwriteOrAppend(start + i, {xyz[0], xyz[1], xyz[2]});
    }
}

template <class T>
void PositionBufferBuilder<T>::SetPositions(int start, int count, const vec3<float>* positions) {
    for (i64 i = 0; i < count; ++i) OverwriteOrAppend(start + i, positions[i]);
}

template <class T>
void PositionBufferBuilder<T>::SetPosition(float x, float y, float z) {
    SetPosition(vec3<float>(x, y, z));
}

template <class T>
void PositionBufferBuilder<T>::SetPosition(const vec3<float>& position) {
    if (HasVertex(mCurrent)) mPoints->Data()[mCurrent] = vec3<T>(position);
}

template <class T>
vec3<float> PositionBufferBuilder<T>::Position() const {
    return HasVertex(mCurrent) ? vec3<float>(mPoints->Data()[mCurrent]) : vec3<float>();
}

template <class T>
void PositionBufferBuilder<T>::Store(const vec3<float>& position) {
    mPoints->Add(vec3<T>(position));
    // Taken from the count, so after a dropped position the current vertex is the last one that
    // fitted.
    mCurrent = mPoints->Count() - 1;
}

template <class T>
void PositionBufferBuilder<T>::OverwriteOrAppend(i64 index, const vec3<float>& position) {
    if (HasVertex(index)) {
        mPoints->Data()[index] = vec3<T>(position);
    } else if (index >= 0) {
        // An index past the end is not kept: the position goes to the end. With 4 vertices, start
        // 2 and count 4 overwrite 2 and 3 and append two; start 10 appends from 4 on. Negative
        // indices are skipped.
        AddPosition(position);
    }
}

VEK_INSTANTIATE_PRECISIONS(PositionBufferBuilder);

}  // namespace VEK::Objects
