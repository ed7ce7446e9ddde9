/*
 * Drives the posting launchpad from the outside, with real mouse clicks on a detail widget, and
 * checks the outcome in the shared state, the fake desktop, the pasteboard and the Downloads
 * folder. The fixture saves one video post, builds the state from the stored copy and gives it to
 * the detail. A test opens the launchpad, ticks the accounts and confirms, then waits until the
 * state is neither preparing nor opening pages. One test walks the full path including a cancelled
 * confirmation, and the other destroys the detail in mid-run. Widgets that appear or vanish after
 * a click need a settle() before they are looked up again.
 */
#include "planner/ui/ContentPostDetail.h"
#include "planner/ui/ContentPostLaunchpad.h"
#include "planner/ui/ContentPostMediaRow.h"
#include "planner/ui/PlannerLabels.h"

#include "planner/ContentStore.h"

#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"
#include "base/Pasteboard.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

// The detail of a video post for TikTok, YouTube and Instagram on real stores, with a fake desktop,
// an in-memory pasteboard and a Downloads folder that does not exist yet.
class ContentPostLaunchpadTest : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the campaign, the stores and path() are used right
        // below.
        CreationLibraryTest::SetUp();
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Chorus teaser")};
        post.plannedDay = QStringLiteral("2025-03-20");
        post.kind = ContentKind::video;
        post.destinations = {D::tikTok, D::youtube, D::instagram};
        MediaFixtures::VideoSpec spec;
        spec.width = 320;
        spec.height = 568;
        spec.frames = 2;
        QDir().mkpath(path(QStringLiteral("Media")));
        MediaFixtures::writeVideo(path(QStringLiteral("Media/chorus.mp4")), spec);
        post.attachments = {ContentAttachment::make(QUrl::fromLocalFile(path(QStringLiteral("Media/chorus.mp4"))))};
        post.caption = QStringLiteral("New single out Friday");
        // YouTube gets its own empty caption and stops following the shared one. The launchpad
        // then has both cases to show: "No caption" for YouTube and "New single out Friday" for
        // the others.
        post.setCaption(QString(), D::youtube);
        post.followCaption(false, D::youtube);
        content->savePost(post);
        // The state is built from the post as read back by its ID, so savePost() has to come
        // before this.
        state = std::make_shared<ContentPostDetailState>(*content, *store, *content->post(post.id), clock, trash);
        ContentPostDetail::Setup setup;
        setup.desktop = desktop;
        setup.pasteboard = pasteboard;
        setup.downloads = path(QStringLiteral("Downloads"));
        detail = std::make_unique<ContentPostDetail>(state, std::move(setup));
        detail->resize(900, 700);
        detail->show();
        // A failure here skips the test body, but GoogleTest still runs TearDown(), which
        // dereferences the state. That is why the state is created earlier.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detail.get()));
        settle();
    }

    void TearDown() override
    {
        // A run can outlast the test body, so it is waited out while the state, the stores and the
        // folders still exist.
        waitUntil([this] { return !state->preparing() && state->opening().isEmpty(); });
        detail.reset();
        // Objects queued with deleteLater() are destroyed now, while the state is still held and
        // before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        CreationLibraryTest::TearDown();
    }

    static void settle()
    {
        // Handling one event can post others, so several rounds are made. processEvents() alone
        // may leave deferred deletions pending, hence the explicit send in each round.
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The header's "Post…", which opens the launchpad.
    ContentPostLaunchpad* openLaunchpad()
    {
        QPushButton* post = buttonNamed(*detail->widget(), QStringLiteral("Post…"));
        EXPECT_TRUE(post && post->isEnabled());
        QTest::mouseClick(post, Qt::LeftButton);
        settle();
        return detail->launchpad();
    }

    // Clicks the box on its indicator.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // isVisibleTo() asks whether a label would show if the given widget were shown, so labels in
    // hidden sections are left out even when the widget itself is not on screen.
    static QStringList texts(const QWidget& within)
    {
        QStringList result;
        for (const QLabel* label : within.findChildren<QLabel*>())
            if (label->isVisibleTo(&within))
                result.append(label->text());
        return result;
    }

    // Collects bare file names from all subfolders, so equal names in different folders appear
    // repeatedly. The list is empty as long as the export folder does not exist.
    QStringList packaged() const
    {
        QStringList files;
        for (QDirIterator it(path(QStringLiteral("Downloads/Vellumtide Exports")), QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files.append(QFileInfo(it.next()).fileName());
        // QDirIterator promises no order, and the tests compare whole lists.
        files.sort();
        return files;
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    // The test keeps its own reference, so the state can still be read after the detail has been
    // destroyed.
    std::shared_ptr<ContentPostDetailState> state;
    std::unique_ptr<ContentPostDetail> detail;
};

TEST_F(ContentPostLaunchpadTest, TickEveryAccountConfirmAndHandOver)
{
    ContentPostLaunchpad* launchpad = openLaunchpad();
    ASSERT_TRUE(launchpad);
    ASSERT_TRUE(launchpad->isVisible());
    const QStringList shown = texts(*launchpad);
    for (const QString& expected : {QStringLiteral("Launchpad · Chorus teaser"),
                                    QStringLiteral("Check your accounts, then post"), QStringLiteral("No caption"),
                                    QStringLiteral("New single out Friday"), QStringLiteral("0 / 3 accounts checked")})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
    EXPECT_EQ(launchpad->instructionsButton()->text(), QStringLiteral("Platform posting instructions"));
    EXPECT_EQ(launchpad->signInButton(D::youtube)->text(), QStringLiteral("Sign in / switch account"));
    EXPECT_EQ(launchpad->accountBox(D::youtube)->text(), QStringLiteral("I checked the account in YouTube"));
    ASSERT_EQ(launchpad->mediaRows(D::tikTok).size(), 1);
    EXPECT_EQ(launchpad->mediaRows(D::tikTok).first()->titleLabel()->fullText(), QStringLiteral("chorus"));
    EXPECT_FALSE(launchpad->postButton()->isEnabled());

    // The pages open in the browser; nothing of the state changes.
    QTest::mouseClick(launchpad->instructionsButton(), Qt::LeftButton);
    QTest::mouseClick(launchpad->signInButton(D::instagram), Qt::LeftButton);
    const QUrl instructions = ContentPostLaunchpad::postingInstructionsURL();
    EXPECT_EQ(instructions.scheme(), QStringLiteral("https"));
    EXPECT_EQ(instructions.path(), QStringLiteral("/downloads/posting"));
    // The desktop records URLs in click order. These two entries stay in the list, which is why
    // the check after the hand-over skips them with mid(2).
    EXPECT_EQ(desktop->opened(), (QList<QUrl>{instructions, publisherURL(D::instagram)}));

    tick(launchpad->accountBox(D::tikTok));
    EXPECT_EQ(launchpad->counterLabel()->text(), QStringLiteral("1 / 3 accounts checked"));
    EXPECT_FALSE(launchpad->postButton()->isEnabled());
    tick(launchpad->accountBox(D::youtube));
    tick(launchpad->accountBox(D::instagram));
    EXPECT_TRUE(launchpad->postButton()->isEnabled());
    // The thumbnail is not there at once, so the screenshot waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launchpad->mediaRows(D::youtube).first()->thumbnail().has_value(); }));
    saveScreen(*launchpad, QStringLiteral("ticked"));

    // "Cancel" keeps the launchpad and its ticks.
    QTest::mouseClick(launchpad->postButton(), Qt::LeftButton);
    settle();
    QMessageBox* confirmation = launchpad->confirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Start posting to these platforms?"));
    EXPECT_EQ(confirmation->informativeText(),
              QStringLiteral("The app will open TikTok, YouTube, Instagram and reveal the matching files. You will "
                             "finish publishing there."));
    saveScreen(*confirmation, QStringLiteral("confirmation"));
    QTest::mouseClick(buttonNamed(*confirmation, QStringLiteral("Cancel")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(launchpad->confirmation());
    EXPECT_TRUE(launchpad->isVisible());
    // The ticks are held in the state, not just in the check boxes.
    EXPECT_EQ(state->checkedAccounts().size(), 3);

    // Confirming closes the sheet before anything is prepared.
    QTest::mouseClick(launchpad->postButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(launchpad->confirmation());
    // Stays false if no change is signalled during preparation, so a missing signal fails the test
    // as well. The launchpad is the connection's context object, so the lambda is disconnected
    // when the launchpad is destroyed and cannot touch a dangling pointer.
    bool closedFirst = false;
    QObject::connect(state.get(), &ContentPostDetailState::changed, launchpad, [&] {
        if (state->preparing())
            closedFirst = !launchpad->isVisible();
    });
    QTest::mouseClick(buttonNamed(*launchpad->confirmation(), QStringLiteral("Prepare files & open platforms")),
                      Qt::LeftButton);
    // Checked without settle(): the click itself must have hidden the sheet and started the
    // preparation.
    EXPECT_TRUE(closedFirst);
    EXPECT_TRUE(state->preparing());
    ASSERT_TRUE(waitUntil([&] { return !state->preparing() && state->opening().isEmpty(); }));
    settle();
    EXPECT_FALSE(detail->launchpad());

    // Three destinations with one clip and one caption file each make six names. Digits sort
    // before letters, so the clips come first.
    EXPECT_EQ(packaged(), (QStringList{QStringLiteral("01-chorus.mp4"), QStringLiteral("01-chorus.mp4"),
                                       QStringLiteral("01-chorus.mp4"), QStringLiteral("Caption.txt"),
                                       QStringLiteral("Caption.txt"), QStringLiteral("Caption.txt")}));
    EXPECT_EQ(pasteboard->data(QStringLiteral("text/plain")), QByteArray("New single out Friday"));
    EXPECT_EQ(desktop->opened().mid(2),
              (QList<QUrl>{publisherURL(D::tikTok), publisherURL(D::youtube), publisherURL(D::instagram)}));
    // All three files are revealed in a single call rather than one call per platform.
    ASSERT_EQ(desktop->revealed().size(), 1);
    EXPECT_EQ(desktop->revealed().first().size(), 3);
    for (const QString& platform : {QStringLiteral("tikTok"), QStringLiteral("youtube"), QStringLiteral("instagram")})
        EXPECT_EQ(state->statuses().value(platform), QStringLiteral("Publisher opened. Finish the upload there."));
    const QString prepared
        = QStringLiteral("Files prepared. Review each destination above; nothing is marked posted automatically.");
    EXPECT_EQ(state->feedback(), prepared);
    EXPECT_TRUE(texts(*detail).contains(prepared));
    saveScreen(*detail, QStringLiteral("handedOver"));

    // Reopening starts without ticks.
    ContentPostLaunchpad* again = openLaunchpad();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->accountBox(D::tikTok)->isChecked());
    EXPECT_EQ(again->counterLabel()->text(), QStringLiteral("0 / 3 accounts checked"));
    QTest::mouseClick(again->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(state->launchVisible());
    EXPECT_FALSE(detail->launchpad());
}

// The run belongs to the state, so destroying the detail right after confirming must not stop it.
TEST_F(ContentPostLaunchpadTest, TheRunGoesOnWhenTheDetailGoes)
{
    ContentPostLaunchpad* launchpad = openLaunchpad();
    ASSERT_TRUE(launchpad);
    for (D destination : {D::tikTok, D::youtube, D::instagram})
        tick(launchpad->accountBox(destination));
    // A file gone from disk disables "Post…" on the next redraw, though every account is ticked.
    const QString clip = path(QStringLiteral("Media/chorus.mp4"));
    ASSERT_TRUE(QFile::rename(clip, clip + ".moved"));
    launchpad->refresh();
    EXPECT_FALSE(launchpad->postButton()->isEnabled());
    // The row stays in place and shows its missing label instead of disappearing.
    EXPECT_TRUE(launchpad->mediaRows(D::tikTok).first()->missingLabel()->isVisibleTo(launchpad));
    ASSERT_TRUE(QFile::rename(clip + ".moved", clip));
    launchpad->refresh();
    ASSERT_TRUE(launchpad->postButton()->isEnabled());

    QTest::mouseClick(launchpad->postButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(launchpad->confirmation());
    QTest::mouseClick(buttonNamed(*launchpad->confirmation(), QStringLiteral("Prepare files & open platforms")),
                      Qt::LeftButton);
    // No settle() before this, so the detail goes while the run may still be under way.
    detail.reset();
    ASSERT_TRUE(waitUntil([&] { return !state->preparing() && state->opening().isEmpty(); }));
    // Only the three publisher pages count here, as this test never clicks the instructions or
    // sign-in buttons.
    EXPECT_EQ(desktop->opened().size(), 3);
    EXPECT_EQ(state->feedback(),
              QStringLiteral("Files prepared. Review each destination above; nothing is marked posted automatically."));
}

} // namespace
