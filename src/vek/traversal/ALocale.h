#pragma once

#include "vek/core/IBaseInterface.h"
#include "vek/core/Identity.h"
#include "vek/math/ADevMatrix.h"
#include "vek/math/Matrix.h"
#include "vek/math/Vector.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class ALocaleStrategy;

/// A region of the world with an origin of its own. Coordinates in a locale are world coordinates
/// minus that origin, and so stay small enough for single precision. A locale belongs to its
/// strategy and ends with it.
class VEK_API ALocale : public IBaseInterface, public HeapOperators {
    VEK_IDENTITY_NAMED(IBaseInterface, L"VEK.Objects.ALocale", L"")

public:
    ALocale(ALocaleStrategy& strategy, const vec3<double>& origin)
        : mOrigin(origin), mStrategy(&strategy) {}
    ALocale(const ALocale&) = default;
    ALocale& operator=(const ALocale&) = default;

    const vec3<double>& LocaleOrigin() const { return mOrigin; }
    ALocaleStrategy& LocaleStrategy() const { return *mStrategy; }

    /// From a matrix that leads to the world, the one that leads to this locale, for geometry that
    /// is stored relative to `offset`.
    virtual ADevMatrix LocalizeMatrix(const mat4<double>& m, const vec3<double>& offset) const = 0;

    /// From a view of the world, the view of this locale's coordinates.
    virtual ADevMatrix LocalizeViewMatrix(const mat4<double>& m) const = 0;

    /// These undo the two above.
    virtual mat4<double> GlobalizeMatrix(const ADevMatrix& m, const vec3<double>& offset) const = 0;
    virtual mat4<double> GlobalizeViewMatrix(const ADevMatrix& m) const = 0;

protected:
    ~ALocale() override = default;

private:
    vec3<double> mOrigin;
    ALocaleStrategy* mStrategy;
};

/// The origin of `locale`. A null locale is the world itself.
inline vec3<double> OriginOf(const ALocale* locale) {
    return locale ? locale->LocaleOrigin() : vec3<double>();
}

}  // namespace VEK::Objects
