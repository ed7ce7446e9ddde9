/*
 * Renders one frame in every look for a gallery, off the calling thread, and publishes the images
 * or a failure text. begin() stops the previous run, clears the results and starts the coroutine
 * run(), which loads the frame, hands render() to the thread pool and writes back to the object.
 * Each run holds its own stop token, so a superseded one ends without touching the newer run's
 * results.
 */
#include "inspector/LookGalleryRun.h"

#include "effects/VideoLookRenderer.h"
#include "platform/image/ImageConversion.h"

#include "base/Cancellation.h"
#include "base/EnumRaw.h"
#include "base/UserFacingError.h"

#include <QPointer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

LookGalleryRun::LookGalleryRun(LoadFrame loadFrame, QObject* parent)
    : QObject(parent)
    , m_loadFrame(std::move(loadFrame))
{
}

LookGalleryRun::~LookGalleryRun()
{
    // The coroutine and the pool task may outlive the object; they hold the token and their own
    // copies.
    m_stop.request_stop();
}

void LookGalleryRun::start()
{
    if (m_started)
        return;
    m_started = true;
    begin();
}

void LookGalleryRun::refresh()
{
    // Counts as started, so a later start() does not launch a second run.
    m_started = true;
    m_refresh = QUuid::createUuid();
    begin();
}

void LookGalleryRun::begin()
{
    // Stop comes before the replacement: assigning a new source does not stop the old one, and the
    // new one needs a fresh, unstopped state.
    m_stop.request_stop();
    m_stop = std::stop_source();
    m_images.clear();
    m_failure.reset();
    m_loading = true;
    emit changed();
    // The task runs at once up to its first suspension. With an empty loadFrame it finishes inside
    // this call, so changed() is emitted twice: loading, then the failure.
    run(QPointer<LookGalleryRun>(this), m_loadFrame, m_stop.get_token());
}

QCoro::Task<void> LookGalleryRun::run(QPointer<LookGalleryRun> self, LoadFrame loadFrame, std::stop_token stop)
{
    std::optional<QString> failure;
    if (!loadFrame) {
        failure = noFrameSource;
    } else {
        try {
            QCoro::Task<QImage> loading = loadFrame();
            const QImage frame = co_await std::move(loading);
            // After each await the object may be gone or the run replaced, so both are checked
            // before self is used.
            if (!self || stop.stop_requested())
                co_return;
            QFuture<Images> rendering = QtConcurrent::run([frame, stop] { return render(frame, stop); });
            Images images = co_await rendering;
            if (!self || stop.stop_requested())
                co_return;
            // A cancellation leaves failure empty; if this run is still the current one, loading
            // simply ends without images or an error text.
            self->m_images = std::move(images);
        } catch (const CancellationError&) {
        } catch (const UserFacingError& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (!self || stop.stop_requested())
        co_return;
    self->m_failure = failure;
    self->m_loading = false;
    emit self->changed();
}

LookGalleryRun::Images LookGalleryRun::render(const QImage& frame, std::stop_token stop)
{
    Images images;
    const FrameImage source = ImageConversion::fromQImage(frame);
    const Geometry::Size size{double(source.width()), double(source.height())};
    for (const VideoLook look : allCases<VideoLook>()) {
        if (stop.stop_requested())
            return {};
        QImage image;
        try {
            // A look that fails this way leaves the image null and is left out, while the
            // remaining looks are still rendered.
            image = ImageConversion::toQImage(VideoLookRenderer::apply({look, 1, true}, source, size));
        } catch (const UserFacingError&) {
        }
        if (image.isNull())
            images.remove(look);
        else
            images.insert(look, image);
    }
    return images;
}

void LookGalleryRun::choose(const EditorBinding<VideoLookSettings>& settings, VideoLook look)
{
    // Written in two steps: the value is read again after the preset is stored, so enabling builds
    // on what the binding then holds.
    VideoLookSettings next = settings.value();
    next.preset = look;
    settings.setValue(next);
    next = settings.value();
    next.enabled = true;
    settings.setValue(next);
}
