/*
 * Runs the registered tests with brief output, unless the command line says otherwise.
 */
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    GTEST_FLAG_SET(brief, true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
