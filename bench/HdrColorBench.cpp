// Colour of sources in other colour spaces: HLG and PQ (BT.2020, 10-bit HEVC), BT.2020 SDR and P3
// clips made by ffmpeg's zscale from one SDR clip of the suite's photographs, each exported through
// the editor's planner and encoder and compared with the SDR clip's own export in CIEDE2000 (the
// frame at 0.2 s of a 16:9 output at 720). Prints "HDR colour HLG: mean dE00 X, p99 Y" and the same
// for the others. A measure of colour, not of speed.

#include "support/SourceColorFixtures.h"

#include "platform/media/MediaImageGenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace SourceColorFixtures;

void Colour(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    const QString sdr = sdrClip(root);
    if (sdr.isEmpty()) {
        state.SkipWithError("ffmpeg failed");
        return;
    }
    const MediaTime at = MediaTime::fromSeconds(0.2);
    for (auto _ : state) {
        const QImage reference = MediaImageGenerator(exported(root, sdr, "sdr")).copyQImage(at);
        for (const Fixture& fixture : fixtures) {
            const QString clip = convertedClip(root, sdr, fixture);
            const QString name = QString::fromLatin1(fixture.name).replace(' ', '_');
            const Difference d = difference(MediaImageGenerator(exported(root, clip, name)).copyQImage(at), reference);
            std::printf("HDR colour %s: mean dE00 %.2f, p99 %.2f\n", fixture.name, d.mean, d.p99);
            state.counters[name.toStdString() + "_mean_dE00"] = d.mean;
            state.counters[name.toStdString() + "_p99_dE00"] = d.p99;
        }
    }
}
BENCHMARK(Colour)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
