#pragma once

#include "vek/memory/New.h"
#include "vek/primitives/PrimitiveCache.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects::Testing {

/// Keeps a default `Shape` in the primitive cache, under a name that no class has.
template <class Shape>
class ScopedPrototype : public AutoPtr<Shape> {
public:
    ScopedPrototype() : AutoPtr<Shape>(New<Shape>()) {
        this->Get()->Name(Name());
        PrimitiveCache::Instance()->Add(Name(), this->Get());
    }
    ~ScopedPrototype() { PrimitiveCache::Instance()->Remove(Name()); }

    static UString* Name() { return Intern(L"scoped prototype"); }
};

}  // namespace VEK::Objects::Testing
