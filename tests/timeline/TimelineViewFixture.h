/*
 * Runs a timeline state against fields that a test can set and read directly. make wires getters
 * and setters to these fields, so a write by the state shows up in them and a change by the test
 * is seen at the next read. The standard user defaults are replaced around each test.
 */
#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "base/Pasteboard.h"
#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A timeline panel state whose bindings and callbacks are plain members: the project, the selection,
// the tool, and records of seeks, editing brackets, hooks and auto-caption requests.
class TimelineViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        // Announced after the swap, so that listeners read the new store.
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The state goes first, so it is no longer alive when the defaults are switched back and
        // announced.
        state.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // A second call in one test replaces the project and the state, which ends the life of the
    // reference returned before. Selection, counters and records keep their values.
    VideoTimelineViewState& make(VideoDesign initial, double position = 0)
    {
        design = std::move(initial);
        VideoTimelineViewState::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        inputs.design = {[this] { return design; }, [this](const VideoDesign& value) {
                             design = value;
                             ++writes;
                         }};
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.position = position;
        // Only records the time; the fixture does not feed it back into the position.
        inputs.onSeek = [this](double time) { seeks.append(time); };
        inputs.onEditingChanged = [this](bool editing) { editingCalls.append(editing); };
        // Read once here, so a test must clear withCallbacks before it calls make.
        if (withCallbacks) {
            inputs.onHook = [this](CreatorHook hook, const VideoTimelineSelection& item) { hooks.append({hook, item}); };
            inputs.onAutoCaption = [this](const VideoTimelineSelection& item) { captioned.append(item); };
        }
        state = std::make_unique<VideoTimelineViewState>(std::move(inputs), pasteboard);
        return *state;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    MemoryPasteboard pasteboard;
    VideoDesign design;
    EditorTool tool = EditorTool::select;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    QSet<VideoTimelineSelection> items;
    int writes = 0;
    QList<double> seeks;
    QList<bool> editingCalls;
    bool withCallbacks = true; // onHook and onAutoCaption are set
    QList<std::pair<CreatorHook, VideoTimelineSelection>> hooks;
    QList<VideoTimelineSelection> captioned;
    // Declared last, so it is destroyed before the members that its bindings refer to.
    std::unique_ptr<VideoTimelineViewState> state;
};
