/*
 * Turns a file URL and a time into a decoded picture in two cached steps. The path and
 * modification time find the opened file with its frame durations; the time picks a frame index,
 * and file, index and size bound together find the decoded frame. Failures are not cached, so a
 * later call tries the file again.
 */
#include "AnimatedGraphic.h"

#include "graphics/GraphicImageFile.h"

#include "base/LruCache.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>

namespace AnimatedGraphic {

namespace {

struct Entry {
    std::shared_ptr<GraphicImageFile> source;
    QList<double> durations;
    double total = 0;
};

// Open files are limited by number, decoded frames by their bytes. `lock` must be held around both
// caches.
struct State {
    std::mutex lock;
    LruCache<QString, std::shared_ptr<Entry>> entries{entryCountLimit, 0};
    LruCache<QString, QImage> frames{0, frameCostLimit};
};

State& state()
{
    static State shared;
    return shared;
}

} // namespace

// NaN, infinite and negative delays also become 0.1; exactly 0.02 is kept.
double frameDuration(double storedDelay)
{
    return storedDelay < 0.02 || !std::isfinite(storedDelay) ? 0.1 : storedDelay;
}

int frameIndex(const QList<double>& durations, double seconds)
{
    const double total = std::accumulate(durations.cbegin(), durations.cend(), 0.0);
    if (!(total > 0) || !std::isfinite(seconds) || durations.isEmpty())
        return 0;
    // Wraps the time into one loop, then walks the frames. With durations 0.1, 0.2, 0.1 and 0.75
    // s, 0.35 is left; taking off 0.1 and 0.2 gives index 2. The walk stops at the last index even
    // if rounding leaves time over.
    double t = std::fmod(std::max(seconds, 0.0), total);
    int index = 0;
    while (index < durations.size() - 1 && t >= durations[index]) {
        t -= durations[index];
        ++index;
    }
    return index;
}

// A changed modification time gives a new key, so stale entries are no longer found.
QString fileKey(const QString& path)
{
    return path + QLatin1Char(':') + NumberText::format(GraphicImageFile::modificationTime(path).value_or(0.0));
}

std::optional<QImage> image(const QUrl& url, double seconds, int maxPixels)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    const QString key = fileKey(path);

    State& shared = state();
    std::lock_guard guard(shared.lock);
    std::shared_ptr<Entry> entry = shared.entries.object(key).value_or(nullptr);
    if (!entry) {
        auto source = std::make_shared<GraphicImageFile>(path);
        if (!source->isImage())
            return std::nullopt;
        entry = std::make_shared<Entry>();
        for (double delay : source->frameDelays())
            entry->durations.append(frameDuration(delay));
        if (entry->durations.isEmpty())
            return std::nullopt;
        entry->total = std::accumulate(entry->durations.cbegin(), entry->durations.cend(), 0.0);
        entry->source = std::move(source);
        shared.entries.insert(key, entry, 0);
    }

    const int index = frameIndex(entry->durations, seconds);
    // Clamped before the key is built, so requests for 5000 and 4096 pixels share one cached
    // frame.
    const int bound = std::clamp(maxPixels, 1, maximumPixelBound);
    const QString frameKey = key + QLatin1Char(':') + QString::number(index) + QLatin1Char(':') + QString::number(bound);
    if (std::optional<QImage> cached = shared.frames.object(frameKey))
        return cached;
    const QImage decoded = entry->source->frame(index, bound);
    if (decoded.isNull())
        return std::nullopt;
    shared.frames.insert(frameKey, decoded, qint64(decoded.bytesPerLine()) * decoded.height());
    return decoded;
}

} // namespace AnimatedGraphic
