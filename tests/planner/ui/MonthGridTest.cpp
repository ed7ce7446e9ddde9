/*
 * Builds a month grid from a list of posts, shows it in a real window and checks its layout, its
 * look, and how mouse and keyboard act on it. The fixture's show() creates the grid with actions
 * that write into three lists: days shown, dates to add a post on, and titles opened. Tests click
 * or type and compare those lists. Each call of show() replaces the grid, so pointers to its cells
 * must be fetched again, while the lists go on filling until a test clears them.
 */
#include "planner/ui/MonthGrid.h"
#include "planner/ui/PlannerRowButton.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentDates.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Noon leaves twelve hours on either side, so the date stays the same in zones from UTC-12 to just
// short of UTC+12.
QDateTime noonUTC(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::utc());
}

// Titles count from 1 and end in the two digits of the day, so "Post 2 on 10" is the second post
// of the tenth. An opened title thus tells which chip was pressed.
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
        // Widgets handed to deleteLater() are destroyed here, not at some later point in another
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An empty string for today or the selected day marks none. The window has to be exposed
    // before clicks and focus can be tried on it.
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

    // A day that is not in the grid is recorded as a failure and comes back as null, so a caller
    // that goes on must check the pointer.
    CalendarDay* day(const QString& name) const
    {
        CalendarDay* cell = grid->day(name);
        EXPECT_TRUE(cell) << name.toStdString();
        return cell;
    }

    std::unique_ptr<MonthGrid> grid;
    // Filled by the actions set in show(), in the order the user's steps arrive.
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
    // Blanks and days fill whole weeks: for March 2025, 6 + 31 + 5 = 42 cells, or 6 rows of 7.
    // February 2015 fits exactly into 4 rows with no blank.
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
            // With 6 leading and 5 trailing blanks in 42 cells, indexes 0 to 5 and 37 to 41 are
            // blank.
            const bool blank = i < c.leading || i >= cells.size() - c.trailing;
            // A blank is some other widget, not a day without a date, so the cast tells the two
            // apart. It has the full cell height all the same, which keeps the rows even.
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
    // The post of April 1 lies outside the month shown and has no cell; it must not upset the
    // others.
    QList<ContentPost> posts = postsOn(QStringLiteral("2025-03-05"), 2) + postsOn(QStringLiteral("2025-03-10"), 3) +
                               postsOn(QStringLiteral("2025-03-12"), 10) + postsOn(QStringLiteral("2025-04-01"), 1);
    // The first post of March 5 has one platform, and that one is marked as posted, so the post
    // counts as done. Its neighbour on the same day stays open for comparison.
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
    // Two chips at most, and the rest goes into the button: 10 posts leave "+8 more". An empty day
    // has no count at all.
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
        // Exactly one of the two buttons exists in a cell: "Add post" as long as all chips fit,
        // the more button otherwise.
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
    // Samples the middle of the top edge, where the outline of the selected day runs.
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0).rgb(), brand().rgb()) << "the selected outline";
    const QImage number = today->numberButton()->grab().toImage();
    const QRgb fill = AppStyle::colors().accentFill.rgb();
    // Three pixels below the top edge is inside the circle but above the digits, so the fill is
    // measured without the text.
    EXPECT_EQ(number.pixelColor(number.width() / 2, 3).rgb(), fill) << "the circle above the number";
    const QImage other = day(QStringLiteral("2025-03-05"))->numberButton()->grab().toImage();
    // The same spot on a day that is not today must lack the fill, otherwise the check above would
    // prove nothing.
    EXPECT_NE(other.pixelColor(other.width() / 2, 3).rgb(), fill);

    // The chips: a fully posted post has the green dot and the struck-out title.
    const QList<CalendarPostChip*> fifth = day(QStringLiteral("2025-03-05"))->chips();
    EXPECT_EQ(fifth[0]->dotColor(), AppStyle::colors().success);
    EXPECT_TRUE(fifth[0]->titleLabel()->font().strikeOut());
    // An open post has the brand colour and a plain title, so both marks depend on the posting and
    // not on the day.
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
    // March 2025 begins with six blanks and ends with five, so the first and the last cell are
    // both blanks.
    QTest::mouseClick(grid->cells().first(), Qt::LeftButton);
    QTest::mouseClick(grid->cells().last(), Qt::LeftButton);
    QTest::mouseClick(tenth->moreButton(), Qt::LeftButton);
    // One entry from the click in the cell and one from the more button; the blanks add none.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10")}));

    QTest::mouseClick(tenth->chips()[1]->openButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Post 2 on 10")});

    CalendarDay* fourth = day(QStringLiteral("2025-03-04"));
    QTest::mouseClick(fourth->numberButton(), Qt::LeftButton);
    QTest::mouseClick(fourth->addButton(), Qt::LeftButton);
    // The number and "Add post" do the same thing, each with the date of its own day.
    EXPECT_EQ(added.size(), 2);
    for (const QDateTime& date : added)
        EXPECT_EQ(ContentDates::day(date), QStringLiteral("2025-03-04"));
    EXPECT_EQ(shown.size(), 2) << "the buttons do not also show the day";

    // Read-only: the day numbers and "Add post" are off; chips, cells and more buttons work.
    shown.clear();
    // The lists outlive the grid, so the earlier entries must go before the read-only round.
    opened.clear();
    added.clear();
    show(noonUTC(2025, 3, 10), postsOn(QStringLiteral("2025-03-10"), 3) + postsOn(QStringLiteral("2025-03-04"), 1),
         {}, {}, true);
    // The old pointers died with the first grid when show() replaced it.
    tenth = day(QStringLiteral("2025-03-10"));
    fourth = day(QStringLiteral("2025-03-04"));
    EXPECT_FALSE(fourth->numberButton()->isEnabled());
    EXPECT_FALSE(fourth->addButton()->isEnabled());
    // A click on a disabled number neither adds a post nor shows the day: the single entry for the
    // 4th below comes from the click in the corner of its cell.
    QTest::mouseClick(fourth->numberButton(), Qt::LeftButton);
    QTest::mouseClick(tenth->chips()[0]->openButton(), Qt::LeftButton);
    QTest::mouseClick(tenth->moreButton(), Qt::LeftButton);
    QTest::mouseClick(fourth, Qt::LeftButton, {}, QPoint(fourth->width() - 5, fourth->height() - 5));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Post 1 on 10")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-04")}));
}

TEST_F(MonthGridView, TheKeyboardMeetsTheGridAsOneDayAndTheArrowsMoveByDayAndWeek)
{
    const QList<ContentPost> posts = postsOn(QStringLiteral("2025-03-10"), 3);
    show(noonUTC(2025, 3, 10), posts, QStringLiteral("2025-03-12"), QStringLiteral("2025-03-12"));
    // Keyboard focus needs the active window; being visible is not enough.
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    // Collects what Tab can stop at: visible, enabled and open to focus by Tab. Buttons of the
    // other days must fail one of these.
    const auto tabStops = [this] {
        QList<QWidget*> stops;
        for (QWidget* widget : grid->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                stops.append(widget);
        return stops;
    };
    // Climbs from the focused widget through its parents to the day around it, so a focused chip
    // counts as its day. Empty when the focus lies outside every day.
    const auto focusedDay = [] {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* at = focus; at; at = at->parentWidget())
            if (auto* day = qobject_cast<CalendarDay*>(at))
                return day->cell().day;
        return QString();
    };
    ASSERT_EQ(grid->currentDay(), day(QStringLiteral("2025-03-12"))) << "the selected day comes first";
    EXPECT_EQ(tabStops(), (QList<QWidget*>{grid->currentDay()->numberButton(), grid->currentDay()->addButton()}))
        << "of 62 day buttons, the current day's two are in the Tab chain";

    // March 2025 starts on a Saturday: the 9th to the 15th are one week.
    grid->currentDay()->numberButton()->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        const char* day;
    };
    // Each step starts where the one before ended. Home on the 12th goes to Sunday the 9th, End to
    // Saturday the 15th, and Up to the 8th and then the 1st. From there Up, Left and Home stay
    // put, since the month has no earlier day. Down and Left then end on the 7th, which the checks
    // below rely on.
    const Step steps[] = {
        {Qt::Key_Right, "2025-03-13"}, {Qt::Key_Left, "2025-03-12"}, {Qt::Key_Down, "2025-03-19"},
        {Qt::Key_Up, "2025-03-12"},    {Qt::Key_Home, "2025-03-09"}, {Qt::Key_End, "2025-03-15"},
        {Qt::Key_Up, "2025-03-08"},    {Qt::Key_Up, "2025-03-01"},   {Qt::Key_Up, "2025-03-01"},
        {Qt::Key_Left, "2025-03-01"},  {Qt::Key_Home, "2025-03-01"}, {Qt::Key_Down, "2025-03-08"},
        {Qt::Key_Left, "2025-03-07"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        ASSERT_EQ(focusedDay(), QLatin1String(step.day)) << "after key " << step.key;
        EXPECT_EQ(QApplication::focusWidget(), grid->currentDay()->numberButton());
    }
    // Still two stops after moving to the 7th: the new day's buttons have joined the chain and the
    // old day's have left it.
    EXPECT_EQ(tabStops().size(), 2) << "the Tab chain follows the focus";

    // Space and Return press the focused number; Tab goes on to "Add post on …", which Return presses too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid->currentDay()->addButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Space and Return on the number, then Return on "Add post", make three.
    ASSERT_EQ(added.size(), 3);
    for (const QDateTime& date : added)
        EXPECT_EQ(ContentDates::day(date), QStringLiteral("2025-03-07"));
    // Neither moving with the arrows nor pressing the buttons selects a day.
    EXPECT_TRUE(shown.isEmpty());

    // A day with posts: Tab goes through its chips to the more button.
    grid->currentDay()->numberButton()->setFocus(Qt::TabFocusReason);
    // Three steps to the right from the 7th reach the 10th.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    CalendarDay* tenth = day(QStringLiteral("2025-03-10"));
    // Moving the focus also moves the current day, which decides the buttons that Tab can reach.
    ASSERT_EQ(grid->currentDay(), tenth);
    QList<QWidget*> reached;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    // The order is that of the cell from top to bottom: first chip, second chip, more button. The
    // third post has no chip and is behind that button.
    EXPECT_EQ(reached, (QList<QWidget*>{tenth->chips()[0]->openButton(), tenth->chips()[1]->openButton(),
                                        tenth->moreButton()}));
    // Sent directly to the second chip, as the focus is on the more button by now.
    QTest::keyClick(tenth->chips()[1]->openButton(), Qt::Key_Space);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Post 2 on 10")});
    // From a chip the arrows move on by day as well.
    tenth->chips()[1]->openButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focusedDay(), QStringLiteral("2025-03-11"));
    saveScreen(*grid, QStringLiteral("keyboard"));

    // Drawn again, the month keeps the focus on its day.
    grid->setCells(ContentMonthGrid::build(noonUTC(2025, 3, 10), posts, QStringLiteral("2025-03-12"),
                                           QStringLiteral("2025-03-12")),
                   false);
    // The focus stays on the 11th although the selected day is the 12th: when a focused month is
    // redrawn, the focus counts for more than the selection.
    EXPECT_EQ(focusedDay(), QStringLiteral("2025-03-11"));
    // It lands on the day's number. The button is looked up through the grid again because
    // setCells() has drawn the month anew.
    EXPECT_EQ(QApplication::focusWidget(), grid->currentDay()->numberButton());
}

TEST_F(MonthGridView, AReadOnlyMonthIsMetThroughItsPosts)
{
    // Read-only turns off numbers and "Add post", so the chips of these two posts are all there is
    // to press.
    show(noonUTC(2025, 3, 10), postsOn(QStringLiteral("2025-03-04"), 1) + postsOn(QStringLiteral("2025-03-10"), 1),
         {}, {}, true);
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    CalendarDay* fourth = day(QStringLiteral("2025-03-04"));
    // With no selected day and no today, the grid has to pick its current day from what can be
    // pressed.
    ASSERT_EQ(grid->currentDay(), fourth) << "the first day with a button to press";
    fourth->chips()[0]->openButton()->setFocus(Qt::TabFocusReason);
    // The days between have nothing to press: the arrows pass them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), day(QStringLiteral("2025-03-10"))->chips()[0]->openButton());
    // No later day has a post, so the focus stays where it is instead of leaving the grid or going
    // round to the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), day(QStringLiteral("2025-03-10"))->chips()[0]->openButton());
    // Up looks for the same weekday: a week before the 10th is the 3rd, which is empty. The post
    // on the 4th does not count, being six days away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), day(QStringLiteral("2025-03-10"))->chips()[0]->openButton())
        << "no day a week before has a post";
    // Left, like Right, skips the empty days and finds the 4th.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), fourth->chips()[0]->openButton());
}
