#include "planner/ui/MonthGrid.h"
#include "planner/ui/PlannerRowButton.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentDates.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QDateTime noonUTC(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::utc());
}

QList<ContentPost> postsOn(const QString& day, int count)
{
    QList<ContentPost> posts;
    for (int i = 1; i <= count; ++i) {
        ContentPost post;
        post.title = QStringLiteral("Post %1 on %2").arg(i).arg(day.right(2));
        post.plannedDay = day;
        posts.append(post);
    }
    return posts;
}

// The grid of one month with every action recorded.
class MonthGridView : public ::testing::Test {
protected:
    void TearDown() override
    {
        grid.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void show(const QDateTime& month, const QList<ContentPost>& posts, const QString& today, const QString& selected,
              bool readOnly = false)
    {
        CalendarActions actions;
        actions.showDay = [this](const QString& day) { shown.append(day); };
        actions.addOnDay = [this](const QDateTime& date) { added.append(date); };
        actions.openPost = [this](const ContentPost& post) { opened.append(post.title); };
        grid = std::make_unique<MonthGrid>(actions);
        grid->setCells(ContentMonthGrid::build(month, posts, today, selected), readOnly);
        grid->resize(900, grid->sizeHint().height());
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    CalendarDay* day(const QString& name) const
    {
        CalendarDay* cell = grid->day(name);
        EXPECT_TRUE(cell) << name.toStdString();
        return cell;
    }

    std::unique_ptr<MonthGrid> grid;
    QStringList shown;
    QList<QDateTime> added;
    QStringList opened;
};

} // namespace

TEST_F(MonthGridView, RowsAndBlanksFollowTheMonth)
{
    struct Case {
        QDateTime month;
        int rows;
        int leading;
        int trailing;
    };
    const Case cases[] = {
        {noonUTC(2015, 2, 10), 4, 0, 0}, // 28 days from a Sunday
        {noonUTC(2025, 6, 10), 5, 0, 5}, // 30 days from a Sunday
        {noonUTC(2025, 3, 10), 6, 6, 5}, // 31 days from a Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        show(c.month, {}, {}, {});
        EXPECT_EQ(grid->rows(), c.rows);
        const QList<QWidget*>& cells = grid->cells();
        ASSERT_EQ(cells.size(), c.rows * 7);
        for (int i = 0; i < cells.size(); ++i) {
            const bool blank = i < c.leading || i >= cells.size() - c.trailing;
            EXPECT_EQ(qobject_cast<CalendarDay*>(cells[i]) == nullptr, blank) << i;
            EXPECT_EQ(cells[i]->height(), CalendarDay::cellHeight);
        }
    }
    QStringList headers;
    for (const QLabel* label : grid->headerLabels())
        headers.append(label->text());
    EXPECT_EQ(headers, (QStringList{QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"),
                                    QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"),
                                    QStringLiteral("SAT")}));
}

TEST_F(MonthGridView, ADayShowsTwoChipsAndEitherAddPostOrTheMoreButton)
{
    QList<ContentPost> posts = postsOn(QStringLiteral("2025-03-05"), 2) + postsOn(QStringLiteral("2025-03-10"), 3) +
                               postsOn(QStringLiteral("2025-03-12"), 10) + postsOn(QStringLiteral("2025-04-01"), 1);
    posts[0].destinations = {ContentDestination::tikTok};
    posts[0].posted.insert(QStringLiteral("tikTok"), ContentPublication{});
    show(noonUTC(2025, 3, 10), posts, QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10"));
    saveScreen(*grid);

    struct Case {
        QString day;
        QString number;
        int chips;
        QString count;
        QString more;
    };
    const Case cases[] = {
        {QStringLiteral("2025-03-01"), QStringLiteral("1"), 0, {}, {}},
        {QStringLiteral("2025-03-05"), QStringLiteral("5"), 2, QStringLiteral("2"), {}},
        {QStringLiteral("2025-03-10"), QStringLiteral("10"), 2, QStringLiteral("3"), QStringLiteral("+1 more")},
        {QStringLiteral("2025-03-12"), QStringLiteral("12"), 2, QStringLiteral("10"), QStringLiteral("+8 more")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toStdString());
        CalendarDay* cell = day(c.day);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->numberButton()->text(), c.number);
        EXPECT_EQ(cell->chips().size(), c.chips);
        EXPECT_EQ(cell->countLabel() ? cell->countLabel()->text() : QString(), c.count);
        EXPECT_EQ(cell->moreButton() ? cell->moreButton()->text() : QString(), c.more);
        EXPECT_EQ(cell->addButton() != nullptr, c.more.isEmpty());
        if (cell->addButton()) {
            EXPECT_EQ(cell->addButton()->text(), QStringLiteral("Add post"));
            EXPECT_EQ(cell->addButton()->accessibleName(),
                      QStringLiteral("Add post on ") + ContentDates::display(*cell->cell().date));
        }
        for (CalendarPostChip* chip : cell->chips())
            EXPECT_FALSE(chip->deleteButton()) << "no trash without a factory";
    }

    // Today white on the accent circle (the fill that white text reads on), selected with the brand
    // outline; the help names the day.
    CalendarDay* today = day(QStringLiteral("2025-03-10"));
    EXPECT_TRUE(today->cell().isToday && today->cell().isSelected);
    EXPECT_TRUE(today->numberButton()->property("today").toBool());
    EXPECT_EQ(today->numberButton()->toolTip(), QStringLiteral("Add a post on Mar 10, 2025"));
    EXPECT_EQ(today->numberButton()->accessibleName(), QStringLiteral("Add a post on Mar 10, 2025"));
    const QImage image = today->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0).rgb(), brand().rgb()) << "the selected outline";
    const QImage number = today->numberButton()->grab().toImage();
    const QRgb fill = AppStyle::colors().accentFill.rgb();
    EXPECT_EQ(number.pixelColor(number.width() / 2, 3).rgb(), fill) << "the circle above the number";
    const QImage other = day(QStringLiteral("2025-03-05"))->numberButton()->grab().toImage();
    EXPECT_NE(other.pixelColor(other.width() / 2, 3).rgb(), fill);

    // The chips: a fully posted post has the green dot and the struck-out title.
    const QList<CalendarPostChip*> fifth = day(QStringLiteral("2025-03-05"))->chips();
    EXPECT_EQ(fifth[0]->dotColor(), AppStyle::colors().success);
    EXPECT_TRUE(fifth[0]->titleLabel()->font().strikeOut());
    EXPECT_EQ(fifth[1]->dotColor(), brand());
    EXPECT_FALSE(fifth[1]->titleLabel()->font().strikeOut());
    EXPECT_EQ(fifth[1]->openButton()->toolTip(), QStringLiteral("Post 2 on 05"));
}

TEST_F(MonthGridView, ClicksSelectDaysStartPostsAndOpenPosts)
{
    show(noonUTC(2025, 3, 10), postsOn(QStringLiteral("2025-03-10"), 3) + postsOn(QStringLiteral("2025-03-04"), 1),
         QStringLiteral("2025-03-01"), QStringLiteral("2025-03-01"));
    CalendarDay* tenth = day(QStringLiteral("2025-03-10"));
    // Anywhere in a cell outside its buttons shows the day; blanks take no clicks.
    QTest::mouseClick(tenth, Qt::LeftButton, {}, QPoint(tenth->width() / 2, tenth->height() - 4));
    QTest::mouseClick(grid->cells().first(), Qt::LeftButton);
    QTest::mouseClick(grid->cells().last(), Qt::LeftButton);
    QTest::mouseClick(tenth->moreButton(), Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10")}));

    QTest::mouseClick(tenth->chips()[1]->openButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Post 2 on 10")});

    CalendarDay* fourth = day(QStringLiteral("2025-03-04"));
    QTest::mouseClick(fourth->numberButton(), Qt::LeftButton);
    QTest::mouseClick(fourth->addButton(), Qt::LeftButton);
    EXPECT_EQ(added.size(), 2);
    for (const QDateTime& date : added)
        EXPECT_EQ(ContentDates::day(date), QStringLiteral("2025-03-04"));
    EXPECT_EQ(shown.size(), 2) << "the buttons do not also show the day";

    // Read-only: the day numbers and "Add post" are off; chips, cells and more buttons work.
    shown.clear();
    opened.clear();
    added.clear();
    show(noonUTC(2025, 3, 10), postsOn(QStringLiteral("2025-03-10"), 3) + postsOn(QStringLiteral("2025-03-04"), 1),
         {}, {}, true);
    tenth = day(QStringLiteral("2025-03-10"));
    fourth = day(QStringLiteral("2025-03-04"));
    EXPECT_FALSE(fourth->numberButton()->isEnabled());
    EXPECT_FALSE(fourth->addButton()->isEnabled());
    QTest::mouseClick(fourth->numberButton(), Qt::LeftButton);
    QTest::mouseClick(tenth->chips()[0]->openButton(), Qt::LeftButton);
    QTest::mouseClick(tenth->moreButton(), Qt::LeftButton);
    QTest::mouseClick(fourth, Qt::LeftButton, {}, QPoint(fourth->width() - 5, fourth->height() - 5));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Post 1 on 10")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-04")}));
}
