/*
 * Gives window tests a complete editor view whose surroundings they control. A derived fixture
 * calls open() with a design, which wires the binding, controller and services into the view, and
 * then works through session() and view. What happened is read from the logs and the binding, and
 * TearDown takes the view apart before the data it refers to.
 */
#pragma once

#include "editor/ui/VideoTimelineEditorView.h"

#include "../session/RecordingEditorMotion.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "support/FakeEditorScheduler.h"
#include "support/RecordingEditorController.h"
#include "timeline/TimelineTestProject.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

// A caption timing window the test opens and closes, counting raises and closes.
class TestCaptionWindow final : public CaptionTimingWindowInterface {
public:
    bool visible = false;
    int raised = 0;
    int closed = 0;
    bool isVisible() const override { return visible; }
    // Emits on every call, even when the value stays the same.
    void setVisible(bool on)
    {
        visible = on;
        emit visibleChanged(on);
    }
    void raise() override { ++raised; }
    // Every call is counted, but a window that is already hidden sends no second signal.
    void close() override
    {
        ++closed;
        if (visible)
            setVisible(false);
    }
};

// An editor window over a recording controller, a fake scheduler and clock and in-memory defaults.
class EditorWindowFixture : public ::testing::Test {
protected:
    static VideoDesign contentDesign()
    {
        VideoDesign design;
        design.clips.append(TimelineTestProject::clip(1, 0, 4));
        design.destinations = {VideoDestination::tikTok};
        return design;
    }

    // The binding is made first because the view is given a reference to it. The plain controller
    // pointer is taken before ownership moves into the options, so it is valid only while the view
    // keeps the controller.
    void open(const VideoDesign& design, VideoTimelineEditorView::Panes panes = {},
              VideoTimelineEditorSession::Inputs inputs = {})
    {
        binding = std::make_unique<VideoDesignBinding>(design);
        auto recording = std::make_unique<RecordingEditorController>(controllerLog);
        controller = recording.get();
        VideoTimelineEditorView::Options options;
        options.controller = std::move(recording);
        options.services.scheduler = &scheduler;
        options.services.clock = &clock;
        options.services.defaults = &defaults;
        options.services.settingsContext = &settings;
        options.services.registerFonts = [] {};
        options.services.motion = motion;
        options.services.captionTimingWindow = captionWindow;
        options.panes = std::move(panes);
        options.reviewControllers = reviewControllers;
        // Only an empty directory is replaced, so a test can pass its own.
        if (inputs.outputDirectory.isEmpty())
            inputs.outputDirectory = QStringLiteral("/creations/ABC");
        view = std::make_unique<VideoTimelineEditorView>(*binding, std::move(inputs), std::move(options));
        view->session().setAudioDevices(EditorAudioDevices{});
    }

    void TearDown() override
    {
        // The view goes first because it refers to the binding.
        view.reset();
        binding.reset();
    }

    // Usable only after open(), since there is no view before it.
    VideoTimelineEditorSession& session() const { return view->session(); }

    // Shared with the controller, so the calls remain readable after the controller is gone.
    std::shared_ptr<EditorControllerLog> controllerLog = std::make_shared<EditorControllerLog>();
    RecordingEditorController* controller = nullptr;
    FakeEditorScheduler scheduler;
    FakeClock clock;
    MemoryUserDefaults defaults;
    CreatorTimelineSettingsContext settings;
    // Must stay above motion, whose initializer is given this list.
    QStringList motionLog;
    std::shared_ptr<RecordingEditorMotion> motion = std::make_shared<RecordingEditorMotion>(motionLog);
    std::shared_ptr<TestCaptionWindow> captionWindow = std::make_shared<TestCaptionWindow>();
    // Each full-screen review's controller; none: the application's.
    std::function<VideoEditorControllerInterface*()> reviewControllers;
    std::unique_ptr<VideoDesignBinding> binding;
    std::unique_ptr<VideoTimelineEditorView> view;
};
