/*
 * Joins the calendar's cells with the planner's posts to form the month grid. build groups the
 * posts by day string first, then looks each date's string up, so today, the selection and the
 * posts are all matched by text.
 */
#include "planner/ContentMonthGrid.h"

#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"

#include <QHash>

namespace ContentMonthGrid {

QStringList weekdayHeaders()
{
    return {QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
            QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT")};
}

QList<ContentMonthGridCell> build(const QDateTime& month, const QList<ContentPost>& posts, const QString& today,
                                  const QString& selectedDay)
{
    QHash<QString, QList<ContentPost>> byDay;
    // Appending keeps the caller's order within a day.
    for (const ContentPost& post : posts)
        byDay[post.plannedDay].append(post);

    QList<ContentMonthGridCell> cells;
    for (const std::optional<QDateTime>& date : ContentCalendar::days(month)) {
        ContentMonthGridCell cell;
        if (date) {
            cell.date = date;
            cell.day = ContentDates::day(*date);
            cell.number = dayNumber(cell.day);
            cell.isToday = cell.day == today;
            cell.isSelected = cell.day == selectedDay;
            // value() gives an empty list for a day without posts and adds no entry to the hash.
            cell.posts = byDay.value(cell.day);
        }
        cells.append(cell);
    }
    return cells;
}

QString dayNumber(const QString& day)
{
    // "2025-03-05" gives "05" and then "5"; "10" keeps its zero because only a leading one is
    // dropped.
    QString number = day.right(2);
    if (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

QString moreTitle(qsizetype posts)
{
    if (posts <= shownPosts)
        return {};
    // With two chips shown, five posts give "+3 more".
    return QStringLiteral("+%1 more").arg(posts - shownPosts);
}

} // namespace ContentMonthGrid
