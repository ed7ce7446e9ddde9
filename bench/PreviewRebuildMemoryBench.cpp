// The editor's previews of one graded project built anew and played, round after round, as each
// full rebuild of the previews does: the export benches' generated 1080p30 clip with sound in the
// benches' graded project (a "Color adjustments" slot, a 33³ LUT at full intensity, a PNG logo and
// a title), in three formats (9:16, 16:9 and 1:1).
// Each of twelve rounds builds the three previews, plays them from the start for 10 s and pauses
// them; the resident memory of this process (VmRSS) is printed after each round (2 s after the
// pause, once the previews have settled). Goal: the last round's figure at most the first's +
// 150 MB (what one round built for itself is let go when the next replaces it).
//
// VT_PREVIEW_BENCH_PLAIN=1 builds the clip alone (no grade, no title), to compare;
// VT_PREVIEW_BENCH_ROUNDS changes the number of rounds.
#include "ExportBenchSupport.h"
#include "GradedProjectSupport.h"

#include "editor/VideoEditorController.h"

#include "model/VideoDesign.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace ExportBenchSupport;

constexpr double playSeconds = 10;
// From the pause to the reading: the previews' threads wind down.
constexpr int settleMilliseconds = 2000;

VideoDesign project(const QString& source, const QString& folder, bool plain)
{
    const QList<VideoDestination> formats{VideoDestination::tikTok, VideoDestination::youtube,
                                          VideoDestination::facebookFeed};
    VideoDesign design;
    if (plain) {
        design.destinations = formats;
        design.audio.clear();
        design.graphics.clear();
        design.titles.clear();
        design.clips = {wholeClip(source)};
    } else {
        const QString cube = folder + QStringLiteral("/warm.cube");
        const QString logo = folder + QStringLiteral("/logo.png");
        GradedProjectSupport::writeCube(cube);
        GradedProjectSupport::writeLogo(logo);
        design = GradedProjectSupport::project(wholeClip(source), cube, logo, formats);
    }
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    return design;
}

void BM_PreviewRebuildRounds(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source.mp4");
    makeSource(source);
    const bool plain = qEnvironmentVariable("VT_PREVIEW_BENCH_PLAIN") == QStringLiteral("1");
    const VideoDesign design = project(source, folder.path(), plain);
    const int rounds = qEnvironmentVariableIntValue("VT_PREVIEW_BENCH_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VT_PREVIEW_BENCH_ROUNDS")
        : 12;
    const QString creation = folder.filePath("creation");
    double first = 0, last = 0, building = 0;
    for (auto _ : state) {
        VideoEditorController controller{VideoEditorSeams{}};
        std::printf("%s project, resident memory before the first round: %.3f GB\n", plain ? "plain" : "graded",
                    residentMemory());
        for (int round = 1; round <= rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            controller.prepare(design, creation);
            if (!QTest::qWaitFor([&] { return !controller.busy(); }, 120000) || !controller.ready())
                throw std::runtime_error("the previews were not built: "
                                         + controller.error().value_or(controller.phase()).toStdString());
            building += double(clock.nsecsElapsed()) / 1e9;
            controller.seek(0);
            controller.playAll(1);
            QTest::qWait(int(playSeconds * 1000));
            controller.pause();
            QTest::qWait(settleMilliseconds);
            last = residentMemory();
            if (round == 1)
                first = last;
            std::printf("round %2d: resident memory %.3f GB\n", round, last);
            std::fflush(stdout);
        }
        state.SetIterationTime(building);
    }
    state.counters["first_gb"] = first;
    state.counters["last_gb"] = last;
    state.counters["growth_mb"] = (last - first) * 1024;
    std::printf("%s previews, %d rounds: resident memory after the first %.3f GB, after the last %.3f GB, "
                "growth %.0f MB (goal at most 150 MB); builds took %.1f s on average\n",
                plain ? "plain" : "graded", rounds, first, last, (last - first) * 1024, building / rounds);
}
BENCHMARK(BM_PreviewRebuildRounds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The allocator arenas the application sets where it starts.
    mallopt(M_ARENA_MAX, 4);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
