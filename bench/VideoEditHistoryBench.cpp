// Recording edits of a project with 1,000 captions in an undo history that holds its full 60
// snapshots. A snapshot shares the project's data, so recording costs about one comparison of the
// changed list, not a copy of the project.

#include "timeline/VideoEditHistory.h"

#include "base/UuidSource.h"

#include <benchmark/benchmark.h>

namespace {

VideoDesign captionedProject()
{
    SequentialUuidSource uuids;
    VideoDesign project;
    VideoMediaReference media;
    media.path = QStringLiteral("/Volumes/Footage/interview-take-04.mov");
    for (int i = 0; i < 40; ++i) {
        VideoClip clip(media, 50, uuids);
        clip.position = i * 50.0;
        project.clips.append(clip);
    }
    for (int i = 0; i < 1000; ++i) {
        VideoTitle title;
        title.id = uuids.make();
        title.text = QStringLiteral("these are four words");
        title.start = i * 2.0;
        title.end = i * 2.0 + 1.5;
        title.isCaption = true;
        title.captionSourceID = project.clips[i / 25].id;
        title.captionWords = QList<CaptionWord>{{"these", 0, 0.25}, {"are", 0.25, 0.5}, {"four", 0.5, 0.75}, {"words", 0.75, 1}};
        project.titles.append(title);
    }
    return project;
}

// The edit itself without recording: changing one caption copies the caption list once.
void EditOnlyReference(benchmark::State& state)
{
    VideoDesign current = captionedProject();
    for (auto _ : state) {
        VideoDesign after = current;
        after.titles[500].end += 0.001;
        current = after;
    }
    benchmark::DoNotOptimize(current.titles.size());
}
BENCHMARK(EditOnlyReference)->Unit(benchmark::kMicrosecond);

// Fills the history, then records one caption edit per iteration. Arg 0: 1 s apart (a new step,
// the oldest snapshot dropped); arg 1: 0.1 s apart on one caption (merged).
void RecordCaptionEdit(benchmark::State& state)
{
    const bool merging = state.range(0) == 1;
    VideoEditHistory history;
    VideoDesign current = captionedProject();
    double time = 0;
    for (int i = 0; i < VideoEditHistory::defaultCapacity; ++i) {
        VideoDesign after = current;
        after.titles[i].start += 0.01;
        history.record(current, after, time += 1);
        current = after;
    }
    int step = 0;
    for (auto _ : state) {
        VideoDesign after = current;
        after.titles[merging ? 500 : step++ % 1000].end += 0.001;
        history.record(current, after, time += merging ? 0.1 : 1.0);
        current = after;
    }
    benchmark::DoNotOptimize(history.undoSnapshots().size());
}
BENCHMARK(RecordCaptionEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A change of a project-level value: the element lists stay shared and compare in constant time.
void RecordProjectValueEdit(benchmark::State& state)
{
    VideoEditHistory history;
    VideoDesign current = captionedProject();
    double time = 0;
    for (auto _ : state) {
        VideoDesign after = current;
        after.masterGain = after.masterGain == 1 ? 0.5 : 1;
        history.record(current, after, time += 1);
        current = after;
    }
    benchmark::DoNotOptimize(history.undoSnapshots().size());
}
BENCHMARK(RecordProjectValueEdit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
