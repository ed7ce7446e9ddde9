#include "RecordingSessionFixture.h"

#include "controller/VideoTimelineEditorQueries.h"

#include <algorithm>

using namespace TimelineTestProject;
using VideoTimelineEditorQueries::trackKey;
using S = VideoTimelineSelection;

namespace {

const QUuid topVideo = uid(50);

// The primary tracks plus a second video track, which the timeline shows on top.
VideoDesign threeTracks()
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    design.tracks.insert(1, VideoTimelineTrack(topVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.graphics.append(graphic(8, 0, 1));
    design.audio.append(sound(9, 0, 0, 2));
    design.titles.append(title(7, 1, 2));
    return design;
}

} // namespace

class EditorSelection : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        start(threeTracks());
        session->setKeyboardModifiers([this] { return modifiers; });
    }

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(EditorSelection, ShiftClickPicksTheHeadersShownBetweenTheClickedOnes)
{
    const QString top = trackKey(topVideo);
    const QString primary = trackKey(VideoTimelineTrack::primaryVideoID);
    const QString audio = trackKey(VideoTimelineTrack::primaryAudioID);
    session->setSelection(S::video(uid(1)));
    session->setTimelineSelection({S::video(uid(1))});
    session->setExpandedViewer(true);

    session->selectTrackHeader(top);
    const QUuid firstReveal = session->inspectorRevealID();
    modifiers = Qt::ShiftModifier;
    session->selectTrackHeader(audio);

    // The video track listed last in the project sits on top, so the range runs through the primary one.
    EXPECT_EQ(session->selectedTrackKeys(), (QSet<QString>{top, primary, audio}));
    EXPECT_EQ(session->trackSelectionAnchor(), top);
    EXPECT_EQ(session->selectedTrackID(), VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(session->overlayTrackID(), std::nullopt);
    EXPECT_FALSE(session->selection());
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_FALSE(session->expandedViewer());
    EXPECT_NE(session->inspectorRevealID(), firstReveal);

    // Ctrl toggles the clicked key off; the first remaining header in display order takes the focus.
    modifiers = Qt::ControlModifier;
    session->selectTrackHeader(audio);
    EXPECT_EQ(session->selectedTrackKeys(), (QSet<QString>{top, primary}));
    EXPECT_EQ(session->selectedTrackID(), topVideo);
}

TEST_F(EditorSelection, OverlayAndLowerCaseHeaderKeys)
{
    session->selectTrackHeader(QStringLiteral("graphics"));
    EXPECT_EQ(session->overlayTrackID(), QStringLiteral("graphics"));
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);

    session->selectTrackHeader(trackKey(topVideo).toLower());
    EXPECT_EQ(session->selectedTrackID(), topVideo);
    EXPECT_EQ(session->overlayTrackID(), std::nullopt);

    // Toggling the only key off leaves no focus at all.
    modifiers = Qt::ControlModifier;
    session->selectTrackHeader(trackKey(topVideo).toLower());
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);
    EXPECT_EQ(session->overlayTrackID(), std::nullopt);
}

TEST_F(EditorSelection, SelectingBringsTheItemIntoTheInspectorOnceUnlessForced)
{
    session->setSelectedTrackKeys({QStringLiteral("graphics")});
    session->setSelection(S::audio(uid(9)));
    EXPECT_EQ(session->inspectorClip(), S::audio(uid(9)));
    EXPECT_EQ(session->inspectorPage(), QStringLiteral("Edit"));
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_TRUE(session->selectedTrackKeys().isEmpty());
    ASSERT_TRUE(session->selectedAudio());
    EXPECT_EQ(session->selectedAudio()->id, uid(9));
    EXPECT_FALSE(session->selectedVideo());

    const QUuid reveal = session->inspectorRevealID();
    session->inspectRegion(S::audio(uid(9)), false);
    EXPECT_EQ(session->inspectorRevealID(), reveal) << "the same item without force";
    session->setRegionSelection(S::audio(uid(9)));
    EXPECT_NE(session->inspectorRevealID(), reveal) << "the timeline forces a reveal";

    // An item that no longer exists is not inspected.
    session->inspectRegion(S::video(uid(77)), true);
    EXPECT_EQ(session->inspectorClip(), S::audio(uid(9)));
}

TEST_F(EditorSelection, RevealDuringADragWaitsForItsEndAndIsDroppedForAnotherSelection)
{
    session->setPreviewManipulating(true);
    session->setSelection(S::video(uid(1)));
    EXPECT_EQ(session->pendingInspectorReveal(), S::video(uid(1)));
    EXPECT_FALSE(session->inspectorVisible());

    session->setPreviewRefreshNeeded(true);
    session->setPreviewManipulating(false);
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_EQ(session->pendingInspectorReveal(), std::nullopt);
    EXPECT_EQ(scheduler.pending(), 1) << "the end of a drag schedules a refresh";

    session->setInspectorVisible(false);
    session->setPreviewManipulating(true);
    session->setPendingInspectorReveal(S::title(uid(7)));
    session->setPreviewManipulating(false);
    EXPECT_FALSE(session->inspectorVisible());
    EXPECT_EQ(session->pendingInspectorReveal(), std::nullopt);
    EXPECT_EQ(scheduler.pending(), 1) << "scheduled again in every case";
}

TEST_F(EditorSelection, TitleScopedToAnotherFormatSwitchesTheOutputAndItsTab)
{
    VideoDesign design = threeTracks();
    design.destinations.append(VideoDestination::youtube);
    design.titles.first().destinationScope = QSet<VideoDestination>{VideoDestination::youtube};
    start(design);
    const std::optional<VideoOutputProfile> before = session->profile();
    ASSERT_TRUE(before);
    ASSERT_FALSE(before->destinations.contains(VideoDestination::youtube));

    session->setSelection(S::title(uid(7)));

    const QList<VideoOutputProfile> profiles = design.profiles();
    const auto wide = std::find_if(profiles.begin(), profiles.end(), [](const VideoOutputProfile& profile) {
        return profile.destinations.contains(VideoDestination::youtube);
    });
    ASSERT_NE(wide, profiles.end());
    EXPECT_EQ(session->profileID(), wide->id());
    QString groupID;
    for (const VideoPreviewGroup& group : design.previewGroups()) {
        if (group.destinations.contains(VideoDestination::youtube))
            groupID = group.id();
    }
    EXPECT_EQ(session->previewDestinations().value(groupID), VideoDestination::youtube);
    ASSERT_TRUE(session->selectedTitle());
    EXPECT_EQ(session->selectedTitle()->id, uid(7));
}

TEST_F(EditorSelection, TransformToolFramesTheLastClipUnderThePlayheadElseTheFirst)
{
    VideoDesign design = threeTracks();
    design.clips << clip(2, 1, 2) << clip(3, 6, 1);
    start(design);
    const std::optional<VideoOutputProfile> output = session->profile();
    ASSERT_TRUE(output);

    controller.setPosition(1.5);
    session->setTool(EditorTool::transform);
    EXPECT_EQ(session->tool(), EditorTool::select);
    EXPECT_EQ(session->editingFormatID(), output->id());
    EXPECT_EQ(session->profileID(), output->id());
    EXPECT_EQ(session->selection(), S::video(uid(2)));
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));

    // A selected clip stays; with none under the playhead the first clip is framed.
    controller.setPosition(5);
    session->setTool(EditorTool::hand);
    EXPECT_EQ(session->selection(), S::video(uid(2)));
    session->setSelection(S::title(uid(7)));
    session->setTool(EditorTool::transform);
    EXPECT_EQ(session->selection(), S::video(uid(1)));

    session->setTool(EditorTool::blade);
    EXPECT_EQ(session->editingFormatID(), std::nullopt);
}

TEST_F(EditorSelection, SelectionChangeAbortsATakeThatDoesNotMoveTheNewSelection)
{
    struct Case {
        const char* name;
        bool preparing;
        std::optional<CreatorMotionItem> pending;
        bool recording;
        std::optional<S> selected;
        bool aborts;
    };
    const CreatorMotionItem clipItem = CreatorMotionItem::video(uid(1));
    const QList<Case> cases{
        {"preparing, any selection", true, std::nullopt, false, S::video(uid(1)), true},
        {"waiting, its element", false, clipItem, false, S::video(uid(1)), false},
        {"waiting, another element", false, clipItem, false, S::title(uid(7)), true},
        {"waiting, no selection", false, clipItem, false, std::nullopt, true},
        {"recording, its element", false, std::nullopt, true, S::video(uid(1)), false},
        {"recording, another element", false, std::nullopt, true, S::graphic(uid(8)), true},
    };
    for (const Case& c : cases) {
        session->setSelection(S::audio(uid(9)));
        log.clear();
        session->setPreparingMotion(c.preparing);
        session->setPendingMotionStart(c.pending ? std::optional(VideoTimelineEditorSession::PendingMotionStart{
                                                       *c.pending, QStringLiteral("shared")})
                                                 : std::nullopt);
        recordingMotion->take = c.recording;
        recordingMotion->items = {clipItem};
        session->setSelection(c.selected);
        EXPECT_EQ(log.contains(QStringLiteral("abort(restore)")), c.aborts) << c.name;
        session->setPreparingMotion(false);
        session->setPendingMotionStart(std::nullopt);
        recordingMotion->take = false;
    }
}

TEST_F(EditorSelection, ViewerFocusWaitsForTheCaptionTimingWindow)
{
    session->syncViewerFocus();
    EXPECT_EQ(controller.count(QStringLiteral("setGuidedReferencePreview")), 1);
    captionTiming->visible = true;
    session->syncViewerFocus();
    EXPECT_EQ(controller.count(QStringLiteral("setGuidedReferencePreview")), 1);
}

TEST_F(EditorSelection, DerivedValuesFollowTheProject)
{
    session->setSelectedTrackID(topVideo);
    ASSERT_TRUE(session->selectedTrack());
    EXPECT_EQ(session->selectedTrack()->id, topVideo);
    session->setSelection(S::graphic(uid(8)));
    ASSERT_TRUE(session->selectedGraphic());
    EXPECT_EQ(session->selectedMotionItem(), CreatorMotionItem::graphic(uid(8)));
    EXPECT_EQ(session->titleID(), std::nullopt);

    edit([](VideoDesign& design) { design.graphics.clear(); });
    EXPECT_FALSE(session->selectedGraphic()) << "a deleted item reads as nothing";

    VideoDesign bare;
    bare.tracks.append(VideoTimelineTrack(topVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    makeSession(bare);
    EXPECT_FALSE(session->hasContent());
}
