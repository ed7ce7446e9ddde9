/*
 * load() numbers each request and picks a clip, then either finishes at once without a frame or
 * starts a coroutine whose result goes through finish(), where a number that is no longer the
 * latest is discarded.
 */
#include "library/ProjectVideoCoverLoader.h"

#include "library/VideoCoverExtraction.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

void ProjectVideoCoverLoader::load(const CreationProject& project)
{
    const quint64 generation = ++m_generation;
    m_revision = project.revision;
    m_loaded = true;
    const std::optional<VideoClip> clip = VideoCoverExtraction::coverClip(project.video);
    if (!clip) {
        // Going through finish() also clears the running flag left by a superseded run.
        finish(generation, std::nullopt);
        return;
    }
    m_running = true;
    run(this, generation, *clip);
}

QCoro::Task<> ProjectVideoCoverLoader::run(QPointer<ProjectVideoCoverLoader> loader, quint64 generation, VideoClip clip)
{
    auto extracting = VideoCoverExtraction::frame(std::move(clip));
    // The frame always arrives on a later turn of the event loop, never inside load().
    auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
    const std::optional<QImage> image = co_await std::move(extracting);
    // The loader may have been destroyed during either wait, which leaves the pointer null.
    if (loader)
        loader->finish(generation, image);
}

void ProjectVideoCoverLoader::finish(quint64 generation, const std::optional<QImage>& image)
{
    if (generation != m_generation)
        return;
    m_running = false;
    setImage(image);
    emit finished();
}

void ProjectVideoCoverLoader::setImage(const std::optional<QImage>& image)
{
    if (!m_image && !image)
        return;
    m_image = image;
    emit imageChanged();
}
