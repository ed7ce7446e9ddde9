/*
 * Wraps the settings view, made without a "Done" callback, in a top-level dialog that takes its
 * fixed size from the view.
 */
#include "settings/ui/CreatorSettingsWindow.h"

#include "settings/ui/CreatorSettingsView.h"

#include <QAction>
#include <QVBoxLayout>

CreatorSettingsWindow::CreatorSettingsWindow(QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_view(new CreatorSettingsView(this))
{
    setWindowTitle(QStringLiteral("Settings"));
    // An open settings window must not keep the application running once the last other window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Escape closes it as it closes every dialog; Ctrl+W as it closes a window.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}
