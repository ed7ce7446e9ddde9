/*
 * Sets up the window and its File menu, and sends both Quit and the window's own close button
 * through closeEvent, where the delegate's answer decides.
 */
#include "ArtistMainWindow.h"

#include "app/CreatorAppDelegate.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

ArtistMainWindow::ArtistMainWindow(CreatorAppDelegate& delegate, QWidget* parent)
    : QMainWindow(parent)
    , m_delegate(delegate)
{
    setWindowTitle(QStringLiteral("Vellumtide Content Manager"));
    setMinimumSize(minimumWindowSize);
    resize(defaultSize);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    m_quit = file->addAction(QStringLiteral("&Quit"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setShortcutContext(Qt::ApplicationShortcut);
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_quit, &QAction::triggered, this, &QWidget::close);
}

void ArtistMainWindow::closeEvent(QCloseEvent* event)
{
    // An ignored event leaves the window open; closed is emitted only past this point, so
    // listeners can treat it as final.
    if (m_delegate.applicationShouldTerminate() == CreatorAppDelegate::TerminateReply::terminateCancel) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
