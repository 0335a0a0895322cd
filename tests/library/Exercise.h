#pragma once

#include <ostream>
#include <vector>

#include "library/Inputs.h"
#include "library/Shapes.h"
#include "support/RecordedMesh.h"

namespace VEK::Objects::Testing {

/// What one call gave. Points and numbers that are no mesh are kept as positions too.
struct Result {
    const char* call;
    RecordedMesh mesh;
};

using Results = std::vector<Result>;

/// Bounds, tessellates in every mode, instances, outlines and evaluates `shape`, and runs its
/// contact tests, as far as its class has these. All arguments come from `in`. An empty holder
/// gives no results.
template <class T>
Results Exercise(const AnyShape& shape, Inputs<T>& in);

/// The same with ordinary arguments.
template <class T>
Results Exercise(const AnyShape& shape) {
    Inputs<T> in;
    return Exercise(shape, in);
}

template <class T>
AnyShape MakeOrdinary(const ShapeMaker<T>& maker) {
    Inputs<T> in;
    return maker.make(in);
}

/// Whether the same calls gave the same vertices and indices.
bool operator==(const Result& a, const Result& b);

inline void PrintTo(const Result& result, std::ostream* out) {
    *out << result.call << ": " << result.mesh.positions.size() << " vertices and "
         << result.mesh.indices.size() << " indices";
}

}  // namespace VEK::Objects::Testing
