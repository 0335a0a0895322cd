#pragma once

#include <array>

#include "vek/core/NetObjectCount.h"
#include "vek/surfaces/APlaneSetBase.h"

namespace VEK::Objects {

class ALocale;

/// A plane set with its planes. All eight exist whatever the count, and start as x = 0.
template <class T>
class VEK_API XPlaneSet : public APlaneSetBase, public NetObjectCountImpl<XPlaneSet<T>> {
    VEK_IDENTITY(XPlaneSet, APlaneSetBase)
    VEK_LIVE_COUNT()

public:
    XPlaneSet() : XPlaneSet(0, nullptr) {}
    /// The first `count` of `planes`, as many as fit, all enabled. Null stands for default planes.
    XPlaneSet(int count, const XPlane<T>* planes);

    /// A copy has neither the device planes nor the scene stamp of `other`. From a set of the other
    /// precision, each plane takes its coefficients alone.
    XPlaneSet(const XPlaneSet& other) : XPlaneSet(static_cast<const APlaneSetBase&>(other)) {}
    XPlaneSet(const APlaneSetBase& other);

    /// Copies the scene stamp too, and takes the device planes away from the source.
    XPlaneSet& operator=(const XPlaneSet&) = default;
    ~XPlaneSet() override = default;

    /// An index outside the eight refers to a spare plane.
    XPlane<T>& Plane(int index);
    const XPlane<T>& Plane(int index) const;

    XPlane<T>* Planes() { return mPlanes.data(); }
    const XPlane<T>* Planes() const { return mPlanes.data(); }

    /// `XPlane::FarthestCorner` for each plane in use. The first call works them out; after that, a
    /// plane that changes or comes into use needs `UpdateFarthestCorner`.
    const int* FarthestCorners() const;
    void UpdateFarthestCorner(int index);

    /// A new set, the caller's own, with these planes carried from the coordinates of one locale to
    /// those of another. A null locale is the world. Null when memory runs out.
    XPlaneSet<float>* TransformLocale(const ALocale* from, const ALocale* to) const;

private:
    friend APlaneSetBase;

    /// The new set of `CombinePlanes`.
    static XPlaneSet* Joined(const APlaneSetBase& first, const APlaneSetBase& second);

    std::array<XPlane<T>, kMaxPlanes> mPlanes;
};

VEK_EXTERN_PRECISIONS(XPlaneSet);

}  // namespace VEK::Objects
