#pragma once

#include "planner/ui/CalendarDay.h"

#include <QWidget>

class QGridLayout;
class QLabel;

// The weekday header and the month's cells, seven to a row; blanks take no clicks.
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

private:
    CalendarActions m_actions;
    QList<QLabel*> m_headers;
    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_cells;
};
