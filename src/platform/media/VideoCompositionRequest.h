#pragma once

#include "MediaPixelBuffer.h"
#include "MediaVideoFrame.h"
#include "VideoCompositionInstruction.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class VideoRenderContext;

// One output frame asked of a compositor: the composition time, the instruction of its slice, the
// decoded frames of the instruction's required tracks and the render context to compose into.
// Finished exactly once: the first of finish, finishWithError and finishCancelled counts and the
// later calls are ignored. Thread safe.
class VideoCompositionRequest {
public:
    struct Result {
        enum class Kind { frame, error, cancelled };
        Kind kind = Kind::cancelled;
        MediaPixelBuffer frame;
        QString error;
    };
    using Completion = std::function<void(Result)>;

    // `sources`: a frame for each required track that has media at the time.
    VideoCompositionRequest(MediaTime compositionTime, std::shared_ptr<const VideoCompositionInstruction> instruction,
                            QHash<qint32, MediaVideoFrame> sources, std::shared_ptr<VideoRenderContext> renderContext,
                            Completion completion);

    MediaTime compositionTime() const { return m_time; }
    const std::shared_ptr<const VideoCompositionInstruction>& instruction() const { return m_instruction; }
    // The frame of a required track at the composition time; none where the track's segment is
    // empty or the track is not required. Not transformed: the consumer applies the track's
    // preferred transform.
    std::optional<MediaVideoFrame> sourceFrame(qint32 trackID) const;
    const std::shared_ptr<VideoRenderContext>& renderContext() const { return m_context; }

    // The composed frame, a buffer of the render context.
    void finish(MediaPixelBuffer frame);
    // A sentence the reader reports unchanged.
    void finishWithError(const QString& sentence);
    void finishCancelled();
    bool isFinished() const { return m_finished.load(); }
    // Whether no other request of its reader is in flight beside it (a run's first frame): the
    // compositor may spread its work over every core. Set before the request is started.
    bool isAlone() const { return m_alone; }
    void setAlone(bool alone) { m_alone = alone; }

private:
    void complete(Result result);

    MediaTime m_time;
    std::shared_ptr<const VideoCompositionInstruction> m_instruction;
    QHash<qint32, MediaVideoFrame> m_sources;
    std::shared_ptr<VideoRenderContext> m_context;
    Completion m_completion;
    std::atomic<bool> m_finished{false};
    bool m_alone = false;
};
