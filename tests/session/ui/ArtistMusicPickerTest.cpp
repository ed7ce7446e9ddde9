/*
 * Drives the song picker with mouse and key events against scripted API replies, then checks both
 * the sheet and the projects it saves. Each test signs in, sets the page replies, opens the sheet
 * and waits until its state stops spinning before looking at the widgets. An add is followed
 * through the IDs the sheet hands to its callback, which the fixture collects. Holding back the
 * storage reply lets one test look at the sheet while an add is still running.
 */
#include "SongSheetFixture.h"

#include "session/ArtistMusicPickerState.h"
#include "session/ui/ArtistMusicPicker.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

const char* midnightID = "0C3F9A12-1111-4222-8333-444455556666";
const char* dawnID = "1D4E0B23-2222-4333-8444-555566667777";

class ArtistMusicPickerTest : public SongSheetFixture {
protected:
    ArtistMusicPickerTest()
    {
        // The file comes out one second long, which is the length the first test expects of the
        // added audio.
        const QString tone = folder.filePath(QStringLiteral("tone.wav"));
        MediaFixtures::writeAudioFile(tone, AudioFileType::wav, 48000, 1, MediaFixtures::tone(48000, 1));
        QFile file(tone);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        // A song's audio is fetched in two steps: a 302 that points to the storage address, then a
        // 200 with the WAV's bytes. Both replies are in place before a test body runs, so the
        // tests script only their pages.
        api.setStorage(200, bytes.toStdString());
        api.setDownload(302, api.storageURL("/storage/files/Midnight.wav"));
    }

    void open()
    {
        // The sheet asks for the first page by itself, so the reply for page 0 has to be set
        // before this call.
        picker = std::make_unique<ArtistMusicPicker>(*session, *creations,
                                                     [this](const QUuid& id) { opened.append(id); }, nullptr);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    // Finds hidden buttons as well, which is how a test can assert that one is not visible. The
    // text must match exactly; without a match the result is null.
    QPushButton* button(const QString& title) const
    {
        for (QPushButton* candidate : picker->findChildren<QPushButton*>()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }

    QLabel* label(const QString& text) const
    {
        for (QLabel* candidate : picker->findChildren<QLabel*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // Call this after each step that starts a request, and assert its result: the replies arrive
    // through the event loop, so rows and labels are not settled before it returns true.
    bool idle() { return turnUntil([this] { return !picker->state().spinning(); }); }

    void clickUseInVideo(int row)
    {
        QListView* list = picker->songList();
        // The row's button has no widget of its own to click. The delegate works out its rectangle
        // from the row's rectangle, which is in viewport coordinates, so the click goes to the
        // viewport too.
        const QRect rect = picker->rows()->buttonRect(list->visualRect(list->model()->index(row, 0)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::unique_ptr<ArtistMusicPicker> picker;
    QList<QUuid> opened;
};

} // namespace

TEST_F(ArtistMusicPickerTest, ListsPagesAndAddsASongToANewVideo)
{
    signIn();
    creations->save(CreationProject(QStringLiteral("Tour"), CreationKind::video));
    creations->save(CreationProject(QStringLiteral("Poster"), CreationKind::graphic));
    CreationProject archived(QStringLiteral("Old"), CreationKind::video);
    archived.archived = true;
    creations->save(archived);
    api.setPage(0, 200, page(song(midnightID, "Midnight"), true));
    api.setPage(1, 200, page(song(dawnID, "Dawn", "The <b>Band</b>"), false));

    open();
    ASSERT_TRUE(idle());
    const auto* targets = picker->findChild<QComboBox*>();
    // Three projects were saved, but the graphic and the archived video are left out: "New video"
    // plus "Tour" makes two.
    ASSERT_EQ(targets->count(), 2);
    EXPECT_EQ(targets->itemText(0), QStringLiteral("New video"));
    EXPECT_EQ(targets->itemText(1), QStringLiteral("Tour"));
    QAbstractItemModel* model = picker->songList()->model();
    ASSERT_EQ(model->rowCount(), 1);
    // This song was given no artist, so the row falls back to a fixed text.
    EXPECT_EQ(model->index(0, 0).data(ArtistSongRowDelegate::artistRole), QStringLiteral("Your music"));
    ASSERT_TRUE(button(QStringLiteral("Load more")));
    EXPECT_TRUE(button(QStringLiteral("Load more"))->isVisible());

    QTest::mouseClick(button(QStringLiteral("Load more")), Qt::LeftButton);
    ASSERT_TRUE(idle());
    // The next page is appended: Midnight keeps row 0 and Dawn gets row 1. That page reports no
    // further one, so the button goes away.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 0).data(ArtistSongRowDelegate::artistRole), QStringLiteral("The <b>Band</b>"));
    EXPECT_FALSE(button(QStringLiteral("Load more"))->isVisible());
    saveScreen(*picker);

    // The target is still "New video", so the add has to create a project first and names it after
    // the song.
    clickUseInVideo(0);
    ASSERT_TRUE(turnUntil([this] { return !opened.isEmpty(); }));
    const std::optional<CreationProject> made = creations->project(opened.first());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->title, QStringLiteral("Midnight video"));
    ASSERT_EQ(made->video.audio.size(), 1);
    // The audio must lie in the new project's own Music folder, not at the place it was downloaded
    // to.
    EXPECT_EQ(QFileInfo(made->video.audio.first().source.path).absolutePath(),
              QDir(creations->directory(made->id).toLocalFile()).filePath(QStringLiteral("Music")));
    EXPECT_NEAR(made->video.audio.first().sourceDuration, 1.0, 0.05);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Accepted);
}

TEST_F(ArtistMusicPickerTest, AFailedPageOffersARetryOfTheSamePage)
{
    signIn();
    api.setPage(0, 500, "");
    open();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(picker->state().library().error());
    EXPECT_TRUE(label(*picker->state().library().error())->isVisible());
    // A failed load does not show that the library is empty, so the line for an empty library
    // stays hidden until a page really arrives without songs.
    EXPECT_FALSE(label(ArtistMusicPickerState::emptyLine())->isVisible());
    saveScreen(*picker);
    api.setPage(0, 200, page("", false));
    // Drops the requests made so far, so that the first one recorded below is the retry.
    https.clearRequests();
    QTest::mouseClick(button(QStringLiteral("Retry loading songs")), Qt::LeftButton);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(https.requests().first().contains(QStringLiteral("page=0"))) << https.requests().first().toStdString();
    EXPECT_TRUE(label(ArtistMusicPickerState::emptyLine())->isVisible());
    EXPECT_FALSE(button(QStringLiteral("Load more"))->isVisible());
}

TEST_F(ArtistMusicPickerTest, WhileAnAddRunsTheSheetWaitsAndKeepsItsTarget)
{
    signIn();
    const CreationProject tour = creations->save(CreationProject(QStringLiteral("Tour"), CreationKind::video));
    const CreationProject live = creations->save(CreationProject(QStringLiteral("Live"), CreationKind::video));
    api.setPage(0, 200, page(song(midnightID, "Midnight") + "," + song(dawnID, "Dawn", "Band"), false));
    open();
    ASSERT_TRUE(idle());
    auto* targets = picker->findChild<QComboBox*>();
    targets->setCurrentIndex(1);
    // QComboBox emits activated only when a user picks an entry, not for setCurrentIndex, so the
    // test emits it to reach the sheet's handler.
    emit targets->activated(1);
    ASSERT_EQ(picker->state().target(), tour.id);

    api.holdStorage(true);
    clickUseInVideo(0);
    // Waits until the add hangs on its storage request; the checks below hold only while it is
    // running.
    ASSERT_TRUE(turnUntil([this] { return api.storageWaiting() == 1; }));
    EXPECT_TRUE(picker->state().busy());
    EXPECT_FALSE(button(QStringLiteral("Done"))->isEnabled());
    EXPECT_FALSE(picker->state().listEnabled());
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    clickUseInVideo(1); // disabled: nothing starts
    // The target may change during an add, but the running add keeps the one it started with: the
    // state moves to Live while the song still goes to Tour.
    targets->setCurrentIndex(2);
    emit targets->activated(2);
    EXPECT_EQ(picker->state().target(), live.id);
    saveScreen(*picker);
    api.holdStorage(false);

    ASSERT_TRUE(turnUntil([this] { return !opened.isEmpty(); }));
    // Exactly one ID also shows that the click on row 1 started no second add.
    EXPECT_EQ(opened, QList<QUuid>{tour.id});
    EXPECT_EQ(creations->project(tour.id)->video.audio.size(), 1);
    EXPECT_TRUE(creations->project(live.id)->video.audio.isEmpty());
    EXPECT_EQ(api.storageWaiting(), 0);
}

TEST_F(ArtistMusicPickerTest, FailedAddsShowTheLatestSentenceOverTheLibrarys)
{
    signIn();
    CreationProject tour = creations->save(CreationProject(QStringLiteral("Tour"), CreationKind::video));
    api.setPage(0, 200, page(song(midnightID, "Midnight"), true));
    api.setPage(1, 500, "");
    open();
    ASSERT_TRUE(idle());
    // Page 1 fails, which leaves a library error standing while Midnight stays in row 0 and can
    // still be added.
    QTest::mouseClick(button(QStringLiteral("Load more")), Qt::LeftButton);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(picker->state().library().error());

    auto* targets = picker->findChild<QComboBox*>();
    targets->setCurrentIndex(1);
    emit targets->activated(1);
    const QUuid editor = QUuid::createUuid();
    creations->retainPending(tour, editor);
    clickUseInVideo(0);
    ASSERT_TRUE(idle());
    // The library's error is still set here; the add's refusal takes its place in what is shown.
    EXPECT_EQ(picker->state().shownError(), QStringLiteral("Save the video's pending edits before adding music."));

    // The pending edits go first, otherwise they could still be the reason for the next refusal.
    // The project is then archived behind the open sheet, whose target still points to it.
    creations->clearPending(editor);
    tour.archived = true;
    creations->save(tour);
    clickUseInVideo(0);
    ASSERT_TRUE(idle());
    EXPECT_EQ(picker->state().shownError(), QStringLiteral("Choose an available video project before adding music."));
    EXPECT_TRUE(label(QStringLiteral("Choose an available video project before adding music."))->isVisible());
    EXPECT_TRUE(picker->isVisible());
    saveScreen(*picker);
}
