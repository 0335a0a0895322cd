/*
 * Maps world points to grid cells and keeps one locale per cell in a hash table, made on first
 * request. Conversions between locales subtract the two origins in doubles before narrowing to
 * float, so that large offsets cancel while they are still precise. Multiplying and inverting go
 * through `Rebase`, which picks the locale of the result with `GetLocale` and so may add to the
 * table. The grid can change only while that table is empty. Strategies are clones of a prototype
 * in the class factory, so `Initialize` must come before `MakeStrategy`.
 */
#include "vek/traversal/GridLocaleStrategy.h"

#include <bit>
#include <cmath>

#include "vek/containers/HashMap.h"
#include "vek/core/ClassFactory.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/New.h"
#include "vek/traversal/detail/Lattice.h"

namespace VEK::Objects {
namespace {

/// The map that moves points by `offset` and then applies `m`.
mat4<double> ShiftBefore(const vec3<double>& offset, mat4<double> m) {
    // Row 3 is the image of the origin, so it has to become the image of `offset`. For a
    // translation by 5 and an offset of 2 along x, it turns from 5 into 7.
    m.SetRow(3, m * vec4<double>(offset, 1));
    return m;
}

/// The map that applies `m` and then moves points by `offset`.
mat4<double> ShiftAfter(mat4<double> m, const vec3<double>& offset) {
    for (int row = 0; row < 4; ++row) {
        const double w = m[row][3];
        // The shift is scaled by w because the point is divided by w afterwards: x = 6, w = 2 and
        // an offset of 10 give 26, and 26 / 2 = 6 / 2 + 10. In an affine matrix only row 3
        // changes.
        if (w != 0) m.SetRow(row, {m.Row(row).xyz() + w * offset, w});
    }
    return m;
}

mat4<double> Widen(const ADevMatrix& m) { return mat4<double>(m.Matrix()); }
ADevMatrix Narrow(const mat4<double>& m) { return mat4<float>(m); }

bool IsFinite(const vec3<double>& v) {
    return all(componentwise([](double c) { return std::isfinite(c); }, v));
}

}  // namespace

class GridLocaleStrategy::GridLocale final : public ALocale {
    VEK_IDENTITY_NAMED(ALocale, L"VEK.Objects.GridLocaleStrategy::GridLocale", L"")

public:
    using ALocale::ALocale;

    ADevMatrix LocalizeMatrix(const mat4<double>& m, const vec3<double>& offset) const override {
        // Both shifts happen in doubles. With the identity, an offset of 20000 and a locale origin
        // of 20000, the translation that reaches float is 0.
        return Narrow(ShiftAfter(ShiftBefore(offset, m), -LocaleOrigin()));
    }

    ADevMatrix LocalizeViewMatrix(const mat4<double>& m) const override {
        return Narrow(ShiftBefore(LocaleOrigin(), m));
    }

    mat4<double> GlobalizeMatrix(const ADevMatrix& m, const vec3<double>& offset) const override {
        // Undoes the two shifts of `LocalizeMatrix` at their own ends: the offset before the map,
        // the origin after it.
        return ShiftAfter(ShiftBefore(-offset, Widen(m)), LocaleOrigin());
    }

    mat4<double> GlobalizeViewMatrix(const ADevMatrix& m) const override {
        return ShiftBefore(-LocaleOrigin(), Widen(m));
    }
};

class GridLocaleStrategy::GridLocaleStrategyImp final : public GridLocaleStrategy {
public:
    /// Null when memory runs out.
    static Owned<GridLocaleStrategyImp> Make(const detail::Lattice& lattice) {
        Owned<GridLocaleStrategyImp> strategy(New<GridLocaleStrategyImp>());
        if (!strategy || strategy->mLocales.Capacity() == 0) return nullptr;
        strategy->mLattice = lattice;
        return strategy;
    }

    ~GridLocaleStrategyImp() override {
        // The table holds plain pointers, so the locales are freed here, and pointers obtained
        // from `GetLocale` end with the strategy.
        for (auto entry = mLocales.GetIterator(); entry.MoveNext();) {
            DeleteObject(entry.Current().value);
        }
    }

    // Copies the lattice but no locales, since those refer back to their own strategy. The clone's
    // empty table is what lets `MakeStrategy` still set its grid.
    IClone* Clone() const override { return Make(mLattice).release(); }

    ALocale* GetLocale(const mat4<double>& m, const vec3<double>& point) override {
        const vec4<double> image = m * vec4<double>(point, 1);
        // A w of 0 makes the quotient infinite or NaN, for which the other overload answers null.
        return GetLocale(image.xyz() / image.w);
    }

    ALocale* GetLocale(const vec3<double>& point) override {
        const vec3<double> cell = mLattice.CellOf(point);
        // No cell number, or a centre beyond the doubles: no locale could hold the point.
        if (!IsFinite(cell) || !IsFinite(mLattice.CenterOf(cell))) return nullptr;

        Threads::ReadWriteSpinMutex::scoped_lock lock(mMutex, /*write=*/false);
        if (GridLocale* const* found = mLocales.Find(cell)) return *found;
        // The upgrade may let another writer in first.
        lock.upgrade_to_writer();
        // Without this second search, two threads that both missed the cell could each make a
        // locale for it.
        if (GridLocale* const* found = mLocales.Find(cell)) return *found;

        Owned<GridLocale> locale(New<GridLocale>(*this, mLattice.CenterOf(cell)));
        // Ownership passes to the table only once `Add` succeeds; on failure `locale` frees the
        // object and the caller gets null.
        return locale && mLocales.Add(cell, locale.get()) ? locale.release() : nullptr;
    }

    ADevMatrix DoMultiply(const ADevMatrix* a, const ALocale* localeA, const ADevMatrix* b,
                          const ALocale* localeB, ALocale*& result) override {
        ADevMatrix m = b ? *b : ADevMatrix();
        // `a` yields points relative to `localeA`, so `b` is first changed to take such points.
        // Its translation is then small enough to multiply in float.
        result = Rebase(OriginOf(localeA), m, localeB);
        if (a) m.SetMultiply(*a, m);
        // The product may put its origin in another cell than `b` alone did. With cells of 10000
        // centred on the world's origin, two translations of 4000 make 8000, which becomes -2000
        // in the locale at 10000.
        if (a && b) result = Rebase({}, m, result);
        return m;
    }

    ADevMatrix DoInvert(const ADevMatrix* m, const ALocale* locale, ALocale*& result) override {
        ADevMatrix inverse = m ? ADevMatrix::Invert(*m) : ADevMatrix();
        // The inverse takes coordinates in `locale`. Passing the negated origin makes it take
        // world points instead, because a world point minus the origin is the local one.
        result = Rebase(-OriginOf(locale), inverse, nullptr);
        return inverse;
    }

    vec3<double> TransformPoint(const vec3<double>& point, const ALocale* from,
                                const ALocale* to) const override {
        return point + Shift(from, to);
    }

    ADevMatrix DoCalculateTransform(const ADevMatrix& m, const ALocale* from,
                                    const ALocale* to) const override {
        ADevMatrix moved = m;
        moved.Offset(vec3<float>(Shift(from, to)));
        return moved;
    }

    ADevMatrix DoCalculateViewTransform(const ALocale* from, const ADevMatrix& view,
                                        const ALocale* to) const override {
        // The shift comes before the view, because `view` expects coordinates in `to`.
        return Narrow(ShiftBefore(Shift(from, to), Widen(view)));
    }

    bool DoTransformBox(SBox3& box, const ALocale* from, const ALocale* to) const override {
        if (box.IsEmpty()) return true;
        box.Translate(Shift(from, to));
        return false;
    }

    bool SetCellSize(double cellSize) override {
        return SetGrid(cellSize, mLattice.Origin(), mLattice.IsHalfCell());
    }
    double CellSize() const override { return mLattice.CellSize(); }

    bool SetOrigin(const vec3<double>& origin, bool halfCell) override {
        return SetGrid(mLattice.CellSize(), origin, halfCell);
    }
    const vec3<double>& Origin() const override { return mLattice.Origin(); }

private:
    struct HashDouble3 {
        u64 operator()(const vec3<double>& cell) const {
            // The bits are hashed because a double beyond an integer's range cannot be converted
            // to one. The unsigned arithmetic may wrap.
            const auto bits = componentwise([](double c) { return std::bit_cast<u64>(c); }, cell);
            return (bits.x * 39 + bits.y) * 39 + bits.z + 57757;
        }
    };

    /// What to add to coordinates in `from` to have them in `to`.
    static vec3<double> Shift(const ALocale* from, const ALocale* to) {
        // From an origin of 20000 to one of 10000 the shift is 10000, so local 5 becomes 10005,
        // the same world point.
        return OriginOf(from) - OriginOf(to);
    }

    bool SetGrid(double cellSize, const vec3<double>& origin, bool halfCell) {
        // Existing locales were placed by the old lattice and would no longer match their cells.
        // The negated test also refuses NaN.
        if (mLocales.Count() > 0 || !(cellSize > 0 && std::isfinite(cellSize))) return false;
        if (!IsFinite(origin)) return false;
        mLattice = detail::Lattice(cellSize, origin, halfCell);
        return true;
    }

    /// Changes `m`, which leads to `target`, so that it takes points relative to `from` and leads
    /// to the locale in which it puts `from`, which is returned. A projection (M44 = 0) has no such
    /// locale and is made to lead to the world. Exact unless `m` is projective and `from` is not
    /// zero.
    ALocale* Rebase(const vec3<double>& from, ADevMatrix& m, const ALocale* target) {
        const mat4<double> wide = Widen(m);
        const vec4<double> image = wide * vec4<double>(from, 1);
        const double m44 = wide[3][3];
        // Adding the target's origin turns the image into a world point. If `GetLocale` answers
        // null, the shift below leads the matrix to the world.
        ALocale* const locale =
            m44 == 0 ? nullptr : GetLocale(image.xyz() / image.w + OriginOf(target));

        const vec3<double> shift = Shift(target, locale);
        mat4<double> rebased = ShiftAfter(wide, shift);
        // Row 3 becomes the image of `from`, which makes the matrix take points relative to it.
        // For the identity and a `from` of 10000, the locale at 10000 gives a shift of -10000 and
        // a translation of 0.
        rebased.SetRow(3, {image.xyz() + m44 * shift, m44 == 0 && !target ? 0 : image.w});
        m = Narrow(rebased);
        return locale;
    }

    detail::Lattice mLattice;
    _HashMap<GridLocale*, vec3<double>, HashDouble3> mLocales;
};

GridLocaleStrategy* GridLocaleStrategy::MakeStrategy() {
    IClone* const clone = ObjModel::Factory().Create(InterfaceID());
    auto* const strategy = dynamic_cast<GridLocaleStrategy*>(clone);
    // A host may have put a prototype of another class under the name.
    if (!strategy) delete clone;
    return strategy;
}

GridLocaleStrategy* GridLocaleStrategy::MakeStrategy(double cellSize) {
    GridLocaleStrategy* const strategy = MakeStrategy();
    // Returns null when there was no strategy to set up, or the strategy once it has accepted the
    // size.
    if (!strategy || strategy->SetCellSize(cellSize)) return strategy;
    strategy->Delete();
    return nullptr;
}

GridLocaleStrategy* GridLocaleStrategy::MakeStrategy(double cellSize, const vec3<double>& origin,
                                                     bool halfCell) {
    GridLocaleStrategy* const strategy = MakeStrategy(cellSize);
    if (!strategy || strategy->SetOrigin(origin, halfCell)) return strategy;
    strategy->Delete();
    return nullptr;
}

bool GridLocaleStrategy::Initialize() {
    ClassFactory& factory = ObjModel::Factory();
    if (factory.Contains(InterfaceID())) return true;

    auto prototype = GridLocaleStrategyImp::Make(detail::Lattice());
    if (!prototype || !factory.AddObject(InterfaceID(), prototype.get())) return false;
    // The registered prototype must outlive this function, so the local owner lets go of it. When
    // registration fails, the owner frees it.
    static_cast<void>(prototype.release());
    return true;
}

bool GridLocaleStrategy::Shutdown() { return ObjModel::Factory().RemoveObject(InterfaceID()); }

}  // namespace VEK::Objects
