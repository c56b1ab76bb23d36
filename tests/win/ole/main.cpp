// The class library's COM tests run on an apartment thread, as the program does.
#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    CoInitialize(nullptr);
    int rc = RUN_ALL_TESTS();
    CoUninitialize();
    return rc;
}
