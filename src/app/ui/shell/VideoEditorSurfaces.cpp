#include "app/ui/shell/VideoEditorSurfaces.h"

#include "captions/ui/CaptionTimingWindow.h"
#include "captions/ui/CaptionStyleLibrary.h"
#include "editor/VideoDesignBinding.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "graphics/GraphicDesignBinding.h"
#include "graphics/ui/GraphicEditorView.h"
#include "import/MediaImportDialogs.h"
#include "import/VideoEditorImport.h"
#include "import/ui/AirDropImportGuide.h"
#include "import/ui/MediaImportSettingsView.h"
#include "import/ui/ProjectMediaSheet.h"
#include "inspector/ui/GraphicInspectorPage.h"
#include "inspector/ui/TitleInspectorPage.h"
#include "inspector/ui/VoiceoverSheet.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtFileDialogs.h"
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
    TitleInspectorPage::registerPage(options.panes.inspectorPages);
    GraphicInspectorPage::registerPage(options.panes.inspectorPages);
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
    options.panes.popover = [](VideoTimelineEditorView& view, EditorShortcut shortcut, QWidget* parent) -> QWidget* {
        if (shortcut != EditorShortcut::captions)
            return nullptr;
        return new CaptionStyleLibrary(view.session(), parent);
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

VideoEditorSurfaces& VideoEditorSurfaces::shared()
{
    static VideoEditorSurfaces surfaces;
    return surfaces;
}
