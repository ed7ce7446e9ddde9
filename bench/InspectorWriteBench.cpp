// An inspector write: the opacity of one clip of a 300-clip project set through the editor
// session's `video` binding, with the whole change pipeline (history, linked attributes, preview
// refresh) on a recording controller, against the least such a write can cost: a copy of the
// project with the one field changed, assigned back. Prints both in microseconds and their ratio.
#include "editor/VideoTimelineEditorSession.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "support/FakeEditorScheduler.h"
#include "support/RecordingEditorController.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// 300 clips of 2 s end to end on the primary lane, each with its linked audio clip.
VideoDesign project()
{
    VideoDesign design;
    for (int n = 0; n < 300; ++n) {
        VideoClip clip;
        clip.id = uid(n + 1);
        clip.source.path = QStringLiteral("/media/take-%1.mov").arg(n);
        clip.sourceDuration = 60;
        clip.outPoint = 2;
        clip.position = n * 2.0;
        VideoAudioClip sound;
        sound.id = uid(1000 + n);
        sound.source = clip.source;
        sound.sourceDuration = 60;
        sound.outPoint = 2;
        sound.position = clip.position;
        clip.companionAudioID = sound.id;
        sound.companionVideoID = clip.id;
        clip.linkedAV = sound.linkedAV = true;
        design.clips.append(clip);
        design.audio.append(sound);
    }
    return design;
}

void BM_CopyReference(benchmark::State& state)
{
    VideoDesign design = project();
    int step = 0;
    for (auto _ : state) {
        VideoDesign next = design;
        next.clips[150].opacity = (++step % 2) ? 0.5 : 0.75;
        design = next;
    }
    benchmark::DoNotOptimize(design.clips[150].opacity);
}
BENCHMARK(BM_CopyReference)->Unit(benchmark::kMicrosecond);

void BM_VideoOpacityWrite(benchmark::State& state)
{
    VideoDesignBinding binding(project());
    RecordingEditorController controller;
    FakeEditorScheduler scheduler;
    FakeClock clock;
    MemoryUserDefaults defaults;
    CreatorTimelineSettingsContext settings;
    VideoTimelineEditorSession::Services services;
    services.controller = &controller;
    services.scheduler = &scheduler;
    services.clock = &clock;
    services.defaults = &defaults;
    services.settingsContext = &settings;
    services.registerFonts = [] {};
    VideoTimelineEditorSession::Inputs inputs;
    inputs.outputDirectory = QStringLiteral("/creations/bench");
    VideoTimelineEditorSession session(binding, inputs, services);
    session.appear();
    const EditorBinding<double> opacity = session.video(uid(151), &VideoClip::opacity);
    int step = 0;
    for (auto _ : state) {
        opacity.setValue((++step % 2) ? 0.5 : 0.75);
        // What the recording doubles keep of each write.
        controller.clear();
        scheduler.entries.clear();
    }
    benchmark::DoNotOptimize(binding.value().clips[150].opacity);
}
BENCHMARK(BM_VideoOpacityWrite)->Unit(benchmark::kMicrosecond);

class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const auto copy = recorder.microseconds.find("BM_CopyReference");
    const auto write = recorder.microseconds.find("BM_VideoOpacityWrite");
    if (copy == recorder.microseconds.end() || write == recorder.microseconds.end() || copy->second <= 0)
        return 0;
    std::printf("opacity write through the binding: %.2f us, %.1fx a copy of the project (%.2f us)\n", write->second,
                write->second / copy->second, copy->second);
    return 0;
}
