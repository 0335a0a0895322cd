// Builds the canonical primitives. This file reaches upwards: it alone in this folder may include
// the curves, surfaces and solids.

#include "vek/primitives/PrimitiveCache.h"

#include "vek/curves/Circle.h"
#include "vek/curves/Ellipse.h"
#include "vek/memory/New.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cone.h"
#include "vek/solids/Cylinder.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"

namespace VEK::Objects {
namespace {

template <class T>
Curve<T>* WithCount(Curve<T>* curve, int count) {
    if (curve) curve->SamplingCount(count);
    return curve;
}

template <class T>
Surface<T>* WithCounts(Surface<T>* surface, int countU, int countV) {
    if (surface) {
        surface->SamplingCountU(countU);
        surface->SamplingCountV(countV);
    }
    return surface;
}

template <class T>
void AddPrototypes(PrimitiveCache& cache) {
    const auto add = [&cache](const AutoPtr<APrimitive>& prototype) {
        if (prototype && prototype->Name()) cache.Add(prototype->Name(), prototype);
    };
    constexpr vec3<T> kOrigin, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
    constexpr T kUnit = 1;

    add(New<Box<T>>(kOrigin, kX, kY, kZ, kUnit, kUnit, kUnit));
    add(WithCounts(New<Sphere<T>>(kOrigin, kUnit), 32, 32));
    add(WithCounts(New<Cylinder<T>>(kOrigin, kZ, kUnit, kUnit), 32, 4));
    add(WithCounts(New<Cone<T>>(kOrigin, kZ, kUnit, kUnit), 32, 4));
    add(WithCount(New<Circle<T>>(kOrigin, kUnit, kZ), 64));
    add(WithCounts(New<Disk<T>>(kOrigin, kUnit, kZ), 32, 12));
    add(WithCounts(New<BoundedPlane<T>>(kOrigin, kX, kY, kZ), 4, 4));
    add(WithCount(New<Ellipse<T>>(kOrigin, kX, kY, kUnit, kUnit), 64));
}

}  // namespace

void PrimitiveCache::Initialize() {
    AddPrototypes<float>(*this);
    AddPrototypes<double>(*this);
}

}  // namespace VEK::Objects
