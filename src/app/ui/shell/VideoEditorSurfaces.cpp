/*
 * Builds the editor widgets for a creation and ties each one to the design its caller keeps. The
 * caller's design is read once into a binding object, the view works on that binding, and its
 * changed signal hands the whole value back to the caller's store function. The video editor
 * receives its side panes and sheets as maker functions, which reach the session through the view
 * or panel passed to them. Several panes close by clearing a visibility flag on that session
 * instead of deleting themselves. Panels that show the design listen to the binding or the
 * session, so edits made elsewhere reach them while they are open.
 */
#include "app/ui/shell/VideoEditorSurfaces.h"

#include "assets/CreatorAssetLibraryStore.h"
#include "assets/ui/CreatorAssetLibrary.h"
#include "captions/ui/CaptionTimingWindow.h"
#include "captions/ui/CaptionTrackStyleMenu.h"
#include "captions/ui/CaptionStyleLibrary.h"
#include "captions/ui/ClipCaptionSheet.h"
#include "editor/VideoDesignBinding.h"
#include "editor/ui/MixerWorkspace.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "graphics/GraphicDesignBinding.h"
#include "graphics/ui/GraphicEditorView.h"
#include "hooks/ui/CreatorHookLibrary.h"
#include "hooks/ui/CreatorHookSheet.h"
#include "import/MediaImportDialogs.h"
#include "editor/VideoEditorImport.h"
#include "import/ui/AirDropImportGuide.h"
#include "import/ui/MediaImportSettingsView.h"
#include "import/ui/ProjectMediaSheet.h"
#include "inspector/ui/GraphicInspectorPage.h"
#include "inspector/ui/TitleInspectorPage.h"
#include "inspector/ui/VoiceoverSheet.h"
#include "inspector/ui/InspectorPanel.h"
#include "reframe/ui/ReframeInspectorPage.h"
#include "inspector/ui/AudioClipInspectorPage.h"
#include "inspector/ui/BulkTrackInspectorPage.h"
#include "inspector/ui/CreatorProjectStyleEditor.h"
#include "inspector/ui/OverlayTrackInspectorPage.h"
#include "inspector/ui/TrackInspectorPage.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "red/ui/REDSettingsEditor.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtFileDialogs.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/DestinationSheetContent.h"
#include "viewer/ui/ViewerActions.h"
#include "viewer/ui/ViewerWorkspace.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The "My overlays" pane. Its floating panel keeps the pane while hidden, so the library panel
// inside lives only while the pane is presented: closing cancels a running library import and
// frees the panel, and reopening starts with a fresh search, filter and selection.
QWidget* overlayLibraryPane(VideoTimelineEditorView& view, QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    VideoTimelineEditorSession* session = &view.session();
    // The closure is copied into the connection below, so the pointer to the panel sits behind a
    // shared pointer: the direct call and the connected copy must see the same panel. The QPointer
    // inside turns null by itself if the panel is destroyed with its host.
    auto library = std::make_shared<QPointer<CreatorAssetLibrary>>();
    const auto follow = [host, layout, session, library] {
        const bool presented = session->assetLibraryVisible();
        // stateChanged does not say what changed, so the flag is compared with whether a panel
        // exists. Only a real opening or closing acts; a signal while the pane stays open leaves
        // the panel, with its search and selection, alone.
        if (presented && !*library) {
            *library = new CreatorAssetLibrary(session->editorImport().assetAdder(), host);
            layout->addWidget(*library);
        } else if (!presented && *library) {
            // The import stops with the close; the panel goes later, as the close may come from
            // inside its own "Add to edit".
            CreatorAssetLibrary* closing = *library;
            *library = nullptr;
            // The shared pointer is already null here, so a stateChanged raised while the import
            // is being cancelled finds no panel to close a second time. A reopening before the
            // deferred delete runs makes a new panel and does not revive this one.
            closing->state().store().cancelImport();
            layout->removeWidget(closing);
            closing->hide();
            closing->deleteLater();
        }
    };
    QObject::connect(session, &VideoTimelineEditorSession::stateChanged, host, follow);
    // The pane may be made when the library is already marked visible, and no signal would follow
    // to fill it, so the state is applied once by hand.
    follow();
    return host;
}

// The framing keyframes of the selected video clip, for the video clip page's place.
QWidget* reframePage(InspectorPanel& panel, QWidget* parent)
{
    VideoTimelineEditorSession* session = &panel.session();
    VideoEditorControllerInterface* controller = &session->controller();
    VideoTimelineEditorView* view = nullptr;
    // Walks up from the panel itself to the enclosing editor view. The search happens once, so the
    // panel has to sit inside the view by the time this page is made; otherwise view stays null
    // and slider drags never reach a framing session.
    for (QWidget* widget = &panel; widget && !view; widget = widget->parentWidget())
        view = qobject_cast<VideoTimelineEditorView*>(widget);
    ReframeInspectorPage::Source source;
    // The source holds functions and not values, so the page reads the current selection, profile
    // and framing each time it asks. That is why the refresh connections below need to pass no
    // data.
    source.selectedVideoClip = [session] { return session->selectedVideo(); };
    source.profileID = [session] { return session->editedProfileID(); };
    source.frameBinding = [session](const QUuid& clipID, const QString& profileID) {
        const FramingBinding binding = session->frameBinding(clipID, profileID);
        return EditorBinding<VideoFraming>{binding.get, binding.set};
    };
    source.timelineTime = [controller] { return controller->position(); };
    source.seek = [session](double time) { session->seekFramingKey(time); };
    // A slider drag is one edit: the framing session holds it as a draft until release.
    source.touch = [host = QPointer<ViewerHost>(view ? &view->viewerHost() : nullptr)](
                       const QUuid& clipID, const QString& profileID, bool touching) {
        // The framing session is looked up on every touch and not kept, since the page can outlast
        // the viewer host or be used while no framing session exists. In both cases the touch is
        // dropped.
        FramingSession* framing = host ? host->framingSession() : nullptr;
        if (!framing)
            return;
        // Begin and end have to come in pairs. Only the begin names the clip and profile; the end
        // closes whatever drag is open, so a drag that never reports its release would leave the
        // draft open.
        if (touching)
            framing->beginFraming(clipID, profileID);
        else
            framing->endFraming();
    };
    auto* page = new ReframeInspectorPage(std::move(source), parent);
    QObject::connect(session, &VideoTimelineEditorSession::stateChanged, page, &ReframeInspectorPage::refresh);
    QObject::connect(&session->designBinding(), &VideoDesignBinding::changed, page, &ReframeInspectorPage::refresh);
    // The play position has its own path: it passes just the new time to the page and does not go
    // through the refresh that session and design changes use.
    QObject::connect(controller, &VideoEditorControllerInterface::positionChanged, page,
                     [page, controller] { page->setTimelineTime(controller->position()); });
    return page;
}

// The caption track style control of a title lane's page, as the timeline's title headers have it,
// on the editor's project: it follows the lane's titles and the edited output as they change.
QWidget* laneStyleMenu(VideoTimelineEditorSession& session, const QString& laneID,
                       const std::optional<QString>& profileID, QWidget* parent)
{
    VideoTimelineEditorSession* editor = &session;
    // Finds the lane again by its id on every call, because the lanes are worked out from the
    // current design for one output profile and a lane kept from earlier would be stale. The id is
    // captured by value, as the closure outlives this function's arguments.
    const auto laneIn = [editor, laneID](const std::optional<QString>& profile) -> std::optional<TitleTimelineLane> {
        for (const TitleTimelineLane& lane : editor->design().titleTimelineLanes(profile))
            if (lane.id == laneID)
                return lane;
        return std::nullopt;
    };
    const std::optional<TitleTimelineLane> lane = laneIn(profileID);
    // A lane that is missing at the start gives no control at all, so the caller has to accept
    // null. A lane that goes missing later is handled by the follow function, which keeps the
    // menu.
    if (!lane)
        return nullptr;
    // Reads and writes go through the session with the whole design, so a style change replaces
    // the design in one call.
    EditorBinding<VideoDesign> design{[editor] { return editor->design(); },
                                      [editor](const VideoDesign& next) { editor->setDesign(next); }};
    auto* menu = new CaptionTrackStyleMenu(std::move(design), *lane, profileID, false, parent);
    const auto follow = [menu, editor, laneIn] {
        const std::optional<QString> profile = editor->editedProfileID();
        const std::optional<TitleTimelineLane> shown = laneIn(profile);
        // When the lane is not in the edited output, the last known lane is reused with its titles
        // removed. For example, a lane with 3 titles becomes the same lane with 0 titles after a
        // switch to an output without it, and has its 3 titles again after switching back, because
        // the id is still looked up.
        TitleTimelineLane now = shown.value_or(menu->lane());
        if (!shown)
            now.titles.clear(); // not in this output: nothing to style
        menu->setProfileID(profile);
        menu->setLane(now);
        menu->sync();
    };
    QObject::connect(&session.designBinding(), &VideoDesignBinding::changed, menu, follow);
    QObject::connect(&session, &VideoTimelineEditorSession::stateChanged, menu, follow);
    return menu;
}

} // namespace

// The order of steps matters: the binding comes first because the makers capture it, inputs and
// options are filled next because they are moved into the view, and the import dialogs and the
// store connection come last because they need the finished view. Without a design function in the
// setup, editing starts from a default VideoDesign.
QWidget* VideoEditorSurfaces::videoEditor(const VideoEditorSetup& setup, QWidget* parent)
{
    // The binding lives as long as the view: a child of it, freed after the view's own parts.
    auto* binding = new VideoDesignBinding(setup.design ? setup.design() : VideoDesign{});
    VideoTimelineEditorSession::Inputs inputs;
    // toLocalFile returns an empty string for a URL that is not a local file, so the directory has
    // to be given as a file URL.
    inputs.outputDirectory = setup.outputDirectory.toLocalFile();
    // The project name and the linked post's title are read once, here. A later change on the
    // caller's side does not reach an editor that is already open through these inputs.
    if (setup.projectName)
        inputs.projectName = setup.projectName();
    if (setup.linkedPostTitle)
        inputs.linkedPostTitle = setup.linkedPostTitle();
    // This callback and onExport are assigned only when the caller gave one, which leaves the
    // default in Inputs in place otherwise. The callbacks between them are copied as they are,
    // empty ones included.
    if (setup.onExportFinished)
        inputs.onExportFinished = setup.onExportFinished;
    inputs.onCreatePost = setup.onCreatePost;
    inputs.onCreatePostStart = setup.onCreatePostStart;
    inputs.onChooseExistingPost = setup.onChooseExistingPost;
    inputs.onExportFailure = setup.onExportFailure;
    if (setup.onExport)
        inputs.onExport = setup.onExport;
    VideoTimelineEditorView::Options options;
    options.services.captionTimingWindow = std::make_shared<CaptionTimingWindow>();
    options.sheets.importGuide = AirDropImportGuide::maker(std::make_shared<QtDesktopServices>());
    // The makers keep a plain pointer to the binding. It stays valid for as long as the view
    // exists, because the view becomes the binding's parent below; a maker must not be kept and
    // called after the view is gone.
    options.sheets.rawSettingsEditor = [binding](EditorBinding<REDRawSettings> settings, QWidget* parent) -> QWidget* {
        auto* editor = new REDSettingsEditor(std::move(settings), parent);
        // Undo and other edits of the clip reach the open panel.
        QObject::connect(binding, &VideoDesignBinding::changed, editor, &REDSettingsEditor::refresh);
        return editor;
    };
    options.sheets.projectStyleEditor = [binding](EditorBinding<VideoDesign> design,
                                                  std::function<std::optional<QString>()> profileID,
                                                  std::function<QCoro::Task<QImage>()> loadFrame,
                                                  std::function<void()> dismiss, QWidget* parent) -> QWidget* {
        auto* editor = new CreatorProjectStyleEditor(
            new ProjectStyleEditorState(std::move(design), std::move(profileID), std::move(loadFrame), std::move(dismiss)),
            parent);
        editor->setFileDialogs(std::make_shared<QtFileDialogs>());
        // Undo and other edits reach the panel while it is hidden as well.
        QObject::connect(binding, &VideoDesignBinding::changed, editor, &CreatorProjectStyleEditor::refresh);
        return editor;
    };
    // The video clip page comes with a child named "reframeKeyframes" as the place for the framing
    // page. The name has to match exactly: if no such child is found, the page is returned without
    // framing keyframes and no error is raised.
    options.panes.inspectorPages.insert(InspectorPageKind::video, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        QWidget* page = VideoClipInspectorPage::make(panel, parent);
        if (auto* place = page->findChild<QWidget*>(QStringLiteral("reframeKeyframes"))) {
            // Minimum 0 and maximum QWIDGETSIZE_MAX lift any height limit set on the place, so the
            // layout added next can size it to the framing page. With a fixed height left in
            // force, the content would be squeezed or cut off.
            place->setMinimumHeight(0);
            place->setMaximumHeight(QWIDGETSIZE_MAX);
            auto* layout = new QVBoxLayout(place);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(reframePage(panel, place));
        }
        return page;
    });
    options.panes.inspectorPages.insert(InspectorPageKind::audio, &AudioClipInspectorPage::make);
    TitleInspectorPage::registerPage(options.panes.inspectorPages);
    GraphicInspectorPage::registerPage(options.panes.inspectorPages);
    TrackInspectorPage::registerPage(options.panes.inspectorPages);
    // The style control is passed in as a function, so the overlay page can ask for one per lane
    // and gets null for a lane that is not in the given profile.
    OverlayTrackInspectorPage::registerPage(options.panes.inspectorPages, &laneStyleMenu);
    BulkTrackInspectorPage::registerPage(options.panes.inspectorPages);
    options.panes.importSettings = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &editor.session();
        return new MediaImportSettingsView([session] { session->setImportSettingsVisible(false); }, {}, parent);
    };
    options.panes.assetLibrary = &overlayLibraryPane;
    // The sheet starts from the design as it is when the pane is made and gets the whole new value
    // on each change. Relinking goes through the session's import, and a resulting design change
    // comes back to the sheet over the same connection.
    options.panes.media = [binding](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &editor.session();
        VideoEditorImport* import = &session->editorImport();
        ProjectMediaSheet::Actions actions;
        actions.relinkVideo = [import](const QUuid& clipID) { import->relinkVideo(clipID); };
        actions.relinkAudio = [import](const QUuid& clipID) { import->relinkAudio(clipID); };
        actions.done = [session] { session->setMediaVisible(false); };
        auto* sheet = new ProjectMediaSheet(binding->value(), std::move(actions), std::make_shared<QtDesktopServices>(),
                                            parent);
        QObject::connect(binding, &VideoDesignBinding::changed, sheet, [sheet, binding] { sheet->setDesign(binding->value()); });
        return sheet;
    };
    // The input's request, design, position and the rest are gathered in a state object whose
    // ownership passes to the sheet, so nothing here has to free it.
    options.sheets.hookSheet = [](const EditorSheetContents::HookSheet& input, QWidget* parent) -> QWidget* {
        auto state = std::make_unique<CreatorHookSheetState>(input.request, input.design, input.profileID,
                                                             input.position, input.directory, input.projectName,
                                                             input.apply);
        return new CreatorHookSheet(std::move(state), MediaImportDialogs::standard(), parent);
    };
    // Only two shortcuts have a popover here: hooks gives the hook library and captions the
    // caption style library. Any other shortcut returns null, which the caller must take as no
    // popover. A hook chosen by kind is opened with nullopt as its second argument, while
    // selecting an existing one goes through a separate call.
    options.panes.popover = [](VideoTimelineEditorView& view, EditorShortcut shortcut, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &view.session();
        if (shortcut == EditorShortcut::hooks)
            return new CreatorHookLibrary(
                session->design(), [session] { session->selectExistingHook(); },
                [session](CreatorHook kind) { session->openHook(kind, std::nullopt); }, parent);
        if (shortcut != EditorShortcut::captions)
            return nullptr;
        return new CaptionStyleLibrary(*session, parent);
    };
    // The caption source, cache directory and title tracks are read when the pane is made; they
    // are not followed afterwards. The cache goes in a subfolder of the output directory, so
    // "/work/clip" gives "/work/clip/Caption-cache". Results return through the session's calls in
    // the closures.
    options.panes.captions = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &editor.session();
        // The editor serves as the parent of the import's file dialog. The QPointer makes that
        // parent null, not dangling, if the view has been destroyed by then.
        const QPointer<QWidget> view(&editor);
        ClipCaptionSheetState::Inputs inputs;
        inputs.source = session->captionSource();
        inputs.directory = session->outputDirectory() + QStringLiteral("/Caption-cache");
        inputs.tracks = session->design().titleTracks;
        inputs.apply = [session](const QList<CaptionCue>& phrases, const ClipCaptionSource& source, CaptionStyle style,
                                 const QList<CaptionCue>& words, const std::optional<QString>& trackID) {
            session->applyClipCaptions(phrases, source, style, words, trackID);
        };
        inputs.addManual = [session] { session->addCaption(); };
        inputs.importSRT = [session, view] {
            QtFileDialogs dialogs;
            session->importCaptions(dialogs, view.data());
        };
        inputs.close = [session] { session->setCaptionsVisible(false); };
        return new ClipCaptionSheet(std::move(inputs), nullptr, nullptr, parent);
    };
    options.panes.voiceover = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        return new VoiceoverSheet(editor.session(), {}, parent);
    };
    options.panes.chooseAudio = [](VideoTimelineEditorView& editor) { editor.session().editorImport().chooseAudio(); };
    options.panes.destinations = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new DestinationSheetContent(view.viewerHost(), parent);
    };
    options.panes.viewer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new ViewerWorkspace(view.viewerHost(), parent);
    };
    options.panes.workspaceSwitch = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new ViewerActions(view.viewerHost(), parent);
    };
    options.panes.animation = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return view.animationWorkspace(parent);
    };
    options.panes.mask = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return view.maskWorkspace(parent);
    };
    options.panes.mixer = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        return new MixerWorkspace(editor.session(), parent);
    };
    // Inputs and options are moved from here, so a service, sheet or pane set on them after this
    // line would not reach the view.
    auto* view = new VideoTimelineEditorView(*binding, std::move(inputs), std::move(options), parent);
    // The binding could have no parent until now because the view needs it for its construction.
    // From here the view deletes it, so neither the caller nor this function may do so.
    binding->setParent(view);
    // Footage imports ask through the desktop's dialogs (not owned: they live for the process).
    VideoEditorImport& import = view->session().editorImport();
    import.setDialogs(std::shared_ptr<MediaImportDialogs>(std::shared_ptr<void>{}, &MediaImportDialogs::standard()));
    import.setFileDialogs(std::make_shared<QtFileDialogs>());
    import.setDialogParent([guard = QPointer<QWidget>(view)] { return guard.data(); });
    // Connected only after the view is built, so changes signalled during construction are not
    // stored. With the view as the context, Qt drops the connection when the view goes. Without a
    // store function the edits stay in the binding and end with it.
    if (setup.setDesign)
        QObject::connect(binding, &VideoDesignBinding::changed, view,
                         [binding, store = setup.setDesign] { store(binding->value()); });
    return view;
}

// Follows the same pattern as the video editor with far less wiring: read the design once, build
// the view on the binding, hand the binding over, then connect the store. A missing design
// function gives a blank design.
QWidget* VideoEditorSurfaces::graphicEditor(const GraphicEditorSetup& setup, QWidget* parent)
{
    // The binding lives as long as the view: a child of it.
    auto* binding = new GraphicDesignBinding(setup.design ? setup.design() : GraphicDesign::blank());
    auto* view = new GraphicEditorView(*binding, setup.outputDirectory.toLocalFile(), setup.onExport, {}, parent);
    binding->setParent(view);
    if (setup.setDesign)
        QObject::connect(binding, &GraphicDesignBinding::changed, view,
                         [binding, store = setup.setDesign] { store(binding->value()); });
    return view;
}

PostDraftEditor* VideoEditorSurfaces::postEditor(const PostEditorSetup& setup, QWidget* parent)
{
    return standard().postEditor(setup, parent);
}

// The local static is made on the first call and then shared by all callers. The class has no
// fields of its own, so editors opened through it share no state here.
VideoEditorSurfaces& VideoEditorSurfaces::shared()
{
    static VideoEditorSurfaces surfaces;
    return surfaces;
}
