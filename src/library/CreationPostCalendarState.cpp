/*
 * Keeps a filtered copy of the store's posts and derives the month grid and the selected day's
 * list from it on each call. The store's postsChanged rebuilds the copy through reload, while
 * moving the month or selecting a day leaves it alone. The month and the selected day are
 * independent, so paging does not move the selection. Both kinds of change are announced by the
 * same signal.
 */
#include "library/CreationPostCalendarState.h"

#include "library/CreationMediaCleanup.h"

#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"
#include "planner/ContentStore.h"

#include "base/Clock.h"

#include <algorithm>

// The clock is read only here, so neither the month nor the selected day moves on by itself at
// midnight.
CreationPostCalendarState::CreationPostCalendarState(const ContentStore& content, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_content(content)
    , m_month(ContentCalendar::monthStart(clock.now()))
    , m_day(ContentDates::day(clock.now()))
{
    connect(&m_content, &ContentStore::postsChanged, this, &CreationPostCalendarState::reload);
    reload();
}

bool CreationPostCalendarState::isEligible(const ContentPost& post)
{
    if (post.kind != ContentKind::video || !post.posted.isEmpty())
        return false;
    const QList<ContentAttachment> files = CreationMediaCleanup::postFiles(post);
    // A post without files passes, since none_of is true for an empty list; a single file that
    // resolves rules the post out.
    return std::none_of(files.cbegin(), files.cend(), [](const ContentAttachment& file) {
        return CreationMediaCleanup::resolvedPath(file).has_value();
    });
}

QString CreationPostCalendarState::countLabel(int count)
{
    return count > 0 ? QStringLiteral("%1 posts").arg(count) : QStringLiteral(" ");
}

QString CreationPostCalendarState::monthTitle() const
{
    return ContentCalendar::monthTitle(m_month);
}

QList<CreationPostCalendarState::Cell> CreationPostCalendarState::cells() const
{
    QList<Cell> cells;
    for (const std::optional<QDateTime>& date : ContentCalendar::days(m_month)) {
        Cell cell;
        if (date) {
            cell.day = ContentDates::day(*date);
            cell.count = static_cast<int>(std::count_if(m_eligible.cbegin(), m_eligible.cend(),
                                                        [&](const ContentPost& post) { return post.plannedDay == *cell.day; }));
        }
        // Blank dates get a cell too, so that the position in this list matches the position in
        // the grid.
        cells.append(cell);
    }
    return cells;
}

QList<ContentPost> CreationPostCalendarState::postsOnDay() const
{
    QList<ContentPost> posts;
    for (const ContentPost& post : m_eligible)
        if (post.plannedDay == m_day)
            posts.append(post);
    return posts;
}

void CreationPostCalendarState::previousMonth()
{
    m_month = ContentCalendar::addingMonths(-1, m_month);
    emit changed();
}

void CreationPostCalendarState::nextMonth()
{
    m_month = ContentCalendar::addingMonths(1, m_month);
    emit changed();
}

void CreationPostCalendarState::select(const QString& day)
{
    if (m_day == day)
        return;
    m_day = day;
    emit changed();
}

void CreationPostCalendarState::reload()
{
    m_eligible.clear();
    for (const ContentPost& post : m_content.posts())
        if (isEligible(post))
            m_eligible.append(post);
    emit changed();
}
