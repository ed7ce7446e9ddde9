/*
 * Exercises the session's commands: splitting, transport, deleting, retiming, tools, hooks,
 * caption windows and audio devices. Tests start from a clip with a linked sound, put the session
 * into some state, issue the command and check three traces: the design with its `writes` count,
 * the calls and seeks recorded by the fake `controller`, and the session's own flags. Many also
 * issue the command in a blocking state, where it must leave the design or the playhead alone.
 * States set for one check are cleared again before the next, so that each refusal has a single
 * cause.
 */
#include "RecordingSessionFixture.h"

#include "support/EventLoopWait.h"

#include "model/VideoEditorError.h"

#include "base/EditorTextBuffers.h"

using namespace TimelineTestProject;
using S = VideoTimelineSelection;
using Command = EditorTransportCommand;

namespace {

// A clip 0…4 s with its linked sound 0…2 s, a title 1…2 s and a graphic 3…5 s.
VideoDesign linkedProject()
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    VideoAudioClip linked = sound(2, 0, 0, 2);
    // Linked before the append, because the list stores a copy of the sound and that copy has to
    // carry the link.
    pair(design.clips.first(), linked);
    design.audio.append(linked);
    design.titles.append(title(7, 1, 2));
    design.graphics.append(graphic(8, 3, 5));
    return design;
}

} // namespace

class EditorCommands : public RecordingSessionFixture {
protected:
    void SetUp() override { start(linkedProject()); }
};

TEST_F(EditorCommands, SplitNeedsThePlayheadInsideEveryLinkedMember)
{
    session->setSelection(S::video(uid(1)));
    // Inside the clip, which ends at 4 s, so only the linked sound can cause the refusal.
    controller.setPosition(3); // the linked sound ends at 2
    session->splitSelected();
    EXPECT_EQ(session->message(),
              QStringLiteral("Move the playhead inside the selected clip and its linked audio before splitting."));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(session->selection(), S::video(uid(1)));

    // At 30 frames per second 1.01 s is frame 30.3, which rounds to frame 30, exactly 1 s. The
    // right half must start there.
    controller.setPosition(1.01); // snapped to the frame at 1.0
    session->onSplit();
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(binding->value().clips.size(), 2);
    const VideoClip right = binding->value().clips.last();
    EXPECT_EQ(session->selection(), S::video(right.id));
    EXPECT_DOUBLE_EQ(right.position, 1);
    // Clip and sound are cut as one step, so a single undo restores both.
    EXPECT_EQ(session->history().undoSnapshots().size(), 1);
}

TEST_F(EditorCommands, TransportKeysMoveThePlayhead)
{
    struct Case {
        const char* name;
        Command command;
        double position;
        QStringList calls;
        QList<double> seeks;
    };
    // A step first rounds to a frame: 1.49 s is frame 44.7, so 45, and one step gives 46/30 s, ten
    // give 55/30 s. Cuts stop at item edges, here the whole seconds 0 to 5. 2.0005 s counts as
    // being on the cut at 2, so going up lands on 1. At 5 s there is no later edge, so playback
    // pauses without a seek.
    const QList<Case> cases{
        {"step right from 1.49 s", Command::step(1), 1.49, {"pause", "seek"}, {46.0 / 30}},
        {"shift step right", Command::step(10), 1.49, {"pause", "seek"}, {55.0 / 30}},
        {"home", Command::edge(-1), 2, {"pause", "seek"}, {0}},
        {"end", Command::edge(1), 2, {"pause", "seek"}, {5}},
        {"up just after a cut skips it", Command::cut(-1), 2.0005, {"pause", "seek"}, {1}},
        {"down from inside", Command::cut(1), 2.5, {"pause", "seek"}, {3}},
        {"down at the last point stays", Command::cut(1), 5, {"pause"}, {}},
        {"space", Command::toggle(), 0, {"toggle"}, {}},
        {"k", Command::pause(), 0, {"pause"}, {}},
        {"l", Command::shuttle(1), 0, {"shuttle"}, {}},
    };
    for (const Case& c : cases) {
        controller.setPosition(c.position);
        // Drops what the previous case and the positioning recorded, so the lists below hold this
        // command alone.
        controller.clear();
        session->onTransport(c.command);
        EXPECT_EQ(controller.calls, c.calls) << c.name;
        // Must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(controller.seeks.size(), c.seeks.size()) << c.name;
        for (qsizetype i = 0; i < c.seeks.size(); ++i)
            EXPECT_DOUBLE_EQ(controller.seeks[i], c.seeks[i]) << c.name;
    }
}

TEST_F(EditorCommands, TransportEndsARecordingTakeAndWaitsOutBlockingStates)
{
    int flushes = 0;
    const QUuid buffer = QUuid::createUuid();
    EditorTextBuffers::commits().insert(buffer, [&] { ++flushes; });
    recordingMotion->take = true;
    // The key is used up by ending the take; playback is not toggled as well.
    session->handleTransport(Command::toggle());
    EXPECT_EQ(log, QStringList{"finish"});
    EXPECT_TRUE(controller.calls.isEmpty());

    // The two blocking states are tried one at a time. No flush happens in either, so the block is
    // tested before pending text is committed.
    session->setPreviewManipulating(true);
    controller.clear();
    session->handleTransport(Command::step(1));
    session->setPreviewManipulating(false);
    session->setExportQueued(true);
    session->handleTransport(Command::step(1));
    session->setExportQueued(false);
    EXPECT_FALSE(controller.calls.contains(QStringLiteral("seek")));
    EXPECT_EQ(flushes, 0);

    session->handleTransport(Command::step(1));
    EXPECT_EQ(flushes, 1) << "pending text is committed before the playhead moves";
    // The callback refers to `flushes` on this stack, so it has to leave the shared registry
    // before the test returns.
    EditorTextBuffers::commits().remove(buffer);
}

TEST_F(EditorCommands, DeleteKeyDependsOnTheWorkspace)
{
    // Title 7 stays selected throughout, so each check could delete something if the workspace or
    // the waiting take were ignored. The result of `onDelete` tells whether the key was consumed;
    // false lets it travel on.
    session->setSelection(S::title(uid(7)));
    session->setCreativeWorkspace(CreatorEditingWorkspace::mask);
    EXPECT_FALSE(session->onDelete()) << "passed on to the window in Mask";
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    EXPECT_TRUE(session->onDelete()) << "always consumed in Animation";
    EXPECT_EQ(writes, 0) << "no key at the playhead";
    session->setCreativeWorkspace(CreatorEditingWorkspace::edit);
    session->setPendingMotionStart(VideoTimelineEditorSession::PendingMotionStart{CreatorMotionItem::title(uid(7)),
                                                                                  QStringLiteral("shared")});
    EXPECT_TRUE(session->onDelete()) << "consumed, and nothing done, while a take waits";
    EXPECT_EQ(writes, 0);
}

TEST_F(EditorCommands, DeleteRemovesTheMarqueeItemsAndClearsBothSelections)
{
    // The graphic is the primary selection but not one of the marked items. Marked items take
    // precedence, so it must survive.
    session->setSelection(S::graphic(uid(8)));
    session->setTimelineSelection({S::video(uid(1)), S::title(uid(7))});
    session->setExportQueued(true);
    // While an export is queued the key is not consumed and the design stays as it is.
    EXPECT_FALSE(session->onDelete());
    session->setExportQueued(false);
    EXPECT_EQ(writes, 0);

    EXPECT_TRUE(session->onDelete());
    const VideoDesign& after = binding->value();
    EXPECT_TRUE(after.clips.isEmpty());
    EXPECT_TRUE(after.audio.isEmpty()) << "the linked sound goes with its clip";
    EXPECT_TRUE(after.titles.isEmpty());
    EXPECT_EQ(after.graphics.size(), 1) << "the primary selection was not among the marked items";
    EXPECT_FALSE(session->selection());
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_FALSE(session->onDelete()) << "nothing selected: the key goes on";
}

TEST_F(EditorCommands, RetimeOpensTheSpeedSheetForClipsOnly)
{
    // A speed of 0.5 is what the sheet should show as 50 percent.
    edit([](VideoDesign& design) { design.audio.first().speed = 0.5; });
    session->setSelection(S::title(uid(7)));
    session->onRetime();
    EXPECT_FALSE(session->speedVisible());

    session->setSelection(S::audio(uid(2)));
    session->onRetime();
    EXPECT_TRUE(session->speedVisible());
    EXPECT_DOUBLE_EQ(session->speedPercent(), 50);
}

TEST_F(EditorCommands, ToolKeysOnlyInTheEditWorkspaceOutsideADrag)
{
    session->select(EditorTool::blade);
    EXPECT_EQ(session->tool(), EditorTool::blade);
    session->setPreviewManipulating(true);
    // Both refused attempts ask for the speed tool, so the one check at the end, which still finds
    // the blade, covers them both.
    session->select(EditorTool::speed);
    session->setPreviewManipulating(false);
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    session->select(EditorTool::speed);
    EXPECT_EQ(session->tool(), EditorTool::blade);
}

TEST_F(EditorCommands, HookRequestsCarryTheSelectedClipAndASecondHookIsRefused)
{
    session->setHooksVisible(true);
    // No clip is passed to the first `openHook`, so it turns to the selection, and a title
    // supplies none.
    session->setSelection(S::title(uid(7)));
    session->openHook(CreatorHook::bigWords, std::nullopt);
    ASSERT_TRUE(session->hookRequest());
    EXPECT_EQ(session->hookRequest()->kind, CreatorHook::bigWords);
    EXPECT_EQ(session->hookRequest()->clipID, std::nullopt) << "a title gives no clip";
    EXPECT_FALSE(session->hooksVisible());
    EXPECT_EQ(controller.calls, QStringList{"pause"});

    const QUuid first = session->hookRequest()->id;
    // The title is still selected, so the clip in the request comes from the argument. The request
    // also gets a new id, which tells it apart from the one it replaces.
    session->openHook(CreatorHook::freeze, S::video(uid(1)));
    EXPECT_EQ(session->hookRequest()->clipID, uid(1));
    EXPECT_NE(session->hookRequest()->id, first);

    // Cleared so that the last check proves the refused hook left no request behind.
    session->setHookRequest(std::nullopt);
    edit([](VideoDesign& design) {
        design.hookSession = CreatorHookSession{CreatorHook::freeze, {uid(1)}, {}};
    });
    session->openHook(CreatorHook::freeze, S::video(uid(1)));
    EXPECT_EQ(session->notice(), QStringLiteral("This project already has a hook. Edit its layers, or delete all "
                                                "of its layers before adding another."));
    EXPECT_FALSE(session->hookRequest());
}

TEST_F(EditorCommands, AutoCaptionsOpenWithTheClipOrWithoutASource)
{
    edit([](VideoDesign& design) {
        VideoTitle caption = title(20, 0, 1);
        // Only the source id is set, not `isCaption`, so the baseline of existing captions is
        // found by that link alone.
        caption.captionSourceID = uid(2);
        design.titles.append(caption);
    });
    session->setSelection(S::audio(uid(2)));
    session->openCaptions(std::nullopt);
    EXPECT_TRUE(session->captionsVisible());
    ASSERT_TRUE(session->captionSource());
    EXPECT_EQ(session->captionSource()->item, S::audio(uid(2)));
    EXPECT_EQ(session->captionBaseline(), QSet<QUuid>{uid(20)});
    EXPECT_EQ(session->captionProfileID(), session->profile()->id());

    session->setCaptionsVisible(false);
    // The sound is still selected, yet no source is recorded: an explicit item that cannot be
    // captioned does not fall back to the selection.
    session->openCaptions(S::title(uid(7)));
    EXPECT_TRUE(session->captionsVisible()) << "a title cannot be captioned: the sheet opens without a source";
    EXPECT_FALSE(session->captionSource());
    EXPECT_TRUE(session->captionBaseline().isEmpty());
}

TEST_F(EditorCommands, CaptionTimingOpensOnTheCurrentOutputWithTheEditorsHistory)
{
    session->setCaptionStylesVisible(true);
    session->setSelection(S::title(uid(7)));
    // Forgets earlier calls, so the list below shows that playback pauses before the preview takes
    // the focus.
    controller.clear();
    session->openCaptionTiming();
    const QString id = session->profile()->id();
    EXPECT_EQ(controller.calls, (QStringList{"pause", "focusPreview"}));
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_EQ(captionTiming->opened, 1);
    EXPECT_EQ(captionTiming->profileID, id);
    EXPECT_EQ(captionTiming->selected, uid(7));

    edit([](VideoDesign& design) { design.titles.clear(); });
    // False asks for undo. It brings back title 7, which the `edit` above removed through the
    // session's history.
    captionTiming->onHistory(false);
    EXPECT_EQ(binding->value().titles.size(), 1) << "undo in the caption window undoes the editor's step";

    VideoDesign noOutputs = linkedProject();
    // Without a destination there is no output to time captions on, so the window must not open.
    noOutputs.destinations.clear();
    makeSession(noOutputs);
    // Reset because the first half of the test already opened the window once.
    captionTiming->opened = 0;
    session->openCaptionTiming();
    EXPECT_EQ(captionTiming->opened, 0);
}

TEST_F(EditorCommands, DeviceListsKeepTheLastOutputsWhenTheyCannotBeRead)
{
    bool fail = false;
    // The inputs come from a plain call, the outputs from a coroutine. `fail` is captured by
    // reference, so setting it later makes the next read throw. As the body is a coroutine, the
    // exception reaches whoever awaits the task.
    session->setAudioDevices({
        [] { return QList<VoiceoverInput>{{QStringLiteral("mic"), QStringLiteral("Desk mic")}}; },
        [&fail]() -> QCoro::Task<QList<PreviewAudioOutput>> {
            if (fail)
                throw VideoEditorError(PreviewAudioOutput::listingFailure());
            co_return QList<PreviewAudioOutput>{{QStringLiteral("hdmi"), QStringLiteral("HDMI")}};
        },
    });
    // Showing the mixer is enough to start the first device read; nothing here asks for it
    // explicitly.
    session->setMixerVisible(true);
    ASSERT_TRUE(waitUntil([&] { return !session->previewAudioOutputs().isEmpty(); }));
    EXPECT_EQ(session->voiceoverInputs(), (QList<VoiceoverInput>{{QStringLiteral("mic"), QStringLiteral("Desk mic")}}));
    EXPECT_EQ(session->audioOutputDiscoveryError(), std::nullopt);

    fail = true;
    session->refreshAudioOutputs();
    // Waits on the error, because the list of outputs keeps its old entry and gives no sign that
    // the read has ended.
    ASSERT_TRUE(waitUntil([&] { return session->audioOutputDiscoveryError().has_value(); }));
    EXPECT_EQ(session->audioOutputDiscoveryError(),
              QStringLiteral("Audio outputs could not be read. Try Refresh devices."));
    EXPECT_EQ(session->previewAudioOutputs().size(), 1);
}
