/*
 * Checks how the session steers motion editing: recorded takes, the pose of a single frame, keys
 * on the motion path, linked titles, mask edits and the framing bindings. Tests set the take,
 * keys, range and limits on recordingMotion by hand, then move the controller or call the session,
 * and compare the log of motion calls that results. The same pose change has two destinations:
 * during a take it is logged as "record", otherwise it becomes the frame pose and is logged as
 * "draft". Controller calls are recorded separately from that log.
 */
#include "RecordingSessionFixture.h"

#include "model/CreatorMotionPose.h"

using namespace TimelineTestProject;
using S = VideoTimelineSelection;

class EditorMotionActions : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        VideoDesign design = initialDesign();
        // Two titles, so that grouping has a pair to link.
        design.titles.append(title(7, 1, 2));
        design.titles.append(title(8, 2, 3));
        start(design);
    }
    // A take that records, with playback already started.
    void recordWithPlayback()
    {
        // The take has to exist before playback starts, so that the session notes the playback as
        // belonging to it. What the start itself records is then cleared, leaving the log to the
        // step under test.
        recordingMotion->take = true;
        controller.setPlaying(true);
        log.clear();
        controller.clear();
    }
};

TEST_F(EditorMotionActions, PlayheadMovesDriveTheTakeAndItsEnd)
{
    recordingMotion->take = true;
    // Position 1 lies before this end and gives an advance and a draft; position 3 reaches it, so
    // the advance is followed by the finish and no draft.
    recordingMotion->takeEnd = 3;
    controller.setPosition(1);
    controller.setPosition(3);
    EXPECT_EQ(log, (QStringList{"advance(1)", "draft", "advance(3)", "finish"}));

    log.clear();
    recordingMotion->take = true;
    // When advancing fails, the take is aborted with the earlier state restored, and the reason
    // given here becomes the session's message.
    recordingMotion->advanceFailure = QStringLiteral("The path has too many keys.");
    controller.setPosition(1.5);
    EXPECT_EQ(log, (QStringList{"advance(1.5)", "abort(restore)"}));
    EXPECT_EQ(session->message(), QStringLiteral("The path has too many keys."));

    // Outside a take the frame pose follows the playhead, except during a preview drag.
    log.clear();
    controller.setPosition(2);
    // The total is still 1, so none of the playhead moves during the two takes refreshed the frame
    // pose.
    EXPECT_EQ(recordingMotion->frameRefreshes, 1);
    session->setPreviewManipulating(true);
    controller.setPosition(2.5);
    EXPECT_EQ(recordingMotion->frameRefreshes, 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(EditorMotionActions, StoppingPlaybackFinishesOnlyAReadyIdleTake)
{
    struct Case {
        const char* name;
        bool busy;
        bool ready;
        std::optional<QString> error;
        QStringList log;
    };
    const QList<Case> cases{
        {"ready and idle", false, true, std::nullopt, {"finish"}},
        {"preview build still busy", true, true, std::nullopt, {"abort(restore)"}},
        {"not ready", false, false, std::nullopt, {"abort(restore)"}},
        {"playback error", false, true, QStringLiteral("Playback stopped."), {"abort(restore)"}},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case left. The ready flag needs no reset, as each case sets it
        // before its stop.
        controller.setBusy(false);
        controller.m_error.reset();
        session->setMessage(std::nullopt);
        recordWithPlayback();
        EXPECT_TRUE(session->motionPlaybackStarted()) << c.name;
        // All conditions must be in place before playback stops, because they are judged at that
        // moment. Readiness and the error are assigned to the fields directly: going through
        // setError would be an event of its own and could abort the take before the stop.
        controller.setBusy(c.busy);
        controller.m_ready = c.ready;
        controller.m_error = c.error;
        controller.setPlaying(false);
        EXPECT_EQ(log, c.log) << c.name;
        // Aborting alone shows no message; one appears in the case that carries an error.
        EXPECT_EQ(session->message(), c.error) << c.name;
    }
}

TEST_F(EditorMotionActions, AStopBeforePlaybackBeganLeavesTheTake)
{
    // Playback is already on when the take appears, and the flag is lowered explicitly, as while a
    // take still waits for its own playback. The stop then belongs to the earlier playback and
    // must not end the take.
    controller.setPlaying(true);
    recordingMotion->take = true;
    session->setMotionPlaybackStarted(false);
    controller.setPlaying(false);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(recordingMotion->take);
}

TEST_F(EditorMotionActions, AControllerErrorAbortsABusyTakeAndShowsIt)
{
    controller.setError(QStringLiteral("Nothing to show."));
    EXPECT_TRUE(log.isEmpty()) << "no take: nothing to abort";
    EXPECT_EQ(session->message(), std::nullopt);

    // Takes the first error away, so that the next one arrives as a fresh change.
    controller.setError(std::nullopt);
    // No take is set here: preparing one is enough for an error to count.
    session->setPreparingMotion(true);
    controller.setError(QStringLiteral("The previews could not be built."));
    EXPECT_EQ(log, QStringList{"abort(restore)"});
    EXPECT_FALSE(session->preparingMotion()) << "the preparation is dropped";
    EXPECT_EQ(session->message(), QStringLiteral("The previews could not be built."));
}

TEST_F(EditorMotionActions, FrameButtonsSaveAnUnsavedPoseBeforeStepping)
{
    controller.setPosition(1);
    controller.clear();
    // The pose belongs to the frame under the playhead, so it has to be saved before the step
    // leaves that frame.
    session->setFramePoseChanged(true);
    session->stepMotionFrame(1);
    EXPECT_EQ(log, QStringList{"save"});
    ASSERT_EQ(controller.seeks.size(), 1);
    // At 30 frames a second, position 1 is frame 30; one step forward is 31/30 s and one back
    // 29/30 s.
    EXPECT_DOUBLE_EQ(controller.seeks.first(), 31.0 / 30);

    log.clear();
    controller.clear();
    controller.setPosition(1);
    // The changed flag is not raised again after the first step, so this step finds nothing to
    // save.
    session->stepMotionFrame(-1);
    EXPECT_TRUE(log.isEmpty()) << "a saved pose only steps";
    ASSERT_EQ(controller.seeks.size(), 1);
    EXPECT_DOUBLE_EQ(controller.seeks.first(), 29.0 / 30);

    controller.clear();
    session->setFramePoseChanged(true);
    session->setPreparingMotion(true);
    session->stepMotionFrame(1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(controller.seeks.isEmpty()) << "nothing while a take is prepared";

    // The preparation is still under way here: it blocks stepping but not saving directly.
    session->saveFramePose();
    EXPECT_EQ(log, QStringList{"save"});
}

TEST_F(EditorMotionActions, KeyStripAndPathKeysSeekToTheKeyTime)
{
    session->seekMotionKey(1.25);
    // The order is part of the check: playback pauses first, then the playhead moves.
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    EXPECT_EQ(controller.seeks, QList<double>{1.25});

    recordingMotion->keys = {TitleMotionKeyframe{.fraction = 0}, TitleMotionKeyframe{.fraction = 0.25}};
    controller.clear();
    session->selectMotionPathKey(1);
    EXPECT_TRUE(controller.calls.isEmpty()) << "no range: no seek";
    // Fractions are measured along this range: key 1 at 0.25 lies at 2 + 0.25 × (6 − 2) = 3 s.
    recordingMotion->range = EditorMotion::Range{2, 6};
    // With two keys, index 2 is the first one past the end and −1 lies before the start.
    session->selectMotionPathKey(2);
    session->selectMotionPathKey(-1);
    EXPECT_TRUE(controller.calls.isEmpty()) << "an index outside the keys";
    session->selectMotionPathKey(1);
    EXPECT_EQ(controller.seeks, QList<double>{3});
}

TEST_F(EditorMotionActions, DraggingAPathKeyPublishesValidPosesAndSavesAtTheEnd)
{
    recordingMotion->keys = {TitleMotionKeyframe{.fraction = 0.5}};
    recordingMotion->range = EditorMotion::Range{2, 4};
    // Both scale bounds are 1, which pins the scale: the dragged 2 is published as 1, while
    // position and rotation pass unchanged.
    recordingMotion->limits = CreatorMotionLimits{.scale = {1, 1}};

    // The second argument tells whether the drag ends with this call. The key at 0.5 of the range
    // 2 to 4 puts the playhead at 3 s.
    session->dragMotionPathKey(0, false, CreatorMotionPose(0.5, 0.1, 2, 10));
    EXPECT_EQ(controller.seeks, QList<double>{3});
    EXPECT_TRUE(session->previewManipulating());
    EXPECT_EQ(recordingMotion->pose, CreatorMotionPose(0.5, 0.1, 1, 10)) << "clamped to the limits";
    EXPECT_TRUE(session->framePoseChanged());
    EXPECT_EQ(log, QStringList{"draft"});

    // An out-of-range pose still seeks and, at the end, saves the pose at that frame.
    log.clear();
    controller.clear();
    session->dragMotionPathKey(0, true, CreatorMotionPose(9, 0, 1, 0));
    EXPECT_EQ(controller.seeks, QList<double>{3});
    // The rejected pose is not clamped into range; the one from the previous drag step stays and
    // is what gets saved.
    EXPECT_EQ(recordingMotion->pose, CreatorMotionPose(0.5, 0.1, 1, 10));
    EXPECT_EQ(log, QStringList{"save"});
    EXPECT_FALSE(session->previewManipulating());

    log.clear();
    session->dragMotionPathKey(1, true, CreatorMotionPose());
    EXPECT_TRUE(log.isEmpty()) << "an index outside the keys";
}

TEST_F(EditorMotionActions, PoseChangesOverThePreviewIgnoreInvalidPoses)
{
    // A scale of 0.01 is outside the accepted range, and the whole pose is dropped rather than
    // adjusted.
    session->changePreviewPose(CreatorMotionPose(0, 0, 0.01, 0));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(session->framePoseChanged());

    session->changePreviewPose(CreatorMotionPose(0.2, -0.3, 1.5, 45));
    EXPECT_EQ(recordingMotion->pose, CreatorMotionPose(0.2, -0.3, 1.5, 45)) << "no limits: as given";
    EXPECT_TRUE(session->framePoseChanged());
    EXPECT_EQ(log, QStringList{"draft"});
}

TEST_F(EditorMotionActions, PoseChangesDuringATakeFeedTheTakeInTheEditedOutput)
{
    session->setSelection(S::title(uid(7)));
    recordWithPlayback();
    // During a take even a pose outside the ranges goes to the take, which holds its own limits.
    session->changePreviewPose(CreatorMotionPose(0, 0, 2.5, 400));
    // The entry shows the scale as it was given, 2.5, with the id of the edited output; no draft
    // appears beside it.
    EXPECT_EQ(log, QStringList{QStringLiteral("record(2.5, %1)").arg(*session->editedProfileID())});
    EXPECT_FALSE(session->framePoseChanged());
    EXPECT_EQ(recordingMotion->pose, CreatorMotionPose()) << "the frame pose is left alone";
}

TEST_F(EditorMotionActions, TitleGroupingLinksTheSelectionAndUngroupClearsIt)
{
    session->setTimelineSelection({S::title(uid(7)), S::title(uid(8))});
    session->groupSelectedTitles();
    // Both titles get their link in a single write, so they cannot be stored half grouped.
    ASSERT_EQ(writes, 1);
    const std::optional<QUuid> group = binding->value().titles[0].pieceLinkID;
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(binding->value().titles[1].pieceLinkID, group);

    // The selection is set to title 8, yet title 7 loses its link as well: ungrouping works on the
    // whole group.
    session->setSelection(S::title(uid(8)));
    session->ungroupTitlePieces();
    EXPECT_EQ(binding->value().titles[0].pieceLinkID, std::nullopt);
    EXPECT_EQ(binding->value().titles[1].pieceLinkID, std::nullopt);
}

TEST_F(EditorMotionActions, AMaskEditRebuildsThePreviewsOnceAtItsEnd)
{
    session->setPreviewRefreshNeeded(true);
    session->schedulePreviewRefresh();
    ASSERT_EQ(scheduler.pending(), 1);
    controller.clear();
    session->maskEditingChanged(true);
    EXPECT_TRUE(session->previewManipulating());
    // Any number of pauses is accepted but no other call; the next line rules out an empty list,
    // which would satisfy this one too.
    EXPECT_EQ(controller.calls.count(QStringLiteral("pause")), controller.calls.size());
    EXPECT_FALSE(controller.calls.isEmpty());
    EXPECT_EQ(scheduler.pending(), 0);

    session->maskEditingChanged(false);
    EXPECT_FALSE(session->previewManipulating());
    // The refresh cancelled at the start is scheduled again when editing ends, once for the whole
    // edit.
    EXPECT_EQ(scheduler.pending(), 1);
}

TEST_F(EditorMotionActions, TheFramingBindingWritesThroughItsSource)
{
    QList<QString> applied;
    // The profile is captured by value because the reference passed in may be gone by the time the
    // setter runs; the list outlives the binding's use and is captured by reference.
    session->setFrameBindingSource([&](const QUuid&, const QString& profile) {
        return FramingBinding{[] { return VideoFraming(); },
                              [&, profile](const VideoFraming&) { applied.append(profile); }};
    });
    session->frameBinding(uid(1), QStringLiteral("vertical")).set(VideoFraming());
    EXPECT_EQ(applied, QList<QString>{"vertical"});
}

TEST_F(EditorMotionActions, TheMovementFramingBindingShowsAndFeedsThePose)
{
    QList<VideoFraming> applied;
    session->setFrameBindingSource([&](const QUuid&, const QString&) {
        return FramingBinding{[] { return VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0); },
                              [&](const VideoFraming& framing) { applied.append(framing); }};
    });
    const VideoClip clip = binding->value().clips.first();
    // The binding is made before the pose is set, so reading it has to fetch the pose at that
    // moment and not keep an earlier one.
    const FramingBinding framing = session->motionVideoBinding(clip, QStringLiteral("vertical"));

    // Reads carry the pose being edited in place of the pan, zoom and rotation.
    recordingMotion->pose = CreatorMotionPose(0.2, -0.1, 1.5, 30);
    const VideoFraming shown = framing.get();
    EXPECT_EQ(CreatorMotionPose(shown.panX, shown.panY, shown.zoom, shown.rotation), recordingMotion->pose);
    EXPECT_EQ(shown.reframeEnabled, false);

    // Writes become the frame pose, clamped to the limits, and never reach the framing itself.
    recordingMotion->limits = CreatorMotionLimits{.scale = {1, 1}};
    // Starts from the shown framing and changes two values. The rest comes back as it was, pan
    // −0.1 and rotation 30, while zoom 2 is cut to 1 by the limits.
    VideoFraming dragged = shown;
    dragged.panX = 0.4;
    dragged.zoom = 2;
    framing.set(dragged);
    EXPECT_EQ(recordingMotion->pose, CreatorMotionPose(0.4, -0.1, 1, 30));
    EXPECT_TRUE(session->framePoseChanged());
    EXPECT_EQ(log, QStringList{"draft"});
    EXPECT_TRUE(applied.isEmpty());

    // During a take they feed it; a drag begun in a take that has ended is dropped.
    log.clear();
    recordingMotion->take = true;
    framing.set(dragged);
    // The take receives the zoom already limited to 1, along with the output this binding was made
    // for.
    EXPECT_EQ(log, QStringList{"record(1, vertical)"});
    // The drag begins while the take runs and stays tied to it. Once the take is gone, later
    // writes of the same drag must not turn into edits of the frame pose.
    session->motionVideoTouch(true);
    recordingMotion->take = false;
    log.clear();
    framing.set(dragged);
    EXPECT_TRUE(log.isEmpty());
    session->motionVideoTouch(false);
    EXPECT_TRUE(log.isEmpty()) << "the ended take's drag saves nothing";
    EXPECT_FALSE(session->previewManipulating());
    // Releasing also forgets the drag, so the next one starts without a tie to the old take.
    EXPECT_EQ(session->videoMotionGesture(), std::nullopt);
}

TEST_F(EditorMotionActions, MovementTouchesPauseAndSaveThePoseInTheAnimationWorkspace)
{
    session->openCreativeWorkspace(CreatorEditingWorkspace::animation);
    controller.clear();
    session->motionVideoTouch(true);
    EXPECT_TRUE(session->previewManipulating());
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));
    // Stands for a pose change between touch and release; it gives the release something to save.
    session->setFramePoseChanged(true);
    log.clear();
    session->motionVideoTouch(false);
    EXPECT_EQ(log, QStringList{"save"});
    EXPECT_FALSE(session->previewManipulating());
}

// A plain test without the fixture, as the origin is worked out from the design passed in and
// needs no session.
TEST(EditorMotionOrigin, PathKeysStartFromTheElementsPlacement)
{
    using namespace TimelineTestProject;
    VideoDesign design = EditorSessionFixture::initialDesign();
    VideoTitle placed = title(7, 0, 2);
    VideoTextLayout layout;
    layout.x = 0.3;
    layout.y = 0.7;
    // Title 7 has a layout for "vertical" and no other output, and title 8 has none, so both ways
    // of falling back are covered.
    placed.layouts.insert(QStringLiteral("vertical"), layout);
    design.titles = {placed, title(8, 0, 2)};
    // The qualified name is needed: the new variable is already in scope in its own initializer
    // and hides the function of the same name.
    VideoGraphic graphic = TimelineTestProject::graphic(9, 0, 2);
    design.graphics = {graphic};
    struct Case {
        const char* name;
        CreatorMotionItem item;
        QString profileID;
        Geometry::Point origin;
    };
    // The kind of item picks the fallback, not whether it was found: a missing title still gets
    // the text default (0.5, 0.2), while graphics and clips start from the centre (0.5, 0.5).
    const QList<Case> cases{
        {"the title's own layout", CreatorMotionItem::title(uid(7)), QStringLiteral("vertical"), {0.3, 0.7}},
        {"another output: the default text layout", CreatorMotionItem::title(uid(7)), QStringLiteral("wide"), {0.5, 0.2}},
        {"no layouts", CreatorMotionItem::title(uid(8)), QStringLiteral("vertical"), {0.5, 0.2}},
        {"a missing title", CreatorMotionItem::title(uid(99)), QStringLiteral("vertical"), {0.5, 0.2}},
        {"a graphic", CreatorMotionItem::graphic(uid(9)), QStringLiteral("vertical"), {0.5, 0.5}},
        {"a clip", CreatorMotionItem::video(uid(1)), QStringLiteral("vertical"), {0.5, 0.5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoTimelineEditorSession::motionOrigin(design, c.item, c.profileID), c.origin) << c.name;
}
