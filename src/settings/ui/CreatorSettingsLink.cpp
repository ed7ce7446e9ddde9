/*
 * Keeps one opener shared by all buttons and looks it up at each click, so setOpener() may run
 * before or after a button is made.
 */
#include "settings/ui/CreatorSettingsLink.h"

#include "ui/SymbolIcons.h"

namespace {

std::function<void()>& opener()
{
    // Made on first use, so it exists however early setOpener() is called.
    static std::function<void()> open;
    return open;
}

} // namespace

CreatorSettingsLink::CreatorSettingsLink(QWidget* parent) : QToolButton(parent)
{
    setText(QStringLiteral("Settings"));
    setIcon(SymbolIcons::icon(QStringLiteral("gearshape"), 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setToolTip(QStringLiteral("App settings · Ctrl+,"));
    setAccessibleName(QStringLiteral("Settings"));
    connect(this, &QToolButton::clicked, this, [] { openSettings(); });
}

void CreatorSettingsLink::setOpener(std::function<void()> open)
{
    opener() = std::move(open);
}

void CreatorSettingsLink::openSettings()
{
    if (opener())
        opener()();
}
