// Builds the canonical primitives. This file reaches upwards: it alone in this folder may include
// the curves, surfaces and solids.

#include "vek/primitives/PrimitiveCache.h"

#include <array>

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

// Hands the curve back so that making it and setting its count fit in one expression. Null passes
// through untouched, which leaves the failed allocation for Initialize to notice.
template <class T>
Curve<T>* WithCount(Curve<T>* curve, int count) {
    if (curve) curve->SamplingCount(count);
    return curve;
}

// The surface counterpart of WithCount, with a separate count for each parameter direction.
template <class T>
Surface<T>* WithCounts(Surface<T>* surface, int countU, int countV) {
    if (surface) {
        surface->SamplingCountU(countU);
        surface->SamplingCountV(countV);
    }
    return surface;
}

/// Each function makes one shape of size 1 at the origin, or answers null when memory runs out.
template <class T>
struct Unit {
    static constexpr vec3<T> kOrigin{}, kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
    static constexpr T kOne = 1;

    // The box is the one shape here that keeps the sampling its constructor gives it.
    static APrimitive* NewBox() { return New<Box<T>>(kOrigin, kX, kY, kZ, kOne, kOne, kOne); }
    static APrimitive* NewSphere() { return WithCounts(New<Sphere<T>>(kOrigin, kOne), 32, 32); }
    // 32 samples go to U and 4 to V, and the cone below takes the same.
    static APrimitive* NewCylinder() {
        return WithCounts(New<Cylinder<T>>(kOrigin, kZ, kOne, kOne), 32, 4);
    }
    static APrimitive* NewCone() {
        return WithCounts(New<Cone<T>>(kOrigin, kZ, kOne, kOne), 32, 4);
    }
    static APrimitive* NewCircle() { return WithCount(New<Circle<T>>(kOrigin, kOne, kZ), 64); }
    static APrimitive* NewDisk() { return WithCounts(New<Disk<T>>(kOrigin, kOne, kZ), 32, 12); }
    static APrimitive* NewPlane() {
        return WithCounts(New<BoundedPlane<T>>(kOrigin, kX, kY, kZ), 4, 4);
    }
    static APrimitive* NewEllipse() {
        return WithCount(New<Ellipse<T>>(kOrigin, kX, kY, kOne, kOne), 64);
    }
};

// The makers share one function type whatever their precision, so the array can deduce its element
// type and its length from the list. A new shape needs both its float and its double maker here,
// or Initialize will not reach it.
constexpr std::array kPrototypeMakers = {&Unit<float>::NewBox,      &Unit<double>::NewBox,       //
                                         &Unit<float>::NewSphere,   &Unit<double>::NewSphere,    //
                                         &Unit<float>::NewCylinder, &Unit<double>::NewCylinder,  //
                                         &Unit<float>::NewCone,     &Unit<double>::NewCone,      //
                                         &Unit<float>::NewCircle,   &Unit<double>::NewCircle,    //
                                         &Unit<float>::NewDisk,     &Unit<double>::NewDisk,      //
                                         &Unit<float>::NewPlane,    &Unit<double>::NewPlane,     //
                                         &Unit<float>::NewEllipse,  &Unit<double>::NewEllipse};

}  // namespace

void PrimitiveCache::Initialize() {
    for (const auto make : kPrototypeMakers) {
        // Holds a reference for this turn of the loop, so the prototype stays alive while its name
        // is read and it is added.
        const AutoPtr prototype = make();
        // A shape that could not be allocated, or whose class has no name to be looked up by, is
        // left out, and the loop goes on to the others.
        if (prototype && prototype->Name()) Add(prototype->Name(), prototype);
    }
}

}  // namespace VEK::Objects
