/*
 * Hosts a VideoTimelineView in a real, active window and plays the part of its editor: the
 * bindings read and write the fixture's members, and the callbacks append to lists or raise
 * counters that a test can inspect. SetUp installs in-memory user defaults, open writes the
 * project and builds the view, and TearDown destroys the view before those defaults are taken
 * away. A derived fixture calls open itself once its flags are set, because open reads them while
 * it fills the inputs.
 */
#pragma once

#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/VideoTimelineView.h"

#include "editor/VideoDesignBinding.h"

#include "base/Pasteboard.h"
#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The timeline panel shown in its own window over a project, a selection and a tool held by the
// test, with what it reports through its callbacks.
class TimelineViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The view goes first: its callbacks capture this fixture, and it was built while these
        // defaults were the standard ones.
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    void open(const VideoDesign& project, const QSize& size, double position = 0)
    {
        design.write(project);
        VideoTimelineView::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        inputs.design = &design;
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.position = position;
        inputs.onSeek = [this](double time) { seeks.append(time); };
        inputs.onSelectTrack = [this](const QUuid& id) { selectedTracks.append(id); };
        inputs.onOpenMixer = [this] { ++mixers; };
        inputs.onEditingChanged = [this](bool editing) { editing ? ++editingStarts : ++editingEnds; };
        // The flag is read here alone, so setting hookAction after open leaves the view without an
        // onHook callback.
        if (hookAction)
            inputs.onHook = [this](CreatorHook hook, const VideoTimelineSelection& item) { hooks.append({hook, item}); };
        view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
        view->resize(size);
        view->show();
        view->activateWindow();
        // A fatal assertion returns from open only; when open runs inside SetUp, GoogleTest then
        // skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    TimelineLanes* lanes() const { return view->lanes(); }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design;
    MemoryPasteboard pasteboard;
    EditorTool tool = EditorTool::select;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    QSet<VideoTimelineSelection> items;
    QList<double> seeks;
    QList<QUuid> selectedTracks;
    int mixers = 0;
    int editingStarts = 0;
    int editingEnds = 0;
    bool hookAction = false;
    QList<std::pair<CreatorHook, VideoTimelineSelection>> hooks;
    // Declared last, so that even without TearDown it would be destroyed before the design its
    // inputs point to.
    std::unique_ptr<VideoTimelineView> view;
};
