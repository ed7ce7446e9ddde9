#pragma once

#include "viewer/PlatformLinks.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"

#include "base/EditorTextBuffers.h"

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
    bool locked() const override { return isLocked; }
    bool previewManipulating() const override { return manipulating; }

    // The editor's actions, run on the model as the editor runs them.
    bool canMovePreview(const QString& groupID, int step) const override
    {
        return PlatformLinks::canMovePreview(m_design, groupID, step);
    }
    void movePreviewStep(const QString& groupID, int step) override
    {
        VideoDesign next = m_design;
        if (PlatformLinks::movePreviewStep(next, groupID, step))
            writeDesign(next);
    }
    void setDestinationEnabled(VideoDestination destination, bool enabled) override
    {
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        const std::optional<VideoOutputProfile> edited = ViewerFormatGroups::profile(m_design, m_state);
        PlatformLinks::setDestinationEnabled(next, destination, enabled,
                                             edited ? std::optional<QString>(edited->id()) : std::nullopt);
        writeDesign(next);
    }
    void setPlatformLinked(VideoDestination destination, bool linked) override
    {
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        next.setPreviewLinked(linked, destination);
        writeDesign(next);
    }
    void useSelectedPlatforms() override
    {
        if (m_state.variationDestinations.isEmpty())
            return;
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        if (!PlatformLinks::makeVariations(next, m_state.variationDestinations))
            return;
        writeDesign(next);
        updateState([&](ViewerState& state) {
            state.profileID = PlatformLinks::firstProfileID(next);
            state.singleViewer = false;
            state.platformLinksVisible = false;
        });
    }
    void linkSelectedPlatforms() override
    {
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        PlatformLinks::linkAll(next);
        writeDesign(next);
    }

    QList<VideoDesign> writes;
    int stateUpdates = 0;
    bool busy = false;
    int refreshCancels = 0;
    VideoEditorControllerInterface* editorController = nullptr;
    bool isLocked = false;
    bool manipulating = false;

private:
    VideoDesign m_design;
    ViewerState m_state;
    FramingEditorState m_framingState;
};
