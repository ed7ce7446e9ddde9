#pragma once

#include "model/VideoDesign.h"
#include "model/VideoGraphicKind.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineSelection.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <stop_token>

// The editor screen as the imports see it: its project, its import run state, its status texts
// and selection, and the playback controls they pause and read. The imports write through the
// setters so that the editor's own handlers run. GUI thread only.
class VideoEditorImportHost {
public:
    virtual ~VideoEditorImportHost() = default;

    // ---- the project ----
    virtual const VideoDesign& design() const = 0;
    // One change through the editor's pipeline (history, linked attributes, preview refresh).
    virtual void setDesign(const VideoDesign& design) = 0;

    // ---- the current import run ----
    virtual bool importing() const = 0;
    virtual void setImporting(bool importing) = 0;
    virtual QString importPhase() const = 0;
    virtual void setImportPhase(const QString& phase) = 0;
    virtual QUuid importID() const = 0;
    virtual void setImportID(const QUuid& id) = 0;
    // Stopping it cancels the run.
    virtual std::optional<std::stop_source> importTask() const = 0;
    virtual void setImportTask(const std::optional<std::stop_source>& task) = 0;

    // ---- status, selection and presence ----
    virtual std::optional<QString> message() const = 0;
    virtual void setMessage(const std::optional<QString>& message) = 0;
    virtual std::optional<QString> notice() const = 0;
    virtual void setNotice(const std::optional<QString>& notice) = 0;
    virtual std::optional<VideoTimelineSelection> selection() const = 0;
    virtual void setSelection(const std::optional<VideoTimelineSelection>& selection) = 0;
    virtual std::optional<QUuid> selectedTrackID() const = 0;
    virtual bool editorActive() const = 0;
    // A 3-second graphic at the playhead, written, selected and shown in the inspector.
    virtual void addGraphic(VideoGraphicKind kind, const VideoMediaReference& source) = 0;

    // ---- what else keeps the editor busy ----
    virtual bool exporting() const = 0;
    virtual bool exportQueued() const = 0;
    virtual bool motionSessionBusy() const = 0;

    // ---- the import sheets ----
    virtual bool importSettingsVisible() const = 0;
    virtual void setImportSettingsVisible(bool visible) = 0;
    virtual bool assetLibraryVisible() const = 0;
    virtual void setAssetLibraryVisible(bool visible) = 0;
    virtual bool mediaVisible() const = 0;
    virtual void setMediaVisible(bool visible) = 0;

    // ---- the creation ----
    // The creation's folder; its last path component is the project id.
    virtual QString outputDirectory() const = 0;
    virtual QString projectName() const = 0;
    // The output profile being edited, if any.
    virtual std::optional<QString> editedProfileID() const = 0;

    // ---- preview and playback ----
    virtual void cancelScheduledRefresh() = 0;
    virtual void schedulePreviewRefresh() = 0;
    virtual void pause(bool redraw) = 0;
    // The playhead in seconds.
    virtual double position() const = 0;
};
