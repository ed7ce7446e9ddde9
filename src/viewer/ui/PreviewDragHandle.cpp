/*
 * Turns pointer input on the handle into a drag or a context menu for one preview group. A left
 * press arms the handle, a move past the platform's drag distance disarms it and runs the drag,
 * and a release disarms it without one. The menu is refilled from the host's current groups before
 * it shows, since the group held here is a copy made at construction.
 */
#include "viewer/ui/PreviewDragHandle.h"

#include "viewer/ViewerHost.h"
#include "viewer/ui/PreviewDragCard.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

PreviewDragHandle::PreviewDragHandle(ViewerHost& host, VideoPreviewGroup group, QWidget* parent)
    : QWidget(parent), m_host(host), m_group(std::move(group)), m_menu(new QMenu(this))
{
    setFixedSize(sizeHint());
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Reorder preview"));
    creatorHelp(this, QStringLiteral("Drag to reorder this preview. Linked previews move together."));
    connect(m_menu, &QMenu::aboutToShow, this, &PreviewDragHandle::rebuildMenu);
}

QDrag* PreviewDragHandle::makeDrag()
{
    return PreviewDragCard::makeDrag(this, m_group, devicePixelRatioF());
}

void PreviewDragHandle::rebuildMenu()
{
    m_menu->clear();
    const QString id = m_group.id();
    bool listed = false;
    // A group that has left the workspace since then has nothing to move, so its menu stays empty.
    for (const VideoPreviewGroup& candidate : m_host.design().workspaceGroups())
        listed = listed || candidate.id() == id;
    if (!listed)
        return;
    // The helper may hold the id by reference because it lives only within this call; the
    // triggered handler outlives the call and takes a copy.
    const auto add = [this, &id](const QString& title, int step) {
        QAction* action = m_menu->addAction(title);
        action->setEnabled(m_host.canMovePreview(id, step));
        connect(action, &QAction::triggered, this, [this, id, step] { m_host.movePreviewStep(id, step); });
    };
    add(QStringLiteral("Move left"), -1);
    add(QStringLiteral("Move right"), 1);
}

void PreviewDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int size = 11;
    const QRect box((width() - size) / 2, (height() - size) / 2, size, size);
    SymbolIcons::icon(QStringLiteral("line.3.horizontal"), size, AppStyle::colors().secondaryText).paint(&painter, box);
}

void PreviewDragHandle::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && !m_host.motionSessionBusy();
    m_pressAt = event->position().toPoint();
    // A press that is not accepted goes on to the parent widget.
    event->setAccepted(m_pressed);
}

void PreviewDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Busy is asked again here because a take can begin between the press and the move.
    if (!m_pressed || m_host.motionSessionBusy()
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs: exec has its own event loop, and the release that ends the
    // drag may not reach this widget.
    m_pressed = false;
    makeDrag()->exec(Qt::MoveAction);
}

void PreviewDragHandle::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void PreviewDragHandle::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_host.motionSessionBusy())
        return;
    m_menu->popup(event->globalPos());
}
