/*
 * Wraps a content widget in a popup, sizes it to that content at a fixed width and keeps it within
 * the available area of the screen. Both show methods only work out a top centre point and leave
 * the rest to place(). The first hide hands control back through the callback.
 */
#include "timeline/ui/TimelinePopover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TimelinePopover::TimelinePopover(QWidget* content, int width, int margin, std::function<void()> onClosed,
                                 QWidget* parent)
    : QFrame(parent, Qt::Popup), m_content(content), m_onClosed(std::move(onClosed))
{
    // Closing deletes the popover together with its content, so a plain pointer to either dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // A press outside only closes: a press on the button that opened it must not open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(width);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, margin);
    content->setParent(this);
    stack->addWidget(content);
}

void TimelinePopover::showBelow(QWidget* anchor)
{
    place(anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + 4)));
}

void TimelinePopover::showOver(QWidget* anchor, int top)
{
    place(anchor->mapToGlobal(QPoint(anchor->width() / 2, top)));
}

void TimelinePopover::place(QPoint topCentre)
{
    const QLayout* stack = layout();
    // Wrapped text makes the height depend on the width. The size is settled first because the
    // clamping below uses height().
    resize(width(), stack->hasHeightForWidth() ? stack->totalHeightForWidth(width()) : stack->totalSizeHint().height());
    QPoint at(topCentre.x() - width() / 2, topCentre.y());
    if (const QScreen* screen = QGuiApplication::screenAt(topCentre)) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919, a popover 300 wide asked for at x 1800 moves to 1619. The
        // inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires; a popover too wide for the screen starts at its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}

void TimelinePopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The member is emptied before the call, so a callback that closes the popover again cannot be
    // run twice.
    if (auto closed = std::exchange(m_onClosed, nullptr))
        closed();
}
