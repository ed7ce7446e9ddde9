#include "ui/AppStyle.h"
#include "base/UserDefaults.h"
#include "CrashReport.h"
#include "EndOfRun.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// For view tests: a QApplication on the offscreen platform unless another is chosen, styled as the
// application is. Tests never touch the user's own folders or preferences.
int main(int argc, char** argv)
{
    CrashReport::install();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    AppStyle::apply(application);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    ::testing::InitGoogleTest(&argc, argv);
    return endOfRun(application, RUN_ALL_TESTS());
}
