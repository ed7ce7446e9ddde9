/*
 * Hosts a timeline state whose inputs read and write the fixture's own members, with the optional
 * callbacks left out unless a test asks for them. Tests set the flags and the profile first, then
 * call make, drive the state and compare the members. Each test runs on its own in-memory user
 * defaults.
 */
#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "base/Pasteboard.h"
#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <gtest/gtest.h>

#include <memory>

// A timeline state over a project, selection and tool held by the test, with what it reports.
class TimelineViewHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        // The store is already in place here, so a listener that reads on this call gets the
        // test's values.
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // Destroying the state before the switch keeps it from reacting to the announcement below.
        state.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    VideoTimelineViewState& make(VideoDesign initial, double position = 0)
    {
        design = std::move(initial);
        VideoTimelineViewState::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        // writes goes up on every store, even if the new project equals the old one.
        inputs.design = {[this] { return design; }, [this](const VideoDesign& value) {
                             design = value;
                             ++writes;
                         }};
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.position = position;
        // Copied when make runs; a later change to profileID does not reach this state.
        inputs.activeProfileID = profileID;
        inputs.onSeek = [this](double time) { seeks.append(time); };
        // Starts and ends are counted apart, so equal totals show that each bracket was closed,
        // but not in which order the calls came.
        inputs.onEditingChanged = [this](bool editing) { editing ? ++editingStarts : ++editingEnds; };
        // While the flag is false the callback stays unset, which lets a test see the state
        // without it. The same goes for hookAction.
        if (autoCaption)
            inputs.onAutoCaption = [this](const VideoTimelineSelection& item) { autoCaptioned.append(item); };
        if (hookAction)
            inputs.onHook = [this](CreatorHook hook, const VideoTimelineSelection& item) { hooks.append({hook, item}); };
        state = std::make_unique<VideoTimelineViewState>(std::move(inputs), pasteboard);
        return *state;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    MemoryPasteboard pasteboard;
    VideoDesign design;
    EditorTool tool = EditorTool::select;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    std::optional<QString> profileID;
    QSet<VideoTimelineSelection> items;
    bool autoCaption = false;
    QList<VideoTimelineSelection> autoCaptioned;
    bool hookAction = false;
    QList<std::pair<CreatorHook, VideoTimelineSelection>> hooks;
    QList<double> seeks;
    int editingStarts = 0;
    int editingEnds = 0;
    int writes = 0;
    // Must stay below the members its callbacks capture through this, since members are destroyed
    // in reverse order.
    std::unique_ptr<VideoTimelineViewState> state;
};
