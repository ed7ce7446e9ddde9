/*
 * Checks the sizes derived for the timeline and the state object its commands work through. The
 * layout tests call static functions or build a layout from plain values. The state tests use a
 * fixture that plays the editor around the view: the state reads and writes the project and the
 * selection through getter and setter pairs bound to the fixture's fields, so a test sets a field,
 * calls a command and reads the field back. Setting a field does not notify the state, so tests
 * that need a reaction report the change themselves. Settings are kept in memory and replaced for
 * each test.
 */
#include "TimelineTestProject.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/VideoTimelineViewLayout.h"
#include "timeline/VideoTimelineViewState.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
using Layout = VideoTimelineViewLayout;

namespace {

// ---- derived values ----

struct EndCase {
    const char* name;
    VideoDesign design;
    // The playhead, which can push the end out even when the project is empty.
    double position;
    double end;
};

// The title runs past the clip's end at 100, so an end taken from clips alone would come out too
// early.
VideoDesign withTitleAt130()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 100)};
    design.titles = {title(2, 120, 130)};
    return design;
}

// Starts at 120 and plays 15 s of source, so the project is 135 s long.
VideoDesign withSoundTo135()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 100)};
    design.audio = {sound(2, 120, 0, 15)};
    return design;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failure messages then show the case name instead of raw bytes.
void PrintTo(const EndCase& endCase, std::ostream* out)
{
    *out << endCase.name;
}

class TimelineEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(TimelineEndTest, FollowsTheLongestPartWithMargins)
{
    EXPECT_DOUBLE_EQ(Layout::timelineEndOf(GetParam().design, GetParam().position), GetParam().end);
}

// The expected values leave 5 s after the content or the playhead, with 20 as the least: a
// playhead at 40 gives 45, a title ending at 130 gives 135. The names at the end become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineEndTest,
                         ::testing::Values(EndCase{"EmptyAtZero", VideoDesign{}, 0, 20},
                                           EndCase{"EmptyPastThePlayhead", VideoDesign{}, 40, 45},
                                           // The project's length counts titles and sound too.
                                           EndCase{"TitleEnd", withTitleAt130(), 0, 135},
                                           EndCase{"SoundEnd", withSoundTo135(), 0, 140}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoTimelineViewLayoutTest, StoredSizesAreHeldWithinTheirLimits)
{
    // Track heights are held between 61 and 160, header widths between 190 and 360. A value inside
    // the limits, such as 230, is kept.
    EXPECT_EQ(Layout::baseHeightOf(40), 61);
    EXPECT_EQ(Layout::baseHeightOf(500), 160);
    EXPECT_EQ(Layout::headerWidthOf(100), 190);
    EXPECT_EQ(Layout::headerWidthOf(1000), 360);
    EXPECT_EQ(Layout::headerWidthOf(230), 230);

    const QUuid id = uid(7);
    const QString key = Layout::trackKey(id);
    // Stored ratios are looked up by this text, so its form matters: upper case and without the
    // braces that QUuid writes by default.
    EXPECT_EQ(key, key.toUpper());
    EXPECT_FALSE(key.startsWith(QLatin1Char('{')));
    // The ratio multiplies the base height of 76 and the result is then limited: 10 gives 760,
    // held at 360; 0.1 gives 7.6, raised to 61; 1.5 gives 114. A negative ratio or NaN is ignored
    // and leaves 76.
    for (const auto& [ratio, height] : std::initializer_list<std::pair<double, double>>{
             {10, 360}, {0.1, 61}, {1.5, 114}, {-2, 76}, {std::numeric_limits<double>::quiet_NaN(), 76}})
        EXPECT_EQ(Layout::mediaHeightOf(id, 76, {{key, ratio}}), height) << ratio;
}

TEST(VideoTimelineViewLayoutTest, TracksAndLanesStackBelowTheOverlayRows)
{
    VideoDesign design;
    const VideoTimelineTrack second(uid(40), QStringLiteral("Video 2"), VideoTrackKind::video);
    const VideoTimelineTrack music(uid(41), QStringLiteral("Music"), VideoTrackKind::audio);
    design.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio(), second, music};

    const Layout layout(design, {std::nullopt, 0, 42, 76, 230, {}, 900});
    ASSERT_EQ(layout.videoTracks.size(), 2);
    // The added video track is listed above the primary one, whereas audio keeps the primary track
    // first.
    EXPECT_EQ(layout.videoTracks.first().id, second.id);
    ASSERT_EQ(layout.audioTracks.size(), 2);
    EXPECT_EQ(layout.audioTracks.first().id, VideoTimelineTrack::primaryAudioID);

    const double top = layout.overlayLayout.mediaY;
    EXPECT_EQ(layout.mediaY(second.id), top);
    // Each row takes its height of 76 plus 1, so the tops lie 77 apart.
    EXPECT_EQ(layout.mediaY(VideoTimelineTrack::primaryVideoID), top + 77);
    EXPECT_EQ(layout.mediaY(VideoTimelineTrack::primaryAudioID), top + 154);
    // An unknown track gets the top of the media rows instead of an error.
    EXPECT_EQ(layout.mediaY(uid(99)), top);
    EXPECT_EQ(layout.contentHeight, top + 4 * 77);
}

TEST(VideoTimelineViewLayoutTest, LanesFillThePanelAndGrowWithZoom)
{
    // Thirty seconds at zoom 42 need 30 * 42 = 1260. At zoom 4 they need just 120, so the lanes
    // take the room left beside the header instead.
    EXPECT_EQ(Layout::lanesWidthOf(900, 230, 30, 42), 1260);
    EXPECT_EQ(Layout::lanesWidthOf(900, 230, 30, 4), 667);

    double zoom = Layout::initialZoom;
    // Twelve steps are enough to run into the limit from either side, so the loops end exactly on
    // 180 and on 4.
    for (int step = 0; step < 12; ++step)
        zoom = Layout::zoomed(zoom, 1);
    EXPECT_EQ(zoom, 180);
    EXPECT_EQ(Layout::zoomed(180, 1), 180);
    for (int step = 0; step < 12; ++step)
        zoom = Layout::zoomed(zoom, -1);
    EXPECT_EQ(zoom, 4);
    // A step of 0 is not neutral: it takes the zoom from 42 to 30.
    EXPECT_EQ(Layout::zoomed(42, 0), 30);
}

// Three overlapping titles, at 1 to 3, 2 to 4 and 3 to 5. The first two share a link, the third
// stands alone.
VideoDesign linkedTitles()
{
    VideoDesign design;
    for (int n : {1, 2, 3})
        design.titles.append(title(n, n, n + 2));
    design.titles[0].pieceLinkID = uid(50);
    design.titles[1].pieceLinkID = uid(50);
    return design;
}

TEST(VideoTimelineViewLayoutTest, EffectiveSelectionBringsLinkedPieces)
{
    const VideoDesign design = linkedTitles();
    // With no multiple selection, the single selected title counts and brings the piece linked to
    // it.
    EXPECT_EQ(Layout::effectiveSelection({}, Selection::title(uid(1)), design),
              (QSet<Selection>{Selection::title(uid(1)), Selection::title(uid(2))}));
    // A multiple selection that is not empty wins: title 1 is selected as well, but neither it nor
    // its linked piece is added.
    EXPECT_EQ(Layout::effectiveSelection({Selection::title(uid(3))}, Selection::title(uid(1)), design),
              QSet<Selection>{Selection::title(uid(3))});
    EXPECT_TRUE(Layout::effectiveSelection({}, std::nullopt, design).isEmpty());
}

// ---- the state and its commands ----

class VideoTimelineViewStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        // The shared settings outlive a single test, so the change of store is announced to them.
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The state must go before the announcement below. Tests connect lambdas to it that
        // capture local variables, and these are gone once the test body has ended.
        state.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // Builds a state around the given project and puts it in place of the previous one, so a
    // reference from an earlier call is no longer valid. Selection, items and the write count
    // carry over from before the call.
    VideoTimelineViewState& make(VideoDesign initial, double position = 0)
    {
        design = std::move(initial);
        VideoTimelineViewState::Inputs inputs;
        inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
        inputs.design = {[this] { return design; }, [this](const VideoDesign& value) {
                             design = value;
                             // Counting the writes lets a test tell an untouched project from one
                             // that was written back with equal content.
                             ++writes;
                         }};
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.position = position;
        state = std::make_unique<VideoTimelineViewState>(std::move(inputs), pasteboard);
        return *state;
    }

    // Commands append their copies, so starting at the old clip count lists just the new ones.
    QList<double> clipStarts(int from) const
    {
        QList<double> starts;
        for (qsizetype index = from; index < design.clips.size(); ++index)
            starts.append(design.clips.at(index).position);
        return starts;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    MemoryPasteboard pasteboard;
    VideoDesign design;
    std::optional<Selection> selection;
    std::optional<QString> titleTrack;
    QSet<Selection> items;
    int writes = 0;
    // Declared last and so destroyed first, because its callbacks reach into the fields above.
    std::unique_ptr<VideoTimelineViewState> state;
};

TEST_F(VideoTimelineViewStateTest, DuplicatePlacesTheCopiesAfterTheLatestEndAndSelectsThem)
{
    VideoDesign initial;
    initial.clips = {clip(1, 0, 4), clip(2, 5, 4), clip(3, 4, 3)};
    VideoTimelineViewState& view = make(initial);
    // Unrelated content placed here would be lost if duplicating went through the pasteboard.
    pasteboard.replaceContents(QStringLiteral("public.text"), "kept");
    items = {Selection::video(uid(1)), Selection::video(uid(2)), Selection::video(uid(3))};

    view.duplicateRegions(view.effectiveSelection());

    ASSERT_EQ(design.clips.size(), 6);
    // The clips span 0 to 9, the latest end being 5 + 4, and not that of the last clip in the
    // list. All copies move by 9, which keeps their spacing: 0, 5 and 4 become 9, 14 and 13.
    EXPECT_EQ(clipStarts(3), (QList<double>{9, 14, 13}));
    QSet<Selection> copies;
    for (qsizetype index = 3; index < 6; ++index)
        copies.insert(Selection::video(design.clips.at(index).id));
    EXPECT_EQ(items, copies);
    // The first copy becomes the single selection while all three are the selected items.
    EXPECT_EQ(selection, Selection::video(design.clips.at(3).id));
    EXPECT_TRUE(view.focused());
    EXPECT_EQ(pasteboard.types(), QStringList{QStringLiteral("public.text")});
}

TEST_F(VideoTimelineViewStateTest, DuplicateOfALinkedTitleBringsItsPieces)
{
    VideoTimelineViewState& view = make(linkedTitles());
    selection = Selection::title(uid(1));

    view.duplicateRegions(view.effectiveSelection());

    ASSERT_EQ(design.titles.size(), 5);
    // Both pieces together span 1 to 4, so each copy moves by 3: the starts 1 and 2 become 4 and
    // 5.
    EXPECT_EQ(design.titles.at(3).start, 4);
    EXPECT_EQ(design.titles.at(4).start, 5);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(selection, Selection::title(design.titles.at(3).id));
}

TEST_F(VideoTimelineViewStateTest, CopyThenPasteAtThePlayhead)
{
    VideoDesign initial;
    initial.clips = {clip(1, 2, 3)};
    VideoTimelineViewState& view = make(initial, 12);
    view.pasteAtPlayhead();
    EXPECT_EQ(writes, 0) << "nothing on the pasteboard";

    selection = Selection::video(uid(1));
    view.selectionChanged();
    view.copyRegions(view.effectiveSelection());
    // Copying reads the project without writing it.
    EXPECT_EQ(writes, 0);
    ASSERT_TRUE(TimelineClipboard::read(pasteboard));
    // Copying one clip also keeps its attributes, ready for the paste of attributes.
    ASSERT_TRUE(view.copiedAttributes());

    view.pasteAtPlayhead();
    ASSERT_EQ(design.clips.size(), 2);
    // The copy lands on the playhead at 12, whatever its old position of 2.
    EXPECT_EQ(design.clips.at(1).position, 12);
    EXPECT_EQ(selection, Selection::video(design.clips.at(1).id));
    EXPECT_EQ(items, QSet<Selection>{*selection});
}

TEST_F(VideoTimelineViewStateTest, PasteAttributesOnlyOntoClipsAfterACopy)
{
    VideoDesign initial;
    initial.clips = {clip(1, 0, 3), clip(2, 3, 3)};
    // A value that differs from the second clip's makes the later paste visible.
    initial.clips[0].opacity = 0.5;
    initial.titles = {title(3, 0, 2)};
    VideoTimelineViewState& view = make(initial);

    view.showPaste({Selection::video(uid(2))});
    EXPECT_FALSE(view.pasteAttributesVisible()) << "nothing copied";

    view.copyAttributes(Selection::title(uid(3)));
    EXPECT_FALSE(view.copiedAttributes()) << "titles have no clip attributes";
    view.copyAttributes(Selection::video(uid(1)));
    // Attributes are held by now, but a title cannot take them, so the panel stays closed.
    view.showPaste({Selection::title(uid(3))});
    EXPECT_FALSE(view.pasteAttributesVisible());

    view.showPaste({Selection::video(uid(2)), Selection::title(uid(3))});
    ASSERT_TRUE(view.pasteAttributesVisible());
    // The title is dropped from the mixed selection and the clip remains as target.
    EXPECT_EQ(view.pasteTargets(), QSet<Selection>{Selection::video(uid(2))});
    EXPECT_EQ(view.pasteChoices(), (QSet<ClipAttribute>{ClipAttribute::visualEffects, ClipAttribute::transform}));

    view.applyPaste();
    EXPECT_FALSE(view.pasteAttributesVisible());
    EXPECT_EQ(design.clips.at(1).opacity, 0.5);
    // The pasted transform does not include the place on the timeline.
    EXPECT_EQ(design.clips.at(1).position, 3);
}

TEST_F(VideoTimelineViewStateTest, VisibilityTogglesTheTracksOfTheSelectionOnce)
{
    VideoDesign initial;
    initial.clips = {clip(1, 0, 3), clip(2, 3, 3)};
    VideoTimelineViewState& view = make(initial);
    items = {Selection::video(uid(1)), Selection::video(uid(2))};

    // Both clips lie on the same track. Toggling once per clip would hide it and show it again.
    view.toggleSelectedTracks();
    EXPECT_TRUE(design.tracks.at(0).hidden);

    // Selected track headers come before selected items: the audio track is muted and the video
    // track of the selected clips stays as it was.
    view.setSelectedTrackKeys({Layout::trackKey(VideoTimelineTrack::primaryAudioID)});
    view.toggleSelectedTracks();
    EXPECT_TRUE(design.tracks.at(0).hidden);
    EXPECT_TRUE(design.tracks.at(1).muted);
}

TEST_F(VideoTimelineViewStateTest, SelectionAndProjectChangesAreTidied)
{
    VideoDesign initial;
    initial.clips = {clip(1, 0, 3), clip(2, 3, 3)};
    initial.titles = {title(3, 0, 2)};
    VideoTimelineViewState& view = make(initial);

    selection = Selection::title(uid(3));
    view.selectionChanged();
    EXPECT_EQ(items, QSet<Selection>{*selection});
    ASSERT_TRUE(titleTrack);
    // Selecting a title also makes its lane the selected title track.
    EXPECT_EQ(*titleTrack, view.layout().overlayLayout.titleLanes.first().id);

    items = {Selection::video(uid(1)), Selection::video(uid(2))};
    selection = Selection::video(uid(2));
    view.selectionChanged();
    EXPECT_EQ(items.size(), 2) << "an item of the multiple selection keeps it";

    design.clips.removeLast();
    // The removed clip was the single selection. Clip 1 still exists, yet the multiple selection
    // is emptied as well.
    view.designChanged();
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_TRUE(items.isEmpty());

    items = {Selection::video(uid(1))};
    view.setMarquee(QRectF(0, 0, 10, 10));
    // The single selection is empty here, so tidying the items to match it would undo what the
    // marquee has gathered so far.
    view.selectionChanged();
    EXPECT_EQ(items.size(), 1) << "a running marquee keeps the items";
}

TEST_F(VideoTimelineViewStateTest, DeletingATrackWaitsForTheConfirmation)
{
    VideoDesign initial;
    const VideoTimelineTrack second(uid(40), QStringLiteral("B-roll"), VideoTrackKind::video);
    initial.tracks.append(second);
    VideoClip onSecond = clip(1, 0, 3);
    // A clip on the track shows that its content is deleted along with it.
    onSecond.trackID = second.id;
    initial.clips = {onSecond};
    VideoTimelineViewState& view = make(initial);

    view.requestDeleteTrack(second);
    view.cancelDeleteTrack();
    // Two default tracks and the added one: neither the request nor its cancellation has changed
    // the project.
    EXPECT_EQ(design.tracks.size(), 3);
    view.requestDeleteTrack(second);
    view.confirmDeleteTrack();
    EXPECT_EQ(design.tracks.size(), 2);
    EXPECT_TRUE(design.clips.isEmpty());
    EXPECT_FALSE(view.deletingMediaTrack());
}

TEST_F(VideoTimelineViewStateTest, ResizeHoldsLimitsAndStoresRatios)
{
    VideoTimelineViewState& view = make({});
    const QString key = Layout::trackKey(VideoTimelineTrack::primaryVideoID);

    view.resizeTrack(key, 76, 76, 61, -100);
    view.resizeTrack(key, 61, 76, 61, -500);
    // Dragging further at the limit changes nothing more.
    EXPECT_DOUBLE_EQ(view.layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 61);
    view.resizeTrack(key, 61, 76, 61, 500);
    // From 61, a drag of 500 would give 561 and is held at 360.
    EXPECT_DOUBLE_EQ(view.layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 360);
    EXPECT_FALSE(defaults->contains(TimelineViewSettings::trackHeightRatiosKey)) << "stored on release";
    view.endResize();
    // The ratio to the base height is stored, not the height itself, so a resized track follows
    // later changes of the base height.
    EXPECT_EQ(TimelineViewSettings::readHeightRatios(), (QHash<QString, double>{{key, 360.0 / 76}}));

    EXPECT_DOUBLE_EQ(make({}).layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 360) << "a new view reads them";
    // The call above replaced the state, so `view` must not be used from here on.
    state->resetTrackHeight(key);
    EXPECT_DOUBLE_EQ(state->layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 76);
    EXPECT_TRUE(TimelineViewSettings::readHeightRatios().isEmpty());
    // Resetting the last ratio writes an empty object and does not remove the key.
    EXPECT_EQ(defaults->data(TimelineViewSettings::trackHeightRatiosKey), "{}");
}

TEST_F(VideoTimelineViewStateTest, UndecodableRatiosCountAsEmptyAndStayUntilTheNextWrite)
{
    // Text that is no JSON, JSON that is no object, and an object whose value is no number.
    for (const QByteArray& stored : {QByteArray("not json"), QByteArray("[1]"), QByteArray(R"({"A":"tall"})")}) {
        defaults->setValue(TimelineViewSettings::trackHeightRatiosKey, stored);
        EXPECT_TRUE(make({}).trackHeightRatios().isEmpty()) << stored.constData();
        // Reading must not replace the stored bytes, even when it cannot use them.
        EXPECT_EQ(defaults->data(TimelineViewSettings::trackHeightRatiosKey), stored);
    }
}

TEST_F(VideoTimelineViewStateTest, ThePlayheadChangesTheLayoutOnlyThroughTheTimelineEnd)
{
    VideoTimelineViewState& view = make({});
    int changes = 0;
    QObject::connect(&view, &VideoTimelineViewState::layoutChanged, [&] { ++changes; });
    EXPECT_EQ(view.layout().timelineEnd, 20);
    // With its margin, a playhead at 10 needs 15 s, less than the 20 already shown, so no new
    // layout is announced.
    view.setPosition(10);
    EXPECT_EQ(changes, 0);
    view.setPosition(40);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.layout().timelineEnd, 45);
}

TEST_F(VideoTimelineViewStateTest, SettingsChangesReachEveryView)
{
    VideoTimelineViewState& view = make({});
    int changes = 0;
    QObject::connect(&view, &VideoTimelineViewState::layoutChanged, [&] { ++changes; });
    TimelineViewSettings::shared().setTrackHeight(500);
    // The setter leads to one signal, not one for the setting and another for the stored value.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.layout().baseHeight, 160);
    // A direct write to the store, past the settings object, reaches the view too. The width of
    // 100 is raised to the limit of 190.
    defaults->setValue(TimelineViewSettings::trackHeaderWidthKey, 100);
    EXPECT_EQ(view.layout().headerColumnWidth, 190);
}

} // namespace
