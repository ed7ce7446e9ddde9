/*
 * Changes the speed of an audio span without changing its pitch and caches the result. The span is
 * first rendered to a plain file, which is the answer itself at speed 1; otherwise a digest of the
 * file's stamp, the duration and the speed names the cached result. On a miss, a stretcher reads
 * the plain file twice, once to study it and once to process it, while a pull loop asks it for
 * blocks until the exact frame count is written. The result goes to a temporary file that is
 * checked before it takes the final name.
 */
#include "VideoAudioRetime.h"

#include "VideoPanProcessor.h"

#include "model/ClipTiming.h"
#include "model/VideoEditorError.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/NumberText.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QUuid>

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace VideoAudioRetime {
namespace {

using RubberBand::RubberBandStretcher;

// Offline two-pass stretching with the finer (R3) engine on the calling thread only, so that
// every frame the stretcher has made is available as soon as process() returns.
constexpr RubberBandStretcher::Options stretchOptions = RubberBandStretcher::OptionProcessOffline
                                                        | RubberBandStretcher::OptionEngineFiner
                                                        | RubberBandStretcher::OptionThreadingNever;

// Nothing here resamples or remixes: the stretcher is set up for two channels at this rate, and
// readPlanar gets two channel pointers, so other input is refused.
void checkFormat(const AudioFileReader& reader)
{
    if (reader.sampleRate() != MediaAudio::sampleRate || reader.channels() != 2)
        throw VideoEditorError(QStringLiteral("Audio speed processing failed."));
}

// The input file played through the stretcher at `speed` with its pitch kept. Each call hands
// out what the stretcher has ready, or feeds it one more block of input; once the input has
// played out and everything is handed out, calls give silence.
class PitchStretch {
public:
    // The stretcher takes a time ratio, the inverse of the speed: speed 2 gives 0.5, half the
    // length. The last argument, 1.0, leaves the pitch as it is.
    PitchStretch(const QString& path, double speed, const std::stop_token& stop)
        : m_stretcher(size_t(MediaAudio::sampleRate), 2, stretchOptions, 1.0 / speed, 1.0),
          m_left(size_t(blockFrames)), m_right(size_t(blockFrames))
    {
        // The offline stretcher studies the whole input before it processes any of it.
        AudioFileReader study(path);
        checkFormat(study);
        m_stretcher.setExpectedInputDuration(size_t(study.frameCount()));
        m_stretcher.setMaxProcessSize(size_t(blockFrames));
        float* channels[2] = {m_left.data(), m_right.data()};
        bool final = false;
        while (!final) {
            Cancellation::check(stop);
            const qint64 count = study.readPlanar(channels, blockFrames);
            // The last block carries the final flag. An empty file reads 0 frames at once and
            // still makes one final call, so the loop ends for it too.
            final = count == 0 || study.framePosition() >= study.frameCount();
            m_stretcher.study(channels, size_t(count), final);
        }
        // Studying has used up the first reader, so processing starts again from the front with a
        // second one.
        m_input.emplace(path);
        checkFormat(*m_input);
    }

    RenderResult operator()(float* left, float* right, qint64 frames)
    {
        if (m_playedOut)
            return silence(left, right, frames);
        int ready = m_stretcher.available();
        // A negative count is the stretcher's sign that the final block is processed and all
        // output is retrieved; 0 just means nothing is ready yet.
        if (ready < 0) {
            m_playedOut = true;
            return silence(left, right, frames);
        }
        if (ready == 0) {
            // After the final block nothing more may be fed, so the caller is told to ask again;
            // writeFrames counts this as a stalled call.
            if (m_inputEnded)
                return {RenderStatus::cannotRenderNow, 0};
            feed();
            ready = m_stretcher.available();
            // One block may be too little to produce output. Returning here instead of looping
            // lets writeFrames check for a stop before the next block is fed.
            if (ready <= 0)
                return {RenderStatus::insufficientInput, 0};
        }
        float* const out[2] = {left, right};
        const size_t count = m_stretcher.retrieve(out, size_t(std::min<qint64>(ready, frames)));
        return {RenderStatus::success, qint64(count)};
    }

private:
    void feed()
    {
        float* channels[2] = {m_left.data(), m_right.data()};
        const qint64 count = m_input->readPlanar(channels, blockFrames);
        m_inputEnded = count == 0 || m_input->framePosition() >= m_input->frameCount();
        m_stretcher.process(channels, size_t(count), m_inputEnded);
    }

    // Reports the full frame count as success, so a stretcher that yields slightly less than
    // expected is padded to the exact length instead of stalling.
    static RenderResult silence(float* left, float* right, qint64 frames)
    {
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
        return {RenderStatus::success, frames};
    }

    RubberBandStretcher m_stretcher;
    std::optional<AudioFileReader> m_input;
    std::vector<float> m_left;
    std::vector<float> m_right;
    bool m_inputEnded = false;
    bool m_playedOut = false;
};

} // namespace

QString cacheKey(const QString& inputPath, const AudioCacheFile::Stamp& input, double duration, double speed)
{
    // Size and modification time are part of the key, so a rewritten input gets a new cache name
    // rather than the old result.
    return QStringList{QStringLiteral("pitch-retime-v1"), AudioCacheFile::standardizedPath(inputPath),
                       QString::number(input.size), NumberText::format(input.modified),
                       NumberText::format(duration), NumberText::format(speed)}
        .join(QLatin1Char('|'));
}

qint64 expectedFrames(double duration, double speed)
{
    // For example, 10 s at speed 2 lasts 5 s, which is 240000 frames.
    return MediaAudio::frameCount(duration / speed);
}

void writeFrames(AudioFileWriter& writer, qint64 expected, const RenderCall& call, const std::stop_token& stop)
{
    std::vector<float> left(static_cast<size_t>(blockFrames));
    std::vector<float> right(static_cast<size_t>(blockFrames));
    const float* const channels[2] = {left.data(), right.data()};
    qint64 written = 0;
    while (written < expected) {
        // Each pass gets a fresh allowance of calls that add nothing.
        for (int stalled = 1;; ++stalled) {
            Cancellation::check(stop);
            // The last request shrinks to what is missing: 10000 expected frames are asked for as
            // 4096, 4096 and 1808 when each call fills its request.
            const qint64 wanted = std::min(expected - written, blockFrames);
            const RenderResult result = call(left.data(), right.data(), wanted);
            if (result.status == RenderStatus::success || result.status == RenderStatus::insufficientInput) {
                if (result.frames > 0) {
                    // Frames reported beyond the request are not written, since the buffers hold
                    // no more than one block.
                    const qint64 count = std::min(result.frames, wanted);
                    writer.writePlanar(channels, count);
                    written += count;
                    // Leaves the inner loop, so the count of stalled calls starts again at 1.
                    break;
                }
            } else if (result.status == RenderStatus::error) {
                throw VideoEditorError(QStringLiteral("Audio speed processing failed."));
            } else if (result.status != RenderStatus::cannotRenderNow) {
                throw VideoEditorError(QStringLiteral("Unsupported audio speed processing result."));
            }
            if (stalled >= stalledCallLimit)
                throw VideoEditorError(QStringLiteral("Audio speed processing could not make progress."));
        }
    }
}

QUrl render(const QUrl& pcm, double duration, double speed, const QString& directory, std::stop_token stop)
{
    ClipTiming::validate(speed);
    Cancellation::check(stop);
    const QString input = pcm.toLocalFile();
    const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(input);
    const QString digest = Hashing::sha256Hex(cacheKey(input, stamp, duration, speed));
    const QString folder = QDir(directory).filePath(cacheFolderName);
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("Speed-") + digest + QStringLiteral(".wav"));
    const qint64 expected = expectedFrames(duration, speed);
    if (AudioCacheFile::isValid(target, expected))
        return QUrl::fromLocalFile(target);

    // The fresh UUID keeps two renders of the same key from writing into one file.
    const QString temporary = QDir(folder).filePath(
        QStringLiteral(".retime-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(".wav"));
    // Declared before the writer, so on a failure the writer is destroyed first and the file is no
    // longer held open when it is removed.
    const auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });

    PitchStretch stretch(input, speed, stop);
    AudioFileWriter writer(temporary, AudioFileType::wav, MediaAudio::sampleRate, 2);
    // std::function copies what it is given; the reference keeps the reader and the stretcher
    // state in this one object.
    writeFrames(writer, expected, std::ref(stretch), stop);
    // Closing comes before the check, which has to see the finished file.
    writer.close();
    Cancellation::check(stop);
    if (!AudioCacheFile::isValid(temporary, expected))
        throw VideoEditorError(QStringLiteral("Retimed audio did not finish rendering."));
    return QUrl::fromLocalFile(AudioCacheFile::commit(temporary, target, expected));
}

QUrl prepare(const QUrl& url, double sourceStart, double duration, double speed, const QString& directory,
             std::stop_token stop)
{
    ClipTiming::validate(speed);
    const QUrl input = VideoPanProcessor::prepare(url, sourceStart, duration, 0, directory, 1, {}, stop);
    if (speed == 1)
        return input;
    return render(input, duration, speed, directory, stop);
}

} // namespace VideoAudioRetime
