/*
 * Implements the generator interface by forwarding to LocalClipCaptions, and hands out one shared
 * instance of it.
 */
#include "captions/ClipCaptionGenerator.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

class LocalGenerator final : public ClipCaptionGenerator {
public:
    bool available() const override { return LocalClipCaptions::available(); }

    QCoro::Task<QStringList> languages() override
    {
        // The model folder is read on the thread pool.
        QFuture<QStringList> found = QtConcurrent::run([] { return LocalClipCaptions::languages(); });
        // The coroutine is suspended here while the pool works, so the calling thread stays free.
        const QStringList locales = co_await std::move(found);
        co_return locales;
    }

    QCoro::Task<QList<CaptionCue>> generate(ClipCaptionSource source, QString locale, QString directory,
                                            LocalClipCaptions::Progress progress, std::stop_token stop) override
    {
        // Not a coroutine itself: the arguments are moved on and the inner task is returned
        // directly.
        return LocalClipCaptions::generate(std::move(source), std::move(locale), std::move(directory),
                                           std::move(progress), std::move(stop));
    }
};

} // namespace

std::shared_ptr<ClipCaptionGenerator> ClipCaptionGenerator::local()
{
    // Made on the first call and then reused; the object has no fields, so callers share no state
    // through it.
    static const std::shared_ptr<ClipCaptionGenerator> shared = std::make_shared<LocalGenerator>();
    return shared;
}
