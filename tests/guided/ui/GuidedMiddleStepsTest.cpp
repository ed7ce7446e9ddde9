#include "GuidedViewFixture.h"

#include "guided/ui/GuidedAudioControls.h"
#include "guided/ui/GuidedClipControls.h"
#include "guided/ui/GuidedNumber.h"
#include "guided/ui/GuidedRows.h"
#include "guided/ui/GuidedSlider.h"
#include "guided/ui/GuidedTextControls.h"
#include "guided/ui/GuidedVoiceoverSheet.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include "support/FakeMediaPlayer.h"
#include "support/LayoutFaults.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The panel factory captures this, so a Host has to stay at one address for as long as its view
// lives.
struct Host {
    explicit Host(VideoDesign design = guidedDesign())
    {
        // The seams are filled before the fixture is built because they are moved into it.
        // makeController stays empty here, and GuidedViewFixture then puts in the recording
        // controller.
        VideoEditorView::Seams seams;
        seams.fileDialogs = dialogs;
        // Keeps the callbacks for a finished take and for the start, so a test can play the
        // microphone's part. The stop callback is dropped, and both kept functions stay empty
        // until the sheet first asks for a panel.
        seams.makeVoiceoverPanel = [this](const QString&, std::function<void(const QUrl&)> onRecording,
                                          std::function<void()> onStart, std::function<void()>, QWidget* parent) {
            takeDone = std::move(onRecording);
            takeStarted = std::move(onStart);
            return new QLabel(QStringLiteral("Microphone panel"), parent);
        };
        fixture = std::make_unique<GuidedViewFixture>(std::move(design), std::move(seams));
        fixture->view->show();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture->view.get()));
    }
    VideoEditorView& view() const { return *fixture->view; }
    const VideoDesign& design() const { return fixture->binding.value(); }
    RecordingEditorController& controller() const { return *fixture->controller; }
    // The length follows from the frame count: 30 frames read as 1.0 second in the clip row, and
    // 60 frames as two seconds.
    QString movie(const QString& name, int frames = 30)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::VideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = frames;
        MediaFixtures::writeVideo(path, spec);
        return path;
    }
    // Writes one channel at 48000 samples per second. The sample count is cut to a whole number,
    // so 1.5 seconds gives 72000 samples.
    QString wav(const QString& name, double seconds)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 1, MediaFixtures::tone(qint64(seconds * 48000), 1));
        return path;
    }
    // A failed ASSERT here leaves click alone; the calling test records the failure and runs on.
    void click(QAbstractButton* button) const
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        // The steps scroll, so the button is brought into the visible part before the mouse event
        // is aimed at it.
        view().stepsPane()->ensureWidgetVisible(button);
        // The click lands 6 points from the left edge because a check box reacts over its
        // indicator and label, and the middle of a wide one can miss both.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        // Runs posted events, such as layout requests, before the caller reads the widgets.
        QApplication::processEvents();
    }
    // Types like a user: the selection makes the new text replace the old, and Return commits it
    // to the bound value.
    void commit(GuidedNumber* number, const QString& text) const
    {
        number->field()->setFocus();
        number->field()->selectAll();
        QTest::keyClicks(number->field(), text);
        QTest::keyClick(number->field(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Runs the event loop until the import ends and gives false after 60 seconds. It is true at
    // once when no import is running, so it belongs after the action that starts one.
    bool importsFinish() const
    {
        return QTest::qWaitFor([&] { return !view().session().importing(); }, 60000);
    }

    // Members are destroyed from the last to the first, so the view goes before the callbacks, the
    // dialogs and the folder that holds its media.
    QTemporaryDir folder;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::function<void(const QUrl&)> takeDone;
    std::function<void()> takeStarted;
    std::unique_ptr<GuidedViewFixture> fixture;
};

} // namespace

// Takes one design through the whole footage step, with clip a lasting one second and clip b two.
TEST(GuidedFootageControls, ImportReorderSplitRelinkAndFrameClips)
{
    Host host;
    GuidedClipControls* step = host.view().clipControls();
    EXPECT_EQ(step->summary()->text(), "0 clips · 0.0 seconds");
    EXPECT_TRUE(step->rows().isEmpty());
    EXPECT_EQ(step->panel(), nullptr);

    const QString a = host.movie("clip-a.mp4");
    const QString b = host.movie("clip-b.mp4", 60);
    // Queued before the click, so the dialog already has its answer when the button asks for it.
    // Both files come from a single dialog.
    host.dialogs->enqueue({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    host.click(step->addButton());
    ASSERT_TRUE(host.importsFinish());
    // An import that fails also finishes, but leaves a message, so the wait alone would not prove
    // success.
    ASSERT_EQ(host.view().session().message(), std::nullopt);
    ASSERT_EQ(step->rows().size(), 2);
    EXPECT_EQ(step->summary()->text(), "2 clips · 3.0 seconds");
    EXPECT_EQ(step->rows()[0].row->selectButton()->titleLabel()->fullText(), "clip-a.mp4");
    EXPECT_EQ(step->rows()[0].row->selectButton()->detailLabel()->text(), "1.0s");
    // The ends of the list have nowhere to go: the first row cannot move up and the last cannot
    // move down.
    EXPECT_FALSE(step->rows()[0].up->isEnabled());
    EXPECT_TRUE(step->rows()[0].down->isEnabled());
    EXPECT_FALSE(step->rows()[1].down->isEnabled());
    EXPECT_TRUE(step->rows()[1].row->isSelected()); // the last imported
    ASSERT_NE(step->panel(), nullptr);
    // Clips lie end to end, so clip b starts where the one second of clip a ends.
    EXPECT_EQ(host.design().clips[1].position, 1);
    host.view().stepsPane()->ensureWidgetVisible(step->panel());
    saveLaidOut(host.view(), "imported");
    EXPECT_EQ(layoutFaults(host.view()), QStringList{});

    // ↑ on the selected clip: it stays selected and plays first.
    const QUuid second = host.design().clips[1].id;
    // Positions are laid out again in the new order: clip b takes 0 to 2, which pushes clip a from
    // 0 to 2.
    host.click(step->rows()[1].up);
    EXPECT_EQ(host.design().clips[0].id, second);
    EXPECT_EQ(host.design().clips[0].position, 0);
    EXPECT_EQ(host.design().clips[1].position, 2);
    EXPECT_TRUE(step->rows()[0].row->isSelected());
    ASSERT_NE(step->panel(), nullptr);

    // Points, split at the playhead.
    host.commit(step->outField(), "1.5");
    EXPECT_EQ(host.design().clips[0].outPoint, 1.5);
    EXPECT_FALSE(step->splitButton()->isEnabled());
    // The trimmed clip covers 0 to 1.5 on the timeline, so 0.5 falls inside it and the split
    // becomes possible.
    host.fixture->controller->setPosition(0.5);
    EXPECT_TRUE(step->splitButton()->isEnabled());
    host.click(step->splitButton());
    // The first half keeps the source up to 0.5. The second half starts at 0.5 both in the source
    // and on the timeline, and becomes the selected clip.
    ASSERT_EQ(host.design().clips.size(), 3);
    EXPECT_EQ(host.design().clips[1].inPoint, 0.5);
    EXPECT_EQ(host.design().clips[1].position, 0.5);
    EXPECT_EQ(host.view().session().selectedClipID(), host.design().clips[1].id);

    // Relink to the other movie.
    host.dialogs->enqueue({QUrl::fromLocalFile(a)});
    host.click(step->relinkButton());
    // The dialog is titled with the clip's present file, and both halves of the split still point
    // to clip-b.mp4.
    EXPECT_EQ(host.dialogs->asked().last().request.title, "Relink clip-b.mp4");
    EXPECT_EQ(host.design().clips[1].source.path, a);

    // Framing in the current output.
    const QString profileID = host.design().profiles().first().id();
    EXPECT_EQ(step->framingTitle()->text(), "Framing · 9:16");
    EXPECT_TRUE(step->fillToggle()->isChecked());
    EXPECT_EQ(step->horizontal()->readout()->text(), "0.50");
    EXPECT_EQ(step->vertical()->readout()->text(), "0.50");
    // Home moves the slider to its minimum, which is 0 for the horizontal framing.
    step->horizontal()->slider()->setFocus();
    QTest::keyClick(step->horizontal()->slider(), Qt::Key_Home);
    // Comparing with a default framing that differs in x alone shows that the key press left the
    // other values as they were.
    VideoFraming expected;
    expected.x = 0;
    EXPECT_EQ(host.design().clips[1].frames.value(profileID), expected);
    host.click(step->fillToggle());
    // Looking up a missing output would give a default framing, whose fill is on, so false proves
    // that the toggle stored an entry.
    EXPECT_FALSE(host.design().clips[1].frames.value(profileID).fill);
    host.view().stepsPane()->ensureWidgetVisible(step->panel());
    saveLaidOut(host.view(), "selected");

    // Removing the selected clip hides the panel and keeps the selection.
    const QUuid selected = host.design().clips[1].id;
    // The row removed is the second half of clip b. The first half lasts 0.5 seconds, so clip a
    // moves up to 0.5. The selected id now matches no clip, which is why the panel goes although
    // the id is kept.
    host.click(step->rows()[1].remove);
    EXPECT_EQ(host.design().clips.size(), 2);
    EXPECT_EQ(step->panel(), nullptr);
    EXPECT_EQ(host.view().session().selectedClipID(), selected);
    EXPECT_EQ(host.design().clips[1].position, 0.5); // the lane closes up
}

// Covers the clip panel for a raw file and for a design without destinations.
TEST(GuidedFootageControls, RedClipsShowTheirRawBlockAndTheFramingNeedsAnOutput)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("A001.R3D"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three bytes of text are no real footage; the row needs just the file name and the length of
    // 4 seconds given to the clip.
    file.write("raw");
    file.close();
    VideoDesign design = guidedDesign();
    VideoClip clip(VideoMediaReference(QUrl::fromLocalFile(file.fileName())), 4);
    design.clips = {clip};
    Host host(design);
    GuidedClipControls* step = host.view().clipControls();
    EXPECT_EQ(step->rows()[0].row->selectButton()->titleLabel()->fullText(), "A001.R3D");
    EXPECT_EQ(step->rows()[0].row->selectButton()->detailLabel()->text(), "4.0s · RED RAW");
    // The clip panel belongs to the selected clip, so the row is clicked before the raw block is
    // looked up.
    host.click(step->rows()[0].row->selectButton());
    ASSERT_NE(step->rawGroup(), nullptr);
    EXPECT_EQ(step->rawGroup()->header()->text(), "RED RAW settings");
    EXPECT_FALSE(step->rawGroup()->isExpanded());
    EXPECT_EQ(step->rawNote()->text(),
              "RAW changes rebuild the preview. Exports decode the original again at full quality.");
    // The group starts collapsed and is opened so that its note can be scrolled to and grabbed.
    host.click(step->rawGroup()->header());
    host.view().stepsPane()->ensureWidgetVisible(step->rawNote());
    saveLaidOut(host.view());

    // Starts from the present design, because a write replaces the whole value. Framing is stored
    // per output, so without a destination that block goes while the rest of the panel stays.
    design = host.design();
    design.destinations.clear();
    host.fixture->binding.write(design);
    EXPECT_EQ(step->framingTitle(), nullptr);
    EXPECT_NE(step->splitButton(), nullptr);
}

TEST(GuidedWordsControls, AddEditAndPlaceATitle)
{
    VideoDesign design = guidedDesign();
    // Twenty seconds of footage leave room for a title from 5 to 8.
    design.clips = {guidedClip(20)};
    Host host(design);
    // Fixed names keep the list independent of the fonts installed on the machine. They are set
    // before the editor is opened, which reads them for its picker.
    host.view().session().setFontNames([] { return QStringList{"Anton-Regular", "Zilla"}; });
    GuidedTextControls* step = host.view().textControls();
    EXPECT_TRUE(step->rows().isEmpty());
    EXPECT_EQ(step->editor(), nullptr);
    host.fixture->controller->setPosition(5);
    host.click(step->addButton());
    ASSERT_EQ(host.design().titles.size(), 1);
    const VideoTitle& title = host.design().titles.first();
    // A new title starts at the playhead and lasts three seconds: 5 + 3 = 8.
    EXPECT_EQ(title.start, 5);
    EXPECT_EQ(title.end, 8);
    ASSERT_NE(step->editor(), nullptr);
    EXPECT_EQ(step->textEdit()->toPlainText(), "Your story starts here");
    EXPECT_EQ(step->fontPicker()->currentText(), "HelveticaNeue-Bold");
    // The title's own font is missing from the two names supplied, yet it is offered too, sorted
    // in between them.
    QStringList fonts;
    for (int i = 0; i < step->fontPicker()->count(); ++i)
        fonts.append(step->fontPicker()->itemText(i));
    EXPECT_EQ(fonts, (QStringList{"Anton-Regular", "HelveticaNeue-Bold", "Zilla"}));
    EXPECT_EQ(step->sizeSlider()->slider()->minimumValue(), 12);
    EXPECT_EQ(step->sizeSlider()->slider()->maximumValue(), 240);
    EXPECT_EQ(step->across()->readout()->text(), "0.50");
    EXPECT_EQ(step->down()->readout()->text(), "0.20");
    EXPECT_EQ(step->width()->readout()->text(), "0.86");

    step->textEdit()->setFocus();
    step->textEdit()->selectAll();
    QTest::keyClick(step->textEdit(), Qt::Key_Delete);
    EXPECT_EQ(host.design().titles.first().text, "");
    EXPECT_EQ(step->rows()[0].row->selectButton()->titleLabel()->fullText(), "Untitled text");
    // Each letter reaches the design without a commit, so the text box has to keep its focus and
    // cursor while the design changes under it.
    QTest::keyClicks(step->textEdit(), "New single out now");
    EXPECT_EQ(host.design().titles.first().text, "New single out now");
    host.commit(step->untilField(), "4");
    EXPECT_EQ(host.design().titles.first().end, 4); // before the start, as typed
    step->fontPicker()->setFocus();
    QTest::keyClick(step->fontPicker(), Qt::Key_Home);
    EXPECT_EQ(host.design().titles.first().font, "Anton-Regular");
    step->colorField()->setFocus();
    step->colorField()->selectAll();
    // The colour is stored as typed, with its mixed case and without a leading number sign.
    QTest::keyClicks(step->colorField(), "ff00AA");
    EXPECT_EQ(host.design().titles.first().color, "ff00AA");
    host.click(step->backgroundToggle());
    EXPECT_TRUE(host.design().titles.first().backdrop);
    step->down()->slider()->setFocus();
    QTest::keyClick(step->down()->slider(), Qt::Key_End);
    const QString profileID = host.design().profiles().first().id();
    const VideoTextLayout placed = host.design().titles.first().layouts.value(profileID);
    // The slider works in floating point, so the maximum is compared within a small tolerance. The
    // next check reuses the stored y, which lets it compare the other values exactly.
    EXPECT_NEAR(placed.y, 0.95, 1e-12);
    EXPECT_EQ(placed, (VideoTextLayout{0.5, placed.y, 0.86, 0}));
    host.view().stepsPane()->ensureWidgetVisible(step->editor());
    saveLaidOut(host.view());
    EXPECT_EQ(layoutFaults(host.view()), QStringList{});

    // Without an output the placement block goes; removing the title hides the editor.
    design = host.design();
    design.destinations.clear();
    host.fixture->binding.write(design);
    EXPECT_EQ(step->placementNote(), nullptr);
    ASSERT_NE(step->editor(), nullptr);
    host.click(step->rows()[0].remove);
    EXPECT_EQ(step->editor(), nullptr);
    // The id outlives its title, so the editor went because the title is gone and not because the
    // selection was cleared.
    EXPECT_TRUE(host.view().session().selectedTitleID().has_value());
}

// The first part edits music on a timeline without previews; the second makes the previews ready
// and follows a voiceover take from start to import.
TEST(GuidedSoundControls, AddEditAndRelinkMusicAndRecordAVoiceover)
{
    Host host;
    GuidedAudioControls* step = host.view().audioControls();
    EXPECT_EQ(step->cameraAudio()->slider()->maximumValue(), 2);
    EXPECT_TRUE(step->duckToggle()->isChecked());
    EXPECT_EQ(step->duckToggle()->text(), "Lower music during voiceovers");
    EXPECT_FALSE(step->voiceoverButton()->isEnabled());
    EXPECT_TRUE(step->previewHint()->isVisible());
    EXPECT_EQ(step->previewHint()->text(), "Build the preview to record against the timeline.");
    host.click(step->duckToggle());
    EXPECT_FALSE(host.design().duckMusic);

    const QString song = host.wav("song.wav", 1.5);
    host.dialogs->enqueue({QUrl::fromLocalFile(song)});
    host.click(step->musicButton());
    ASSERT_TRUE(host.importsFinish());
    ASSERT_EQ(host.design().audio.size(), 1);
    // The out point comes from the length of the written file, so it is compared with a tolerance
    // of 0.01.
    EXPECT_NEAR(host.design().audio.first().outPoint, 1.5, 0.01);
    ASSERT_EQ(step->rows().size(), 1);
    EXPECT_EQ(step->rows()[0].row->selectButton()->titleLabel()->fullText(), "song.wav");
    EXPECT_EQ(step->rows()[0].row->selectButton()->detailLabel()->text(), "Music");
    ASSERT_NE(step->editor(), nullptr);
    QStringList roles;
    for (int i = 0; i < step->rolePicker()->count(); ++i)
        roles.append(step->rolePicker()->itemText(i));
    EXPECT_EQ(roles, (QStringList{"Music", "Voiceover", "Clip audio"}));
    EXPECT_EQ(step->volume()->slider()->maximumValue(), 3);
    EXPECT_EQ(step->fadeInField()->field()->text(), "0.2");

    host.commit(step->startField(), "2");
    host.commit(step->fadeOutField(), "1.25");
    step->volume()->slider()->setFocus();
    QTest::keyClick(step->volume()->slider(), Qt::Key_Home);
    // A copy, so that it can serve as the expected value after the relink below.
    const VideoAudioClip edited = host.design().audio.first();
    EXPECT_EQ(edited.position, 2);
    EXPECT_EQ(edited.fadeOut, 1.25);
    EXPECT_EQ(edited.gain, 0);

    const QString other = host.wav("other.wav", 0.5);
    host.dialogs->enqueue({QUrl::fromLocalFile(other)});
    host.click(step->relinkButton());
    // Relinking changes the source and nothing else: even the out point of about 1.5 stays, though
    // the second file lasts 0.5 seconds.
    VideoAudioClip relinked = edited;
    relinked.source = VideoMediaReference(QUrl::fromLocalFile(other));
    EXPECT_EQ(host.design().audio.first(), relinked);
    step->rolePicker()->setFocus();
    // Music is the first role, so one step down selects the voiceover.
    QTest::keyClick(step->rolePicker(), Qt::Key_Down);
    EXPECT_EQ(host.design().audio.first().role, VideoAudioRole::voiceover);
    host.view().stepsPane()->ensureWidgetVisible(step->editor());
    saveLaidOut(host.view());
    EXPECT_EQ(layoutFaults(host.view()), QStringList{});

    // Recording needs built previews with a player; a take lands at the playhead read on start.
    host.controller().setReady(true);
    EXPECT_FALSE(step->voiceoverButton()->isEnabled());
    // The map is filled directly, which sends no signal, so playersChanged is emitted by hand to
    // make the step look again.
    host.controller().m_players.insert(host.design().profiles().first().id(), std::make_shared<FakeMediaPlayer>());
    emit host.controller().playersChanged();
    EXPECT_TRUE(step->voiceoverButton()->isEnabled());
    EXPECT_FALSE(step->previewHint()->isVisible());
    host.click(step->voiceoverButton());
    ASSERT_NE(host.view().voiceoverSheet(), nullptr);
    // The playhead moves after the sheet has opened, and the start callback then reads it. The
    // order matters: a take takes its position from the start, here 0.75, and not from the opening
    // of the sheet.
    host.controller().setPosition(0.75);
    host.takeStarted();
    host.takeDone(QUrl::fromLocalFile(host.wav("take.wav", 1)));
    EXPECT_EQ(host.view().voiceoverSheet(), nullptr);
    ASSERT_TRUE(host.importsFinish());
    ASSERT_EQ(host.design().audio.size(), 2);
    EXPECT_EQ(host.design().audio[1].role, VideoAudioRole::voiceover);
    EXPECT_EQ(host.design().audio[1].position, 0.75);

    // The new take was the selected clip, so removing it closes the editor and leaves the music.
    host.click(step->rows()[1].remove);
    EXPECT_EQ(step->editor(), nullptr);
    EXPECT_EQ(host.design().audio.size(), 1);
}
