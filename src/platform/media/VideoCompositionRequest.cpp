/*
 * Carries the inputs of one output frame to a compositor and its outcome back through a completion
 * callback. The three finishing calls each wrap their outcome in a Result and meet in complete,
 * which lets one through.
 */
#include "VideoCompositionRequest.h"

VideoCompositionRequest::VideoCompositionRequest(MediaTime compositionTime,
                                                 std::shared_ptr<const VideoCompositionInstruction> instruction,
                                                 QHash<qint32, MediaVideoFrame> sources,
                                                 std::shared_ptr<VideoRenderContext> renderContext,
                                                 Completion completion)
    : m_time(compositionTime), m_instruction(std::move(instruction)), m_sources(std::move(sources)),
      m_context(std::move(renderContext)), m_completion(std::move(completion))
{
}

std::optional<MediaVideoFrame> VideoCompositionRequest::sourceFrame(qint32 trackID) const
{
    const auto found = m_sources.constFind(trackID);
    if (found == m_sources.cend())
        return std::nullopt;
    return *found;
}

void VideoCompositionRequest::finish(MediaPixelBuffer frame)
{
    complete({Result::Kind::frame, std::move(frame), {}});
}

void VideoCompositionRequest::finishWithError(const QString& sentence)
{
    complete({Result::Kind::error, {}, sentence});
}

void VideoCompositionRequest::finishCancelled()
{
    complete({Result::Kind::cancelled, {}, {}});
}

void VideoCompositionRequest::complete(Result result)
{
    // The atomic exchange lets a single thread past: after finish, a finishCancelled reads true
    // and returns. isFinished can thus be true before the completion has run.
    if (m_finished.exchange(true))
        return;
    // Moved to a local so that the callback and its captures are freed on return, not kept as long
    // as the request.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(std::move(result));
}
