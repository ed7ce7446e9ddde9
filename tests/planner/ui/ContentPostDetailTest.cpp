/*
 * Exercises the post detail pane, from captions, media and posted records to offers, export and
 * deletion, mostly inside the full planner screen. Tests save a post, show the screen, then use
 * select() to switch to the agenda and get the detail of that post. Changes are made through
 * widgets or through the shared state, and settle() lets the screen catch up before anything is
 * read again. The results are checked in the store and in the fakes for dialogs, desktop,
 * pasteboard and trash. Time comes from a fake clock, so a test crosses midnight by setting it and
 * firing the detail's timer.
 */
#include "planner/ui/ContentPlannerView.h"
#include "planner/ui/ContentPostDetail.h"
#include "planner/ui/PlannerWorkspace.h"

#include "planner/ContentStore.h"

#include "PlannerWorkspaceFixture.h"

#include "planner/ui/ContentPostLaunchpad.h"
#include "planner/ui/ContentPostMediaRow.h"
#include "planner/ui/ContentPublicationEditor.h"

#include "planner/ContentDates.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"
#include "base/FileDialogs.h"
#include "base/Pasteboard.h"
#include "base/UuidSource.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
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
    // Builds the screen on the fixture's store unless a test passes its own, such as an unreadable
    // one. It hides the base class's show(), which is therefore called by its qualified name.
    void show(ContentStore* plans = nullptr)
    {
        auto* screen = new ContentPlannerView(plans ? *plans : *content, *store, CreationActions{}, dialogs, clock, uuids);
        // The fakes are put in place before the screen is shown, so nothing it does on first show
        // can miss them.
        screen->setDesktopServices(desktop);
        screen->setTrash(trash);
        screen->setPasteboard(pasteboard);
        planner = screen;
        PlannerWorkspaceTest::show(screen, QSize(1100, 760));
    }

    // Saves a video post with a caption and notes and returns the store's copy, not the local one.
    // The dereference relies on the save having succeeded, so the store must be writable.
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

    // Writes a real picture, so that the attachment refers to an existing file and the media
    // section has something to preview.
    ContentAttachment image(const QString& name)
    {
        QImage picture(640, 400, QImage::Format_RGB32);
        picture.fill(QColor(0x4a, 0x2c, 0x7a));
        EXPECT_TRUE(picture.save(path(name)));
        return ContentAttachment::make(QUrl::fromLocalFile(path(name)));
    }

    // Returns whatever detail the workspace has once the selection has settled, which may be null,
    // so callers check it. Selecting a different post gives a different detail, and a pointer from
    // an earlier call should not be used after that.
    ContentPostDetail* select(const ContentPost& post)
    {
        planner->state().setLayout(ContentPlannerLayout::agenda);
        planner->state().setSelectedPostID(post.id);
        settle();
        return planner->workspace()->postDetail();
    }

    // Collects the label texts a user could see inside the widget. Visibility is judged relative
    // to that widget, so labels in folded or hidden parts are left out even though they exist,
    // while the state of the widgets around it does not matter.
    static QStringList texts(const QWidget& within)
    {
        QStringList result;
        for (const QLabel* label : within.findChildren<QLabel*>())
            if (label->isVisibleTo(&within) && !label->text().isEmpty())
                result.append(label->text());
        return result;
    }

    // The block of one platform's version in the platforms card.
    static QWidget* version(const ContentPostDetail& detail, D destination)
    {
        // Blocks are found by object name, "version-" followed by the platform's raw value, and
        // the result is null when the post does not go to that platform. Tests look a block up
        // again after the post has changed instead of relying on an earlier pointer.
        return detail.platformsCard()->findChild<QWidget*>(QStringLiteral("version-") + rawValue(destination));
    }

    // Matches the exact text, first hit wins, null if there is none. Every platform block has its
    // own "Posted" box, so pass the block rather than the card.
    static QCheckBox* checkBox(const QWidget& within, const QString& text)
    {
        for (QCheckBox* box : within.findChildren<QCheckBox*>())
            if (box->text() == text)
                return box;
        return nullptr;
    }

    // The button must have a menu. Triggering the returned action runs it without popping the menu
    // up.
    static QAction* menuAction(const QPushButton& button, const QString& text)
    {
        for (QAction* action : button.menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Opens the published post details of the platform and presses its link button.
    ContentPublicationEditor* openLinkSheet(ContentPostDetail& detail, D destination, const QString& button)
    {
        QWidget* block = version(detail, destination);
        // The header is a toggle, so it is clicked only while folded; a second click would hide
        // the link button again when the sheet is opened repeatedly.
        for (QToolButton* header : block->findChildren<QToolButton*>())
            if (header->text() == QStringLiteral("Published post details") && !header->isChecked())
                QTest::mouseClick(header, Qt::LeftButton);
        QPushButton* press = buttonNamed(*block, button);
        EXPECT_TRUE(press) << button.toStdString();
        // ASSERT cannot be used in a function returning a pointer, so the failure is recorded
        // above and null is returned for the caller to stop on.
        if (!press)
            return nullptr;
        QTest::mouseClick(press, Qt::LeftButton);
        settle();
        return detail.publicationEditor();
    }

    // These are shared with the screen, so a test can queue answers and read back what was asked,
    // opened or copied while the screen uses the same objects.
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    ContentPlannerView* planner = nullptr; // owned by the fixture's view
};

TEST_F(ContentPostDetailTest, FrameShowsTheToolbarAndSwitchesLayouts)
{
    saved(QStringLiteral("2025-03-14"), QStringLiteral("Teaser"), {D::tikTok});
    show();
    EXPECT_FALSE(planner->errorBanner()->isVisibleTo(planner));
    // No song action has been set yet, and without one the button is hidden rather than disabled.
    EXPECT_FALSE(planner->planSongButton()->isVisibleTo(planner));
    EXPECT_FALSE(planner->backToCalendarButton()->isVisibleTo(planner));
    saveScreen(*planner, QStringLiteral("calendar"));

    int asked = 0;
    // The counter shows that one click runs the action once.
    planner->state().setSongPlanActions([&asked] { ++asked; }, {});
    settle();
    ASSERT_TRUE(planner->planSongButton()->isVisibleTo(planner));
    QTest::mouseClick(planner->planSongButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);

    // In the layout picker's button group, id 0 is the calendar and id 1 the agenda.
    QTest::mouseClick(planner->layoutPicker()->button(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(planner->state().layout(), ContentPlannerLayout::agenda);
    ASSERT_TRUE(planner->backToCalendarButton()->isVisibleTo(planner));
    QTest::mouseClick(planner->backToCalendarButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(planner->state().layout(), ContentPlannerLayout::calendar);
    // Going back by the other button must also move the picker's mark, or the picker and the state
    // would disagree.
    EXPECT_TRUE(planner->layoutPicker()->button(0)->isChecked());
}

TEST_F(ContentPostDetailTest, FirstShowFocusesTheImportedPostAndHidingForgetsPendingOpens)
{
    const ContentPost post = saved(QStringLiteral("2025-03-18"), QStringLiteral("Imported"), {D::tikTok});
    // Built by hand instead of through show(), because the initial post has to be set before the
    // screen is first shown.
    auto* screen = new ContentPlannerView(*content, *store, CreationActions{}, dialogs, clock, uuids);
    screen->state().setInitialPostID(post.id);
    planner = screen;
    PlannerWorkspaceTest::show(screen, QSize(1100, 760));
    EXPECT_EQ(planner->state().selectedPostID(), post.id);
    ContentPostDetail* detail = planner->workspace()->postDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->state().post().id, post.id);

    // Holding the shared state keeps it alive and readable after the screen is hidden, whatever
    // becomes of the detail widget.
    const std::shared_ptr<ContentPostDetailState> held = detail->sharedState();
    held->startOpening(D::tikTok, QUuid::createUuid());
    held->setFeedback(QStringLiteral("Opening TikTok"));
    planner->hide();
    // Hiding drops the opens still waiting for an answer, but the last message stays.
    EXPECT_TRUE(held->opening().isEmpty());
    EXPECT_EQ(held->feedback(), QStringLiteral("Opening TikTok"));
}

TEST_F(ContentPostDetailTest, ReadOnlyStoreShowsItsErrorAndDisablesCreating)
{
    // The file must be damaged before the next store is built, since that store reads it.
    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    ASSERT_TRUE(unreadable.error());
    show(&unreadable);
    // With an action set the song button is shown, so the loop below can check that it is disabled
    // and not simply hidden.
    planner->state().setSongPlanActions([] {}, {});
    settle();
    EXPECT_TRUE(planner->errorBanner()->isVisibleTo(planner));
    EXPECT_EQ(planner->errorBanner()->text(), *unreadable.error());
    for (QPushButton* creating : {planner->planSongButton(), planner->newPlanButton(), planner->newPostButton()})
        EXPECT_FALSE(creating->isEnabled()) << creating->text().toStdString();
    QTest::mouseClick(planner->layoutPicker()->button(1), Qt::LeftButton);
    settle();
    // Moving between layouts writes nothing to the plan, so it stays possible on a read-only
    // store.
    EXPECT_TRUE(planner->backToCalendarButton()->isEnabled());
    saveScreen(*planner, QStringLiteral("readOnly"));
}

TEST_F(ContentPostDetailTest, AgendaShowsTheDetailOfTheSelectedPost)
{
    const ContentAttachment cover = image(QStringLiteral("Cover.png"));
    // Planned two days before the clock's 14 March and not yet posted, so the detail asks about
    // posting it today.
    const ContentPost late = saved(QStringLiteral("2025-03-12"), QStringLiteral("Chorus teaser"), {D::tikTok}, {cover});
    // Planned for later, without platforms or files: the opposite case, used at the end for the
    // media warning and the disabled button.
    const ContentPost other = saved(QStringLiteral("2025-03-20"), QStringLiteral("Lyric card"), {});
    show();

    ContentPostDetail* detail = select(late);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_GE(detail->width(), 540);
    const QStringList shown = texts(*detail);
    EXPECT_TRUE(shown.contains(QStringLiteral("LAUNCHPAD")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Not posted yet. Post this today?")));
    // The cover exists on disk, so there is nothing to warn about.
    EXPECT_FALSE(shown.contains(ContentPostDetailState::mediaWarning()));
    ASSERT_TRUE(buttonNamed(*detail, QStringLiteral("Post…")));
    EXPECT_TRUE(buttonNamed(*detail, QStringLiteral("Post…"))->isEnabled());
    EXPECT_EQ(detail->deleteButton()->accessibleName(), QStringLiteral("Delete draft"));
    EXPECT_EQ(detail->deleteButton()->toolTip(), QStringLiteral("Delete this draft"));

    // Expanded, the media section previews the image.
    QToolButton* mediaGroup = nullptr;
    // text() returns the raw label, in which "&&" stands for one visible ampersand; a single one
    // would mark a shortcut key.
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
    // A change to the same post updates the existing detail in place, so the pointer from select()
    // is still good here.
    ASSERT_EQ(planner->workspace()->postDetail(), detail);
    EXPECT_TRUE(texts(*detail).contains(QStringLiteral("Originally planned for 2025-03-12")));
    EXPECT_FALSE(texts(*detail).contains(QStringLiteral("Not posted yet. Post this today?")));

    // Midnight in Chicago: the timer's next tick shows the banner again.
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(5, 0, 10), QTimeZone::utc()));
    // Chicago is five hours behind UTC in mid-March, so 05:00:10 UTC is ten seconds past midnight
    // on the 15th. The post moved to the 14th is now a day late. Firing the timer by name runs its
    // handler at once, without waiting for real time to pass.
    QMetaObject::invokeMethod(detail->todayTimer(), "timeout");
    settle();
    EXPECT_TRUE(texts(*detail).contains(QStringLiteral("Not posted yet. Post this today?")));

    // Another post rebuilds the detail.
    detail->state().setFeedback(QStringLiteral("Pending"));
    ContentPostDetail* next = select(other);
    ASSERT_TRUE(next);
    EXPECT_NE(next, detail);
    // Feedback belongs to one post's state, so the "Pending" set on the first post must not turn
    // up on the second.
    EXPECT_EQ(next->state().feedback(), std::nullopt);
    EXPECT_TRUE(texts(*next).contains(ContentPostDetailState::mediaWarning()));
    // There is no media and no platform to post to, so posting stays off.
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
    // A cancelled chooser is not an error, so no message appears. The two answers are used up in
    // the order they are queued: first the cancel, then the folder.
    EXPECT_EQ(detail->state().feedback(), std::nullopt);
    dialogs->enqueue({QUrl::fromLocalFile(base())});
    detail->exportNotes();
    EXPECT_EQ(dialogs->asked().last().request.title, ContentPostDetail::exportChooserTitle());
    EXPECT_EQ(detail->state().feedback(),
              QStringLiteral("Caption, script and notes exported. Media stays in its original folders."));
    // The export goes into a folder of its own inside the chosen one, and it is that inner folder
    // which is revealed.
    const QString folder = path(QStringLiteral("Vellumtide-post-00000000"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Posting-notes.txt"))));
    // The folder is revealed some time after exportNotes() returns, so the test waits for the
    // request instead of reading it at once.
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
    // Declining has to clear the request in the state as well. The second click on the delete
    // button further down must bring the question up anew.
    EXPECT_FALSE(detail->state().confirmDelete());
    // ASSERT, because the deletion below proves nothing if the post is already gone.
    ASSERT_TRUE(content->post(post.id));

    QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(detail->deleteConfirmation());
    QTest::mouseClick(buttonNamed(*detail->deleteConfirmation(), QStringLiteral("Delete draft · keep media")),
                      Qt::LeftButton);
    settle();
    EXPECT_FALSE(content->post(post.id));
    // Deleting the selected post takes its detail away, so the workspace is asked instead of the
    // old pointer.
    EXPECT_EQ(planner->workspace()->postDetail(), nullptr);
}

TEST_F(ContentPostDetailTest, PlatformVersionsRecordsAndPublishedLinks)
{
    const ContentAttachment cover = image(QStringLiteral("Cover.png"));
    ContentPost draft{.campaignID = campaign.id, .title = QStringLiteral("Lyric card")};
    draft.plannedDay = QStringLiteral("2025-03-20");
    draft.kind = ContentKind::images;
    draft.destinations = {D::instagram, D::facebook};
    draft.attachments = {cover};
    draft.caption = QStringLiteral("New single out Friday");
    // Gives Facebook an empty caption of its own and stops it following the post's. That is why
    // "No caption yet" can be on the card although the post has a caption.
    draft.setCaption(QString(), D::facebook);
    draft.followCaption(false, D::facebook);
    content->savePost(draft);
    show();
    ContentPostDetail* detail = select(draft);
    ASSERT_TRUE(detail);
    QStringList shown = texts(*detail->platformsCard());
    for (const QString& expected :
         {QStringLiteral("Platforms & captions"), QStringLiteral("0 of 2 posted"), QStringLiteral("No caption yet"),
          QStringLiteral("Posted is your own record. Opening a publisher does not upload or publish anything."),
          QStringLiteral("Instagram and Facebook share one Meta composer tab. Choose the intended accounts in Meta.")})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
    // This post does not depend on an offer, so the card has no offer block.
    EXPECT_FALSE(detail->platformsCard()->findChild<QCheckBox*>(QStringLiteral("offerChecked")));
    QWidget* instagram = version(*detail, D::instagram);
    QWidget* facebook = version(*detail, D::facebook);
    ASSERT_TRUE(instagram && facebook);
    // Each platform block has one options button per attachment, here one for the single cover.
    EXPECT_EQ(instagram->findChildren<QPushButton*>(QStringLiteral("mediaOptions")).size(), 1);
    saveScreen(*detail, QStringLiteral("versions"));

    // The empty caption still replaces the pasteboard.
    pasteboard->addData(QStringLiteral("image/png"), "png");
    // The pasteboard held a picture before the click. Text is now the sole type left, with no
    // bytes in it, so an old picture cannot be pasted in place of the caption.
    QTest::mouseClick(buttonNamed(*facebook, QStringLiteral("Copy caption")), Qt::LeftButton);
    EXPECT_EQ(pasteboard->types(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(pasteboard->data(QStringLiteral("text/plain")), QByteArray());
    EXPECT_EQ(detail->state().feedback(), QStringLiteral("Facebook caption copied."));

    // One platform's "Post…" opens the launchpad for it alone.
    QTest::mouseClick(buttonNamed(*facebook, QStringLiteral("Post…")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(detail->launchpad());
    // The post goes to two platforms, but the button in Facebook's block hands over Facebook
    // alone.
    EXPECT_EQ(detail->state().launchDestinations(), QList<D>{D::facebook});
    QTest::mouseClick(detail->launchpad()->closeButton(), Qt::LeftButton);
    settle();

    // "Posted" records without a link; the media is frozen from then on.
    QTest::mouseClick(checkBox(*version(*detail, D::instagram), QStringLiteral("Posted")), Qt::LeftButton);
    settle();
    // Records are stored under the platform's raw value, the same key the block names use.
    const ContentPublication record = content->post(draft.id)->posted.value(rawValue(D::instagram));
    EXPECT_EQ(record.url, std::nullopt);
    shown = texts(*detail->platformsCard());
    EXPECT_TRUE(shown.contains(QStringLiteral("1 of 2 posted")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Marked posted ") + ContentDates::display(record.date)));
    // Searches the whole card: once Instagram is recorded, Facebook's media options are gone too,
    // because both share the post's files.
    EXPECT_TRUE(detail->platformsCard()->findChildren<QPushButton*>(QStringLiteral("mediaOptions")).isEmpty());
    EXPECT_TRUE(checkBox(*version(*detail, D::instagram), QStringLiteral("Posted"))->isChecked());
    // Freezing the media does not stop the other platform from being recorded.
    EXPECT_TRUE(checkBox(*version(*detail, D::facebook), QStringLiteral("Posted"))->isEnabled());

    // The link sheet: a refusal stays in red, a good link closes it.
    ContentPublicationEditor* sheet = openLinkSheet(*detail, D::instagram, QStringLiteral("Add published link…"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width(), 500);
    EXPECT_TRUE(sheet->isModal());
    EXPECT_TRUE(texts(*sheet).contains(QStringLiteral("Record your Instagram post")));
    EXPECT_EQ(sheet->urlField()->placeholderText(), QStringLiteral("https://… (optional)"));
    // Three ways to be refused: plain HTTP, a link to another platform's site, and a user name in
    // front of the host. The third is otherwise a valid Instagram link.
    for (const QString& refused : {QStringLiteral("http://www.instagram.com/p/abc"),
                                   QStringLiteral("https://www.tiktok.com/@artist/video/1"),
                                   QStringLiteral("https://me@www.instagram.com/p/abc")}) {
        sheet->urlField()->setText(refused);
        QTest::keyClick(sheet->urlField(), Qt::Key_Return);
        settle();
        // The same sheet must still be open, not a new one, so that the typed text survives.
        // ASSERT stops the test here because the lines below use the pointer.
        ASSERT_EQ(detail->publicationEditor(), sheet) << refused.toStdString();
        EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
        EXPECT_EQ(sheet->errorLabel()->text(),
                  QStringLiteral("Use an HTTPS post link from Instagram, without embedded sign-in details."));
        EXPECT_EQ(sheet->urlField()->text(), refused);
    }
    saveScreen(*sheet, QStringLiteral("linkRefused"));
    sheet->urlField()->setText(QStringLiteral("https://www.instagram.com/p/abc"));
    QTest::keyClick(sheet->urlField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(detail->publicationEditor());
    // The state remembers which platform's link is being edited. It has to be cleared with the
    // sheet, or the sheet would still be wanted.
    EXPECT_EQ(detail->state().linkDestination(), std::nullopt);
    EXPECT_EQ(content->post(draft.id)->posted.value(rawValue(D::instagram)).url,
              QStringLiteral("https://www.instagram.com/p/abc"));

    // Editing with an empty field keeps the link; Escape saves nothing.
    sheet = openLinkSheet(*detail, D::instagram, QStringLiteral("Edit published link…"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->urlField()->text(), QStringLiteral("https://www.instagram.com/p/abc"));
    sheet->urlField()->clear();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(content->post(draft.id)->posted.value(rawValue(D::instagram)).url,
              QStringLiteral("https://www.instagram.com/p/abc"));
    EXPECT_TRUE(texts(*detail->platformsCard()).contains(QStringLiteral("https://www.instagram.com/p/abc")));
    saveScreen(*detail, QStringLiteral("recorded"));
    sheet = openLinkSheet(*detail, D::instagram, QStringLiteral("Edit published link…"));
    ASSERT_TRUE(sheet);
    sheet->urlField()->setText(QStringLiteral("https://www.instagram.com/p/other"));
    QTest::keyClick(sheet->urlField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(detail->publicationEditor());
    EXPECT_EQ(content->post(draft.id)->posted.value(rawValue(D::instagram)).url,
              QStringLiteral("https://www.instagram.com/p/abc"));

    // Unticking forgets the record and its link; the media options come back.
    QTest::mouseClick(checkBox(*version(*detail, D::instagram), QStringLiteral("Posted")), Qt::LeftButton);
    settle();
    // The whole record is removed, date and link together, not just the link.
    EXPECT_TRUE(content->post(draft.id)->posted.isEmpty());
    // One cover on two platforms gives two buttons, which shows that Facebook's came back as well.
    EXPECT_EQ(detail->platformsCard()->findChildren<QPushButton*>(QStringLiteral("mediaOptions")).size(), 2);
}

TEST_F(ContentPostDetailTest, MediaOptionsDetachAndNameUntitledMedia)
{
    const ContentAttachment clip = ContentAttachment::make(writeMedia(QStringLiteral("Media/video.mp4")));
    ContentPost draft = saved(QStringLiteral("2025-03-20"), QStringLiteral("New post"), {D::tikTok}, {clip});
    // saved() fills in a caption, so it is cleared and the post saved again. With the title "New
    // post" and no caption, the block offers to title the media.
    draft.caption.clear();
    content->savePost(draft);
    show();
    ContentPostDetail* detail = select(draft);
    ASSERT_TRUE(detail);
    QWidget* tikTok = version(*detail, D::tikTok);
    ASSERT_TRUE(tikTok);
    // The wording follows the post's format: saved() makes it a video, so the image variant must
    // be absent.
    EXPECT_FALSE(buttonNamed(*tikTok, QStringLiteral("Title this image…")));
    QPushButton* title = buttonNamed(*tikTok, QStringLiteral("Title this video…"));
    ASSERT_TRUE(title);
    QTest::mouseClick(title, Qt::LeftButton);
    settle();
    ASSERT_TRUE(planner->state().editingPost());
    EXPECT_EQ(planner->state().editingPost()->id, draft.id);
    // Ends the editing through the state, so that the editor is out of the way for the menu
    // checks.
    planner->state().setEditingPost(std::nullopt);
    settle();

    // "Detach and move file to Trash…" only asks.
    QPushButton* options = tikTok->findChild<QPushButton*>(QStringLiteral("mediaOptions"));
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->isEnabled());
    // The action is triggered directly, since a menu that is popped up would wait for input.
    menuAction(*options, QStringLiteral("Detach and move file to Trash…"))->trigger();
    settle();
    ASSERT_TRUE(detail->trashConfirmation());
    // The attachment is still there while the question is open; it would go on confirmation.
    EXPECT_EQ(content->post(draft.id)->attachments.size(), 1);
    // Escape counts as "no" and must also clear the media marked for the trash in the state.
    QTest::keyClick(detail->trashConfirmation(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(detail->state().trashMedia(), std::nullopt);

    // While a posting run is being prepared, its files must not be detached and no second run may
    // start, so both buttons are disabled.
    detail->state().setPreparing(true);
    settle();
    // Fetched again from a fresh block, because the earlier pointer dates from before the state
    // changed.
    options = version(*detail, D::tikTok)->findChild<QPushButton*>(QStringLiteral("mediaOptions"));
    EXPECT_FALSE(options->isEnabled());
    EXPECT_FALSE(buttonNamed(*version(*detail, D::tikTok), QStringLiteral("Post…"))->isEnabled());
    detail->state().setPreparing(false);
    settle();

    options = version(*detail, D::tikTok)->findChild<QPushButton*>(QStringLiteral("mediaOptions"));
    menuAction(*options, QStringLiteral("Detach from this post · keep file"))->trigger();
    settle();
    EXPECT_TRUE(content->post(draft.id)->attachments.isEmpty());
    // Detaching changes the post and leaves the file where it is, so the trash has received
    // nothing.
    EXPECT_TRUE(trash.trashed().isEmpty());
    tikTok = version(*detail, D::tikTok);
    EXPECT_TRUE(tikTok->findChildren<ContentPostMediaRow*>().isEmpty());
    // Without media there is nothing to post, so the button is off again.
    EXPECT_FALSE(buttonNamed(*tikTok, QStringLiteral("Post…"))->isEnabled());
    EXPECT_TRUE(texts(*tikTok).contains(QStringLiteral("No caption yet")));
}

TEST_F(ContentPostDetailTest, OfferBlockOpensThePageAndConfirmsForToday)
{
    const ContentAttachment cover = image(QStringLiteral("Cover.png"));
    ContentPost draft{.campaignID = campaign.id, .title = QStringLiteral("Pass promo")};
    draft.plannedDay = QStringLiteral("2025-03-14");
    draft.kind = ContentKind::images;
    draft.destinations = {D::instagram};
    draft.attachments = {cover};
    draft.offerDependent = true;
    content->savePost(draft);
    show();
    ContentPostDetail* detail = select(draft);
    ASSERT_TRUE(detail);
    // Looked up on each use, because the card can be rebuilt after a change and an old pointer
    // would then be stale.
    auto offerBox = [&] { return detail->platformsCard()->findChild<QCheckBox*>(QStringLiteral("offerChecked")); };
    auto openButton = [&] { return detail->platformsCard()->findChild<QPushButton*>(QStringLiteral("openOffer")); };
    ASSERT_TRUE(offerBox() && openButton());
    EXPECT_EQ(offerBox()->text(), QStringLiteral("I checked the offer today and it is still open"));
    EXPECT_FALSE(offerBox()->isChecked());
    for (const QString& expected :
         {QStringLiteral("Verify the current offer"),
          QStringLiteral("Check the live offer before posting. This confirmation expires at midnight in Chicago.")})
        EXPECT_TRUE(texts(*detail->platformsCard()).contains(expected)) << expected.toStdString();

    // Pending, the button cannot be pressed again; the answer names the outcome.
    desktop->setAnswering(FakeDesktopServices::Answering::later);
    // The fake desktop now holds its answer back, which keeps the open request pending long enough
    // to look at the button.
    QTest::mouseClick(openButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(openButton()->text(), QStringLiteral("Opening offer…"));
    EXPECT_FALSE(openButton()->isEnabled());
    // A second click on the disabled button must not send a second request, so the list of opened
    // addresses has exactly one entry.
    QTest::mouseClick(openButton(), Qt::LeftButton);
    EXPECT_EQ(desktop->opened(), QList<QUrl>{ContentPostDetail::currentOfferURL()});
    EXPECT_EQ(ContentPostDetail::currentOfferURL().scheme(), QStringLiteral("https"));
    saveScreen(*detail, QStringLiteral("opening"));
    // Releases the held answer. The button gets its text back and the message asks for a check,
    // because opening the page confirms nothing by itself.
    desktop->answerHeld();
    settle();
    EXPECT_EQ(detail->state().feedback(),
              QStringLiteral("Offer page opened. Verify that enrollment is still open before checking it off."));
    EXPECT_EQ(openButton()->text(), QStringLiteral("Open current offer"));
    EXPECT_TRUE(openButton()->isEnabled());

    // Ticked today; after midnight in Chicago it shows unticked and the run is refused.
    QTest::mouseClick(offerBox(), Qt::LeftButton);
    settle();
    // The confirmation is kept as the day it was given, not as a yes or no. It counts while that
    // day is today in Chicago: given on the 14th, it no longer ticks the box on the 15th.
    EXPECT_EQ(content->post(draft.id)->offerCheckedDay, QStringLiteral("2025-03-14"));
    EXPECT_TRUE(offerBox()->isChecked());
    saveScreen(*detail, QStringLiteral("confirmed"));
    clock.set(QDateTime(QDate(2025, 3, 15), QTime(5, 0, 10), QTimeZone::utc()));
    // The clock now reads ten seconds past midnight in Chicago, and firing the timer makes the
    // detail look at the day again.
    QMetaObject::invokeMethod(detail->todayTimer(), "timeout");
    settle();
    EXPECT_FALSE(offerBox()->isChecked());
    // Called directly, so the refusal is tested in the preparation itself and does not depend on a
    // button being disabled.
    detail->preparePublishing({D::instagram});
    EXPECT_EQ(detail->state().feedback(), QStringLiteral("Check the current Harborlight Pass offer and confirm it is "
                                                         "still open today before preparing this promo."));
}

TEST_F(ContentPostDetailTest, AReadOnlyStoreKeepsTheOfferPageButNotTheRecords)
{
    // This post is not saved to a store. The detail's state is built straight from it, because the
    // store used here cannot be read or written.
    ContentPost promo{.campaignID = campaign.id, .title = QStringLiteral("Pass promo")};
    promo.plannedDay = QStringLiteral("2025-03-16");
    promo.kind = ContentKind::images;
    promo.destinations = {D::tikTok};
    promo.offerDependent = true;
    // One day before the clock's day, so the box shows unticked although a confirmation is
    // present.
    promo.offerCheckedDay = QStringLiteral("2025-03-13");
    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    auto held = std::make_shared<ContentPostDetailState>(unreadable, *store, promo, clock, trash);
    ContentPostDetail::Setup setup;
    setup.desktop = desktop;
    // Replaces the default offer address with one that is not HTTPS, to reach the refusal checked
    // at the end.
    setup.offerAddress = QUrl(QStringLiteral("ftp://vellumtide.com/pass"));
    auto* detail = new ContentPostDetail(held, setup);
    PlannerWorkspaceTest::show(detail, QSize(640, 700));
    auto* offer = detail->platformsCard()->findChild<QCheckBox*>(QStringLiteral("offerChecked"));
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->isEnabled());
    EXPECT_FALSE(offer->isChecked());
    // Recording and posting would both have to write to the plan, so they are off, unlike the
    // offer page button below.
    EXPECT_FALSE(checkBox(*version(*detail, D::tikTok), QStringLiteral("Posted"))->isEnabled());
    EXPECT_FALSE(buttonNamed(*version(*detail, D::tikTok), QStringLiteral("Post…"))->isEnabled());
    QPushButton* open = detail->platformsCard()->findChild<QPushButton*>(QStringLiteral("openOffer"));
    ASSERT_TRUE(open && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    // The outcome arrives through the event loop. The id of the pending open is set until then, so
    // its absence means the message below is ready.
    ASSERT_TRUE(waitUntil([&] { return !held->offerOpeningID(); }));
    // The address is refused before the desktop is asked, so nothing was opened.
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_EQ(held->feedback(), QStringLiteral("Could not open the offer page: Only secure web addresses are opened."));
    saveScreen(*detail, QStringLiteral("readOnly"));
}

TEST_F(ContentPostDetailTest, TheLinkSheetShowsTheStoresRefusalsInRed)
{
    // No format is set, which is what the store objects to when a published post is recorded.
    ContentPost idea{.campaignID = campaign.id, .title = QStringLiteral("Idea")};
    idea.destinations = {D::youtube};
    content->savePost(idea);
    // The sheet is used here without a detail around it; a post id, a platform and the current
    // link, here empty, are enough.
    ContentPublicationEditor sheet(*content, idea.id, D::youtube, QString());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_FALSE(sheet.errorLabel()->isVisible());
    // The link is optional, so saving the empty field gets past the link check and the refusal
    // comes from the missing format.
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.errorLabel()->isVisible());
    EXPECT_EQ(sheet.errorLabel()->text(),
              QStringLiteral("Choose a video or image format before recording a published post."));
    // A refused save must leave no partial record behind.
    EXPECT_TRUE(content->post(idea.id)->posted.isEmpty());
    saveScreen(sheet, QStringLiteral("idea"));

    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ContentPublicationEditor locked(unreadable, idea.id, D::youtube, QString());
    EXPECT_FALSE(locked.saveButton()->isEnabled());
    // Cancel stays available, so a sheet on a read-only store can still be left.
    EXPECT_TRUE(locked.cancelButton()->isEnabled());
}

} // namespace
