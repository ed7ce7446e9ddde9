/*
 * Checks the actions behind the title lane and graphics headers: selecting, adding, copying,
 * pasting, moving, duplicating, deleting, hiding, effects and dropped styles. The fixture's make
 * sets up a project and the state, and TimelineOverlayTracks then acts on that state. The tests
 * read the outcome from the fixture's design, selection, items, titleTrack and writes, so they
 * cover what stays selected after an action as well as the change to the project. Tests that count
 * writes set the counter to 0 just before the action.
 */
#include "TimelineTrackHeadersFixture.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineOverlayTracks.h"

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

class TimelineOverlayTracksTest : public TimelineTrackHeadersFixture {};

TEST_F(TimelineOverlayTracksTest, SelectingALaneClearsBothSelectionsThenOpensIt)
{
    make(threeLanes());
    TimelineOverlayTracks tracks(*state);
    selection = Selection::video(uid(1));
    items = {Selection::video(uid(1))};
    tracks.selectLane(lane(QStringLiteral("B")));
    EXPECT_EQ(titleTrack, QStringLiteral("B"));
    EXPECT_FALSE(selection);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(opened, QStringList{"B"});
}

TEST_F(TimelineOverlayTracksTest, AddTitleSelectsItAndKeepsTheMultipleSelection)
{
    make(threeLanes(), 5);
    TimelineOverlayTracks tracks(*state);
    // A clip, not a title, so it would be noticed if adding the title replaced the multiple
    // selection.
    items = {Selection::video(uid(1))};
    const auto id = tracks.addTitle(lane(QStringLiteral("C")));
    ASSERT_TRUE(id);
    EXPECT_EQ(selection, Selection::title(*id));
    EXPECT_EQ(titleTrack, QStringLiteral("C"));
    EXPECT_EQ(items, QSet<Selection>{Selection::video(uid(1))});
    EXPECT_EQ(design.titles.last().titleTrackID, QStringLiteral("C"));
    // The new title starts at the 5 given to make.
    EXPECT_DOUBLE_EQ(design.titles.last().start, 5);
}

TEST_F(TimelineOverlayTracksTest, PasteEnabledOnlyForCopiedTitles)
{
    make(threeLanes());
    TimelineOverlayTracks tracks(*state);
    EXPECT_FALSE(tracks.canPaste());
    // A copied clip fills the clipboard but holds no title, so pasting onto a lane stays off.
    state->copyRegions({Selection::video(uid(1))});
    EXPECT_FALSE(tracks.canPaste());
    tracks.copyTitles(lane(QStringLiteral("A")));
    EXPECT_TRUE(tracks.canPaste());
    // A lane without titles has nothing to copy.
    EXPECT_FALSE(tracks.canCopy(TitleTimelineLane{QStringLiteral("empty"), {}, {}}));
}

TEST_F(TimelineOverlayTracksTest, PasteSelectsExactlyThePastedTitlesOnTheLane)
{
    VideoDesign project = threeLanes();
    VideoTitle second = title(20, 3, 4);
    second.titleTrackID = QStringLiteral("A");
    project.titles.append(second);
    make(project, 8);
    TimelineOverlayTracks tracks(*state);
    // The clip is copied along with the two titles to show that a paste onto a lane takes the
    // titles and leaves the rest.
    state->copyRegions({Selection::title(uid(10)), Selection::title(uid(20)), Selection::video(uid(1))});
    const qsizetype clipsBefore = design.clips.size();
    tracks.pasteTitles(QStringLiteral("C"));
    EXPECT_EQ(design.clips.size(), clipsBefore);
    ASSERT_EQ(items.size(), 2);
    for (const Selection& item : items) {
        EXPECT_EQ(item.kind, Selection::Kind::title);
        // Pasted titles get ids of their own; with the old id, the search below would find the
        // original on A.
        EXPECT_NE(item.id, uid(10));
        const auto pasted = std::find_if(design.titles.begin(), design.titles.end(),
                                         [&](const VideoTitle& title) { return title.id == item.id; });
        ASSERT_NE(pasted, design.titles.end());
        EXPECT_EQ(pasted->titleTrackID, QStringLiteral("C"));
    }
    EXPECT_EQ(titleTrack, QStringLiteral("C"));
    ASSERT_TRUE(selection);
    // Which of the pasted titles becomes the single selection is left open; it only has to be one
    // of them.
    EXPECT_TRUE(items.contains(*selection));
}

TEST_F(TimelineOverlayTracksTest, MovingIsRefusedAtTheEnds)
{
    make(threeLanes());
    TimelineOverlayTracks tracks(*state);
    EXPECT_FALSE(tracks.canMove(lane(QStringLiteral("A")), -1));
    EXPECT_TRUE(tracks.canMove(lane(QStringLiteral("A")), 1));
    EXPECT_FALSE(tracks.canMove(lane(QStringLiteral("C")), 1));
    tracks.move(lane(QStringLiteral("A")), 1);
    EXPECT_EQ(laneIDs(), (QStringList{"B", "A", "C"}));
}

TEST_F(TimelineOverlayTracksTest, DuplicateSelectsTheNewTrack)
{
    make(threeLanes());
    TimelineOverlayTracks tracks(*state);
    tracks.duplicate(lane(QStringLiteral("B")), VideoDestination::tikTok);
    ASSERT_TRUE(titleTrack);
    ASSERT_EQ(design.titleTracks.size(), 4);
    // The copy goes right behind its source: A, B, copy, C.
    EXPECT_EQ(design.titleTracks.at(2).id, *titleTrack);
    EXPECT_EQ(design.titleTracks.at(2).scope, QSet<VideoDestination>{VideoDestination::tikTok});
    // A lane the project does not have yields no new track, and the track selected by the first
    // duplicate is cleared instead of kept.
    tracks.duplicate(TitleTimelineLane{QStringLiteral("gone"), {}, {}}, std::nullopt);
    EXPECT_FALSE(titleTrack);
}

TEST_F(TimelineOverlayTracksTest, DeleteLaneWritesThreeTimesAndClearsOnlyItsOwnLane)
{
    // Deleting B clears the selected lane when it is B and keeps it when it is A; the clip
    // selections are cleared either way.
    for (const auto& [selected, kept] : {std::pair{"B", false}, std::pair{"A", true}}) {
        make(threeLanes());
        // Made anew in each round, after make, because it works on the state that make sets up.
        TimelineOverlayTracks tracks(*state);
        titleTrack = QString::fromLatin1(selected);
        // Title 10 is not on B, so its selection is cleared although the title itself survives.
        selection = Selection::title(uid(10));
        items = {Selection::title(uid(10))};
        writes = 0;
        tracks.deleteLane(lane(QStringLiteral("B")));
        EXPECT_EQ(writes, 3);
        EXPECT_EQ(laneIDs(), (QStringList{"A", "C"}));
        EXPECT_EQ(design.titles.size(), 2);
        EXPECT_EQ(titleTrack.has_value(), kept) << selected;
        EXPECT_FALSE(selection);
        EXPECT_TRUE(items.isEmpty());
    }
}

TEST_F(TimelineOverlayTracksTest, VisibilityAndGraphicsDeletion)
{
    VideoDesign project = threeLanes();
    project.graphics = {graphic(30, 0, 2)};
    project.graphicsTrackEffects = VideoVisualEffects();
    make(project);
    TimelineOverlayTracks tracks(*state);
    tracks.toggleVisibility(QStringLiteral("graphics"));
    EXPECT_TRUE(tracks.hidden(QStringLiteral("graphics")));
    selection = Selection::graphic(uid(30));
    // Hiding the row comes before this, so only the writes of the deletion are counted.
    writes = 0;
    tracks.deleteGraphics();
    // The graphics and their track effects go in a single write, so no state in between has one
    // without the other.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(design.graphics.isEmpty());
    EXPECT_FALSE(design.graphicsTrackEffects);
    // The hidden mark goes with the track; otherwise a graphics track made later would start out
    // hidden.
    EXPECT_FALSE(tracks.hidden(QStringLiteral("graphics")));
    EXPECT_FALSE(selection);
}

TEST_F(TimelineOverlayTracksTest, LaneEffectsMaterialiseTheTracksFirst)
{
    VideoDesign project;
    project.titles = {title(10, 0, 2)};
    make(project);
    TimelineOverlayTracks tracks(*state);
    ASSERT_FALSE(state->layout().overlayLayout.titleLanes.isEmpty());
    // The project has a title but no stored tracks, so this lane exists only in the layout. It is
    // copied to compare its id after the edit.
    const TitleTimelineLane implicit = state->layout().overlayLayout.titleLanes.first();
    ASSERT_TRUE(design.titleTracks.isEmpty());
    auto effects = tracks.laneEffects(implicit);
    EXPECT_EQ(effects.get(), VideoVisualEffects());
    VideoVisualEffects chain;
    chain.effectSlots.append(VideoEffectSlot(VideoEffectKind::blur));
    writes = 0;
    effects.set(chain);
    // One write to store the tracks and one to set the effects on the stored track.
    EXPECT_EQ(writes, 2);
    ASSERT_FALSE(design.titleTracks.isEmpty());
    EXPECT_EQ(design.titleTracks.first().id, implicit.id);
    EXPECT_EQ(design.titleTracks.first().effects, chain);
    // The binding was made before the track was stored and still finds it, because the stored
    // track takes over the id of the lane.
    EXPECT_EQ(effects.get(), chain);

    auto graphics = tracks.graphicsEffects();
    graphics.set(chain);
    EXPECT_EQ(design.graphicsTrackEffects, chain);
}

TEST_F(TimelineOverlayTracksTest, DroppedStylesRestyleTheLanesTitles)
{
    make(threeLanes());
    TimelineOverlayTracks tracks(*state);
    QSet<QUuid> styled;
    state->captionStyleDrop.parse = [](const QString& payload) {
        return payload == QStringLiteral("style:highlight") ? std::optional(CaptionStyle::highlight) : std::nullopt;
    };
    // This apply restyles the project's first title whatever the ids are; the test looks at the
    // ids it was handed, which must be those of the lane's titles.
    state->captionStyleDrop.apply = [&](VideoDesign& project, CaptionStyle style, const QSet<QUuid>& ids,
                                        const std::optional<QString>&) {
        styled = ids;
        project.titles.first().captionStyle = style;
    };
    writes = 0;
    // Refused are a payload that parse does not know, an empty drop, and a known style on a lane
    // that does not exist. None of them may write.
    EXPECT_FALSE(tracks.dropStyle(lane(QStringLiteral("B")), {QStringLiteral("hello")}));
    EXPECT_FALSE(tracks.dropStyle(lane(QStringLiteral("B")), {}));
    EXPECT_FALSE(tracks.dropStyle(TitleTimelineLane{QStringLiteral("gone"), {}, {}}, {QStringLiteral("style:highlight")}));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(tracks.dropStyle(lane(QStringLiteral("B")), {QStringLiteral("style:highlight")}));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(styled, QSet<QUuid>{uid(11)});
}

} // namespace
