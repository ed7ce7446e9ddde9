#pragma once

#include "graphics/GraphicDesign.h"
#include "model/VideoDesign.h"

#include "planner/ui/PostDraftEditor.h"

#include "planner/ContentPost.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;
class QWidget;

// What the video editor screen is made from: the design read and written through the host, the
// output folder, the project's name and linked post title as they are now, and its callbacks.
struct VideoEditorSetup {
    std::function<VideoDesign()> design;
    // Stores the whole new design in the draft and schedules a save.
    std::function<void(const VideoDesign&)> setDesign;
    QUrl outputDirectory;
    std::function<QString()> projectName;
    std::function<std::optional<QString>()> linkedPostTitle;
    std::function<void()> onExportFinished;
    std::function<void(const QList<QUrl>&)> onCreatePost;
    // A new post is wanted; no new export version is saved.
    std::function<void(bool, bool)> onCreatePostStart;
    // Receives the action that starts the export for a chosen post.
    std::function<void(std::function<void()>)> onChooseExistingPost;
    std::function<void(const QString&)> onExportFailure;
    std::function<void(const QUrl&)> onExport;
};

// What the graphic editor is made from.
struct GraphicEditorSetup {
    std::function<GraphicDesign()> design;
    std::function<void(const GraphicDesign&)> setDesign;
    QUrl outputDirectory;
    std::function<void(const QUrl&)> onExport;
};

// What the post draft editor of an export is made from: the plan store and the creation library,
// the post it edits a copy of, whether it waits for export media, and what runs after it saved
// the post.
struct PostEditorSetup {
    ContentStore* store = nullptr;
    CreationStore* creations = nullptr;
    ContentPost post;
    bool exportingCreation = false;
    std::function<void(const ContentPost&)> onSave;
};

// Makes the editor widgets that the creation editor embeds.
class CreationEditorSurfaces {
public:
    virtual ~CreationEditorSurfaces() = default;
    virtual QWidget* videoEditor(const VideoEditorSetup& setup, QWidget* parent) = 0;
    virtual QWidget* graphicEditor(const GraphicEditorSetup& setup, QWidget* parent) = 0;
    // The planner's post draft editor.
    virtual PostDraftEditor* postEditor(const PostEditorSetup& setup, QWidget* parent);

    // The application's editors; a plain notice stands in for an editor not yet built in.
    static CreationEditorSurfaces& standard();
};
