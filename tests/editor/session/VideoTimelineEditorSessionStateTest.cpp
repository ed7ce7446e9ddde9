#include "EditorSessionFixture.h"

#include "base/EditorTextBuffers.h"

using Session = VideoTimelineEditorSession;

class EditorSessionState : public EditorSessionFixture {};

TEST_F(EditorSessionState, NewEditorStartsWithTheInitialState)
{
    EXPECT_EQ(session->projectName(), QStringLiteral("Project"));
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::edit);
    EXPECT_EQ(session->inspectorPage(), QStringLiteral("Effects"));
    EXPECT_EQ(session->mixerPage(), QStringLiteral("Audio"));
    EXPECT_FALSE(session->selection());
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_FALSE(session->inspectorVisible());
    EXPECT_EQ(session->variationDestinations(),
              (Session::DestinationSet{VideoDestination::tikTok, VideoDestination::instagramReels,
                                       VideoDestination::youtubeShorts, VideoDestination::facebookReels,
                                       VideoDestination::snapchat}));
    EXPECT_EQ(session->importPhase(), QStringLiteral("Preparing import…"));
    EXPECT_EQ(session->speedPercent(), 100);
    EXPECT_TRUE(session->captionWholeSequence());
    EXPECT_TRUE(session->exportCreatesNewPost());
    EXPECT_EQ(session->history().capacity(), 60);
    EXPECT_FALSE(session->editorActive());
    EXPECT_FALSE(session->locked());
    EXPECT_TRUE(controller.calls.isEmpty()) << "construction does no work";
    EXPECT_EQ(fontRegistrations, 0);
}

TEST_F(EditorSessionState, ProjectNameIsTheCallersWhenGiven)
{
    VideoTimelineEditorSession::Inputs inputs;
    inputs.projectName = QStringLiteral("Trip");
    makeSession(initialDesign(), inputs);
    EXPECT_EQ(session->projectName(), QStringLiteral("Trip"));
}

TEST_F(EditorSessionState, LockedFromTheExportQueueAndDuringImports)
{
    session->setExportQueued(true);
    EXPECT_TRUE(session->locked());
    session->setExportQueued(false);
    session->setImporting(true);
    EXPECT_TRUE(session->locked());
    session->setImporting(false);
    session->setExporting(true);
    EXPECT_TRUE(session->locked());
}

TEST_F(EditorSessionState, SettersEmitOnlyOnARealChange)
{
    int emitted = 0;
    QObject::connect(session.get(), &VideoTimelineEditorSession::stateChanged, [&] { ++emitted; });
    session->setNotice(QStringLiteral("Saved."));
    session->setNotice(QStringLiteral("Saved."));
    session->setSingleViewer(false);
    EXPECT_EQ(emitted, 1);

    session->setSingleViewer(true);
    session->setExpandedViewer(true);
    session->setSingleViewer(false);
    EXPECT_FALSE(session->expandedViewer()) << "leaving the one viewer ends the enlarged one";
}

TEST_F(EditorSessionState, UserDefaultFieldsReadAndWriteTheirKeys)
{
    EXPECT_TRUE(session->motionPathGuides());
    EXPECT_TRUE(session->platformCropGuides());
    EXPECT_TRUE(session->editorSidebarExpanded());
    EXPECT_FALSE(session->sectionHelp());
    EXPECT_FALSE(session->safeAreas());
    EXPECT_TRUE(session->savedPreviewAudioOutputUID().isEmpty());

    session->setEditorSidebarExpanded(false);
    session->setSavedPreviewAudioOutputUID(QStringLiteral("hdmi"));
    session->setVoiceoverInputUID(QStringLiteral("mic"));
    EXPECT_EQ(defaults.value(QStringLiteral("creator.editorSidebarExpanded")), QVariant(false));
    EXPECT_EQ(defaults.string(QStringLiteral("manager.previewAudioOutputUID")), QStringLiteral("hdmi"));
    EXPECT_EQ(defaults.string(QStringLiteral("manager.voiceoverInputUID")), QStringLiteral("mic"));
}

TEST_F(EditorSessionState, AppearanceRunsItsStepsInOrder)
{
    defaults.setValue(QStringLiteral("manager.previewAudioOutputUID"), QStringLiteral("hdmi"));
    session->appear();

    EXPECT_TRUE(session->editorActive());
    EXPECT_EQ(settings.owner(), session->settingsOwner());
    EXPECT_EQ(session->observedDesign(), binding->value());
    EXPECT_EQ(session->previewAudioOutputUID(), QStringLiteral("hdmi"));
    EXPECT_EQ(controller.calls, (QStringList{"setWorkspacePreviewIDs", "setPreviewAudioOutput", "configure"}));
    EXPECT_EQ(controller.audioOutputs, QList<std::optional<QString>>{QStringLiteral("hdmi")});
    ASSERT_TRUE(controller.workspacePreviewIDs());
    EXPECT_FALSE(controller.workspacePreviewIDs()->isEmpty());
    EXPECT_EQ(fontRegistrations, 1);
    EXPECT_TRUE(session->initialSetupShown());
    EXPECT_FALSE(session->destinationsVisible()) << "the project has a video clip";
    EXPECT_TRUE(session->previewRefreshNeeded());
    ASSERT_EQ(scheduler.pending(), 1);
    scheduler.fireAll();
    EXPECT_EQ(controller.count("prepare"), 1);
}

TEST_F(EditorSessionState, SystemOutputIsPassedAsNone)
{
    session->appear();
    EXPECT_EQ(controller.audioOutputs, QList<std::optional<QString>>{std::nullopt});
}

TEST_F(EditorSessionState, DestinationChooserOpensOnceForAProjectWithoutVideoClips)
{
    VideoDesign sound;
    sound.audio.append(TimelineTestProject::sound(3, 0, 0, 2));
    makeSession(sound);
    session->appear();
    EXPECT_TRUE(session->destinationsVisible());

    session->setDestinationsVisible(false);
    session->disappear();
    session->appear();
    EXPECT_FALSE(session->destinationsVisible());
}

TEST_F(EditorSessionState, SettingsWindowWritesAreDroppedWhileLocked)
{
    session->appear();
    VideoDesign faster = binding->value();
    faster.timelineFPS = 60;
    session->setImporting(true);
    settings.project().set(faster);
    EXPECT_EQ(binding->value().timelineFPS, 30);
    session->setImporting(false);
    settings.project().set(faster);
    EXPECT_EQ(binding->value().timelineFPS, 60);
    EXPECT_EQ(settings.project().get(), binding->value());
}

TEST_F(EditorSessionState, DisappearanceRunsItsStepsInOrder)
{
    QStringList log;

    class LoggingMotion final : public EditorMotion {
    public:
        explicit LoggingMotion(QStringList& log) : log(log) {}
        bool abortMotionRecording(VideoTimelineEditorSession& session, bool restore) override
        {
            log.append(QStringLiteral("abort"));
            return EditorMotion::abortMotionRecording(session, restore);
        }
        QStringList& log;
    };
    class LoggingCaptionWindow final : public CaptionTimingWindowInterface {
    public:
        explicit LoggingCaptionWindow(QStringList& log) : log(log) {}
        void close() override { log.append(QStringLiteral("close captions")); }
        QStringList& log;
    };
    motion = std::make_shared<LoggingMotion>(log);
    captionWindow = std::make_shared<LoggingCaptionWindow>(log);
    makeSession(initialDesign());
    session->appear();
    session->importTask.emplace();
    const std::stop_token importStop = session->importTask->get_token();
    session->setImporting(true);
    const QUuid importID = session->importID();

    QObject::connect(&settings, &CreatorTimelineSettingsContext::revisionChanged, [&] {
        if (!settings.owner())
            log.append(QStringLiteral("detach"));
    });
    const QUuid buffer = QUuid::createUuid();
    EditorTextBuffers::commits().insert(buffer, [&] { log.append(QStringLiteral("flush")); });
    QObject::connect(session.get(), &VideoTimelineEditorSession::reviewWindowCloseRequested,
                     [&] { log.append(QStringLiteral("close review")); });
    controller.clear();

    session->disappear();
    EditorTextBuffers::commits().remove(buffer);

    EXPECT_EQ(log, (QStringList{"abort", "close captions", "detach", "flush", "close review"}));
    EXPECT_FALSE(session->editorActive());
    EXPECT_FALSE(session->exportQueued());
    EXPECT_EQ(controller.calls, QStringList{"cancel"});
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_NE(session->importID(), importID);
    EXPECT_TRUE(importStop.stop_requested());
    EXPECT_FALSE(session->importTask);
    EXPECT_FALSE(session->importing());
}

TEST_F(EditorSessionState, DesignChangesCountOnlyWhileTheScreenIsShown)
{
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.5; });
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_FALSE(session->observedDesign());

    session->appear();
    session->disappear();
    controller.clear();
    edit([](VideoDesign& design) { design.clips[0].opacity = 0.25; });
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_FALSE(session->history().canUndo());
}
