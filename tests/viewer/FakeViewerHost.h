#pragma once

#include "viewer/ViewerHost.h"

#include <QList>

// The editor screen as the viewer sees it: the project and view state in memory, every design
// write and state update recorded.
class FakeViewerHost : public ViewerHost {
public:
    explicit FakeViewerHost(VideoDesign design = {}, ViewerState state = {})
        : m_design(std::move(design)), m_state(std::move(state))
    {
    }

    VideoDesign design() const override { return m_design; }
    void writeDesign(const VideoDesign& design) override
    {
        writes.append(design);
        m_design = design;
        emit designChanged();
    }

    ViewerState state() const override { return m_state; }
    void updateState(const std::function<void(ViewerState&)>& change) override
    {
        change(m_state);
        ++stateUpdates;
        emit stateChanged();
    }

    bool motionSessionBusy() const override { return busy; }

    FramingEditorState framingState() const override { return m_framingState; }
    void updateFramingState(const std::function<void(FramingEditorState&)>& change) override
    {
        change(m_framingState);
    }
    void cancelScheduledRefresh() override { ++refreshCancels; }
    VideoEditorControllerInterface* controller() const override { return editorController; }

    QList<VideoDesign> writes;
    int stateUpdates = 0;
    bool busy = false;
    int refreshCancels = 0;
    VideoEditorControllerInterface* editorController = nullptr;

private:
    VideoDesign m_design;
    ViewerState m_state;
    FramingEditorState m_framingState;
};
