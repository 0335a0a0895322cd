#pragma once

#include "vek/math/Constants.h"
#include "vek/math/Vector.h"
#include "vek/memory/SmallBuffer.h"
#include "vek/platform/Export.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects {

/// An angle, held as its cosine and sine.
template <class T>
struct VEK_API Angle {
    T cos = 1;
    T sin = 0;

    /// One turn is 2 pi. Exact at every quarter turn, and finite for any finite number of turns.
    static Angle FromTurns(double turns);
};

/// The unit vector at `longitude` about the z axis and `latitude` down from the +z pole.
template <class T>
constexpr vec3<T> SphericalDirection(const Angle<T>& longitude, const Angle<T>& latitude) {
    return {longitude.cos * latitude.sin, longitude.sin * latitude.sin, latitude.cos};
}

/// `count` evenly spaced angles, for a fraction of the cost of a sine and a cosine each.
///
/// The first and the last lie exactly on the ends of the range; a single angle is the first. Where
/// the range is one or more whole turns, to within `kTolerance`, the last is a copy of the first,
/// so a seam closes exactly. When memory runs out the table is empty and tests false.
template <class T>
class VEK_API AngleTable {
public:
    /// From `first` to `last`, in radians. A negative count gives no angles.
    AngleTable(double first, double last, int count);
    /// Over `interval`, where the parameter 1 stands for `sweep` radians.
    AngleTable(const ParamInterval<T>& interval, double sweep, int count);

    explicit operator bool() const { return static_cast<bool>(mAngles); }

    int Count() const { return static_cast<int>(mAngles.Count()); }
    const Angle<T>& operator[](int index) const { return mAngles.Data()[index]; }

    const Angle<T>* begin() const { return mAngles.begin(); }
    const Angle<T>* end() const { return mAngles.end(); }

private:
    using Buffer = SmallBuffer<Angle<T>, 256>;

    void Fill(double firstTurns, double lastTurns);

    Buffer mAngles;
};

extern template struct Angle<float>;
extern template struct Angle<double>;
VEK_EXTERN_PRECISIONS(AngleTable);

}  // namespace VEK::Objects
