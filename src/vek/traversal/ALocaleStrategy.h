#pragma once

#include "vek/core/IBaseInterface.h"
#include "vek/core/IClone.h"
#include "vek/core/IDelete.h"
#include "vek/core/Identity.h"
#include "vek/math/ADevMatrix.h"
#include "vek/math/SBox3.h"
#include "vek/math/SharedMatrix.h"
#include "vek/platform/Export.h"
#include "vek/threads/ReadWriteSpinMutex.h"
#include "vek/traversal/ALocale.h"

namespace VEK::Objects {

/// Divides the world into locales, and carries matrices, points and boxes between them.
///
/// A null locale is the world itself and a null matrix the identity. Each static operation calls
/// its `Do...` form on the strategy of the first locale that is not null.
class VEK_API ALocaleStrategy : public IBaseInterface, public IDelete, public IClone {
    VEK_IDENTITY_NAMED(IBaseInterface, L"VEK.Objects.ALocaleStrategy", L"")

public:
    ALocaleStrategy() = default;

    /// The transformation that applies `a`, which leads to `localeA`, and then `b`, which leads to
    /// `localeB`. `result` receives the locale that it leads to.
    static ADevMatrix Multiply(const ADevMatrix* a, const ALocale* localeA, const ADevMatrix* b,
                               const ALocale* localeB, ALocale*& result);

    /// The inverse of `m`, which leads to `locale`. `result` receives the locale that it leads to.
    static ADevMatrix Invert(const ADevMatrix* m, const ALocale* locale, ALocale*& result);

    /// From a matrix that leads to `from`, the one that leads to `to`.
    static ADevMatrix CalculateTransform(const ADevMatrix& m, const ALocale* from,
                                         const ALocale* to);

    /// From a view of `to`, the view that takes coordinates in `from`.
    static ADevMatrix CalculateViewTransform(const ALocale* from, const ADevMatrix& view,
                                             const ALocale* to);

    /// The same two for shared matrices. They answer the argument itself when `from` is `to`, else
    /// a new matrix with no reference, or null when memory runs out.
    static SharedMatrix* CalculateTransform(SharedMatrix* m, const ALocale* from,
                                            const ALocale* to);
    static SharedMatrix* CalculateViewTransform(const ALocale* from, SharedMatrix* view,
                                                const ALocale* to);

    /// An empty box stays empty.
    static void TransformBox(SBox3& box, const ALocale* from, const ALocale* to);

    /// The locale of a world point, with or without `m` applied to it first. Any thread may ask.
    virtual ALocale* GetLocale(const mat4<double>& m, const vec3<double>& point) = 0;
    virtual ALocale* GetLocale(const vec3<double>& point) = 0;

    virtual ADevMatrix DoMultiply(const ADevMatrix* a, const ALocale* localeA, const ADevMatrix* b,
                                  const ALocale* localeB, ALocale*& result) = 0;
    virtual ADevMatrix DoInvert(const ADevMatrix* m, const ALocale* locale, ALocale*& result) = 0;
    virtual vec3<double> TransformPoint(const vec3<double>& point, const ALocale* from,
                                        const ALocale* to) const = 0;
    virtual ADevMatrix DoCalculateTransform(const ADevMatrix& m, const ALocale* from,
                                            const ALocale* to) const = 0;
    virtual ADevMatrix DoCalculateViewTransform(const ALocale* from, const ADevMatrix& view,
                                                const ALocale* to) const = 0;

    /// True when the box was left alone.
    virtual bool DoTransformBox(SBox3& box, const ALocale* from, const ALocale* to) const = 0;

protected:
    ~ALocaleStrategy() override = default;

    /// Guards the strategy's table of locales.
    Threads::ReadWriteSpinMutex mMutex;
};

}  // namespace VEK::Objects
