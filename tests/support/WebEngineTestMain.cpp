#include "app/ui/AppStyle.h"
#include "base/UserDefaults.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// For suites that load web pages: a styled QApplication on the offscreen platform unless another
// is chosen, with the shared OpenGL contexts the web engine needs. Tests never touch the user's
// own folders or preferences.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    AppStyle::apply(application);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
