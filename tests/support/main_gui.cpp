#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

// Widgets run offscreen; QApplication sets the locale from the environment,
// which is what the second, comma-decimal run of the tests wants.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
