/*
 * Shared ground for the track tests: it owns the project, selection and defaults, and builds a
 * view state whose closures read and write them. A test calls make first, since the lane queries
 * go through the state it creates. After an action the test reads the result from the project or
 * the layout, and the counters tell how many writes and editing reports it took.
 */
#pragma once

#include "TimelineTestProject.h"

#include "timeline/TimelineViewSettings.h"
#include "timeline/VideoTimelineViewState.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <gtest/gtest.h>

#include <memory>

// A timeline state over a project held by the test, counting writes and editing reports; rows are
// 64 points high.
class TimelineTrackHeadersFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored before the defaults are installed and announced, so the state built later in make
        // finds it; the 61 gives the 64-point rows that the drag distances are chosen for.
        defaults->setValue(TimelineViewSettings::trackHeightKey, 61);
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        state.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    VideoTimelineViewState& make(VideoDesign initial, double position = 0)
    {
        design = std::move(initial);
        VideoTimelineViewState::Inputs inputs;
        // The tool is fixed to select: its setter drops whatever is written.
        inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
        inputs.design = {[this] { return design; }, [this](const VideoDesign& value) {
                             design = value;
                             ++writes;
                         }};
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.onSelectOverlayTrack = [this](const QString& key) { opened.append(key); };
        // Starts and ends are counted apart, so a test can tell a doubled or absent end from a
        // balanced pair.
        inputs.onEditingChanged = [this](bool editing) { editing ? ++editingStarts : ++editingEnds; };
        inputs.position = position;
        state = std::make_unique<VideoTimelineViewState>(std::move(inputs), pasteboard);
        return *state;
    }

    // Three explicit title tracks "A", "B" and "C", each holding one title.
    static VideoDesign threeLanes()
    {
        using namespace TimelineTestProject;
        VideoDesign project;
        project.clips = {clip(1, 0, 10)};
        // Title ids begin at 10, clear of the clip's 1.
        int n = 10;
        for (const char* id : {"A", "B", "C"}) {
            project.titleTracks.append(VideoTitleTrack(std::nullopt, QString::fromLatin1(id)));
            VideoTitle lettering = title(n++, 0, 2);
            lettering.titleTrackID = QString::fromLatin1(id);
            project.titles.append(lettering);
        }
        return project;
    }

    QStringList laneIDs() const
    {
        QStringList ids;
        for (const TitleTimelineLane& lane : state->layout().overlayLayout.titleLanes)
            ids.append(lane.id);
        return ids;
    }

    TitleTimelineLane lane(const QString& id) const
    {
        for (const TitleTimelineLane& lane : state->layout().overlayLayout.titleLanes)
            if (lane.id == id)
                return lane;
        // An unknown id gives a default lane, not a failure, so a returned lane is no proof that
        // the id exists.
        return {};
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    MemoryPasteboard pasteboard;
    VideoDesign design;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    QSet<VideoTimelineSelection> items;
    QStringList opened;
    int writes = 0;
    int editingStarts = 0;
    int editingEnds = 0;
    // Declared last, so it is destroyed before the members its closures reach.
    std::unique_ptr<VideoTimelineViewState> state;
};
