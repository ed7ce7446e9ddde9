/*
 * Checks what the editor session does once the project changes: it passes linked attributes on,
 * records an undo step, and either updates the previews in place or schedules a rebuild. A test
 * settles the session, sets how the controller or the motion recorder will answer, and sends a
 * change through edit(). Scheduled builds wait in the test scheduler until fireAll() runs them, so
 * a pending request can be examined before prepare is called. Controller and motion calls are
 * recorded by name and compared as lists or counts, so calls made earlier must not be mixed up
 * with those under test.
 */
#include "EditorSessionFixture.h"
#include "RecordingEditorMotion.h"

#include "base/EditorTextBuffers.h"
#include "base/StoredJson.h"

#include <chrono>

using namespace TimelineTestProject;
using namespace std::chrono_literals;

namespace {

// Three clips of one file whose attributes are linked.
VideoDesign linkedProject()
{
    VideoDesign design;
    // The clips start at 0, 5 and 10 seconds and last 4 each. The shared group ID links them, so a
    // change to the first must reach the other two.
    for (int n : {1, 2, 3}) {
        VideoClip take = clip(n, (n - 1) * 5, 4);
        take.source.path = QStringLiteral("/media/take.mov");
        take.attributeGroupID = uid(50);
        design.clips.append(take);
    }
    return design;
}

VideoDesign withTitle()
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    design.titles.append(title(7, 1, 2));
    return design;
}

} // namespace

class EditorPipeline : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        // Set before the fixture's SetUp(), so that the session made there already has the
        // recorder.
        motion = recordingMotion;
        EditorSessionFixture::SetUp();
    }

    // The write counter is reset after the session has settled, so a test counts just the writes
    // of its own edits.
    void useDesign(const VideoDesign& design)
    {
        makeSession(design);
        appearAndSettle();
        writes = 0;
    }

    // Must stay above recordingMotion: members are built in the order they are declared, and the
    // recorder is given this list to write to.
    QStringList log;
    std::shared_ptr<RecordingEditorMotion> recordingMotion = std::make_shared<RecordingEditorMotion>(log);
};

TEST_F(EditorPipeline, LinkedCascadeWritesTwiceAndLeavesOneUndoStep)
{
    const VideoDesign start = linkedProject();
    useDesign(start);

    // One edit gives two writes, because the session itself copies the brightness to the other
    // clips of the group. Both belong to one undo step, so a single undo has to restore all three
    // clips.
    edit([](VideoDesign& design) { design.clips[0].videoEffects.brightness = 0.3; });

    EXPECT_EQ(writes, 2) << "the change, then its cascade";
    EXPECT_EQ(binding->value().clips[1].videoEffects.brightness, 0.3);
    EXPECT_EQ(binding->value().clips[2].videoEffects.brightness, 0.3);
    EXPECT_EQ(session->history().undoSnapshots().size(), 1);
    EXPECT_EQ(session->observedDesign(), binding->value());

    session->restoreHistory(false);
    EXPECT_EQ(binding->value(), start);
    EXPECT_FALSE(session->history().canUndo());
}

TEST_F(EditorPipeline, HidingAPreviewAloneNeverSchedulesARebuild)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.hiddenPreviewProfiles.insert(QStringLiteral("9:16")); });

    // The controller still hears of the change once, but nothing is marked stale and no build is
    // scheduled.
    EXPECT_EQ(controller.count("designChanged"), 1);
    EXPECT_FALSE(session->previewRefreshNeeded());
    EXPECT_EQ(scheduler.pending(), 0);
}

// A title change re-configures only while overlays are drawn over the players, the length stays
// and no build runs.
struct OverlayCase {
    const char* name;
    bool composited;
    bool busy;
    bool longer;
    // The expected outcome: true when each edit leads to configure and nothing else, false when it
    // leads to designChanged.
    bool configureOnly;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorPipelineOverlay : public EditorPipeline, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(EditorPipelineOverlay, TitleDragReconfiguresOnlyWhenNothingElseChanges)
{
    const OverlayCase& c = GetParam();
    useDesign(withTitle());
    controller.overlaysComposited = c.composited;

    // Three steps of one drag: the title starts at 1.1, 1.2 and 1.3 and ends at 2.1, 2.2 and 2.3.
    // In the longer case it ends at 6.1 to 6.3, which makes the project grow.
    for (int step = 1; step <= 3; ++step) {
        controller.setBusy(c.busy); // a rebuild cancels the build
        edit([&](VideoDesign& design) {
            design.titles[0].start = 1 + 0.1 * step;
            design.titles[0].end = (c.longer ? 6 : 2) + 0.1 * step;
        });
    }

    // The whole call list is compared, so one extra call of another kind during the drag fails the
    // test.
    if (c.configureOnly) {
        EXPECT_EQ(controller.calls, QStringList(3, QStringLiteral("configure")));
    } else {
        EXPECT_EQ(controller.count("configure"), 0);
        EXPECT_EQ(controller.count("designChanged"), 3);
    }
    // A rebuild can be no more than pending here, as the test does not fire the scheduler.
    EXPECT_EQ(controller.count("prepare"), 0);
}

// Each of the last three cases breaks one condition of the first, so a failure points to the
// condition concerned. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, EditorPipelineOverlay,
                         ::testing::Values(OverlayCase{"Drawn", false, false, false, true},
                                           OverlayCase{"Composited", true, false, false, false},
                                           OverlayCase{"Building", false, true, false, false},
                                           OverlayCase{"Longer", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The live updates are tried in order; the first that succeeds ends the chain.
struct LiveCase {
    const char* name;
    bool visuals;
    bool switches;
    bool sourceAudio;
    QStringList calls;
};

void PrintTo(const LiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorPipelineLive : public EditorPipeline, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(EditorPipelineLive, LiveUpdatesRunInOrderBeforeARebuild)
{
    const LiveCase& c = GetParam();
    appearAndSettle();
    // A build is made pending before the edit, so the test can tell whether a live update drops
    // it.
    session->setPreviewRefreshNeeded(true);
    session->schedulePreviewRefresh();
    ASSERT_EQ(scheduler.pending(), 1);
    controller.visualsLive = c.visuals;
    controller.audioSwitchesLive = c.switches;
    controller.sourceAudioLive = c.sourceAudio;

    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });

    EXPECT_EQ(controller.calls, c.calls);
    const bool live = c.visuals || c.switches || c.sourceAudio;
    EXPECT_EQ(session->previewRefreshNeeded(), !live);
    EXPECT_EQ(scheduler.pending(), live ? 0 : 1)
        << "a live update drops the pending build; a rebuild schedules a new one";
}

// AudioSwitches would let the source audio update succeed as well; its absence from the expected
// calls shows that the chain stops at the first success. In Rebuild all three are tried before
// designChanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorPipelineLive,
    ::testing::Values(LiveCase{"Visuals", true, false, false, {"updateVisuals"}},
                      LiveCase{"AudioSwitches", false, true, true, {"updateVisuals", "updateAudioSwitches"}},
                      LiveCase{"SourceAudio", false, false, true,
                               {"updateVisuals", "updateAudioSwitches", "updateSourceAudio"}},
                      LiveCase{"Rebuild", false, false, false,
                               {"updateVisuals", "updateAudioSwitches", "updateSourceAudio", "designChanged"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorPipeline, RebuildCancelsABusyPreviewBuildButNeverAnExport)
{
    appearAndSettle();
    // This build was started for the design before the edit, so the edit has to cancel it. Its
    // replacement waits in the scheduler until fireAll().
    controller.setBusy(true);
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_EQ(controller.count("cancel"), 1);
    EXPECT_FALSE(controller.busy());
    EXPECT_EQ(scheduler.fireAll(), 1);
    EXPECT_EQ(controller.count("prepare"), 1) << "one new build follows";

    // The recorded calls are cleared, and the busy state now belongs to an export. The edit must
    // leave that running and just mark the previews stale.
    controller.clear();
    session->setExporting(true);
    controller.setBusy(true);
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.25; });
    EXPECT_EQ(controller.count("cancel"), 0);
    EXPECT_TRUE(session->previewRefreshNeeded());
    EXPECT_EQ(scheduler.pending(), 0) << "no refresh while the export runs";
}

TEST_F(EditorPipeline, AChangeDuringATakeAbortsItWithANotice)
{
    appearAndSettle();
    recordingMotion->take = true;
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });

    // The abort has to be the first thing the motion object is asked to do for this change.
    EXPECT_EQ(log.first(), QStringLiteral("abort"));
    EXPECT_EQ(session->notice(), QStringLiteral("Movement take canceled because the project changed."));
    EXPECT_EQ(session->history().undoSnapshots().size(), 1) << "the change itself goes on";
}

TEST_F(EditorPipeline, TwoRebuildEditsGiveOneBuildAfterTheSecond)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    // The 0.3 seconds are shorter than the 550 ms delay, so the first request is still waiting
    // when the second edit stops it. The new request waits the full 550 ms, not the 250 ms that
    // were left, and its build gets the second opacity, 0.4.
    clock.advance(0.3);
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.4; });

    ASSERT_EQ(scheduler.entries.size(), 2);
    EXPECT_TRUE(scheduler.entries[0]->stopped);
    EXPECT_EQ(scheduler.entries[1]->delay, 550ms);
    EXPECT_EQ(scheduler.fireAll(), 1);
    ASSERT_EQ(controller.prepared.size(), 1);
    EXPECT_EQ(controller.prepared[0].clips[0].opacity, 0.4);
    EXPECT_FALSE(session->previewRefreshNeeded());
}

// Each state refuses the request and leaves the previews marked stale.
struct BlockCase {
    const char* name;
    // Takes both objects because a running take is a state of the recorder, while the other cases
    // act on the session.
    std::function<void(VideoTimelineEditorSession&, RecordingEditorMotion&)> block;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorRefreshBlocked : public EditorPipeline, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(EditorRefreshBlocked, RefusedRequestKeepsThePreviewsStale)
{
    appearAndSettle();
    // Marked stale before the block is applied, so the last check can show that a refusal does not
    // clear the mark.
    session->setPreviewRefreshNeeded(true);
    GetParam().block(*session, *recordingMotion);
    session->schedulePreviewRefresh();
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_TRUE(session->previewRefreshNeeded());
}

INSTANTIATE_TEST_SUITE_P(
    States, EditorRefreshBlocked,
    ::testing::Values(
        BlockCase{"Inactive", [](auto& s, auto&) { s.setEditorActive(false); }},
        BlockCase{"Importing", [](auto& s, auto&) { s.setImporting(true); }},
        BlockCase{"ExportQueued", [](auto& s, auto&) { s.setExportQueued(true); }},
        BlockCase{"Exporting", [](auto& s, auto&) { s.setExporting(true); }},
        BlockCase{"Voiceover", [](auto& s, auto&) { s.setVoiceVisible(true); }},
        BlockCase{"Dragging", [](auto& s, auto&) { s.setPreviewManipulating(true); }},
        BlockCase{"PreparingTake", [](auto& s, auto&) { s.setPreparingMotion(true); }},
        BlockCase{"WaitingTake",
                  [](auto& s, auto&) {
                      s.setPendingMotionStart(VideoTimelineEditorSession::PendingMotionStart{
                          CreatorMotionItem::video(uid(1)), QStringLiteral("9:16")});
                  }},
        BlockCase{"Take", [](auto&, auto& m) { m.take = true; }},
        BlockCase{"NoContent", [](auto& s, auto&) { s.designBinding().write(VideoDesign{}); }},
        BlockCase{"NoOutput",
                  [](auto& s, auto&) {
                      // The clips stay in the project here, so the missing destinations alone must
                      // stop the refresh.
                      VideoDesign design = s.design();
                      design.destinations.clear();
                      s.designBinding().write(design);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A change made while a state blocks the refresh is built once, after the state ends.
struct UnblockCase {
    const char* name;
    std::function<void(VideoTimelineEditorSession&, bool)> set;
};

void PrintTo(const UnblockCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorRefreshUnblocked : public EditorPipeline, public ::testing::WithParamInterface<UnblockCase> {};

TEST_P(EditorRefreshUnblocked, EndOfTheStateSchedulesAgain)
{
    appearAndSettle();
    GetParam().set(*session, true);
    // The state is already set, so this edit schedules nothing and fireAll() returns 0. The stale
    // mark carries the need for a build over to the moment the state ends.
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_EQ(scheduler.fireAll(), 0);
    EXPECT_TRUE(session->previewRefreshNeeded());

    // Leaving the state is enough to schedule the build: the test makes no second edit or request,
    // and the delay starts in full.
    GetParam().set(*session, false);
    EXPECT_EQ(scheduler.entries.last()->delay, 550ms);
    EXPECT_EQ(scheduler.fireAll(), 1);
    EXPECT_EQ(controller.count("prepare"), 1);
}

INSTANTIATE_TEST_SUITE_P(States, EditorRefreshUnblocked,
                         ::testing::Values(UnblockCase{"Drag", [](auto& s, bool on) { s.setPreviewManipulating(on); }},
                                           UnblockCase{"Import", [](auto& s, bool on) { s.setImporting(on); }},
                                           UnblockCase{"Voiceover", [](auto& s, bool on) { s.setVoiceVisible(on); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorPipeline, FiredRefreshRechecksTheStateAndKeepsThePreviewsStale)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    // Set after the edit, so that the rebuild step does not cancel it. The request does fire,
    // which is why fireAll() returns 1, but the check made at that moment refuses the build.
    controller.setBusy(true);
    EXPECT_EQ(scheduler.fireAll(), 1);
    EXPECT_EQ(controller.count("prepare"), 0);
    EXPECT_TRUE(session->previewRefreshNeeded());

    session->schedulePreviewRefresh();
    session->cancelScheduledRefresh();
    EXPECT_EQ(scheduler.fireAll(), 0) << "a cancelled request never runs";
}

TEST_F(EditorPipeline, UndoAndRedoAreRefusedWhileLocked)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    const VideoDesign edited = binding->value();
    const QList<std::function<void(bool)>> locks{[this](bool on) { session->setExporting(on); },
                                                 [this](bool on) { session->setExportQueued(on); },
                                                 [this](bool on) { session->setImporting(on); }};
    // Each lock is tried alone. The undo that works after the loop shows that the refusals did not
    // use up the step.
    for (const auto& lock : locks) {
        lock(true);
        session->onHistory(false);
        EXPECT_EQ(binding->value(), edited);
        lock(false);
    }
    session->onHistory(false);
    EXPECT_EQ(binding->value().clips[0].opacity, 1);
    session->onHistory(true);
    EXPECT_EQ(binding->value(), edited);
}

TEST_F(EditorPipeline, UndoCommitsPendingTextFirstAndUndoesIt)
{
    useDesign(withTitle());
    edit([](VideoDesign& design) { design.titles[0].text = QStringLiteral("Hello"); });
    clock.advance(5);
    const QUuid buffer = QUuid::createUuid();
    // Plays a text field whose typing is not yet written. onHistory() runs the registered commits
    // first, which makes "Hello world" the newest step, and then undoes that step, so "Hello"
    // comes back and not the title's first text.
    EditorTextBuffers::commits().insert(buffer, [this] {
        edit([](VideoDesign& design) { design.titles[0].text = QStringLiteral("Hello world"); });
    });

    session->onHistory(false);
    // The registry is reached through a static call and the callback holds this, so it must be
    // taken out before the fixture goes away.
    EditorTextBuffers::commits().remove(buffer);

    EXPECT_EQ(binding->value().titles[0].text, QStringLiteral("Hello")) << "the typing is undone";
    EXPECT_TRUE(session->history().canRedo());
}

TEST_F(EditorPipeline, UnseenEditIsRecordedBeforeTheUndo)
{
    appearAndSettle();
    // A value the pipeline has not accepted, as when a write arrives while it is being handled.
    session->setObservedDesign(binding->value());
    VideoDesign unseen = binding->value();
    unseen.clips[0].opacity = 0.2;
    // Cuts the session off from the binding, so the next write leaves the observed design at its
    // old value.
    QObject::disconnect(binding.get(), &VideoDesignBinding::changed, session.get(), nullptr);
    binding->write(unseen);
    // From here a change updates the observed design and nothing else, so the step for opacity 0.2
    // has to come from restoreHistory() itself. Unless it stores that value before going back,
    // redo cannot return to it.
    QObject::connect(binding.get(), &VideoDesignBinding::changed, session.get(),
                     [this] { session->setObservedDesign(binding->value()); });

    session->restoreHistory(false);
    EXPECT_EQ(binding->value().clips[0].opacity, 1);
    EXPECT_EQ(session->history().redoSnapshots().last().clips[0].opacity, 0.2);
}

TEST_F(EditorPipeline, UndoThatRemovesTheSelectedItemClearsOnlyThePrimarySelection)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.clips.append(clip(2, 4, 2)); });
    const auto added = VideoTimelineSelection::video(uid(2));
    // Both selections name the added clip before the undo removes it. Afterwards selection() is
    // empty, but timelineSelection() still holds the ID of a clip that is no longer in the
    // project, so code that reads the set must expect such IDs.
    session->setSelection(added);
    session->setTimelineSelection({added});

    session->onHistory(false);
    EXPECT_EQ(binding->value().clips.size(), 1);
    EXPECT_FALSE(session->selection());
    EXPECT_EQ(session->timelineSelection(), QSet<VideoTimelineSelection>{added});
    EXPECT_GE(controller.count("pause"), 1);
    EXPECT_EQ(session->history().undoSnapshots().size(), 0) << "the replay is not recorded again";
}

TEST_F(EditorPipeline, UndoKeyDuringATakeAbortsItWithThePreviewRestored)
{
    appearAndSettle();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    // Runs the pending build first, so that nothing is stale or waiting when the take begins and
    // the last checks speak for the abort alone.
    scheduler.fireAll();
    recordingMotion->take = true;
    log.clear();

    controller.clear();
    session->onHistory(false);
    EXPECT_EQ(log, QStringList{"abort(restore)"});
    EXPECT_EQ(binding->value().clips[0].opacity, 0.5) << "nothing is undone";
    // The take ran on the built previews: they show the project again live, with no rebuild.
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("updateVisuals")));
    EXPECT_EQ(controller.count("prepare"), 0);
    EXPECT_FALSE(session->previewRefreshNeeded());
    EXPECT_EQ(scheduler.pending(), 0);
}

TEST_F(EditorPipeline, WaitingTakeAndCommittedTakeEndTheRun)
{
    appearAndSettle();
    // The recorder now answers that a waiting take has started on this change. The run ends there,
    // after the undo step is recorded and before any controller call.
    recordingMotion->resumeStarts = true;
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_TRUE(controller.calls.isEmpty()) << "a take that started owns the previews";
    EXPECT_EQ(session->history().undoSnapshots().size(), 1);

    recordingMotion->resumeStarts = false;
    // With this flag set, the next change calls prepare at once, without the scheduler or a try at
    // live updates, and clears both the flag and the stale mark.
    session->setRestoreMotionAfterCommit(true);
    session->setPreviewRefreshNeeded(true);
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.4; });
    EXPECT_EQ(controller.calls, QStringList{"prepare"});
    EXPECT_FALSE(session->restoreMotionAfterCommit());
    EXPECT_FALSE(session->previewRefreshNeeded());
}

TEST_F(EditorPipeline, CaptionTimingDocumentFollowsAndAGuidedMismatchOnlyRefocuses)
{
    class DocumentWindow final : public CaptionTimingWindowInterface {
    public:
        std::optional<VideoDesign> documentDesign() const override { return document; }
        void setDocumentDesign(const VideoDesign& design) override { document = design; }
        std::optional<VideoDesign> document;
    };
    auto window = std::make_shared<DocumentWindow>();
    // The window starts with the same design as the session and is put in place before useDesign()
    // makes that session.
    window->document = initialDesign();
    captionWindow = window;
    useDesign(initialDesign());

    controller.guidedReference = true; // the viewer shows no reference canvas
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_EQ(window->document, binding->value());
    for (const char* call : {"configure", "updateVisuals", "designChanged", "prepare"})
        EXPECT_EQ(controller.count(call), 0) << call << ": the focus sync brings the previews in line";
    // Leaving the previews alone does not skip the history: the edit still has its undo step.
    EXPECT_EQ(session->history().undoSnapshots().size(), 1);
}

TEST_F(EditorPipeline, SettingsWindowIsRefreshedOnlyForTimelineSettings)
{
    appearAndSettle();
    // The revision is a counter, so values before and after can be compared: the opacity edit
    // leaves it alone, and timelineFPS raises it by exactly one.
    const int revision = settings.revision();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_EQ(settings.revision(), revision);
    edit([](VideoDesign& design) { design.timelineFPS = 60; });
    EXPECT_EQ(settings.revision(), revision + 1);
}

TEST_F(EditorPipeline, KeysOfRemovedTracksAreDropped)
{
    appearAndSettle();
    const QUuid extra = uid(90);
    edit([&](VideoDesign& design) {
        design.tracks.append(VideoTimelineTrack(extra, QStringLiteral("Video 2"), VideoTrackKind::video));
    });
    const QString key = StoredJson::uuidText(extra);
    // Keys are track IDs as text. One belongs to the track about to be removed and one to the
    // primary video track, so the check shows that the clean-up takes out the first and leaves the
    // second.
    session->setSelectedTrackKeys({key, StoredJson::uuidText(VideoTimelineTrack::primaryVideoID)});
    edit([](VideoDesign& design) { design.tracks.removeLast(); });
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{StoredJson::uuidText(VideoTimelineTrack::primaryVideoID)});
}
