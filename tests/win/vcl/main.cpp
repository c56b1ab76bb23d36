/*
 * Sets up gtest and the application object before running the tests.
 */
#include <gtest/gtest.h>

#include "application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
