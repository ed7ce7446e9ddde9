#include "ui/AppStyle.h"
#include "base/UserDefaults.h"
#include "CrashReport.h"
#include "EndOfRun.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees some of its own objects through a base of another size, inside
// libQt6WebEngineCore alone; this check cannot be suppressed by library, so web suites skip it.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

// For suites that load web pages: a styled QApplication on the offscreen platform unless another
// is chosen, with the shared OpenGL contexts the web engine needs. Tests never touch the user's
// own folders or preferences.
int main(int argc, char** argv)
{
    CrashReport::install();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // As the application asks: the engine reads pages to accessibility while it is active.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    AppStyle::apply(application);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    ::testing::InitGoogleTest(&argc, argv);
    return endOfRun(application, RUN_ALL_TESTS());
}
