#include "FrameResample.h"

#include "platform/image/PixelPass.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace FrameResample {

namespace {

// Source pixels per target pixel beyond which the source is first averaged down.
constexpr double shrinkLimit = 2;

double clamp01(double value)
{
    // Not-a-number gives 0.
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

// A target-space region [0, width] × [0, height] in the coordinates `fromTarget` gives.
struct Region {
    ProjectiveTransform fromTarget;
    double width = 0;
    double height = 0;
};

// The share of a target pixel inside [0, extent] along a coordinate q whose gradient, in region
// units per target pixel, has length 1 / inverseGradient: distances to both edges in target
// pixels, each limited to half a pixel around the centre.
double span(double q, double extent, double inverseGradient)
{
    return clamp01(q * inverseGradient + 0.5) * clamp01((extent - q) * inverseGradient + 0.5);
}

// Plain square root: these lengths stay far from overflow, and hypot is much slower per pixel.
double length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double inverseLength(double dx, double dy)
{
    const double norm = length(dx, dy);
    return norm > 0 ? 1 / norm : std::numeric_limits<double>::infinity();
}

// Lengths of the gradients of both region coordinates at a target point.
std::array<double, 2> gradients(const ProjectiveTransform& t, double x, double y)
{
    const auto& m = t.m;
    const double w = m[6] * x + m[7] * y + m[8];
    const double u = (m[0] * x + m[1] * y + m[2]) / w, v = (m[3] * x + m[4] * y + m[5]) / w;
    return {length((m[0] - u * m[6]) / w, (m[1] - u * m[7]) / w), length((m[3] - v * m[6]) / w, (m[4] - v * m[7]) / w)};
}

// Indices [begin, end) of a row of `count` pixels where an affine coordinate q0 + step × i can be
// inside [0, extent] with half a pixel of slack (gradient length `gradient`); generous by a pixel.
void limitRow(double q0, double step, double extent, double gradient, int count, int& begin, int& end)
{
    const double low = -0.5 * gradient - q0, high = extent + 0.5 * gradient - q0;
    double first = 0, last = count;
    if (step > 0) {
        first = low / step;
        last = high / step + 1;
    } else if (step < 0) {
        first = high / step;
        last = low / step + 1;
    } else if (!(low < 0 && high > 0)) {
        last = 0;
    }
    if (!(first < count) || !(last > 0) || std::isnan(first) || std::isnan(last)) {
        end = begin;
        return;
    }
    begin = std::max(begin, static_cast<int>(std::max(0.0, std::floor(first))));
    end = std::min(end, static_cast<int>(std::min<double>(count, std::ceil(last))));
}

// Narrows [begin, end) to indices where an affine coordinate q0 + step × i lies at least a target
// pixel and a half (gradient length `gradient`) inside [0, extent]: there span() is exactly 1.
void limitInterior(double q0, double step, double extent, double gradient, int& begin, int& end)
{
    const double margin = 1.5 * gradient + 1e-6 * (1 + extent);
    const double low = margin - q0, high = extent - margin - q0;
    double first = begin, last = end - 1;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(step)) {
        end = begin;
        return;
    }
    if (step > 0) {
        first = std::max(first, std::ceil(low / step));
        last = std::min(last, std::floor(high / step));
    } else if (step < 0) {
        first = std::max(first, std::ceil(high / step));
        last = std::min(last, std::floor(low / step));
    } else if (!(low <= 0 && high >= 0)) {
        last = first - 1;
    }
    if (!(first <= last) || !(gradient > 0) || !std::isfinite(margin)) {
        end = begin;
        return;
    }
    begin = static_cast<int>(first);
    end = static_cast<int>(last) + 1;
}

// Bilinear sample at pixel-centre coordinates, the border repeated outwards, times `weight`.
inline void sample(const cv::Mat& pixels, double u, double v, float weight, Rgba* out)
{
    const int width = pixels.cols, height = pixels.rows;
    double px = u - 0.5, py = v - 0.5;
    px = px > 0 ? std::min(px, width - 1.0) : 0;
    py = py > 0 ? std::min(py, height - 1.0) : 0;
    const int x0 = static_cast<int>(px), y0 = static_cast<int>(py);
    const int x1 = x0 + (x0 < width - 1), y1 = y0 + (y0 < height - 1);
    const float fx = static_cast<float>(px - x0), fy = static_cast<float>(py - y0);
    const float* lower = pixels.ptr<float>(y0);
    const float* upper = pixels.ptr<float>(y1);
    const cv::v_float32x4 a = cv::v_load(lower + 4 * x0), b = cv::v_load(lower + 4 * x1);
    const cv::v_float32x4 c = cv::v_load(upper + 4 * x0), d = cv::v_load(upper + 4 * x1);
    const cv::v_float32x4 tx = cv::v_setall_f32(fx);
    const cv::v_float32x4 bottom = cv::v_muladd(b - a, tx, a), top = cv::v_muladd(d - c, tx, c);
    const cv::v_float32x4 mixed = cv::v_muladd(top - bottom, cv::v_setall_f32(fy), bottom);
    cv::v_store(&out->r, mixed * cv::v_setall_f32(weight));
}

// One output row of `count` pixels: those within [begin, end) that the source and clip reach are
// drawn, the rest cleared.
template <bool projective>
void drawRow(const cv::Mat& pixels, const Region& source, const std::optional<Region>& clip, double y, double x0,
             int count, int begin, int end, Rgba* out)
{
    const auto& s = source.fromTarget.m;
    double inverseU = 0, inverseV = 0;
    if constexpr (!projective) {
        const auto g = gradients(source.fromTarget, x0, y);
        inverseU = 1 / g[0];
        inverseV = 1 / g[1];
        limitRow(s[0] * x0 + s[1] * y + s[2], s[0], source.width, g[0], count, begin, end);
        limitRow(s[3] * x0 + s[4] * y + s[5], s[3], source.height, g[1], count, begin, end);
    }
    double clipInverseU = 0, clipInverseV = 0;
    if (clip) {
        const auto& c = clip->fromTarget.m;
        const auto g = gradients(clip->fromTarget, x0, y);
        clipInverseU = 1 / g[0];
        clipInverseV = 1 / g[1];
        limitRow(c[0] * x0 + c[1] * y + c[2], c[0], clip->width, g[0], count, begin, end);
        limitRow(c[3] * x0 + c[4] * y + c[5], c[3], clip->height, g[1], count, begin, end);
    }
    if (end <= begin) {
        std::memset(static_cast<void*>(out), 0, sizeof(Rgba) * std::size_t(count));
        return;
    }
    std::memset(static_cast<void*>(out), 0, sizeof(Rgba) * std::size_t(begin));
    std::memset(static_cast<void*>(out + end), 0, sizeof(Rgba) * std::size_t(count - end));

    const double uRow = s[1] * y + s[2], vRow = s[4] * y + s[5], wRow = s[7] * y + s[8];
    // Inside the source and the clip every pixel is fully covered: plain samples.
    int inner = begin, innerEnd = end;
    if constexpr (!projective) {
        limitInterior(s[0] * x0 + uRow, s[0], source.width, 1 / inverseU, inner, innerEnd);
        limitInterior(s[3] * x0 + vRow, s[3], source.height, 1 / inverseV, inner, innerEnd);
        if (clip) {
            const auto& c = clip->fromTarget.m;
            limitInterior(c[0] * x0 + c[1] * y + c[2], c[0], clip->width, 1 / clipInverseU, inner, innerEnd);
            limitInterior(c[3] * x0 + c[4] * y + c[5], c[3], clip->height, 1 / clipInverseV, inner, innerEnd);
        }
        if (innerEnd <= inner)
            inner = innerEnd = end;
    } else {
        inner = innerEnd = end;
    }
    for (int i = inner; i < innerEnd; ++i) {
        const double x = x0 + i;
        sample(pixels, s[0] * x + uRow, s[3] * x + vRow, 1.0f, out + i);
    }
    for (int i = begin; i < end; ++i) {
        if (i == inner)
            i = innerEnd;
        if (i >= end)
            break;
        const double x = x0 + i;
        double u = s[0] * x + uRow, v = s[3] * x + vRow;
        double coverage;
        if constexpr (projective) {
            const double w = s[6] * x + wRow;
            u /= w;
            v /= w;
            coverage = span(u, source.width, inverseLength((s[0] - u * s[6]) / w, (s[1] - u * s[7]) / w))
                * span(v, source.height, inverseLength((s[3] - v * s[6]) / w, (s[4] - v * s[7]) / w));
        } else {
            coverage = span(u, source.width, inverseU) * span(v, source.height, inverseV);
        }
        if (clip && coverage > 0) {
            const auto& c = clip->fromTarget.m;
            coverage *= span(c[0] * x + c[1] * y + c[2], clip->width, clipInverseU)
                * span(c[3] * x + c[4] * y + c[5], clip->height, clipInverseV);
        }
        if (!(coverage > 0)) {
            out[i] = Rgba{};
            continue;
        }
        sample(pixels, u, v, static_cast<float>(coverage), out + i);
    }
}

// Target points where the source's density is measured: the corners and centre of `area`.
std::array<Geometry::Point, 5> probes(const PixelRect& area)
{
    const double x0 = area.x + 0.5, y0 = area.y + 0.5, x1 = area.maxX() - 0.5, y1 = area.maxY() - 0.5;
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {(x0 + x1) / 2, (y0 + y1) / 2}}};
}

// Whole-number factors by which the map shrinks the source along each source axis, at least 1.
std::array<double, 2> shrinkFactors(const ProjectiveTransform& fromTarget, const PixelRect& area)
{
    double densityU = std::numeric_limits<double>::infinity(), densityV = densityU;
    for (const Geometry::Point& p : probes(area)) {
        const auto g = gradients(fromTarget, p.x, p.y);
        densityU = std::min(densityU, g[0]);
        densityV = std::min(densityV, g[1]);
    }
    const auto factor = [](double density) { return density > shrinkLimit && std::isfinite(density) ? std::floor(density) : 1.0; };
    return {factor(densityU), factor(densityV)};
}

// The rounded-out bounds of four mapped corners inside `within`; `within` itself when a corner
// does not map to a finite point.
PixelRect mappedBounds(const Geometry::Rect& rect, const ProjectiveTransform& transform, int margin,
                       const PixelRect& within)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Geometry::Point low{inf, inf}, high{-inf, -inf};
    for (const Geometry::Point& corner : {rect.origin, Geometry::Point{rect.maxX(), rect.minY()},
                                          Geometry::Point{rect.maxX(), rect.maxY()}, Geometry::Point{rect.minX(), rect.maxY()}}) {
        const auto point = transform.apply(corner);
        if (!point)
            return within;
        low = {std::min(low.x, point->x), std::min(low.y, point->y)};
        high = {std::max(high.x, point->x), std::max(high.y, point->y)};
    }
    const double x0 = std::max<double>(within.x, std::floor(low.x) - margin);
    const double y0 = std::max<double>(within.y, std::floor(low.y) - margin);
    const double x1 = std::min<double>(within.maxX(), std::ceil(high.x) + margin);
    const double y1 = std::min<double>(within.maxY(), std::ceil(high.y) + margin);
    if (!(x1 > x0) || !(y1 > y0))
        return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

Geometry::Rect toRect(const PixelRect& r)
{
    return {{double(r.x), double(r.y)}, {double(r.width), double(r.height)}};
}

} // namespace

PixelRect coveredExtent(const PixelRect& source, const ProjectiveTransform& transform, const std::optional<Clip>& clip,
                        const PixelRect& within)
{
    if (source.isEmpty() || within.isEmpty())
        return {};
    // Perspective edges are covered to first order; a pixel of slack keeps their fringe.
    PixelRect covered = mappedBounds(toRect(source), transform, transform.isAffine() ? 0 : 1, within);
    if (clip)
        covered = covered.intersected(mappedBounds(clip->rect, ProjectiveTransform::affine(clip->placement), 0, within));
    return covered;
}

PixelRect sourceFootprint(const PixelRect& source, const ProjectiveTransform& transform, const PixelRect& target)
{
    const auto inverse = transform.inverted();
    if (source.isEmpty() || target.isEmpty() || !transform.isAffine() || !inverse)
        return source;
    const auto factors = shrinkFactors(*inverse, target);
    if (factors[0] > 1 || factors[1] > 1)
        return source;
    // Every target pixel's bilinear neighbours and the edge test of its area (a pixel and a half
    // of the target around it) stay inside.
    const auto g = gradients(*inverse, target.x + 0.5, target.y + 0.5);
    const double reach = 1.5 * std::max(g[0], g[1]) + 2;
    if (!std::isfinite(reach))
        return source;
    return mappedBounds(toRect(target), *inverse, int(std::ceil(reach)), source);
}

FrameImage resample(const FrameImage& source, const ProjectiveTransform& transform, const PixelRect& target,
                    const std::optional<Clip>& clip)
{
    if (target.isEmpty())
        return {};
    const auto inverse = transform.inverted();
    const auto clipInverse = clip ? ProjectiveTransform::affine(clip->placement).inverted() : std::nullopt;
    const PixelRect covered = coveredExtent(source.extent(), transform, clip, target);
    if (source.isNull() || !inverse || (clip && !clipInverse) || covered.isEmpty())
        return FrameImage(target);

    // Target to source pixel coordinates with the source's corner at 0.
    Region region{inverse->concatenating(Geometry::AffineTransform::translation(-source.extent().x, -source.extent().y)),
                  double(source.width()), double(source.height())};
    cv::Mat pixels = source.mat();
    const auto factors = shrinkFactors(region.fromTarget, covered);
    if (factors[0] > 1 || factors[1] > 1) {
        const int width = std::max(1, int(std::lround(source.width() / factors[0])));
        const int height = std::max(1, int(std::lround(source.height() / factors[1])));
        cv::resize(source.mat(), pixels, cv::Size(width, height), 0, 0, cv::INTER_AREA);
        region.fromTarget = region.fromTarget.concatenating(
            Geometry::AffineTransform::scale(double(width) / source.width(), double(height) / source.height()));
        region.width = width;
        region.height = height;
    }
    std::optional<Region> clipRegion;
    if (clip) {
        clipRegion = Region{clipInverse->concatenating(Geometry::AffineTransform::translation(-clip->rect.minX(), -clip->rect.minY())),
                            clip->rect.size.width, clip->rect.size.height};
    }

    FrameImage output = FrameImage::uninitialized(target);
    cv::Mat& out = output.mutableMat();
    const bool projective = !region.fromTarget.isAffine();
    const double x0 = target.x + 0.5;
    const int begin = covered.x - target.x, end = covered.maxX() - target.x;
    PixelPass::forRows(target.height, target.width, [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            Rgba* line = out.ptr<Rgba>(row);
            const int y = target.y + row;
            if (y < covered.y || y >= covered.maxY()) {
                std::memset(static_cast<void*>(line), 0, sizeof(Rgba) * std::size_t(target.width));
                continue;
            }
            if (projective)
                drawRow<true>(pixels, region, clipRegion, y + 0.5, x0, target.width, begin, end, line);
            else
                drawRow<false>(pixels, region, clipRegion, y + 0.5, x0, target.width, begin, end, line);
        }
    });
    return output;
}

FrameImage shrunk(const FrameImage& frame, double edge)
{
    if (frame.isNull())
        return frame;
    const double factor = std::min(edge / std::max(frame.width(), frame.height()), 1.0);
    if (factor >= 1)
        return frame;
    const int width = std::max(1, int(std::lround(frame.width() * factor)));
    const int height = std::max(1, int(std::lround(frame.height() * factor)));
    // Each axis maps onto whole pixels, so no partly covered edge is left.
    const Geometry::AffineTransform placement =
        Geometry::AffineTransform::translation(-frame.extent().x, -frame.extent().y)
            .concatenating(Geometry::AffineTransform::scale(double(width) / frame.width(),
                                                            double(height) / frame.height()));
    return resample(frame, ProjectiveTransform::affine(placement), PixelRect{0, 0, width, height});
}

} // namespace FrameResample
