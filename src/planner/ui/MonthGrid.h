#pragma once

#include "planner/ui/CalendarDay.h"

#include <QWidget>

#include <QPointer>

class QAbstractButton;
class QGridLayout;
class QLabel;

// The weekday header and the month's cells, seven to a row; blanks take no clicks.
//
// The keyboard meets the grid as one stop of the Tab chain: the current day. The arrow keys move
// to the day before or after and to the same weekday a week before or after, Home and End to the
// first and last day of the week; Tab goes through the current day's buttons (its number, its
// posts, "Add post" or the more button) and on out of the grid. Space and Return press the focused
// button. The current day is the one the focus was last in, else the selected day, today or the
// first of the month.
class MonthGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 5;

    explicit MonthGrid(CalendarActions actions, QWidget* parent = nullptr);

    // Builds the cells again; the old ones go once control returns to the event loop.
    void setCells(const QList<ContentMonthGridCell>& cells, bool readOnly);

    const QList<QLabel*>& headerLabels() const { return m_headers; }
    // One per grid position: a CalendarDay for a date, a plain widget for a blank.
    const QList<QWidget*>& cells() const { return m_cells; }
    // The day cell of a day string, or null.
    CalendarDay* day(const QString& day) const;
    int rows() const;
    // The day whose buttons are in the Tab chain, or null for a month without days.
    CalendarDay* currentDay() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The day's buttons that can take the focus, in their order.
    static QList<QAbstractButton*> buttonsOf(const CalendarDay* day);
    void setCurrent(CalendarDay* day);
    // The day the key moves to from the cell at `index`, or null.
    CalendarDay* target(qsizetype index, int key) const;

    CalendarActions m_actions;
    QPointer<CalendarDay> m_current;
    QList<QLabel*> m_headers;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_cells;
};
