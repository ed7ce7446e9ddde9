#pragma once

#include "graphics/GraphicDesign.h"
#include "model/VideoDesign.h"

#include "planner/ContentPost.h"

#include <QDialog>

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class ContentStore;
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

// What the post draft editor of an export is made from: the plan store, the post it edits a copy
// of, whether it waits for export media, and what runs after it saved the post.
struct PostEditorSetup {
    ContentStore* store = nullptr;
    ContentPost post;
    bool exportingCreation = false;
    std::function<void(const ContentPost&)> onSave;
};

// The post draft editor as the creation editor shows it: a dialog that takes the export's files
// and status line whenever they change.
class PostDraftEditor : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Merges the prepared post's media into the draft while the export runs.
    virtual void setPreparedMedia(const std::optional<ContentPost>& prepared) = 0;
    virtual void setExportStatus(const std::optional<QString>& status) = 0;
};

// Makes the editor widgets that the creation editor embeds.
class CreationEditorSurfaces {
public:
    virtual ~CreationEditorSurfaces() = default;
    virtual QWidget* videoEditor(const VideoEditorSetup& setup, QWidget* parent) = 0;
    virtual QWidget* graphicEditor(const GraphicEditorSetup& setup, QWidget* parent) = 0;
    // A notice stands in until the planner's editor is built in.
    virtual PostDraftEditor* postEditor(const PostEditorSetup& setup, QWidget* parent);

    // The application's editors; a plain notice stands in for an editor not yet built in.
    static CreationEditorSurfaces& standard();
};
