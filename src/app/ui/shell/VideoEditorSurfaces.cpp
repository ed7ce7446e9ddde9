#include "app/ui/shell/VideoEditorSurfaces.h"

#include "captions/ui/CaptionTimingWindow.h"
#include "captions/ui/CaptionStyleLibrary.h"
#include "editor/VideoDesignBinding.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "import/MediaImportDialogs.h"
#include "import/VideoEditorImport.h"
#include "import/ui/AirDropImportGuide.h"
#include "import/ui/MediaImportSettingsView.h"
#include "import/ui/ProjectMediaSheet.h"
#include "inspector/ui/AudioClipInspectorPage.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "red/ui/REDSettingsEditor.h"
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
    options.sheets.rawSettingsEditor = [binding](EditorBinding<REDRawSettings> settings, QWidget* parent) -> QWidget* {
        auto* editor = new REDSettingsEditor(std::move(settings), parent);
        // Undo and other edits of the clip reach the open panel.
        QObject::connect(binding, &VideoDesignBinding::changed, editor, &REDSettingsEditor::refresh);
        return editor;
    };
    options.panes.inspectorPages.insert(InspectorPageKind::video, &VideoClipInspectorPage::make);
    options.panes.inspectorPages.insert(InspectorPageKind::audio, &AudioClipInspectorPage::make);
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
