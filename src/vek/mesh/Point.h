#pragma once

#include "vek/mesh/PointPrimitive.h"

namespace VEK::Objects {

/// A single position as a primitive.
template <class T>
class VEK_API Point : public detail::PointPrimitive<T>, public NetObjectCountImpl<Point<T>> {
    VEK_IDENTITY(Point, APrimitive)
    VEK_LIVE_COUNT()

public:
    /// At the origin.
    Point() = default;
    explicit Point(const vec3<T>& position) : mPosition(position) {}
    Point(T x, T y, T z) : mPosition(x, y, z) {}

    /// Copying and assigning take the position and nothing else.
    Point(const Point& other) : Point(other.mPosition) {}
    Point& operator=(const Point& other);
    ~Point() override = default;

    /// Whether every coordinate differs by less than `kTolerance`.
    bool operator==(const Point& other) const;

    SBox3 BoundingBox() const override;

    /// The position.
    vec3<double> GeometryOffset() const override { return vec3<double>(mPosition); }

private:
    vec3<T> mPosition;
};

VEK_EXTERN_PRECISIONS(Point);

}  // namespace VEK::Objects
