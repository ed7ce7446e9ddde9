/*
 * Builds text treatments by combining a filtered copy of the text layer with the original.
 * render() crops its result to the input's extent, so the caller must leave clear margin around
 * the text beforehand. spread() says how much, using the same radius and sigma helpers; its
 * figures and the effects in render() have to change together.
 */
#include "VideoTextTreatmentRenderer.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/Compositing.h"
#include "platform/image/SpatialFilters.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace VideoTextTreatmentRenderer {

namespace {

double outlineRadius(double k)
{
    return std::max(3 * k, 0.6);
}

double neonSigma(double k)
{
    return std::max(7 * k, 0.6);
}

// Every channel's largest value within a disc of the radius.
FrameImage dilated(const FrameImage& image, double radius)
{
    const int reach = static_cast<int>(std::floor(radius));
    // Below radius 1 the disc would hold only the pixel itself, so the image is returned as it is.
    if (reach < 1)
        return image;
    // The disc is tested against the unrounded radius: radius 1 marks a cross of five pixels, 1.5
    // all nine of the same 3 × 3 square.
    cv::Mat disc = cv::Mat::zeros(2 * reach + 1, 2 * reach + 1, CV_8U);
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x)
            if (x * x + y * y <= radius * radius)
                disc.at<uchar>(y + reach, x + reach) = 1;
    // cv::dilate keeps the size of its input, so the image is first padded with clear pixels to
    // grow into, and the extent is widened by the same amount to match.
    const PixelRect extent = image.extent().outset(reach);
    cv::Mat padded;
    cv::copyMakeBorder(image.mat(), padded, reach, reach, reach, reach, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    cv::Mat out;
    cv::dilate(padded, out, disc);
    return FrameImage::fromMat(out, extent);
}

// The image moved by a fraction of a pixel as well, sampled bilinearly.
FrameImage moved(const FrameImage& image, double dx, double dy)
{
    // The additional pixel leaves room for bilinear sampling to spread an edge: a move of 2.5 pads
    // by 4.
    const int pad = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))) + 1;
    const PixelRect extent = image.extent().outset(pad);
    cv::Mat padded;
    cv::copyMakeBorder(image.mat(), padded, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    // Rows run upwards, so moving by dy in image space moves the rows by dy.
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
    cv::Mat out;
    cv::warpAffine(padded, out, shift, padded.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return FrameImage::fromMat(out, extent);
}

} // namespace

int spread(VideoTextTreatment treatment, double k)
{
    // At k = 2 the outline radius is 6 and the spread 7; at k = 1 the offset spread is 5 + 2 = 7.
    // The added pixels cover soft edges and fractional moves.
    switch (treatment) {
    case VideoTextTreatment::outline: return static_cast<int>(std::ceil(outlineRadius(k))) + 1;
    case VideoTextTreatment::neon: return SpatialFilters::gaussianPadding(neonSigma(k)) + 1;
    case VideoTextTreatment::offset: return static_cast<int>(std::ceil(5 * k)) + 2;
    }
    return 0;
}

FrameImage render(VideoTextTreatment treatment, const FrameImage& image, double k)
{
    if (image.isNull())
        return image;
    FrameImage result;
    switch (treatment) {
    case VideoTextTreatment::outline:
        result = Compositing::sourceOut(dilated(image, outlineRadius(k)), image);
        break;
    case VideoTextTreatment::neon: {
        ColorFilters::ColorMatrix glow;
        // Output alpha becomes 0.28 of the blurred alpha alone, so 0.5 turns into 0.14; the colour
        // rows keep their defaults.
        std::fill(std::begin(glow.alpha), std::end(glow.alpha), 0.0f);
        glow.alpha[3] = 0.28f;
        result = Compositing::composite(Compositing::BlendFunction::sourceOver, image,
                                        ColorFilters::colorMatrix(SpatialFilters::gaussianBlur(image, neonSigma(k)), glow));
        break;
    }
    case VideoTextTreatment::offset: {
        ColorFilters::ColorMatrix solid;
        const float colour[3] = {0.94f, 0.15f, 0.55f};
        float* rows[3] = {solid.red, solid.green, solid.blue};
        // Each colour row drops the input colours and weighs alpha only, so text of any colour
        // gives a shape in the same solid colour.
        for (int i = 0; i < 3; ++i) {
            std::fill(rows[i], rows[i] + 4, 0.0f);
            rows[i][3] = colour[i];
        }
        result = Compositing::composite(Compositing::BlendFunction::sourceOver, image,
                                        moved(ColorFilters::colorMatrix(image, solid), 5 * k, -5 * k));
        break;
    }
    }
    // The helpers widen the extent; cropping restores the one the caller passed in.
    return result.cropped(image.extent());
}

} // namespace VideoTextTreatmentRenderer
