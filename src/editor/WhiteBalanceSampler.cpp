/*
 * Fetches one small frame of a clip and has AutoWhiteBalance measure it, with decoding and
 * analysis run as background work. RED clips first await the opening of their source, while other
 * files go straight to fileSample(). The stop token is checked between the slow steps, so a
 * request takes effect at the next check.
 */
#include "WhiteBalanceSampler.h"

#include "render/compositor/VideoFrameSnapshot.h"

#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"

#include "effects/AutoWhiteBalance.h"

#include "platform/media/MediaImageGenerator.h"

#include "base/BackgroundWork.h"
#include "base/Cancellation.h"

#include <cmath>
#include <memory>

namespace WhiteBalanceSampler {

namespace {

constexpr qint64 redShortEdge = 360;
constexpr double largestSide = 640;

// The time on the 1/600 s grid, as ticks of the media clock.
MediaTime sampleTime(double seconds)
{
    // Rounds to the nearest 1/600 s before scaling to clock ticks: 1.001 s gives 600.6, so 601
    // grid steps.
    return MediaTime{std::llround(seconds * 600) * (MediaTime::timescale / 600)};
}

AutoWhiteBalanceResult fileSample(const QString& path, double sourceTime, const std::stop_token& stop)
{
    Cancellation::check(stop);
    MediaImageGeneratorOptions options;
    options.appliesPreferredTransform = true;
    options.maximumSize = Geometry::Size{largestSide, largestSide};
    options.toleranceBefore = MediaTime{};
    options.toleranceAfter = MediaTime{};
    MediaImageGenerator generator(path, options);
    const FrameImage image = generator.copyImage(sampleTime(sourceTime));
    Cancellation::check(stop);
    return AutoWhiteBalance::analyze(image);
}

} // namespace

// Tasks are made in statements of their own: g++ 12 destroys a temporary of a co_await
// expression twice.
QCoro::Task<AutoWhiteBalanceResult> sample(VideoClip clip, double sourceTime, std::stop_token stop)
{
    // The parameters are held by value, so they outlive the caller's own objects while the
    // coroutine is suspended.
    const QUrl url = clip.source.resolve();
    if (!clip.source.isRED()) {
        QCoro::Task<AutoWhiteBalanceResult> analysing = BackgroundWork::run<AutoWhiteBalanceResult>(
            [path = url.toLocalFile(), sourceTime, stop] { return fileSample(path, sourceTime, stop); });
        co_return co_await std::move(analysing);
    }
    QCoro::Task<std::shared_ptr<NativeREDSource>> opening = NativeREDMedia::source(url, stop);
    const std::shared_ptr<NativeREDSource> source = co_await std::move(opening);
    Cancellation::check(stop);
    // The captured shared pointer keeps the source alive until the worker has finished with it.
    QCoro::Task<AutoWhiteBalanceResult> analysing =
        BackgroundWork::run<AutoWhiteBalanceResult>([source, raw = clip.raw, sourceTime, stop] {
            // A stop may arrive while the work is still waiting for a thread, so it is checked
            // again before the decode.
            Cancellation::check(stop);
            const REDFrame frame = source->frame(sourceTime, raw, source->divisor(redShortEdge, false));
            return AutoWhiteBalance::analyze(VideoFrameSnapshot::redImage(frame));
        });
    co_return co_await std::move(analysing);
}

} // namespace WhiteBalanceSampler
