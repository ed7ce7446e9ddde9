/*
 * Gives the selected-day section its posts directly, without a store, and checks what it shows and
 * what it asks for. Its two callbacks append to lists in the fixture, so a click is checked by
 * what was recorded. Today's day and the current time are passed in with each setDay(), which lets
 * the tests fix them. Labels inside a row are found by object name.
 */
#include "planner/ui/SelectedDaySection.h"
#include "planner/ui/PlannerRowButton.h"

#include "planner/ContentDates.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A post that exists only in memory. With posted set, each destination gets an empty record, keyed
// by its raw value; without destinations nothing is recorded.
ContentPost post(const QString& title, const QList<ContentDestination>& destinations, bool posted = false)
{
    ContentPost result;
    result.title = title;
    result.plannedDay = QStringLiteral("2025-03-10");
    result.kind = ContentKind::video;
    result.destinations = destinations;
    if (posted) {
        for (ContentDestination destination : destinations)
            result.posted.insert(rawValue(destination), ContentPublication{});
    }
    return result;
}

// A missing label gives an empty string too, so a check against some text also shows that the
// label is there.
QString textOf(const QWidget* row, const char* name)
{
    const auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Whether some pixel of the widget has the colour.
bool drawsIn(QWidget& widget, const QColor& colour)
{
    // Renders the widget to an image and compares exact colours. Blended pixels at the edges of
    // letters do not count, so a match needs at least one pixel fully in the colour; the search
    // stops at the first.
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

class SelectedDaySectionView : public ::testing::Test {
protected:
    void SetUp() override
    {
        SelectedDaySection::Actions actions;
        // An optional in the list keeps a request without a date apart from no request at all.
        actions.addPost = [this](const std::optional<QDateTime>& day) { added.append(day); };
        // The parameter hides the member of the same name, so the list needs this->.
        actions.openPost = [this](const ContentPost& opened) { this->opened.append(opened.title); };
        section = std::make_unique<SelectedDaySection>(actions);
        section->resize(620, 300);
    }
    void TearDown() override
    {
        // The section is declared before the lists its callbacks fill and would outlive them if it
        // were left to the destructor.
        section.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc());
    std::unique_ptr<SelectedDaySection> section;
    QList<std::optional<QDateTime>> added;
    QStringList opened;
};

} // namespace

TEST_F(SelectedDaySectionView, TheCountLineSaysPostOnlyForOne)
{
    const std::pair<qsizetype, QString> cases[] = {{0, QStringLiteral("0 posts in this view")},
                                                   {1, QStringLiteral("1 post in this view")},
                                                   {2, QStringLiteral("2 posts in this view")}};
    for (const auto& [count, line] : cases)
        EXPECT_EQ(SelectedDaySection::countLine(count), line);
}

TEST_F(SelectedDaySectionView, ADayListsItsPostsAndOpensThem)
{
    const QList<ContentPost> posts{
        post(QStringLiteral("Teaser"), {ContentDestination::tikTok, ContentDestination::instagram}),
        post(QStringLiteral("Idea without <b>platforms</b>"), {}),
        post(QStringLiteral("Release day"), {ContentDestination::youtube}, true)};
    // The day and today differ, so the heading Mar 10 can only come from the day.
    section->setDay(QStringLiteral("2025-03-10"), posts, QStringLiteral("2025-03-14"), now, false);
    section->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    saveScreen(*section);

    EXPECT_EQ(section->dateLabel()->text(), QStringLiteral("Mar 10, 2025"));
    EXPECT_EQ(section->countLabel()->text(), QStringLiteral("3 posts in this view"));
    // isHidden() tells whether the label itself was hidden, whatever its window does.
    EXPECT_TRUE(section->emptyLabel()->isHidden());
    ASSERT_EQ(section->rows().size(), 3);
    EXPECT_EQ(textOf(section->rows()[0], "destinations"), QStringLiteral("TikTok · Instagram"));
    EXPECT_EQ(textOf(section->rows()[1], "destinations"), QStringLiteral("No destinations selected"));
    EXPECT_EQ(textOf(section->rows()[1], "title"), QStringLiteral("Idea without <b>platforms</b>"));
    EXPECT_EQ(section->rows()[1]->findChild<QLabel*>(QStringLiteral("title"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(textOf(section->rows()[1], "status"), QStringLiteral("Not posted"));
    QLabel* posted = section->rows()[2]->findChild<QLabel*>(QStringLiteral("status"));
    EXPECT_EQ(posted->text(), QStringLiteral("Posted"));
    EXPECT_TRUE(drawsIn(*posted, AppStyle::colors().success));
    // The counter-check: a row not posted shows no such pixel, so the colour belongs to the posted
    // status and not to its surroundings.
    EXPECT_FALSE(drawsIn(*section->rows()[1]->findChild<QLabel*>(QStringLiteral("status")), AppStyle::colors().success));
    EXPECT_TRUE(section->rows()[2]->findChild<QLabel*>(QStringLiteral("title"))->font().strikeOut());
    EXPECT_FALSE(section->rows()[0]->findChild<QLabel*>(QStringLiteral("title"))->font().strikeOut());

    QTest::mouseClick(section->rows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Idea without <b>platforms</b>")});
    QTest::mouseClick(section->addButton(), Qt::LeftButton);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], ContentDates::parse(QStringLiteral("2025-03-10")));
}

TEST_F(SelectedDaySectionView, AnEmptyDayInvitesAPostAndReadOnlyTurnsTheButtonOff)
{
    // Fills the day first, so that the next call has to remove the old row and show the empty
    // text.
    section->setDay(QStringLiteral("2025-03-11"), {post(QStringLiteral("Teaser"), {})}, QStringLiteral("2025-03-14"), now,
                  false);
    section->setDay(QStringLiteral("2025-03-11"), {}, QStringLiteral("2025-03-14"), now, false);
    section->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    saveScreen(*section);
    EXPECT_EQ(section->countLabel()->text(), QStringLiteral("0 posts in this view"));
    EXPECT_FALSE(section->emptyLabel()->isHidden());
    EXPECT_EQ(section->emptyLabel()->text(), QStringLiteral("No posts planned for this day. Add an idea, a video or an "
                                                            "image post whenever you are ready."));
    EXPECT_TRUE(section->rows().isEmpty());
    EXPECT_EQ(section->addButton()->text(), QStringLiteral("Add post for this day"));

    // A day that does not parse is headed by today and starts the post without a date.
    section->setDay(QStringLiteral("someday"), {}, QStringLiteral("2025-03-14"), now, false);
    EXPECT_EQ(section->dateLabel()->text(), QStringLiteral("Mar 14, 2025"));
    QTest::mouseClick(section->addButton(), Qt::LeftButton);
    // Exactly one request, and it carries no date, although the heading shows today.
    EXPECT_EQ(added, QList<std::optional<QDateTime>>{std::nullopt});

    // The same call as for the empty day above except for the last argument, which alone turns the
    // button off.
    section->setDay(QStringLiteral("2025-03-11"), {}, QStringLiteral("2025-03-14"), now, true);
    EXPECT_FALSE(section->addButton()->isEnabled());
}
