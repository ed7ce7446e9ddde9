/*
 * Renders widgets into PNG files named after the running gtest case. saveScreenInEachAppearance
 * passes each view it builds to saveScreen, which names, sizes, grabs and writes it; a grab that
 * cannot be written is reported as a test failure and yields an empty path.
 */
#include "ScreenGrab.h"

#include "ui/AppStyle.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Parameterised names hold "/"; file names keep letters, digits, "_", "." and "-".
QString fileSafe(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    // For example, "Views/Grid-shows/0" becomes "Views_Grid-shows_0", so no part is taken for a
    // folder.
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

QString saveScreen(QWidget& widget, const QString& name)
{
    // Null when no test is running, hence the fallback name "screen".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString base = test ? QStringLiteral("%1-%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                      QString::fromUtf8(test->name()))
                        : QStringLiteral("screen");
    if (!name.isEmpty())
        base += QLatin1Char('-') + name;

    const QDir folder(QStringLiteral(VT_TEST_SCREENS_DIR));
    const QString path = folder.filePath(fileSafe(base) + QStringLiteral(".png"));
    // Applies the style before measuring, since fonts and padding can change the preferred size.
    widget.ensurePolished();
    // A widget nobody sized takes its preferred size.
    if (!widget.isVisible() && !widget.testAttribute(Qt::WA_Resized))
        widget.adjustSize();
    const QPixmap grab = widget.grab();
    if (!folder.mkpath(QStringLiteral(".")) || grab.isNull() || !grab.save(path, "PNG")) {
        ADD_FAILURE() << "Could not save the screen grab " << path.toStdString();
        return {};
    }
    return path;
}

void saveScreenInEachAppearance(const std::function<std::unique_ptr<QWidget>()>& build)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) {
        ADD_FAILURE() << "View tests need the widget-test main";
        return;
    }
    for (const auto appearance : {AppStyle::Appearance::light, AppStyle::Appearance::dark}) {
        AppStyle::apply(*application, appearance);
        // Built after the appearance is applied, so colours read during construction match it, and
        // destroyed before the next one is applied.
        const std::unique_ptr<QWidget> view = build();
        saveScreen(*view, appearance == AppStyle::Appearance::light ? QStringLiteral("light") : QStringLiteral("dark"));
    }
}
