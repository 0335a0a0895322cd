#pragma once

#include "vek/core/Identity.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"
#include "vek/traversal/ALocaleStrategy.h"

namespace VEK::Objects {

/// Cuts the world into cubes, each a locale with its origin at the centre. A locale is made when a
/// point in it is first asked for. `GetLocale` answers null, the world, when memory runs out, for a
/// point that is not finite, and for a finite point whose cell cannot be numbered in doubles or has
/// its centre beyond them (a cell far smaller than the point's distance, or a point near
/// `DBL_MAX`), so no locale has an origin that is not finite.
class VEK_API GridLocaleStrategy : public ALocaleStrategy {
    VEK_IDENTITY_NAMED(ALocaleStrategy, L"VEK.Objects.GridLocaleStrategy", L"")

public:
    /// A clone of the class factory's prototype, whose cells of 10000 are centred on the world's
    /// origin. End it with `Delete`. Null when there is no prototype or a setting is refused.
    static GridLocaleStrategy* MakeStrategy();
    static GridLocaleStrategy* MakeStrategy(double cellSize);
    static GridLocaleStrategy* MakeStrategy(double cellSize, const vec3<double>& origin,
                                            bool halfCell);

    /// Register and remove the prototype. The library calls them as it starts and stops.
    static bool Initialize();
    static bool Shutdown();

    /// Refused unless the size is positive and finite. Both setters are refused once a locale
    /// exists.
    virtual bool SetCellSize(double cellSize) = 0;
    virtual double CellSize() const = 0;

    /// Puts the centre of a cell at `origin`, or with `halfCell` a corner. Refused unless `origin`
    /// is finite.
    virtual bool SetOrigin(const vec3<double>& origin, bool halfCell) = 0;
    virtual const vec3<double>& Origin() const = 0;

protected:
    ~GridLocaleStrategy() override = default;

private:
    class GridLocale;
    class GridLocaleStrategyImp;

    GridLocaleStrategy() = default;
};

}  // namespace VEK::Objects
