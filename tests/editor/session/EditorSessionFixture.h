#pragma once

#include "editor/VideoTimelineEditorSession.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "support/FakeEditorScheduler.h"
#include "support/RecordingEditorController.h"
#include "timeline/TimelineTestProject.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

// An editor session on a recording controller, a fake scheduler and clock, in-memory user
// defaults and a settings context of its own. The design starts as `initialDesign()`.
class EditorSessionFixture : public ::testing::Test {
public:
    // One clip of 4 s on the primary video track.
    static VideoDesign initialDesign()
    {
        VideoDesign design;
        design.clips.append(TimelineTestProject::clip(1, 0, 4));
        return design;
    }

protected:
    void SetUp() override { makeSession(initialDesign()); }

    void makeSession(const VideoDesign& start, VideoTimelineEditorSession::Inputs inputs = {})
    {
        session.reset();
        binding = std::make_unique<VideoDesignBinding>(start);
        writes = 0;
        QObject::connect(binding.get(), &VideoDesignBinding::changed, binding.get(), [this] { ++writes; });
        VideoTimelineEditorSession::Services services;
        services.controller = &controller;
        services.scheduler = &scheduler;
        services.clock = &clock;
        services.defaults = &defaults;
        services.settingsContext = &settings;
        services.registerFonts = [this] { ++fontRegistrations; };
        if (motion)
            services.motion = motion;
        if (captionWindow)
            services.captionTimingWindow = captionWindow;
        if (sleep)
            services.sleep = sleep;
        if (inputs.outputDirectory.isEmpty())
            inputs.outputDirectory = QStringLiteral("/creations/ABC");
        session = std::make_unique<VideoTimelineEditorSession>(*binding, std::move(inputs), services);
    }

    // Shows the editor and forgets what appearance asked of the controller and scheduler.
    void appearAndSettle()
    {
        session->appear();
        scheduler.fireAll();
        scheduler.entries.clear();
        scheduler.delays.clear();
        controller.clear();
    }

    // Writes the design after `edit` through the binding, as a panel would.
    template <typename Edit>
    void edit(Edit&& change)
    {
        VideoDesign next = binding->value();
        change(next);
        binding->write(next);
    }

    RecordingEditorController controller;
    FakeEditorScheduler scheduler;
    FakeClock clock;
    MemoryUserDefaults defaults;
    CreatorTimelineSettingsContext settings;
    std::shared_ptr<EditorMotion> motion;
    std::shared_ptr<CaptionTimingWindowInterface> captionWindow;
    std::shared_ptr<VideoEditorSleep> sleep;
    int fontRegistrations = 0;
    int writes = 0;
    std::unique_ptr<VideoDesignBinding> binding;
    std::unique_ptr<VideoTimelineEditorSession> session;
};
