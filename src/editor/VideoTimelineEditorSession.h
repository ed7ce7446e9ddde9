#pragma once

#include "editor/CaptionTimingWindowInterface.h"
#include "editor/EditorAudioDevices.h"
#include "editor/EditorMotion.h"
#include "editor/EditorScheduler.h"
#include "editor/PreviewAudioOutput.h"
#include "editor/VideoDesignBinding.h"
#include "controller/VideoEditorControllerInterface.h"
#include "editor/VideoEditorSleep.h"
#include "editor/VideoEditorTask.h"
#include "editor/VoiceoverInput.h"

#include "captions/ClipCaptionSource.h"

#include "hooks/CreatorHookRequest.h"
#include "hooks/CreatorHookResult.h"

#include "library/CreatorVideoTemplate.h"

#include "viewer/FormatEditTool.h"
#include "viewer/FramingDraft.h"
#include "import/MediaImportPreferences.h"
#include "editor/VideoEditorImport.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerState.h"

#include "timeline/EditorTool.h"
#include "timeline/EditorTransportCommand.h"
#include "timeline/VideoTimelineMoveTrim.h"
#include "timeline/VideoEditHistory.h"

#include "model/CreatorEditingWorkspace.h"
#include "model/CreatorMotionCapture.h"
#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionRecordingMode.h"
#include "model/VideoAudioRole.h"
#include "model/VideoClip.h"
#include "model/VideoFraming.h"
#include "model/VideoGraphicLayout.h"
#include "model/VideoTextLayout.h"
#include "model/VideoPreviewGroup.h"
#include "model/VideoVisualEffects.h"
#include "model/CaptionStyle.h"
#include "model/VideoDesign.h"
#include "model/VideoDestination.h"
#include "model/VideoTimelineSelection.h"
#include "model/TitleTimelineLane.h"

#include "render/meters/VideoStereoPeak.h"

#include "base/Clock.h"
#include "base/EditorBinding.h"
#include "base/UserDefaults.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

// The editor window's shortcuts.
#include "editor/EditorShortcut.h"

class CreatorTimelineSettingsContext;
class FileDialogs;
class QWidget;
class VideoMixerMeters;

// A plain stored field of the editor state: a getter, and a setter that stores a different value
// and emits stateChanged.
#define VT_EDITOR_FIELD(Type, name, setter, ...)                                                            \
public:                                                                                                     \
    const Type& name() const { return m_##name; }                                                           \
    void setter(const Type& value)                                                                          \
    {                                                                                                       \
        if (m_##name == value)                                                                              \
            return;                                                                                         \
        m_##name = value;                                                                                   \
        emit stateChanged();                                                                                \
    }                                                                                                       \
                                                                                                            \
private:                                                                                                    \
    Type m_##name{__VA_ARGS__};

// A field of the viewer state held by the editor: the same getter and setter, stored in the viewer state.
#define VT_VIEWER_FIELD(Type, name, setter)                                                                 \
public:                                                                                                     \
    const Type& name() const { return m_viewer.name; }                                                      \
    void setter(const Type& value)                                                                          \
    {                                                                                                       \
        if (m_viewer.name == value)                                                                         \
            return;                                                                                         \
        m_viewer.name = value;                                                                              \
        emit stateChanged();                                                                                \
    }

// The state and behaviour of the video editor screen without widgets: the ten construction inputs,
// the screen's state with its initial values, the design-change pipeline, the debounced preview
// refresh and the edit history. The editor view owns one; the host owns the design binding. All
// delays go through the scheduler, all history times through the clock. GUI thread only.
class VideoTimelineEditorSession : public QObject {
    Q_OBJECT
public:
    // The construction inputs besides the design binding.
    struct Inputs {
        QString outputDirectory; // the creation's folder
        QString projectName = QStringLiteral("Project");
        std::function<void()> onExportFinished = [] {};
        std::function<void(const QList<QUrl>&)> onCreatePost;                      // may be empty
        std::function<void(bool newPost, bool updatesPrevious)> onCreatePostStart; // may be empty
        std::function<void(std::function<void()>)> onChooseExistingPost;           // may be empty
        std::optional<QString> linkedPostTitle;
        std::function<void(const QString&)> onExportFailure; // may be empty
        std::function<void(const QUrl&)> onExport = [](const QUrl&) {};
    };

    // What the session talks to. The controller, design binding and context outlive the session.
    struct Services {
        VideoEditorControllerInterface* controller = nullptr;
        EditorScheduler* scheduler = nullptr;  // default: single-shot timers
        const Clock* clock = nullptr;          // default: the system clock
        UserDefaults* defaults = nullptr;      // default: the standard user defaults
        CreatorTimelineSettingsContext* settingsContext = nullptr; // default: the shared one
        std::shared_ptr<EditorMotion> motion;                      // default: the editor's movement recording
        std::shared_ptr<VideoEditorSleep> sleep;                   // default: VideoEditorSleep::system()
        std::shared_ptr<CaptionTimingWindowInterface> captionTimingWindow; // default: never open
        std::function<void()> registerFonts;                               // default: the bundled fonts
    };

    // A movement gesture in the viewer: whether it records, and its token.
    struct VideoMotionGesture {
        bool recording = false;
        QUuid token;
        bool operator==(const VideoMotionGesture&) const = default;
    };
    // A take that waits for the editor before it starts.
    struct PendingMotionStart {
        CreatorMotionItem item;
        QString profileID;
        bool operator==(const PendingMotionStart&) const = default;
    };

    using Selection = std::optional<VideoTimelineSelection>;
    using SelectionSet = QSet<VideoTimelineSelection>;
    using DestinationsByGroup = QMap<QString, VideoDestination>;
    using DestinationSet = QSet<VideoDestination>;

    // Stores the inputs and sets every state value to its initial value; does nothing else until
    // appear().
    VideoTimelineEditorSession(VideoDesignBinding& design, Inputs inputs, Services services,
                               QObject* parent = nullptr);
    ~VideoTimelineEditorSession() override;

    // ---- inputs ----
    VideoDesignBinding& designBinding() const { return m_design; }
    const VideoDesign& design() const { return m_design.value(); }
    // Writes the whole project through the binding, which runs the change pipeline.
    void setDesign(const VideoDesign& design) { m_design.write(design); }
    const Inputs& inputs() const { return m_inputs; }
    const QString& outputDirectory() const { return m_inputs.outputDirectory; }
    const QString& projectName() const { return m_inputs.projectName; }
    const std::optional<QString>& linkedPostTitle() const { return m_inputs.linkedPostTitle; }

    // ---- owned objects and services ----
    VideoEditorControllerInterface& controller() const { return *m_controller; }
    EditorMotion& motion() const { return *m_motion; }
    // The pauses of waiting movement work.
    const std::shared_ptr<VideoEditorSleep>& sleep() const { return m_sleep; }
    CaptionTimingWindowInterface& captionTimingWindow() const { return *m_captionTimingWindow; }
    VideoMixerMeters& mixerMeters() const { return *m_mixerMeters; }
    FramingDraft& framingDraft() { return m_framingDraft; }
    VideoEditHistory& history() { return m_history; }
    const VideoEditHistory& history() const { return m_history; }
    EditorScheduler& scheduler() const { return *m_scheduler; }
    const Clock& clock() const { return *m_clock; }
    UserDefaults& defaults() const { return *m_defaults; }
    CreatorTimelineSettingsContext& settingsContext() const { return *m_settingsContext; }
    // The viewer's share of the state.
    const ViewerState& viewerState() const { return m_viewer; }

    // ---- persisted settings ----
    bool motionPathGuides() const;
    void setMotionPathGuides(bool on);
    bool platformCropGuides() const;
    void setPlatformCropGuides(bool on);
    QString savedPreviewAudioOutputUID() const;
    void setSavedPreviewAudioOutputUID(const QString& uid);
    QString voiceoverInputUID() const;
    void setVoiceoverInputUID(const QString& uid);
    bool sectionHelp() const;
    void setSectionHelp(bool on);
    bool safeAreas() const;
    void setSafeAreas(bool on);
    bool editorSidebarExpanded() const;
    void setEditorSidebarExpanded(bool on);

    // ---- export ----
    VT_EDITOR_FIELD(bool, exportCreatesNewPost, setExportCreatesNewPost, true)
    VT_EDITOR_FIELD(bool, postAfterExport, setPostAfterExport, false)
    VT_EDITOR_FIELD(QList<QUrl>, exportedFiles, setExportedFiles)
    VT_EDITOR_FIELD(bool, exportReviewVisible, setExportReviewVisible, false)
    VT_EDITOR_FIELD(bool, saveNewExportVersion, setSaveNewExportVersion, false)
    VT_EDITOR_FIELD(bool, exportQueued, setExportQueued, false)
    VT_EDITOR_FIELD(bool, exporting, setExporting, false)

    // ---- change pipeline and preview refresh ----
    VT_EDITOR_FIELD(std::optional<VideoDesign>, observedDesign, setObservedDesign)
    VT_EDITOR_FIELD(std::optional<VideoDesign>, historyReplay, setHistoryReplay)
public:
    // The pending debounced preview build.
    bool previewRefreshTask() const { return m_previewRefreshTask != nullptr; }
    VT_EDITOR_FIELD(QUuid, previewRefreshID, setPreviewRefreshID, QUuid::createUuid())
    VT_EDITOR_FIELD(bool, previewRefreshNeeded, setPreviewRefreshNeeded, false)
    VT_EDITOR_FIELD(bool, editorActive, setEditorActive, false)
    VT_EDITOR_FIELD(QUuid, settingsOwner, setSettingsOwner, QUuid::createUuid())
    VT_EDITOR_FIELD(bool, initialSetupShown, setInitialSetupShown, false)

    // ---- movement recording and workspaces ----
public:
    CreatorEditingWorkspace creativeWorkspace() const { return m_viewer.creativeWorkspace; }
    void setCreativeWorkspace(CreatorEditingWorkspace workspace);
    VT_EDITOR_FIELD(CreatorMotionCapture, motionCapture, setMotionCapture, CreatorMotionCapture::frames)
    VT_EDITOR_FIELD(CreatorMotionRecordingMode, motionMode, setMotionMode, CreatorMotionRecordingMode::overwrite)
    VT_EDITOR_FIELD(bool, framePoseChanged, setFramePoseChanged, false)
    VT_EDITOR_FIELD(std::optional<VideoDesign>, motionDraft, setMotionDraft)
    VT_EDITOR_FIELD(bool, motionFrameCached, setMotionFrameCached, false)
    VT_EDITOR_FIELD(QUuid, motionGestureToken, setMotionGestureToken, QUuid::createUuid())
    VT_EDITOR_FIELD(std::optional<VideoMotionGesture>, videoMotionGesture, setVideoMotionGesture)
    VT_EDITOR_FIELD(bool, maskDrawing, setMaskDrawing, false)
public:
    // The running movement preparation; stopping its source cancels it.
    std::optional<std::stop_source> motionPreparationTask;
    VT_EDITOR_FIELD(QUuid, motionPreparationID, setMotionPreparationID, QUuid::createUuid())
    VT_EDITOR_FIELD(std::optional<PendingMotionStart>, pendingMotionStart, setPendingMotionStart)
    VT_EDITOR_FIELD(bool, preparingMotion, setPreparingMotion, false)
    VT_EDITOR_FIELD(bool, motionBypassedMaster, setMotionBypassedMaster, false)
    VT_EDITOR_FIELD(bool, motionPlaybackStarted, setMotionPlaybackStarted, false)
    VT_EDITOR_FIELD(bool, restoreMotionAfterCommit, setRestoreMotionAfterCommit, false)

    // ---- preview audio and voiceover devices ----
    VT_EDITOR_FIELD(QString, previewAudioOutputUID, setPreviewAudioOutputUID)
    VT_EDITOR_FIELD(QList<PreviewAudioOutput>, previewAudioOutputs, setPreviewAudioOutputs)
    VT_EDITOR_FIELD(std::optional<QString>, audioOutputDiscoveryError, setAudioOutputDiscoveryError)
    VT_EDITOR_FIELD(std::optional<QUuid>, voiceTrackID, setVoiceTrackID)
    VT_EDITOR_FIELD(double, voiceStart, setVoiceStart, 0.0)

    // ---- selection and inspector ----
public:
    const Selection& selection() const { return m_selection; }
    void setSelection(const Selection& selection);
    VT_EDITOR_FIELD(SelectionSet, timelineSelection, setTimelineSelection)
public:
    const std::optional<QUuid>& selectedTrackID() const { return m_selectedTrackID; }
    void setSelectedTrackID(const std::optional<QUuid>& id);
    VT_EDITOR_FIELD(std::optional<QString>, overlayTrackID, setOverlayTrackID)
    VT_EDITOR_FIELD(std::optional<QString>, selectedTitleTrackID, setSelectedTitleTrackID)
    VT_EDITOR_FIELD(QSet<QString>, selectedTrackKeys, setSelectedTrackKeys)
    VT_EDITOR_FIELD(std::optional<QString>, trackSelectionAnchor, setTrackSelectionAnchor)
    VT_EDITOR_FIELD(Selection, inspectorClip, setInspectorClip)
    VT_EDITOR_FIELD(QUuid, inspectorRevealID, setInspectorRevealID, QUuid::createUuid())
    VT_EDITOR_FIELD(Selection, pendingInspectorReveal, setPendingInspectorReveal)
    VT_EDITOR_FIELD(bool, inspectorVisible, setInspectorVisible, false)
    VT_EDITOR_FIELD(QString, inspectorPage, setInspectorPage, QStringLiteral("Effects"))

    // ---- viewer and framing ----
public:
    bool previewManipulating() const { return m_previewManipulating; }
    void setPreviewManipulating(bool manipulating);
    VT_EDITOR_FIELD(std::optional<VideoClip>, framingOrigin, setFramingOrigin)
public:
    bool singleViewer() const { return m_viewer.singleViewer; }
    void setSingleViewer(bool single);
    bool expandedViewer() const { return m_viewer.expandedViewer; }
    void setExpandedViewer(bool expanded);
    const std::optional<QString>& editingFormatID() const { return m_viewer.editingFormatID; }
    void setEditingFormatID(const std::optional<QString>& id);
    VT_EDITOR_FIELD(FormatEditTool, formatTool, setFormatTool, FormatEditTool::transform)
public:
    const DestinationsByGroup& previewDestinations() const { return m_viewer.previewDestinations; }
    void setPreviewDestinations(const DestinationsByGroup& destinations);
    VT_VIEWER_FIELD(std::optional<QString>, linksGroupID, setLinksGroupID)
    VT_VIEWER_FIELD(bool, platformLinksVisible, setPlatformLinksVisible)
public:
    const QSet<QString>& collapsedPanes() const { return m_viewer.collapsedPanes; }
    void setCollapsedPanes(const QSet<QString>& panes);
    VT_EDITOR_FIELD(bool, cachedFraming, setCachedFraming, false)
public:
    const std::optional<QString>& profileID() const { return m_viewer.profileID; }
    void setProfileID(const std::optional<QString>& id);
    VT_VIEWER_FIELD(DestinationSet, variationDestinations, setVariationDestinations)

    // ---- panels and sheets ----
    VT_EDITOR_FIELD(bool, hooksVisible, setHooksVisible, false)
    VT_EDITOR_FIELD(bool, hooksFromSidebar, setHooksFromSidebar, false)
    VT_EDITOR_FIELD(bool, captionStylesVisible, setCaptionStylesVisible, false)
    VT_EDITOR_FIELD(bool, captionStylesFromSidebar, setCaptionStylesFromSidebar, false)
    VT_EDITOR_FIELD(std::optional<QUuid>, rawControlsID, setRawControlsID)
    VT_VIEWER_FIELD(bool, destinationsVisible, setDestinationsVisible)
public:
    bool mixerVisible() const { return m_mixerVisible; }
    void setMixerVisible(bool visible);
    VT_EDITOR_FIELD(QString, mixerPage, setMixerPage, QStringLiteral("Audio"))
public:
    bool voiceVisible() const { return m_voiceVisible; }
    void setVoiceVisible(bool visible);
    VT_EDITOR_FIELD(bool, importSettingsVisible, setImportSettingsVisible, false)
    VT_EDITOR_FIELD(bool, assetLibraryVisible, setAssetLibraryVisible, false)
    VT_EDITOR_FIELD(bool, editorSettingsVisible, setEditorSettingsVisible, false)
    VT_EDITOR_FIELD(bool, projectStyleVisible, setProjectStyleVisible, false)
    VT_EDITOR_FIELD(bool, textStylesVisible, setTextStylesVisible, false)
    VT_EDITOR_FIELD(bool, captionsVisible, setCaptionsVisible, false)
    VT_EDITOR_FIELD(bool, mediaVisible, setMediaVisible, false)
    VT_EDITOR_FIELD(bool, speedVisible, setSpeedVisible, false)
    VT_EDITOR_FIELD(bool, airDropVisible, setAirDropVisible, false)
    VT_EDITOR_FIELD(bool, chooseAirDropAfterDismiss, setChooseAirDropAfterDismiss, false)

    // ---- captions, speed, import, messages and white balance ----
    VT_EDITOR_FIELD(bool, captionWholeSequence, setCaptionWholeSequence, true)
    VT_EDITOR_FIELD(QSet<QUuid>, captionBaseline, setCaptionBaseline)
    VT_EDITOR_FIELD(std::optional<QString>, captionProfileID, setCaptionProfileID)
    VT_EDITOR_FIELD(double, speedPercent, setSpeedPercent, 100.0)
    VT_EDITOR_FIELD(bool, speedRipple, setSpeedRipple, true)
public:
    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    VT_EDITOR_FIELD(QString, importPhase, setImportPhase, QStringLiteral("Preparing import…"))
public:
    // The running import; stopping its source cancels it.
    std::optional<std::stop_source> importTask;
    VT_EDITOR_FIELD(QUuid, importID, setImportID, QUuid::createUuid())
    VT_EDITOR_FIELD(std::optional<QString>, message, setMessage)
    VT_EDITOR_FIELD(std::optional<QString>, notice, setNotice)
    VT_EDITOR_FIELD(std::optional<QUuid>, analyzingSlotID, setAnalyzingSlotID)
public:
    // The running white balance analysis; stopping its source cancels it.
    std::optional<std::stop_source> whiteBalanceTask;
    VT_EDITOR_FIELD(QUuid, whiteBalanceRun, setWhiteBalanceRun, QUuid::createUuid())

public:
    // An export is queued or runs, or an import runs.
    bool locked() const { return m_exporting || m_exportQueued || m_importing; }

    // ---- movement (through the EditorMotion seam) ----
    bool motionRecording() const { return m_motion->recording(*this); }
    bool motionSessionBusy() const { return m_motion->motionSessionBusy(*this); }
    bool abortMotionRecording(bool restorePreview) { return m_motion->abortMotionRecording(*this, restorePreview); }
    bool resumePendingMotionRecording() { return m_motion->resumePendingMotionRecording(*this); }
    void finishMotionRecording() { m_motion->finishMotionRecording(*this); }
    // The animation workspace's "Record" for the element.
    void beginMotionRecording(const CreatorMotionItem& item) { m_motion->beginMotionRecording(*this, item); }
    // Removes the selected element's movement in the edited output.
    void resetMotionRecording() { m_motion->resetMotionRecording(*this); }
    // A pose from a preview drag or a movement control for the running take.
    void recordMotionValue(const CreatorMotionPose& pose, const std::optional<QString>& profileID,
                           const std::optional<CreatorMotionItem>& item)
    {
        m_motion->recordMotionValue(*this, pose, profileID, item);
    }
    void updateMotionDraft() { m_motion->updateMotionDraft(*this); }
    void alignWorkspacePlayhead() { m_motion->alignWorkspacePlayhead(*this); }
    void refreshFrameMotion() { m_motion->refreshFrameMotion(*this); }
    void commitMotionEdit(const VideoDesign& design) { m_motion->commitMotionEdit(*this, design); }
    void deleteMotionKey(double time, const CreatorMotionItem& item, const QString& profileID)
    {
        m_motion->deleteMotionKey(*this, time, item, profileID);
    }
    void openCreativeWorkspace(CreatorEditingWorkspace workspace) { m_motion->openCreativeWorkspace(*this, workspace); }

    // ---- design-change pipeline and preview refresh ----
    // Requests a full preview build 550 ms from now when the editor's state allows one.
    void schedulePreviewRefresh();
    // Drops any pending build request.
    void cancelScheduledRefresh();
    // Restores one history step: true for redo, false for undo.
    void restoreHistory(bool redo);
    // The key handlers for undo/redo and split.
    void onHistory(bool redo);
    void onSplit();
    // The screen was shown or removed.
    void appear();
    void disappear();

    // ---- viewer ----
    // One viewer shows the guided 16:9 reference canvas.
    bool referenceCanvas() const;
    // Ids of the outputs the viewer displays, in order.
    QStringList displayedProfileIDs() const;

signals:
    // Any state value changed.
    void stateChanged();
    // The review window must close.
    void reviewWindowCloseRequested();

private:
    // Every new value of the design: the pipeline, then the viewer focus when the shown previews changed.
    void designValueChanged();
    // The change pipeline.
    void designChanged();
    // Stores a user default, announcing a change.
    void writeDefault(const QString& key, const QVariant& value);
    // Takes note of the shown previews; true when they changed since the last note.
    bool noteShownPreviews();
    void refreshFired(const QUuid& requestID);
    // Whether a take runs, is prepared or waits: conditions shared by several checks.
    bool motionBlocks() const;

    // Called by the pipeline and the setters above; defined, with their least behaviour, in the
    // selection and commands files, which own them.
public:
    bool hasContent() const;
    void syncViewerFocus();
    void cancelWhiteBalance();
    QStringList trackOrder() const;
    void splitSelected();
    void refreshAudioOutputs();
    // Chooses the select tool.
    void selectSelectTool();

private:
    void onSelectionChange(const Selection& previous);
    void onProfileIDChange();
    void onPreviewManipulatingChange();

    // ---------------------------------------------------------------------------------------------
    // Selection and commands (VideoTimelineEditorSessionSelection.cpp,
    // VideoTimelineEditorSessionCommands.cpp)
    //
    // The state of types those files bring (tool, hookRequest, captionSource, voiceoverInputs)
    // is declared here with them.
    // ---------------------------------------------------------------------------------------------

    VT_EDITOR_FIELD(std::optional<CreatorHookRequest>, hookRequest, setHookRequest)
    VT_EDITOR_FIELD(std::optional<ClipCaptionSource>, captionSource, setCaptionSource)
    VT_EDITOR_FIELD(QList<VoiceoverInput>, voiceoverInputs, setVoiceoverInputs)

public:
    EditorTool tool() const { return m_tool; }
    // Hand and transform open the framing of the current output and fall back to select; blade
    // ends format editing.
    void setTool(EditorTool tool);

    // The sound devices listed by refreshAudioOutputs; the system's by default.
    void setAudioDevices(EditorAudioDevices devices) { m_audioDevices = std::move(devices); }
    // The modifier keys held at a header click; the application's by default.
    void setKeyboardModifiers(std::function<Qt::KeyboardModifiers()> read) { m_keyboardModifiers = std::move(read); }

    // ---- derived from the project and the selection ----
    // The output the viewer edits.
    std::optional<VideoOutputProfile> profile() const;
    // Its id, and the destination that stands for it.
    std::optional<QString> editedProfileID() const;
    std::optional<VideoDestination> editedDestination() const;
    std::optional<VideoClip> selectedVideo() const;
    std::optional<VideoAudioClip> selectedAudio() const;
    // The selected graphic and title as the current output's destination shows them.
    std::optional<VideoGraphic> selectedGraphic() const;
    std::optional<VideoTitle> selectedTitle() const;
    std::optional<VideoTimelineTrack> selectedTrack() const;
    std::optional<QUuid> titleID() const;
    std::optional<CreatorMotionItem> selectedMotionItem() const;

    // The selection as the timeline and inspector write it: a new item is brought into the
    // inspector, even when it was already there.
    const Selection& regionSelection() const { return m_selection; }
    void setRegionSelection(const Selection& selection);

    // ---- selection sync ----
    // A click on a track header: Shift extends from the anchor, Ctrl toggles.
    void selectTrackHeader(const QString& key);
    void inspectRegion(const VideoTimelineSelection& item, bool forceReveal);
    void revealRegionInspector();
    void showFraming(const VideoOutputProfile& profile);

    // ---- key monitor actions ----
    void onRetime();
    void onTransport(const EditorTransportCommand& command) { handleTransport(command); }
    // Whether the key press was used.
    bool onDelete();
    void select(EditorTool tool);

    // ---- commands ----
    void openSpeed();
    bool deleteSelectedRegions();
    void deleteMotionPoint();
    void handleTransport(const EditorTransportCommand& command);
    void openCaptionTiming();
    void openCaptions(const Selection& item);
    void openHook(CreatorHook kind, const Selection& item);
    // The hook library's "select existing hook".
    void selectExistingHook();

private:
    static QCoro::Task<> listAudioOutputs(QPointer<VideoTimelineEditorSession> self,
                                          PreviewAudioOutput::Discover outputs, std::stop_token stop);

    EditorTool m_tool = EditorTool::select;
    EditorAudioDevices m_audioDevices = EditorAudioDevices::system();
    std::function<Qt::KeyboardModifiers()> m_keyboardModifiers;
    VideoEditorTask m_audioOutputsTask;

private:
    VideoDesignBinding& m_design;
    Inputs m_inputs;
    VideoEditorControllerInterface* m_controller;
    EditorScheduler* m_scheduler;
    const Clock* m_clock;
    UserDefaults* m_defaults;
    CreatorTimelineSettingsContext* m_settingsContext;
    std::shared_ptr<EditorMotion> m_motion;
    std::shared_ptr<VideoEditorSleep> m_sleep;
    std::shared_ptr<CaptionTimingWindowInterface> m_captionTimingWindow;
    std::function<void()> m_registerFonts;
    std::unique_ptr<VideoMixerMeters> m_mixerMeters;
    FramingDraft m_framingDraft;
    VideoEditHistory m_history{60};
    ViewerState m_viewer;
    std::unique_ptr<EditorScheduledWork> m_previewRefreshTask;
    // What the viewer showed at the last design change: the displayed output ids and the presentation.
    QStringList m_shownProfileIDs;
    CreatorPreviewPresentation m_shownPresentation = CreatorPreviewPresentation::multiformat;

    Selection m_selection;
    std::optional<QUuid> m_selectedTrackID;
    bool m_previewManipulating = false;
    bool m_mixerVisible = false;
    bool m_voiceVisible = false;
    bool m_importing = false;

    // ---------------------------------------------------------------------------------------------
    // Captions (VideoTimelineEditorSessionCaptions.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // Adds "Your caption" from the playhead to 2 s later on a new caption track, selects it and
    // shows the inspector.
    void addCaption();
    // Pauses, asks for one SubRip file and adds its cues as captions on a new caption track, timed
    // from the start of the timeline. A failure only sets `message`; cancelling does nothing.
    void importCaptions(FileDialogs& dialogs, QWidget* parent = nullptr);
    // The auto-caption sheet's result: the phrases (blank ones left out) as captions of the style
    // tied to the source's item, with the word timings, on the track or a new caption track of
    // `captionProfileID`, in one write; selects the first and shows the inspector. Throws
    // VideoEditorError, changing nothing, while locked, when the clip changed or its captions did
    // since the sheet opened (`captionBaseline`), or when the track is gone.
    void applyClipCaptions(const QList<CaptionCue>& phrases, const ClipCaptionSource& source, CaptionStyle style,
                           const QList<CaptionCue>& words, const std::optional<QString>& trackID);

    // ---- the captions and styles panel ----
    // The lane a style click applies to: the first holding the selected title, else (no title
    // selected) the first whose id is the overlay track or the selected title track.
    std::optional<TitleTimelineLane> captionStyleTarget() const;
    // The preset every title of the target lane carries in the edited output; none without a target
    // or when they differ.
    std::optional<CaptionStyle> activeCaptionStyle() const;
    // "Selected track: " and the target's label, else the hint to select one.
    QString captionStyleTargetText() const;
    // Applies the style to every title of the target lane in one write (again: restores their
    // earlier look); nothing without a target.
    void applyCaptionStyle(CaptionStyle style);
    // "Edit selected caption" or "Edit selected title" while a title is selected, else none.
    std::optional<QString> captionStylesEditLabel() const;
    // Closes the panel, then inspects the selected title with reveal forced.
    void captionStylesEditSelected();
    // Closes the panel, then opens the auto-caption sheet for the timeline's selection.
    void captionStylesGenerate();
    // A title of the project, or one of its per-destination variants, is a caption.
    bool captionTimingAvailable() const;

    // ---------------------------------------------------------------------------------------------
    // Titles, graphics and sheets (VideoTimelineEditorSessionOverlays.cpp,
    // VideoTimelineEditorSessionSheets.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // A default title at the playhead (kept inside the project), or on the selected title track.
    void addTitle();
    // The template's text pieces at the playhead as one linked group on one title track.
    void addCinematicTitle(const CreatorVideoTemplate& preset);
    // A 3-second graphic from the playhead.
    void addGraphic(VideoGraphicKind kind, const std::optional<VideoMediaReference>& source);
    // The font names titles may use; the process's registered fonts by default.
    void setFontNames(std::function<QStringList()> names) { m_fontNames = std::move(names); }

    // Applies a prepared hook when the project is still the one it was prepared from and nothing
    // locks the editor; else throws VideoEditorError and changes nothing.
    void applyHook(const CreatorHookResult& result);
    // The phone import guide's buttons and its dismissal after the sheet has gone.
    void chooseFromImportGuide();
    void closeImportGuide();
    void importGuideDismissed();
    // Opens the file chooser on received footage; set by the import side, nothing by default.
    void setFootageImporter(std::function<void(bool fromPhone, bool asOverlay)> import)
    {
        m_footageImporter = std::move(import);
    }
    // A still of the current frame without titles and graphics, for the output the viewer shows now.
    QCoro::Task<QImage> loadStyleFrame();
    // The raw panel reads shown while a clip is named; hiding it clears the name.
    bool rawControlsShown() const { return m_rawControlsID.has_value(); }
    void setRawControlsShown(bool shown);
    // The clip the raw panel edits; none once it was deleted.
    std::optional<VideoClip> rawControlsClip() const;
    // The clip's raw settings; a write also reaches its linked companion audio clip.
    EditorBinding<REDRawSettings> rawSettings(const QUuid& clipID);

private:
    std::function<QStringList()> m_fontNames;
    std::function<void(bool, bool)> m_footageImporter;

    // ---------------------------------------------------------------------------------------------
    // Viewer and inspector actions (VideoTimelineEditorSessionViewerActions.cpp,
    // VideoTimelineEditorSessionInspectorActions.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // The framing session's calls that the viewer and inspector controls reach; each may be empty.
    struct FramingCalls {
        std::function<void(const QUuid& clipID, const QString& profileID)> begin;
        std::function<void()> end;
        std::function<void(const QUuid& clipID, const QString& profileID, const VideoFraming& framing)> apply;
    };
    void setFramingCalls(FramingCalls calls) { m_framingCalls = std::move(calls); }

    // ---- viewer ----
    // A preview dropped on the target group: false, writing nothing, when the editor is busy, the
    // text is no preview payload or the group has no destination; else the result of the move,
    // whose design is written either way.
    bool dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target);
    // The drag handle's "Move left" (step -1) and "Move right" (step 1).
    bool canMovePreview(const QString& groupID, int step) const;
    void movePreviewStep(const QString& groupID, int step);
    // The framing control over a tile.
    void beginTileFraming(const QUuid& clipID, const QString& profileID);
    void endTileFraming();
    // The viewfinder button of a tile: leaves format editing on the edited output, else edits this one.
    void toggleFormatEditing(const VideoOutputProfile& profile);
    // Whether the link checklist of the group is open.
    bool linksOpen(const QString& groupID) const { return linksGroupID() == groupID; }
    void choosePreviewMode(CreatorPreviewPresentation presentation);
    void togglePlatformLinks() { setPlatformLinksVisible(!platformLinksVisible()); }
    // "Rebuild previews" while the controller is ready, else "Update previews".
    QString rebuildPreviewsLabel() const;
    bool rebuildPreviewsEnabled() const;
    void rebuildPreviews();
    // The platform link panel: the variation form while the shared vertical video is enabled.
    bool platformVariationForm() const;
    QList<VideoDestination> variationChoices() const;
    EditorBinding<bool> variationChosen(VideoDestination destination);
    void useSelectedPlatforms();
    EditorBinding<bool> platformLinked(VideoDestination destination);
    void linkSelectedPlatforms();
    // A destination row of the destination sheet; turning one on shows its preview, in one write.
    EditorBinding<bool> destinationEnabled(VideoDestination destination);
    // The selection a preview's overlay shows, and its click.
    EditorBinding<Selection> overlaySelection(const QString& profileID);
    void overlaySelect(const QString& profileID);

    // ---- inspector ----
    // The "Format" and "Visible format" pickers.
    std::optional<QString> outputPickerSelection() const;
    QList<VideoOutputProfile> outputPickerOptions() const { return design().profiles(); }
    // The inspector's bindings. Each reads the design afresh on every call and writes one whole
    // design through the binding; an id that names nothing reads the fallback (or the default
    // framing or layout).
    //
    // One field of a clip or audio clip; a write for a missing clip does nothing. Position, in and
    // out points and the track go through the timeline engine (a new track at the current
    // position); a video clip's raw settings also reach its linked audio clip, in a second write.
    template <typename T>
    EditorBinding<T> video(const QUuid& clipID, T VideoClip::*key, T fallback = {});
    template <typename T>
    EditorBinding<T> audio(const QUuid& clipID, T VideoAudioClip::*key, T fallback = {});
    // One property of a title or graphic as the current output's destination shows it, written
    // with the current output's profile id (none without a current output).
    template <typename T>
    EditorBinding<T> titleValue(const QUuid& titleID, T VideoTitle::*key, T fallback = {});
    template <typename T>
    EditorBinding<T> graphicValue(const QUuid& graphicID, T VideoGraphic::*key, T fallback = {});
    // One property of a timeline track, found by id; a write for a missing track does nothing.
    template <typename T>
    EditorBinding<T> trackValue(const QUuid& trackID, T VideoTimelineTrack::*key, T fallback = {});
    // One field of a clip's framing in one output, through frameBinding (its writes go to
    // applyFraming, which ignores unknown clips).
    template <typename T>
    EditorBinding<T> framing(const QUuid& clipID, const QString& profileID, T VideoFraming::*key);
    // One field of a title's layout in one output: the profile's layout, else the shared one, else
    // the default; a write hands the whole layout to the title group. Missing titles are not written.
    EditorBinding<double> textLayout(const QUuid& titleID, const QString& profileID, double VideoTextLayout::*key);
    // A graphic's whole layout in one output, found the same way; a write stores it under the
    // profile id among the graphic's layouts.
    EditorBinding<VideoGraphicLayout> graphicLayout(const QUuid& graphicID, const QString& profileID);
    // "Delete overlay": nothing while locked, while the viewer is dragged or without a selection.
    // Commits pending text, deletes the selected title or graphic from the output it is edited in
    // and clears the selection when something was removed.
    void deleteSelectedOverlay();
    // "Enable 3D lettering": on while the title has 3D settings; turning it on stores the default
    // settings, turning it off removes them.
    EditorBinding<bool> threeDLettering(const QUuid& titleID);
    // The effect chain of the graphics track ("graphics") or of a title lane (its id).
    EditorBinding<VideoVisualEffects> overlayEffects(const QString& key);
    // The colour text of a picked fill; none for an invalid colour.
    static std::optional<QString> fillColorText(const QColor& color);
    void pickFillColor(const QUuid& graphicID, const QColor& color);
    void resetProjectColor();
    void resetFraming(const QUuid& clipID, const QString& profileID);
    // The inspector's framing pad and zoom slider: a drag starts and ends.
    void beginFraming(const QUuid& clipID, const QString& profileID);
    void endFraming();
    void seekFramingKey(double time) { m_controller->seek(time); }

    // A link button's face.
    struct LinkControl {
        bool linked = false;
        QString label;
        QString symbol;
        QString help;
        bool operator==(const LinkControl&) const = default;
    };
    // The video & audio link of the item: none without a companion.
    std::optional<LinkControl> avLinkControl(const VideoTimelineSelection& item) const;
    // Links or unlinks the item and its companion, the opposite of what `linked` showed.
    void toggleAVLink(const VideoTimelineSelection& item, bool linked);
    LinkControl clipSettingsLinkControl(const VideoTimelineSelection& item) const;
    void toggleClipSettingsLink(const VideoTimelineSelection& item, bool linked);
    // The same for the selection.
    std::optional<LinkControl> avLinkControl() const;
    void toggleAVLink();
    LinkControl clipSettingsLinkControl() const;
    void toggleClipSettingsLink();

    EditorBinding<std::optional<CaptionStyle>> captionStyle(const QUuid& titleID);
    // The start of a caption word in seconds from the start of its caption.
    EditorBinding<double> captionWordTime(const QUuid& titleID, int index);
    void matchLinkedPositions(const QUuid& titleID);
    // The "Tracks" menu's title lane entry: selects the lane's header and makes it the chosen lane.
    void chooseLane(const QString& key);

    // Automatic white balance of the colour-wheels slot `slotID` in the chain behind `effects`.
    // Samples the frame at the playhead of the selected clip (without `trackID`), else of the clip
    // under the playhead on `trackID` or the selected track, that track's first clip otherwise.
    // The analysis runs as whiteBalanceTask under whiteBalanceRun while analyzingSlotID names the
    // slot; its gains are written into the slot unless the clip or slot changed meanwhile.
    void autoWhiteBalance(const QUuid& slotID, const EditorBinding<VideoVisualEffects>& effects,
                          const std::optional<QUuid>& trackID = std::nullopt);
    // Decodes a clip's frame at a source time and measures its white balance; the frame decoder
    // and analysis by default.
    using WhiteBalanceSample = std::function<QCoro::Task<struct AutoWhiteBalanceResult>(
        VideoClip clip, double sourceTime, std::stop_token stop)>;
    void setWhiteBalanceSample(WhiteBalanceSample sample) { m_whiteBalanceSample = std::move(sample); }

private:
    std::optional<VideoTitle> titleByID(const QUuid& id) const;
    // A title or graphic with the id, as stored.
    std::optional<VideoTitle> storedTitle(const QUuid& id) const;
    std::optional<VideoGraphic> storedGraphic(const QUuid& id) const;
    // The timing fields of a clip or audio clip go through the timeline engine: true when the key
    // is one of them and `next` was edited that way.
    template <typename Element, typename T>
    static bool editTiming(const VideoTimelineSelection& item, const Element& element, T Element::*key,
                           const T& value, VideoDesign& next);
    // One field of an element of `elements` replaced through the timeline engine or directly; false
    // when no element has the id.
    template <typename Element, typename T>
    bool writeMediaField(QList<Element> VideoDesign::*elements, const VideoTimelineSelection& item, T Element::*key,
                         const T& value);
    // The linked audio clip of the video clip takes its raw settings.
    void copyRawToCompanion(const QUuid& clipID);
    // The analysis started by autoWhiteBalance, from reading the frame to clearing the analysing state.
    static QCoro::Task<> runWhiteBalance(QPointer<VideoTimelineEditorSession> self, QUuid run, VideoClip clip,
                                         double sourceTime, EditorBinding<VideoVisualEffects> effects,
                                         VideoEffectSlot slot, WhiteBalanceSample sample, std::stop_token stop);
    FramingCalls m_framingCalls;
    WhiteBalanceSample m_whiteBalanceSample;

    // ---------------------------------------------------------------------------------------------
    // Export flow, transport and status (VideoTimelineEditorSessionExport.cpp,
    // VideoTimelineEditorSessionStatus.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // The Export button: unless a take is prepared or runs, commits pending text, pauses and
    // opens the review.
    void openExportReview();
    // The review's outcomes. Each but cancel writes the design the review ends with.
    void cancelExportReview();
    void exportAndCreatePost(const VideoDesign& reviewed);
    void exportToLinkedPost(const VideoDesign& reviewed);
    // Asks the host for the post 0.3 s later; its continuation starts the run.
    void exportToPlannedPost(const VideoDesign& reviewed);
    // Keeps exportCreatesNewPost; the run ends in onExportFinished.
    void exportOnly(const VideoDesign& reviewed);
    // Locks the editor, resolves the project media folder and starts the run 0.35 s later.
    // Ignored while a take runs or a run is already queued or running.
    void beginExport();
    // The controller's busy flag changed: when it turned false, ends the export run (if any)
    // with its host callbacks and asks for a preview refresh.
    void onControllerBusyChanged();

    // ---- transport ----
    // "HH:MM:SS:FF" at the design's frame rate; negative and non-finite times read zero.
    QString timecode(double seconds) const;
    static QString timecode(double seconds, int fps);
    // The whole transport row takes input.
    bool transportEnabled() const;
    bool returnToStartEnabled() const;
    bool playEnabled() const;
    bool scrubberEnabled() const;
    // The Split button is shown.
    bool splitVisible() const;
    // The scrubber's upper end in seconds.
    double scrubberEnd() const;
    void returnToStart();
    // Ends and keeps a running take, else toggles playback.
    void playOrPause();
    // The timeline's callbacks.
    void onSeek(double time);
    void onScrub(double time, bool finished);
    void onEditingChanged(bool editing);

    // ---- status ----
    struct EditorStatusAction {
        QString title;  // a text button, or empty for a symbol button
        QString symbol; // the symbol of a symbol button
        QString help;
        bool operator==(const EditorStatusAction&) const = default;
    };
    struct EditorStatus {
        enum class State { preparingMotion, recording, importing, running, message, notice, audioOutput, phase };
        State state = State::phase;
        QString text;
        double progress = 0; // of a running build or export
        QList<EditorStatusAction> actions;
    };
    // The first status state that applies, with its text and actions.
    EditorStatus status() const;
    // Runs the action at `index` of the current status.
    void triggerStatusAction(int index);
    // Drops the running import's results, stops it and says so.
    void cancelImport();

private:
    void startQueuedExport(const VideoDesign& design, const QString& folder);
    void exportFailed(bool wasExporting);
    void writeReviewed(const VideoDesign& reviewed);

    // The delayed export steps; kept so that they run even when nothing else holds them.
    std::vector<std::unique_ptr<EditorScheduledWork>> m_exportSteps;

    // The meter analysis run and the key it was started for (none while not running).
    VideoEditorTask m_meterAnalysis;
    std::optional<std::optional<QUuid>> m_meterAnalysisKey;

    // ---------------------------------------------------------------------------------------------
    // Mixer, voiceover, import, speed and movement actions
    // (VideoTimelineEditorSessionMixer.cpp, VideoTimelineEditorSessionMotion.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // ---- speed sheet ----
    // "Apply" is enabled: speedPercent is finite and within 10 … 800.
    bool speedApplyEnabled() const;
    // "Apply": applySpeed(speedPercent / 100), then the sheet closes.
    void applySpeedSheet();
    // "New duration: 2.00 seconds": the selected item's source span at speedPercent; empty while
    // Apply is disabled or the selection has no range.
    QString speedDurationText() const;
    // Sets the selected clip's speed (1 = normal), rippling when speedRipple; refused while locked
    // or without a selection. True when the project changed.
    bool applySpeed(double speed);

    // ---- voiceover and preview output ----
    // A voiceover recording begins: playback starts and voiceStart marks where.
    void voiceoverStarted();
    // The mixer's "Preview output" choice; the empty id is the system default.
    void choosePreviewAudioOutput(const QString& uid);

    // ---- mixer workspace ----
    // The channels of the current page in channel order: the audio tracks in project order on
    // "Audio", else the video tracks last first.
    QList<VideoTimelineTrack> mixerTracks() const;
    // The meters move: the controller plays at a rate above 0 and is not busy.
    bool metersLive() const;
    // The level of the audio track's channel, or of the master without an id, over `hold` seconds
    // before the playhead (0: the current bin). Silence while the meters stand, without an
    // analysis, for a track not heard or not analysed; the master is scaled by the effective
    // master gain.
    VideoStereoPeak meterLevels(const std::optional<QUuid>& trackID, double hold) const;
    // The channel drag payload: "vellumtide-mixer-track:" and the upper-case id.
    static QString mixerTrackPayload(const QUuid& trackID);
    // The track a payload names: the rest after the prefix is a 36-character UUID, either case.
    static std::optional<QUuid> mixerTrackFromPayload(const QString& text);
    // A text dropped on the channel of `target`: moves the named track there among the tracks of
    // its kind, in one write. False, writing nothing, when the text names no track of that kind
    // or the move changes nothing.
    bool dropMixerTrack(const std::optional<QString>& text, const QUuid& target);
    // "Move channel left" (step -1) and "Move channel right" (step 1) of a channel of mixerTracks.
    bool canMoveMixerChannel(const QUuid& trackID, int step) const;
    bool moveMixerChannel(const QUuid& trackID, int step);
    // A channel's name: selects the track for the inspector and shows it. The audio channel also
    // makes it the only selected header and clears the timeline selection and overlay track.
    void inspectAudioChannel(const QUuid& trackID);
    void inspectVideoChannel(const QUuid& trackID);
    // What the meter analysis is keyed by: the meter source's id on "Audio", none otherwise.
    std::optional<QUuid> meterAnalysisKey() const;
    // The workspace is shown (or not): while shown, a run of mixerMeters().load for the meter
    // source runs on "Audio", started again whenever the key changes; hiding stops it.
    void followMeterAnalysis(bool shown);

    // ---- imports ----
    // The import runs; each starts its own GUI-thread work. Empty members do nothing.
    struct ImportRuns {
        std::function<void(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs)> importFootage;
        std::function<void(const std::optional<VideoTimelineSelection>& replacing,
                           const std::optional<QUrl>& suppliedURL)>
            importGraphic;
        std::function<void(const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                           const std::optional<MediaImportPreferences>& preferences,
                           std::optional<QUuid> recordingTrackID)>
            addAudio;
        std::function<void()> detachAudio;
    };
    void setImportRuns(ImportRuns runs) { m_importRuns = std::move(runs); }
    void importFootage(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs = {});
    void importGraphic(const std::optional<VideoTimelineSelection>& replacing = std::nullopt,
                       const std::optional<QUrl>& suppliedURL = std::nullopt);
    // Stages the files first when preferences are given.
    void addAudio(const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position = std::nullopt,
                  const std::optional<MediaImportPreferences>& preferences = std::nullopt,
                  std::optional<QUuid> recordingTrackID = std::nullopt);
    void detachAudio();
    // How a progress report reads in the status bar: "label · sentence", or the sentence alone.
    enum class ImportProgressStyle { labelled, sentence };
    using ImportProgress = std::function<void(const QString& label, const QString& sentence)>;
    // A progress reporter for the import that runs now (the current importID). Each report is
    // queued to the GUI thread and dropped once importID has changed.
    ImportProgress importProgress(ImportProgressStyle style);

    // ---- movement takes (driven by the controller's position, playing and error) ----
    // "Previous frame" (-1) and "Next frame" (1): save an unsaved pose, then step one frame.
    void stepMotionFrame(int direction);
    // "Save pose".
    void saveFramePose() { m_motion->saveFramePose(*this); }
    // The key strip asks for a time.
    void seekMotionKey(double time);
    // The path overlay: a key was selected, or dragged to `pose`.
    void selectMotionPathKey(qsizetype index);
    void dragMotionPathKey(qsizetype index, bool finished, const CreatorMotionPose& pose);
    // A pose from a drag over the preview or a movement control: fed to a running take, else the
    // frame-by-frame pose.
    void changePreviewPose(const CreatorMotionPose& pose);
    // The animation workspace's framing of a clip in one output.
    using FrameBindingSource = std::function<FramingBinding(const QUuid& clipID, const QString& profileID)>;
    void setFrameBindingSource(FrameBindingSource source) { m_frameBindingSource = std::move(source); }
    FramingBinding frameBinding(const QUuid& clipID, const QString& profileID) const;
    // "Group selected titles" and "Ungroup title pieces".
    void groupSelectedTitles();
    void ungroupTitlePieces();
    // "Remove this title from group": the selected title alone leaves its group, in one write;
    // nothing when it is gone or in no group.
    void removeTitleFromGroup();
    // The element chooser's choice: stored as the region selection, then the pose refreshed.
    void chooseWorkspaceElement(const Selection& item);
    // The clip and output the mask panel edits: a selected video clip in the viewer's current
    // output; none asks for a video.
    struct MaskTarget {
        QUuid clipID;
        QString profileID;
        QString targetName; // the clip's file name
        bool operator==(const MaskTarget&) const = default;
    };
    std::optional<MaskTarget> maskTarget() const;
    // A mask overlay's drawing or dragging starts (true) or ends (false).
    void maskEditingChanged(bool editing);
    // A drag on a preview or a movement control starts (true) or ends (false).
    void motionTouch(bool touching);
    // A clip's framing for the viewer's movement framing control: reads carry the pose being edited,
    // writes become the take's poses or the frame pose.
    FramingBinding motionVideoBinding(const VideoClip& clip, const QString& profileID);
    // A drag on the movement framing control starts (true) or ends (false).
    void motionVideoTouch(bool touching);
    // The placement in the output that the element's path keys are added to, in fractions of the
    // output's width and height.
    static Geometry::Point motionOrigin(const VideoDesign& design, const CreatorMotionItem& item,
                                        const QString& profileID);

private:
    void observeMotionTake();
    void motionPositionChanged();
    void motionPlayingChanged();
    void motionErrorChanged();
    // The time of the path key `index`, when it exists and the element has a range.
    std::optional<double> motionKeyTime(qsizetype index) const;
    void publishPose(const CreatorMotionPose& pose);

    ImportRuns m_importRuns;
    FrameBindingSource m_frameBindingSource;

    // ---------------------------------------------------------------------------------------------
    // Import host (VideoTimelineEditorSessionImport.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // The footage, overlay and detach runs, working on this session and its design binding. They
    // are the import entries' runs (footage, detach) and the phone guide's importer from the start;
    // the window gives them its dialogs (setDialogs, setDialogParent).
    VideoEditorImport& editorImport() const { return *m_editorImport; }
    // Detaches the sound of the video clip with this id; detachAudio() does so for the selected clip.
    void detachAudio(const QUuid& clipID);

private:
    // Made while the session is constructed, after the entries it fills.
    std::shared_ptr<VideoEditorImport> installEditorImport();
    std::shared_ptr<VideoEditorImport> m_editorImport = installEditorImport();

    // ---------------------------------------------------------------------------------------------
    // Editor window (VideoTimelineEditorSessionWindow.cpp)
    // ---------------------------------------------------------------------------------------------
public:
    // ---- layout ----
    static constexpr int sidebarExpandedWidth = 146;
    static constexpr int sidebarCollapsedWidth = 48;
    static constexpr int topRowHeight = 40;
    // 146 while the sidebar is expanded, else 48.
    int sidebarWidth() const;
    // Inverts editorSidebarExpanded.
    void toggleEditorSidebar() { setEditorSidebarExpanded(!editorSidebarExpanded()); }
    // The sidebar and the workspace switch: disabled while a take is prepared or runs.
    bool sidebarEnabled() const { return !motionSessionBusy(); }
    // The toolbar row: disabled while locked, or while a take records, is prepared or waits.
    bool toolbarEnabled() const;
    // The Export button: content, an output profile, not locked and no take busy.
    bool exportEnabled() const;
    // The inspector shows: inspectorVisible, no expanded viewer and the Edit workspace.
    bool inspectorShown() const;
    // The inspector's width in a viewer row `rowWidth` wide, and the viewer's beside it.
    static int inspectorWidth(int rowWidth);
    int viewerWidth(int rowWidth) const;
    struct PaneHeights {
        int minimum = 0;
        int ideal = 0;
        int maximum = 0;
        bool operator==(const PaneHeights&) const = default;
    };
    // The viewer row (no maximum) and the pane below it.
    PaneHeights viewerRowHeights() const;
    PaneHeights timelinePaneHeights() const;
    enum class LowerPane { timeline, mixer, animation, mask };
    LowerPane lowerPane() const;
    // The pane below the viewer takes input: not while locked, and in the Edit workspace not
    // while a take is busy.
    bool lowerPaneEnabled() const;
    // The caption timing window is open: the centre shows its placeholder.
    bool captionTimingShown() const { return m_captionTimingWindow->isVisible(); }
    void bringCaptionTimingForward() { m_captionTimingWindow->raise(); }
    void returnFromCaptionTiming() { m_captionTimingWindow->close(); }
    // Applies a change of the viewer's share of the state through the setters, so that every
    // handler of those values runs; the viewer focus follows a change of the shown previews.
    void applyViewerState(const ViewerState& state);

    // ---- shortcuts ----
    // The shortcut's sheet, panel or page shows.
    bool shortcutActive(EditorShortcut shortcut) const;
    // The help of the shortcut's control; empty for the menus and Settings.
    QString shortcutHelp(EditorShortcut shortcut) const;
    // Every shortcut and its entries take input: not while locked.
    bool shortcutsEnabled() const { return !locked(); }
    // A press on a button shortcut in the sidebar form (true) or the toolbar form (false).
    void pressShortcut(EditorShortcut shortcut, bool sidebar);
    // The popover of captions or hooks shows beside the control of that form.
    bool popoverShown(EditorShortcut shortcut, bool sidebar) const;
    // The popover's dismissal writes false.
    void setPopoverShown(EditorShortcut shortcut, bool sidebar, bool shown);
    // The Audio menu.
    void openAudioMixer();
    bool recordVoiceoverEnabled() const;
    void recordVoiceover();
    // The templates of "Cinematic titles": those with a subtitle, in the templates' order.
    static QList<CreatorVideoTemplate> cinematicTitles();

    // ---- toolbar ----
    bool undoEnabled() const { return !m_history.undoSnapshots().isEmpty(); }
    bool redoEnabled() const { return !m_history.redoSnapshots().isEmpty(); }
    // "Hide inspector" while the inspector shows, else "Show inspector".
    QString inspectorHelp() const;
    // The Inspector button.
    void toggleInspector();
    // The lines of the keyboard shortcuts menu, in order.
    static QStringList keyboardShortcutLines();
};

template <typename Element, typename T>
bool VideoTimelineEditorSession::editTiming(const VideoTimelineSelection& item, const Element& element,
                                            T Element::*key, const T& value, VideoDesign& next)
{
    if constexpr (std::is_same_v<T, double>) {
        if (key == &Element::position) {
            VideoTimelineEditing::move(item, value, std::nullopt, next);
            return true;
        }
        if (key == &Element::inPoint || key == &Element::outPoint) {
            const VideoTimelineTrimEdge edge = key == &Element::inPoint ? VideoTimelineTrimEdge::start
                                                                         : VideoTimelineTrimEdge::end;
            VideoTimelineEditing::setSourceBoundary(item, edge, value, next);
            return true;
        }
    } else if constexpr (std::is_same_v<T, QUuid>) {
        if (key == &Element::trackID) {
            VideoTimelineEditing::move(item, element.position, value, next);
            return true;
        }
    }
    return false;
}

template <typename Element, typename T>
bool VideoTimelineEditorSession::writeMediaField(QList<Element> VideoDesign::*elements,
                                                 const VideoTimelineSelection& item, T Element::*key, const T& value)
{
    VideoDesign next = design();
    QList<Element>& list = next.*elements;
    const auto found = std::find_if(list.begin(), list.end(), [&item](const Element& e) { return e.id == item.id; });
    if (found == list.end())
        return false;
    if (!editTiming(item, *found, key, value, next))
        (*found).*key = value;
    setDesign(next);
    return true;
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::video(const QUuid& clipID, T VideoClip::*key, T fallback)
{
    return {[this, clipID, key, fallback] {
                for (const VideoClip& clip : design().clips)
                    if (clip.id == clipID)
                        return clip.*key;
                return fallback;
            },
            [this, clipID, key](const T& value) {
                if (!writeMediaField(&VideoDesign::clips, VideoTimelineSelection::video(clipID), key, value))
                    return;
                if constexpr (std::is_same_v<T, REDRawSettings>)
                    if (key == &VideoClip::raw)
                        copyRawToCompanion(clipID);
            }};
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::audio(const QUuid& clipID, T VideoAudioClip::*key, T fallback)
{
    return {[this, clipID, key, fallback] {
                for (const VideoAudioClip& clip : design().audio)
                    if (clip.id == clipID)
                        return clip.*key;
                return fallback;
            },
            [this, clipID, key](const T& value) {
                writeMediaField(&VideoDesign::audio, VideoTimelineSelection::audio(clipID), key, value);
            }};
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::framing(const QUuid& clipID, const QString& profileID,
                                                     T VideoFraming::*key)
{
    return {[this, clipID, profileID, key] { return frameBinding(clipID, profileID).get().*key; },
            [this, clipID, profileID, key](const T& value) {
                const FramingBinding frame = frameBinding(clipID, profileID);
                VideoFraming next = frame.get();
                next.*key = value;
                frame.set(next);
            }};
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::titleValue(const QUuid& titleID, T VideoTitle::*key, T fallback)
{
    return {[this, titleID, key, fallback] {
                const std::optional<VideoTitle> title = storedTitle(titleID);
                return title ? design().styledTitle(*title, editedDestination()).*key : fallback;
            },
            [this, titleID, key](const T& value) {
                VideoDesign next = design();
                next.setTitleGroupAppearance(titleID, key, value, editedProfileID(), captionWholeSequence());
                setDesign(next);
            }};
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::trackValue(const QUuid& trackID, T VideoTimelineTrack::*key, T fallback)
{
    return {[this, trackID, key, fallback] {
                for (const VideoTimelineTrack& track : design().tracks)
                    if (track.id == trackID)
                        return track.*key;
                return fallback;
            },
            [this, trackID, key](const T& value) {
                VideoDesign next = design();
                for (VideoTimelineTrack& track : next.tracks) {
                    if (track.id == trackID) {
                        track.*key = value;
                        setDesign(next);
                        return;
                    }
                }
            }};
}

template <typename T>
EditorBinding<T> VideoTimelineEditorSession::graphicValue(const QUuid& graphicID, T VideoGraphic::*key, T fallback)
{
    return {[this, graphicID, key, fallback] {
                const std::optional<VideoGraphic> graphic = storedGraphic(graphicID);
                return graphic ? graphic->resolved(editedDestination()).*key : fallback;
            },
            [this, graphicID, key](const T& value) {
                VideoDesign next = design();
                next.setGraphic(graphicID, key, value, editedProfileID());
                setDesign(next);
            }};
}

#undef VT_EDITOR_FIELD
