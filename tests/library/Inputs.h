#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "vek/math/Vector.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects::Testing {

/// What takes the place of an ordinary argument, for each kind of argument.
struct Oddity {
    double number;
    int count;  ///< never so large that honouring it would take long
    int code;
};

/// The source of every argument that a shape is made from and called with. Each request names an
/// ordinary value, which it gets unless a rule puts an oddity in its place.
template <class T>
class Inputs {
public:
    /// Is asked for the arguments in turn, numbered from 0; null leaves one as it is.
    using Rule = std::function<const Oddity*(int argument)>;

    /// `scale` multiplies every ordinary length and vector.
    explicit Inputs(Rule rule = nullptr, double scale = 1)
        : mRule(std::move(rule)), mScale(scale) {}

    /// How many arguments have been asked for.
    int Used() const { return mUsed; }

    /// An angle, a parameter, a knot or a weight.
    T Number(double ordinary) { return static_cast<T>(Take(&Oddity::number, ordinary)); }
    T Length(double ordinary) { return Number(mScale * ordinary); }

    /// A number of samples, points or curves.
    int Count(int ordinary) { return Take(&Oddity::count, ordinary); }

    /// An enumerator, an index or a degree: an integer whose size asks for no work.
    template <class Integer>
    Integer Code(Integer ordinary) {
        return static_cast<Integer>(Take(&Oddity::code, static_cast<int>(ordinary)));
    }

    /// Counts as four arguments: each component, and all three at once.
    vec3<T> Vector(double x, double y, double z) {
        const vec3<T> parts{Length(x), Length(y), Length(z)};
        const Oddity* const oddity = Next();
        if (!oddity) return parts;
        const T each = static_cast<T>(oddity->number);
        return {each, each, each};
    }

    /// An ordinary `interval` stays whole. An odd end also widens the range that would clamp it.
    void Bend(ParamInterval<T>& interval) {
        const T lower = Number(interval.Lower());
        const T upper = Number(interval.Upper());
        interval = {lower, upper, std::min(interval.Min(), lower), std::max(interval.Max(), upper)};
    }

private:
    const Oddity* Next() {
        const int argument = mUsed++;
        return mRule ? mRule(argument) : nullptr;
    }

    template <class Value>
    Value Take(Value Oddity::*kind, Value ordinary) {
        const Oddity* const oddity = Next();
        return oddity ? oddity->*kind : ordinary;
    }

    Rule mRule;
    double mScale;
    int mUsed = 0;
};

}  // namespace VEK::Objects::Testing
