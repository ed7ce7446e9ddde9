#include "app/ui/shell/VideoEditorSurfaces.h"

#include "captions/ui/CaptionTimingWindow.h"
#include "editor/VideoDesignBinding.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "import/MediaImportDialogs.h"
#include "import/VideoEditorImport.h"
#include "import/ui/AirDropImportGuide.h"
#include "import/ui/MediaImportSettingsView.h"
#include "import/ui/ProjectMediaSheet.h"
#include "reframe/ui/ReframeInspectorPage.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtFileDialogs.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/DestinationSheetContent.h"
#include "viewer/ui/ViewerActions.h"
#include "viewer/ui/ViewerWorkspace.h"

#include <QPointer>

QWidget* VideoEditorSurfaces::videoEditor(const VideoEditorSetup& setup, QWidget* parent)
{
    // The binding lives as long as the view: a child of it, freed after the view's own parts.
    auto* binding = new VideoDesignBinding(setup.design ? setup.design() : VideoDesign{});
    VideoTimelineEditorSession::Inputs inputs;
    inputs.outputDirectory = setup.outputDirectory.toLocalFile();
    if (setup.projectName)
        inputs.projectName = setup.projectName();
    if (setup.linkedPostTitle)
        inputs.linkedPostTitle = setup.linkedPostTitle();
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
    options.panes.importSettings = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &editor.session();
        return new MediaImportSettingsView([session] { session->setImportSettingsVisible(false); }, {}, parent);
    };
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
    options.panes.chooseAudio = [](VideoTimelineEditorView& editor) { editor.session().editorImport().chooseAudio(); };
    options.panes.destinations = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new DestinationSheetContent(view.viewerHost(), parent);
    };
    options.panes.viewer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new ViewerWorkspace(view.viewerHost(), parent);
    };
    // Until the clip inspector arrives, the pane holds the framing keyframes of a selected video clip.
    options.panes.inspector = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        VideoTimelineEditorSession* session = &view.session();
        VideoEditorControllerInterface* controller = &view.controller();
        ReframeInspectorPage::Source source;
        source.selectedVideoClip = [session] { return session->selectedVideo(); };
        source.profileID = [session] { return session->editedProfileID(); };
        source.frameBinding = [session](const QUuid& clipID, const QString& profileID) {
            const FramingBinding binding = session->frameBinding(clipID, profileID);
            return EditorBinding<VideoFraming>{binding.get, binding.set};
        };
        source.timelineTime = [controller] { return controller->position(); };
        source.seek = [session](double time) { session->seekFramingKey(time); };
        // A slider drag is one edit: the framing session holds it as a draft until release.
        source.touch = [host = &view.viewerHost()](const QUuid& clipID, const QString& profileID, bool touching) {
            FramingSession* framing = host->framingSession();
            if (!framing)
                return;
            if (touching)
                framing->beginFraming(clipID, profileID);
            else
                framing->endFraming();
        };
        auto* page = new ReframeInspectorPage(std::move(source), parent);
        QObject::connect(session, &VideoTimelineEditorSession::stateChanged, page, &ReframeInspectorPage::refresh);
        QObject::connect(&session->designBinding(), &VideoDesignBinding::changed, page, &ReframeInspectorPage::refresh);
        QObject::connect(controller, &VideoEditorControllerInterface::positionChanged, page,
                         [page, controller] { page->setTimelineTime(controller->position()); });
        return page;
    };
    options.panes.workspaceSwitch = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new ViewerActions(view.viewerHost(), parent);
    };
    auto* view = new VideoTimelineEditorView(*binding, std::move(inputs), std::move(options), parent);
    binding->setParent(view);
    // Footage imports ask through the desktop's dialogs (not owned: they live for the process).
    VideoEditorImport& import = view->session().editorImport();
    import.setDialogs(std::shared_ptr<MediaImportDialogs>(std::shared_ptr<void>{}, &MediaImportDialogs::standard()));
    import.setFileDialogs(std::make_shared<QtFileDialogs>());
    import.setDialogParent([guard = QPointer<QWidget>(view)] { return guard.data(); });
    if (setup.setDesign)
        QObject::connect(binding, &VideoDesignBinding::changed, view,
                         [binding, store = setup.setDesign] { store(binding->value()); });
    return view;
}

QWidget* VideoEditorSurfaces::graphicEditor(const GraphicEditorSetup& setup, QWidget* parent)
{
    return standard().graphicEditor(setup, parent);
}

PostDraftEditor* VideoEditorSurfaces::postEditor(const PostEditorSetup& setup, QWidget* parent)
{
    return standard().postEditor(setup, parent);
}

VideoEditorSurfaces& VideoEditorSurfaces::shared()
{
    static VideoEditorSurfaces surfaces;
    return surfaces;
}
