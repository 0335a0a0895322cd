#pragma once

#include "vek/core/Identity.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"
#include "vek/traversal/ALocaleStrategy.h"

namespace VEK::Objects {

/// Cuts the world into cells, cubes of the cell size, each a locale with its origin at its centre.
/// A cell includes its lower faces. A locale is made when a point in it is first asked for.
///
/// Far out, cells merge into blocks, along each axis by itself. Let c be the distance along an
/// axis, in cells (divided in doubles), from the one cell centre that lies in [-size/2, size/2)
/// about the world's origin. Where 2^k <= |c| < 2^(k+1) for a k of 29 or more, the cells form
/// blocks of 2^(k-28) cells (2 from 2^29 cells out, 4 from 2^30), each numbered from a multiple of
/// its length (the cell centred at j cells being number j). A block's locale has its origin at the
/// block's centre, so a far locale is a box, long along the far axes. Where the length changes,
/// the blocks on either side are cut short and keep the origins that they would have whole: at
/// c = 2^k the last locale inside keeps only half a cell, at c = -2^k the first one beyond, and at
/// c = -2^29 the cell inside as well.
///
/// `GetLocale` answers null, the world, when memory runs out, for a point that is not finite, and
/// for a finite point whose cell cannot be numbered in doubles or has its centre beyond them (a
/// cell far smaller than the point's distance, or a point near `DBL_MAX`), so no locale has an
/// origin that is not finite.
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
