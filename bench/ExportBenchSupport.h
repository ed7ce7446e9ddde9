#pragma once

// What the export benches share: the generated source clip, ffmpeg run as a child of its own with
// its own usage, CPU-seconds and peak memory of this process, the state of memory each measured
// run starts on, and the x264 floor (the outputs encoded at the same settings from frames decoded
// beforehand and held in memory).
#include "render/export/VideoEncodeJob.h"

#include "model/VideoClip.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoTitle.h"

#include "base/SerialQueue.h"
#include "platform/media/MediaVideoReader.h"
#include "platform/media/MediaWriter.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <stdexcept>
#include <vector>

namespace ExportBenchSupport {

inline int clipSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("VT_EXPORT_BENCH_SECONDS");
    return seconds > 0 ? seconds : 20;
}

inline void ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-nostdin", "-v", "error"} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + arguments.join(' ').toStdString());
}

const QString titleFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
const QString titleText = QStringLiteral("NEW SINGLE");

// The whole source with its sound, from the start.
inline VideoClip wholeClip(const QString& source)
{
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = source;
    clip.sourceDuration = clipSeconds();
    clip.inPoint = 0;
    clip.outPoint = clipSeconds();
    clip.position = 0;
    clip.sourceAudioEnabled = true;
    return clip;
}

// The benches' title over the whole clip.
inline VideoTitle wholeClipTitle()
{
    VideoTitle title;
    title.id = QUuid::createUuid();
    title.text = titleText;
    title.font = QStringLiteral("DejaVu Sans Bold");
    title.size = 72;
    title.color = QStringLiteral("FFFFFF");
    title.start = 0;
    title.end = clipSeconds();
    return title;
}

// A 1080p30 test picture with a 440 Hz tone, clipSeconds() long.
inline void makeSource(const QString& path)
{
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000", "-t", QString::number(clipSeconds()), "-c:v", "libx264", "-preset",
            "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", path});
}

inline double cpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return cpuSeconds(usage);
}

// This process's peak resident memory so far, in GB.
inline double peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / (1024.0 * 1024.0);
}

// This process's resident memory now (VmRSS), in GB.
inline double residentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / (1024.0 * 1024.0);
    return 0;
}

// The peak resident memory of a child's usage, in GB.
inline double peakMemory(const rusage& usage)
{
    return double(usage.ru_maxrss) / (1024.0 * 1024.0);
}

// Runs `program` with `arguments` (argv[0] included) in a child of its own; answers the child's
// own usage (CPU, peak memory).
inline rusage runChild(const QStringList& arguments)
{
    std::vector<QByteArray> texts;
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("the child could not be started");
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child failed: " + arguments.join(' ').toStdString());
    return usage;
}

// Whether the measured runs start on warm memory: VT_EXPORT_BENCH_WARM=0 starts them on cold.
inline bool warmStart()
{
    return qEnvironmentVariable("VT_EXPORT_BENCH_WARM") != QStringLiteral("0");
}

// Leaves the memory as each measured run (ours, the floor, ffmpeg) meets it. A virtual machine
// whose host takes back the guest's free memory charges the first touch of a page again
// afterwards: here about 4 CPU-seconds per GB cold, against 0.05 when the page was freed a moment
// ago. Warm: a child touches 3 GB of fresh memory and exits right before the run (a child, so
// that neither this process's peak memory nor its CPU-seconds count it). Cold: a pause of 30 s, by
// which the host has taken the free memory back.
inline void settleMemory()
{
    if (!warmStart()) {
        QThread::sleep(30);
        return;
    }
    const size_t bytes = size_t(3) * 1024 * 1024 * 1024;
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("the child could not be started");
    if (child == 0) {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            _exit(1);
        madvise(pages, bytes, MADV_HUGEPAGE);
        for (size_t at = 0; at < bytes; at += 4096)
            static_cast<volatile char*>(pages)[at] = 1;
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the memory could not be warmed");
}

// How the lines name the start.
inline const char* memoryStart()
{
    return warmStart() ? "warm memory" : "cold memory";
}

// The encoder arguments of ffmpeg's output `index` (0 to 2, in the benches' order of 9:16, 16:9
// and 1:1 at short edge 1080, high quality), written to `path`.
inline QStringList peerOutput(int index, const QString& path)
{
    static const QStringList rates{"8709120", "8709120", "4898880"};
    return {"-map", QStringLiteral("[v%1]").arg(index + 1), "-map", "0:a", "-c:v", "libx264", "-preset", "medium",
            "-profile:v", "high", "-b:v", rates[index], "-g", "60", "-ac", "2", "-c:a", "aac", "-b:a", "192k", path};
}

// The frames of `path`, at most `count`, as the encoder takes them.
inline std::vector<MediaPixelBuffer> framesOf(const QString& path, int count)
{
    MediaVideoReader reader(path);
    const double step = 1.0 / 30;
    std::vector<MediaPixelBuffer> frames;
    for (int k = 0; k < count && (k + 0.5) * step < reader.track().end(); ++k) {
        const MediaVideoFrame frame = reader.frame(MediaTime::fromSeconds((k + 0.5) * step));
        MediaColorTags tags = frame.colorTags();
        tags.matrix = frame.matrix();
        MediaPixelBuffer buffer = MediaPixelBuffer::create({frame.width(), frame.height()}, MediaPixelFormat::yuv420p, tags);
        buffer.copyFrom(frame);
        frames.push_back(buffer);
    }
    return frames;
}

// Encodes `total` frames cycled forward and back through `frames` at one output's settings.
inline void encodeFloor(const std::vector<MediaPixelBuffer>& frames, const VideoProfileSettings& profile, int total,
                        const QString& path, int sideBySide)
{
    MediaWriter writer(path, MediaFileType::mpeg4);
    const auto input = MediaWriterInput::video(VideoEncodeJob::videoSettings(profile, sideBySide));
    writer.add(input);
    if (frames.empty() || !writer.startWriting())
        throw std::runtime_error("the floor's encoder could not start");
    writer.startSession({});
    SerialQueue queue(QStringLiteral("com.vellumtide.encode.video"));
    std::promise<bool> ended;
    bool done = false;
    int next = 0;
    const int count = int(frames.size());
    const auto pick = [count](int k) {
        if (count < 2)
            return 0;
        const int period = 2 * (count - 1);
        const int phase = k % period;
        return phase < count ? phase : period - phase;
    };
    input->requestMediaDataWhenReady(queue, [&] {
        if (done)
            return;
        if (writer.status() != MediaWriter::Status::writing) {
            done = true;
            ended.set_value(false);
            return;
        }
        while (input->isReadyForMoreMediaData() && next < total) {
            input->append(frames[size_t(pick(next))], MediaTime{next * 2000});
            ++next;
        }
        if (next < total)
            return;
        done = true;
        input->markAsFinished();
        writer.endSession(MediaTime{total * 2000});
        writer.finishWriting([&] { ended.set_value(writer.status() == MediaWriter::Status::completed); });
    });
    if (!ended.get_future().get())
        throw std::runtime_error("the floor's encoder failed");
}

// CPU-seconds of the floor: the outputs (our own files, read back, 150 frames each, played forward
// and back to make up clipSeconds()) encoded at their settings from frames in memory, as the run
// measured encodes them: side by side with one frame thread per core each (`sideBySide`), or one
// after another with x264 choosing its threads; the encodes are written beside `folder`'s
// "floor-N.mp4".
inline double floorCPU(const QStringList& files, const QList<VideoProfileSettings>& settings, const QString& folder,
                       bool sideBySide)
{
    std::vector<std::vector<MediaPixelBuffer>> frames;
    for (const QString& file : files)
        frames.push_back(framesOf(file, 150));
    const int total = clipSeconds() * 30;
    const int count = int(files.size());
    settleMemory();
    const double before = cpuSeconds(RUSAGE_SELF);
    const auto encode = [&](int i) {
        encodeFloor(frames[size_t(i)], settings[i], total, folder + QStringLiteral("/floor-%1.mp4").arg(i),
                    sideBySide ? count : 1);
    };
    if (sideBySide) {
        std::vector<std::future<void>> runs;
        for (int i = 0; i < count; ++i)
            runs.push_back(std::async(std::launch::async, encode, i));
        for (auto& run : runs)
            run.get();
    } else {
        for (int i = 0; i < count; ++i)
            encode(i);
    }
    return cpuSeconds(RUSAGE_SELF) - before;
}

} // namespace ExportBenchSupport
