#pragma once

#include "../GuidedFixtures.h"

#include "guided/ui/VideoEditorView.h"

#include "support/ScreenGrab.h"

#include <QApplication>

#include <memory>

// The guided editor hosted in a plain window over a design binding, on a recording controller.
struct GuidedViewFixture : GuidedRecordingHost {
    explicit GuidedViewFixture(VideoDesign initial, VideoEditorView::Seams seams = {})
        : GuidedRecordingHost(std::move(initial))
    {
        if (!seams.makeController)
            seams.makeController = controllerMaker();
        view = std::make_unique<VideoEditorView>(binding, QStringLiteral("/work/creation"), exportRecorder(),
                                                 std::move(seams));
        view->resize(1100, 720);
    }

    std::unique_ptr<VideoEditorView> view;
};

inline VideoDesign guidedDesign(QList<VideoDestination> destinations = {VideoDestination::tikTok})
{
    VideoDesign design = blankDesign(std::move(destinations));
    design.previewShortEdge = 540;
    return design;
}

// Saves the grab once pending layouts have run.
inline void saveLaidOut(QWidget& widget, const QString& name = {})
{
    QApplication::processEvents();
    QApplication::processEvents();
    saveScreen(widget, name);
}
