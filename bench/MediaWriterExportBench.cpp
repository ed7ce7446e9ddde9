// The export writer on 600 frames of 1080 × 1920 YUV 4:2:0 held in memory, at the export's
// settings (H.264 High, preset medium, 8,709,120 bit/s, a key frame at least every 60 frames),
// against `ffmpeg -f rawvideo … -c:v libx264 -preset medium -profile:v high -b:v 8709120 -g 60` on
// the same frames in the same run (x_ffmpeg, goal at most 1.05).

#include "base/SerialQueue.h"
#include "platform/media/MediaWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <future>
#include <iostream>
#include <vector>

namespace {

// Encodes one in-memory set of frames twice per iteration, first through the writer and then
// through an ffmpeg child process, and reports the ratio of the two times. The frames come from a
// function-local static filled on first use; the benchmark touches it before its loop, so making
// them is never timed. The writer pulls frames through a callback on a serial queue while the
// benchmark thread waits on a promise. Both outputs go to one temporary folder, whose files must
// still exist when their sizes are read at the end.
constexpr int width = 1080;
constexpr int height = 1920;
constexpr int frameCount = 600;
constexpr int bitRate = 8709120;

// The static folder is removed with its contents when the program ends, so both movies outlive the
// loop that writes them.
const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                           MediaColorTransfer::bt709};

// The frames, made once by ffmpeg's test source and read from its output into pixel buffers.
const std::vector<MediaPixelBuffer>& frames()
{
    // A failed read yields an empty list rather than a shorter one; ExportEncode detects this by
    // comparing the size with frameCount. The full set takes 600 × 3,110,400 bytes, about 1.87 GB.
    static const std::vector<MediaPixelBuffer> pictures = [] {
        std::vector<MediaPixelBuffer> made;
        QProcess process;
        process.start(QStringLiteral("ffmpeg"),
                      {"-hide_banner", "-v", "error", "-f", "lavfi", "-i",
                       QStringLiteral("testsrc2=size=%1x%2:rate=30").arg(width).arg(height), "-frames:v",
                       QString::number(frameCount), "-pix_fmt", "yuv420p", "-f", "rawvideo", "-"});
        // Fills exactly the bytes asked for, since one read from a pipe may return fewer.
        const auto read = [&](char* to, qint64 bytes) {
            while (bytes > 0) {
                // Waits only when nothing is buffered: once the process has ended,
                // waitForReadyRead returns false even if its last output is still unread.
                if (process.bytesAvailable() == 0 && !process.waitForReadyRead(-1))
                    return false;
                const qint64 got = process.read(to, bytes);
                if (got < 0)
                    return false;
                to += got;
                bytes -= got;
            }
            return true;
        };
        for (int k = 0; k < frameCount; ++k) {
            MediaPixelBuffer buffer = MediaPixelBuffer::create({width, height}, MediaPixelFormat::yuv420p, bt709);
            for (int plane = 0; plane < 3; ++plane) {
                // The two chroma planes are halved both ways, 540 × 960 here, so width and height
                // must stay even.
                const int w = plane == 0 ? width : width / 2;
                const int h = plane == 0 ? height : height / 2;
                for (int y = 0; y < h; ++y) {
                    // Each row is read to its own start because bytesPerLine may exceed the row's
                    // width, while ffmpeg's output has no padding.
                    if (!read(reinterpret_cast<char*>(buffer.mutablePlane(plane)) + qptrdiff(y) * buffer.bytesPerLine(plane), w))
                        return std::vector<MediaPixelBuffer>();
                }
            }
            made.push_back(buffer);
        }
        process.waitForFinished(-1);
        return made;
    }();
    return pictures;
}

// ffmpeg's command line on the same frames, fed through its standard input.
bool runPeer(const QString& output)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-hide_banner", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                   QStringLiteral("%1x%2").arg(width).arg(height), "-r", "30", "-i", "-", "-c:v", "libx264", "-preset",
                   "medium", "-profile:v", "high", "-b:v", QString::number(bitRate), "-g", "60", output});
    if (!process.waitForStarted(-1))
        return false;
    // One frame without padding, as rawvideo expects: 1080 × 1920 × 3 / 2 = 3,110,400 bytes, the Y
    // plane followed by the two quarter-size planes.
    QByteArray frame(width * height * 3 / 2, Qt::Uninitialized);
    for (const MediaPixelBuffer& buffer : frames()) {
        char* to = frame.data();
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane == 0 ? width : width / 2;
            const int h = plane == 0 ? height : height / 2;
            for (int y = 0; y < h; ++y, to += w)
                std::memcpy(to, buffer.plane(plane) + qptrdiff(y) * buffer.bytesPerLine(plane), size_t(w));
        }
        process.write(frame);
        // QProcess queues writes in memory, so each frame is drained before the next is packed;
        // otherwise nearly the whole set could pile up there a second time.
        while (process.bytesToWrite() > 0)
            if (!process.waitForBytesWritten(-1))
                return false;
    }
    // End of input tells ffmpeg to flush and finish the file; without it the unlimited wait below
    // would not return.
    process.closeWriteChannel();
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns true only when the writer reports completion. All appending happens in the queue's
// callback, and this thread just waits for the outcome.
bool writeExport(const QString& path)
{
    MediaWriter writer(path, MediaFileType::mpeg4);
    MediaVideoTrackSettings settings{width, height, 30};
    settings.averageBitRate = bitRate;
    settings.maxKeyFrameInterval = 60;
    const auto input = MediaWriterInput::video(settings);
    writer.add(input);
    if (!writer.startWriting())
        return false;
    writer.startSession({});
    SerialQueue queue(QStringLiteral("com.vellumtide.encode.video"));
    std::promise<bool> ended;
    bool done = false;
    int next = 0;
    // May be called many times: each call appends while the input accepts frames, then returns
    // until it is asked again. The flag guards the end, because a promise can be set only once and
    // nothing may be appended after finishing.
    input->requestMediaDataWhenReady(queue, [&] {
        if (done)
            return;
        // A writer that has left the writing state must still settle the promise, or the waiting
        // thread would hang.
        if (writer.status() != MediaWriter::Status::writing) {
            done = true;
            ended.set_value(false);
            return;
        }
        while (input->isReadyForMoreMediaData() && next < frameCount) {
            // Each frame lasts 2000 time units, so frame 599 starts at 1,198,000 and the session
            // ends at 1,200,000, which gives the last frame its full length.
            input->append(frames()[size_t(next)], MediaTime{next * 2000});
            ++next;
        }
        if (next < frameCount)
            return;
        done = true;
        input->markAsFinished();
        writer.endSession(MediaTime{frameCount * 2000});
        writer.finishWriting([&] { ended.set_value(writer.status() == MediaWriter::Status::completed); });
    });
    // The callbacks use this function's locals by reference, so it must not return before the
    // result is set.
    return ended.get_future().get();
}

void ExportEncode(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        state.SkipWithError("ffmpeg is not installed: no peer to compare with");
        return;
    }
    if (frames().size() != size_t(frameCount)) {
        state.SkipWithError("ffmpeg could not make the frames");
        return;
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!writeExport(folder().filePath("ours.mp4")))
            state.SkipWithError("the writer failed");
        ours += secondsSince(start);

        // The peer runs with the benchmark's timer paused, so the reported time is the writer's
        // alone. Its own measurement includes starting the process, packing the rows and piping
        // them.
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        if (!runPeer(folder().filePath("peer.mp4")))
            state.SkipWithError("ffmpeg failed");
        peer += secondsSince(start);
        state.ResumeTiming();
    }
    // Both sums cover the same iterations, so their ratio needs no averaging. Two encodes taking
    // 40 s in total give 1200 / 40 = 30 fps; 42 s against 40 s gives a ratio of 1.05.
    state.counters["fps"] = frameCount * double(state.iterations()) / ours;
    state.counters["x_ffmpeg"] = ours / peer;
    state.counters["bytes"] = double(QFile(folder().filePath("ours.mp4")).size());
    state.counters["peer_bytes"] = double(QFile(folder().filePath("peer.mp4")).size());
}
// Real time is needed because the encoding runs outside the benchmark thread, whose CPU time would
// miss it.
BENCHMARK(ExportEncode)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
