/*
 * Finds the guide's file in a folder and hands it to a desktop service as a local URL, falling
 * back to a modal alert. The folder and the service sit in one process-wide record, so the static
 * setters affect every button, and both are read at the time of the click rather than when a
 * button is made.
 */
#include "settings/ui/CreatorUserGuideLink.h"

#include "ui/QtDesktopServices.h"
#include "ui/SymbolIcons.h"
#include "base/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

struct GuideSetup {
    std::shared_ptr<DesktopServices> desktop;
    QString folder;
};

GuideSetup& setup()
{
    static GuideSetup guide;
    return guide;
}

} // namespace

CreatorUserGuideLink::CreatorUserGuideLink(QWidget* parent) : QPushButton(parent)
{
    setText(title);
    setIcon(SymbolIcons::icon(QStringLiteral("book.closed"), 16));
    setAccessibleName(title);
    connect(this, &QPushButton::clicked, this, [this] { openGuide(this); });
}

void CreatorUserGuideLink::setDesktop(std::shared_ptr<DesktopServices> desktop)
{
    // Passing null brings the default handlers back, since openGuide makes them when it finds
    // none.
    setup().desktop = std::move(desktop);
}

void CreatorUserGuideLink::setResourceFolder(const QString& folder)
{
    setup().folder = folder;
}

void CreatorUserGuideLink::openGuide(QWidget* parent)
{
    const QString folder = setup().folder.isEmpty() ? AppPaths::resources() : setup().folder;
    if (!folder.isEmpty()) {
        const QFileInfo guide(QDir(folder).filePath(guidePath));
        // A missing guide, or a folder of that name, falls through to the alert.
        if (guide.isFile()) {
            if (!setup().desktop)
                setup().desktop = std::make_shared<QtDesktopServices>();
            setup().desktop->openUrl(QUrl::fromLocalFile(guide.absoluteFilePath()));
            return;
        }
    }
    QMessageBox alert(parent ? parent->window() : nullptr);
    alert.setIcon(QMessageBox::Warning);
    alert.setText(QStringLiteral("User guide unavailable"));
    alert.setInformativeText(QStringLiteral("Reinstall the latest app build to restore its local guide."));
    alert.setTextFormat(Qt::PlainText);
    alert.setStandardButtons(QMessageBox::Ok);
    alert.exec();
}
