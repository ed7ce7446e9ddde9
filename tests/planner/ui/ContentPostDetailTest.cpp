#include "planner/ui/ContentPlannerView.h"
#include "planner/ui/ContentPostDetail.h"
#include "planner/ui/PlannerWorkspace.h"

#include "planner/ContentStore.h"

#include "PlannerWorkspaceFixture.h"

#include "base/DesktopServices.h"
#include "base/FileDialogs.h"
#include "base/UuidSource.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

// The whole Posts screen on real stores, at 2025-03-14 10:00 in Chicago.
class ContentPostDetailTest : public PlannerWorkspaceTest {
protected:
    void show(ContentStore* plans = nullptr)
    {
        auto* screen = new ContentPlannerView(plans ? *plans : *content, *store, CreationActions{}, dialogs, clock, uuids);
        screen->setDesktopServices(desktop);
        screen->setTrash(trash);
        planner = screen;
        PlannerWorkspaceTest::show(screen, QSize(1100, 760));
    }

    ContentPost saved(const QString& day, const QString& title, const QList<D>& destinations,
                      const QList<ContentAttachment>& files = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = title};
        post.plannedDay = day;
        post.kind = ContentKind::video;
        post.destinations = destinations;
        post.attachments = files;
        post.caption = QStringLiteral("New single out Friday");
        post.notes = QStringLiteral("Pin the first comment.");
        content->savePost(post);
        return *content->post(post.id);
    }

    ContentAttachment image(const QString& name)
    {
        QImage picture(640, 400, QImage::Format_RGB32);
        picture.fill(QColor(0x4a, 0x2c, 0x7a));
        EXPECT_TRUE(picture.save(path(name)));
        return ContentAttachment::make(QUrl::fromLocalFile(path(name)));
    }

    ContentPostDetail* select(const ContentPost& post)
    {
        planner->state().setLayout(ContentPlannerLayout::agenda);
        planner->state().setSelectedPostID(post.id);
        settle();
        return planner->workspace()->postDetail();
    }

    static QStringList texts(const QWidget& within)
    {
        QStringList result;
        for (const QLabel* label : within.findChildren<QLabel*>())
            if (label->isVisibleTo(&within) && !label->text().isEmpty())
                result.append(label->text());
        return result;
    }

    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    ContentPlannerView* planner = nullptr; // owned by the fixture's view
};

TEST_F(ContentPostDetailTest, FrameShowsTheToolbarAndSwitchesLayouts)
{
    saved(QStringLiteral("2025-03-14"), QStringLiteral("Teaser"), {D::tikTok});
    show();
    EXPECT_FALSE(planner->errorBanner()->isVisibleTo(planner));
    EXPECT_FALSE(planner->planSongButton()->isVisibleTo(planner));
    EXPECT_FALSE(planner->backToCalendarButton()->isVisibleTo(planner));
    saveScreen(*planner, QStringLiteral("calendar"));

    int asked = 0;
    planner->state().setSongPlanActions([&asked] { ++asked; }, {});
    settle();
    ASSERT_TRUE(planner->planSongButton()->isVisibleTo(planner));
    QTest::mouseClick(planner->planSongButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);

    QTest::mouseClick(planner->layoutPicker()->button(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(planner->state().layout(), ContentPlannerLayout::agenda);
    ASSERT_TRUE(planner->backToCalendarButton()->isVisibleTo(planner));
    QTest::mouseClick(planner->backToCalendarButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(planner->state().layout(), ContentPlannerLayout::calendar);
    EXPECT_TRUE(planner->layoutPicker()->button(0)->isChecked());
}

TEST_F(ContentPostDetailTest, FirstShowFocusesTheImportedPostAndHidingForgetsPendingOpens)
{
    const ContentPost post = saved(QStringLiteral("2025-03-18"), QStringLiteral("Imported"), {D::tikTok});
    auto* screen = new ContentPlannerView(*content, *store, CreationActions{}, dialogs, clock, uuids);
    screen->state().setInitialPostID(post.id);
    planner = screen;
    PlannerWorkspaceTest::show(screen, QSize(1100, 760));
    EXPECT_EQ(planner->state().selectedPostID(), post.id);
    ContentPostDetail* detail = planner->workspace()->postDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->state().post().id, post.id);

    const std::shared_ptr<ContentPostDetailState> held = detail->sharedState();
    held->startOpening(D::tikTok, QUuid::createUuid());
    held->setFeedback(QStringLiteral("Opening TikTok"));
    planner->hide();
    EXPECT_TRUE(held->opening().isEmpty());
    EXPECT_EQ(held->feedback(), QStringLiteral("Opening TikTok"));
}

TEST_F(ContentPostDetailTest, ReadOnlyStoreShowsItsErrorAndDisablesCreating)
{
    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    ASSERT_TRUE(unreadable.error());
    show(&unreadable);
    planner->state().setSongPlanActions([] {}, {});
    settle();
    EXPECT_TRUE(planner->errorBanner()->isVisibleTo(planner));
    EXPECT_EQ(planner->errorBanner()->text(), *unreadable.error());
    for (QPushButton* creating : {planner->planSongButton(), planner->newPlanButton(), planner->newPostButton()})
        EXPECT_FALSE(creating->isEnabled()) << creating->text().toStdString();
    QTest::mouseClick(planner->layoutPicker()->button(1), Qt::LeftButton);
    settle();
    EXPECT_TRUE(planner->backToCalendarButton()->isEnabled());
    saveScreen(*planner, QStringLiteral("readOnly"));
}

TEST_F(ContentPostDetailTest, AgendaShowsTheDetailOfTheSelectedPost)
{
    const ContentAttachment cover = image(QStringLiteral("Cover.png"));
    const ContentPost late = saved(QStringLiteral("2025-03-12"), QStringLiteral("Chorus teaser"), {D::tikTok}, {cover});
    const ContentPost other = saved(QStringLiteral("2025-03-20"), QStringLiteral("Lyric card"), {});
    show();

    ContentPostDetail* detail = select(late);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_GE(detail->width(), 540);
    const QStringList shown = texts(*detail);
    EXPECT_TRUE(shown.contains(QStringLiteral("LAUNCHPAD")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Not posted yet. Post this today?")));
    EXPECT_FALSE(shown.contains(ContentPostDetailState::mediaWarning()));
    ASSERT_TRUE(buttonNamed(*detail, QStringLiteral("Post…")));
    EXPECT_TRUE(buttonNamed(*detail, QStringLiteral("Post…"))->isEnabled());
    EXPECT_EQ(detail->deleteButton()->accessibleName(), QStringLiteral("Delete draft"));
    EXPECT_EQ(detail->deleteButton()->toolTip(), QStringLiteral("Delete this draft"));

    // Expanded, the media section previews the image.
    QToolButton* mediaGroup = nullptr;
    for (QToolButton* header : detail->findChildren<QToolButton*>())
        if (header->text() == QStringLiteral("Media files && project actions"))
            mediaGroup = header;
    ASSERT_TRUE(mediaGroup);
    QTest::mouseClick(mediaGroup, Qt::LeftButton);
    settle();
    EXPECT_TRUE(detail->findChild<QLabel*>(QStringLiteral("mediaPreview")));
    saveScreen(*planner, QStringLiteral("agenda"));
    saveScreen(*detail, QStringLiteral("detail"));

    // "Move to today" moves the post; the detail follows the stored value.
    QTest::mouseClick(buttonNamed(*detail, QStringLiteral("Move to today")), Qt::LeftButton);
    settle();
    ASSERT_EQ(planner->workspace()->postDetail(), detail);
    EXPECT_TRUE(texts(*detail).contains(QStringLiteral("Originally planned for 2025-03-12")));
    EXPECT_FALSE(texts(*detail).contains(QStringLiteral("Not posted yet. Post this today?")));

    // Midnight in Chicago: the timer's next tick shows the banner again.
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(5, 0, 10), QTimeZone::utc()));
    QMetaObject::invokeMethod(detail->todayTimer(), "timeout");
    settle();
    EXPECT_TRUE(texts(*detail).contains(QStringLiteral("Not posted yet. Post this today?")));

    // Another post rebuilds the detail.
    detail->state().setFeedback(QStringLiteral("Pending"));
    ContentPostDetail* next = select(other);
    ASSERT_TRUE(next);
    EXPECT_NE(next, detail);
    EXPECT_EQ(next->state().feedback(), std::nullopt);
    EXPECT_TRUE(texts(*next).contains(ContentPostDetailState::mediaWarning()));
    EXPECT_FALSE(buttonNamed(*next, QStringLiteral("Post…"))->isEnabled());
}

TEST_F(ContentPostDetailTest, ExportAndDeleteFromTheDetail)
{
    const ContentPost post = saved(QStringLiteral("2025-03-20"), QStringLiteral("Teaser"), {D::tikTok});
    show();
    ContentPostDetail* detail = select(post);
    ASSERT_TRUE(detail);

    // Cancelling the chooser changes nothing; a chosen folder gets the export, revealed.
    dialogs->enqueueCancel();
    detail->exportNotes();
    EXPECT_EQ(detail->state().feedback(), std::nullopt);
    dialogs->enqueue({QUrl::fromLocalFile(base())});
    detail->exportNotes();
    EXPECT_EQ(dialogs->asked().last().request.title, ContentPostDetail::exportChooserTitle());
    EXPECT_EQ(detail->state().feedback(),
              QStringLiteral("Caption, script and notes exported. Media stays in its original folders."));
    const QString folder = path(QStringLiteral("Vellumtide-post-00000000"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Posting-notes.txt"))));
    ASSERT_TRUE(waitUntil([&] { return !desktop->revealed().isEmpty(); }));
    EXPECT_EQ(desktop->revealed().last(), QList<QUrl>{QUrl::fromLocalFile(folder)});
    settle();
    EXPECT_NE(detail->findChild<QLabel*>(QStringLiteral("detailFeedback")), nullptr);

    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    settle();
    QMessageBox* confirmation = detail->deleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Delete this draft?"));
    saveScreen(*confirmation, QStringLiteral("deleteConfirmation"));
    QTest::mouseClick(buttonNamed(*confirmation, QStringLiteral("Keep draft")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(detail->state().confirmDelete());
    ASSERT_TRUE(content->post(post.id));

    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(detail->deleteConfirmation());
    QTest::mouseClick(buttonNamed(*detail->deleteConfirmation(), QStringLiteral("Delete draft · keep media")),
                      Qt::LeftButton);
    settle();
    EXPECT_FALSE(content->post(post.id));
    EXPECT_EQ(planner->workspace()->postDetail(), nullptr);
}

} // namespace
