/*
 * Exercises the timeline view state and the block geometry beneath it. A case typically hands a
 * project to make(), drives the returned view, and then reads the results back from harness
 * members such as design, items, selection, seeks and the write and editing counters. overlays()
 * supplies title lanes and a graphic, and media() builds on it with clips and sound, so many
 * expected times and ids trace back to those two builders. Items, selection and tool are assigned
 * after make(), and the view acts on the new values.
 */
#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineCaptionStyleDrop.h"
#include "timeline/TimelineClipboard.h"
#include "timeline/VideoTimelineEditing.h"

#include <QRectF>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

// Takes the title by value, so the caller's copy stays as it was. The string has to match the
// second argument of a VideoTitleTrack for the title to land in that lane.
VideoTitle onTrack(VideoTitle title, const QString& track)
{
    title.titleTrackID = track;
    return title;
}

// Two title lanes (A holds titles 1 and 2, B title 3) and one graphic.
VideoDesign overlays()
{
    VideoDesign design;
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    // Titles 1 and 2 do not overlap, while title 3 spans the gap between them from the other lane.
    // Titles 1 and 3 both start at 0, which matters wherever a first item is picked.
    design.titles = {onTrack(title(1, 0, 2), "A"), onTrack(title(2, 3, 5), "A"), onTrack(title(3, 0, 4), "B")};
    design.graphics = {graphic(11, 1, 3)};
    return design;
}

class VideoTimelineLanesTest : public TimelineViewHarness {};

// ---- caption-style drop ----

struct Applied {
    CaptionStyle style;
    QSet<QUuid> ids;
    std::optional<QString> profileID;
};

TEST_F(VideoTimelineLanesTest, CaptionStyleDropRestylesOnlyATitleRowsLane)
{
    profileID = QStringLiteral("square");
    VideoTimelineViewState& view = make(overlays());
    // The rows come out as lane A, lane B and then the graphics row, so index 0 is a title row and
    // index 2 is not.
    const QList<TimelineOverlayLayout::Row> rows = view.layout().overlayLayout.rows;
    ASSERT_EQ(rows.size(), 3);

    // The default seam refuses every payload.
    EXPECT_FALSE(view.dropCaptionStyle(rows[0], {QStringLiteral("style:Word Pop")}));

    std::optional<Applied> applied;
    view.captionStyleDrop.parse = [](const QString& text) -> std::optional<CaptionStyle> {
        return text == QStringLiteral("style:Word Pop") ? std::optional(CaptionStyle::wordPop) : std::nullopt;
    };
    // Stands in for the real styling. The text edit on the first title gives the case something to
    // find in design afterwards, which shows that the changed project is written back and not just
    // passed to the callback.
    view.captionStyleDrop.apply = [&](VideoDesign& changed, CaptionStyle style, const QSet<QUuid>& ids,
                                      const std::optional<QString>& profile) {
        applied = Applied{style, ids, profile};
        changed.titles[0].text = QStringLiteral("styled");
    };
    // In the last entry a valid style text follows an unrelated one and the drop is still refused,
    // so a later match does not rescue it.
    const struct {
        const char* name;
        int row;
        QStringList texts;
    } refused[] = {{"graphics row", 2, {QStringLiteral("style:Word Pop")}},
                   {"empty drop", 0, {}},
                   {"other text", 0, {QStringLiteral("hello"), QStringLiteral("style:Word Pop")}}};
    for (const auto& drop : refused) {
        EXPECT_FALSE(view.dropCaptionStyle(rows[drop.row], drop.texts)) << drop.name;
        EXPECT_FALSE(applied) << drop.name;
    }
    // A refused drop must not write the project either, since a write without a change would still
    // count as an edit.
    EXPECT_EQ(writes, 0);

    EXPECT_TRUE(view.dropCaptionStyle(rows[0], {QStringLiteral("style:Word Pop")}));
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->style, CaptionStyle::wordPop);
    // Title 3 lies in lane B and must be missing here: the drop on row 0 gathers the ids of lane
    // A, 1 and 2, and leaves the other lane's title alone.
    EXPECT_EQ(applied->ids, (QSet<QUuid>{uid(1), uid(2)}));
    EXPECT_EQ(applied->profileID, profileID);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(design.titles[0].text, QStringLiteral("styled"));
}

// ---- blocks ----

const VideoTimelineTrack secondAudio(uid(41), QStringLiteral("Music"), VideoTrackKind::audio);
// Not appended to any project's tracks, so a clip carrying this id refers to a lane that the
// layout does not have.
const VideoTimelineTrack unshown(uid(42), QStringLiteral("Gone"), VideoTrackKind::video);

// Clips 1 (1 s at 2 s) and 2 (a RED take at half speed), a frozen clip 3, a voiceover 4 and
// music 5 on a second audio track, titles and a graphic; clip 6 sits on a track the project lacks.
VideoDesign media()
{
    VideoDesign design = overlays();
    design.tracks.append(secondAudio);
    // Ids and list indexes differ from here on: index 2 holds clip 3, but index 3 holds clip 6.
    // The edits below go by index.
    design.clips = {clip(1, 2, 10, 11), clip(2, 4, 0, 2), clip(3, 8, 0, 1), clip(6, 0, 0, 5)};
    design.clips[1].source.path = QStringLiteral("/media/a.R3D");
    // Two seconds of source at half speed fill 4 s, so clip 2 covers 4 to 8 and ends where clip 3
    // begins.
    design.clips[1].speed = 0.5;
    design.clips[2].freezeDuration = 2;
    // A frozen clip takes its length from freezeDuration. The speed is set as well so that the
    // label check can show that "Freeze" is printed and a percentage is not.
    design.clips[2].speed = 2;
    design.clips[3].trackID = unshown.id;
    design.audio = {sound(4, 0, 0, 0.01), sound(5, 1, 0, 3)};
    design.audio[0].role = VideoAudioRole::voiceover;
    design.audio[1].trackID = secondAudio.id;
    return design;
}

// Compares three routes to the same geometry: the full block list, the rectangle computed for one
// item, and the marquee's hit search. If they drifted apart, a block would be drawn in one place
// and picked in another.
TEST_F(VideoTimelineLanesTest, BlocksShowTheirItemsWhereTheyAreHit)
{
    VideoTimelineViewState& view = make(media());
    const VideoTimelineViewLayout& layout = view.layout();
    const double pps = view.pixelsPerSecond();
    const QList<TimelineBlockPlacement::Block> blocks =
        TimelineBlockPlacement::blocks(design, layout, pps, std::nullopt, std::nullopt);
    // Keyed by selection, which holds the kind as well as the id. Clip 1 and title 1 share uid(1)
    // and still get separate entries.
    QHash<Selection, TimelineBlockPlacement::Block> byItem;
    for (const auto& block : blocks)
        byItem.insert(block.item, block);

    using Tint = TimelineBlockPlacement::Tint;
    const struct {
        Selection item;
        Tint tint;
        const char* symbol;
        const char* label;
    } shown[] = {
        {Selection::video(uid(1)), Tint::purple, "film", "take-1.mov"},
        {Selection::video(uid(2)), Tint::purple, "camera.aperture", "a.R3D · 50%"},
        {Selection::video(uid(3)), Tint::purple, "film", "take-3.mov · Freeze"},
        {Selection::audio(uid(4)), Tint::teal, "mic.fill", "sound-4.wav"},
        {Selection::audio(uid(5)), Tint::green, "waveform", "sound-5.wav"},
        {Selection::title(uid(1)), Tint::pink, "textformat", "Your story starts here"},
        {Selection::graphic(uid(11)), Tint::orange, "square.on.circle", "Rectangle"},
    };
    // Seven listed blocks plus titles 2 and 3 make nine. Clip 6 would be the tenth, so this count
    // also fails if its missing track is ignored.
    EXPECT_EQ(blocks.size(), std::size(shown) + 2); // and titles 2 and 3
    for (const auto& expected : shown) {
        // QHash::value() returns a default block for a missing key, so the presence check has to
        // stop the case before the comparisons below run on an empty block.
        ASSERT_TRUE(byItem.contains(expected.item)) << expected.label;
        const auto& block = byItem.value(expected.item);
        EXPECT_EQ(block.tint, expected.tint) << expected.label;
        EXPECT_EQ(block.symbol, QString::fromUtf8(expected.symbol)) << expected.label;
        EXPECT_EQ(TimelineBlockPlacement::label(block.title, block.item, block.range, design),
                  QString::fromUtf8(expected.label));
        EXPECT_EQ(TimelineBlockPlacement::rect(block.item, design, layout, pps), block.rect) << expected.label;
    }

    // Clips lie 5 points into their lane and are 10 points lower; short ones keep 15 points,
    // titles their row's item height and at least 1 point.
    const QUuid primary = VideoTimelineTrack::primaryVideoID;
    EXPECT_EQ(byItem.value(Selection::video(uid(1))).rect,
              QRectF(2 * pps, layout.mediaY(primary) + 5, pps, layout.mediaHeight(primary) - 10));
    EXPECT_EQ(byItem.value(Selection::audio(uid(4))).rect.width(), 15);
    const auto row = layout.overlayLayout.row(Selection::title(uid(1)));
    ASSERT_TRUE(row);
    EXPECT_EQ(byItem.value(Selection::title(uid(1))).rect,
              QRectF(0, *layout.overlayLayout.itemY(Selection::title(uid(1))), 2 * pps, row->itemHeight));
    // Items that the project does not hold still get a height: a fixed 28 for a title, and for
    // sound the base lane height less the same 10 points as above.
    EXPECT_EQ(TimelineBlockPlacement::blockHeight(Selection::title(uid(99)), std::nullopt, true, layout), 28);
    EXPECT_EQ(TimelineBlockPlacement::blockHeight(Selection::audio(uid(99)), std::nullopt, false, layout),
              layout.baseHeight - 10);

    // The marquee meets what is drawn, never a clip of a track the lanes do not show.
    const QRectF narrow = byItem.value(Selection::audio(uid(4))).rect;
    // Probes the last point of the sound's 15-point width. The sound lasts just 0.01 s, so the hit
    // has to come from the widened rectangle and not from its time span.
    EXPECT_EQ(view.itemsIntersecting(QRectF(narrow.right() - 1, narrow.top(), 1, 1)),
              QSet<Selection>{Selection::audio(uid(4))});
    EXPECT_EQ(view.itemsIntersecting(QRectF(0, 0, 1e6, 1e6)).size(), blocks.size());
    EXPECT_FALSE(view.itemsIntersecting(QRectF(0, 0, 1e6, 1e6)).contains(Selection::video(uid(6))));
}

// reach() gives how far a block may be dragged up and down, relative to where it is now. Twenty
// audio lanes make the distance large, and each end of the stack is tried.
TEST_F(VideoTimelineLanesTest, ClipsDragAcrossTheLanesOfTheirKind)
{
    VideoDesign project;
    QList<VideoTimelineTrack> audioTracks{VideoTimelineTrack::primaryAudio()};
    for (int index = 1; index < 20; ++index)
        audioTracks.append(VideoTimelineTrack(uid(100 + index), QStringLiteral("A%1").arg(index), VideoTrackKind::audio));
    project.tracks = QList<VideoTimelineTrack>{VideoTimelineTrack::primaryVideo()} + audioTracks;
    project.clips = {clip(1, 0, 0, 1)};
    project.audio = {sound(2, 0, 0, 1)};
    project.titles = {title(3, 0, 1)};
    project.graphics = {graphic(4, 0, 1)};
    VideoTimelineViewState& view = make(project);
    const VideoTimelineViewLayout& layout = view.layout();

    const auto first = TimelineBlockPlacement::reach(Selection::audio(uid(2)), audioTracks.first(), layout);
    EXPECT_EQ(first.minY, 0);
    // The limits are differences between lane tops. From the first lane the block can go down by
    // the whole distance to the last one, and from the last lane the same distance applies upwards
    // with its sign turned.
    EXPECT_EQ(first.maxY, layout.mediaY(audioTracks.last().id) - layout.mediaY(audioTracks.first().id));
    const auto last = TimelineBlockPlacement::reach(Selection::audio(uid(2)), audioTracks.last(), layout);
    EXPECT_EQ(last.minY, -first.maxY);
    EXPECT_EQ(last.maxY, 0);
    const auto graphicReach = TimelineBlockPlacement::reach(Selection::graphic(uid(4)), std::nullopt, layout);
    // A graphic has no other lane to go to, so both limits are 0 and a vertical drag does not move
    // it.
    EXPECT_EQ(std::pair(graphicReach.minY, graphicReach.maxY), std::pair(0.0, 0.0));
    const auto bounds = layout.overlayLayout.titleDragBounds(Selection::title(uid(3)));
    ASSERT_TRUE(bounds);
    const auto titleReach = TimelineBlockPlacement::reach(Selection::title(uid(3)), std::nullopt, layout);
    EXPECT_EQ(std::pair(titleReach.minY, titleReach.maxY), std::pair(bounds->lower, bounds->upper));
}

TEST_F(VideoTimelineLanesTest, FrameHoldsAreFrozenOrOneFrameLong)
{
    VideoDesign project;
    project.timelineFPS = 30;
    // At 30 fps a frame lasts about 0.033 s. Clip 1 is exactly one frame, clip 2 at 0.04 s is 1.2
    // frames and so no hold, and clip 3 is 5 s long but gets frozen below.
    project.clips = {clip(1, 0, 0, 1.0 / 30), clip(2, 0, 0, 0.04), clip(3, 0, 0, 5)};
    project.clips[2].freezeDuration = 1;
    const bool holds[] = {true, false, true};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(TimelineBlockPlacement::frameHold(Selection::video(uid(index + 1)), project), holds[index]) << index;
    EXPECT_FALSE(TimelineBlockPlacement::frameHold(Selection::audio(uid(1)), project));
}

// ---- click selection ----

struct ClickCase {
    const char* name;
    QSet<Selection> items;
    std::optional<Selection> selection;
    Selection clicked;
    bool shift;
    QSet<Selection> expectedItems;
    std::optional<Selection> expectedSelection;
};

// GoogleTest finds this overload through the parameter's namespace, so it must stay beside
// ClickCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const ClickCase& click, std::ostream* out)
{
    *out << click.name;
}

// WithParamInterface adds the parameter without a second test base class, which the harness
// fixture already brings.
class ClickSelectionTest : public TimelineViewHarness, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSelectionTest, FollowsTheClickRule)
{
    VideoDesign project = media();
    VideoClip video = clip(7, 20, 0, 1);
    VideoAudioClip partner = sound(8, 20, 0, 1);
    // Both locals must be linked before they are appended, because the project stores copies.
    pair(video, partner);
    project.clips.append(video);
    project.audio.append(partner);
    VideoTimelineViewState& view = make(project);
    items = GetParam().items;
    selection = GetParam().selection;
    view.selectItem(GetParam().clicked, GetParam().shift);
    EXPECT_EQ(items, GetParam().expectedItems);
    EXPECT_EQ(selection, GetParam().expectedSelection);
    EXPECT_TRUE(view.focused());
}

// In media() these start at 2 s (v1), 4 s (v2), 0 s (t1) and 1 s (a5). v7 exists only in the click
// project above, at 20 s and linked to sound 8.
const Selection v1 = Selection::video(uid(1));
const Selection v2 = Selection::video(uid(2));
const Selection t1 = Selection::title(uid(1));
const Selection a5 = Selection::audio(uid(5));
const Selection v7 = Selection::video(uid(7));

// When Shift removes the primary item, the earliest one left takes over: of v2 at 4, a5 at 1 and
// t1 at 0, that is t1. The names double as test names, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickSelectionTest,
    ::testing::Values(ClickCase{"PlainClickSelectsAlone", {v1, v2}, v1, a5, false, {a5}, a5},
                      ClickCase{"PlainClickAddsNoPartner", {}, std::nullopt, v7, false, {v7}, v7},
                      ClickCase{"ShiftOnOnlySelectedLeavesNone", {v1}, v1, v1, true, {}, std::nullopt},
                      ClickCase{"ShiftWithOnlyPrimarySelectsBoth", {}, v1, v2, true, {v1, v2}, v2},
                      ClickCase{"ShiftOnPrimaryMovesItInTimelineOrder", {v2, a5, t1, v1}, v1, v1, true,
                                {v2, a5, t1}, t1},
                      ClickCase{"ShiftTogglesNoPartnerIn", {v1}, v1, v7, true, {v1, v7}, v7}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clicks on blocks and lanes ----

TEST_F(VideoTimelineLanesTest, ClicksSeekToTheQuantisedTime)
{
    VideoDesign project = media();
    project.timelineFPS = 30;
    VideoTimelineViewState& view = make(project);
    const double pps = view.pixelsPerSecond();
    items = {v1};
    selection = v1;

    // The x offset is measured inside the block: 2 s of position plus half a second gives 2.5 s,
    // and the extra 0.01 point vanishes when the time is rounded to a frame.
    view.clickTime(VideoTimelineRange{2, 0, 1, 60, 1}, 0.5 * pps + 0.01);
    view.backgroundClick(3 * pps, true);
    EXPECT_EQ(items, QSet<Selection>{v1});
    // 1.01 s is 30.3 frames at 30 fps, which rounds to frame 30 and seeks to 1 s. Without Shift
    // the click also clears the selection that the Shift click before it had kept.
    view.backgroundClick(1.01 * pps, false);
    EXPECT_EQ(seeks, (QList<double>{2.5, 3, 1}));
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_TRUE(view.focused());
}

// ---- marquee ----

TEST_F(VideoTimelineLanesTest, MarqueeAddsToItsBaseAndEndsOnTheFirstItem)
{
    VideoTimelineViewState& view = make(media());
    const auto rectOf = [&](const Selection& item) {
        return *TimelineBlockPlacement::rect(item, design, view.layout(), view.pixelsPerSecond());
    };
    const QRectF clip2 = rectOf(v2);

    // Another tool draws no marquee and its end changes nothing.
    tool = EditorTool::blade;
    EXPECT_FALSE(view.moveMarquee(QPointF(0, 0), clip2.center(), false));
    view.endMarquee();
    EXPECT_EQ(editingStarts + editingEnds, 0);

    tool = EditorTool::select;
    selection = a5;
    items = {a5};
    const QPointF start(0, 0);
    // The rectangle ends at the middle of clip 2, at 6 s, so clip 3 at 8 s stays out. Shift makes
    // the earlier selection, a5, the base that the hits are added to.
    ASSERT_TRUE(view.moveMarquee(start, clip2.center(), true));
    EXPECT_EQ(items, (QSet<Selection>{a5, v1, v2, t1, Selection::title(uid(2)), Selection::title(uid(3)),
                                      Selection::graphic(uid(11))}));
    EXPECT_EQ(selection, a5);
    // Shrinking drops the blocks it left, never the base.
    ASSERT_TRUE(view.moveMarquee(start, start + QPointF(1, 1), false));
    EXPECT_EQ(items, QSet<Selection>{a5});
    ASSERT_TRUE(view.moveMarquee(start, clip2.center(), false));
    view.endMarquee();
    // The primary item changes when the gesture ends, not while it is being drawn. Titles 1 and 3
    // both start at 0, and title 1 is the one chosen.
    EXPECT_EQ(selection, t1);
    EXPECT_FALSE(view.marquee());
    // Three moves and one end count as a single editing session, and the blade attempt before them
    // opened none.
    EXPECT_EQ(editingStarts, 1);
    EXPECT_EQ(editingEnds, 1);

    // Without Shift, a marquee touching nothing leaves nothing selected.
    ASSERT_TRUE(view.moveMarquee(QPointF(1e5, 0), QPointF(1e5 + 5, 5), false));
    view.endMarquee();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(selection, std::nullopt);
}

// ---- speed, captions, rows ----

TEST_F(VideoTimelineLanesTest, NormalSpeedDoublesAFastClipAndRipples)
{
    VideoDesign project;
    project.clips = {clip(1, 0, 0, 4), clip(2, 2, 0, 3)};
    // At double speed 4 s of source take 2 s, so clip 2 starts right where clip 1 ends. Going back
    // to speed 1 adds 2 s, and clip 2 must shift from 2 to 4 to stay adjacent.
    project.clips[0].speed = 2;
    VideoTimelineViewState& view = make(project);
    view.retimeItem(v1, 1);
    EXPECT_EQ(design.clips[0].speed, 1);
    EXPECT_DOUBLE_EQ(VideoTimelineEditing::range(v1, design)->duration(), 4);
    EXPECT_EQ(design.clips[1].position, 4);
    EXPECT_EQ(selection, v1);
}

TEST_F(VideoTimelineLanesTest, OnlyAudioBlocksWithAutoCaptionHaveACaptionAction)
{
    EXPECT_FALSE(make(media()).captionAction(a5));
    autoCaption = true;
    VideoTimelineViewState& view = make(media());
    EXPECT_FALSE(view.captionAction(v1));
    // The result is a callable that is empty when no action is offered, so testing it as a boolean
    // decides whether there is one. Nothing is captioned until it is called.
    const auto action = view.captionAction(a5);
    ASSERT_TRUE(action);
    action();
    EXPECT_EQ(autoCaptioned, QList<Selection>{a5});
}

TEST_F(VideoTimelineLanesTest, RowsAreAtLeastAsTallAsTheirLevels)
{
    VideoDesign project;
    project.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                           VideoTitleTrack(std::nullopt, QStringLiteral("B")),
                           VideoTitleTrack(std::nullopt, QStringLiteral("C"))};
    // Overlapping titles in one lane stack into levels: A needs one, B two and C three.
    project.titles = {onTrack(title(1, 0, 5), "A"), onTrack(title(2, 0, 5), "B"), onTrack(title(3, 1, 5), "B"),
                      onTrack(title(4, 0, 5), "C"), onTrack(title(5, 1, 5), "C"), onTrack(title(6, 2, 5), "C")};
    VideoTimelineViewState& view = make(project);
    const QList<TimelineOverlayLayout::Row> rows = view.layout().overlayLayout.rows;
    ASSERT_EQ(rows.size(), 3); // no graphics row without graphics
    // From two levels to three the height grows by 32. The same step would give 40 for a single
    // level, so the 64 here is a lower limit for the row.
    EXPECT_EQ(view.overlayMinimumHeight(rows[0]), 64);
    EXPECT_EQ(view.overlayMinimumHeight(rows[1]), 72);
    EXPECT_EQ(view.overlayMinimumHeight(rows[2]), 104);
}

TEST_F(VideoTimelineLanesTest, PasteAtPlayheadNeedsTimelineRegions)
{
    VideoTimelineViewState& view = make(media());
    // Relies on the harness starting with no timeline regions to paste; copying one clip is then
    // enough to turn the answer around.
    EXPECT_FALSE(view.canPasteRegions());
    view.copyRegions({v1});
    EXPECT_TRUE(view.canPasteRegions());
}

} // namespace
