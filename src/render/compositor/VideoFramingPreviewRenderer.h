#pragma once

#include "render/compositor/VideoFrameSnapshot.h"

#include "model/VideoDesign.h"

#include "base/SerialQueue.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <mutex>
#include <optional>

// Recomposes the compositor's snapshots with the framings of a project being edited, one bitmap per
// output profile, while the artist drags a clip's framing. One request renders at a time on the
// serial queue "com.vellumtide.framing.interaction"; of the requests submitted meanwhile only the
// newest waits. Each profile's sources are decoded once per framing edit (a generation, ended by
// cancel()) and reused by every later request of that edit.
class VideoFramingPreviewRenderer {
public:
    // Profile id to an 8-bit BGRA bitmap in VideoPreviewColor::space() at the output size, and the
    // seconds the render took. Called on the renderer's queue.
    using Completion = std::function<void(QMap<QString, QImage>, double)>;

    static inline const QString queueLabel = QStringLiteral("com.vellumtide.framing.interaction");

    VideoFramingPreviewRenderer();
    // Waits for the render in progress and the one waiting.
    ~VideoFramingPreviewRenderer();
    VideoFramingPreviewRenderer(const VideoFramingPreviewRenderer&) = delete;
    VideoFramingPreviewRenderer& operator=(const VideoFramingPreviewRenderer&) = delete;

    // Queues a render of the snapshots (by profile id) with the framings of `design`, replacing a
    // request still waiting, whose completion is then never called. Returns at once.
    void submit(QMap<QString, VideoFrameSnapshot> snapshots, VideoDesign design, Completion completion);
    // Drops the waiting request, suppresses the completion of the one being rendered and ends the
    // framing edit: the next request decodes its sources again.
    void cancel();

    // For tests: called on the queue before each profile of a request is rendered.
    void setProfileObserver(std::function<void(const QString&)> observer);

private:
    struct Request {
        qint64 generation = 0;
        QMap<QString, VideoFrameSnapshot> snapshots;
        VideoDesign design;
        Completion completion;
    };

    void loop();
    // Renders one request; the images live only until it returns.
    void render(const Request& request);
    // The profile's bitmap, or none when it cannot be materialised, composed or drawn.
    std::optional<QImage> bitmap(const QString& profileID, const VideoFrameSnapshot& snapshot,
                                 const VideoDesign& design);

    std::mutex m_lock;
    // Under the lock.
    std::optional<Request> m_pending;
    bool m_running = false;
    qint64 m_generation = 0;
    // On the queue only.
    qint64 m_preparedGeneration = -1;
    QMap<QString, VideoFrameSnapshot> m_prepared;
    std::function<void(const QString&)> m_profileObserver;

    SerialQueue m_queue{queueLabel};
    // Hands the loop to the queue without making submit() wait for it.
    QThreadPool m_dispatch;
};
