/*
 * Renders framing previews in the background, letting a newer request replace one that still
 * waits. submit() stores the request and starts the loop if none is running; the loop takes
 * requests until none is left. Decoded sources are kept per profile for one generation, and
 * cancel() begins the next.
 */
#include "VideoFramingPreviewRenderer.h"

#include "render/compositor/VideoPreviewColor.h"

#include "platform/image/FramePlanes.h"

#include <chrono>
#include <exception>
#include <utility>

VideoFramingPreviewRenderer::VideoFramingPreviewRenderer()
{
    m_dispatch.setObjectName(queueLabel + QStringLiteral(".dispatch"));
    m_dispatch.setMaxThreadCount(1);
}

VideoFramingPreviewRenderer::~VideoFramingPreviewRenderer()
{
    // The loop uses the members, so it has to end before they are destroyed.
    m_dispatch.waitForDone();
}

void VideoFramingPreviewRenderer::submit(QMap<QString, VideoFrameSnapshot> snapshots, VideoDesign design,
                                         Completion completion)
{
    bool wasRunning = false;
    {
        std::lock_guard guard(m_lock);
        m_pending = Request{m_generation, std::move(snapshots), std::move(design), std::move(completion)};
        // Set under the lock that guards the loop's exit. A request is therefore either seen by
        // the running loop or starts a new one, and is never left lying.
        wasRunning = std::exchange(m_running, true);
    }
    if (!wasRunning)
        m_dispatch.start([this] { m_queue.sync([this] { loop(); }); });
}

void VideoFramingPreviewRenderer::cancel()
{
    std::lock_guard guard(m_lock);
    ++m_generation;
    m_pending.reset();
}

void VideoFramingPreviewRenderer::setProfileObserver(std::function<void(const QString&)> observer)
{
    m_queue.sync([&] { m_profileObserver = std::move(observer); });
}

void VideoFramingPreviewRenderer::loop()
{
    for (;;) {
        std::optional<Request> request;
        {
            std::lock_guard guard(m_lock);
            if (!m_pending) {
                m_running = false;
                return;
            }
            request = std::exchange(m_pending, std::nullopt);
        }
        render(*request);
    }
}

void VideoFramingPreviewRenderer::render(const Request& request)
{
    const auto start = std::chrono::steady_clock::now();
    if (request.generation != m_preparedGeneration) {
        m_prepared.clear();
        m_preparedGeneration = request.generation;
    }
    QMap<QString, QImage> result;
    for (auto it = request.snapshots.cbegin(); it != request.snapshots.cend(); ++it) {
        if (m_profileObserver)
            m_profileObserver(it.key());
        if (std::optional<QImage> image = bitmap(it.key(), it.value(), request.design))
            result.insert(it.key(), std::move(*image));
    }
    {
        std::lock_guard guard(m_lock);
        // A cancel() during the render has raised the generation, so this result is dropped. The
        // completion runs after the lock is released and may call submit() or cancel() itself.
        if (m_generation != request.generation)
            return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    request.completion(std::move(result), elapsed.count());
}

std::optional<QImage> VideoFramingPreviewRenderer::bitmap(const QString& profileID, const VideoFrameSnapshot& snapshot,
                                                          const VideoDesign& design)
{
    try {
        // Within a generation the first snapshot materialised for a profile is reused, and
        // snapshots submitted later for it are ignored.
        auto prepared = m_prepared.find(profileID);
        if (prepared == m_prepared.end())
            prepared = m_prepared.insert(profileID, snapshot.materialized());
        const FrameImage frame = prepared->replacingFraming(design).outputImage();
        if (frame.isNull())
            return std::nullopt;
        QImage image(frame.width(), frame.height(), QImage::Format_ARGB32);
        if (image.isNull())
            return std::nullopt;
        FramePlanes::writeBgra(frame, image.width(), image.height(), image.bits(), int(image.bytesPerLine()));
        image.setColorSpace(VideoPreviewColor::space());
        return image;
    } catch (const std::exception&) {
        // A failure costs only this profile its bitmap. When decoding failed, nothing was stored,
        // so the next request tries again.
        return std::nullopt;
    }
}
