/*
 * Shows the project media sheet in its editor dialog and compares its rows with a design of two
 * clips, a linked sound and a free song. The state of a file is not known at once, so a test waits
 * for allChecked() before it reads missing() or the storage text. The relink and Done buttons
 * report through callbacks into the fixture's list and counter. The second test passes in a
 * changed design and checks which rows stay.
 */
#include "../ImportTestSupport.h"

#include "import/ui/ProjectMediaSheet.h"

#include "base/DesktopServices.h"
#include "editor/ui/CreatorMediaRow.h"
#include "editor/ui/EditorActionSheets.h"
#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ImportTest::Folder;

QStringList labelTexts(const QWidget& view)
{
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->isVisibleTo(&view))
            texts << label->text();
    return texts;
}

class ProjectMediaSheetTest : public testing::Test {
protected:
    ProjectMediaSheetTest()
    {
        // Two clips, the second with its own sound, and a song whose file is gone.
        ImportTest::writeFile(folder.filePath("Interview take 3 with a long name.mov"), QByteArray(48000, 'x'));
        ImportTest::writeFile(folder.filePath("B-roll.mov"), QByteArray(1200, 'x'));
        VideoClip first(VideoMediaReference(QUrl::fromLocalFile(folder.filePath("Interview take 3 with a long name.mov"))), 2);
        // Marks the first clip as copied into this folder, which is why its row later reads
        // "App-managed local copy".
        first.source.managedCopyFolder = folder.path();
        VideoClip second(VideoMediaReference(QUrl::fromLocalFile(folder.filePath("B-roll.mov"))), 2);
        VideoAudioClip own(second.source, 2, VideoAudioRole::source, 2);
        // The link in both directions keeps this sound from getting a row of its own, so four
        // entries in the design give three rows.
        own.companionVideoID = second.id;
        second.companionAudioID = own.id;
        VideoMediaReference gone;
        // No file is written at this path, so the row of the song has to end up as missing.
        gone.path = folder.filePath("Theme.wav");
        const VideoAudioClip song(gone, 30, VideoAudioRole::music, 0);
        design.clips = {first, second};
        // The linked sound comes first, so the song is audio[1], the index that the tests use.
        design.audio = {own, song};
    }

    // The dialog goes to the caller, who has to keep it for as long as `sheet` is used; the
    // fixture holds only a plain pointer to the sheet inside it.
    std::unique_ptr<QDialog> open()
    {
        ProjectMediaSheet::Actions actions;
        actions.relinkVideo = [this](const QUuid& id) { relinked.append("video " + id.toString()); };
        actions.relinkAudio = [this](const QUuid& id) { relinked.append("audio " + id.toString()); };
        actions.done = [this] { ++done; };
        sheet = new ProjectMediaSheet(design, actions, desktop);
        std::unique_ptr<QDialog> dialog(EditorActionSheets::make(EditorActionSheets::Kind::media, sheet, nullptr));
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    bool allChecked() const
    {
        // Asks for the rows on each call, so rows added meanwhile count too. With no rows at all
        // std::all_of gives true, so the result says nothing about their number.
        const QList<CreatorMediaRow*> rows = sheet->rowViews();
        return std::all_of(rows.begin(), rows.end(), [](const CreatorMediaRow* row) { return row->checked(); });
    }

    Folder folder;
    VideoDesign design;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    ProjectMediaSheet* sheet = nullptr;
    QStringList relinked;
    int done = 0;
};

TEST_F(ProjectMediaSheetTest, ListsEachVideoClipAndTheFreeSoundWithTheirFileStates)
{
    const std::unique_ptr<QDialog> dialog = open();
    EXPECT_EQ(dialog->size(), QSize(620, 450));

    const QList<CreatorMediaRow*> rows = sheet->rowViews();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->nameLabel()->text(), "Interview take 3 with a long name.mov");
    EXPECT_EQ(rows[1]->nameLabel()->text(), "B-roll.mov");
    EXPECT_EQ(rows[2]->nameLabel()->text(), "Theme.wav");
    EXPECT_EQ(rows[0]->nameLabel()->textFormat(), Qt::PlainText);
    const QStringList texts = labelTexts(*sheet);
    for (const QString& text : {ProjectMediaList::title, ProjectMediaList::note, ProjectMediaList::footnote})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(ProjectMediaList::title, "Project media");
    EXPECT_EQ(sheet->doneButton()->text(), "Done");

    // Runs the event loop until each row knows the state of its file; the checks below rely on
    // that.
    ASSERT_TRUE(waitUntil([&] { return allChecked(); }));
    EXPECT_EQ(rows[0]->storageLabel()->text(), "App-managed local copy");
    EXPECT_FALSE(rows[1]->missing());
    EXPECT_TRUE(rows[2]->missing());
    saveScreen(*dialog);

    QTest::mouseClick(rows[1]->relinkButton(), Qt::LeftButton);
    QTest::mouseClick(rows[2]->relinkButton(), Qt::LeftButton);
    // The second row is a clip and the third a sound, so each has to reach its own callback with
    // its own id. The third row stands for audio[1], because audio[0] is the linked sound without
    // a row.
    EXPECT_EQ(relinked, (QStringList{"video " + design.clips[1].id.toString(), "audio " + design.audio[1].id.toString()}));
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
}

TEST_F(ProjectMediaSheetTest, FollowsTheProjectKeepingRowsOfTheSameClips)
{
    const std::unique_ptr<QDialog> dialog = open();
    const QList<CreatorMediaRow*> rows = sheet->rowViews();
    ImportTest::writeFile(folder.filePath("Theme (found).wav"), "RIFF");
    // Only the source is replaced; the sound keeps its id, by which the sheet can tell that it is
    // the same entry.
    design.audio[1].source = VideoMediaReference(QUrl::fromLocalFile(folder.filePath("Theme (found).wav")));
    sheet->setDesign(design);
    // This compares pointers, so the rows must be the same widgets, updated in place, and not new
    // ones with equal content.
    EXPECT_EQ(sheet->rowViews(), rows);
    EXPECT_EQ(rows[2]->nameLabel()->text(), "Theme (found).wav");
    ASSERT_TRUE(waitUntil([&] { return allChecked(); }));
    EXPECT_FALSE(rows[2]->missing());

    // The first pointer in `rows` stands for the clip removed here and must not be used any more,
    // so the checks below ask the sheet for its rows again.
    design.clips.removeFirst();
    sheet->setDesign(design);
    ASSERT_EQ(sheet->rowViews().size(), 2);
    EXPECT_EQ(sheet->rowViews()[0]->nameLabel()->text(), "B-roll.mov");
}

} // namespace
