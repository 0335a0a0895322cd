#include "vek/primitives/AngleTable.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace VEK::Objects {
namespace {

template <class T>
Angle<T> Sum(const Angle<T>& a, const Angle<T>& b) {
    return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin};
}

template <class T>
Angle<T> Rounded(const Angle<double>& angle) {
    return {static_cast<T>(angle.cos), static_cast<T>(angle.sin)};
}

/// Fills `angles` with `first`, `first + step` and so on, in turns. Each is the sum of three: an
/// angle worked out afresh for its block, its row's place in the block and its own in the row. So
/// no error builds up, and a sine is paid for only once a block.
template <class T>
void FillEvenly(std::span<Angle<T>> angles, double first, double step) {
    constexpr size_t kRow = 16;
    constexpr size_t kBlock = kRow * kRow;

    const auto oneStep = Angle<double>::FromTurns(step);
    Angle<T> inRow[kRow];
    Angle<double> oneRow;
    for (Angle<T>& angle : inRow) {
        angle = Rounded<T>(oneRow);
        oneRow = Sum(oneRow, oneStep);
    }

    Angle<double> row;
    for (size_t start = 0; start < angles.size(); start += kRow) {
        row = start % kBlock == 0
                  ? Angle<double>::FromTurns(first + static_cast<double>(start) * step)
                  : Sum(row, oneRow);
        const Angle<T> base = Rounded<T>(row);
        const size_t length = std::min(kRow, angles.size() - start);
        for (size_t i = 0; i < length; ++i) angles[start + i] = Sum(base, inRow[i]);
    }
}

/// What is left of `turns` without its whole turns: at most a half either way.
double PartTurn(double turns) { return turns - std::rint(turns); }

bool IsWholeTurns(double turns) {
    return std::abs(turns) > 0.5 && std::abs(PartTurn(turns)) < kTolerance;
}

}  // namespace

template <class T>
Angle<T> Angle<T>::FromTurns(double turns) {
    const double part = PartTurn(turns);
    const double quarters = std::rint(4 * part);
    const double rest = (part - quarters / 4) * kTurn;
    const T cos = static_cast<T>(std::cos(rest));
    const T sin = static_cast<T>(std::sin(rest));
    if (quarters == 0) return {cos, sin};
    if (quarters == 1) return {-sin, cos};
    if (quarters == -1) return {sin, -cos};
    return {-cos, -sin};
}

template <class T>
AngleTable<T>::AngleTable(double first, double last, int count)
    : mAngles(std::max(count, 0), typename Buffer::ForOverwrite()) {
    Fill(first / kTurn, last / kTurn);
}

template <class T>
AngleTable<T>::AngleTable(const ParamInterval<T>& interval, double sweep, int count)
    : mAngles(std::max(count, 0), typename Buffer::ForOverwrite()) {
    const double turns = sweep / kTurn;
    Fill(interval.Lower() * turns, interval.Upper() * turns);
}

template <class T>
void AngleTable<T>::Fill(double firstTurns, double lastTurns) {
    const std::span<Angle<T>> angles(mAngles.Data(), mAngles.Count());
    if (angles.empty()) return;

    // Dividing before subtracting keeps the step finite over the widest range.
    const double gaps = std::max(Count() - 1, 1);
    const double step = PartTurn(lastTurns / gaps) - PartTurn(firstTurns / gaps);
    FillEvenly(angles, PartTurn(firstTurns), step);

    if (angles.size() == 1) return;
    angles.back() =
        IsWholeTurns(lastTurns - firstTurns) ? angles.front() : Angle<T>::FromTurns(lastTurns);
}

template struct Angle<float>;
template struct Angle<double>;
VEK_INSTANTIATE_PRECISIONS(AngleTable);

}  // namespace VEK::Objects
