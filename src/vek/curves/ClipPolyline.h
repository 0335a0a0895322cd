#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/curves/Polyline.h"
#include "vek/math/SBox3.h"

namespace VEK::Objects {

class ALocale;

/// An outline to clip by. It keeps what the host's clipping works out from it: a bound, and the
/// planes generated for each locale.
template <class T>
class VEK_API ClipPolyline : public Polyline<T> {
    VEK_IDENTITY(ClipPolyline, Polyline<T>)

public:
    /// The planes that the host has generated for one locale.
    class ListOfFloat4Sets : public _ArrayList<vec4<float>> {
    public:
        explicit ListOfFloat4Sets(ALocale* locale = nullptr) : mLocale(locale) {}

        /// Not owned.
        ALocale* Locale() const { return mLocale; }
        void Locale(ALocale* locale) { mLocale = locale; }

    private:
        ALocale* mLocale;
    };

    ClipPolyline(const ListOfPoints3D<T>& points, bool closed) : Polyline<T>(points, closed) {}

    /// Plane sets are never shared: a copy starts without any, and assignment deletes the target's.
    ClipPolyline(const ClipPolyline& other);
    ClipPolyline& operator=(const ClipPolyline& other);
    ~ClipPolyline() override;

    /// Only stored, for the host's clipping.
    bool Invert() const { return mIsInverted; }
    void Invert(bool invert) { mIsInverted = invert; }

    /// Empty until the host sets it.
    SBox3& Bound() { return mBound; }
    const SBox3& Bound() const { return mBound; }
    void Bound(const SBox3& box) { mBound = box; }

    /// Takes ownership of a set on the heap. False for null, and when there is no memory to hold
    /// the set, which then stays the caller's.
    bool GeneratedPlaneSets(ListOfFloat4Sets* set);

    /// The oldest set for `locale`, or null.
    ListOfFloat4Sets* GeneratedPlaneSets(const ALocale* locale) const;

    /// Deletes every set.
    void ClearPlaneSets();

private:
    _ArrayList<ListOfFloat4Sets*> mPlaneSets;
    SBox3 mBound;
    bool mIsInverted = false;
};

VEK_EXTERN_PRECISIONS(ClipPolyline);

}  // namespace VEK::Objects
