#include "planner/ContentMonthGrid.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime noonUTC(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::utc());
}

ContentPost postOn(const QString& day, const QString& title)
{
    ContentPost post;
    post.title = title;
    post.plannedDay = day;
    return post;
}

QStringList titles(const QList<ContentPost>& posts)
{
    QStringList result;
    for (const ContentPost& post : posts)
        result.append(post.title);
    return result;
}

} // namespace

TEST(ContentMonthGrid, CellsCarryTheirDayNumberFlagsAndTheShownPostsOfTheirDay)
{
    QList<ContentPost> posts{postOn(QStringLiteral("2025-03-10"), QStringLiteral("B")),
                             postOn(QStringLiteral("2025-03-05"), QStringLiteral("A")),
                             postOn(QStringLiteral("2025-04-01"), QStringLiteral("April")),
                             postOn(QStringLiteral("2025-03-10"), QStringLiteral("C")),
                             postOn(QStringLiteral("2025-03-10"), QStringLiteral("D"))};
    const auto cells = ContentMonthGrid::build(noonUTC(2025, 3, 20), posts, QStringLiteral("2025-03-05"),
                                               QStringLiteral("2025-03-10"));
    // March 2025 starts on a Saturday: six blanks, 31 days, five blanks.
    ASSERT_EQ(cells.size(), 42);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(cells[i].date);
    for (int i = 37; i < 42; ++i)
        EXPECT_EQ(cells[i], ContentMonthGridCell{});

    const ContentMonthGridCell& fifth = cells[6 + 4];
    EXPECT_EQ(fifth.day, QStringLiteral("2025-03-05"));
    EXPECT_EQ(fifth.number, QStringLiteral("5"));
    EXPECT_TRUE(fifth.isToday);
    EXPECT_FALSE(fifth.isSelected);
    EXPECT_EQ(titles(fifth.posts), QStringList{QStringLiteral("A")});

    const ContentMonthGridCell& tenth = cells[6 + 9];
    EXPECT_EQ(tenth.number, QStringLiteral("10"));
    EXPECT_FALSE(tenth.isToday);
    EXPECT_TRUE(tenth.isSelected);
    EXPECT_EQ(titles(tenth.posts), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));

    // A post of another month shows nowhere.
    for (const ContentMonthGridCell& cell : cells)
        EXPECT_FALSE(titles(cell.posts).contains(QStringLiteral("April")));
}

TEST(ContentMonthGrid, MoreTitleCountsThePostsWithoutAChip)
{
    const std::pair<qsizetype, QString> cases[] = {
        {0, {}}, {2, {}}, {3, QStringLiteral("+1 more")}, {10, QStringLiteral("+8 more")}};
    for (const auto& [posts, title] : cases)
        EXPECT_EQ(ContentMonthGrid::moreTitle(posts), title) << posts;
    EXPECT_EQ(ContentMonthGrid::weekdayHeaders().first(), QStringLiteral("SUN"));
    EXPECT_EQ(ContentMonthGrid::weekdayHeaders().last(), QStringLiteral("SAT"));
}
