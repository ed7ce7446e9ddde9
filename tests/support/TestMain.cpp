/*
 * Runs suites that need just a QCoreApplication: crash reporting is installed first, and test
 * paths and substitute preferences are in place before any test runs.
 */
#include "base/UserDefaults.h"
#include "CrashReport.h"
#include "EndOfRun.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Tests never touch the user's own folders or preferences.
int main(int argc, char** argv)
{
    CrashReport::install();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication application(argc, argv);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    ::testing::InitGoogleTest(&argc, argv);
    return endOfRun(application, RUN_ALL_TESTS());
}
