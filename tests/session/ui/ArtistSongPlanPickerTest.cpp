/*
 * Tests the sheet that makes a content plan around a song, or links an existing plan to one. A
 * test scripts the library pages, opens the sheet with or without a plan, works its controls and
 * then reads the saved campaigns and posts from the content store. File choices come from a queue
 * of prepared answers, so they must be enqueued before the button that asks for them is clicked.
 * Two callbacks record how the sheet ended: one gets the ID of the saved plan, the other counts
 * requests to open the music upload.
 */
#include "SongSheetFixture.h"

#include "base/FileDialogs.h"
#include "planner/ContentDates.h"
#include "session/ArtistSongPlanState.h"
#include "session/ui/ArtistMusicPicker.h"
#include "session/ui/ArtistSongPlanPicker.h"
#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const char* midnightID = "0C3F9A12-1111-4222-8333-444455556666";
const char* dawnID = "1D4E0B23-2222-4333-8444-555566667777";

class ArtistSongPlanPickerTest : public SongSheetFixture {
protected:
    // Without a plan the sheet creates a new one; with a plan it only links that plan to a song.
    // Page replies must be set before the call, because it returns only after the library has
    // stopped loading. A second call replaces the earlier sheet and destroys it.
    void open(std::optional<ContentCampaign> existing = std::nullopt)
    {
        sheet = std::make_unique<ArtistSongPlanPicker>(
            *session, *content, std::move(existing), [this] { ++uploads; },
            [this](const QUuid& id) { opened.append(id); }, dialogs, nullptr);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        ASSERT_TRUE(idle());
    }

    bool idle() { return turnUntil([this] { return !sheet->state().library().loading(); }); }

    template <typename Widget>
    Widget* named(const QString& text) const
    {
        for (Widget* candidate : sheet->findChildren<Widget*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        // ADD_FAILURE records the missing text but does not end the test, so null still reaches
        // the caller.
        ADD_FAILURE() << "no " << text.toStdString();
        return nullptr;
    }
    // An empty field has no text to find it by, so the placeholder identifies it.
    QLineEdit* field(const QString& placeholder) const
    {
        for (QLineEdit* candidate : sheet->findChildren<QLineEdit*>()) {
            if (candidate->placeholderText() == placeholder)
                return candidate;
        }
        return nullptr;
    }
    // Looking for QAbstractButton covers push buttons, radio buttons and check boxes alike.
    void click(const QString& text) { QTest::mouseClick(named<QAbstractButton>(text), Qt::LeftButton); }
    void selectRow(int row)
    {
        QListView* list = sheet->findChild<QListView*>();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    QUrl image(const QString& name, bool empty = false)
    {
        const QString path = folder.filePath(name);
        if (empty) {
            QFile file(path);
            // Opening for writing is enough to create the file, and it stays at zero bytes.
            file.open(QIODevice::WriteOnly);
        } else {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            picture.save(path);
        }
        return QUrl::fromLocalFile(path);
    }

    // Shared with the sheet, so a test can queue answers and read back what was asked while the
    // sheet is in use.
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::unique_ptr<ArtistSongPlanPicker> sheet;
    QList<QUuid> opened;
    int uploads = 0;
};

// Works on the same yyyy-MM-dd text that posts store, so results compare directly: "2031-05-17"
// and 4 give "2031-05-21", and month ends are carried over by QDate.
QString dayAfter(const QString& day, int days)
{
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TEST_F(ArtistSongPlanPickerTest, AWorkingTitleMakesAPlanWithoutPosts)
{
    signIn();
    api.setPage(0, 200, page("", false));
    open();
    EXPECT_TRUE(named<QLabel>(ArtistSongPlanState::emptyLine())->isVisible());
    QTest::mouseClick(named<QRadioButton>(QStringLiteral("Not uploaded yet")), Qt::LeftButton);
    QLineEdit* title = field(QStringLiteral("Song working title"));
    ASSERT_TRUE(title && title->isVisible());
    // Spaces alone are no title, so the plan cannot be created yet.
    QTest::keyClicks(title, QStringLiteral("   "));
    EXPECT_FALSE(named<QPushButton>(QStringLiteral("Create plan"))->isEnabled());
    title->clear();
    // The spaces around the name are trimmed before saving: both the song's title and the plan's
    // title are built from "Demo".
    QTest::keyClicks(title, QStringLiteral("  Demo  "));
    EXPECT_TRUE(named<QPushButton>(QStringLiteral("Create plan"))->isEnabled());
    EXPECT_EQ(named<QLabel>(QStringLiteral("0 attached"))->isVisible(), true);
    saveScreen(*sheet);
    click(QStringLiteral("Create plan"));

    ASSERT_EQ(content->campaigns().size(), 1);
    const ContentCampaign& plan = content->campaigns().first();
    EXPECT_EQ(plan.title, QStringLiteral("Demo · content plan"));
    ASSERT_TRUE(plan.song);
    EXPECT_EQ(plan.song->title, QStringLiteral("Demo"));
    // A song that is not uploaded yet has only its title: no library ID, and no release day
    // because none was chosen.
    EXPECT_EQ(plan.song->songID, std::nullopt);
    EXPECT_EQ(plan.song->targetReleaseDay, std::nullopt);
    EXPECT_TRUE(content->posts().isEmpty());
    EXPECT_EQ(opened, QList<QUuid>{plan.id});
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ArtistSongPlanPickerTest, NewContentSavesThreeDraftsAndIgnoresAttachedFiles)
{
    signIn();
    api.setPage(0, 200, page(song(midnightID, "Midnight") + "," + song(dawnID, "Dawn", "Midnight Band"), false));
    open();
    QTest::keyClicks(field(QStringLiteral("Find a song")), QStringLiteral("mid"));
    // The search ignores case and looks at titles only. "mid" finds Midnight, but not Dawn,
    // although its artist is Midnight Band.
    ASSERT_EQ(sheet->findChild<QListView*>()->model()->rowCount(), 1);
    selectRow(0);
    // The text in the field is now "midzzz", which hides the chosen row too. The choice itself
    // must survive the filter, so the plan can still be created.
    QTest::keyClicks(field(QStringLiteral("Find a song")), QStringLiteral("zzz"));
    EXPECT_EQ(sheet->findChild<QListView*>()->model()->rowCount(), 0);
    EXPECT_TRUE(named<QPushButton>(QStringLiteral("Create plan"))->isEnabled());

    dialogs->enqueue({image(QStringLiteral("a.png")), image(QStringLiteral("b.png")), image(QStringLiteral("c.png"))});
    click(QStringLiteral("Add videos or pictures…"));
    EXPECT_TRUE(named<QLabel>(QStringLiteral("3 attached"))->isVisible());
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_TRUE(dialogs->asked().first().request.multipleSelection);
    EXPECT_TRUE(dialogs->asked().first().request.nameFilters.first().contains(QStringLiteral("*.m4v")));
    saveScreen(*sheet, QStringLiteral("files"));

    // Switching to new content leaves the three attached files out of the plan; the posts checked
    // below are the drafts.
    QTest::mouseClick(named<QRadioButton>(QStringLiteral("Create new content")), Qt::LeftButton);
    named<QCheckBox>(QStringLiteral("Add a target release date"))->click();
    const QDate release(2031, 5, 17);
    // The target release date is edited in the last date field of the sheet.
    sheet->findChildren<QDateEdit*>().last()->setDate(release);
    saveScreen(*sheet, QStringLiteral("new-content"));
    click(QStringLiteral("Create plan"));

    ASSERT_EQ(content->campaigns().size(), 1);
    const ContentCampaign& plan = content->campaigns().first();
    EXPECT_EQ(plan.title, QStringLiteral("Midnight · content plan"));
    EXPECT_EQ(plan.song->songID, QUuid(QString::fromLatin1(midnightID)));
    EXPECT_EQ(plan.song->targetReleaseDay, QStringLiteral("2031-05-17"));
    // Days are counted in UTC, so the expected day is taken from the UTC clock as well. The drafts
    // are two days apart: today, today + 2 and today + 4.
    const QString today = ContentDates::day(QDateTime::currentDateTimeUtc());
    ASSERT_EQ(content->posts().size(), 3);
    EXPECT_EQ(content->posts()[0].plannedDay, today);
    EXPECT_EQ(content->posts()[1].plannedDay, dayAfter(today, 2));
    EXPECT_EQ(content->posts()[2].plannedDay, dayAfter(today, 4));
    EXPECT_EQ(content->posts()[0].title, QStringLiteral("Midnight · song story"));
}

TEST_F(ArtistSongPlanPickerTest, ABatchWithAnEmptyFileAddsNone)
{
    signIn();
    api.setPage(0, 200, page(song(midnightID, "Midnight"), false));
    open();
    selectRow(0);
    dialogs->enqueue({image(QStringLiteral("a.png")), image(QStringLiteral("empty.png"), true),
                      image(QStringLiteral("c.png"))});
    click(QStringLiteral("Add videos or pictures…"));
    // The files are taken all or none: a.png and c.png are fine, but the empty file between them
    // keeps both out.
    EXPECT_TRUE(sheet->state().assets().isEmpty());
    const QString refusal = QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer.");
    EXPECT_TRUE(named<QLabel>(refusal)->isVisible());

    // Duplicates are not merged. The same file chosen twice gives two assets and, further down,
    // two posts.
    const QUrl twice = image(QStringLiteral("twice.png"));
    dialogs->enqueue({twice, twice});
    click(QStringLiteral("Add videos or pictures…"));
    EXPECT_EQ(sheet->state().assets().size(), 2);
    // A later choice that succeeds does not clear the earlier refusal.
    EXPECT_TRUE(named<QLabel>(refusal)->isVisible());
    saveScreen(*sheet);
    click(QStringLiteral("Create plan"));
    ASSERT_EQ(content->posts().size(), 2);
    EXPECT_EQ(content->posts()[0].plannedDay, ContentDates::day(QDateTime::currentDateTimeUtc()));
}

TEST_F(ArtistSongPlanPickerTest, LinkModeChangesOnlyTheSongOnceItIsLoaded)
{
    signIn();
    ContentCampaign plan{QUuid::createUuid(), QStringLiteral("Summer <i>run</i>"), QStringLiteral("Keep these notes"),
                         std::nullopt, std::nullopt,
                         ContentSongReference{QUuid(QString::fromLatin1(dawnID)), QStringLiteral("Dawn"),
                                              QStringLiteral("2030-01-02")}};
    content->saveCampaignWithPosts(plan, {});
    // The sheet gets the plan as the store holds it, because linking is refused when the stored
    // plan no longer equals the one the sheet was opened with.
    plan = content->campaigns().first();
    api.setPage(0, 200, page(song(midnightID, "Midnight"), true));
    api.setPage(1, 200, page(song(dawnID, "Dawn (final)"), false));
    open(plan);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Link this plan to a song"));
    EXPECT_TRUE(named<QLabel>(QStringLiteral("Your plan “Summer <i>run</i>” and its existing posts will be kept."))
                    ->isVisible());
    // Link mode needs a song from the library, so a bare working title cannot be chosen, and files
    // cannot be attached either.
    EXPECT_FALSE(named<QRadioButton>(QStringLiteral("Not uploaded yet"))->isEnabled());
    EXPECT_FALSE(named<QPushButton>(QStringLiteral("Add videos or pictures…"))->isVisible());
    // The plan already refers to Dawn, which is on page 1. Until that page is loaded there is no
    // song to link, and Midnight is not picked instead.
    EXPECT_FALSE(named<QPushButton>(QStringLiteral("Link song"))->isEnabled());
    saveScreen(*sheet);
    click(QStringLiteral("Load more"));
    ASSERT_TRUE(idle());
    // No row was clicked: the plan's song is matched by its ID as soon as its page arrives, even
    // though its title is now "Dawn (final)".
    EXPECT_TRUE(named<QPushButton>(QStringLiteral("Link song"))->isEnabled());

    // A plan saved elsewhere meanwhile refuses the link and keeps the sheet.
    ContentCampaign elsewhere = plan;
    elsewhere.notes = QStringLiteral("Changed elsewhere");
    content->saveCampaign(elsewhere);
    click(QStringLiteral("Link song"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->state().message()->startsWith(QStringLiteral("This plan changed while the editor was open.")));
    // A refused link must not report the plan as opened.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ArtistSongPlanPickerTest, LinkModeKeepsEverythingButTheSong)
{
    signIn();
    // This plan starts with a working title and a release day but no library ID, the state a plan
    // has before its song is uploaded.
    ContentCampaign plan{QUuid::createUuid(), QStringLiteral("Summer"), QStringLiteral("Keep these notes"),
                         std::nullopt, std::nullopt,
                         ContentSongReference{std::nullopt, QStringLiteral("Working"), QStringLiteral("2030-01-02")}};
    ContentPost post;
    post.campaignID = plan.id;
    post.title = QStringLiteral("First");
    content->saveCampaignWithPosts(plan, {post});
    plan = content->campaigns().first();
    api.setPage(0, 200, page(song(midnightID, "Midnight"), false));
    open(plan);
    selectRow(0);
    click(QStringLiteral("Link song"));
    ASSERT_EQ(opened, QList<QUuid>{plan.id});
    const ContentCampaign& saved = content->campaigns().first();
    EXPECT_EQ(saved.title, QStringLiteral("Summer"));
    EXPECT_EQ(saved.notes, QStringLiteral("Keep these notes"));
    // ID and title come from the chosen song, while the release day is carried over from the old
    // reference. Title, notes and posts of the plan stay as they were.
    EXPECT_EQ(saved.song, (ContentSongReference{QUuid(QString::fromLatin1(midnightID)), QStringLiteral("Midnight"),
                                                QStringLiteral("2030-01-02")}));
    ASSERT_EQ(content->posts().size(), 1);
    EXPECT_EQ(content->posts().first().title, QStringLiteral("First"));
}

TEST_F(ArtistSongPlanPickerTest, EscapeCancelsAndTheUploadButtonHandsOver)
{
    signIn();
    api.setPage(0, 200, page("", false));
    open();
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(uploads, 0);
    // Opens a fresh sheet, since the first was closed by Escape. The count of uploads carries
    // over, so the 1 below belongs to this sheet alone.
    open();
    click(QStringLiteral("Open music upload"));
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(sheet->isVisible());
    // Neither way of leaving the sheet saves a plan.
    EXPECT_TRUE(content->campaigns().isEmpty());
}
