/*
 * Drives movement recording from the start request to a kept, cancelled or failed take, with the
 * test setting the playhead instead of real playback. A start begins at once, waits as a pending
 * start until the pipeline has seen the latest design, or waits as a preparation for a preview
 * build. The fixture's helpers bring the session into these states; tests then raise an event and
 * compare design, undo steps, texts and controller calls. Preparation goes on only when turns()
 * runs the event loop, and open() makes a new session for each table row.
 */
#include "EditorSessionFixture.h"

#include "motion/MotionDesigns.h"

#include "motion/CreatorMotionKeyEditing.h"
#include "motion/CreatorMotionRecorder.h"

#include "support/FakeEditorSleep.h"

#include <QCoreApplication>

#include <functional>

using namespace motiontest;
using S = VideoTimelineSelection;

namespace {

const QString recorded = QStringLiteral("Movement recorded. Edit its points in Animation, or Undo the whole take.");
const QString nothingRecorded = QStringLiteral("No movement was recorded.");
// Unlike the two notices above, this sentence is expected in message(), as the reason for a failed
// preparation.
const QString projectChanged = QStringLiteral("The project changed while preparing movement recording.");

// Title 1 over 1...3 s without movement, clip 3 over 0...4 s, sound 5, and title 2 shorter than a frame.
VideoDesign takeProject(bool compositedMaster = false)
{
    VideoDesign design = project();
    // Title 2 lasts 0.01 s and serves only the test of a start that has no room for a frame.
    design.titles = {title(1, 1, 3), title(2, 3.5, 3.51)};
    design.clips = {clip(3, 0, 0, 4)};
    design.audio = {TimelineTestProject::sound(5, 0, 0, 4)};
    // One master effect is enough to make the previews render the overlays themselves. A title's
    // take then has to bypass the master, which costs a preview build at the start and usually
    // another one at the end.
    if (compositedMaster)
        design.masterVideoEffects.effectSlots.append(VideoEffectSlot(VideoEffectKind::colorControls));
    return design;
}

// Recording calls name their element by CreatorMotionItem, the selection uses
// VideoTimelineSelection; the ids must match for a take of the selected element.
const CreatorMotionItem titleItem = CreatorMotionItem::title(idNumber(1));
const CreatorMotionItem clipItem = CreatorMotionItem::video(idNumber(3));

} // namespace

// The editor's own movement recording on a recording controller, a fake scheduler and pauses that
// pass on the next turn of the event loop.
class EditorMotionTake : public EditorSessionFixture {
protected:
    void SetUp() override { open(takeProject()); }

    // Shows an editor of the design with built previews and title 1 selected.
    void open(const VideoDesign& design, const std::optional<S>& selected = S::title(idNumber(1)))
    {
        // Set before the session is made, so its pauses are the fake ones. The controller outlives
        // each session, so the error, busy and playing state of an earlier table row is wiped here
        // too.
        sleep = pauses;
        controller.m_error.reset();
        controller.m_busy = false;
        controller.m_playing = false;
        controller.prepareMakesBusy = false;
        makeSession(design);
        appearAndSettle();
        // Nothing is really built, so readiness and a player entry are put in by hand. A start is
        // refused without either of them; a null player is enough, since the entry only has to
        // exist.
        controller.m_ready = true;
        controller.m_players.insert(QStringLiteral("preview"), nullptr);
        session->setSelection(selected);
        // Comes last, so the log and the lists of seeks and overlay writes hold nothing from
        // setting up.
        controller.clear();
    }
    void turns(int count = 3)
    {
        // Several rounds, because work done in one turn can post more work for the next, such as a
        // pause that ends and is followed by another check of the build.
        for (int i = 0; i < count; ++i)
            QCoreApplication::processEvents();
    }
    // Needs a design with at least one output, since the optional is dereferenced without a check.
    QString profileID() const { return *session->editedProfileID(); }
    bool recording() const { return session->motionRecording(); }
    // Stronger than !recording(): tests use it to show that no pending start or preparation is
    // left behind either.
    bool idle() const { return !session->motionSessionBusy(); }
    // A take of title 1 running from the playhead at `time`.
    void recordTitle(double time = 1)
    {
        controller.setPosition(time);
        session->beginMotionRecording(titleItem);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(recording());
        controller.clear();
    }
    // A start that waits for a preview build the test ends.
    void prepareTitle()
    {
        // The needed refresh forces a build before the take, and prepareMakesBusy leaves the
        // controller busy after prepare(). The start therefore stays in preparation until
        // endBuild().
        controller.prepareMakesBusy = true;
        session->setPreviewRefreshNeeded(true);
        controller.setPosition(1.5);
        session->beginMotionRecording(titleItem);
        ASSERT_TRUE(session->preparingMotion());
    }
    void endBuild()
    {
        // Reports the end of the build; the waiting task notices it only after its pause, hence
        // the turns.
        controller.setBusy(false);
        turns();
    }
    CreatorMotionPose keyedPose(double time, const CreatorMotionItem& item = titleItem) const
    {
        // Reads the path from the project and not from the preview, so it shows what was really
        // saved.
        return CreatorMotionKeyEditing::pose(time, item, profileID(), session->design());
    }
    qsizetype undoSteps() const { return session->history().undoSnapshots().size(); }

    // One object for all sessions of a test: open() hands it over again without resetting its
    // count.
    std::shared_ptr<FakeEditorSleep> pauses = std::make_shared<FakeEditorSleep>(std::make_shared<FakeHostClock>());
};

TEST_F(EditorMotionTake, RefusedStartsChangeNothingAndSayNothing)
{
    struct Case {
        const char* name;
        // Captures the fixture and not the session, because open() replaces the session before
        // each row is arranged.
        std::function<void()> arrange;
        CreatorMotionItem item = titleItem;
        VideoDesign design = takeProject();
    };
    const QList<Case> cases{
        {"export running", [this] { session->setExporting(true); }},
        {"export queued", [this] { session->setExportQueued(true); }},
        {"import running", [this] { session->setImporting(true); }},
        {"preparing", [this] { session->setPreparingMotion(true); }},
        {"pending", [this] {
             // Names the clip while the test starts the title, so the comparison below would
             // reveal a refused start that overwrote the waiting one.
             session->setPendingMotionStart(VideoTimelineEditorSession::PendingMotionStart{clipItem, "x"});
         }},
        {"controller not ready", [this] { controller.m_ready = false; }},
        {"controller busy", [this] { controller.m_busy = true; }},
        {"no players", [this] { controller.m_players.clear(); }},
        {"element without a span", []  {}, CreatorMotionItem::title(idNumber(99))},
        {"no output profile", []  {}, titleItem, [] {
             // Without destinations there is no output whose movement could be recorded.
             VideoDesign design = takeProject();
             design.destinations.clear();
             return design;
         }()},
    };
    for (const Case& c : cases) {
        open(c.design);
        c.arrange();
        // Read after arrange(), because some rows set these states themselves; a refusal has to
        // leave them as it found them.
        const auto pending = session->pendingMotionStart();
        const bool preparing = session->preparingMotion();
        session->beginMotionRecording(c.item);
        EXPECT_FALSE(recording()) << c.name;
        EXPECT_EQ(session->preparingMotion(), preparing) << c.name;
        EXPECT_EQ(session->pendingMotionStart(), pending) << c.name;
        // Not even a pause is allowed: the refusal comes before anything touches playback.
        EXPECT_TRUE(controller.calls.isEmpty()) << c.name << ": " << controller.calls.join(", ").toStdString();
        EXPECT_FALSE(session->message()) << c.name;
        EXPECT_FALSE(session->notice()) << c.name;
    }
}

TEST_F(EditorMotionTake, AStartAtOnceBeginsAtThePlayheadInsideTheElementElseAtItsStart)
{
    struct Case {
        const char* name;
        double playhead;
        double start;
    };
    // The title's end is outside it, so a playhead at 3 s starts the take at 1 s, just like one
    // before the title.
    const QList<Case> cases{
        {"before the title", 0.5, 1},
        {"exactly at its end", 3, 1},
        {"inside it", 2, 2},
    };
    for (const Case& c : cases) {
        open(takeProject());
        // Tool, format, inspector and frame pose get values that the start has to change, so the
        // checks below cannot pass on defaults.
        session->setTool(EditorTool::blade);
        session->setEditingFormatID(profileID());
        session->setInspectorVisible(true);
        session->setFramePoseChanged(true);
        // A take needs a new token so that drags begun before it can be recognised as stale, as
        // the framing tests below show.
        const QUuid token = session->motionGestureToken();
        controller.setPosition(c.playhead);
        controller.clear();

        session->beginMotionRecording(titleItem);
        ASSERT_TRUE(recording()) << c.name;
        EXPECT_EQ(session->motion().takeStartTime(*session), c.start) << c.name;
        EXPECT_EQ(controller.seeks.first(), c.start) << c.name;
        // Old playback is paused before the seek, and playing starts last, once the take is set
        // up.
        EXPECT_EQ(controller.calls.first(), QStringLiteral("pause")) << c.name;
        EXPECT_EQ(controller.calls.last(), QStringLiteral("playAll")) << c.name;
        EXPECT_EQ(controller.count("prepare"), 0) << c.name;
        // Comparing the whole list also shows that the overlay mode was written once and not
        // toggled.
        EXPECT_EQ(controller.interactiveOverlayWrites, QList<bool>{true}) << c.name;
        EXPECT_TRUE(session->motionPlaybackStarted()) << c.name;
        EXPECT_EQ(session->tool(), EditorTool::select) << c.name;
        EXPECT_EQ(session->editingFormatID(), std::nullopt) << c.name;
        EXPECT_FALSE(session->inspectorVisible()) << c.name;
        EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::animation) << c.name;
        EXPECT_FALSE(session->framePoseChanged()) << c.name;
        EXPECT_FALSE(session->motionDraft()) << c.name << ": titles show no draft project during a take";
        EXPECT_NE(session->motionGestureToken(), token) << c.name;
        EXPECT_TRUE(session->motionSessionBusy()) << c.name;
    }
}

TEST_F(EditorMotionTake, AStartThatCannotBeginStaysIdleWithTheSentence)
{
    open(takeProject(), S::title(idNumber(2)));
    // Title 2 has a span and so passes the checks that refuse a start silently. The take itself
    // then fails, and this time the user gets a sentence.
    session->beginMotionRecording(CreatorMotionItem::title(idNumber(2)));
    EXPECT_TRUE(idle());
    EXPECT_EQ(session->message(), QStringLiteral("Leave at least one frame to record movement."));
    EXPECT_EQ(controller.count("playAll"), 0);
}

TEST_F(EditorMotionTake, AStartBeforeThePipelineRanWaitsAndResumesThroughAPreviewRebuild)
{
    session->setObservedDesign(VideoDesign()); // a change the pipeline has not processed yet
    controller.setPosition(2);
    controller.clear();
    session->beginMotionRecording(titleItem);
    // The pending start stores element and output, so that resuming can tell whether both are
    // still the ones being edited.
    ASSERT_EQ(session->pendingMotionStart(),
              (VideoTimelineEditorSession::PendingMotionStart{titleItem, profileID()}));
    // Pausing at once keeps the playhead at 2 s, where the resumed take has to begin.
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    EXPECT_FALSE(recording());

    // Still unprocessed: the start keeps waiting; a second start is refused.
    EXPECT_FALSE(session->resumePendingMotionRecording());
    EXPECT_TRUE(session->pendingMotionStart());
    session->beginMotionRecording(titleItem);
    EXPECT_EQ(controller.calls, QStringList{"pause"});

    // The pipeline processes an edit and resumes the start, which always rebuilds the previews.
    controller.prepareMakesBusy = true;
    controller.clear();
    // The edit makes the pipeline run, which takes the pending start and turns it into a
    // preparation within the same call.
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_FALSE(session->pendingMotionStart());
    EXPECT_TRUE(session->preparingMotion());
    EXPECT_EQ(controller.count("prepare"), 1);
    // The build already contains the edit, so the pipeline needs neither designChanged nor a
    // scheduled refresh, and either would disturb the build being waited for.
    EXPECT_EQ(controller.prepared.last(), session->design());
    EXPECT_EQ(controller.count("designChanged"), 0) << "the pipeline skipped its own refresh";
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_FALSE(session->motionBypassedMaster());

    turns();
    EXPECT_TRUE(session->preparingMotion()) << "waits while the build runs";
    // The task checks the build between pauses, so at least one pause must have been asked for
    // while the controller is busy.
    EXPECT_GE(pauses->count, 1);
    endBuild();
    EXPECT_TRUE(recording());
    EXPECT_FALSE(session->preparingMotion());
    EXPECT_FALSE(session->motionPreparationTask);
    // The start time is the playhead of the original request; waiting and rebuilding did not move
    // it.
    EXPECT_EQ(session->motion().takeStartTime(*session), 2);
}

TEST_F(EditorMotionTake, AResumedStartIsDroppedWhenItsElementOrOutputChanged)
{
    using Pending = VideoTimelineEditorSession::PendingMotionStart;
    struct Case {
        const char* name;
        S selection;
        Pending pending;
    };
    const QList<Case> cases{
        {"another element selected", S::video(idNumber(3)), {titleItem, {}}},
        {"another output", S::title(idNumber(1)), {titleItem, QStringLiteral("another")}},
        {"the element has no span", S::title(idNumber(99)), {CreatorMotionItem::title(idNumber(99)), {}}},
    };
    for (const Case& c : cases) {
        open(takeProject(), c.selection);
        // An empty profile in the table means the session's current output, which is known only
        // after open().
        Pending pending = c.pending;
        if (pending.profileID.isEmpty())
            pending.profileID = profileID();
        // Set directly, because a start through beginMotionRecording() would be checked at once,
        // and the element without a span could never become pending.
        session->setPendingMotionStart(pending);
        edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
        EXPECT_FALSE(session->pendingMotionStart()) << c.name;
        EXPECT_TRUE(idle()) << c.name;
        EXPECT_EQ(controller.count("prepare"), 0) << c.name;
        // No preparation shows the edit in this case, so the pipeline has to refresh the previews
        // itself. A resumed start expects zero such calls.
        EXPECT_EQ(controller.count("designChanged"), 1) << c.name << ": the pipeline refreshes as usual";
    }
}

TEST_F(EditorMotionTake, CompositedMasterEffectsPrepareThePreviewsWithOverlaysKeptOut)
{
    open(takeProject(true));
    // Makes sure the overlays are rendered into the previews at first, so that the false below is
    // the work of the start.
    ASSERT_TRUE(controller.renderOverlaysInPreview());
    controller.prepareMakesBusy = true;
    controller.setPosition(1.5);
    controller.clear();
    session->beginMotionRecording(titleItem);

    EXPECT_TRUE(session->preparingMotion());
    EXPECT_TRUE(session->motionBypassedMaster());
    EXPECT_FALSE(session->previewRefreshNeeded());
    EXPECT_FALSE(controller.renderOverlaysInPreview());
    // The seek precedes the build, so the previews are prepared with the playhead already at the
    // start of the take.
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "prepare"}));
    EXPECT_EQ(controller.prepared.last(), session->design());
    EXPECT_TRUE(session->motionPreparationTask);
    EXPECT_EQ(session->status().state, VideoTimelineEditorSession::EditorStatus::State::preparingMotion);

    endBuild();
    ASSERT_TRUE(recording());
    // The flag has to last through the take, because its end decides by it whether the previews
    // must be rebuilt with the master effects.
    EXPECT_TRUE(session->motionBypassedMaster());
    EXPECT_EQ(session->motion().takeStartTime(*session), 1.5);
}

TEST_F(EditorMotionTake, AFailedPreparationRestoresThePreviewsAndSaysWhy)
{
    struct Case {
        const char* name;
        // Runs while the build is still going, so the waiting task meets the new state when it
        // wakes up.
        std::function<void()> meanwhile;
        QString message;
        // Previews are rebuilt only for an editor that is shown. The hidden one cancels its build
        // and prepares nothing.
        int rebuilds;
    };
    const QList<Case> cases{
        {"the build failed", [this] {
             controller.m_ready = false;
             controller.m_error = QStringLiteral("The previews could not be built.");
         }, QStringLiteral("The previews could not be built."), 1},
        {"not ready without an error", [this] { controller.m_ready = false; }, projectChanged, 1},
        {"the editor was hidden", [this] { session->setEditorActive(false); }, projectChanged, 0},
    };
    for (const Case& c : cases) {
        open(takeProject());
        prepareTitle();
        c.meanwhile();
        // Lets the restoring rebuild finish at once; otherwise it would leave the controller busy
        // again.
        controller.prepareMakesBusy = false;
        controller.clear();
        endBuild();
        EXPECT_TRUE(idle()) << c.name;
        EXPECT_EQ(session->message(), c.message) << c.name;
        EXPECT_EQ(controller.count("cancel"), 1) << c.name;
        EXPECT_EQ(controller.count("prepare"), c.rebuilds) << c.name;
        EXPECT_FALSE(session->motionPreparationTask) << c.name;
    }
}

TEST_F(EditorMotionTake, AnAbortDuringPreparationCancelsTheBuildAndTheOldTaskChangesNothing)
{
    prepareTitle();
    // Each preparation has its own id. Stopping it replaces the id, so a task that wakes up later
    // sees that it no longer owns the start.
    const QUuid first = session->motionPreparationID();
    controller.clear();
    session->setSelection(S::video(idNumber(3)));
    EXPECT_TRUE(idle());
    EXPECT_NE(session->motionPreparationID(), first);
    ASSERT_GE(controller.calls.size(), 2);
    // The order matters: a cancel after the new prepare would stop the build that restores the
    // previews.
    EXPECT_LT(controller.calls.indexOf("cancel"), controller.calls.indexOf("prepare")) << "cancelled, then rebuilt at once";
    EXPECT_EQ(controller.count("prepare"), 1);

    // The old task wakes up now and must neither start a take nor report a failure.
    endBuild();
    EXPECT_FALSE(recording());
    EXPECT_FALSE(session->message());

    // A preparation whose id was replaced without a stop wakes and changes nothing either.
    open(takeProject());
    prepareTitle();
    session->setMotionPreparationID(QUuid::createUuid());
    endBuild();
    EXPECT_FALSE(recording());
    // The state stays as it was, because a task without the current id may not even clear the
    // preparing flag.
    EXPECT_TRUE(session->preparingMotion());
    EXPECT_FALSE(session->message());
}

TEST_F(EditorMotionTake, OverlayDragsAreClampedKeptAsOneUndoStepAndUndoneWhole)
{
    // Puts an earlier step into the history. The take must add exactly one more, and undoing it
    // must bring back this edited project and not the one before the edit.
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    const VideoDesign before = session->design();
    const qsizetype steps = undoSteps();
    recordTitle(1);

    controller.setPosition(1.1);
    session->recordMotionValue(CreatorMotionPose(0.3, 0, 1, 0), profileID(), titleItem);
    controller.setPosition(1.5);
    // Outside the limits in x and scale: 5 becomes 2 and 9 becomes 5, while y = -0.2 and the
    // rotation are within them and stay.
    session->recordMotionValue(CreatorMotionPose(5, -0.2, 9, 0), profileID(), titleItem);
    expectPose(session->motion().frameMotionPreview()->pose(), CreatorMotionPose(2, -0.2, 5, 0));
    EXPECT_EQ(session->design(), before) << "nothing is written during the take";

    session->handleTransport(EditorTransportCommand::step(1)); // a transport command keeps the take
    EXPECT_TRUE(idle());
    EXPECT_EQ(session->notice(), recorded);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(session->history().undoSnapshots().last(), before);
    // The kept path passes through both samples at the playhead times at which they were recorded.
    expectPose(keyedPose(1.1), CreatorMotionPose(0.3, 0, 1, 0));
    expectPose(keyedPose(1.5), CreatorMotionPose(2, -0.2, 5, 0));
    EXPECT_EQ(controller.interactiveOverlayWrites, QList<bool>{false});
    EXPECT_FALSE(session->motionPlaybackStarted());
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("updateVisuals")));
    // The step command is used up by ending the take; moving the playhead as well would be a
    // second effect of one key press.
    EXPECT_TRUE(controller.seeks.isEmpty()) << "the command did not step";

    session->onHistory(false);
    EXPECT_EQ(session->design(), before);
}

TEST_F(EditorMotionTake, APoseFromAnotherOutputIsClampedThenTurnedIntoTheTakesOwnSpace)
{
    recordTitle(1);
    const QString other = session->design().profiles().last().id();
    // The design must have a second output, or the conversion below would not be exercised.
    ASSERT_NE(other, profileID());
    const VideoDestination destination = *session->design().destination(other);
    // Refers to the take inside the recorder, so it is used only while the recording goes on.
    const CreatorMotionRecording& take = *session->motion().motionRecorder().take();
    const CreatorMotionPose given(-3, 0.4, 1.2, 400);
    // Clamping uses the limits of the output in which the pose was given, at 1.3 s, and the result
    // is converted afterwards. Converting first would measure the pose against limits of another
    // space.
    const CreatorMotionPose expected =
        take.activePose(take.limits(1.3, destination, titleItem, session->design()).clamped(given), destination,
                        titleItem);
    controller.setPosition(1.3);
    session->recordMotionValue(given, other, titleItem);
    expectPose(session->motion().motionRecorder().preview()->pose(), expected);
    // Given were x = -3 and a rotation of 400, so these bounds show that the limits also hold
    // after the conversion.
    EXPECT_LE(std::abs(expected.x), 2);
    EXPECT_LE(std::abs(expected.rotation), 360);
}

TEST_F(EditorMotionTake, AKeepThatFailsAbortsWithItsSentenceAndLeavesTheProject)
{
    struct Case {
        const char* name;
        bool compositedMaster;
        int rebuilds;
    };
    // A bypassed master leaves previews without their usual overlays, so even a failed keep has to
    // rebuild them once.
    const QList<Case> cases{
        {"previews as built", false, 0},
        {"master effects bypassed: rebuilt at once", true, 1},
    };
    for (const Case& c : cases) {
        open(takeProject(c.compositedMaster));
        const VideoDesign before = session->design();
        const qsizetype steps = undoSteps();
        controller.setPosition(1.2);
        session->beginMotionRecording(titleItem);
        // The controller is not busy after prepare() in this test, so the take with master effects
        // also starts without a turn of the event loop.
        ASSERT_TRUE(recording()) << c.name;
        controller.clear();
        session->finishMotionRecording(); // not one frame recorded yet
        EXPECT_TRUE(idle()) << c.name;
        // A keep that fails speaks through message(), and the notice stays empty. A take that ran
        // but has nothing to save uses the notice instead, as a later test shows.
        EXPECT_EQ(session->message(), QStringLiteral("Record at least one frame before keeping the take.")) << c.name;
        EXPECT_FALSE(session->notice()) << c.name;
        EXPECT_EQ(session->design(), before) << c.name;
        EXPECT_EQ(undoSteps(), steps) << c.name;
        EXPECT_EQ(controller.count("prepare"), c.rebuilds) << c.name;
    }
}

TEST_F(EditorMotionTake, AMovementControlFeedsTheTakesOwnPose)
{
    recordTitle(1);
    controller.setPosition(1.2);
    // Without an output and an element the pose already counts as the take's own, so it is used
    // without conversion.
    session->recordMotionValue(CreatorMotionPose(0.1, 0.1, 1.2, 15), std::nullopt, std::nullopt);
    expectPose(session->motion().motionRecorder().preview()->pose(), CreatorMotionPose(0.1, 0.1, 1.2, 15));
    session->finishMotionRecording();
    expectPose(keyedPose(1.2), CreatorMotionPose(0.1, 0.1, 1.2, 15));
}

TEST_F(EditorMotionTake, FramingHandlesFeedAClipTakeAndAStaleDragIsIgnored)
{
    open(takeProject(), S::video(idNumber(3)));
    const VideoDesign before = session->design();
    controller.setPosition(2);
    session->beginMotionRecording(clipItem);
    ASSERT_TRUE(recording());
    EXPECT_TRUE(session->motionDraft()) << "a clip's take shows a draft project";

    // The binding writes through the session on every set() and reads the shown framing back on
    // get(), just as the framing handles do.
    const FramingBinding framing = session->motionVideoBinding(session->design().clips[0], profileID());
    // Begins the hold under the token of the running take, which is why the drag below is allowed
    // to feed it.
    session->motionVideoTouch(true);
    controller.setPosition(2.2);
    // Starting from the shown framing leaves the fields that are not dragged at their current
    // values.
    VideoFraming dragged = framing.get();
    dragged.panX = 0.2;
    dragged.zoom = 1.5;
    framing.set(dragged);
    // Read back before anything is saved, so these values come from the take's draft.
    const VideoFraming shown = framing.get();
    EXPECT_NEAR(shown.panX, 0.2, 1e-9);
    EXPECT_NEAR(shown.zoom, 1.5, 1e-9);
    EXPECT_EQ(shown.reframeEnabled, false);

    // The take ends mid-drag: the rest of the drag is ignored and its release only ends the hold.
    controller.setPosition(2.4);
    session->finishMotionRecording();
    ASSERT_TRUE(idle());
    const VideoDesign kept = session->design();
    EXPECT_NE(kept, before);
    const qsizetype steps = undoSteps();
    const CreatorMotionPose pose = session->motion().previewedPose(*session);
    dragged.panX = 0.9;
    // The binding still belongs to the ended take. Accepting 0.9 here would turn the rest of the
    // drag into an unsaved frame pose.
    framing.set(dragged);
    EXPECT_FALSE(session->framePoseChanged());
    expectPose(session->motion().previewedPose(*session), pose);
    // Puts the hold back as if the finger were still down, so that the release has something to
    // end.
    session->setPreviewManipulating(true);
    session->motionVideoTouch(false);
    EXPECT_FALSE(session->previewManipulating());
    EXPECT_EQ(session->design(), kept);
    EXPECT_EQ(undoSteps(), steps);
    // panX and zoom are x and scale of the pose, so the drag at 2.2 s is kept as (0.2, 0, 1.5, 0).
    expectPose(keyedPose(2.2, clipItem), CreatorMotionPose(0.2, 0, 1.5, 0));
}

TEST_F(EditorMotionTake, AnEmptyTakeAddsNoUndoStepAndSaysSo)
{
    struct Case {
        const char* name;
        bool compositedMaster;
        int rebuilds;
    };
    const QList<Case> cases{
        {"previews as built", false, 0},
        {"master effects bypassed: rebuilt at once", true, 1},
    };
    for (const Case& c : cases) {
        open(takeProject(c.compositedMaster));
        edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
        // In touch mode an untouched element records nothing. The playhead moves from 1.2 to 1.8
        // s, so frames pass, yet there is no movement to save.
        session->setMotionMode(CreatorMotionRecordingMode::touch);
        const VideoDesign before = session->design();
        const qsizetype steps = undoSteps();
        controller.setPosition(1.2);
        session->beginMotionRecording(titleItem);
        turns();
        ASSERT_TRUE(recording()) << c.name;
        controller.setPosition(1.8);
        controller.clear();
        session->finishMotionRecording();

        EXPECT_TRUE(idle()) << c.name;
        EXPECT_EQ(session->notice(), nothingRecorded) << c.name;
        EXPECT_EQ(session->design(), before) << c.name;
        // The earlier edit stays the newest step; an empty step on top would make the next Undo
        // appear to do nothing.
        EXPECT_EQ(undoSteps(), steps) << c.name << ": an Undo now still reverts the earlier edit";
        EXPECT_EQ(controller.count("prepare"), c.rebuilds) << c.name;
        // Nothing is committed, so no pipeline run would come to carry out a postponed restore.
        // The bypassed row therefore rebuilds at once.
        EXPECT_FALSE(session->restoreMotionAfterCommit()) << c.name;
        // Overlays go back into the rendered previews only where the master effects had put them
        // there.
        EXPECT_EQ(controller.renderOverlaysInPreview(), c.compositedMaster) << c.name;
    }
}

TEST_F(EditorMotionTake, AKeptTakeThatBypassedTheMasterRebuildsWithTheNextProcessedChange)
{
    open(takeProject(true));
    controller.setPosition(1.2);
    session->beginMotionRecording(titleItem);
    turns();
    ASSERT_TRUE(recording());
    controller.setPosition(1.4);
    session->recordMotionValue(CreatorMotionPose(0.4, 0, 1, 0), profileID(), titleItem);
    controller.clear();
    // Saving changes the design, and the pipeline takes over the postponed restore. One build then
    // serves both the new path and the return of the master effects.
    session->finishMotionRecording();
    EXPECT_EQ(session->notice(), recorded);
    EXPECT_FALSE(session->restoreMotionAfterCommit()) << "the pipeline took it";
    EXPECT_EQ(controller.count("prepare"), 1);
    EXPECT_EQ(controller.prepared.last(), session->design());
    // The build is already done, so no delayed refresh may remain that would repeat it.
    EXPECT_EQ(scheduler.pending(), 0);
}

TEST_F(EditorMotionTake, TouchGrabsAndReleasesFeedTheTakeAndAFailingOneAborts)
{
    session->setMotionMode(CreatorMotionRecordingMode::touch);
    recordTitle(1);
    controller.setPosition(1.2);
    session->motionTouch(true);
    EXPECT_TRUE(session->previewManipulating());
    EXPECT_TRUE(recording()) << "holding the element keeps playback and the take going";
    // A pause would end the take, so grabbing the element during a recording must not stop
    // playback.
    EXPECT_TRUE(controller.playing());
    session->recordMotionValue(CreatorMotionPose(0.25, 0, 1, 0), profileID(), titleItem);
    controller.setPosition(1.4);
    session->motionTouch(false);
    EXPECT_FALSE(session->previewManipulating());
    session->finishMotionRecording();
    EXPECT_EQ(session->notice(), recorded);
    // No sample was taken at 1.3 s. The pose holds there because the grab lasted from 1.2 to 1.4 s
    // with one value.
    expectPose(keyedPose(1.3), CreatorMotionPose(0.25, 0, 1, 0));

    for (const bool touching : {true, false}) {
        open(takeProject());
        session->setMotionMode(CreatorMotionRecordingMode::touch);
        recordTitle(2);
        // Set opposite to the coming event, so the check below shows that the hold is updated even
        // though the take aborts.
        session->setPreviewManipulating(!touching);
        // Written to the field directly, without the reaction of setPosition(), which would end
        // the take before the touch could meet the wrong time.
        controller.m_position = 1.5; // behind the take
        const VideoDesign before = session->design();
        session->motionTouch(touching);
        EXPECT_TRUE(idle()) << touching;
        EXPECT_EQ(session->message(),
                  QStringLiteral("Movement recording needs forward playback and finite position, scale and rotation "
                                 "values."))
            << touching;
        EXPECT_EQ(session->previewManipulating(), touching);
        EXPECT_EQ(session->design(), before);
    }
}

TEST_F(EditorMotionTake, AbortsRestoreThePreviewsAsTheTakeLeftThem)
{
    struct Case {
        const char* name;
        bool compositedMaster;
        // Without restoring, the abort builds nothing; the flags are still reset, so the next
        // build includes the overlays again.
        bool restore;
        int rebuilds;
    };
    const QList<Case> cases{
        {"built previews, restored", false, true, 0},
        {"bypassed master, restored", true, true, 1},
        {"bypassed master, not restored", true, false, 0},
    };
    for (const Case& c : cases) {
        open(takeProject(c.compositedMaster));
        controller.setPosition(1.2);
        session->beginMotionRecording(titleItem);
        turns();
        ASSERT_TRUE(recording()) << c.name;
        const VideoDesign before = session->design();
        controller.clear();
        EXPECT_TRUE(session->abortMotionRecording(c.restore)) << c.name;
        EXPECT_TRUE(idle()) << c.name;
        EXPECT_EQ(session->design(), before) << c.name;
        EXPECT_EQ(controller.count("prepare"), c.rebuilds) << c.name;
        EXPECT_TRUE(controller.calls.contains(QStringLiteral("updateVisuals"))) << c.name;
        EXPECT_EQ(controller.interactiveOverlayWrites, QList<bool>{false}) << c.name;
        EXPECT_EQ(controller.renderOverlaysInPreview(), c.compositedMaster) << c.name;
        EXPECT_FALSE(session->motionBypassedMaster()) << c.name;
        // The return value tells whether there was anything to abort, so a second call is harmless
        // and reports false.
        EXPECT_FALSE(session->abortMotionRecording(c.restore)) << c.name << ": nothing left to abort";
    }
}

TEST_F(EditorMotionTake, AProjectChangeCancelsARunningOrPreparedTakeWithoutRestoring)
{
    for (const bool preparing : {false, true}) {
        open(takeProject());
        if (preparing)
            prepareTitle();
        else
            recordTitle(1.5);
        // From here on a build would end at once, so a wrongly started one cannot hide behind a
        // busy controller.
        controller.prepareMakesBusy = false;
        controller.clear();
        // The edit wins over the take: it stays in the project with its own undo step, and the
        // recorded movement is dropped.
        edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
        EXPECT_TRUE(idle()) << preparing;
        EXPECT_EQ(session->notice(), QStringLiteral("Movement take canceled because the project changed."));
        EXPECT_EQ(session->design().clips[0].opacity, 0.5) << preparing;
        EXPECT_EQ(session->history().undoSnapshots().size(), 1) << preparing << ": the edit is recorded";
        EXPECT_EQ(controller.count("prepare"), 0) << preparing << ": the debounced refresh follows";
        // A prepared take has a build under way that must be cancelled; a running one has none.
        EXPECT_EQ(controller.count("cancel"), preparing ? 1 : 0) << preparing;
        endBuild();
        EXPECT_FALSE(recording()) << preparing;
    }
}

TEST_F(EditorMotionTake, ResettingRemovesTheMovementAsOneUndoStep)
{
    VideoDesign design = takeProject();
    design.titles[0].motionPath = Keys{key(0, 0.1), key(1, 0.3)};
    open(design);
    // Read back from the session, so the later comparisons use exactly what it holds.
    design = session->design();
    ASSERT_FALSE(session->motion().motionKeys(*session).isEmpty());
    session->resetMotionRecording();
    EXPECT_TRUE(session->motion().motionKeys(*session).isEmpty());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(session->history().undoSnapshots().last(), design);
    EXPECT_FALSE(session->framePoseChanged());

    session->onHistory(false);
    EXPECT_EQ(session->design(), design);
    recordTitle(1);
    session->resetMotionRecording();
    // The title has its two keys again after the undo, so a reset that went through during the
    // take would show here.
    EXPECT_EQ(session->design(), design) << "nothing while a take runs";
}

// The rows of the flow's state table that end movement work, for each state they apply to.
TEST_F(EditorMotionTake, EventsEndPendingPreparedAndRunningTakes)
{
    enum class From { pending, preparing, recording };
    struct Case {
        const char* name;
        From from;
        std::function<void()> event;
        std::optional<QString> notice = std::nullopt; // a kept take's notice
        // A row with neither text expects the work to end silently, as when the user cancels or
        // selects something else.
        std::optional<QString> message = std::nullopt;
    };
    // The lambdas look up the session when they are called, so they act on the one that open()
    // made for the row.
    const auto selectOther = [this] { session->setSelection(S::video(idNumber(3))); };
    const auto otherOutput = [this] {
        session->setProfileID(session->design().profiles().last().id());
    };
    const auto undo = [this] { session->onHistory(false); };
    const auto failure = [this] { controller.setError(QStringLiteral("Playback failed.")); };
    const QString failed = QStringLiteral("Playback failed.");
    const QList<Case> cases{
        {"pending: another element", From::pending, selectOther},
        {"pending: another output", From::pending, otherOutput},
        {"pending: undo", From::pending, undo},
        {"pending: controller error", From::pending, failure, std::nullopt, failed},
        {"preparing: another element", From::preparing, selectOther},
        {"preparing: another output", From::preparing, otherOutput},
        {"preparing: undo", From::preparing, undo},
        {"preparing: controller error", From::preparing, failure, std::nullopt, failed},
        {"recording: end time", From::recording, [this] { controller.setPosition(3); }, recorded},
        {"recording: playback stopped", From::recording,
         [this] { controller.setPlaying(false); }, recorded},
        {"recording: Stop & keep", From::recording, [this] { session->triggerStatusAction(0); },
         recorded},
        {"recording: play button", From::recording, [this] { session->playOrPause(); }, recorded},
        {"recording: Cancel take", From::recording, [this] { session->triggerStatusAction(1); }},
        {"recording: controller error", From::recording, failure, std::nullopt, failed},
        {"recording: playhead behind the take", From::recording,
         [this] { controller.setPosition(1.2); }, std::nullopt,
         QStringLiteral("Movement recording needs forward playback and finite position, scale and rotation values.")},
        {"recording: stopped while a build runs", From::recording,
         [this] {
             // Busy is set on the field, so only the stop is announced. Playback that stops
             // because of a build is no deliberate end, and the take is dropped without a notice.
             controller.m_busy = true;
             controller.setPlaying(false);
         }},
        {"recording: another element", From::recording, selectOther},
        {"recording: another output", From::recording, otherOutput},
        {"recording: undo", From::recording, undo},
        {"recording: editor closes", From::recording, [this] { session->disappear(); }},
    };
    for (const Case& c : cases) {
        open(takeProject());
        // Gives Undo something to revert. In the undo rows the event may only end the movement
        // work, so this edit has to survive.
        edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
        switch (c.from) {
        case From::pending:
            // An observed design that differs from the current one makes the start wait for the
            // pipeline.
            session->setObservedDesign(VideoDesign());
            controller.setPosition(1.5);
            session->beginMotionRecording(titleItem);
            ASSERT_TRUE(session->pendingMotionStart()) << c.name;
            break;
        case From::preparing:
            prepareTitle();
            break;
        case From::recording:
            recordTitle(1.5);
            // Lets the take run from 1.5 to 1.7 s. Without a recorded frame the rows that keep it
            // would fail with a message.
            controller.setPosition(1.7);
            break;
        }
        // Taken after the state is set up and right before the event, so a difference can come
        // only from the event.
        const VideoDesign before = session->design();
        const qsizetype steps = undoSteps();
        c.event();
        EXPECT_TRUE(idle()) << c.name;
        EXPECT_EQ(session->notice(), c.notice) << c.name;
        EXPECT_EQ(session->message(), c.message) << c.name;
        if (c.notice) {
            EXPECT_EQ(undoSteps(), steps + 1) << c.name;
        } else {
            EXPECT_EQ(session->design(), before) << c.name << ": nothing is undone or kept";
            EXPECT_EQ(undoSteps(), steps) << c.name;
        }
        // Releases a preparation that may still be waiting, to prove that the event really ended
        // it.
        endBuild();
        EXPECT_FALSE(recording()) << c.name << ": no take starts late";
    }
}

TEST_F(EditorMotionTake, AFramingDragBegunBeforeATakeStartedDoesNotFeedIt)
{
    open(takeProject(), S::video(idNumber(3)));
    session->openCreativeWorkspace(CreatorEditingWorkspace::animation);
    controller.setPosition(2);
    // Made before the take exists, so both the binding and the grab below belong to the earlier
    // token.
    const FramingBinding framing = session->motionVideoBinding(session->design().clips[0], profileID());
    session->motionVideoTouch(true); // frame by frame, under the old token
    // Only the hold flag is cleared; the drag itself is not released and goes on under its old
    // token.
    session->setPreviewManipulating(false);
    session->beginMotionRecording(clipItem);
    ASSERT_TRUE(recording());
    const CreatorMotionPose pose = session->motion().motionRecorder().preview()->pose();

    controller.setPosition(2.2);
    VideoFraming dragged = framing.get();
    dragged.panX = 0.6;
    framing.set(dragged);
    // The drag to 0.6 must not reach the recorder, so its pose stays what it was when the take
    // began.
    expectPose(session->motion().motionRecorder().preview()->pose(), pose);
    session->setPreviewManipulating(true);
    session->motionVideoTouch(false);
    EXPECT_FALSE(session->previewManipulating());
    EXPECT_TRUE(recording()) << "the stale release neither saves nor releases the take";
    // The stale release still cleans up its own gesture, so the next grab starts fresh.
    EXPECT_EQ(session->videoMotionGesture(), std::nullopt);
}

TEST_F(EditorMotionTake, UndoAndRedoShowThePoseOfThePathThatComesBack)
{
    controller.setPosition(1.5);
    // Reads the pose at 1.5 s again, so the value kept for the comparison is that of the path and
    // not an older preview.
    session->refreshFrameMotion();
    const CreatorMotionPose before = session->motion().previewedPose(*session);
    session->changePreviewPose(CreatorMotionPose(0.8, -0.3, 2, 0));
    session->saveFramePose();
    // Taken from the saved project, so the preview is compared with the real path and not with the
    // pose that was asked for.
    const CreatorMotionPose posed = keyedPose(1.5);
    expectPose(session->motion().previewedPose(*session), posed);

    session->onHistory(false);
    // The playhead has not moved, so undo itself must read the pose again from the path that came
    // back; redo, called with true, does the same below.
    expectPose(session->motion().previewedPose(*session), before);
    EXPECT_FALSE(session->framePoseChanged());
    session->onHistory(true);
    expectPose(session->motion().previewedPose(*session), posed);
}
