// The reader control's container tests: a single-threaded apartment, like the program's.
#include <gtest/gtest.h>
#include <ole2.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (FAILED(OleInitialize(nullptr))) return 2;
    const int rc = RUN_ALL_TESTS();
    OleUninitialize();
    return rc;
}
