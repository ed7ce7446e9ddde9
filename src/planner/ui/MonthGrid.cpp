/*
 * Draws a month as rows of seven cells and lets the keyboard move through it day by day.
 * setCells() replaces every cell, installs this object as event filter on the days' enabled
 * buttons and picks the current day, whose buttons alone are in the Tab chain. eventFilter() then
 * moves that day: a button gaining focus makes its day current, and the arrow, Home and End keys
 * ask target() for another day with a button. m_cells holds blanks and days in reading order, so
 * an index gives both row and column.
 */
#include "planner/ui/MonthGrid.h"

#include "planner/ui/PlannerLabels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int columns = 7;

// A place before or after the month.
class BlankDay final : public QWidget {
public:
    explicit BlankDay(QWidget* parent)
        : QWidget(parent)
    {
        // The same height as a real day, so that blanks and days line up in a row.
        setFixedHeight(CalendarDay::cellHeight);
        setMinimumWidth(60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), CalendarDay::cornerRadius, CalendarDay::cornerRadius);
        painter.fillPath(path, PlannerLabels::primary(0.025));
    }
};

} // namespace

MonthGrid::MonthGrid(CalendarActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(spacing);
    for (const QString& name : ContentMonthGrid::weekdayHeaders()) {
        QLabel* label = PlannerLabels::label(name, AppStyle::TextStyle::caption, true, this);
        label->setFont(PlannerLabels::font(10, QFont::DemiBold));
        label->setAlignment(Qt::AlignCenter);
        m_headers.append(label);
        // Equal stretch here and on the grid's columns keeps each name above its column.
        header->addWidget(label, 1);
    }
    column->addLayout(header);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(spacing);
    m_grid->setVerticalSpacing(spacing);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
}

void MonthGrid::setCells(const QList<ContentMonthGridCell>& cells, bool readOnly)
{
    // Focus and current day are read before the old cells are hidden, since hiding a focused
    // widget moves the focus away.
    QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && isAncestorOf(focus);
    const QString current = m_current ? m_current->cell().day : QString();
    // A click may be running inside one of the old cells: they go later.
    for (QWidget* old : std::as_const(m_cells)) {
        m_grid->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_cells.clear();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QWidget* widget = cells[i].date ? static_cast<QWidget*>(new CalendarDay(cells[i], readOnly, m_actions, this))
                                        : new BlankDay(this);
        // Cell 10 goes to row 1, column 3.
        m_grid->addWidget(widget, int(i / columns), int(i % columns));
        m_cells.append(widget);
        if (auto* day = qobject_cast<CalendarDay*>(widget)) {
            for (QAbstractButton* button : buttonsOf(day))
                button->installEventFilter(this);
        }
    }
    // A day of a read-only month without posts has no button to go to.
    const auto reachable = [](CalendarDay* day) { return day && !buttonsOf(day).isEmpty() ? day : nullptr; };
    // The current day is chosen in this order: the day that was current, if it is still shown; the
    // selected day; today; the first day with an enabled button. When no day has one, next stays
    // null and there is no current day.
    CalendarDay* next = reachable(day(current));
    for (const ContentMonthGridCell& cell : cells) {
        if (!next && cell.date && cell.isSelected)
            next = reachable(day(cell.day));
    }
    for (const ContentMonthGridCell& cell : cells) {
        if (!next && cell.date && cell.isToday)
            next = reachable(day(cell.day));
    }
    for (QWidget* widget : std::as_const(m_cells)) {
        if (!next)
            next = reachable(qobject_cast<CalendarDay*>(widget));
    }
    // The old pointer refers to a cell about to be deleted, so it is cleared before setCurrent()
    // compares against it.
    m_current = nullptr;
    setCurrent(next);
    // The focus stays on the day it was on when the month is drawn again.
    if (focused && next && !buttonsOf(next).isEmpty())
        buttonsOf(next).first()->setFocus(Qt::OtherFocusReason);
}

QList<QAbstractButton*> MonthGrid::buttonsOf(const CalendarDay* day)
{
    QList<QAbstractButton*> buttons;
    // The search is recursive, so it also finds the buttons inside a post's chip.
    for (QAbstractButton* button : day->findChildren<QAbstractButton*>())
        if (button->isEnabled())
            buttons.append(button);
    return buttons;
}

void MonthGrid::setCurrent(CalendarDay* current)
{
    if (current == m_current)
        return;
    m_current = current;
    // Only the current day's buttons are stops of the Tab chain; a click still presses any button.
    for (QWidget* widget : std::as_const(m_cells)) {
        auto* day = qobject_cast<CalendarDay*>(widget);
        if (!day)
            continue;
        for (QAbstractButton* button : day->findChildren<QAbstractButton*>())
            button->setFocusPolicy(day == current ? Qt::TabFocus : Qt::NoFocus);
    }
}

CalendarDay* MonthGrid::target(qsizetype index, int key) const
{
    // Days without a button to press (a read-only month's days without posts) are passed over.
    const auto dayAt = [this](qsizetype at) -> CalendarDay* {
        auto* day = at >= 0 && at < m_cells.size() ? qobject_cast<CalendarDay*>(m_cells.at(at)) : nullptr;
        return day && !buttonsOf(day).isEmpty() ? day : nullptr;
    };
    const auto step = [&](qsizetype by) -> CalendarDay* {
        // Blanks and days without a button are skipped in the same direction: Down from 10 tries
        // 17, then 24, and so on. Left and Right run on across rows, so Left from 7 tries 6.
        for (qsizetype at = index + by; at >= 0 && at < m_cells.size(); at += by)
            if (CalendarDay* found = dayAt(at))
                return found;
        return nullptr;
    };
    // For index 10 the row starts at 7: Home tries 7 up to 9 and End tries 13 down to 11, so both
    // prefer the outermost day of the row.
    const qsizetype rowStart = index - index % columns;
    switch (key) {
    case Qt::Key_Left: return step(-1);
    case Qt::Key_Right: return step(1);
    case Qt::Key_Up: return step(-columns);
    case Qt::Key_Down: return step(columns);
    case Qt::Key_Home:
        for (qsizetype at = rowStart; at < index; ++at)
            if (CalendarDay* found = dayAt(at))
                return found;
        return nullptr;
    case Qt::Key_End:
        // The minimum covers a short last row: with 30 cells, End from 28 starts at 29.
        for (qsizetype at = std::min<qsizetype>(rowStart + columns, m_cells.size()) - 1; at > index; --at)
            if (CalendarDay* found = dayAt(at))
                return found;
        return nullptr;
    default: return nullptr;
    }
}

bool MonthGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    auto* day = button ? qobject_cast<CalendarDay*>(button->parentWidget()) : nullptr;
    // A post's buttons sit in its chip inside the day.
    if (button && !day && button->parentWidget())
        day = qobject_cast<CalendarDay*>(button->parentWidget()->parentWidget());
    if (!day)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        setCurrent(day);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad keys carry KeypadModifier, which is ignored here; with Shift, Ctrl or another
        // modifier the key is left to the button.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button->click();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End: {
            if (CalendarDay* next = target(m_cells.indexOf(day), key->key())) {
                setCurrent(next);
                if (const QList<QAbstractButton*> buttons = buttonsOf(next); !buttons.isEmpty())
                    buttons.first()->setFocus(Qt::TabFocusReason);
            }
            // Consumed even when there is no day to go to, because QAbstractButton would otherwise
            // move the focus by its own arrow-key handling.
            return true;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CalendarDay* MonthGrid::day(const QString& day) const
{
    for (QWidget* widget : m_cells) {
        // Blanks fail the cast and are passed over.
        if (auto* cell = qobject_cast<CalendarDay*>(widget); cell && cell->cell().day == day)
            return cell;
    }
    return nullptr;
}

int MonthGrid::rows() const
{
    // Rounds up: 35 cells make 5 rows, 36 make 6, and no cells make 0.
    return int((m_cells.size() + columns - 1) / columns);
}
