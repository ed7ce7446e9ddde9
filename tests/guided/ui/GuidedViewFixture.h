#pragma once

#include "guided/ui/VideoEditorView.h"

#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include <QApplication>

#include <QUuid>

#include <memory>

// The guided editor hosted in a plain window over a design binding, on a recording controller.
struct GuidedViewFixture {
    explicit GuidedViewFixture(VideoDesign initial, VideoEditorView::Seams seams = {})
        : binding(std::move(initial))
    {
        if (!seams.makeController) {
            seams.makeController = [this] {
                auto made = std::make_unique<RecordingEditorController>(log);
                controller = made.get();
                return made;
            };
        }
        view = std::make_unique<VideoEditorView>(binding, QStringLiteral("/work/creation"),
                                                 [this](const QUrl& url) { exported.append(url); }, std::move(seams));
        view->resize(1100, 720);
    }

    std::shared_ptr<EditorControllerLog> log = std::make_shared<EditorControllerLog>();
    VideoDesignBinding binding;
    RecordingEditorController* controller = nullptr;
    QList<QUrl> exported;
    std::unique_ptr<VideoEditorView> view;
};

inline VideoDesign guidedDesign(QList<VideoDestination> destinations = {VideoDestination::tikTok})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.previewShortEdge = 540;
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

// Saves the grab once pending layouts have run.
inline void saveLaidOut(QWidget& widget, const QString& name = {})
{
    QApplication::processEvents();
    QApplication::processEvents();
    saveScreen(widget, name);
}
