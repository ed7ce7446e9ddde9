/*
 * Builds the editor's widget tree around one session and keeps it in step with that session. The
 * constructor makes the session, then the host through which the viewer reaches it, then the
 * widgets, and finally connects the change signals to sync(), which reapplies the whole visible
 * state each time. Panes come from replaceable factories, and the lower ones are built when first
 * needed. Showing and hiding the view drive the session's appear() and disappear(), paired by one
 * flag. Since widgets, shortcuts and host refer to the session, the destructor takes them down
 * before the session goes.
 */
#include "editor/ui/VideoTimelineEditorView.h"

#include "editor/EditorOverlayMotionRecorder.h"
#include "editor/VideoEditorController.h"
#include "editor/ui/EditorAnimationWorkspace.h"
#include "editor/ui/EditorMaskPane.h"
#include "editor/ui/EditorMaskWorkspace.h"
#include "editor/ui/EditorShortcutButton.h"
#include "editor/ui/EditorSidebar.h"
#include "editor/ui/EditorStatusBar.h"
#include "editor/ui/EditorTitleGroupMenu.h"
#include "editor/ui/EditorTimelinePane.h"
#include "editor/ui/EditorTransportBar.h"
#include "editor/ui/EditorViewerLayers.h"
#include "editor/ui/EditorWindowSheets.h"
#include "editor/ui/EditorWorkspaceSelection.h"

#include "model/CreatorMotionPreview.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/VideoReviewWindow.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString viewerHint = QStringLiteral(
    "Compare the same timeline in different shapes. Collapse unused viewers with the eye to save processing. Use "
    "Link platforms to combine identical linked versions into one preview.");
const QString inspectorHint = QStringLiteral(
    "Select a clip for its controls, or a track FX slot for effects on the entire track. Clip opacity and track "
    "opacity are separate.");

// Installs a vertical layout on the widget with the same margin on all four sides and returns it
// for filling.
QVBoxLayout* column(QWidget* widget, int margin, int spacing)
{
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(spacing);
    return stack;
}

} // namespace

// The viewer's view of the editor: the session's project and viewer state.
class VideoTimelineEditorView::Host final : public ViewerHost {
public:
    // The recorder and the framing session are built by their member initialisers, so they exist
    // before this body runs. The callbacks handed to the session capture this host, which is why
    // the destructor has to replace them with empty ones.
    Host(VideoTimelineEditorSession& session, QObject* parent) : ViewerHost(parent), m_session(session)
    {
        // Remembers the last busy state announced. The session has one general change signal, so a
        // busy change can be told apart only by comparing against this copy.
        m_busy = session.motionSessionBusy();
        session.setFrameBindingSource([this](const QUuid& clipID, const QString& profileID) {
            return m_framing->frameBinding(clipID, profileID);
        });
        // The inspector's framing controls and reset go through the same gestures as the tiles.
        session.setFramingCalls(
            {[this](const QUuid& clipID, const QString& profileID) { m_framing->beginFraming(clipID, profileID); },
             [this] { m_framing->endFraming(); },
             [this](const QUuid& clipID, const QString& profileID, const VideoFraming& framing) {
                 m_framing->applyFraming(clipID, profileID, framing);
             }});
        connect(&session.designBinding(), &VideoDesignBinding::changed, this, &ViewerHost::designChanged);
        connect(&session, &VideoTimelineEditorSession::stateChanged, this, [this] {
            emit stateChanged();
            if (m_busy != m_session.motionSessionBusy()) {
                // The two values are known to differ here, so flipping the copy makes it equal to
                // the session's. It is updated before the signal goes out, so a slot that causes
                // another state change does not announce the same transition twice.
                m_busy = !m_busy;
                emit motionSessionBusyChanged();
            }
        });
    }

    VideoDesign design() const override { return m_session.design(); }
    void writeDesign(const VideoDesign& design) override { m_session.setDesign(design); }
    ViewerState state() const override { return m_session.viewerState(); }
    void updateState(const std::function<void(ViewerState&)>& change) override
    {
        // Works on a copy and applies it in one call, so the session receives the finished state
        // and not the steps in between.
        ViewerState next = m_session.viewerState();
        change(next);
        m_session.applyViewerState(next);
    }
    bool motionSessionBusy() const override { return m_session.motionSessionBusy(); }
    void cancelScheduledRefresh() override { m_session.cancelScheduledRefresh(); }
    VideoEditorControllerInterface* controller() const override { return &m_session.controller(); }
    bool locked() const override { return m_session.locked(); }
    bool previewManipulating() const override { return m_session.previewManipulating(); }
    bool maskDrawing() const override { return m_session.maskDrawing(); }
    FramingSession* framingSession() const override { return m_framing.get(); }
    FormatEditTool formatTool() const override { return m_session.formatTool(); }
    bool canMovePreview(const QString& groupID, int step) const override
    {
        return m_session.canMovePreview(groupID, step);
    }
    void movePreviewStep(const QString& groupID, int step) override { m_session.movePreviewStep(groupID, step); }
    void setDestinationEnabled(VideoDestination destination, bool enabled) override
    {
        m_session.destinationEnabled(destination).setValue(enabled);
    }
    void setPlatformLinked(VideoDestination destination, bool linked) override
    {
        m_session.platformLinked(destination).setValue(linked);
    }
    void useSelectedPlatforms() override { m_session.useSelectedPlatforms(); }
    void linkSelectedPlatforms() override { m_session.linkSelectedPlatforms(); }
    bool dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target) override
    {
        return m_session.dropPreview(text, target);
    }
    void showFraming(const VideoOutputProfile& profile) override { m_session.showFraming(profile); }

    EditorBinding<Selection> overlaySelection(const QString& profileID) override
    {
        return m_session.overlaySelection(profileID);
    }
    void overlaySelect(const QString& profileID) override { m_session.overlaySelect(profileID); }
    void setRegionSelection(const Selection& selection) override { m_session.setRegionSelection(selection); }
    void revealRegionInspector() override { m_session.revealRegionInspector(); }
    void setPreviewManipulating(bool manipulating) override { m_session.setPreviewManipulating(manipulating); }
    EditorTool tool() const override { return m_session.tool(); }
    bool captionWholeSequence() const override { return m_session.captionWholeSequence(); }
    bool platformCropGuides() const override { return m_session.platformCropGuides(); }
    CreatorMotionCapture motionCapture() const override { return m_session.motionCapture(); }
    bool preparingMotion() const override { return m_session.preparingMotion(); }
    bool pendingMotionStart() const override { return m_session.pendingMotionStart().has_value(); }
    std::optional<VideoDesign> motionDraft() const override { return m_session.motionDraft(); }
    OverlayMotionRecorder* motionRecorder() const override { return m_recorder.get(); }
    CreatorMotionPreview* frameMotionPreview() const override { return m_session.motion().frameMotionPreview(); }
    void setFramePoseChanged(bool changed) override { m_session.setFramePoseChanged(changed); }
    std::optional<CreatorMotionLimits> motionLimits() const override
    {
        return m_session.motion().motionLimits(m_session);
    }
    std::optional<CreatorMotionItem> selectedMotionItem() const override { return m_session.selectedMotionItem(); }
    void updateMotionDraft() override { m_session.updateMotionDraft(); }
    void recordMotionValue(const CreatorMotionPose& pose, const QString& profileID,
                           const CreatorMotionItem& item) override
    {
        m_session.recordMotionValue(pose, profileID, item);
    }
    void motionTouch(bool touching) override { m_session.motionTouch(touching); }

    // The tiles' framing follows the session's selection.
    FramingEditorState framingState() const override
    {
        return {m_session.selection(), m_session.inspectorPage(), m_session.selectedTrackID(),
                m_session.previewManipulating()};
    }
    void updateFramingState(const std::function<void(FramingEditorState&)>& change) override
    {
        // Writes back just the fields that the callback altered. The comparison is with the
        // snapshot taken beforehand and not with the session's live values: if setSelection() were
        // to move the inspector page as well, a callback that left the page alone would not push
        // the old page back over it.
        const FramingEditorState before = framingState();
        FramingEditorState next = before;
        change(next);
        if (next.selection != before.selection)
            m_session.setSelection(next.selection);
        if (next.inspectorPage != before.inspectorPage)
            m_session.setInspectorPage(next.inspectorPage);
        if (next.selectedTrackID != before.selectedTrackID)
            m_session.setSelectedTrackID(next.selectedTrackID);
        if (next.previewManipulating != before.previewManipulating)
            m_session.setPreviewManipulating(next.previewManipulating);
    }

    void openCreativeWorkspace(CreatorEditingWorkspace workspace) override
    {
        m_session.openCreativeWorkspace(workspace);
    }
    void schedulePreviewRefresh() override { m_session.schedulePreviewRefresh(); }
    bool motionRecording() const override { return m_session.motionRecording(); }
    std::optional<VideoClip> selectedVideo() const override { return m_session.selectedVideo(); }
    FramingBinding motionVideoBinding(const VideoClip& clip, const QString& profileID) override
    {
        return m_session.motionVideoBinding(clip, profileID);
    }
    void motionVideoTouch(bool touching) override { m_session.motionVideoTouch(touching); }
    QList<TitleMotionKeyframe> motionKeys() const override { return m_session.motion().motionKeys(m_session); }
    std::optional<MotionRange> motionRange() const override
    {
        // The session's motion code and the viewer each have their own range type, so the bounds
        // are copied across; an absent range stays absent.
        const std::optional<EditorMotion::Range> range = m_session.motion().motionRange(m_session);
        return range ? std::optional<MotionRange>(MotionRange{range->lower, range->upper}) : std::nullopt;
    }
    Geometry::Point motionOrigin(const CreatorMotionItem& item, const QString& profileID) const override
    {
        return VideoTimelineEditorSession::motionOrigin(m_session.design(), item, profileID);
    }
    void saveFramePose() override { m_session.saveFramePose(); }
    void selectMotionPathKey(qsizetype index) override { m_session.selectMotionPathKey(index); }
    void dragMotionPathKey(qsizetype index, const CreatorMotionPose& pose, bool finished) override
    {
        // The session takes the finished flag before the pose, the reverse of this method's order.
        m_session.dragMotionPathKey(index, finished, pose);
    }
    void setMaskDrawing(bool drawing) override { m_session.setMaskDrawing(drawing); }
    void maskEditingChanged(bool editing) override { m_session.maskEditingChanged(editing); }
    bool motionPathGuides() const override { return m_session.motionPathGuides(); }
    bool safeAreas() const override { return m_session.safeAreas(); }
    MotionPathOverlayFactory motionPathOverlayFactory() const override { return EditorViewerLayers::motionPath(); }
    MaskOverlayFactory maskOverlayFactory() const override { return EditorViewerLayers::mask(); }
    OrientationControlFactory orientationControlFactory() const override
    {
        return EditorViewerLayers::orientation(this);
    }

    ~Host() override
    {
        // Empty replacements for the callbacks set in the constructor. The session outlives this
        // host, and without this it would keep functions that reach into a destroyed framing
        // session.
        m_session.setFrameBindingSource({});
        m_session.setFramingCalls({});
    }

    bool hasContent() const override { return m_session.hasContent(); }
    QString outputDirectory() const override { return m_session.outputDirectory(); }
    QString previewAudioOutputUID() const override { return m_session.previewAudioOutputUID(); }
    // Creates the review window on the first request and returns the same one afterwards. The
    // getter is const for its callers, hence the mutable pointer and the const_cast that gives the
    // window a host it can change.
    VideoReviewWindow* reviewWindow() const override
    {
        if (!m_review) {
            m_review = new VideoReviewWindow(m_reviewControllers, const_cast<Host*>(this));
            // Connected once, at creation, so a close request from the session closes the window
            // without this host having to handle it.
            connect(&m_session, &VideoTimelineEditorSession::reviewWindowCloseRequested, m_review,
                    &VideoReviewWindow::close);
        }
        return m_review;
    }
    QWidget* transportWidget() const override { return m_transport; }
    bool previewRefreshNeeded() const override { return m_session.previewRefreshNeeded(); }
    void setPreviewRefreshNeeded(bool needed) override { m_session.setPreviewRefreshNeeded(needed); }
    void setFormatTool(FormatEditTool tool) override { m_session.setFormatTool(tool); }
    void syncViewerFocus() override { m_session.syncViewerFocus(); }
    void refreshFrameMotion() override { m_session.refreshFrameMotion(); }
    void importFootage(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs) override
    {
        m_session.importFootage(fromAirDrop, asOverlay, suppliedURLs);
    }
    void choosePreviewMode(CreatorPreviewPresentation presentation) override
    {
        m_session.choosePreviewMode(presentation);
    }
    void rebuildPreviews() override { m_session.rebuildPreviews(); }
    void setPlatformCropGuides(bool on) override { m_session.setPlatformCropGuides(on); }
    void setSafeAreas(bool on) override { m_session.setSafeAreas(on); }
    bool sectionHelp() const override { return m_session.sectionHelp(); }
    void setSectionHelp(bool on) override { m_session.setSectionHelp(on); }

    // The transport bar the viewer column places, and what each review asks for its controller.
    void setTransport(QWidget* transport) { m_transport = transport; }
    // Has to be called before the first reviewWindow(), since the factory is passed on at the
    // moment the window is created.
    void setReviewControllers(VideoReviewWindow::ControllerFactory factory)
    {
        m_reviewControllers = std::move(factory);
    }

private:
    // Stays ahead of the recorder and the framing session: members are initialised in declaration
    // order, and the recorder's initialiser already reads the session.
    VideoTimelineEditorSession& m_session;
    QWidget* m_transport = nullptr;
    VideoReviewWindow::ControllerFactory m_reviewControllers;
    mutable VideoReviewWindow* m_review = nullptr;
    bool m_busy = false;
    // Wraps the recorder that belongs to the session's motion state; this host owns the wrapper
    // alone.
    std::unique_ptr<EditorOverlayMotionRecorder> m_recorder =
        std::make_unique<EditorOverlayMotionRecorder>(m_session.motion().motionRecorder());
    // The framing gestures of the viewer's tiles.
    std::unique_ptr<FramingSession> m_framing = std::make_unique<FramingSession>(*this);
};

// The order of the steps matters. Each part takes references to earlier ones: the session needs
// the controller, the host needs the session, and the sidebar and toolbar need the shortcuts. The
// options are moved out piece by piece along the way, so a field that has been moved must not be
// read again further down.
VideoTimelineEditorView::VideoTimelineEditorView(VideoDesignBinding& design, VideoTimelineEditorSession::Inputs inputs,
                                                 Options options, QWidget* parent)
    : QWidget(parent), m_controller(options.controller ? std::move(options.controller)
                                                       : std::make_unique<VideoEditorController>()),
      m_panes(std::move(options.panes))
{
    // The timeline and the mask pane have built-in defaults; another pane without a factory ends
    // up as a blank widget through pane(). The defaults must be in place before the first sync(),
    // which may already build one of these pages.
    if (!m_panes.timeline)
        m_panes.timeline = [](VideoTimelineEditorView& view, QWidget* parent) {
            return makeEditorTimelinePane(view.session(), view.controller(), parent);
        };
    if (!m_panes.mask)
        m_panes.mask = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
            return new EditorMaskPane(view.session(), view.viewerHost(), parent);
        };
    VideoTimelineEditorSession::Services services = std::move(options.services);
    // Replaces whatever controller the supplied services carried, so that the session and the view
    // work on the same one. The view keeps ownership and the session gets a plain pointer.
    services.controller = m_controller.get();
    m_session = std::make_unique<VideoTimelineEditorSession>(design, std::move(inputs), std::move(services));
    VideoTimelineEditorSession& session = *m_session;
    // Made before any pane, because buildViewerRow() gives it the transport bar and a pane factory
    // may ask for viewerHost().
    m_viewerHost = new Host(session, this);
    m_viewerHost->setReviewControllers(std::move(options.reviewControllers));
    connect(m_controller.get(), &VideoEditorControllerInterface::busyChanged, &session,
            &VideoTimelineEditorSession::onControllerBusyChanged);

    m_shortcuts = new EditorShortcutControls(
        session,
        [this](EditorShortcut shortcut, QWidget* parent) {
            // Without a popover factory the answer is null, so the shortcut controls have to cope
            // with having no popover.
            return m_panes.popover ? m_panes.popover(*this, shortcut, parent) : nullptr;
        },
        [this] {
            if (m_panes.chooseAudio)
                m_panes.chooseAudio(*this);
        },
        this);

    // From left to right: sidebar, divider, main column. The main column stacks the top row, a
    // divider, the centre and the status bar, and the centre's stretch of 1 gives it the height
    // left over.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_sidebar = new EditorSidebar(session, *m_shortcuts, this);
    root->addWidget(m_sidebar);
    root->addWidget(editorDivider(true, 0, this));
    auto* main = new QWidget(this);
    auto* mainColumn = column(main, 0, 0);
    mainColumn->addWidget(buildTopRow());
    mainColumn->addWidget(editorDivider(false, 0, main));
    mainColumn->addWidget(buildCentre(), 1);
    m_status = new EditorStatusBar(session, main);
    mainColumn->addWidget(m_status);
    root->addWidget(main, 1);

    m_sheets = new EditorSheets(session, this, std::move(options.sheets));
    // Binds a pane factory to this view. An empty factory gives an empty content, so the sheets
    // can see that there is none; wrapping it anyway would look usable and throw when called. The
    // factory is captured by copy and so does not depend on m_panes later.
    const auto content = [this](const Panes::Factory& factory) -> EditorWindowSheets::Content {
        if (!factory)
            return {};
        return [this, factory](QWidget* parent) { return factory(*this, parent); };
    };
    // The contents are matched by position: destinations, import settings, asset library, media,
    // captions, voiceover. Swapping two of them would still compile and open the wrong sheet.
    m_windowSheets = new EditorWindowSheets(session, this,
                                            {content(m_panes.destinations), content(m_panes.importSettings),
                                             content(m_panes.assetLibrary), content(m_panes.media),
                                             content(m_panes.captions), content(m_panes.voiceover)});

    // The options can supply another installer, which replaces the standard key handling and
    // receives the same handlers.
    const EditorKeyMonitorInstaller install = options.keys ? options.keys : EditorToolKeys::install;
    m_keyMonitor = install(this, keyHandlers());

    // Connected after everything is built, because sync() uses the export button, the centre stack
    // and the viewer row without checking them for null. The call at the end then brings the new
    // widgets to the session's current state.
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &VideoTimelineEditorView::sync);
    connect(&design, &VideoDesignBinding::changed, this, &VideoTimelineEditorView::sync);
    connect(&session.captionTimingWindow(), &CaptionTimingWindowInterface::visibleChanged, this,
            &VideoTimelineEditorView::sync);
    sync();
}

VideoTimelineEditorView::~VideoTimelineEditorView()
{
    // The parts that follow the session go first: its disappearance must reach no widget, as the
    // window around the view may be half destroyed by now.
    delete m_keyMonitor;
    delete m_windowSheets;
    delete m_sheets;
    // The direct child widgets are deleted by hand instead of being left to the QWidget
    // destructor, which runs after this class's members are gone and so after the session. They
    // also go before the shortcuts and the host, to which the sidebar, the toolbar and the panes
    // hold references.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    delete m_shortcuts;
    delete m_viewerHost;
    // disappear() below may still make the session or its parts emit changes. Cutting the
    // connections first keeps sync() from running on the widgets just deleted.
    QObject::disconnect(m_session.get(), nullptr, this, nullptr);
    QObject::disconnect(&m_session->designBinding(), nullptr, this, nullptr);
    QObject::disconnect(&m_session->captionTimingWindow(), nullptr, this, nullptr);
    QObject::disconnect(m_controller.get(), nullptr, this, nullptr);
    // Balances the appear() of showEvent(). A view that was never shown, or whose delayed hide has
    // already run, has the flag cleared and skips it.
    if (m_appeared)
        m_session->disappear();
}

ViewerHost& VideoTimelineEditorView::viewerHost() const
{
    return *m_viewerHost;
}

// The handlers are matched by position: history, split, retime, transport, delete, tool. They hold
// a plain session pointer, which is valid because the destructor deletes the key monitor first.
// The delete handler passes the session's answer back to the monitor; the others return nothing.
EditorKeyHandlers VideoTimelineEditorView::keyHandlers()
{
    VideoTimelineEditorSession* session = m_session.get();
    return {
        [session](bool redo) { session->onHistory(redo); },
        [session] { session->onSplit(); },
        [session] { session->onRetime(); },
        [session](const EditorTransportCommand& command) { session->onTransport(command); },
        [session] { return session->onDelete(); },
        [session](EditorTool tool) { session->select(tool); },
    };
}

QWidget* VideoTimelineEditorView::workspaceSelection(QWidget* parent)
{
    return new EditorWorkspaceSelection(*m_session, parent);
}

QWidget* VideoTimelineEditorView::titleGroupMenu(QWidget* parent)
{
    return new EditorTitleGroupMenu(*m_session, parent);
}

QWidget* VideoTimelineEditorView::animationWorkspace(QWidget* parent)
{
    return new EditorAnimationWorkspace(*m_session, parent);
}

// Unlike the other workspaces made here, this one also works through the viewer host, so it can be
// called once the constructor has made the host.
QWidget* VideoTimelineEditorView::maskWorkspace(QWidget* parent, EditorViewerLayers::MaskWorkspaceFactory controls)
{
    return new EditorMaskWorkspace(*m_session, *m_viewerHost, std::move(controls), parent);
}

// Gives a widget in every case: a missing factory, or one that returns null, yields an empty
// widget, so callers can add the result to a layout without a check.
QWidget* VideoTimelineEditorView::pane(const Panes::Factory& factory, QWidget* parent)
{
    QWidget* made = factory ? factory(*this, parent) : nullptr;
    if (!made)
        made = new QWidget(parent);
    // A factory may ignore the parent it was offered. Setting it here makes sure that the pane is
    // owned, and deleted, with the rest of the tree.
    made->setParent(parent);
    return made;
}

QWidget* VideoTimelineEditorView::buildTopRow()
{
    VideoTimelineEditorSession& session = *m_session;
    auto* row = new QWidget(this);
    row->setFixedHeight(VideoTimelineEditorSession::topRowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);

    // The toolbar fits itself to the room left: what does not fit goes into its "More" menu.
    m_toolbar = new EditorToolbar(session, *m_shortcuts, row);
    // The stretch of 1 gives the toolbar the width that the switch and the export button leave,
    // and this is the room it fits itself to.
    line->addWidget(m_toolbar, 1);
    line->addWidget(editorDivider(true, 24, row));

    // The holder exists even when no switch is supplied, so sync() can enable or disable it
    // without a null check.
    m_workspaceSwitch = new QWidget(row);
    auto* switches = new QHBoxLayout(m_workspaceSwitch);
    switches->setContentsMargins(8, 0, 0, 0);
    switches->setSpacing(6);
    if (m_panes.workspaceSwitch)
        if (QWidget* made = m_panes.workspaceSwitch(*this, m_workspaceSwitch))
            switches->addWidget(made);
    line->addWidget(m_workspaceSwitch);

    auto* exportHolder = new QWidget(row);
    auto* exportRow = new QHBoxLayout(exportHolder);
    exportRow->setContentsMargins(12, 0, 12, 0);
    m_export = new QPushButton(SymbolIcons::icon(QStringLiteral("square.and.arrow.up"), 14), QStringLiteral("Export"),
                               exportHolder);
    m_export->setProperty("accent", true);
    m_export->setAccessibleName(QStringLiteral("Export"));
    // Reachable by Tab, but a click does not take the keyboard focus, so focus stays where it was
    // and the editor's single-key shortcuts keep their target.
    m_export->setFocusPolicy(Qt::TabFocus);
    connect(m_export, &QPushButton::clicked, this, [this] { m_session->openExportReview(); });
    exportRow->addWidget(m_export);
    line->addWidget(exportHolder);
    return row;
}

QWidget* VideoTimelineEditorView::buildPlaceholder()
{
    // Has no parent yet; the centre stack takes ownership when the page is added.
    auto* placeholder = new QWidget;
    auto* stack = column(placeholder, 0, 12);
    stack->addStretch(1);
    auto* symbol = new QLabel(placeholder);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("captions.bubble"), 34).pixmap(34, 34));
    symbol->setAlignment(Qt::AlignCenter);
    stack->addWidget(symbol);
    auto* text = new QLabel(QStringLiteral("Caption Timing is open in its own window"), placeholder);
    AppStyle::setTextStyle(text, AppStyle::TextStyle::headline);
    text->setAlignment(Qt::AlignCenter);
    stack->addWidget(text);
    auto* forward = new QPushButton(QStringLiteral("Bring Caption Timing forward"), placeholder);
    auto* back = new QPushButton(QStringLiteral("Return to editor"), placeholder);
    connect(forward, &QPushButton::clicked, this, [this] { m_session->bringCaptionTimingForward(); });
    connect(back, &QPushButton::clicked, this, [this] { m_session->returnFromCaptionTiming(); });
    // A stretch on both sides keeps each button at its natural width in the middle; added directly
    // to the column, it would be drawn across the full width.
    for (QPushButton* button : {forward, back}) {
        auto* holder = new QHBoxLayout;
        holder->addStretch(1);
        holder->addWidget(button);
        holder->addStretch(1);
        stack->addLayout(holder);
    }
    stack->addStretch(1);
    return placeholder;
}

QWidget* VideoTimelineEditorView::buildViewerRow()
{
    // The row has no layout of its own. layoutViewerRow() places its three children by hand,
    // called from sync() and, through the event filter, whenever the row is resized.
    m_viewerRow = new QWidget;
    m_viewerPane = new QWidget(m_viewerRow);
    auto* viewer = column(m_viewerPane, 0, 0);
    // A viewer pane may place the transport itself, at the foot of its column.
    m_transport = new EditorTransportBar(*m_session, m_viewerPane);
    m_viewerHost->setTransport(m_transport);
    viewer->addWidget(pane(m_panes.viewer, m_viewerPane), 1);
    // An unchanged parent means that the viewer pane did not take the bar, so it goes below the
    // pane. Adding it regardless would pull it back out of the column that had claimed it.
    if (m_transport->parentWidget() == m_viewerPane)
        viewer->addWidget(m_transport);
    editorHint(m_viewerPane, viewerHint);

    m_inspectorDivider = editorDivider(true, 0, m_viewerRow);
    m_inspector = new InspectorPanel(*m_session, m_panes.inspectorPages, m_viewerRow);
    m_inspector->setAutoFillBackground(true);
    m_inspector->setBackgroundRole(QPalette::Base);
    editorHint(m_inspector, inspectorHint);
    // Installed last, once the pane, the divider and the inspector exist, because the filter's
    // resize handling touches all three.
    m_viewerRow->installEventFilter(this);
    return m_viewerRow;
}

QWidget* VideoTimelineEditorView::buildCentre()
{
    m_centre = new QStackedWidget(this);
    m_placeholder = buildPlaceholder();
    m_centre->addWidget(m_placeholder);

    m_splitter = new QSplitter(Qt::Vertical, m_centre);
    // Dragging the handle stops at a pane's minimum height instead of folding the pane away.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(buildViewerRow());
    // Starts without pages; syncLowerPane() adds each one when the session first asks for it.
    m_lower = new QStackedWidget(m_splitter);
    m_lower->installEventFilter(this);
    m_splitter->addWidget(m_lower);
    // When the window grows or shrinks, the viewer row takes up the difference and the lower pane
    // keeps its height as far as the limits allow.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_centre->addWidget(m_splitter);
    m_centre->setCurrentWidget(m_splitter);
    return m_centre;
}

void VideoTimelineEditorView::syncLowerPane()
{
    // Builds a page on first use and afterwards returns the one stored in the slot, so switching
    // panes keeps each page's widgets and their state. The slot is taken by reference so that the
    // new page lands in the member. A negative spacing asks for the bare pane; the animation page
    // passes 10 and gets a column with 14 px margins, its panel at the top and a stretch below.
    const auto page = [this](QWidget*& slot, const Panes::Factory& factory, int spacing) {
        if (!slot) {
            if (spacing < 0) {
                slot = pane(factory, m_lower);
            } else {
                // The movement workspaces: a padded column, top-leading, the panel as wide as offered.
                slot = new QWidget(m_lower);
                auto* stack = column(slot, 14, spacing);
                stack->addWidget(pane(factory, slot), 0, Qt::AlignTop);
                stack->addStretch(1);
            }
            m_lower->addWidget(slot);
        }
        return slot;
    };
    QWidget* current = nullptr;
    switch (m_session->lowerPane()) {
    case VideoTimelineEditorSession::LowerPane::timeline: current = page(m_timelinePage, m_panes.timeline, -1); break;
    case VideoTimelineEditorSession::LowerPane::mixer: current = page(m_mixerPage, m_panes.mixer, -1); break;
    case VideoTimelineEditorSession::LowerPane::animation:
        current = page(m_animationPage, m_panes.animation, 10);
        break;
    case VideoTimelineEditorSession::LowerPane::mask: current = page(m_maskPage, m_panes.mask, 10); break;
    }
    m_lower->setCurrentWidget(current);
    // Disables the stack as a whole, so a page that is created or switched to later follows the
    // same state without being told.
    m_lower->setEnabled(m_session->lowerPaneEnabled());

    const VideoTimelineEditorSession::PaneHeights limits = m_session->timelinePaneHeights();
    const VideoTimelineEditorSession::PaneHeights viewer = m_session->viewerRowHeights();
    m_viewerRow->setMinimumHeight(viewer.minimum);
    // sync() runs on every state change, so the sizes are set only when the limits differ from the
    // last ones applied. Otherwise each change would undo the position to which the user dragged
    // the splitter.
    if (limits != m_lowerLimits) {
        m_lowerLimits = limits;
        // The new bounds go in before setSizes(), which keeps each pane within its limits; with
        // the old ones still in force the ideal height could be cut short. The splitter shares out
        // any surplus or shortfall in proportion to the two ideals.
        m_lower->setMinimumHeight(limits.minimum);
        m_lower->setMaximumHeight(limits.maximum);
        m_splitter->setSizes({viewer.ideal, limits.ideal});
    }
}

void VideoTimelineEditorView::layoutViewerRow()
{
    const int width = m_viewerRow->width();
    const int height = m_viewerRow->height();
    const bool inspector = m_session->inspectorShown();
    // The session decides the split from the full row width. With a viewer 800 px wide, the
    // divider takes the single column at 800 and the inspector starts at 801.
    const int viewerWidth = m_session->viewerWidth(width);
    m_viewerPane->setGeometry(0, 0, viewerWidth, height);
    m_inspectorDivider->setVisible(inspector);
    m_inspector->setVisible(inspector);
    // While hidden, the divider and the inspector keep their last geometry; it is renewed here as
    // soon as they are shown again.
    if (inspector) {
        m_inspectorDivider->setGeometry(viewerWidth, 0, 1, height);
        m_inspector->setGeometry(viewerWidth + 1, 0, VideoTimelineEditorSession::inspectorWidth(width), height);
    }
}

// Reapplies everything from the session and keeps no record of what changed, so it can be called
// at any time after construction and repeated freely.
void VideoTimelineEditorView::sync()
{
    VideoTimelineEditorSession& session = *m_session;
    m_export->setEnabled(session.exportEnabled());
    m_workspaceSwitch->setEnabled(session.sidebarEnabled());
    m_centre->setCurrentWidget(session.captionTimingShown() ? m_placeholder : static_cast<QWidget*>(m_splitter));
    syncLowerPane();
    // Needed here as well as on resize: showing or hiding the inspector changes the division of
    // the row while its size stays the same.
    layoutViewerRow();
}

bool VideoTimelineEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewerRow && event->type() == QEvent::Resize)
        layoutViewerRow();
    // A moved pane is painted anew where it lands: copying its old pixels could carry along
    // parts (value labels over translucent strips) that repaint themselves at the same time.
    if (watched == m_lower && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_lower->update();
    // The event is observed and not consumed, so the watched widget still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void VideoTimelineEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; the editor did not leave in that case. The flag covers a show that follows a hide
    // whose delayed disappearance has not run yet.
    if (event->spontaneous() || m_appeared)
        return;
    // Set ahead of the calls below, so that another show event arriving while they run does not
    // start the session a second time.
    m_appeared = true;
    // The editor opens with the keyboard on no control (not on one the focus fell to as the
    // screen before it went), so its single-key shortcuts act at once; Tab goes on from here.
    setFocus(Qt::OtherFocusReason);
    m_session->appear();
    m_session->refreshAudioOutputs();
}

void VideoTimelineEditorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_appeared)
        return;
    // Once control is back in the event loop: a hide that is part of closing the window is followed
    // by the view's destruction, which runs the disappearance itself.
    QTimer::singleShot(0, this, [this] {
        // Checks again because the view may have been shown in the meantime. On a hide and show
        // within one turn of the event loop, showEvent() returns early as the flag is still set,
        // and this returns as the view is visible, so the session runs on undisturbed.
        if (!m_appeared || isVisible())
            return;
        // Clearing the flag lets the next show call appear() again and keeps the destructor from
        // repeating the disappearance.
        m_appeared = false;
        m_session->disappear();
    });
}
