// A movement take on a busy project: 300 titles (one of them recorded, linked with two more
// pieces), 100 clips and five linked destinations. Measured: one 30 fps step of the take (the
// sample, the preview project and the control limits) and keeping a full take of 1,802 samples.
// The reference, in the same run, copies the project, changes one title and compares the copy
// with the original. Goals: a step well under a quarter of a frame (8.3 ms), a commit under 100 ms.

#include "motion/CreatorMotionRecording.h"

#include "model/VideoDesign.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using D = VideoDestination;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264");

QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

const CreatorMotionItem recorded = CreatorMotionItem::title(idNumber(1));

const VideoDesign& busyProject()
{
    static const VideoDesign design = [] {
        VideoDesign project;
        project.timelineShortEdge = 1080;
        project.timelineFPS = 30;
        project.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube, D::facebookReels};
        VideoMediaReference media;
        media.path = QStringLiteral("/Volumes/Footage/interview-take-04.mov");
        for (quint32 i = 0; i < 100; ++i) {
            VideoClip clip;
            clip.id = idNumber(1000 + i);
            clip.source = media;
            clip.position = i * 4.0;
            clip.inPoint = 0;
            clip.outPoint = 4;
            clip.sourceDuration = 12;
            project.clips.append(clip);
        }
        for (quint32 i = 0; i < 300; ++i) {
            VideoTitle title;
            title.id = idNumber(1 + i);
            title.text = QStringLiteral("title %1").arg(i);
            title.font = QStringLiteral("Georgia");
            // The linked pieces share the first 70 seconds; the rest follow one another.
            title.start = i < 3 ? 0 : (i - 3) * 1.3;
            title.end = i < 3 ? 70 : title.start + 1.2;
            if (i < 3) {
                title.pieceLinkID = idNumber(9999);
                title.motionPath = QList<TitleMotionKeyframe>{{0, 0.1 * i, 0, 1, 0}, {0.5, 0.2, 0.1, 1.2, 5},
                                                              {1, 0.1 * i, 0, 1, 0}};
            }
            project.titles.append(title);
        }
        return project;
    }();
    return design;
}

CreatorMotionPose poseAt(double t)
{
    return {0.3 * std::sin(t), 0.2 * std::cos(t), 1 + 0.2 * std::sin(2 * t), 10 * std::sin(t / 3)};
}

// Seconds for the reference: copy the project, change one title, compare with the original.
double referenceSeconds()
{
    const VideoDesign& design = busyProject();
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        VideoDesign copy = design;
        copy.titles[150].text = QStringLiteral("edited");
        benchmark::DoNotOptimize(copy == design);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename F>
void measure(benchmark::State& state, F work)
{
    const double reference = referenceSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        work();
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["x_reference"] = each / reference;
}

void CopyChangeAndCompareReference(benchmark::State& state)
{
    const VideoDesign& design = busyProject();
    measure(state, [&] {
        VideoDesign copy = design;
        copy.titles[150].text = QStringLiteral("edited");
        benchmark::DoNotOptimize(copy == design);
    });
}
BENCHMARK(CopyChangeAndCompareReference)->Unit(benchmark::kMicrosecond);

// One frame of a running take: the new sample, what the previews show and the controls' limits.
void TakeStep(benchmark::State& state)
{
    const VideoDesign& design = busyProject();
    const CreatorMotionRecording fresh(design, recorded, portraitID, 1, CreatorMotionRecordingMode::add);
    CreatorMotionRecording take = fresh;
    double t = 1;
    measure(state, [&] {
        t += fresh.step();
        if (t >= fresh.endTime()) {
            take = fresh;
            t = 1;
        }
        const CreatorMotionPose pose = poseAt(t);
        benchmark::DoNotOptimize(take.record(t, pose));
        benchmark::DoNotOptimize(take.previewDesign(pose, t, design));
        benchmark::DoNotOptimize(take.limits(t, std::nullopt, std::nullopt, design));
    });
}
BENCHMARK(TakeStep)->Unit(benchmark::kMicrosecond);

// Keeping a take of 1,802 samples over its whole minute, with the two linked pieces.
void CommitFullTake(benchmark::State& state)
{
    const VideoDesign& design = busyProject();
    CreatorMotionRecording take(design, recorded, portraitID, 1, CreatorMotionRecordingMode::overwrite);
    const double span = 70, from = take.startTime(), to = take.endTime();
    QList<TitleMotionKeyframe> samples;
    for (int i = 0; i < take.capacity(); ++i) {
        const double t = from + (to - from) * i / (take.capacity() - 1);
        samples.append(poseAt(t).key(t / span));
    }
    take.setSamples(samples);
    take.setLastTime(to);
    measure(state, [&] { benchmark::DoNotOptimize(take.committed(design)); });
    state.counters["samples"] = double(samples.size());
}
BENCHMARK(CommitFullTake)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
