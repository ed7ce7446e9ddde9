#include "CreatorMaskRenderer.h"

#include "effects/VideoBackgroundEffects.h"
#include "model/VideoEffectError.h"

#include "base/Geometry.h"
#include "base/Numeric.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SpatialFilters.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace CreatorMaskRenderer {

namespace {

// Sub-scanlines per raster row; coverage along each sub-scanline is exact.
constexpr int coverageSamples = 16;

// Process-wide rasters of drawn outlines, oldest first. The lock guards only the list: rasterising
// happens outside it, so two threads may draw the same outline; the later insert replaces the
// earlier entry.
class RasterCache {
public:
    cv::Mat find(const RasterKey& key)
    {
        const std::lock_guard guard(m_lock);
        for (const RasterEntry& entry : std::as_const(m_cached)) {
            if (entry.key == key)
                return entry.raster;
        }
        return {};
    }

    void insert(const RasterKey& key, const cv::Mat& raster)
    {
        const std::lock_guard guard(m_lock);
        m_cached.removeIf([&](const RasterEntry& entry) { return entry.key == key; });
        m_cached.append(RasterEntry{key, raster, static_cast<qint64>(key.width) * key.height});
        qint64 total = 0;
        for (const RasterEntry& entry : std::as_const(m_cached))
            total += entry.cost;
        while (!m_cached.isEmpty() && (m_cached.size() > maximumCachedRasters || total > maximumCachedPixels)) {
            total -= m_cached.constFirst().cost;
            m_cached.removeFirst();
        }
    }

    QList<RasterEntry> entries()
    {
        const std::lock_guard guard(m_lock);
        return m_cached;
    }

private:
    std::mutex m_lock;
    QList<RasterEntry> m_cached;
};

RasterCache& rasterCache()
{
    static RasterCache cache;
    return cache;
}

// Adds the horizontal coverage of the span [from, to] (pixels, already within the row) to one
// sub-scanline: partial end pixels to `partial`, whole pixels as +1/−1 steps in `steps`.
void addSpan(double from, double to, std::vector<float>& partial, std::vector<float>& steps)
{
    if (!(to > from))
        return;
    const int first = static_cast<int>(from), last = static_cast<int>(to);
    if (first == last) {
        partial[first] += static_cast<float>(to - from);
        return;
    }
    partial[first] += static_cast<float>(first + 1 - from);
    steps[first + 1] += 1;
    steps[last] -= 1;
    partial[last] += static_cast<float>(to - last);
}

// The outline filled white on black with the even-odd rule and anti-aliased edges: 8-bit grey,
// bottom row first. Each row averages `coverageSamples` sub-scanlines whose spans are covered
// exactly, so edges neither grow nor shrink.
cv::Mat rasterise(const QList<CreatorMaskPoint>& points, cv::Size size)
{
    const int width = size.width, height = size.height;
    cv::Mat raster;
    try {
        raster.create(height, width, CV_8UC1);
    } catch (const std::bad_alloc&) {
        throw VideoEffectError(QStringLiteral("Could not allocate the drawn mask."));
    } catch (const cv::Exception&) {
        throw VideoEffectError(QStringLiteral("Could not allocate the drawn mask."));
    }

    // Normalised points have y down from the top; the raster's origin is its bottom-left corner.
    std::vector<Geometry::Point> corners;
    corners.reserve(static_cast<size_t>(points.size()));
    for (const CreatorMaskPoint& point : points)
        corners.push_back(Geometry::flipped(Geometry::Point{point.x * width, point.y * height}, height));
    const size_t count = corners.size();

    PixelPass::forRows(height, width, [&](int begin, int end) {
        std::vector<float> partial(static_cast<size_t>(width) + 1), steps(static_cast<size_t>(width) + 1);
        std::vector<double> crossings;
        for (int row = begin; row < end; ++row) {
            std::fill(partial.begin(), partial.end(), 0.0f);
            std::fill(steps.begin(), steps.end(), 0.0f);
            for (int sample = 0; sample < coverageSamples; ++sample) {
                const double y = row + (sample + 0.5) / coverageSamples;
                crossings.clear();
                for (size_t i = 0; i < count; ++i) {
                    const Geometry::Point a = corners[i], b = corners[(i + 1) % count];
                    // Half-open in y, so a vertex on the scanline counts once.
                    if ((a.y <= y) != (b.y <= y))
                        crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
                }
                std::sort(crossings.begin(), crossings.end());
                // Even-odd: inside between the first and second crossing, the third and fourth, ...
                for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                    addSpan(std::clamp(crossings[i], 0.0, static_cast<double>(width)),
                            std::clamp(crossings[i + 1], 0.0, static_cast<double>(width)), partial, steps);
            }
            uchar* out = raster.ptr<uchar>(row);
            float whole = 0;
            for (int column = 0; column < width; ++column) {
                whole += steps[static_cast<size_t>(column)];
                const float coverage = (partial[static_cast<size_t>(column)] + whole) / coverageSamples;
                out[column] = cv::saturate_cast<uchar>(coverage * 255.0f);
            }
        }
    });
    return raster;
}

bool sideFits(int side)
{
    return side >= 1 && side <= maximumFrameSide;
}

// The person mask's grey level as a one-channel coverage matrix of the frame's size.
cv::Mat personCoverage(const FrameImage& frame, int width, int height)
{
    const FrameImage mask = VideoBackgroundEffects::personMask(
        frame, Geometry::Size{static_cast<double>(width), static_cast<double>(height)});
    cv::Mat coverage;
    cv::extractChannel(mask.mat(), coverage, 0);
    return coverage;
}

} // namespace

cv::Size rasterSize(int width, int height)
{
    const double scale = std::min(static_cast<double>(maximumRasterSide) / std::max(width, height), 1.0);
    const auto side = [scale](int length) {
        return std::max(1, static_cast<int>(Numeric::roundHalfAwayFromZero(length * scale)));
    };
    return {side(width), side(height)};
}

cv::Mat polygon(const QList<CreatorMaskPoint>& points, int width, int height)
{
    const cv::Size size = rasterSize(width, height);
    const RasterKey key{points, size.width, size.height};
    cv::Mat raster = rasterCache().find(key);
    if (raster.empty()) {
        raster = rasterise(points, size);
        rasterCache().insert(key, raster);
    }
    cv::Mat coverage;
    raster.convertTo(coverage, CV_32F, 1.0 / 255);
    if (size == cv::Size(width, height))
        return coverage;
    cv::Mat scaled;
    cv::resize(coverage, scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return scaled;
}

QList<RasterEntry> cachedRasters()
{
    return rasterCache().entries();
}

FrameImage apply(FrameImage frame, const std::optional<CreatorMaskConfiguration>& configuration)
{
    if (!configuration)
        return frame;
    const CreatorMaskConfiguration& mask = *configuration;
    mask.validated();
    if (!mask.enabled)
        return frame;
    const PixelRect extent = frame.extent();
    const int width = extent.width, height = extent.height;
    if (!sideFits(width) || !sideFits(height))
        throw VideoEffectError(QStringLiteral("This source is too large for the mask workspace."));

    // Masked in the frame's own coordinates; dropping `frame` lets the pass write in place when the
    // caller handed over the only reference.
    FrameImage moved = frame.translated(-extent.x, -extent.y);
    frame = FrameImage();
    cv::Mat coverage = mask.mode == CreatorMaskConfiguration::Mode::polygon ? polygon(mask.points, width, height)
                                                                           : personCoverage(moved, width, height);
    // Edge pixels repeat outwards so the frame border does not darken the soft edge.
    if (mask.feather > 0)
        coverage = SpatialFilters::gaussianBlurClamped(coverage, std::min(width, height) * mask.feather);

    const bool inverted = mask.inverted;
    FrameImage masked = PixelPass::mapRows(std::move(moved), [&](const Rgba* in, Rgba* out, int columns, int, int y) {
        const float* levels = coverage.ptr<float>(y);
        for (int column = 0; column < columns; ++column) {
            float m = std::clamp(levels[column], 0.0f, 1.0f);
            if (inverted)
                m = 1 - m;
            const Rgba p = in[column];
            out[column] = Rgba{p.r * m, p.g * m, p.b * m, p.a * m};
        }
    });
    return masked.translated(extent.x, extent.y);
}

} // namespace CreatorMaskRenderer
