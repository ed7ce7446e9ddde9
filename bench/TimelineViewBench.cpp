// An offscreen timeline panel of 1600 × 900 over 500 clips on two video and two audio tracks and
// 1,000 captions on two title lanes: one horizontal scroll step with its repaint, one drag step of
// a selected clip with its repaint, and the re-layout and repaint after a project write (one clip
// nudged, one caption's text edited, the undo of a ripple delete of 50 clips), each against a plain
// fill of the same area; prints each in milliseconds, as a ratio and against 60 fps.
#include "timeline/ui/VideoTimelineView.h"

#include "timeline/TimelineBlockActions.h"
#include "timeline/VideoEditHistory.h"
#include "timeline/VideoTimelineDelete.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/ui/TimelineLanes.h"

#include "editor/VideoDesignBinding.h"

#include "base/Pasteboard.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QSize panelSize(1600, 900);

// Gives the same id on each call for the same n, so the benchmarks can name a clip by number. The
// ranges used must stay apart: clips take 1 to 500, captions 100000 to 100999, tracks 900001 and
// 900002.
QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

VideoDesign project()
{
    VideoDesign design;
    const VideoTimelineTrack video2(uid(900001), QStringLiteral("Video 2"), VideoTrackKind::video);
    const VideoTimelineTrack audio2(uid(900002), QStringLiteral("Audio 2"), VideoTrackKind::audio);
    design.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio(), video2, audio2};
    // Indexed by lane below, so the two video tracks must come first: lanes 0 and 1 get a
    // VideoClip, lanes 2 and 3 a VideoAudioClip.
    const QUuid tracks[] = {VideoTimelineTrack::primaryVideoID, video2.id, VideoTimelineTrack::primaryAudioID, audio2.id};
    for (int n = 0; n < 500; ++n) {
        const int lane = n % 4;
        // The integer division gives four neighbours one position, one on each lane: n = 4 to 7
        // all start at 2.0. Each lane gets 125 clips, the last at 248.0, spaced by exactly the
        // outPoint of 2.
        const double position = (n / 4) * 2.0;
        if (lane < 2) {
            VideoClip clip;
            clip.id = uid(n + 1);
            clip.source.path = QStringLiteral("/media/take-%1.mov").arg(n);
            clip.sourceDuration = 60;
            clip.outPoint = 2;
            clip.position = position;
            clip.trackID = tracks[lane];
            design.clips.append(clip);
        } else {
            VideoAudioClip sound;
            sound.id = uid(n + 1);
            sound.source.path = QStringLiteral("/media/sound-%1.wav").arg(n);
            sound.sourceDuration = 60;
            sound.outPoint = 2;
            sound.position = position;
            sound.trackID = tracks[lane];
            design.audio.append(sound);
        }
    }
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    for (int n = 0; n < 1000; ++n) {
        VideoTitle title;
        title.id = uid(100000 + n);
        title.titleTrackID = n % 2 ? QStringLiteral("B") : QStringLiteral("A");
        // Captions come in pairs, one on each lane: n = 6 and n = 7 both start at 1.5. A length of
        // 0.45 in a step of 0.5 leaves a gap of 0.05, so captions on one lane don't overlap.
        title.start = (n / 2) * 0.5;
        title.end = title.start + 0.45;
        title.text = QStringLiteral("Caption %1").arg(n);
        design.titles.append(title);
    }
    return design;
}

// Owns the state that the view reads through its inputs. The view is declared last so that it is
// destroyed first, while the binding and pasteboard still exist. The inputs capture `this`, so a
// Panel must stay at one address once opened.
struct Panel {
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    QSet<VideoTimelineSelection> items;
    std::unique_ptr<VideoTimelineView> view;

    // Returns false when the window isn't exposed before the wait times out; callers then skip
    // their benchmark. The closing flush delivers repaints queued by showing the view, so that
    // they don't fall into the first timed iteration.
    bool open()
    {
        VideoTimelineView::Inputs inputs;
        // The tool is fixed to select: the setter drops whatever it is given.
        inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
        inputs.design = &design;
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.onSeek = [](double) {};
        view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
        view->resize(panelSize);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        flush();
        return true;
    }

    // Writes the project and paints what the write left to repaint, as the next frame would.
    void write(const VideoDesign& next)
    {
        design.write(next);
        flush();
    }

    // Delivers queued update requests at once and leaves other events queued. The benchmark loops
    // never enter the event loop, so without this a write would be timed without its painting.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
};

void BM_ScrollStep(benchmark::State& state)
{
    Panel panel;
    if (!panel.open()) {
        state.SkipWithError("panel not exposed");
        return;
    }
    QScrollBar* bar = panel.view->lanesScroll()->horizontalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Moves 40 further per step and wraps at the bar's maximum: with a maximum of 1000, step
        // 24 gives 960 and step 25 gives 0. The floor of 1 avoids a modulo by zero when there is
        // nothing to scroll.
        bar->setValue((step++ * 40) % std::max(bar->maximum(), 1));
        // repaint() paints before it returns, whereas update() would only queue the work.
        panel.view->lanesScroll()->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DragStep(benchmark::State& state)
{
    Panel panel;
    if (!panel.open()) {
        state.SkipWithError("panel not exposed");
        return;
    }
    // uid(1) is the first clip project() makes, at position 0 on the primary video track.
    const VideoTimelineSelection item = VideoTimelineSelection::video(uid(1));
    panel.selection = item;
    panel.items = {item};
    // The fields above were set directly, not through the view's own setters, so the view has to
    // be told.
    panel.view->selectionChanged();
    VideoTimelineViewState& timeline = panel.view->state();
    // The drag goes through the block's own handlers, as a pointer drag does.
    TimelineBlockContext block;
    block.item = item;
    // Dereferenced unchecked, which relies on the item being in the project.
    block.range = *VideoTimelineEditing::range(item, panel.design.value());
    block.dragGroup = {item};
    TimelineBlockActions actions(timeline);
    actions.onBegin(block, true);
    int step = 0;
    for (auto _ : state) {
        // Runs in each iteration, so its cost is part of the measured drag step.
        actions.onBegin(block, true);
        // The offset climbs from 0 to 9.95 in steps of 0.05 and starts again at step 200, so
        // consecutive repaints show different offsets.
        actions.onPreviewMove(block, 0.05 * (step++ % 200), 0);
        panel.view->lanesScroll()->viewport()->repaint();
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelayoutAfterWrite(benchmark::State& state)
{
    Panel panel;
    if (!panel.open()) {
        state.SkipWithError("panel not exposed");
        return;
    }
    VideoDesign design = panel.design.value();
    int step = 0;
    for (auto _ : state) {
        // Alternates between 0.01 and 0.02, so each write differs from the one before; the first
        // differs too, as the clip starts at 0.
        design.clips[0].position = 0.01 * (1 + step++ % 2);
        panel.write(design);
    }
}
BENCHMARK(BM_RelayoutAfterWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// One caption in the middle of its lane gets new text, as typing in the caption editor does.
void BM_CaptionTextWrite(benchmark::State& state)
{
    Panel panel;
    if (!panel.open()) {
        state.SkipWithError("panel not exposed");
        return;
    }
    VideoDesign design = panel.design.value();
    int step = 0;
    for (auto _ : state) {
        // Caption 500 is on lane A and starts at 125, halfway along. The text alternates between
        // "Caption typed" and "Caption edited", so no write repeats the previous text.
        design.titles[500].text = QStringLiteral("Caption %1").arg(step++ % 2 ? QStringLiteral("edited") : QStringLiteral("typed"));
        panel.write(design);
    }
}
BENCHMARK(BM_CaptionTextWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undo of a ripple delete of 50 clips of the primary lane: the lane's later clips move back.
void BM_UndoRippleDelete(benchmark::State& state)
{
    Panel panel;
    if (!panel.open()) {
        state.SkipWithError("panel not exposed");
        return;
    }
    VideoDesign before = panel.design.value();
    // Set before `deleted` is copied from `before`, so both states carry the flag and the undo
    // doesn't change it.
    before.magneticEnabled = true;
    panel.write(before);
    QSet<VideoTimelineSelection> doomed;
    // Takes the first 50 primary clips in list order, n = 0, 4, up to 196, at positions 0 to 98.
    // The lane's other 75 clips stay.
    for (const VideoClip& clip : before.clips)
        if (clip.trackID == VideoTimelineTrack::primaryVideoID && doomed.size() < 50)
            doomed.insert(VideoTimelineSelection::video(clip.id));
    VideoDesign deleted = before;
    VideoTimelineEditing::deleteGroup(doomed, deleted);
    VideoEditHistory history;
    for (auto _ : state) {
        // Restoring the deleted state and recording the step are preparation and stay off the
        // clock. Only the undo and the write with its repaint are timed.
        state.PauseTiming();
        panel.write(deleted);
        history.recordDiscrete(before, deleted);
        state.ResumeTiming();
        // Each iteration records one step and takes it back. The result is dereferenced on the
        // next line, which relies on the step recorded just before.
        const std::optional<VideoDesign> undone = history.undo(panel.design.value());
        panel.write(*undone);
    }
}
BENCHMARK(BM_UndoRippleDelete)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline for the ratios: one opaque fill of the whole widget, at the same size as the panel.
class PlainFill final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 40, 44));
    }
};

void BM_PlainFill(benchmark::State& state)
{
    PlainFill widget;
    widget.resize(panelSize);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        state.SkipWithError("widget not exposed");
        return;
    }
    for (auto _ : state)
        widget.repaint();
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration in milliseconds.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregate rows are left out, and so are runs skipped before their loop, which have no
        // iterations. The key is the bare function name without suffixes such as "/real_time", so
        // main can look it up. The value is in the run's own unit, so each benchmark must be
        // registered in milliseconds. With repetitions, the last one stays.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before QApplication is constructed, which picks the platform plugin. A value
    // already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const auto fill = recorder.milliseconds.find("BM_PlainFill");
    // Without a fill time, for example when a filter leaves that benchmark out, there is nothing
    // to divide by, so the summary is omitted.
    if (fill == recorder.milliseconds.end() || fill->second <= 0)
        return 0;
    for (const char* name :
         {"BM_ScrollStep", "BM_DragStep", "BM_RelayoutAfterWrite", "BM_CaptionTextWrite", "BM_UndoRippleDelete"}) {
        const auto found = recorder.milliseconds.find(name);
        if (found == recorder.milliseconds.end())
            continue;
        // For example, 12 ms against a fill of 0.5 ms prints 24.0x and "under", as 1000 / 60 is
        // about 16.7.
        std::printf("%s: %.2f ms per frame, %.1fx the plain fill (%.2f ms); %s 16.7 ms\n", name, found->second,
                    found->second / fill->second, fill->second, found->second < 1000.0 / 60 ? "under" : "over");
    }
    return 0;
}
