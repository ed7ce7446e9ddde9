/*
 * Runs top-level editor windows, each built around one CreationEditor and tracked in a static list
 * of guarded pointers. Opening builds, registers, shows and then centres a window. Switching to
 * another creation, existing or newly started, closes the current window and opens a fresh one
 * with the same stores, desktop and surfaces. The close event makes the editor leave before the
 * widget is deleted.
 */
#include "library/ui/CreatorEditorWindow.h"

#include "library/ui/CreationEditor.h"

#include "library/CreationEditorHost.h"
#include "library/CreationStore.h"

#include "planner/ContentStore.h"

#include "base/UserFacingError.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

QList<QPointer<CreatorEditorWindow>>& CreatorEditorWindow::controllers()
{
    // Entries are guarded pointers, so a deleted window reads as null until the next open removes
    // it.
    static QList<QPointer<CreatorEditorWindow>> windows;
    return windows;
}

void CreatorEditorWindow::closeAll(const CreationStore& store)
{
    // Loops over a copy, so the shared list may change while a window closes. Stores are matched
    // by address.
    for (const QPointer<CreatorEditorWindow>& window : QList(controllers()))
        if (window && &window->m_store == &store)
            window->close();
}

CreatorEditorWindow* CreatorEditorWindow::open(CreationStore& store, ContentStore& content,
                                               const CreationProject& project,
                                               std::function<void(const QUuid&)> openPost,
                                               std::shared_ptr<DesktopServices> desktop,
                                               CreationEditorSurfaces& surfaces)
{
    auto* window = new CreatorEditorWindow(store, content, project, std::move(openPost), std::move(desktop), surfaces);
    auto& windows = controllers();
    // Pruning must come before the append: the new window is not shown yet and would be dropped as
    // hidden.
    windows.removeIf([](const QPointer<CreatorEditorWindow>& kept) { return !kept || !kept->isVisible(); });
    windows.append(window);

    window->resize(width, height);
    window->show();
    // Centred with its frame, known once shown.
    if (QScreen* screen = window->screen()) {
        // With a 1920x1040 available area at the origin and a 1200x880 frame, the top-left lands
        // at (360, 80).
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->raise();
    window->activateWindow();
    return window;
}

CreatorEditorWindow::CreatorEditorWindow(CreationStore& store, ContentStore& content, const CreationProject& project,
                                         std::function<void(const QUuid&)> openPost,
                                         std::shared_ptr<DesktopServices> desktop, CreationEditorSurfaces& surfaces)
    : QWidget(nullptr, Qt::Window)
    , m_store(store)
    , m_content(content)
    , m_openPost(std::move(openPost))
    , m_desktop(std::move(desktop))
    , m_surfaces(surfaces)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(project.title);
    setMinimumSize(minimumWidth, minimumHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CreationEditor(store, content, project, true, m_desktop, surfaces, this);
    CreationEditorHost& host = m_editor->host();
    // The callbacks hold a guarded pointer, so one called after the window is gone does nothing.
    QPointer<CreatorEditorWindow> self(this);
    host.back = [self] {
        if (self)
            self->close();
    };
    host.openPost = m_openPost;
    layout->addWidget(m_editor);

    m_actions.openCreation = [self](const QUuid& id) {
        if (self)
            self->openCreation(id);
    };
    m_actions.startCreation = [self](CreationKind kind, const std::optional<QUuid>& postID) {
        if (self)
            self->startCreation(kind, postID);
    };
}

void CreatorEditorWindow::closeEvent(QCloseEvent* event)
{
    m_editor->host().leave();
    QWidget::closeEvent(event);
}

void CreatorEditorWindow::openCreation(const QUuid& id)
{
    // Looked up before closing, so an unknown id leaves this window open.
    const auto project = m_store.project(id);
    if (!project)
        return;
    close();
    // Members are still readable after close(), because Qt defers the deletion to the event loop.
    open(m_store, m_content, *project, m_openPost, m_desktop, m_surfaces);
}

void CreatorEditorWindow::startCreation(CreationKind kind, const std::optional<QUuid>& postID)
{
    CreationProject saved;
    try {
        // Saving comes first: if it throws, this window stays open as the alert's parent.
        saved = saveStartedCreation(m_store, m_content, kind, postID, QStringLiteral("Untitled"));
    } catch (const UserFacingError& failure) {
        auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Could not open project"), {},
                                      QMessageBox::Ok, this);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->setTextFormat(Qt::PlainText);
        alert->setText(QStringLiteral("Could not open project"));
        alert->setInformativeText(failure.message());
        // The box's text format does not cover the informative text, so its label is found by Qt's
        // internal name, once setInformativeText has created it. Markup in the message then shows
        // literally.
        if (auto* message = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            message->setTextFormat(Qt::PlainText);
        alert->open();
        return;
    }
    close();
    open(m_store, m_content, saved, m_openPost, m_desktop, m_surfaces);
}
