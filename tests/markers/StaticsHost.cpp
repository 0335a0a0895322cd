// A host whose statics make arrow heads before main, and use them and make more while they are
// destroyed. It calls ObjModel::Release only when it is given an argument.

#include <cstdlib>

#include "support/Sanitizers.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/ObjModel.h"
#include "vek/markers/ArrowHead2D.h"

namespace {

using namespace VEK::Objects;
using VEK::vec3;

template <class T>
AutoPtr<ArrowHead2D<T>> NewHead(EArrowType type) {
    return New<ArrowHead2D<T>>(vec3<T>(), vec3<T>(2, 0, 0), vec3<T>(0, 0, 1), type);
}

void RequireShape(const auto& head) {
    if (head->BufferCount() != 1 || head->ConnectionPoint().x != 2) std::abort();
}

template <class T>
struct Annotation {
    Annotation() { RequireShape(early); }

    ~Annotation() {
        for (const auto& head : {early, fromMain, NewHead<T>(DotBlank)}) RequireShape(head);
    }

    const AutoPtr<ArrowHead2D<T>> early = NewHead<T>(Dot);
    AutoPtr<ArrowHead2D<T>> fromMain;
};

Annotation<float> coarse;
Annotation<double> fine;

}  // namespace

int main(int argc, char**) {
    Testing::ExposeHeapToSanitizers();
    ObjModel::Initialize();
    coarse.fromMain = NewHead<float>(BoxFilled);
    fine.fromMain = NewHead<double>(DiamondFilled);
    RequireShape(fine.fromMain);
    if (argc > 1) ObjModel::Release();
}
