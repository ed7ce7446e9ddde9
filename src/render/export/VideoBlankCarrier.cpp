/*
 * Makes the blank movie when a folder has no usable one and otherwise hands out the existing file.
 * source() writes under a temporary name and renames the finished movie, so a half-written one
 * never carries the final name. write() sets up a writer and then waits while a block on a serial
 * queue feeds it frames; the shared Feed keeps the frame count between the block's calls and
 * brings the result or error back to the waiting thread.
 */
#include "VideoBlankCarrier.h"

#include "base/Cancellation.h"
#include "base/SerialQueue.h"
#include "base/UserFacingError.h"
#include "model/VideoEditorError.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <optional>

namespace VideoBlankCarrier {

namespace {

constexpr int side = 64;
constexpr int frameRate = 30;
// 30 frames at 30 a second make the 1 s at which write() ends the session, so these values and
// that end time must change together.
constexpr int frameTotal = 30;

// The writer's own sentence, else `fallback`.
VideoEditorError writerFailure(const MediaWriter& writer, const QString& fallback)
{
    const QString error = writer.error();
    return VideoEditorError(error.isEmpty() ? fallback : error);
}

bool isUsable(const QString& path)
{
    // A file whose probe throws a user-facing error counts as unusable, so source() replaces it
    // instead of failing.
    try {
        return MediaAsset::probe(path).duration > 0;
    } catch (const UserFacingError&) {
        return false;
    }
}

void removeFile(const QString& path)
{
    // A file that is already gone is no error: all that matters is that none is left.
    if (!QFile::remove(path) && QFileInfo::exists(path))
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be removed.").arg(QFileInfo(path).fileName()));
}

// Feeds the frames from the input's ready block; the first outcome resumes the waiting caller and
// later calls do nothing.
struct Feed {
    std::promise<void> ended;
    // Set before an outcome is passed on, so that a further call of the block cannot reach the
    // promise, which accepts only one result.
    bool finished = false;
    int appended = 0;

    void resume(std::exception_ptr failure = {})
    {
        if (failure)
            ended.set_exception(failure);
        else
            ended.set_value();
    }
};

void write(const QString& path)
{
    MediaVideoTrackSettings settings;
    settings.width = side;
    settings.height = side;
    settings.frameRate = frameRate;
    settings.averageBitRate = 64000;
    // The queue and the input outlive the writer, whose end waits for a block under way.
    SerialQueue queue(QStringLiteral("com.vellumtide.blank-canvas"));
    const std::shared_ptr<MediaWriterInput> input = MediaWriterInput::video(settings);
    MediaWriter writer(path, MediaFileType::quickTimeMovie);
    if (!writer.canAdd(*input))
        throw VideoEditorError(QStringLiteral("Could not prepare a graphics-only timeline."));
    writer.add(input);
    if (!writer.startWriting())
        throw writerFailure(writer, QStringLiteral("Could not create the blank video canvas."));
    writer.startSession(MediaTime{});

    MediaPixelBuffer canvas;
    try {
        canvas = MediaPixelBuffer::create({side, side}, MediaPixelFormat::bgra, {});
    } catch (const MediaError&) {
    }
    if (canvas.isNull()) {
        writer.cancelWriting();
        throw VideoEditorError(QStringLiteral("Could not allocate the blank video canvas."));
    }
    // Clears whole rows as the buffer lays them out, including any padding after the 64 pixels.
    std::memset(canvas.mutablePlane(0), 0, size_t(canvas.bytesPerLine(0)) * side);

    auto feed = std::make_shared<Feed>();
    std::future<void> ended = feed->ended.get_future();
    // The block holds the input by reference: the input's track keeps the block.
    input->requestMediaDataWhenReady(queue, [feed, &writer, &input, canvas] {
        if (feed->finished)
            return;
        if (writer.status() != MediaWriter::Status::writing) {
            feed->finished = true;
            feed->resume(std::make_exception_ptr(writerFailure(writer, QStringLiteral("Could not write the blank video canvas."))));
            return;
        }
        // The input may stop being ready part way; the count in Feed lets the next call go on with
        // the same frame.
        while (input->isReadyForMoreMediaData() && feed->appended < frameTotal) {
            // Multiplied before dividing, so integer division drops no more than the last fraction
            // of a tick: frame 29 lies at 29/30 s.
            const MediaTime time{qint64(feed->appended) * MediaTime::timescale / frameRate};
            if (!input->append(canvas, time)) {
                feed->finished = true;
                writer.cancelWriting();
                feed->resume(std::make_exception_ptr(writerFailure(writer, QStringLiteral("Could not write the blank video canvas."))));
                return;
            }
            ++feed->appended;
        }
        if (feed->appended != frameTotal)
            return;
        feed->finished = true;
        input->markAsFinished();
        // One second in ticks, which lets the last frame, shown from 29/30 s, run to the full
        // second.
        writer.endSession(MediaTime{MediaTime::timescale});
        writer.finishWriting([feed, &writer] {
            if (writer.status() == MediaWriter::Status::completed)
                feed->resume();
            else
                feed->resume(std::make_exception_ptr(writerFailure(writer, QStringLiteral("The blank video canvas did not finish."))));
        });
    });
    // Waiting here keeps the queue, input and writer alive while the callbacks refer to them; a
    // failure stored in the promise is rethrown.
    ended.get();
}

} // namespace

QUrl source(const QString& folder, std::stop_token stop)
{
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString carrier = QDir(folder).filePath(fileName);
    if (QFileInfo::exists(carrier)) {
        if (isUsable(carrier))
            return QUrl::fromLocalFile(carrier);
        // QFile::rename() does not replace an existing file, so the unusable one has to go first.
        removeFile(carrier);
    }

    // A fresh name keeps calls from writing to the same file, and the same folder lets the rename
    // work without moving data elsewhere.
    const QString temporary = QDir(folder).filePath(
        QStringLiteral("blank-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".mov"));
    // Also runs after success, when the rename has left nothing under this name.
    const auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    write(temporary);
    // The stop is looked at only once the write has ended; throwing here makes the guard delete
    // the finished temporary file.
    Cancellation::check(stop);
    if (QFileInfo::exists(carrier))
        return QUrl::fromLocalFile(carrier);
    if (!QFile::rename(temporary, carrier)) {
        // Another call may have moved its carrier into place meanwhile.
        if (QFileInfo::exists(carrier))
            return QUrl::fromLocalFile(carrier);
        throw UserFacingError(QStringLiteral("The blank carrier \u201c%1\u201d could not be saved.").arg(fileName));
    }
    return QUrl::fromLocalFile(carrier);
}

} // namespace VideoBlankCarrier
