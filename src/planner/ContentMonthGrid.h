#pragma once

#include "planner/ContentPost.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One cell of the planner's month grid: a blank before or after the month, or a day with the
// shown posts planned on it.
struct ContentMonthGridCell {
    std::optional<QDateTime> date{}; // nothing for a blank
    QString day{};                   // "yyyy-MM-dd"
    QString number{};                // "5", "10"
    bool isToday = false;
    bool isSelected = false;
    QList<ContentPost> posts{}; // in the order of the shown list

    bool operator==(const ContentMonthGridCell&) const = default;
};

// The month grid of the planner: whole weeks from Sunday, each day with its posts.
namespace ContentMonthGrid {

// A day shows at most this many posts; the rest are counted by its more button.
inline constexpr int shownPosts = 2;

// "SUN" … "SAT", in column order.
QStringList weekdayHeaders();

// The cells of the month holding `month`: the posts are grouped by planned day once, in their
// order; posts of other months do not appear.
QList<ContentMonthGridCell> build(const QDateTime& month, const QList<ContentPost>& posts, const QString& today,
                                  const QString& selectedDay);

// The day of the month of a day string, without a leading zero.
QString dayNumber(const QString& day);

// "+1 more" for a day with three posts; empty while every post has its chip.
QString moreTitle(qsizetype posts);

} // namespace ContentMonthGrid
