/*
 * Keeps a list of the regions under the pointer and lets one of them speak. enter() and leave()
 * edit the list and call refresh(), which picks the winner and, if it changed, hides the panel and
 * restarts the rest timer. When the timer fires, show() checks the region once more, then fills,
 * sizes and places the panel. The state is shared by the whole process and refers to hints through
 * guarded pointers, so a freed hint reads as null.
 */
#include "ui/CreatorHelpBubble.h"

#include "ui/CreatorHelp.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The bubble: a frameless tooltip window that never takes focus or the mouse, painted as a rounded
// panel in the window colour.
class BubblePanel final : public QWidget {
public:
    BubblePanel() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Replaces the text; returns the label's height within 280 × 500.
    int setMessage(const QString& message)
    {
        delete m_label;
        // Qt leaves a child added to a visible widget hidden. refresh() hides the panel before
        // each wait, so the new label appears together with it in show().
        m_label = new QLabel(this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setText(message);
        QFont font = m_label->font();
        font.setPointSizeF(12);
        m_label->setFont(font);
        m_label->setForegroundRole(QPalette::WindowText);
        // A text that needs 640 pixels at this width gets 500.
        const int height = std::min(m_label->heightForWidth(CreatorHelpBubble::labelWidth),
                                    CreatorHelpBubble::maximumLabelHeight);
        m_label->setGeometry(10, 8, CreatorHelpBubble::labelWidth, height);
        return height;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(outline, palette().window());
    }

private:
    QLabel* m_label = nullptr;
};

void show(const QPointer<CreatorSectionHint>& region);

struct BubbleState {
    QList<QPointer<CreatorSectionHint>> views; // the regions the pointer is inside
    QPointer<CreatorSectionHint> current;
    QPointer<CreatorSectionHint> speaker; // held weakly by the waiting show
    QPointer<QTimer> rest;                // the waiting show; made once
    QPointer<BubblePanel> panel;

    // The timer belongs to the application object and goes with it. Capturing this is possible
    // because the only BubbleState is the static one in state().
    QTimer& restTimer()
    {
        if (!rest) {
            rest = new QTimer(qApp);
            rest->setSingleShot(true);
            rest->setInterval(CreatorHelpBubble::restMilliseconds);
            QObject::connect(rest, &QTimer::timeout, rest, [this] { show(speaker); });
        }
        return *rest;
    }
};

BubbleState& state()
{
    static BubbleState bubble;
    return bubble;
}

bool inActiveWindow(const CreatorSectionHint* region)
{
    const QWidget* widget = region ? region->widget() : nullptr;
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window == QApplication::activeWindow();
}

void hidePanel()
{
    if (state().panel)
        state().panel->hide();
}

void show(const QPointer<CreatorSectionHint>& region)
{
    BubbleState& bubble = state();
    // During the rest the region may have been freed, another may have taken over, or its window
    // may have lost activation.
    if (!region || region != bubble.current || !inActiveWindow(region))
        return;
    const QPoint pointer = QCursor::pos();
    // No screen is found when the pointer's position lies outside them all, so the primary one
    // stands in.
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (!bubble.panel)
        bubble.panel = new BubblePanel;
    // The 16 is the label's top margin of 8 and the same below it: a label 40 high gives a panel
    // of 300 × 56.
    const QSize size(CreatorHelpBubble::width, bubble.panel->setMessage(region->message()) + 16);
    bubble.panel->setGeometry(QRect(CreatorHelpBubble::placement(pointer, size, screen->availableGeometry()), size));
    bubble.panel->show();
    bubble.panel->raise();
}

} // namespace

namespace CreatorHelpBubble {

void enter(CreatorSectionHint* region)
{
    QList<QPointer<CreatorSectionHint>>& views = state().views;
    // A repeated enter keeps the region's first place in the list, which settles ties in
    // refresh().
    if (!views.contains(region))
        views.append(region);
    refresh();
}

void leave(CreatorSectionHint* region)
{
    // Compared by address: a region being freed still calls in here.
    state().views.removeIf([region](const QPointer<CreatorSectionHint>& view) {
        // Entries whose hint is already gone are swept out along the way.
        return view.isNull() || view.data() == region;
    });
    refresh();
}

void refresh()
{
    BubbleState& bubble = state();
    CreatorSectionHint* winner = nullptr;
    qint64 smallest = 0;
    for (const QPointer<CreatorSectionHint>& view : std::as_const(bubble.views)) {
        if (!view || view->message().isEmpty() || !inActiveWindow(view))
            continue;
        const QSize size = view->widget()->size();
        // A button of 80 × 24 (1920) inside a section of 400 × 600 (240000) wins. The product is
        // taken in 64 bits so large sizes can't overflow int.
        const qint64 area = qint64(size.width()) * size.height();
        // Only a strictly smaller area replaces the one held: among equals the first stays.
        if (!winner || area < smallest) {
            winner = view;
            smallest = area;
        }
    }
    // With an unchanged winner a running wait goes on and a shown bubble stays up, so entering a
    // larger region around the current one does not disturb it.
    if (winner ? winner == bubble.current.data() : bubble.current.isNull())
        return;
    bubble.current = winner;
    bubble.restTimer().stop();
    hidePanel();
    if (!winner)
        return;
    bubble.speaker = winner;
    // A new winner waits the full rest again, even if a bubble was showing a moment ago.
    bubble.restTimer().start();
}

const CreatorSectionHint* current()
{
    return state().current;
}

bool isPending()
{
    return state().rest && state().rest->isActive();
}

bool finishRest()
{
    if (!isPending())
        return false;
    // Stopped first, so the timer can't run the same show a second time.
    state().rest->stop();
    show(state().speaker);
    return true;
}

QWidget* panel()
{
    return state().panel;
}

bool isShown()
{
    return state().panel && state().panel->isVisible();
}

QPoint placement(const QPoint& pointer, const QSize& size, const QRect& visible)
{
    // Computed by hand because QRect::right() and bottom() give the last pixel inside, one less
    // than the edge needed here.
    const int right = visible.x() + visible.width();
    const int bottom = visible.y() + visible.height();
    // On an area from 0 to 1920 with the pointer at 1800, the wanted 1812 is cut to 1920 - 300 - 4
    // = 1616. The right limit is applied last, so it wins over the left one if the area is too
    // narrow for both.
    const int x = std::min(std::max(visible.x() + 4, pointer.x() + 12), right - size.width() - 4);
    const int y = std::min(pointer.y() + 16, bottom - size.height() - 4);
    return {x, y};
}

} // namespace CreatorHelpBubble
