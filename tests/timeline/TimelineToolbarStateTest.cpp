/*
 * Checks the timeline toolbar: the labels, symbols and enabled states it shows, and the edits its
 * actions make to the project. The fixture owns plain values for the project, tool and selection;
 * the view state reads and writes them through closures, and the toolbar state works on that view
 * state. A test can therefore change a value directly and read the effect through the toolbar, or
 * run an action and inspect the value. The toolbar exists only after make, and writes counts the
 * project changes that come through the view state, not direct ones.
 */
#include "TimelineTestProject.h"

#include "timeline/TimelineSnapEditing.h"
#include "timeline/TimelineToolbarState.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TimelineSnapSettings snap(TimelineSnapMode mode, double bpm, double offset = 0)
{
    TimelineSnapSettings settings;
    settings.mode = mode;
    settings.bpm = bpm;
    settings.offset = offset;
    return settings;
}

// Gives each test its own in-memory defaults and a fixed locale, so neither stored preferences nor
// the machine's region can change a result.
class TimelineToolbarStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
        // The expected number texts, such as 86,400 and 1,234.5, rely on US grouping and decimal
        // marks.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The toolbar state was built on *view, so it goes before the view does.
        toolbar.reset();
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
        QLocale::setDefault(QLocale::c());
    }

    // Replaces the project and builds a new view and toolbar state around it; tool, selection and
    // the counters carry over from an earlier call in the same test. The returned reference ends
    // with the next make or with TearDown.
    TimelineToolbarState& make(VideoDesign initial)
    {
        design = std::move(initial);
        VideoTimelineViewState::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        // Only project writes are counted, which lets a test prove that an action was stored as a
        // single change.
        inputs.design = {[this] { return design; }, [this](const VideoDesign& value) {
                             design = value;
                             ++writes;
                         }};
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.onSelectTrack = [this](const QUuid& id) { selectedTracks.append(id); };
        view = std::make_unique<VideoTimelineViewState>(std::move(inputs), pasteboard);
        toolbar = std::make_unique<TimelineToolbarState>(*view);
        return *toolbar;
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    MemoryPasteboard pasteboard;
    VideoDesign design;
    EditorTool tool = EditorTool::select;
    std::optional<Selection> selection;
    std::optional<QString> titleTrack;
    QSet<Selection> items;
    QList<QUuid> selectedTracks;
    int writes = 0;
    std::unique_ptr<VideoTimelineViewState> view;
    std::unique_ptr<TimelineToolbarState> toolbar;
};

TEST_F(TimelineToolbarStateTest, SnappingLabelShowsTheWholeValidTempoOrTheMode)
{
    // The label holds the tempo to 20 to 300, takes 120 for NaN and cuts the fraction, so 128.6
    // reads 128. Outside beat mode the tempo is ignored and the mode is named.
    const struct {
        TimelineSnapSettings settings;
        const char* label;
        const char* symbol;
    } rows[] = {
        {snap(TimelineSnapMode::beat, 500), "300 BPM", "metronome"},
        {snap(TimelineSnapMode::beat, nan), "120 BPM", "metronome"},
        {snap(TimelineSnapMode::beat, 12), "20 BPM", "metronome"},
        {snap(TimelineSnapMode::beat, 128.6), "128 BPM", "metronome"},
        {snap(TimelineSnapMode::free, 500), "Free", "arrow.left.and.right.righttriangle.left.righttriangle.right"},
        {snap(TimelineSnapMode::edges, 90), "Clip edges", "arrow.left.and.right.righttriangle.left.righttriangle.right"},
    };
    for (const auto& row : rows) {
        VideoDesign initial;
        initial.snap = row.settings;
        const TimelineToolbarState& state = make(initial);
        EXPECT_EQ(state.snapLabel().toStdString(), row.label);
        EXPECT_EQ(state.snapSymbol().toStdString(), row.symbol);
    }
}

TEST_F(TimelineToolbarStateTest, TempoAndOffsetEntriesAreHeldWithinTheirLimits)
{
    const TimelineSnapSettings start = snap(TimelineSnapMode::edges, 120, 1.5);
    // The limits act at different points. A tempo is held to 20 to 300 as it is stored, so 10 is
    // stored as 20. An offset is only raised to 0 on storing, and its upper limit appears in the
    // displayed value, so 100000 stays stored and reads 86,400.
    const struct {
        const char* text;
        bool tempo;
        double stored;
        const char* shown;
    } rows[] = {
        {"10", true, 20, "20"},
        {"500", true, 300, "300"},
        {"96.25", true, 96.25, "96.25"},
        {"fast", true, 120, "120"},
        {"-2", false, 0, "0"},
        {"100000", false, 100000, "86,400"},
        {"2.12345", false, 2.12345, "2.123"},
        {"1,234.5", false, 1234.5, "1,234.5"},
        {"", false, 1.5, "1.5"},
    };
    for (const auto& row : rows) {
        TimelineSnapSettings next = start;
        // Text that yields no number, such as "fast" or the empty string, leaves next equal to
        // start, so those rows expect 120 and 1.5.
        if (const auto number = TimelineSnapEditing::parsedNumber(QString::fromUtf8(row.text)))
            next = row.tempo ? TimelineSnapEditing::withTempo(next, *number) : TimelineSnapEditing::withOffset(next, *number);
        const double stored = row.tempo ? next.bpm : next.offset;
        const double shown = row.tempo ? TimelineSnapEditing::shownTempo(next) : TimelineSnapEditing::shownOffset(next);
        EXPECT_DOUBLE_EQ(stored, row.stored) << row.text;
        EXPECT_EQ(TimelineSnapEditing::numberText(shown, 3).toStdString(), row.shown) << row.text;
        EXPECT_EQ(next.mode, start.mode) << "other settings stay";
    }
    EXPECT_EQ(TimelineSnapEditing::shownTempo(snap(TimelineSnapMode::beat, nan)), 120);
    EXPECT_EQ(TimelineSnapEditing::withTempo(start, nan), start);
}

TEST_F(TimelineToolbarStateTest, FirstBeatAtThePlayheadWritesTheOffsetThenTheMode)
{
    make({});
    QList<TimelineSnapSettings> written;
    // This binding bypasses the view state, so writes stays at 0 and the calls are recorded in
    // order. Storing the value as well lets a read between the two writes see the new offset.
    const TimelineBinding<TimelineSnapSettings> binding{[&] { return design.snap; },
                                                        [&](const TimelineSnapSettings& settings) {
                                                            written.append(settings);
                                                            design.snap = settings;
                                                        }};
    TimelineSnapEditing::setFirstBeatAtPlayhead(binding, 7.25);
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].offset, 7.25);
    EXPECT_EQ(written[0].mode, TimelineSnapMode::edges);
    EXPECT_EQ(written[1].mode, TimelineSnapMode::beat);
}

TEST_F(TimelineToolbarStateTest, NewTracksAreNumberedByTheirKindAndAppended)
{
    VideoDesign initial;
    initial.tracks.append(VideoTimelineTrack(uid(10), QStringLiteral("Video 2"), VideoTrackKind::video));
    TimelineToolbarState& state = make(initial);

    state.addTrack(VideoTrackKind::video);
    // Two tracks come with a default project, one more was appended above and one was just added.
    ASSERT_EQ(design.tracks.size(), 4);
    EXPECT_EQ(design.tracks.last().name, QStringLiteral("Video 3"));
    EXPECT_EQ(selectedTracks, QList<QUuid>{design.tracks.last().id});
    state.addTrack(VideoTrackKind::audio);
    state.addTrack(VideoTrackKind::audio);
    EXPECT_EQ(design.tracks.last().name, QStringLiteral("Audio 3"));

    // Names count the tracks of the kind, so they repeat after a deletion.
    design.tracks.removeAt(4);
    // Index 4 held Audio 2, so two audio tracks remain and the next number is 3 again.
    state.addTrack(VideoTrackKind::audio);
    EXPECT_EQ(design.tracks.last().name, QStringLiteral("Audio 3"));
    EXPECT_EQ(writes, 4);
}

TEST_F(TimelineToolbarStateTest, DeleteNeedsTheSingleSelectionAndClearsBoth)
{
    VideoDesign initial;
    initial.clips = {clip(1, 0, 4), clip(2, 4, 4)};
    TimelineToolbarState& state = make(initial);
    // Several selected items without a single selection leave deletion off and show a count
    // instead.
    items = {Selection::video(uid(1)), Selection::video(uid(2))};
    EXPECT_FALSE(state.deleteEnabled());
    EXPECT_EQ(state.selectionCount(), QStringLiteral("2 selected"));

    selection = Selection::video(uid(1));
    items = {Selection::video(uid(1))};
    EXPECT_TRUE(state.deleteEnabled());
    EXPECT_EQ(state.selectionCount(), std::nullopt);
    state.deleteSelection();
    ASSERT_EQ(design.clips.size(), 1);
    EXPECT_EQ(design.clips[0].id, uid(2));
    // Both the single selection and the item set must let go of the deleted clip, or they would
    // keep naming an id the project no longer has.
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(TimelineToolbarStateTest, MagnetClosesGapsInOneWriteAndOnlyClearsTheFlagWhenTurnedOff)
{
    VideoDesign initial;
    initial.clips = {clip(1, 2, 3), clip(2, 8, 3)};
    TimelineToolbarState& state = make(initial);
    state.setMagnetic(true);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(state.magneticEnabled());
    // Clip 1 moves from 2 to 0 and, being 3 s long, puts clip 2 at 3 instead of 8.
    EXPECT_EQ(design.clips[0].position, 0);
    EXPECT_EQ(design.clips[1].position, 3);

    // Opens a gap without going through the toolbar; turning the magnet off must leave the clip at
    // 6.
    design.clips[1].position = 6;
    state.setMagnetic(false);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(design.magneticEnabled);
    EXPECT_EQ(design.clips[1].position, 6);
}

TEST_F(TimelineToolbarStateTest, ZoomStepsStayWithinTheLimits)
{
    TimelineToolbarState& state = make({});
    // One step multiplies or divides by 1.4, so 42 goes to 58.8 or 30. Results are held to 4 to
    // 180: 5 / 1.4 = 3.57 becomes 4.
    for (const auto& [from, step, to] : std::initializer_list<std::tuple<double, int, double>>{
             {170, 1, 180}, {150, 1, 180}, {5, -1, 4}, {42, 1, 58.8}, {42, -1, 30}}) {
        state.setZoom(from);
        step > 0 ? state.zoomIn() : state.zoomOut();
        EXPECT_DOUBLE_EQ(state.pixelsPerSecond(), to) << from;
    }
}

TEST_F(TimelineToolbarStateTest, ControlsFollowTheProjectAndTheTool)
{
    VideoDesign initial;
    initial.titles = {title(5, 0, 2)};
    TimelineToolbarState& state = make(initial);
    EXPECT_FALSE(state.captionTimingEnabled());
    EXPECT_FALSE(state.showsProjectStyle());
    design.titles[0].isCaption = true;
    EXPECT_TRUE(state.captionTimingEnabled());

    tool = EditorTool::hand;
    EXPECT_EQ(state.toolSymbol(), QStringLiteral("hand.draw"));
    EXPECT_EQ(state.toolLabel(), QStringLiteral("Timeline tool: Hand"));
    EXPECT_EQ(state.toolHelp(), help(EditorTool::hand));
    // The hand tool has a symbol, label and help text above, yet the menu leaves it out.
    QStringList menu;
    for (EditorTool entry : TimelineToolbarState::menuTools())
        menu.append(TimelineToolbarState::menuText(entry));
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Select · A"), QStringLiteral("Blade · B"), QStringLiteral("Speed · R")}));
}

TEST_F(TimelineToolbarStateTest, HealAndLinkFollowTheSelection)
{
    VideoDesign initial;
    // Clip 2 picks up the source at 2, where clip 1 stops, and the loop gives both one path, which
    // makes them healable. Clip 3 gets no such path and is paired with the sound.
    initial.clips = {clip(1, 0, 0, 2), clip(2, 2, 2, 4), clip(3, 6, 3)};
    for (qsizetype index = 0; index < 2; ++index)
        initial.clips[index].source.path = QStringLiteral("/media/take.mov");
    initial.audio = {sound(4, 6, 0, 3)};
    pair(initial.clips[2], initial.audio[0]);
    TimelineToolbarState& state = make(initial);
    EXPECT_FALSE(state.healEnabled());
    EXPECT_FALSE(state.linkButton());

    selection = Selection::video(uid(2));
    EXPECT_TRUE(state.healEnabled());
    EXPECT_FALSE(state.linkButton()) << "no companion";
    state.heal();
    EXPECT_EQ(design.clips.size(), 2);
    // The earlier clip survives a heal, so the selection moves from the removed clip 2 to clip 1.
    EXPECT_EQ(selection, Selection::video(uid(1)));
    EXPECT_FALSE(state.healEnabled());

    selection = Selection::audio(uid(4));
    ASSERT_TRUE(state.linkButton());
    EXPECT_EQ(state.linkButton()->symbol, QStringLiteral("link"));
    state.toggleLink();
    EXPECT_FALSE(design.audio[0].linkedAV);
    // Unlinking clears the flag but the button stays, now offering to relink, so the pairing has
    // to outlast linkedAV.
    ASSERT_TRUE(state.linkButton());
    EXPECT_EQ(state.linkButton()->symbol, QStringLiteral("link.badge.plus"));
    EXPECT_EQ(state.linkButton()->help, QStringLiteral("Relink audio and video, keeping their current timing"));
    state.toggleLink();
    EXPECT_TRUE(design.audio[0].linkedAV);
    EXPECT_EQ(design.audio[0].position, 6);
}

} // namespace
