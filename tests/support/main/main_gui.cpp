// Test entry for widget tests: a real application, offscreen unless a display
// is asked for (ctest also runs this program just to list its tests).
#include "testenvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setTestEnvironment(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
