// The audio plug-in catalogue on the plug-ins installed on this computer (the goals are for
// Debian's suites: x42-plugins, lsp-plugins-lv2, calf-plugins, zam-plugins, mda-lv2,
// dragonfly-reverb-lv2 and swh-lv2). It prints one line:
//   resolve: a slot of a plug-in not asked for before, with no listing read (mean of ten);
//   discover again: a second listing with nothing changed (mean of five);
//   outside the worker: an inspect and a render of 2 s through one effect, the time spent in
//   this process outside the worker program (a wrapper around the worker stamps its spans);
// then the first listing of a fresh process (this program started again) with the listing an
// earlier one kept on disk, the same with nothing kept, and the cost of stamping the bundles.
// Descriptions are read in the worker program, so every figure with a reading includes starting
// it; a job's own reading (its resolve, when nothing is listed) counts as time outside the worker.

#include "audio/AudioPluginCatalog.h"
#include "audio/AudioPluginHost.h"
#include "platform/media/AudioFile.h"
#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

AudioPluginSlot slotOf(const Lv2Plugin& plugin)
{
    return AudioPluginSlot{QUuid::createUuid(), plugin.name, AudioPluginSlot::effectComponentType, plugin.codes.subType,
                           plugin.codes.manufacturer, true, {}, std::nullopt};
}

// A wrapper that runs the real worker and appends its start and end (seconds since the epoch) to a
// file; bash reads the clock without starting another program.
QString stampingWorker(const QTemporaryDir& folder, const QString& spans)
{
    const QString path = folder.filePath(QStringLiteral("worker.sh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("the wrapper could not be written");
    file.write(QStringLiteral("#!/bin/bash\nstart=$EPOCHREALTIME\n'%1' \"$@\"\nstatus=$?\necho \"$start $EPOCHREALTIME\" >> '%2'\n"
                              "exit $status\n")
                   .arg(QStringLiteral(VT_WORKER_PATH), spans)
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

double workerSeconds(const QString& spans)
{
    QFile file(spans);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the worker left no spans");
    double total = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            total += parts[1].toDouble() - parts[0].toDouble();
    }
    file.remove();
    return total;
}

QString noise(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("noise.wav"));
    std::vector<float> samples(size_t(2 * 2 * 48000));
    quint32 seed = 1;
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = float(seed >> 8) / float(1 << 24) - 0.5f;
    }
    AudioFileWriter writer(path, AudioFileType::wav, 48000, 2);
    writer.writeInterleaved(samples.data(), qint64(samples.size() / 2));
    writer.close();
    return path;
}

constexpr const char* firstDiscoverFlag = "--first-discover";

// The first listing of a fresh process keeping its listings in `indexFolder`: the seconds and
// the number of effects, as this program prints them when started with the flag.
std::pair<double, qlonglong> firstDiscoverAfterLaunch(const QString& indexFolder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(firstDiscoverFlag), indexFolder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the fresh process failed");
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2)
        throw std::runtime_error("the fresh process printed no figure");
    return {parts[0].toDouble(), parts[1].toLongLong()};
}

int printFirstDiscover(const char* indexFolder)
{
    Lv2CatalogIndex::setFolderOverride(QString::fromLocal8Bit(indexFolder));
    Lv2DescriptionJob::setProgramOverride(QStringLiteral(VT_WORKER_PATH));
    const auto start = Clock::now();
    const qsizetype listed = AudioPluginCatalog::discover().size();
    std::printf("%.6f %lld\n", since(start), qlonglong(listed));
    return 0;
}

void Catalogue(benchmark::State& state)
{
    // Listings kept by this run's processes alone.
    QTemporaryDir index;
    Lv2CatalogIndex::setFolderOverride(index.path());

    QTemporaryDir folder;
    const QString input = noise(folder);
    const QString spans = folder.filePath(QStringLiteral("spans"));
    AudioPluginHost::setWorkerExecutableOverride(stampingWorker(folder, spans));
    Lv2DescriptionJob::setProgramOverride(QStringLiteral(VT_WORKER_PATH));

    // Read in a world of its own, so the catalogue has read nothing yet.
    const QList<Lv2Plugin> installed = Lv2World(Lv2World::searchPath()).plugins();
    QList<Lv2Plugin> effects = installed;
    effects.removeIf([](const Lv2Plugin& plugin) { return !plugin.isEffect(); });
    if (effects.size() < 11)
        throw std::runtime_error("fewer than eleven effects are installed");
    // The job's effect: Dragonfly Room Reverb when it is there, else the last one listed.
    qsizetype job = effects.size() - 1;
    for (qsizetype i = 0; i < effects.size(); ++i)
        if (effects[i].uri == QLatin1String("urn:dragonfly:room"))
            job = i;
    // Not among the ten resolved first, so that its job starts with nothing read.
    if (job < 10) {
        effects.swapItemsAt(job, effects.size() - 1);
        job = effects.size() - 1;
    }

    const auto outsideTheWorker = [&](const Lv2Plugin& plugin) {
        const QString cache = folder.filePath(QStringLiteral("render-") + QUuid::createUuid().toString(QUuid::Id128));
        QDir().mkpath(cache);
        const auto start = Clock::now();
        const AudioPluginSlot slot = slotOf(plugin);
        benchmark::DoNotOptimize(AudioPluginHost::inspect(slot));
        benchmark::DoNotOptimize(AudioPluginHost::process(QUrl::fromLocalFile(input), slot, cache));
        return since(start) - workerSeconds(spans);
    };

    for (auto _ : state) {
        double resolve = 0;
        for (int i = 0; i < 10; ++i) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(AudioPluginCatalog::resolve(slotOf(effects[i])));
            resolve += since(start) / 10;
        }
        const double coldJob = outsideTheWorker(effects[job]);

        auto start = Clock::now();
        const qsizetype listed = AudioPluginCatalog::discover().size();
        const double firstDiscover = since(start);
        double discoverAgain = 0;
        for (int i = 0; i < 5; ++i) {
            start = Clock::now();
            benchmark::DoNotOptimize(AudioPluginCatalog::discover());
            discoverAgain += since(start) / 5;
        }
        start = Clock::now();
        benchmark::DoNotOptimize(AudioPluginCatalog::resolve(slotOf(effects[10])));
        const double listedResolve = since(start);
        const double listedJob = outsideTheWorker(effects[job]);

        // Fresh processes: the first keeps nothing yet and leaves its listing for the second.
        const QTemporaryDir launchIndex;
        const auto [coldLaunch, coldListed] = firstDiscoverAfterLaunch(launchIndex.path());
        const auto [launch, launchListed] = firstDiscoverAfterLaunch(launchIndex.path());
        const QString searchPath = Lv2World::searchPath();
        double stamp = 0;
        for (int i = 0; i < 20; ++i) {
            start = Clock::now();
            benchmark::DoNotOptimize(Lv2BundleStamp::read(searchPath));
            stamp += since(start) / 20;
        }

        state.counters["resolve_s"] = resolve;
        state.counters["first_discover_after_launch_s"] = launch;
        state.counters["stamp_s"] = stamp;
        state.counters["discover_first_s"] = firstDiscover;
        state.counters["discover_again_s"] = discoverAgain;
        state.counters["outside_worker_s"] = coldJob;
        std::printf("plug-in catalogue: resolve %.4f s (%lld installed), discover again %.4f s (%lld installed, %lld "
                    "effects), outside the worker %.4f s (%lld installed)\n",
                    resolve, qlonglong(installed.size()), discoverAgain, qlonglong(installed.size()), qlonglong(listed),
                    coldJob, qlonglong(installed.size()));
        std::printf("  also: first discover %.3f s, resolve after a listing %.4f s, outside the worker after a listing "
                    "%.4f s, through %s\n",
                    firstDiscover, listedResolve, listedJob, qPrintable(effects[job].name));
        std::printf("  first discover after launch %.3f s (%lld installed, %lld effects), with nothing kept %.3f s "
                    "(%lld effects); stamping the bundles %.4f s\n",
                    launch, qlonglong(installed.size()), launchListed, coldLaunch, coldListed, stamp);
    }
    Lv2DescriptionJob::setProgramOverride(std::nullopt);
    AudioPluginHost::setWorkerExecutableOverride(std::nullopt);
    Lv2CatalogIndex::setFolderOverride(std::nullopt);
}
BENCHMARK(Catalogue)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], firstDiscoverFlag) == 0)
        return printFirstDiscover(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
