/*
 * Selects track headers in a recording session and checks which inspector page appears and what
 * its controls write into the session's design. The fixture loads one design, registers three page
 * kinds in a table and shows an InspectorPanel built from that table. A test then selects by track
 * key, fetches the page from the panel and drives its widgets with mouse and key events. Results
 * are read back from the design and from the writes counter, which a test sets to zero just before
 * the actions it counts. Since the page follows the selection, its pointer is fetched again after
 * a new selection.
 */
#include "inspector/ui/BulkTrackInspectorPage.h"
#include "inspector/ui/OverlayTrackInspectorPage.h"
#include "inspector/ui/TrackInspectorPage.h"

#include "inspector/TrackInspectorGroups.h"
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/VideoEffectRack.h"

#include "controller/VideoTimelineEditorQueries.h"
#include "editor/session/RecordingSessionFixture.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/DoubleSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace TimelineTestProject;
using VideoTimelineEditorQueries::trackKey;

namespace {

// Key of the graphics track: a fixed word, where the keys of media tracks are made from their id
// by trackKey.
const QString graphics = QStringLiteral("graphics");

// Video tracks 10 and 11, audio tracks 20 and 21, an explicit title track "T" and a graphic.
VideoDesign tracksDesign()
{
    VideoDesign design;
    // Cleared first, so that the indexes used below refer to the four tracks appended here,
    // whatever a new design holds.
    design.tracks.clear();
    design.tracks.append(VideoTimelineTrack(uid(10), QStringLiteral("Video A"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(uid(11), QStringLiteral("Video B"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(uid(20), QStringLiteral("Vocals"), VideoTrackKind::audio));
    design.tracks.append(VideoTimelineTrack(uid(21), QStringLiteral("Drums"), VideoTrackKind::audio));
    // The first track of each media type gets values of its own. Brightness 0.4 must vanish when a
    // default chain is copied over Video A, and 8000 Hz must arrive at Drums. Muting Vocals but
    // not Drums gives the bulk page a mixed mute.
    design.tracks[0].videoEffects.brightness = 0.4;
    design.tracks[2].muted = true;
    design.tracks[2].audioEffects.lowPassHz = 8000;
    design.clips = {clip(1, 0, 4)};
    design.clips[0].trackID = uid(10);
    design.titleTracks << VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Lower thirds"));
    // Title 5 is put on lane "T" and title 7 is given no lane. The overlay test needs the second
    // one: it looks for a title lane that has no entry in titleTracks.
    design.titles = {onLane(title(5, 0, 2), QStringLiteral("T")), title(7, 3, 4)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

// A check box clicked on its indicator.
void clickBox(QCheckBox* box)
{
    // The point is given because mouseClick aims at the widget's centre by default, and a check
    // box stretched wider than its text ignores clicks in the empty part.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

bool showsLabel(const QWidget& within, const QString& text)
{
    // Compares the whole text and skips labels hidden inside `within`. isVisibleTo leaves aside
    // whether `within` itself is on screen.
    for (QLabel* label : within.findChildren<QLabel*>())
        if (label->isVisibleTo(&within) && label->text() == text)
            return true;
    return false;
}

} // namespace

// The session reads `modifiers` through a callback, so a test can hold Ctrl without a keyboard.
// `styleMenuLanes` logs each lane for which a style menu was requested. The panel is built on a
// reference to the session, so TearDown drops it while the fixture is still whole.
class TrackInspectorPagesTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // Comes first, because the lines below use the session with this design loaded.
        start(tracksDesign());
        modifiers = Qt::NoModifier;
        // The lambda reads the member at each call, so a later change to `modifiers` counts
        // without setting the callback again.
        session->setKeyboardModifiers([this] { return modifiers; });
        InspectorPageTable pages;
        TrackInspectorPage::registerPage(pages);
        // The page takes its style menu from a factory. This one records the lane key and returns
        // a plain label, which shows both whether a menu was requested and for which lane.
        OverlayTrackInspectorPage::registerPage(
            pages, [this](VideoTimelineEditorSession&, const QString& lane, const std::optional<QString>&, QWidget* parent) {
                styleMenuLanes << lane;
                return new QLabel(QStringLiteral("Caption style"), parent);
            });
        BulkTrackInspectorPage::registerPage(pages);
        panel = std::make_unique<InspectorPanel>(*session, pages);
        panel->resize(320, 1000);
        panel->show();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test sends
        // input to a window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void TearDown() override { panel.reset(); }

    template <typename Page>
    Page* page() const
    {
        // Searches below the panel's current page. The result is null when there is no page and
        // also when the page is of another kind, so tests use it to check the kind too.
        return panel->page() ? panel->page()->findChild<Page*>() : nullptr;
    }
    void click(const QString& key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        // The modifier is held for this one selection and released straight after, so it cannot
        // leak into the next click.
        modifiers = held;
        session->selectTrackHeader(key);
        modifiers = Qt::NoModifier;
    }
    const VideoTimelineTrack& track(int n) const
    {
        // Looks the track up in the session's current design on each call, so a check after an
        // edit sees the new values. An unknown number throws, which GoogleTest reports as a test
        // failure.
        for (const VideoTimelineTrack& t : session->design().tracks)
            if (t.id == uid(n))
                return t;
        throw std::logic_error("no track");
    }
    void grab(const QString& name)
    {
        // Gives pending layout and paint events time to run before the picture is taken.
        QTest::qWait(50);
        saveScreen(*panel->frame()->widget(), name);
    }

    Qt::KeyboardModifiers modifiers;
    QStringList styleMenuLanes;
    std::unique_ptr<InspectorPanel> panel;
};

TEST_F(TrackInspectorPagesTest, AVideoTrackPageEditsOpacityBlendModeAndItsRack)
{
    click(trackKey(uid(10)));
    auto* trackPage = page<TrackInspectorPage>();
    ASSERT_TRUE(trackPage);
    EXPECT_EQ(trackPage->heading()->text(), QStringLiteral("Video A"));
    EXPECT_TRUE(showsLabel(*trackPage, QStringLiteral("Effects for this whole track")));
    // The controls of the other media type are null on this page, not just hidden.
    EXPECT_FALSE(trackPage->audioRack());
    ASSERT_TRUE(trackPage->opacity() && trackPage->blendMode() && trackPage->videoRack());
    EXPECT_FALSE(trackPage->videoRack()->state()->overlayOnly());

    QStringList modes;
    for (int i = 0; i < trackPage->blendMode()->count(); ++i)
        modes << trackPage->blendMode()->itemText(i);
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Normal"), QStringLiteral("Screen"), QStringLiteral("Multiply"),
                                  QStringLiteral("Soft light")}));
    writes = 0;
    trackPage->blendMode()->setFocus();
    // Down moves from "Normal", the first item, to "Screen", the second, so this step relies on
    // the order checked above.
    QTest::keyClick(trackPage->blendMode(), Qt::Key_Down);
    EXPECT_EQ(track(10).blendMode, VideoBlendMode::screen);
    // Home takes the slider to its lower end, 0. Video B must keep 1, which shows that the edit
    // reached just the selected track.
    QTest::keyClick(trackPage->opacity()->slider(), Qt::Key_Home);
    EXPECT_EQ(track(10).opacity, 0);
    EXPECT_EQ(track(11).opacity, 1);
    // One write for the blend mode and one for the opacity: each key press made a single write.
    EXPECT_EQ(writes, 2);
    // The rack writes the track's chain: its master switch turns the chain off.
    ASSERT_TRUE(trackPage->videoRack()->masterSwitch()->isChecked());
    clickBox(trackPage->videoRack()->masterSwitch());
    EXPECT_FALSE(track(10).videoEffects.enabled);
    grab(QStringLiteral("video-track"));
}

TEST_F(TrackInspectorPagesTest, AnAudioTrackPageEditsItsRackLevelAndBalance)
{
    click(trackKey(uid(20)));
    auto* trackPage = page<TrackInspectorPage>();
    ASSERT_TRUE(trackPage);
    EXPECT_EQ(trackPage->heading()->text(), QStringLiteral("Vocals"));
    EXPECT_FALSE(trackPage->opacity());
    ASSERT_TRUE(trackPage->audioRack() && trackPage->level() && trackPage->balance());
    EXPECT_FALSE(trackPage->audioRack()->state()->compact());
    // End and Home reach the ends of the ranges: 3 is the highest level and -1 the lowest balance.
    // Drums keeps its gain of 1.
    QTest::keyClick(trackPage->level()->slider(), Qt::Key_End);
    EXPECT_EQ(track(20).gain, 3);
    QTest::keyClick(trackPage->balance()->slider(), Qt::Key_Home);
    EXPECT_EQ(track(20).pan, -1);
    EXPECT_EQ(track(21).gain, 1);
    ASSERT_TRUE(trackPage->audioRack()->masterSwitch()->isChecked());
    clickBox(trackPage->audioRack()->masterSwitch());
    EXPECT_FALSE(track(20).audioEffects.enabled);
    grab(QStringLiteral("audio-track"));
}

TEST_F(TrackInspectorPagesTest, OverlayPagesShowTheHeadingAndTheStyleMenuOnlyForALane)
{
    click(graphics);
    auto* overlay = page<OverlayTrackInspectorPage>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->heading()->text(), QStringLiteral("Graphics"));
    EXPECT_TRUE(showsLabel(*overlay, QStringLiteral("Effects apply to every item on this track, in its assigned "
                                                    "formats. The footage underneath stays unchanged.")));
    // The place for the menu exists here as well but is hidden, and the factory was not called for
    // the graphics track.
    EXPECT_FALSE(overlay->styleMenuPlace()->isVisibleTo(overlay));
    EXPECT_TRUE(styleMenuLanes.isEmpty());
    EXPECT_TRUE(overlay->rack()->state()->overlayOnly());
    writes = 0;
    clickBox(overlay->rack()->masterSwitch());
    EXPECT_EQ(writes, 1);
    // tracksDesign sets no chain for the graphics track, so the switch has to leave a stored one,
    // turned off, in a single write.
    ASSERT_TRUE(session->design().graphicsTrackEffects);
    EXPECT_FALSE(session->design().graphicsTrackEffects->enabled);

    // The lane key is read from the design for the edited profile, so the test does not depend on
    // how lane keys are formed.
    const QString lane = session->design().titleTimelineLanes(session->editedProfileID()).first().id;
    click(lane);
    overlay = page<OverlayTrackInspectorPage>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->heading()->text(), session->design().titleTracks.first().label());
    // A list of exactly this lane means the factory ran once, for the lane and not for the
    // graphics selection before it.
    EXPECT_EQ(styleMenuLanes, QStringList{lane});
    EXPECT_TRUE(overlay->styleMenuPlace()->isVisibleTo(overlay));
    grab(QStringLiteral("overlay-track"));

    // A lane without a title track of its own: the tracks are made explicit, then the chain stored.
    QString implicit;
    // Drops "T", the graphics key and the keys that name a media track; what is left is the lane
    // of title 7.
    for (const QString& key : session->trackOrder())
        if (key != QStringLiteral("T") && key != graphics && !VideoTimelineEditorQueries::mediaTrackID(key))
            implicit = key;
    ASSERT_FALSE(implicit.isEmpty());
    click(implicit);
    overlay = page<OverlayTrackInspectorPage>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->heading()->text(), QStringLiteral("Titles"));
    writes = 0;
    clickBox(overlay->rack()->masterSwitch());
    EXPECT_EQ(writes, 2);
    bool stored = false;
    // The new title track must carry the lane's former key as its id, and its chain must be
    // present and off.
    for (const VideoTitleTrack& titleTrack : session->design().titleTracks)
        stored = stored || (titleTrack.id == implicit && titleTrack.effects && !titleTrack.effects->enabled);
    EXPECT_TRUE(stored);
}

TEST_F(TrackInspectorPagesTest, BulkPageOfTwoAudioTracksAndALane)
{
    const QString lane = session->design().titleTimelineLanes(session->editedProfileID()).first().id;
    click(trackKey(uid(20)));
    // One key alone shows its own page, not the bulk page.
    EXPECT_FALSE(page<BulkTrackInspectorPage>());
    EXPECT_TRUE(page<TrackInspectorPage>());
    // Ctrl adds to the selection. Two audio tracks and one title lane make the "3 tracks" of the
    // headline.
    click(trackKey(uid(21)), Qt::ControlModifier);
    click(lane, Qt::ControlModifier);
    auto* bulk = page<BulkTrackInspectorPage>();
    ASSERT_TRUE(bulk);
    EXPECT_EQ(bulk->headline()->text(), QStringLiteral("3 tracks selected"));
    EXPECT_TRUE(showsLabel(*bulk, QStringLiteral("Shift-click selects a range. Ctrl-click adds or removes a track. "
                                                 "Values below start with the first track of each type; changing a "
                                                 "value sets it on all selected tracks of that type.")));
    EXPECT_TRUE(bulk->audioGroup()->isVisibleTo(bulk));
    EXPECT_EQ(bulk->audioHeadline()->text(), QStringLiteral("Audio · 2 tracks"));
    EXPECT_FALSE(bulk->videoGroup()->isVisibleTo(bulk));
    EXPECT_TRUE(bulk->visualGroup()->isVisibleTo(bulk));
    // With no video track selected, the lane is the first visual track.
    EXPECT_EQ(bulk->firstVisualKey(), lane);
    EXPECT_EQ(bulk->audioCopy()->text(), QStringLiteral("Use Vocals's effects on selected audio tracks"));
    EXPECT_TRUE(showsLabel(*bulk, QStringLiteral("This replaces their audio effect racks.")));
    grab(QStringLiteral("bulk"));
    // At the inspector's narrowest the long button titles wrap instead of being cut.
    panel->resize(260, 1000);
    QTest::qWait(50);
    EXPECT_TRUE(layoutFaults(*bulk).isEmpty()) << layoutFaults(*bulk).join(QLatin1Char('\n')).toStdString();
    // More than two text lines high, so the title really wrapped; padding around a single line
    // would not reach this.
    EXPECT_GT(bulk->visualCopy()->height(), bulk->visualCopy()->fontMetrics().height() * 2);
    grab(QStringLiteral("bulk-narrow"));

    // A mixed mute shows the first track's; switching sets both in one write.
    EXPECT_TRUE(bulk->mute()->isChecked());
    // Vocals is muted and Drums is not, and the box shows Vocals' state. One click turns it off
    // and both tracks end unmuted; flipping each track by itself would have muted Drums.
    writes = 0;
    clickBox(bulk->mute());
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(track(20).muted);
    EXPECT_FALSE(track(21).muted);
    clickBox(bulk->solo());
    EXPECT_TRUE(track(20).solo && track(21).solo);
    QTest::keyClick(bulk->level()->slider(), Qt::Key_Home);
    EXPECT_EQ(track(20).gain, 0);
    EXPECT_EQ(track(21).gain, 0);
    // Video A is not selected and keeps its gain.
    EXPECT_EQ(track(10).gain, 1);
    QTest::keyClick(bulk->pan()->slider(), Qt::Key_End);
    EXPECT_EQ(track(21).pan, 1);

    writes = 0;
    QTest::mouseClick(bulk->audioCopy(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(track(21).audioEffects.lowPassHz, 8000);

    // The lane's (default) chain reaches the other selected visual tracks; audio racks stay.
    writes = 0;
    QTest::mouseClick(bulk->visualCopy(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(track(21).audioEffects.lowPassHz, 8000);
    // The lane is the one visual track in this selection. Its title track was built without a
    // chain, and after the copy it holds an explicit default one.
    ASSERT_TRUE(session->design().titleTracks.first().effects);
    EXPECT_EQ(*session->design().titleTracks.first().effects, VideoVisualEffects{});
}

TEST_F(TrackInspectorPagesTest, BulkVideoGroupAndTheVisualCopyFromAVideoTrack)
{
    click(trackKey(uid(10)));
    click(trackKey(uid(11)), Qt::ControlModifier);
    // Clicked last, yet its chain is the one copied below, so click order does not pick the
    // source.
    click(graphics, Qt::ControlModifier);
    auto* bulk = page<BulkTrackInspectorPage>();
    ASSERT_TRUE(bulk);
    EXPECT_FALSE(bulk->audioGroup()->isVisibleTo(bulk));
    EXPECT_EQ(bulk->videoHeadline()->text(), QStringLiteral("Video · 2 tracks"));
    EXPECT_EQ(bulk->visualCopy()->text(), QStringLiteral("Copy first visual track's effects to selected visual tracks"));
    EXPECT_TRUE(showsLabel(*bulk, QStringLiteral("Replaces the video, title and graphics effect racks in this "
                                                 "selection. Audio racks stay separate.")));
    QTest::keyClick(bulk->opacity()->slider(), Qt::Key_Home);
    EXPECT_EQ(track(10).opacity, 0);
    EXPECT_EQ(track(11).opacity, 0);
    clickBox(bulk->hide());
    EXPECT_TRUE(track(10).hidden && track(11).hidden);
    // Vocals is outside the selection and must stay visible.
    EXPECT_FALSE(track(20).hidden);

    // Display order puts "graphics" first, so its (default) chain is the source.
    EXPECT_EQ(bulk->firstVisualKey(), graphics);
    writes = 0;
    QTest::mouseClick(bulk->visualCopy(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    // Video A had brightness 0.4, so equality with a default chain shows that the copy replaces
    // the whole chain and does not merge.
    EXPECT_EQ(track(10).videoEffects, VideoVisualEffects{});
    // Comparing an optional with a plain value is false when the optional is empty, so this also
    // checks that a chain was stored.
    EXPECT_EQ(session->design().graphicsTrackEffects, VideoVisualEffects{});
    grab(QStringLiteral("bulk-video"));
}
