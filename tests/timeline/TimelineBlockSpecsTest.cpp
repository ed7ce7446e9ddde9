/*
 * Checks that block specs kept from one update to the next stay equal to specs computed anew from
 * the whole project. One function derives the expected list through the placement, lookup and
 * editing queries, and the fixture compares it with both the kept specs and a newly made instance.
 * The kept specs are always updated once before a change, so that they hold old values that could
 * go stale. The tests then apply project edits, undo them, or change view inputs such as zoom,
 * tool and selection. They also check which blocks an update reports as changed or removed.
 */
#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineBlockSpecs.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineDelete.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineLookup.h"
#include "timeline/VideoTimelineMoveTrim.h"
#include "timeline/VideoTimelinePrimaryLane.h"
#include "timeline/VideoTimelineSplit.h"
#include "timeline/VideoTimelineTracks.h"

#include <algorithm>
#include <functional>

namespace {

using namespace TimelineTestProject;
using Kind = VideoTimelineSelection::Kind;

// Fixed ids, because the edits further down name these tracks to hide and reorder them.
const QUuid video2ID = uid(901);
const QUuid audio2ID = uid(902);

// Two video and two audio tracks, a linked pair, a freeze frame, overlapping titles in two lanes,
// two linked title pieces, captions of an audio clip (one scoped to one destination) and a graphic.
VideoDesign project()
{
    VideoDesign design;
    design.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio(),
                     VideoTimelineTrack(video2ID, QStringLiteral("Video 2"), VideoTrackKind::video),
                     VideoTimelineTrack(audio2ID, QStringLiteral("Audio 2"), VideoTrackKind::audio)};
    // Clips 1, 2 and 4 lie end to end on the primary track at [0, 2], [2, 4] and [4, 6]. The link
    // is stored on both halves, so clip 2 and sound 11 each carry the other's id and the flag.
    VideoClip linked = clip(2, 2, 2);
    linked.companionAudioID = uid(11);
    linked.linkedAV = true;
    VideoClip frozen = clip(3, 1, 2);
    frozen.trackID = video2ID;
    frozen.freezeDuration = 1;
    design.clips = {clip(1, 0, 2), linked, frozen, clip(4, 4, 2)};
    VideoAudioClip partner = sound(11, 2, 0, 2);
    partner.companionVideoID = uid(2);
    partner.linkedAV = true;
    VideoAudioClip song = sound(12, 0, 0, 5);
    song.trackID = audio2ID;
    design.audio = {partner, song};

    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    const auto text = [](int n, double start, double end, const QString& lane) {
        VideoTitle each = title(n, start, end);
        each.titleTrackID = lane;
        each.text = QStringLiteral("Words %1").arg(n);
        return each;
    };
    VideoTitle first = text(23, 2, 3, QStringLiteral("A"));
    VideoTitle second = text(24, 2, 3, QStringLiteral("B"));
    // The shared link id is what makes the two titles pieces of one group, though they lie in
    // different lanes.
    first.pieceLinkID = second.pieceLinkID = uid(700);
    VideoTitle caption = text(25, 0, 1, QStringLiteral("B"));
    VideoTitle scoped = text(26, 1, 2, QStringLiteral("B"));
    // Both captions come from sound 12, which gives its block something to show about captions.
    caption.captionSourceID = scoped.captionSourceID = uid(12);
    scoped.destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    // The edits below address titles by index, so this order has to stay: 0 to 5 are titles 21 to
    // 26. Titles 21 at [0, 1] and 22 at [0.5, 1.5] overlap in lane A.
    design.titles = {text(21, 0, 1, QStringLiteral("A")), text(22, 0.5, 1.5, QStringLiteral("A")), first, second,
                     caption, scoped};
    design.graphics = {graphic(31, 0, 2)};
    return design;
}

// The blocks as the lanes derived them before they kept anything: every value from the whole
// project through the engine's own queries.
QList<TimelineBlockSpec> fromScratch(VideoTimelineViewState& state)
{
    const VideoDesign design = state.design();
    const VideoTimelineViewLayout& layout = state.layout();
    // The effective selection decides whether a block is selected, the expanded one whether it is
    // marked as selected through a companion.
    const QSet<VideoTimelineSelection> effective = state.effectiveSelection();
    const QSet<VideoTimelineSelection> expanded = VideoTimelineEditing::expandedSelection(effective, design);
    const EditorTool tool = state.inputs().tool.get();
    const std::optional<QString>& profileID = state.inputs().activeProfileID;
    QList<TimelineBlockSpec> specs;
    for (const TimelineBlockPlacement::Block& placed :
         TimelineBlockPlacement::blocks(design, layout, state.pixelsPerSecond(), profileID, state.selection())) {
        const VideoTimelineSelection item = placed.item;
        // The placement pass yields all blocks at once. Its rectangle and range must agree with
        // the queries for a single item.
        EXPECT_EQ(TimelineBlockPlacement::rect(item, design, layout, state.pixelsPerSecond()), placed.rect);
        EXPECT_EQ(VideoTimelineEditing::range(item, design), placed.range);
        const TimelineBlockPlacement::Reach reach = TimelineBlockPlacement::reach(item, placed.track, layout);
        const qsizetype clipIndex = item.kind == Kind::video ? VideoTimelineLookup::clipIndex(design, item.id) : -1;
        // Stays null for sounds, titles and graphics. It points into the local copy of the design,
        // which lives until the function returns.
        const VideoClip* clip = clipIndex < 0 ? nullptr : &design.clips.at(clipIndex);

        TimelineBlockSpec spec;
        spec.placed = placed;
        TimelineBlockContext& context = spec.context;
        context.item = item;
        context.range = placed.range;
        // Dragging a selected block takes the whole selection along. An unselected one takes only
        // itself and its linked title pieces.
        context.dragGroup = effective.contains(item) ? effective : TitlePieceLinks::expanded({item}, design);
        context.frameHold = TimelineBlockPlacement::frameHold(item, design);
        context.pieceGroup = TitlePieceLinks::members(item, design).size() > 1;
        const bool linked = VideoTimelineEditing::isLinked(item, design);
        if (linked)
            context.companion = VideoTimelineEditing::companion(item, design);
        context.track = placed.track;
        context.heights = reach.heights;
        context.trackIndex = reach.trackIndex;
        context.trackGroup = reach.group;
        spec.label = TimelineBlockPlacement::label(placed.title, item, placed.range, design);
        spec.captionAction = bool(state.captionAction(item));
        // Filled in for sounds only, so on other blocks both flags keep their default values.
        if (item.kind == Kind::audio) {
            spec.captionsExist = !design.sourceCaptionIDs(item, profileID).isEmpty();
            spec.captionsVisible = design.sourceCaptionsVisible(item, profileID);
        }
        spec.speedTool = tool == EditorTool::speed;
        spec.blade = tool == EditorTool::blade;
        if (clip) {
            spec.sourceSampleTime = clip->inPoint;
            spec.thumbnailRaw = clip->raw;
        }
        spec.showThumbnails = TimelineViewSettings::shared().showThumbnails();
        spec.selected = effective.contains(item);
        spec.companionSelected = expanded.contains(item);
        // Linked title pieces are shown like a linked pair, although they have no audio or video
        // companion.
        if (context.pieceGroup) {
            spec.hasCompanion = spec.linked = true;
        } else {
            // A freeze frame counts as having no companion, even if the lookup would find one.
            spec.hasCompanion = !(clip && clip->freezeDuration) && VideoTimelineEditing::companion(item, design);
            spec.linked = linked;
        }
        // Titles and graphics have no mixer track and are asked about one by one. On a track the
        // flag depends on its kind: hidden for video, muted for audio.
        if (!placed.track)
            spec.muted = state.overlayHidden(item);
        else
            spec.muted = placed.track->kind == VideoTrackKind::video ? placed.track->hidden : placed.track->muted;
        spec.pixelsPerSecond = state.pixelsPerSecond();
        spec.minY = reach.minY;
        spec.maxY = reach.maxY;
        spec.motion = state.dragPreview().signal(item).get();
        specs.append(spec);
    }
    // Specs are compared index by index, so the order counts: first by lane, then by place within
    // the lane. The stable sort keeps blocks with equal keys in placement order.
    std::stable_sort(specs.begin(), specs.end(), [](const TimelineBlockSpec& a, const TimelineBlockSpec& b) {
        return std::pair(a.placed.laneOrder, a.placed.order) < std::pair(b.placed.laneOrder, b.placed.order);
    });
    return specs;
}

class TimelineBlockSpecsTest : public TimelineViewHarness {
protected:
    void SetUp() override
    {
        TimelineViewHarness::SetUp();
        // Set before the state is made, as in the block menu tests, so that the specs cover items
        // with a caption action.
        autoCaption = true;
        make(project());
        // Fills the kept specs before a test body runs. Without this the first comparison would
        // only test a full build.
        specs.update(*state);
    }

    // The kept specs, brought up to date, equal those derived from nothing.
    TimelineBlockSpecs::Changes expectCurrent(const char* edit)
    {
        // The kept specs are updated first, and what this update reports is returned for tests
        // that check the report.
        const TimelineBlockSpecs::Changes changes = specs.update(*state);
        const QList<TimelineBlockSpec> expected = fromScratch(*state);
        // A new instance has nothing kept, so its result tells a wrong derivation from a stale
        // value: if only the kept specs differ, the update missed a change.
        TimelineBlockSpecs fresh;
        fresh.update(*state);
        EXPECT_EQ(fresh.specs().size(), expected.size()) << edit;
        EXPECT_EQ(specs.specs().size(), expected.size()) << edit;
        // The size checks above do not stop the test, so the loop ends at the shorter list to
        // avoid reading past it.
        for (qsizetype i = 0; i < std::min(specs.specs().size(), expected.size()); ++i) {
            EXPECT_TRUE(specs.specs()[i] == expected[i])
                << edit << ": block " << i << " (" << qPrintable(expected[i].placed.item.id.toString()) << ")";
            if (i < fresh.specs().size()) {
                EXPECT_TRUE(fresh.specs()[i] == expected[i]) << edit << ": fresh block " << i;
            }
        }
        return changes;
    }

    // The host writes a changed project and reports it.
    void write(const std::function<void(VideoDesign&)>& edit)
    {
        // The edit is finished before it is reported, so the state is told about the complete
        // project.
        edit(design);
        state->designChanged();
    }

    TimelineBlockSpecs specs;
};

struct Edit {
    const char* name;
    std::function<void(VideoDesign&)> apply;
};

const QList<Edit>& edits()
{
    // Each edit starts from a new project(), so indices and ids refer to that one. Index 4 is
    // caption 25, index 0 the plain title 21, and the first sound is 11. Moving title 22 to start
    // at 1.2 ends its overlap with title 21, which ends at 1. Unlinking the pair clears the flag
    // on the sound only, yet the block of clip 2 must follow.
    static const QList<Edit> table{
        {"move", [](VideoDesign& d) { VideoTimelineEditing::moveGroup({VideoTimelineSelection::video(uid(1))}, 0.5, d); }},
        {"trim", [](VideoDesign& d) {
             VideoTimelineEditing::trim(VideoTimelineSelection::video(uid(4)), VideoTimelineTrimEdge::end, -0.5, d);
         }},
        {"split", [](VideoDesign& d) { VideoTimelineEditing::split(VideoTimelineSelection::video(uid(2)), 3, d); }},
        {"ripple delete", [](VideoDesign& d) {
             // Switched on within the same edit, so the deletion already runs in magnetic mode and
             // both changes reach the specs in one update.
             d.magneticEnabled = true;
             VideoTimelineEditing::deleteGroup({VideoTimelineSelection::video(uid(2))}, d);
         }},
        {"caption text", [](VideoDesign& d) { d.titles[4].text = QStringLiteral("New words"); }},
        {"caption hidden", [](VideoDesign& d) { d.titles[4].captionHidden = true; }},
        {"caption of another clip", [](VideoDesign& d) { d.titles[0].captionSourceID = uid(11); }},
        {"title moved", [](VideoDesign& d) { d.titles[1].start = 1.2; }},
        {"pieces unlinked", [](VideoDesign& d) { TitlePieceLinks::unlink(VideoTimelineSelection::title(uid(23)), d); }},
        {"pair unlinked", [](VideoDesign& d) { d.audio[0].linkedAV = false; }},
        {"track reorder", [](VideoDesign& d) { VideoTimelineEditing::moveMixerTrack(audio2ID, VideoTimelineTrack::primaryAudioID, d); }},
        {"hidden tracks", [](VideoDesign& d) {
             VideoTimelineEditing::toggleTrackVisibility({VideoTimelineViewLayout::trackKey(video2ID), QStringLiteral("A")}, d);
         }},
        {"snapping", [](VideoDesign& d) { d.snap.mode = TimelineSnapMode::beat; }},
        {"frame rate", [](VideoDesign& d) { d.timelineFPS = 60; }},
        {"graphic moved", [](VideoDesign& d) { d.graphics[0].start = 3; d.graphics[0].end = 4; }},
        {"replaced project", [](VideoDesign& d) {
             // The new project has the same ids as the old one but other paths, texts and one
             // other position. Specs that relied on the ids alone would keep the old content.
             VideoDesign other = project();
             for (VideoClip& each : other.clips)
                 each.source.path.replace(QStringLiteral("take"), QStringLiteral("scene"));
             for (VideoTitle& each : other.titles)
                 each.text += QStringLiteral("!");
             other.clips[0].position = 7;
             d = other;
         }},
    };
    return table;
}

TEST_F(TimelineBlockSpecsTest, AfterEachEditTheKeptSpecsEqualThoseFromScratch)
{
    for (const Edit& edit : edits()) {
        make(project());
        // The kept specs belong to the fixture and outlast the state that make() replaces. They
        // are emptied and filled again, so that each edit is measured against the unedited
        // project.
        specs.clear();
        specs.update(*state);
        write(edit.apply);
        expectCurrent(edit.name);
    }
}

TEST_F(TimelineBlockSpecsTest, UndoAfterEachEditGivesTheFirstSpecsBack)
{
    for (const Edit& edit : edits()) {
        make(project());
        specs.clear();
        specs.update(*state);
        const QList<TimelineBlockSpec> first = specs.specs();
        // A full copy, taken before the edit, that is later written back whole to play the part of
        // an undo.
        const VideoDesign before = design;
        write(edit.apply);
        specs.update(*state);
        write([&](VideoDesign& d) { d = before; });
        expectCurrent(edit.name);
        // Items deleted and brought back get new drag previews; all else is as it was.
        const auto withoutPreviews = [](QList<TimelineBlockSpec> list) {
            // The list is passed by value, so clearing the previews leaves the kept and the first
            // specs untouched.
            for (TimelineBlockSpec& spec : list)
                spec.motion = nullptr;
            return list;
        };
        EXPECT_TRUE(withoutPreviews(specs.specs()) == withoutPreviews(first)) << edit.name;
    }
}

TEST_F(TimelineBlockSpecsTest, AnEditReportsOnlyTheBlocksItChanged)
{
    // Each case names exactly the blocks expected in the report. Hiding both captions of sound 12
    // should report that sound and neither title, and moving clip 1 to 0.25 should report no
    // neighbour.
    const struct {
        const char* name;
        std::function<void(VideoDesign&)> apply;
        QSet<VideoTimelineSelection> changed;
    } cases[] = {
        {"move", [](VideoDesign& d) { d.clips[0].position = 0.25; }, {VideoTimelineSelection::video(uid(1))}},
        {"caption text", [](VideoDesign& d) { d.titles[4].text = QStringLiteral("New words"); },
         {VideoTimelineSelection::title(uid(25))}},
        // The song shows whether its captions show.
        {"captions hidden", [](VideoDesign& d) { d.titles[4].captionHidden = d.titles[5].captionHidden = true; },
         {VideoTimelineSelection::audio(uid(12))}},
        // Both halves of a pair show the link.
        {"pair unlinked", [](VideoDesign& d) { d.audio[0].linkedAV = false; },
         {VideoTimelineSelection::video(uid(2)), VideoTimelineSelection::audio(uid(11))}},
    };
    for (const auto& each : cases) {
        make(project());
        specs.clear();
        specs.update(*state);
        write(each.apply);
        const TimelineBlockSpecs::Changes changes = expectCurrent(each.name);
        // Comparing whole sets also catches blocks reported without having changed, which the
        // comparison of specs cannot show.
        EXPECT_EQ(changes.changed, each.changed) << each.name;
        EXPECT_TRUE(changes.removed.isEmpty()) << each.name;
    }
}

TEST_F(TimelineBlockSpecsTest, NoSpecOutlivesTheViewInputsItDependsOn)
{
    // The project stays the same throughout. The steps add up on one state, and the specs are
    // compared after each, so a failure names the input that was missed.
    state->zoom(1);
    expectCurrent("zoom");
    const QString key = VideoTimelineViewLayout::trackKey(VideoTimelineTrack::primaryVideoID);
    state->resizeTrack(key, state->layout().mediaHeight(VideoTimelineTrack::primaryVideoID),
                       state->layout().baseHeight, 40, 30);
    state->endResize();
    expectCurrent("track height");
    // Compared without a call to endResize() first, so a height must reach the specs before the
    // resize is ended.
    state->resizeTrack(QStringLiteral("title-A"), 80, state->layout().baseHeight, 40, 60);
    expectCurrent("title row height");
    selection = VideoTimelineSelection::video(uid(2));
    state->selectionChanged();
    expectCurrent("selection");
    // Only the host's values change here and for the tools below, with no call to the state. The
    // update has to notice them by itself.
    items = {VideoTimelineSelection::title(uid(24)), VideoTimelineSelection::audio(uid(12))};
    expectCurrent("several selected");
    tool = EditorTool::blade;
    expectCurrent("blade tool");
    tool = EditorTool::speed;
    expectCurrent("speed tool");
    // These settings are reached through shared() and not through the state's inputs, so the kept
    // specs must take them into account as well.
    TimelineViewSettings::shared().setTrackHeight(120);
    expectCurrent("stored track height");
    TimelineViewSettings::shared().setShowThumbnails(false);
    expectCurrent("thumbnails off");
}

TEST_F(TimelineBlockSpecsTest, GoneItemsAreReportedAndForgotten)
{
    // Title 21 has no linked piece, so it is the only item that goes.
    write([](VideoDesign& d) { VideoTimelineEditing::deleteItem(VideoTimelineSelection::title(uid(21)), d); });
    const TimelineBlockSpecs::Changes changes = expectCurrent("delete");
    // expectCurrent() has already shown that its spec is gone. This checks that the removal is
    // also reported, once and for no other item.
    EXPECT_EQ(changes.removed, QList<VideoTimelineSelection>{VideoTimelineSelection::title(uid(21))});
}

} // namespace
