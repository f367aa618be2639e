#include <gtest/gtest.h>

#include <clocale>

// Tests run under the caller's locale (the test script runs them a second time
// under a comma-decimal one), so nothing here resets LC_NUMERIC.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
