#pragma once

#include "EditorSessionFixture.h"
#include "RecordingCaptionWindow.h"
#include "RecordingEditorMotion.h"

#include <QStringList>

#include <memory>

// An editor session with movement recording and a caption timing window that the test controls.
class RecordingSessionFixture : public EditorSessionFixture {
protected:
    // Shows an editor of the design and forgets what appearance did.
    void start(const VideoDesign& design)
    {
        motion = recordingMotion;
        captionWindow = captionTiming;
        makeSession(design);
        appearAndSettle();
        writes = 0;
    }

    QStringList log;
    std::shared_ptr<RecordingEditorMotion> recordingMotion = std::make_shared<RecordingEditorMotion>(log);
    std::shared_ptr<RecordingCaptionWindow> captionTiming = std::make_shared<RecordingCaptionWindow>();
};
