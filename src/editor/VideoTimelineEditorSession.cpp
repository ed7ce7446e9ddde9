/*
 * Holds the editor's view state and saved preferences, and turns changes into the follow-up work
 * they need. Setters for view state return early on an equal value, then store, emit stateChanged
 * and only then run their follow-ups, so directly connected listeners see the new value before
 * previews, viewer focus or selection handlers react. Preferences go through one write helper and
 * are read back from the defaults store on each call. A record of the shown previews lets setters
 * that may leave the display unchanged skip the focus sync.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "viewer/ViewerFormatGroups.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "assets/GraphicFonts.h"

#include "motion/CreatorMotionRecorder.h"

#include "render/meters/VideoMixerMeters.h"

namespace {

// Getter and setter share each key; changing a string leaves the value stored under the old one
// unread.
const QString motionPathGuidesKey = QStringLiteral("creator.animationPathGuides");
const QString platformCropGuidesKey = QStringLiteral("creator.platformCropGuides");
const QString previewAudioOutputKey = QStringLiteral("manager.previewAudioOutputUID");
const QString voiceoverInputKey = QStringLiteral("manager.voiceoverInputUID");
const QString sectionHelpKey = QStringLiteral("creator.sectionHelp");
const QString safeAreasKey = QStringLiteral("creator.safeAreas");
const QString sidebarExpandedKey = QStringLiteral("creator.editorSidebarExpanded");

} // namespace

// The design is kept by reference and the scheduler, clock, defaults and settings context by
// pointer, so they must outlive the session. Services left null get a shared or newly made
// default, except the controller, which has no fallback.
VideoTimelineEditorSession::VideoTimelineEditorSession(VideoDesignBinding& design, Inputs inputs, Services services,
                                                       QObject* parent)
    : QObject(parent),
      m_design(design),
      m_inputs(std::move(inputs)),
      m_controller(services.controller),
      m_scheduler(services.scheduler ? services.scheduler : &EditorScheduler::timers()),
      m_clock(services.clock ? services.clock : &Clock::system()),
      m_defaults(services.defaults ? services.defaults : &UserDefaults::standard()),
      m_settingsContext(services.settingsContext ? services.settingsContext
                                                 : &CreatorTimelineSettingsContext::shared()),
      m_motion(services.motion ? std::move(services.motion) : std::make_shared<EditorMotion>()),
      m_sleep(services.sleep ? std::move(services.sleep) : VideoEditorSleep::system()),
      m_captionTimingWindow(services.captionTimingWindow ? std::move(services.captionTimingWindow)
                                                         : std::make_shared<CaptionTimingWindowInterface>()),
      m_registerFonts(services.registerFonts ? std::move(services.registerFonts)
                                             : [] { GraphicFonts::registerBundled(); }),
      m_mixerMeters(std::make_unique<VideoMixerMeters>())
{
    Q_ASSERT(m_controller);
    // Empty callbacks become no-ops, so they can be called later without a check.
    if (!m_inputs.onExportFinished)
        m_inputs.onExportFinished = [] {};
    if (!m_inputs.onExport)
        m_inputs.onExport = [](const QUrl&) {};
    connect(&m_design, &VideoDesignBinding::changed, this, &VideoTimelineEditorSession::designValueChanged);
    // Records the starting display, so that the first setter to compare does not take previews
    // already shown for a change.
    noteShownPreviews();
    // The session as context object ends this connection with it, which matters as the window is
    // shared and may live longer. Hiding the window also syncs the viewer focus; showing it only
    // announces the state.
    connect(m_captionTimingWindow.get(), &CaptionTimingWindowInterface::visibleChanged, this, [this](bool visible) {
        emit stateChanged();
        if (!visible)
            syncViewerFocus();
    });
    m_motion->attach(*this);
    connect(&m_motion->motionRecorder(), &CreatorMotionRecorder::activeChanged, this,
            &VideoTimelineEditorSession::stateChanged);
    observeMotionTake();
}

VideoTimelineEditorSession::~VideoTimelineEditorSession() = default;

// ---- persisted settings ----

bool VideoTimelineEditorSession::motionPathGuides() const
{
    // The fallback applies until a value is stored: path guides, crop guides and the sidebar start
    // on, section help and safe areas start off.
    return m_defaults->boolValue(motionPathGuidesKey, true);
}
bool VideoTimelineEditorSession::platformCropGuides() const
{
    return m_defaults->boolValue(platformCropGuidesKey, true);
}
QString VideoTimelineEditorSession::savedPreviewAudioOutputUID() const
{
    return m_defaults->string(previewAudioOutputKey);
}
QString VideoTimelineEditorSession::voiceoverInputUID() const
{
    return m_defaults->string(voiceoverInputKey);
}
bool VideoTimelineEditorSession::sectionHelp() const
{
    return m_defaults->boolValue(sectionHelpKey, false);
}
bool VideoTimelineEditorSession::safeAreas() const
{
    return m_defaults->boolValue(safeAreasKey, false);
}
bool VideoTimelineEditorSession::editorSidebarExpanded() const
{
    return m_defaults->boolValue(sidebarExpandedKey, true);
}

void VideoTimelineEditorSession::writeDefault(const QString& key, const QVariant& value)
{
    // Compares with the stored value, not with the fallback a getter would give. An equal write
    // neither touches the store nor emits.
    if (m_defaults->value(key) == value)
        return;
    m_defaults->setValue(key, value);
    emit stateChanged();
}

void VideoTimelineEditorSession::setMotionPathGuides(bool on) { writeDefault(motionPathGuidesKey, on); }
void VideoTimelineEditorSession::setPlatformCropGuides(bool on) { writeDefault(platformCropGuidesKey, on); }
void VideoTimelineEditorSession::setSavedPreviewAudioOutputUID(const QString& uid)
{
    writeDefault(previewAudioOutputKey, uid);
}
void VideoTimelineEditorSession::setVoiceoverInputUID(const QString& uid) { writeDefault(voiceoverInputKey, uid); }
void VideoTimelineEditorSession::setSectionHelp(bool on) { writeDefault(sectionHelpKey, on); }
void VideoTimelineEditorSession::setSafeAreas(bool on) { writeDefault(safeAreasKey, on); }
void VideoTimelineEditorSession::setEditorSidebarExpanded(bool on) { writeDefault(sidebarExpandedKey, on); }

// ---- setters with handlers ----

void VideoTimelineEditorSession::setCreativeWorkspace(CreatorEditingWorkspace workspace)
{
    if (m_viewer.creativeWorkspace == workspace)
        return;
    m_viewer.creativeWorkspace = workspace;
    emit stateChanged();
    // Updates the record but ignores the answer: a workspace change syncs the focus even if the
    // same previews stay shown.
    noteShownPreviews();
    syncViewerFocus();
}

void VideoTimelineEditorSession::setSelection(const Selection& selection)
{
    if (m_selection == selection)
        return;
    // Copied before the overwrite, since the handler gets the old selection as its argument while
    // the member already holds the new one.
    const Selection previous = m_selection;
    m_selection = selection;
    emit stateChanged();
    onSelectionChange(previous);
}

void VideoTimelineEditorSession::setSelectedTrackID(const std::optional<QUuid>& id)
{
    if (m_selectedTrackID == id)
        return;
    m_selectedTrackID = id;
    emit stateChanged();
    cancelWhiteBalance();
}

void VideoTimelineEditorSession::setPreviewManipulating(bool manipulating)
{
    if (m_previewManipulating == manipulating)
        return;
    m_previewManipulating = manipulating;
    emit stateChanged();
    onPreviewManipulatingChange();
}

void VideoTimelineEditorSession::setSingleViewer(bool single)
{
    if (m_viewer.singleViewer == single)
        return;
    m_viewer.singleViewer = single;
    // Leaving the single viewer also ends expansion, under the one signal below: single and
    // expanded both true become both false. Entering it leaves expansion as it was.
    if (!single)
        m_viewer.expandedViewer = false;
    emit stateChanged();
    noteShownPreviews();
    syncViewerFocus();
}

void VideoTimelineEditorSession::setExpandedViewer(bool expanded)
{
    if (m_viewer.expandedViewer == expanded)
        return;
    m_viewer.expandedViewer = expanded;
    emit stateChanged();
}

void VideoTimelineEditorSession::setEditingFormatID(const std::optional<QString>& id)
{
    if (m_viewer.editingFormatID == id)
        return;
    m_viewer.editingFormatID = id;
    emit stateChanged();
}

void VideoTimelineEditorSession::setPreviewDestinations(const DestinationsByGroup& destinations)
{
    if (m_viewer.previewDestinations == destinations)
        return;
    m_viewer.previewDestinations = destinations;
    emit stateChanged();
    // The focus is synced only if the displayed profiles or the presentation differ from the
    // record.
    if (noteShownPreviews())
        syncViewerFocus();
}

void VideoTimelineEditorSession::setCollapsedPanes(const QSet<QString>& panes)
{
    if (m_viewer.collapsedPanes == panes)
        return;
    m_viewer.collapsedPanes = panes;
    emit stateChanged();
    if (noteShownPreviews())
        syncViewerFocus();
}

void VideoTimelineEditorSession::setProfileID(const std::optional<QString>& id)
{
    if (m_viewer.profileID == id)
        return;
    m_viewer.profileID = id;
    emit stateChanged();
    onProfileIDChange();
}

void VideoTimelineEditorSession::setMixerVisible(bool visible)
{
    if (m_mixerVisible == visible)
        return;
    m_mixerVisible = visible;
    emit stateChanged();
    // Opening refreshes the audio outputs; closing schedules a preview refresh instead.
    if (visible)
        refreshAudioOutputs();
    else
        schedulePreviewRefresh();
}

void VideoTimelineEditorSession::setVoiceVisible(bool visible)
{
    if (m_voiceVisible == visible)
        return;
    m_voiceVisible = visible;
    emit stateChanged();
    if (!visible)
        schedulePreviewRefresh();
}

void VideoTimelineEditorSession::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit stateChanged();
    if (!importing)
        schedulePreviewRefresh();
}

// ---- viewer ----

bool VideoTimelineEditorSession::noteShownPreviews()
{
    const QStringList shown = displayedProfileIDs();
    // Lists compare in order, so going from profiles A, B to B, A counts as a change, as does a
    // new presentation with the same ids. The record moves on with each true answer, so asking
    // again at once gives false, and a caller that drops the answer uses the change up for the
    // next one.
    if (shown == m_shownProfileIDs && design().previewPresentation == m_shownPresentation)
        return false;
    m_shownProfileIDs = shown;
    m_shownPresentation = design().previewPresentation;
    return true;
}

bool VideoTimelineEditorSession::referenceCanvas() const
{
    return ViewerFormatGroups::referenceCanvas(design(), m_viewer);
}

QStringList VideoTimelineEditorSession::displayedProfileIDs() const
{
    QStringList ids;
    // Keeps the order of the displayed profiles, which noteShownPreviews compares.
    for (const VideoOutputProfile& profile : ViewerFormatGroups::displayedProfiles(design(), m_viewer))
        ids.append(profile.id());
    return ids;
}
