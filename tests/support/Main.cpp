/*
 * Runs all tests between one start and one release of the library and returns their result.
 */
#include <gmock/gmock.h>

#include "support/Sanitizers.h"
#include "vek/core/ObjModel.h"

int main(int argc, char** argv) {
    using namespace VEK::Objects;
    testing::InitGoogleMock(&argc, argv);
    Testing::ExposeHeapToSanitizers();
    ObjModel::Initialize();
    const int status = RUN_ALL_TESTS();
    ObjModel::Release();
    return status;
}
