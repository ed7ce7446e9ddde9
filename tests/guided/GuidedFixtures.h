#pragma once

#include "editor/VideoDesignBinding.h"
#include "model/VideoDesign.h"

#include "support/RecordingEditorController.h"

#include <QList>
#include <QUrl>
#include <QUuid>

#include <memory>

// A design without items or overrides, on a 1080 timeline at 30 frames per second.
inline VideoDesign blankDesign(QList<VideoDestination> destinations = {VideoDestination::tikTok})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.clips.clear();
    design.titles.clear();
    design.audio.clear();
    design.graphics.clear();
    design.overrides.clear();
    design.hiddenPreviewProfiles.clear();
    design.separateDestinations.clear();
    return design;
}

inline VideoClip guidedClip(double length, const QString& path = QStringLiteral("/media/clip.mov"))
{
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = path;
    clip.sourceDuration = length;
    clip.outPoint = length;
    return clip;
}

// A design binding, the files exported from it and the recording controller the editor makes.
struct GuidedRecordingHost {
    explicit GuidedRecordingHost(VideoDesign initial) : binding(std::move(initial)) {}

    // Makes a controller recording into the log and keeps it as the current one.
    auto controllerMaker()
    {
        return [this] {
            auto made = std::make_unique<RecordingEditorController>(log);
            controller = made.get();
            return made;
        };
    }
    auto exportRecorder()
    {
        return [this](const QUrl& url) { exported.append(url); };
    }

    std::shared_ptr<EditorControllerLog> log = std::make_shared<EditorControllerLog>();
    VideoDesignBinding binding;
    RecordingEditorController* controller = nullptr;
    QList<QUrl> exported;
};
