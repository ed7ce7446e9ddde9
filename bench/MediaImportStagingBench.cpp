// Staging a 2 GB file into a managed copy, against `cp --reflink=never` followed by `sync` of the
// copy (staging flushes its copy to disk too), both on the same file system in the same run.
// x_cp is staging time over cp time.

#include "import/MediaImportStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 fileSize = 2'000'000'000;
// The source and one copy take 4 GB, as each copy is deleted before the next is made. The other 2
// GB are headroom.
constexpr qint64 requiredSpace = 6'000'000'000;

// Points at main()'s folder. It must be set before sourcePath() or destination() is called, as
// both dereference it.
QTemporaryDir* work = nullptr;

QString sourcePath() { return QDir(work->path()).filePath(QStringLiteral("source take.mov")); }
QString destination() { return QDir(work->path()).filePath(QStringLiteral("Copies")); }

// 2,000,000,000 pseudo-random bytes, flushed so the runs start from the same disk state.
bool makeSource()
{
    const int fd = ::open(QFile::encodeName(sourcePath()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A block of 1 MiB, or 131,072 words, refilled before each write.
    std::vector<quint64> block((1 << 20) / sizeof(quint64));
    quint64 state = 0x9E3779B97F4A7C15ULL;
    bool ok = true;
    for (qint64 written = 0; ok && written < fileSize;) {
        for (quint64& word : block) {
            // A xorshift generator: the state must never be zero, or every later word would be
            // zero as well. Such data does not shrink on a file system that compresses.
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        // The size is not a multiple of the block. After 1907 full blocks, 365,568 bytes remain,
        // and the last write is cut to that.
        const size_t count = size_t(std::min<qint64>(fileSize - written, qint64(block.size() * sizeof(quint64))));
        // A short write counts as a failure and ends the loop.
        ok = ::write(fd, block.data(), count) == ssize_t(count);
        written += qint64(count);
    }
    // fsync stands first so that it runs even after a failed write, while `&& ok` keeps the
    // earlier failure.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    return ok;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double stageOnce(benchmark::State& state)
{
    const MediaImportPreferences preferences{
        MediaImportMode::copyToMac, MediaImportFolder(QUrl::fromLocalFile(destination())), std::nullopt};
    // Atomic, so the count stays correct if progress is reported from another thread.
    std::atomic<int> reports = 0;
    const auto start = std::chrono::steady_clock::now();
    auto staging = MediaImportStorage::stage(QUrl::fromLocalFile(sourcePath()), preferences,
                                             [&](const QString&) { ++reports; });
    // Blocks until staging has finished. The clock is read right after, before the checks and the
    // removal.
    const MediaImportReceipt receipt = QCoro::waitFor(std::move(staging));
    const double elapsed = seconds(start);
    // A fast result counts only if the receipt names an owned folder that is recognised as a
    // managed copy and progress was reported at least twice.
    if (!receipt.ownedFolder || !MediaImportStorage::isManagedCopy(*receipt.ownedFolder) || reports < 2)
        state.SkipWithError("the staged copy is not a managed copy");
    // Frees the 2 GB for the next copy, outside the measured time.
    QDir(*receipt.managedFolderPath()).removeRecursively();
    return elapsed;
}

double copyOnce(benchmark::State& state)
{
    const QString target = QDir(destination()).filePath(QStringLiteral("cp copy.mov"));
    const auto start = std::chrono::steady_clock::now();
    // `--reflink=never` makes cp copy the data. A clone sharing the source's blocks would finish
    // almost at once and make the comparison meaningless.
    const int copied = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=never"), sourcePath(), target});
    // Flushes the copy inside the measured time. The start-up of both processes is included too.
    const int synced = QProcess::execute(QStringLiteral("sync"), {target});
    const double elapsed = seconds(start);
    if (copied != 0 || synced != 0)
        state.SkipWithError("cp failed");
    QFile::remove(target);
    return elapsed;
}

void StageTwoGigabytes(benchmark::State& state)
{
    double staged = 0;
    double copied = 0;
    // Flipped before use, so the first iteration stages first. Four iterations give each side the
    // first place twice.
    bool stageFirst = false;
    for (auto _ : state) {
        // Alternate the order so neither side always runs on a cooler disk.
        stageFirst = !stageFirst;
        double stage = 0;
        if (stageFirst) {
            stage = stageOnce(state);
            copied += copyOnce(state);
        } else {
            copied += copyOnce(state);
            stage = stageOnce(state);
        }
        staged += stage;
        // With UseManualTime the benchmark's reported time is this value alone, so the cp run does
        // not enter it.
        state.SetIterationTime(stage);
    }
    const double runs = double(state.iterations());
    state.counters["stage_s"] = staged / runs;
    state.counters["cp_s"] = copied / runs;
    // 8 s of staging against 10 s of cp gives 0.8. Below 1, staging is the faster.
    state.counters["x_cp"] = staged / copied;
    state.SetBytesProcessed(qint64(state.iterations()) * fileSize);
}

// Keep the count even, or one side goes first more often.
BENCHMARK(StageTwoGigabytes)->Iterations(4)->Unit(benchmark::kSecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("vt-import-bench-XXXXXX")));
    const qint64 free = QStorageInfo(folder.path()).bytesAvailable();
    if (!folder.isValid() || free < requiredSpace) {
        std::printf("Skipped: staging needs 6 GB free beside %s; %.1f GB are free.\n", qPrintable(QDir::tempPath()),
                    double(free) / 1e9);
        return 0;
    }
    // Must precede the next line, where both calls build their paths from `work`. The destination
    // folder is also needed by cp, which does not create it.
    work = &folder;
    if (!QDir().mkpath(destination()) || !makeSource()) {
        std::printf("Skipped: the 2 GB source file could not be written.\n");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before `folder` is destroyed on return, so the pointer never outlives it.
    work = nullptr;
    return 0; // the folder and the source go with `folder`
}
