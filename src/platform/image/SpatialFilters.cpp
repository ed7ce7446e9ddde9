#include "SpatialFilters.h"

#include "platform/image/ColorMath.h"
#include "platform/image/PixelPass.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SpatialFilters {

namespace {

constexpr double exactKernelLimit = 3.0;
constexpr double sharpenRadius = 1.69;

// Runs a neighbourhood filter over horizontal bands of the image in parallel. Each band reads the
// rows around it from the whole source (OpenCV looks beyond a region of interest for its borders).
template <typename F>
void filterInBands(const cv::Mat& source, cv::Mat& target, F filter)
{
    PixelPass::forRows(source.rows, source.cols, [&](int begin, int end) {
        cv::Mat in = source.rowRange(begin, end);
        cv::Mat out = target.rowRange(begin, end);
        filter(in, out);
    });
}

// Widths of three box filters approximating a Gaussian (odd widths, variance nearest sigma²).
std::vector<int> boxWidths(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::vector<int> widths;
    for (int i = 0; i < passes; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

} // namespace

int gaussianPadding(double sigma)
{
    return static_cast<int>(std::ceil(3 * sigma));
}

namespace {

// Blurs a matrix whose border is at least `reach(sigma)` pixels wide; the border rows and columns
// of the result are not meaningful.
cv::Mat blurPadded(const cv::Mat& padded, double sigma)
{
    cv::Mat result(padded.size(), padded.type());
    if (sigma <= exactKernelLimit) {
        const int pad = gaussianPadding(sigma);
        const cv::Size kernel(2 * pad + 1, 2 * pad + 1);
        filterInBands(padded, result, [&](const cv::Mat& in, cv::Mat& out) {
            cv::GaussianBlur(in, out, kernel, sigma, sigma, cv::BORDER_CONSTANT);
        });
        return result;
    }
    cv::Mat source = padded;
    for (int width : boxWidths(sigma)) {
        const cv::Size kernel(width, width);
        filterInBands(source, result, [&](const cv::Mat& in, cv::Mat& out) {
            cv::boxFilter(in, out, -1, kernel, cv::Point(-1, -1), true, cv::BORDER_CONSTANT);
        });
        std::swap(source, result);
    }
    return source;
}

// How far blurPadded reads from a pixel.
int reach(double sigma)
{
    if (sigma <= exactKernelLimit)
        return gaussianPadding(sigma);
    int total = 0;
    for (int width : boxWidths(sigma))
        total += width / 2;
    return std::max(total, gaussianPadding(sigma));
}

} // namespace

FrameImage gaussianBlur(const FrameImage& image, double sigma)
{
    if (!(sigma > 0) || image.isNull())
        return image;
    const int pad = gaussianPadding(sigma);
    cv::Mat padded;
    cv::copyMakeBorder(image.mat(), padded, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return FrameImage::fromMat(blurPadded(padded, sigma), image.extent().outset(pad));
}

cv::Mat gaussianBlurClamped(const cv::Mat& pixels, double sigma)
{
    if (!(sigma > 0) || pixels.empty())
        return pixels;
    const int pad = reach(sigma);
    cv::Mat padded;
    cv::copyMakeBorder(pixels, padded, pad, pad, pad, pad, cv::BORDER_REPLICATE);
    return blurPadded(padded, sigma)(cv::Rect(pad, pad, pixels.cols, pixels.rows)).clone();
}

FrameImage sharpenLuminance(FrameImage image, double sharpness)
{
    if (sharpness == 0 || image.isNull())
        return image;
    const PixelRect extent = image.extent();
    cv::Mat luminance(extent.height, extent.width, CV_32F);
    PixelPass::forRows(extent.height, extent.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const Rgba* in = image.row(row);
            float* out = luminance.ptr<float>(row);
            for (int column = 0; column < extent.width; ++column)
                out[column] = ColorMath::luma(Rgb{in[column].r, in[column].g, in[column].b});
        }
    });
    const int pad = gaussianPadding(sharpenRadius);
    cv::Mat blurred(luminance.size(), CV_32F);
    filterInBands(luminance, blurred, [&](const cv::Mat& in, cv::Mat& out) {
        cv::GaussianBlur(in, out, cv::Size(2 * pad + 1, 2 * pad + 1), sharpenRadius, sharpenRadius, cv::BORDER_REPLICATE);
    });
    const float amount = static_cast<float>(sharpness);
    return PixelPass::mapPositioned(std::move(image), [&](Rgba p, int x, int y) {
        const int row = y - extent.y, column = x - extent.x;
        // Scaled by alpha so the result stays a valid premultiplied colour.
        const float detail = amount * p.a * (luminance.ptr<float>(row)[column] - blurred.ptr<float>(row)[column]);
        return Rgba{p.r + detail, p.g + detail, p.b + detail, p.a};
    });
}

} // namespace SpatialFilters
