// Test entry for layers without widgets: a core application gives workers
// the event loop their completion calls run on.
#include "testenvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setTestEnvironment(false);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
