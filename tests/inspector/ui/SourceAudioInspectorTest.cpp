/*
 * Drives the inspector's source audio section with mouse clicks over media written for each test,
 * and checks both what it shows and what it stores. The fixture owns one section at a time and
 * gives it a binding onto its own selection, so a click travels from a check box through the
 * section into that selection, and then shows in the labels, toggles and waveforms. Loading is
 * asynchronous: a test shows a source, waits for the load and only then reads the widgets.
 * Teardown destroys the section first and then waits until no load is running.
 */
#include "inspector/ui/SourceAudioInspector.h"
#include "inspector/ui/SourceWaveform.h"

#include "red/NativeREDMedia.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"

#include "NativeREDTestSupport.h"
#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/MediaFixtures.h"
#include "support/PoolHold.h"
#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Selection = SourceAudioInspector::Selection;
using Channels = QList<EmbeddedAudioChannel>;

const QString playingNote =
    QStringLiteral("Selected channels play in previews and exports. A single channel plays through both speakers.");

// Without a track list the section has to inspect the file itself. A given list is used as it
// stands, even an empty one, which means the file is known to have no audio.
VideoMediaReference reference(const QString& path, std::optional<QList<EmbeddedAudioTrack>> tracks = std::nullopt)
{
    VideoMediaReference source;
    source.path = path;
    source.audioTracks = std::move(tracks);
    return source;
}

// Null counts as not shown. isVisible() also needs every parent and the window to be shown, unlike
// isVisibleTo(), which answers for a window that is still hidden.
bool shows(const QWidget* widget)
{
    return widget && widget->isVisible();
}

class SourceAudioInspectorView : public NativeREDTest::Fixture {
protected:
    // The section over a source, shown at an inspector's width.
    SourceAudioInspector& show(const VideoMediaReference& source)
    {
        // The binding reads and replaces `stored` in the fixture, so the section holds no
        // selection of the test's own. Assigning here destroys the section of an earlier show(),
        // and references to it end with that.
        view = std::make_unique<SourceAudioInspector>(
            source, EditorBinding<Selection>{[this] { return stored; }, [this](const Selection& next) {
                                                 stored = next;
                                                 ++writes;
                                             }});
        view->resize(320, 10);
        // Has to be read before view->show(): the section is still hidden, hence isVisibleTo(),
        // and started() proves that no load has begun yet.
        progressFirst = view->progress()->isVisibleTo(view.get()) && !view->state()->started();
        view->show();
        // An EXPECT, because gtest's ASSERT macros return void and cannot stand in a function that
        // returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // Pass false where no peaks can arrive, such as a missing file or a clip without audio. With
    // the default the wait would run to its timeout and fail.
    bool loaded(bool waveforms = true)
    {
        return waitUntil(
            [&] { return !view->state()->loading() && (!waveforms || !view->state()->waveforms().isEmpty()); }, 30);
    }

    // The height the inspector's column gives it at 320 wide: wrapped text takes the lines it needs.
    void fit()
    {
        // Pending label and layout changes have to be in before the height is asked for; the
        // second call below lets the new size reach the children.
        QApplication::processEvents();
        const int height = view->hasHeightForWidth() ? view->heightForWidth(320) : view->sizeHint().height();
        view->resize(320, std::max(height, view->minimumSizeHint().height()));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Lets a stopped load end before the test does.
        view.reset();
        // runningLoads() is static and needs no section, so it can still be asked once the view is
        // gone.
        EXPECT_TRUE(waitUntil([] { return SourceAudioInspectorState::runningLoads() == 0; }, 30));
    }

    // No value means that every channel plays, an empty list that none does, and otherwise the
    // list names the channels that play.
    Selection stored;
    // Counts the calls of the setter that show() installs; a click that should write once must
    // raise it by exactly one.
    int writes = 0;
    bool progressFirst = false; // the progress showed before anything loaded
    // Declared last, so it is destroyed before `stored` and `writes`, which its binding reaches
    // through `this`.
    std::unique_ptr<SourceAudioInspector> view;
};

} // namespace

// Takes one section from no stored selection through partial lists to the empty list and back. The
// writes add up as channel 2 off (1), track 2 off (2), track 1 on (3), all off (4) and all on (5).
TEST_F(SourceAudioInspectorView, StereoAndMonoTracksOfAMovie)
{
    const QString movie = folder() + QStringLiteral("/clip.mov");
    // Two channels in the first track and one in the second give the count label's 2 tracks and 3
    // channels.
    MediaFixtures::writeMovie(movie, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(24000, 2)),
                                      MediaFixtures::pcmTrack(1, MediaFixtures::constant(24000, {0.1f}))},
                              6);
    SourceAudioInspector& section = show(reference(movie));
    EXPECT_EQ(section.group()->header()->accessibleName(), QStringLiteral("Source audio \u00b7 tracks & channels"));
    EXPECT_TRUE(progressFirst);
    ASSERT_TRUE(loaded());
    fit();
    EXPECT_FALSE(shows(section.progress()));
    EXPECT_FALSE(shows(section.offLabel()));
    EXPECT_EQ(section.countLabel()->text(), QStringLiteral("2 tracks \u00b7 3 channels"));
    EXPECT_EQ(section.noteLabel()->text(), playingNote);

    // These pointers are used again after the clicks below, so the section must update its check
    // boxes in place as long as the source stays the same.
    const QList<QCheckBox*> tracks = section.trackToggles();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0]->text(), QStringLiteral("Track 1 \u00b7 2 channels"));
    EXPECT_EQ(tracks[1]->text(), QStringLiteral("Track 2 \u00b7 1 channel"));
    const QList<QCheckBox*> channels = section.channelToggles(0);
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[1]->text(), QStringLiteral("Channel 2"));
    EXPECT_TRUE(section.channelToggles(1).isEmpty()) << "a mono track has no channel rows";
    for (QCheckBox* toggle : tracks + channels)
        EXPECT_TRUE(toggle->isChecked()) << toggle->text().toStdString();

    // Channel waveforms are 110 × 25; the mono track's one spans the row.
    ASSERT_EQ(section.waveforms().size(), 3);
    // Indices are track then channel, both from zero, while the labels count from one: {0, 1} is
    // "Channel 2" of "Track 1".
    EXPECT_EQ(section.waveform({0, 1})->size(), QSize(110, 25));
    SourceWaveform* mono = section.waveform({1, 0});
    EXPECT_EQ(mono->height(), 25);
    EXPECT_GT(mono->width(), 200);
    for (SourceWaveform* waveform : section.waveforms()) {
        EXPECT_EQ(waveform->peaks().size(), 96);
        EXPECT_EQ(waveform->accessibleName(), QStringLiteral("Source channel waveform"));
        // One scale serves all the waveforms, so a quiet track also looks quiet next to a loud
        // one.
        EXPECT_FLOAT_EQ(waveform->scale(), section.state()->waveformScale());
        EXPECT_EQ(waveform->strokeColor(), AppStyle::colors().green);
    }
    EXPECT_EQ(layoutFaults(section), QStringList());
    saveScreen(section, QStringLiteral("every-channel"));

    // Channel 2 off: one write of the rest, its waveform dims, its track shows off.
    QTest::mouseClick(channels[1], Qt::LeftButton);
    // Nothing was stored before, so the section first has to spell out {0, 0}, {0, 1}, {1, 0} and
    // then drop {0, 1}.
    EXPECT_EQ(stored, (Selection{Channels{{0, 0}, {1, 0}}}));
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(channels[1]->isChecked());
    // A track's box is on only while all its channels are; here {0, 0} still plays and the box is
    // off.
    EXPECT_FALSE(tracks[0]->isChecked());
    EXPECT_LT(section.waveform({0, 1})->strokeColor().alphaF(), 0.41);
    saveScreen(section, QStringLiteral("channel-off"));

    // The mono track's toggle removes its channel; the stereo one adds both back.
    QTest::mouseClick(tracks[1], Qt::LeftButton);
    EXPECT_EQ(stored, (Selection{Channels{{0, 0}}}));
    // Track 1 is partly on at this point. The click adds the missing {0, 1} and must neither drop
    // {0, 0} nor list it twice.
    QTest::mouseClick(tracks[0], Qt::LeftButton);
    EXPECT_EQ(stored, (Selection{Channels{{0, 0}, {0, 1}}}));
    EXPECT_EQ(writes, 3);

    // "All off": the empty list, the orange label, every toggle and waveform off.
    QTest::mouseClick(section.allOffButton(), Qt::LeftButton);
    fit();
    EXPECT_EQ(stored, (Selection{Channels{}}));
    EXPECT_TRUE(shows(section.offLabel()));
    EXPECT_EQ(section.noteLabel()->text(), QStringLiteral("Source audio is off."));
    for (QCheckBox* toggle : tracks + channels)
        EXPECT_FALSE(toggle->isChecked()) << toggle->text().toStdString();
    for (SourceWaveform* waveform : section.waveforms())
        EXPECT_FALSE(waveform->channelEnabled());
    EXPECT_EQ(layoutFaults(section), QStringList());
    saveScreen(section, QStringLiteral("all-off"));

    // "All": none again.
    QTest::mouseClick(section.allButton(), Qt::LeftButton);
    // Back to no value, not to a list that names all three channels.
    EXPECT_EQ(stored, std::nullopt);
    EXPECT_EQ(writes, 5);
    EXPECT_FALSE(section.offLabel()->isVisibleTo(&section));
    EXPECT_TRUE(tracks[0]->isChecked());

    // A new path loads again: the progress shows, then the new file's rows.
    const QString other = folder() + QStringLiteral("/mono.mov");
    MediaFixtures::writeMovie(other, {MediaFixtures::pcmTrack(1, MediaFixtures::tone(24000, 1))});
    {
        // The hold lasts while the progress is checked, since a short file might load before that.
        // The block ends it ahead of the waits, which need the load to run.
        const PoolHold hold;
        // This setter doesn't count, so `writes` stays at 5 from here on.
        section.setSource(reference(other),
                          {[this] { return stored; }, [this](const Selection& next) { stored = next; }});
        EXPECT_TRUE(shows(section.progress()));
    }
    // The old source had three waveforms, so a count of one tells the new rows from the old. The
    // row exists before its peaks do, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return !section.state()->loading() && section.waveforms().size() == 1; }, 30));
    ASSERT_TRUE(waitUntil([&] { return !section.waveform({0, 0})->peaks().isEmpty(); }, 30));
    EXPECT_EQ(section.trackToggles().size(), 1);
    EXPECT_EQ(section.countLabel()->text(), QStringLiteral("1 tracks \u00b7 1 channels"));
}

// Each show() replaces the section before it, so `none` and `missing` are read only up to the next
// source.
TEST_F(SourceAudioInspectorView, NoAudioMissingMediaAndSilentWaveforms)
{
    // A stored empty track list: "No embedded audio", nothing inspected.
    SourceAudioInspector& none = show(reference(folder() + QStringLiteral("/gone.mov"), QList<EmbeddedAudioTrack>{}));
    ASSERT_TRUE(loaded(false));
    fit();
    EXPECT_TRUE(shows(none.emptyLabel()));
    EXPECT_EQ(none.emptyLabel()->text(), QStringLiteral("No embedded audio"));
    // The file doesn't exist either. No failure shows because the stored list answers the question
    // before the file is looked at.
    EXPECT_FALSE(shows(none.failureLabel()));
    EXPECT_FALSE(shows(none.countLabel()));
    saveScreen(none, QStringLiteral("no-audio"));

    // Missing media: the resolver's sentence in plain text; with the source off, the label too.
    stored = Channels{};
    SourceAudioInspector& missing = show(reference(folder() + QStringLiteral("/<i>gone.mov")));
    ASSERT_TRUE(loaded(false));
    fit();
    EXPECT_TRUE(shows(missing.failureLabel()));
    EXPECT_EQ(missing.failureLabel()->text(),
              QStringLiteral("Missing media: <i>gone.mov. Relink it to restore this media or export."));
    // A QLabel left to detect the format would take the <i> in the file name for markup and drop
    // it from the sentence.
    EXPECT_EQ(missing.failureLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shows(missing.offLabel()));
    EXPECT_FALSE(shows(missing.emptyLabel()));
    EXPECT_EQ(layoutFaults(missing), QStringList());
    saveScreen(missing, QStringLiteral("missing"));

    // Waveforms not loaded: "Loading source waveform", the scale 1, nothing drawn.
    stored = std::nullopt;
    // The stored list gives one track of two channels, which is enough to build the rows, but the
    // missing file can supply no peaks.
    SourceAudioInspector& stereo = show(reference(folder() + QStringLiteral("/gone.mov"), QList<EmbeddedAudioTrack>{{0, 2}}));
    ASSERT_TRUE(loaded(false));
    // Leaves time for a failing waveform load to end, so the checks below show that the
    // placeholder stays.
    QTest::qWait(100);
    ASSERT_NE(stereo.waveform({0, 0}), nullptr);
    EXPECT_EQ(stereo.waveform({0, 0})->accessibleName(), QStringLiteral("Loading source waveform"));
    EXPECT_FLOAT_EQ(stereo.waveform({0, 0})->scale(), 1);
    EXPECT_TRUE(stereo.waveform({0, 0})->path().isEmpty());
}

TEST_F(SourceAudioInspectorView, SilentPeaksDrawOnePointLines)
{
    // All peaks 0: the scale is 0.001 and every line is 1 pt long around the middle.
    const QPainterPath silent = SourceWaveform::pathFor({0, 0, 0, 0}, 0.001f, QSizeF(100, 25));
    // Each peak adds two elements, the start and the end of its line: 4 × 2 = 8.
    ASSERT_EQ(silent.elementCount(), 8);
    for (int i = 0; i < 4; ++i) {
        const QPainterPath::Element top = silent.elementAt(2 * i);
        const QPainterPath::Element bottom = silent.elementAt(2 * i + 1);
        // Every line stands in the middle of its slot. Four slots of 25 put them at 12.5, 37.5,
        // 62.5 and 87.5.
        EXPECT_DOUBLE_EQ(top.x, 100.0 * (i + 0.5) / 4);
        // The middle of 25 is 12.5, and half a point either way gives 12 and 13.
        EXPECT_DOUBLE_EQ(top.y, 12);
        EXPECT_DOUBLE_EQ(bottom.y, 13);
    }
    // A full peak spans the height; half the scale half of it.
    const QPainterPath loud = SourceWaveform::pathFor({0.5f, 0.25f}, 0.5f, QSizeF(10, 20));
    // 0.5 at scale 0.5 is a full peak, from 0 to 20. 0.25 is half of it, a line of 10 around the
    // middle, from 5 to 15.
    EXPECT_DOUBLE_EQ(loud.elementAt(0).y, 0);
    EXPECT_DOUBLE_EQ(loud.elementAt(1).y, 20);
    EXPECT_DOUBLE_EQ(loud.elementAt(2).y, 5);
    EXPECT_DOUBLE_EQ(loud.elementAt(3).y, 15);
}

TEST_F(SourceAudioInspectorView, REDClipWithAndWithoutCameraAudio)
{
    REDTest::ClipSpec spec;
    spec.audioChannels = 2;
    const QUrl withAudio = clip(folder(QStringLiteral("with")), QStringLiteral("A001_C001_0101AB_001.R3D"), spec);
    SourceAudioInspector& camera = show(reference(withAudio.toLocalFile()));
    ASSERT_TRUE(loaded());
    fit();
    ASSERT_EQ(camera.trackToggles().size(), 1);
    EXPECT_EQ(camera.trackToggles()[0]->text(), QStringLiteral("Track 1 \u00b7 2 channels"));
    EXPECT_EQ(camera.channelToggles(0).size(), 2);
    EXPECT_EQ(camera.waveform({0, 1})->accessibleName(), QStringLiteral("Source channel waveform"));
    QTest::mouseClick(camera.channelToggles(0)[0], Qt::LeftButton);
    // With nothing stored both channels play, so turning off the first leaves {0, 1}.
    EXPECT_EQ(stored, (Selection{Channels{{0, 1}}}));
    saveScreen(camera, QStringLiteral("camera-audio"));
    // The extracted camera audio lives in the user's cache; this test's copy goes again.
    QFile::remove(SourceAudioInspectorState::waveformFolder() + QStringLiteral("/RED-native-audio/") +
                  NativeREDMedia::fingerprint(withAudio) + QStringLiteral(".caf"));

    spec.audioChannels = 0;
    spec.audioSamples = 0;
    const QUrl silent = clip(folder(QStringLiteral("without")), QStringLiteral("A001_C002_0101AB_001.R3D"), spec);
    // `stored` still names {0, 1} from the first clip, a channel this one doesn't have; the empty
    // label has to show all the same.
    SourceAudioInspector& without = show(reference(silent.toLocalFile()));
    ASSERT_TRUE(loaded(false));
    fit();
    EXPECT_TRUE(shows(without.emptyLabel()));
    EXPECT_FALSE(shows(without.failureLabel()));
    saveScreen(without, QStringLiteral("no-camera-audio"));
}
