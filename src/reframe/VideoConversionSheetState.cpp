/*
 * Holds the choices of a sheet that turns one video into a project of another shape, and draws a
 * live preview of them. Setters store a value, redraw and emit changed; loading, tracking,
 * reviewing and creating run as static coroutines that take copies of their inputs and a guarded
 * pointer to the state, because the sheet can close while they wait. They therefore test that
 * pointer after waiting, before touching the state. Loading must succeed before tracking or
 * creating can begin, since both need the probed duration. Stopping is cooperative, through a stop
 * token handed to each run.
 */
#include "reframe/VideoConversionSheetState.h"

#include "reframe/VideoAutoReframe.h"
#include "reframe/VideoConversion.h"

#include "library/CreationProject.h"
#include "library/CreationStore.h"

#include "import/MediaImportDialogs.h"
#include "import/MediaImportPreferences.h"
#include "import/MediaImportProbe.h"
#include "import/MediaImportReceipt.h"
#include "import/MediaImportStorage.h"
#include "import/MediaImportStorageChoice.h"

#include "audio/EmbeddedAudio.h"
#include "effects/VideoFramingRenderer.h"
#include "graphics/GraphicRenderer.h"
#include "timeline/TimelineThumbnail.h"

#include "model/VideoMediaReference.h"

#include "platform/image/ImageConversion.h"
#include "platform/image/SpatialFilters.h"

#include "base/BackgroundWork.h"
#include "base/Cancellation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Waits, ending early when a stop is requested; throws CancellationError then.
QCoro::Task<> rest(int milliseconds, std::stop_token stop)
{
    // An already requested stop ends the wait before a timer exists.
    Cancellation::check(stop);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    {
        // A stop fires the timer on the next turn of the event loop.
        std::stop_callback wake(stop, [&timer] {
            // The callback runs inside request_stop, on whichever thread calls it, so it only
            // queues the restart to the timer's own thread. With the timer as context object, a
            // queued call is dropped if the timer is destroyed first.
            QMetaObject::invokeMethod(&timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
        });
        co_await timer;
    }
    // The timer also fires for a stop, so this check is what tells a full rest from an interrupted
    // one.
    Cancellation::check(stop);
}

// Turns a caught exception into the text shown in the sheet. The pointer must not be null, as
// rethrowing a null one is undefined. UserFacingError is tried first so that its own message wins
// over what(); anything that is not a std::exception gets the fixed sentence.
QString messageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserFacingError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("The conversion could not be finished.");
    }
}

// Maps a null image to nullopt, so a set m_thumbnail or m_firstImage holds a real picture and
// callers need only test the optional.
std::optional<QImage> present(const QImage& image)
{
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

// The image scaled to cover the size, centred and cut to it.
QImage filled(const QImage& image, QSize size)
{
    // An empty image yields a fully transparent canvas, which leaves whatever it is painted over
    // unchanged.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (image.isNull() || size.isEmpty())
        return canvas;
    // Expanding keeps the proportions and lets one side overshoot: a 640 by 360 image for a 146 by
    // 260 canvas becomes 462 by 260, drawn at x = (146 - 462) / 2 = -158, so 158 pixels are cut
    // off on either side.
    const QSize cover = image.size().scaled(size, Qt::KeepAspectRatioByExpanding);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2), cover),
                      image);
    return canvas;
}

} // namespace

// What one creation works from, fixed when it starts.
struct VideoConversionSheetState::Creation {
    // Aspect, fill, position and keys are not held here; make reads them from the state once the
    // media is staged.
    QUrl source;
    MediaImportPreferences preferences;
    // Carries the name and id from the start; its video is filled in by make just before saving.
    CreationProject project;
    double duration = 0;
    bool hasAudio = false;
};

VideoConversionSheetState::VideoConversionSheetState(CreationStore& store, Opened opened,
                                                     MediaImportDialogs& dialogs, QObject* parent)
    : QObject(parent), m_store(store), m_opened(std::move(opened)), m_dialogs(dialogs)
{
    // The defaults can be replaced after construction. Each run is given its own copy of the
    // functions it needs, so replacing one does not affect work already under way.
    probe = [](QUrl url, std::stop_token stop) {
        return MediaImportProbe::inspect(std::move(url), true, 30, std::move(stop));
    };
    loadStill = [](QUrl url, double at, std::stop_token stop) {
        return TimelineThumbnail::loadExact(std::move(url), at, std::nullopt, std::move(stop), stillEdge);
    };
    // Background stills are asked for at twice the edge of video stills, 1280 instead of 640.
    loadImage = [](const QUrl& url) { return GraphicRenderer::image(url, 2 * stillEdge, false); };
    analyze = [](const QString& path, double duration, VideoAspect aspect, const std::optional<Geometry::Rect>& subject,
                 const std::function<void(double)>& progress, std::stop_token stop) {
        return VideoAutoReframe::analyze(path, duration, aspect, subject, progress, std::move(stop));
    };
    // Draws without emitting changed, so preview() is a valid black picture before a video is
    // chosen.
    renderPreview();
}

VideoConversionSheetState::~VideoConversionSheetState()
{
    // Signals the coroutines to stop but does not wait for them; they outlive the state and find
    // their guarded pointer null when they resume.
    cancelTasks();
}

QList<VideoAspect> VideoConversionSheetState::offeredAspects()
{
    return {VideoAspect::portrait, VideoAspect::landscape, VideoAspect::square, VideoAspect::feed};
}

QString VideoConversionSheetState::aspectLabel(VideoAspect aspect)
{
    // Classic has a label although offeredAspects leaves it out. A value without a case falls
    // through to its raw text.
    switch (aspect) {
    case VideoAspect::portrait: return QStringLiteral("Vertical \u00B7 9:16");
    case VideoAspect::landscape: return QStringLiteral("YouTube / widescreen \u00B7 16:9");
    case VideoAspect::square: return QStringLiteral("Square \u00B7 1:1");
    case VideoAspect::feed: return QStringLiteral("Portrait feed \u00B7 4:5");
    case VideoAspect::classic: return QStringLiteral("Classic \u00B7 4:3");
    }
    return rawValue(aspect);
}

// For changes that can alter the picture. Changes to the title, message or progress alone emit
// changed directly and spare the blur and scaling.
void VideoConversionSheetState::update()
{
    renderPreview();
    emit changed();
}

void VideoConversionSheetState::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void VideoConversionSheetState::setAspect(VideoAspect aspect)
{
    if (m_aspect == aspect)
        return;
    m_aspect = aspect;
    // Keys are computed for one frame shape, so they cannot carry over to another.
    m_reframeKeys.clear();
    m_message = QStringLiteral("Format changed. Run Auto Reframe again for this screen size.");
    // Away from zero the thumbnail shows a later frame, so going back to the start has to fetch
    // the frame again.
    const bool moved = m_reviewTime != 0;
    m_reviewTime = 0;
    if (moved)
        refreshReview();
    update();
}

void VideoConversionSheetState::setFill(VideoConversionFill fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    update();
}

void VideoConversionSheetState::setX(double x)
{
    // Clamping comes before the comparison, so dragging past an edge that is already reached, such
    // as 1.2 while x is 1, causes no redraw.
    x = std::clamp(x, 0.0, 1.0);
    if (m_x == x)
        return;
    m_x = x;
    update();
}

void VideoConversionSheetState::setY(double y)
{
    y = std::clamp(y, 0.0, 1.0);
    if (m_y == y)
        return;
    m_y = y;
    update();
}

void VideoConversionSheetState::setFollowSubject(bool follow)
{
    if (m_followSubject == follow)
        return;
    m_followSubject = follow;
    update();
}

void VideoConversionSheetState::setReviewTime(double time)
{
    // NaN compares unequal to everything, so without the finite test it would pass as a new time
    // on each call.
    if (!std::isfinite(time) || m_reviewTime == time)
        return;
    m_reviewTime = time;
    // The redraw that follows places the frame at hand with the framing of the new time; the
    // matching frame replaces it when review finishes.
    refreshReview();
    update();
}

QString VideoConversionSheetState::sourceButtonTitle() const
{
    return m_source ? QStringLiteral("Choose another video\u2026") : QStringLiteral("Choose video\u2026");
}

QString VideoConversionSheetState::backgroundButtonTitle() const
{
    return m_background ? QStringLiteral("Change background image\u2026")
                        : QStringLiteral("Choose background image\u2026");
}

QString VideoConversionSheetState::subjectButtonTitle() const
{
    return m_subject ? QStringLiteral("Change subject\u2026") : QStringLiteral("Choose subject\u2026");
}

QString VideoConversionSheetState::sourceName() const
{
    return m_source ? QFileInfo(m_source->toLocalFile()).fileName() : QString();
}

QString VideoConversionSheetState::keyframesText() const
{
    return QString::number(m_reframeKeys.size()) + QStringLiteral(" editable keyframes");
}

QString VideoConversionSheetState::reviewText() const
{
    return QStringLiteral("Review ") + QString::asprintf("%.2fs", m_reviewTime);
}

double VideoConversionSheetState::reviewMaximum() const
{
    // Stops one frame at 30 fps short of the end, where a picture still exists: 10 s gives about
    // 9.967. The floor of 0.01 keeps the range from being empty for very short videos or before
    // one is loaded.
    return std::max((m_info ? m_info->duration : 0) - 1.0 / 30, 0.01);
}

bool VideoConversionSheetState::canCreate() const
{
    // m_info is set only by a completed load, so a video that failed to probe or was stopped
    // cannot be converted. The image fill also needs its background.
    return !m_busy && m_info && !(m_fill == VideoConversionFill::image && !m_background);
}

Geometry::Size VideoConversionSheetState::previewSize() const
{
    // The height is fixed and the width follows the shape: 9:16 gives 146.25 by 260, which
    // renderPreview rounds to 146 pixels.
    return {ratio(m_aspect) * previewHeight, previewHeight};
}

// Paints back to front: black, then the blur or image background, then the framed video. The black
// base alone serves the black fill and shows wherever nothing covers it.
void VideoConversionSheetState::renderPreview()
{
    const Geometry::Size canvas = previewSize();
    const QSize pixels(std::max(1, int(std::lround(canvas.width))), int(previewHeight));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    if (m_fill == VideoConversionFill::blur && m_thumbnail) {
        // The frame is first made to cover the canvas, then blurred and cut back to the canvas, so
        // the result can be drawn at the origin.
        const FrameImage cover = ImageConversion::fromQImage(filled(*m_thumbnail, pixels));
        const FrameImage blurred = SpatialFilters::gaussianBlur(cover, backgroundBlurRadius)
                                       .cropped(PixelRect{0, 0, pixels.width(), pixels.height()});
        painter.drawImage(0, 0, ImageConversion::toQImage(blurred));
    }
    if (m_fill == VideoConversionFill::image && m_backgroundImage)
        painter.drawImage(0, 0, filled(*m_backgroundImage, pixels));

    // Cleared first, so the flag stays false when there is no thumbnail or the placed result is
    // empty.
    m_previewShowsFrame = false;
    if (m_thumbnail) {
        const bool crop = m_fill == VideoConversionFill::crop;
        VideoFraming framing(crop, m_x, m_y, 1, 0, 0, 0);
        framing.reframeKeys = m_reframeKeys;
        // The keys are handed over in any case but take effect only for crop with following
        // switched on; make applies the same condition, so preview and project agree.
        framing.reframeEnabled = m_followSubject && crop;
        const FrameImage source = ImageConversion::fromQImage(*m_thumbnail);
        const FrameImage placed =
            VideoFramingRenderer::image(source, framing.atSourceTime(m_reviewTime), canvas)
                .cropped(PixelRect{0, 0, pixels.width(), pixels.height()});
        // Framing can leave nothing inside the canvas; the background is then shown alone.
        if (!placed.isNull()) {
            const QImage shown = ImageConversion::toQImage(placed);
            if (!shown.isNull()) {
                // Frames count rows from the bottom.
                painter.drawImage(placed.extent().x, pixels.height() - placed.extent().maxY(), shown);
                m_previewShowsFrame = true;
            }
        }
    }
    // Painting ends before the image is assigned, so m_preview takes finished pixels.
    painter.end();
    m_preview = picture;
}

// Sets the stop source and the busy flag together and returns the token for the run. It does not
// emit, so callers announce the change themselves; load, track and make call endTask when they are
// through.
std::stop_token VideoConversionSheetState::startTask()
{
    // A new action replaces the stored task; none can start while another runs.
    m_task.emplace();
    m_busy = true;
    return m_task->get_token();
}

void VideoConversionSheetState::endTask()
{
    m_task.reset();
    m_busy = false;
}

// Only requests the stops. Busy stays set until the running coroutine notices and calls endTask,
// so no new action can overlap the clean-up of the old one.
void VideoConversionSheetState::cancelTasks()
{
    if (m_task)
        m_task->request_stop();
    if (m_previewTask)
        m_previewTask->request_stop();
}

void VideoConversionSheetState::chooseSource(QWidget* parent)
{
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Choose a video to convert");
    request.types = {MediaContentType::movie};
    request.multiple = false;
    request.fromAirDrop = false;
    const QList<QUrl> files = MediaImportPanel::choose(request, parent, m_dialogs);
    if (files.isEmpty())
        return;
    const QUrl url = files.first();
    // Everything tied to the earlier video is reset here, while aspect, fill, background image and
    // the follow switch are kept for the new one.
    m_source = url;
    m_info.reset();
    m_thumbnail.reset();
    m_firstImage.reset();
    m_subject.reset();
    m_reframeKeys.clear();
    m_reviewTime = 0;
    m_progress = 0;
    m_x = 0.5;
    m_y = 0.5;
    m_message.reset();
    // Only the last suffix is removed: "trip.final.mp4" becomes "trip.final · converted".
    m_title = QFileInfo(url.toLocalFile()).completeBaseName() + QStringLiteral(" \u00B7 converted");
    // A review frame of the earlier video that is still loading must not replace the new
    // thumbnail.
    if (m_previewTask)
        m_previewTask->request_stop();
    const std::stop_token stop = startTask();
    update();
    load(this, url, probe, loadStill, stop);
}

QCoro::Task<> VideoConversionSheetState::load(QPointer<VideoConversionSheetState> self, QUrl url, Probe probe,
                                              StillLoader still, std::stop_token stop)
{
    MediaImportInfo info;
    try {
        // Awaited tasks are made in statements of their own: g++ 12 destroys temporaries of a
        // co_await expression twice.
        QCoro::Task<MediaImportInfo> probing = probe(url, stop);
        info = co_await std::move(probing);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            self->m_message = messageOf(failure);
            self->endTask();
            self->update();
        }
        co_return;
    }
    if (!self)
        co_return;
    QCoro::Task<QImage> loading = still(url, 0, stop);
    const QImage first = co_await std::move(loading);
    if (!self)
        co_return;
    // A stop can arrive after the probe has succeeded. The info is then dropped, so the source
    // stays chosen but canCreate remains false.
    if (stop.stop_requested()) {
        self->m_message = CancellationError().message();
    } else {
        // The info is kept even if the still came back null: conversion stays possible, but there
        // is no picture to choose a subject on.
        self->m_info = info;
        self->m_thumbnail = present(first);
        // Kept apart from m_thumbnail, which follows the review time, so the subject picker and a
        // finished tracking run can return to the first frame.
        self->m_firstImage = present(first);
    }
    self->endTask();
    self->update();
}

void VideoConversionSheetState::chooseBackground(QWidget* parent)
{
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Choose a background image");
    request.types = {MediaContentType::image};
    request.multiple = false;
    request.fromAirDrop = false;
    const QList<QUrl> files = MediaImportPanel::choose(request, parent, m_dialogs);
    if (files.isEmpty())
        return;
    // Loads synchronously, without a task or the busy flag. An unset loader counts as a failed
    // load.
    const std::optional<QImage> image = loadImage ? loadImage(files.first()) : std::nullopt;
    if (!image || image->isNull()) {
        m_message = QStringLiteral("This image could not be opened.");
        emit changed();
        return;
    }
    m_background = files.first();
    m_backgroundImage = *image;
    update();
}

void VideoConversionSheetState::chooseSubject()
{
    if (!m_firstImage) {
        m_message = QStringLiteral("Choose a video first.");
        emit changed();
        return;
    }
    m_selectingSubject = true;
    emit changed();
}

void VideoConversionSheetState::useSubject(const Geometry::Rect& box)
{
    m_subject = box;
    // The old keys followed the earlier subject or none, so tracking has to run again.
    m_reframeKeys.clear();
    m_selectingSubject = false;
    m_message = QStringLiteral("Subject selected. Run Auto Reframe to follow it.");
    update();
}

void VideoConversionSheetState::dismissSubjectPicker()
{
    if (!m_selectingSubject)
        return;
    m_selectingSubject = false;
    emit changed();
}

void VideoConversionSheetState::autoReframe()
{
    if (!m_source || !m_info) {
        m_message = QStringLiteral("Choose a video first, then run Auto Reframe.");
        emit changed();
        return;
    }
    // Written as a negated comparison so that a NaN duration is refused too; exactly 7200 seconds
    // is accepted.
    if (!(m_info->duration <= trackingLimit)) {
        m_message = QStringLiteral(
            "Auto Reframe currently supports videos up to two hours. Trim a shorter section first.");
        emit changed();
        return;
    }
    m_progress = 0;
    m_message = QStringLiteral("Tracking locally on this computer\u2026");
    // A late review frame would otherwise overwrite the first frame that track puts back when it
    // succeeds.
    if (m_previewTask)
        m_previewTask->request_stop();
    const std::stop_token stop = startTask();
    // Numbers this run, so progress reports still queued from an earlier one can be told apart and
    // dropped.
    const quint64 run = ++m_run;
    emit changed();
    track(this, m_source->toLocalFile(), m_info->duration, m_aspect, m_subject, analyze, run, stop);
}

QCoro::Task<> VideoConversionSheetState::track(QPointer<VideoConversionSheetState> self, QString path,
                                               double duration, VideoAspect aspect,
                                               std::optional<Geometry::Rect> subject, Analyzer analyze, quint64 run,
                                               std::stop_token stop)
{
    // Reports arrive on the pool's thread and are handed to the GUI thread one by one.
    const QPointer<VideoConversionSheetState> target = self;
    const std::function<void(double)> progress = [target, run](double fraction) {
        // Posted to the application object because the state may be gone by the time the call is
        // delivered; the pointer is tested only there, on the GUI thread. The run number rejects
        // reports of an older run, and the busy flag those delivered after this run has ended.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, run, fraction] {
                if (target && target->m_run == run && target->m_busy) {
                    target->m_progress = fraction;
                    emit target->changed();
                }
            },
            Qt::QueuedConnection);
    };
    std::optional<AutoReframeResult> result;
    std::exception_ptr failure;
    try {
        // The analysis blocks, so it runs on the pool with its arguments captured by value.
        QCoro::Task<AutoReframeResult> running = BackgroundWork::run<AutoReframeResult>(
            [analyze, path, duration, aspect, subject, progress, stop] {
                return analyze(path, duration, aspect, subject, progress, stop);
            });
        result = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A result that arrives after a stop is ignored, so a cancelled run leaves the earlier keys in
    // place.
    if (result && !stop.stop_requested()) {
        self->m_reframeKeys = result->keys;
        self->m_followSubject = true;
        self->m_message = result->notice;
        // Time and picture go back to the start together, so the preview matches without another
        // fetch.
        self->m_reviewTime = 0;
        self->m_thumbnail = self->m_firstImage;
    } else if (failure) {
        // Rethrown to sort the failure: a cancellation was asked for and is not reported as an
        // error, while others show their message.
        try {
            std::rethrow_exception(failure);
        } catch (const CancellationError&) {
        } catch (...) {
            self->m_message = messageOf(std::current_exception());
        }
    }
    self->endTask();
    self->update();
}

void VideoConversionSheetState::refreshReview()
{
    if (!m_source)
        return;
    // The stop must come before emplace: replacing the source alone would leave the earlier review
    // with a token that never signals, and its frame could land after the newer one.
    if (m_previewTask)
        m_previewTask->request_stop();
    m_previewTask.emplace();
    review(this, *m_source, m_reviewTime, loadStill, m_previewTask->get_token());
}

QCoro::Task<> VideoConversionSheetState::review(QPointer<VideoConversionSheetState> self, QUrl url, double at,
                                                StillLoader still, std::stop_token stop)
{
    try {
        // Each further change of time stops this rest, so dragging quickly through many times
        // loads only the frame where the movement pauses.
        QCoro::Task<> resting = rest(reviewRestMilliseconds, stop);
        co_await std::move(resting);
    } catch (const CancellationError&) {
        co_return;
    }
    if (!self || stop.stop_requested())
        co_return;
    QCoro::Task<QImage> loading = still(url, at, stop);
    const QImage frame = co_await std::move(loading);
    // The loader may return a frame despite a stop; this test drops it, so an outdated picture
    // never replaces a newer one.
    if (!self || stop.stop_requested())
        co_return;
    self->m_thumbnail = present(frame);
    // The token was not stopped, so m_previewTask still belongs to this review and not to a
    // successor.
    self->m_previewTask.reset();
    self->update();
}

void VideoConversionSheetState::create(QWidget* parent)
{
    if (!m_source || !m_info)
        return;
    // A title of spaces alone counts as unnamed and falls back to the file name.
    const bool named = std::any_of(m_title.cbegin(), m_title.cend(), [](QChar c) { return !c.isSpace(); });
    const QString name = named ? m_title
                               : QFileInfo(m_source->toLocalFile()).completeBaseName()
                                     + QStringLiteral(" \u00B7 converted");
    CreationProject project(name, CreationKind::video);
    const std::optional<MediaImportPreferences> preferences = MediaImportPanel::storageChoice(
        project.id.toString(QUuid::WithoutBraces).toUpper(), project.title, parent, m_dialogs);
    // Nothing has been staged or marked busy yet, so backing out here leaves the sheet as it was.
    if (!preferences)
        return;
    m_message = QStringLiteral("Preparing conversion\u2026");
    const std::stop_token stop = startTask();
    emit changed();
    make(this, Creation{*m_source, *preferences, std::move(project), m_info->duration, m_info->hasAudio}, stop);
}

QCoro::Task<> VideoConversionSheetState::make(QPointer<VideoConversionSheetState> self, Creation creation,
                                              std::stop_token stop)
{
    // Receipts of copies that no saved creation owns yet. Each is added right after staging,
    // before any test that can throw, so the clean-up below can find it.
    QList<MediaImportReceipt> staged;
    // The failure is stored because co_await is not allowed inside a catch block, and discarding
    // the copies has to wait.
    std::exception_ptr failure;
    try {
        QCoro::Task<MediaImportReceipt> staging =
            MediaImportStorage::stage(creation.source, creation.preferences, {}, stop);
        const MediaImportReceipt video = co_await std::move(staging);
        staged.append(video);
        if (!self)
            throw CancellationError();
        VideoMediaReference source(video.url);
        source.managedCopyFolder = video.managedFolderPath();
        const QUrl stagedURL = video.url;
        // Inspecting the file blocks, so it runs on the pool, with the URL captured by value.
        QCoro::Task<QList<EmbeddedAudioTrack>> inspecting =
            BackgroundWork::run<QList<EmbeddedAudioTrack>>([stagedURL] { return EmbeddedAudio::inspect(stagedURL); });
        source.audioTracks = co_await std::move(inspecting);
        if (!self)
            throw CancellationError();

        std::optional<VideoMediaReference> background;
        // A background chosen earlier is staged only if the image fill is selected now, so other
        // fills leave no unused copy.
        if (self->m_fill == VideoConversionFill::image && self->m_background) {
            QCoro::Task<MediaImportReceipt> stagingBackground =
                MediaImportStorage::stage(*self->m_background, creation.preferences, {}, stop);
            const MediaImportReceipt still = co_await std::move(stagingBackground);
            staged.append(still);
            if (!self)
                throw CancellationError();
            background.emplace(still.url);
            background->managedCopyFolder = still.managedFolderPath();
        }
        // The last point at which a stop counts. Nothing below waits until the project is saved,
        // so a cancel from the GUI thread cannot fall between building and saving.
        Cancellation::check(stop);

        const bool crop = self->m_fill == VideoConversionFill::crop;
        const std::optional<QList<ReframeKeyframe>> keys =
            self->m_followSubject && crop ? std::optional(self->m_reframeKeys) : std::nullopt;
        // Uses the choices as they stand now. The design throws for an unusable duration or a
        // missing background, which ends in the clean-up and shows as the message.
        creation.project.video = VideoConversion::design(source, creation.duration, creation.hasAudio, self->m_aspect,
                                                         self->m_fill, self->m_x, self->m_y, background, keys);
        // If saving throws, the receipts are still in the list and the copies are discarded.
        const CreationProject saved = self->m_store.save(creation.project);
        // The staged copies now belong to the saved creation.
        staged.clear();
        // Copied because the callback may destroy the state, and with it m_opened; the pointer is
        // tested again before dismissRequested for the same reason.
        const Opened opened = self->m_opened;
        self->endTask();
        self->update();
        if (opened)
            opened(saved.id);
        if (self)
            emit self->dismissRequested();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // No copy of a failed or stopped creation outlives it, also when the sheet went away meanwhile.
    for (const MediaImportReceipt& receipt : staged) {
        QCoro::Task<bool> discarding = receipt.discard();
        co_await std::move(discarding);
    }
    // The copies are discarded even without a sheet; only the message and the busy flag need one.
    if (!self)
        co_return;
    self->m_message = messageOf(failure);
    self->endTask();
    self->update();
}
