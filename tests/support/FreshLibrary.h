#pragma once

#include "support/ChildProcess.h"
#include "support/Sanitizers.h"
#include "vek/core/ObjModel.h"

namespace VEK::Objects::Testing {

/// Runs `body` in a child process. In a program that never uses the library itself, each child
/// finds it as it was loaded.
template <class Body>
void WithFreshLibrary(Body body) {
    InChildProcess([&] {
        ExposeHeapToSanitizers();
        body();
    });
}

/// Keeps the library started for as long as it lives.
struct Running {
    Running() { ObjModel::Initialize(); }
    ~Running() { ObjModel::Release(); }
    Running(const Running&) = delete;
};

}  // namespace VEK::Objects::Testing
