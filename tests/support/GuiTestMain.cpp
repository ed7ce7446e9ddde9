#include "base/UserDefaults.h"
#include "CrashReport.h"
#include "EndOfRun.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// For suites that need QtGui (fonts, text layout, painting): a QGuiApplication on the offscreen
// platform unless another is chosen. Tests never touch the user's own folders or preferences.
int main(int argc, char** argv)
{
    CrashReport::install();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    ::testing::InitGoogleTest(&argc, argv);
    return endOfRun(application, RUN_ALL_TESTS());
}
