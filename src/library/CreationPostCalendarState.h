#pragma once

#include "planner/ContentPost.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Clock;
class ContentStore;

// The month shown in the planned-post calendar, the selected day, and the video drafts that still
// need media: video posts without a posting record none of whose files is available. Starts on
// the current month with today selected. Used on the GUI thread.
class CreationPostCalendarState final : public QObject {
    Q_OBJECT
public:
    // One cell of the month grid: blank before the first of the month, else a day.
    struct Cell {
        std::optional<QString> day; // "yyyy-MM-dd"
        int count = 0;              // eligible posts planned on that day
    };

    // The store must outlive the state.
    CreationPostCalendarState(const ContentStore& content, const Clock& clock, QObject* parent = nullptr);

    static bool isEligible(const ContentPost& post);
    static QString countLabel(int count);

    const QDateTime& month() const { return m_month; }
    const QString& day() const { return m_day; }
    QString monthTitle() const;
    // In the store's order.
    const QList<ContentPost>& eligible() const { return m_eligible; }
    QList<Cell> cells() const;
    QList<ContentPost> postsOnDay() const;

    void previousMonth();
    void nextMonth();
    void select(const QString& day);

signals:
    void changed();

private:
    void reload();

    const ContentStore& m_content;
    QDateTime m_month;
    QString m_day;
    QList<ContentPost> m_eligible;
};
