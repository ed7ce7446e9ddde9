#pragma once

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/EditorKeyMonitor.h"
#include "editor/ui/EditorSheets.h"
#include "editor/ui/EditorViewerLayers.h"
#include "inspector/ui/InspectorPanel.h"

#include <QWidget>

#include <functional>
#include <memory>

class EditorShortcutControls;
class EditorSidebar;
class EditorStatusBar;
class EditorToolbar;
class EditorTransportBar;
class EditorWindowSheets;
class QPushButton;
class QSplitter;
class QStackedWidget;
class ViewerHost;

// The video editor screen of one creation: sidebar, toolbar row with the workspace switch and
// Export, the viewer and inspector over the timeline (or the mixer, animation or mask workspace),
// and the status row. It owns the session and the controller; the host owns the design binding,
// which must outlive the view. Showing it runs the session's appearance once, hiding it the
// disappearance once.
class VideoTimelineEditorView final : public QWidget {
    Q_OBJECT
public:
    // The panes and contents other areas fill; an empty one leaves an empty area (or does nothing).
    struct Panes {
        using Factory = std::function<QWidget*(VideoTimelineEditorView& view, QWidget* parent)>;
        Factory viewer;          // above the transport bar, unless it places the bar (viewerHost().transportWidget())
        InspectorPageTable inspectorPages; // the inspector's pages by kind
        Factory timeline;        // the timeline view (default: the timeline panel)
        Factory mixer;           // the mixer workspace
        Factory animation;       // the animation workspace
        Factory mask;            // the mask workspace (default: the mask panel of the selected video clip)
        Factory workspaceSwitch; // the top row's Edit, Animation and Mask buttons
        Factory destinations;    // the destination chooser
        Factory importSettings;
        Factory assetLibrary;    // "My overlays"
        Factory media;           // the media and relink sheet
        Factory captions;        // the auto-caption sheet
        Factory voiceover;       // the voiceover sheet
        // The captions and hooks popovers.
        std::function<QWidget*(VideoTimelineEditorView& view, EditorShortcut shortcut, QWidget* parent)> popover;
        // Picks music or audio files and adds them at the playhead.
        std::function<void(VideoTimelineEditorView& view)> chooseAudio;
    };

    struct Options {
        // Default: the application's playback and export controller.
        std::unique_ptr<VideoEditorControllerInterface> controller;
        // Everything but the controller, which comes from above.
        VideoTimelineEditorSession::Services services;
        EditorSheetContents sheets;
        Panes panes;
        // Default: EditorToolKeys::install.
        EditorKeyMonitorInstaller keys;
        // The controller of each full-screen review. Default: the application's playback controller.
        std::function<VideoEditorControllerInterface*()> reviewControllers;
    };

    VideoTimelineEditorView(VideoDesignBinding& design, VideoTimelineEditorSession::Inputs inputs, Options options = {},
                            QWidget* parent = nullptr);
    ~VideoTimelineEditorView() override;

    VideoTimelineEditorSession& session() const { return *m_session; }
    VideoEditorControllerInterface& controller() const { return *m_controller; }
    // The viewer's view of this editor.
    ViewerHost& viewerHost() const;
    // The handlers the key monitor is given.
    EditorKeyHandlers keyHandlers();

    // ---- the movement and mask workspaces' views, for the panes ----
    // The element chooser of both workspace headers.
    QWidget* workspaceSelection(QWidget* parent);
    // The title-group menu of the Animation panel's header.
    QWidget* titleGroupMenu(QWidget* parent);
    // The Animation panel.
    QWidget* animationWorkspace(QWidget* parent);
    // The Mask panel, hosting the mask controls `controls` makes.
    QWidget* maskWorkspace(QWidget* parent,
                           EditorViewerLayers::MaskWorkspaceFactory controls = EditorViewerLayers::maskWorkspace());

    // ---- parts, for the host and tests ----
    EditorSidebar* sidebar() const { return m_sidebar; }
    EditorToolbar* toolbar() const { return m_toolbar; }
    EditorShortcutControls& shortcutControls() const { return *m_shortcuts; }
    QPushButton* exportButton() const { return m_export; }
    QWidget* workspaceSwitch() const { return m_workspaceSwitch; }
    QStackedWidget* centre() const { return m_centre; }
    QWidget* captionTimingPlaceholder() const { return m_placeholder; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* viewerRow() const { return m_viewerRow; }
    QWidget* viewerPane() const { return m_viewerPane; }
    InspectorPanel* inspectorPane() const { return m_inspector; }
    QStackedWidget* lowerPane() const { return m_lower; }
    EditorTransportBar* transportBar() const { return m_transport; }
    EditorStatusBar* statusBar() const { return m_status; }
    EditorSheets& sheets() const { return *m_sheets; }
    EditorWindowSheets& windowSheets() const { return *m_windowSheets; }
    QObject* keyMonitor() const { return m_keyMonitor; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Host;

    QWidget* buildTopRow();
    QWidget* buildCentre();
    QWidget* buildPlaceholder();
    QWidget* buildViewerRow();
    QWidget* pane(const Panes::Factory& factory, QWidget* parent);
    void sync();
    void layoutViewerRow();
    void syncLowerPane();

    std::unique_ptr<VideoEditorControllerInterface> m_controller;
    std::unique_ptr<VideoTimelineEditorSession> m_session;
    Panes m_panes;
    Host* m_viewerHost = nullptr;
    EditorShortcutControls* m_shortcuts = nullptr;
    EditorSidebar* m_sidebar = nullptr;
    EditorToolbar* m_toolbar = nullptr;
    QPushButton* m_export = nullptr;
    QWidget* m_workspaceSwitch = nullptr;
    QStackedWidget* m_centre = nullptr;
    QWidget* m_placeholder = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_viewerRow = nullptr;
    QWidget* m_viewerPane = nullptr;
    QWidget* m_inspectorDivider = nullptr;
    InspectorPanel* m_inspector = nullptr;
    QStackedWidget* m_lower = nullptr;
    QWidget* m_timelinePage = nullptr;
    QWidget* m_mixerPage = nullptr;
    QWidget* m_animationPage = nullptr;
    QWidget* m_maskPage = nullptr;
    EditorTransportBar* m_transport = nullptr;
    EditorStatusBar* m_status = nullptr;
    EditorSheets* m_sheets = nullptr;
    EditorWindowSheets* m_windowSheets = nullptr;
    QObject* m_keyMonitor = nullptr;
    bool m_appeared = false;
    VideoTimelineEditorSession::PaneHeights m_lowerLimits;
};
