/*
 * Averages the near-grey pixels of a shrunken copy of one frame and turns that average into three
 * channel gains. analyze drives the work: analysisPixels supplies the reduced image, isNeutral
 * picks pixels from it, and luminance serves both the brightness limits and the level the gains
 * aim for. A frame that can't be judged raises VideoEffectError instead of yielding a weak result.
 * Nothing is kept between calls.
 */
#include "AutoWhiteBalance.h"

#include "model/VideoEffectError.h"

#include "base/Numeric.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace AutoWhiteBalance {

namespace {

// The longest side the analysis reads.
constexpr int analysisSide = 64;
constexpr int smallestSide = 8;
constexpr int fewestNeutralPixels = 32;
constexpr double smallestCoverage = 0.12;
constexpr double fullConfidenceCoverage = 0.7;

double luminance(double r, double g, double b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// Whether the unpremultiplied linear colour looks like a grey or white tone.
bool isNeutral(double r, double g, double b)
{
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return false;
    const double smallest = std::min({r, g, b}), largest = std::max({r, g, b});
    const double y = luminance(r, g, b);
    // The first test also keeps the division away from zero. The ratio limit leaves room for a
    // cast: 0.5, 0.4, 0.25 has a ratio of 2 and passes, while 0.6, 0.4, 0.2 has 3 and fails.
    return smallest > 0.015 && largest < 0.97 && y > 0.035 && y < 0.85 && largest / smallest <= 2.5;
}

// The image moved to the origin and reduced so that its longer side is at most analysisSide.
cv::Mat analysisPixels(const FrameImage& image)
{
    const int w = image.width(), h = image.height();
    // Capped at 1 so small frames are never enlarged; 1920 × 1080 becomes 64 × 36.
    const double scale = std::min(static_cast<double>(analysisSide) / std::max(w, h), 1.0);
    // A very thin frame could round to zero on its short side, so each side keeps at least one
    // pixel.
    const int width = std::max(1, static_cast<int>(Numeric::roundHalfAwayFromZero(w * scale)));
    const int height = std::max(1, static_cast<int>(Numeric::roundHalfAwayFromZero(h * scale)));
    if (width == w && height == h)
        return image.mat();
    cv::Mat reduced;
    cv::resize(image.mat(), reduced, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    return reduced;
}

} // namespace

AutoWhiteBalanceResult analyze(const FrameImage& image)
{
    if (image.isNull() || image.width() < smallestSide || image.height() < smallestSide)
        throw VideoEffectError(QStringLiteral("Choose a readable video frame for automatic white balance."));

    const cv::Mat pixels = analysisPixels(image);
    int count = 0;
    double sumRed = 0, sumGreen = 0, sumBlue = 0;
    for (int row = 0; row < pixels.rows; ++row) {
        const Rgba* line = pixels.ptr<Rgba>(row);
        for (int column = 0; column < pixels.cols; ++column) {
            const Rgba p = line[column];
            if (!std::isfinite(p.a) || !(p.a >= 0.9f))
                continue;
            // Colours are stored multiplied by alpha; the alpha test above also keeps this divisor
            // well above zero.
            const double r = p.r / static_cast<double>(p.a), g = p.g / static_cast<double>(p.a),
                         b = p.b / static_cast<double>(p.a);
            if (!isNeutral(r, g, b))
                continue;
            ++count;
            sumRed += r;
            sumGreen += g;
            sumBlue += b;
        }
    }

    const double analysed = static_cast<double>(pixels.rows) * pixels.cols;
    const double coverage = analysed > 0 ? count / analysed : 0;
    // The count limit governs tiny frames and the share governs larger ones: 8 × 8 needs 32 of 64
    // pixels, 64 × 36 needs 277 of 2304.
    if (analysed == 0 || count < fewestNeutralPixels || coverage < smallestCoverage)
        throw VideoEffectError(QStringLiteral("This frame has too few neutral-looking tones. Try a frame with a gray or "
                                              "white object, or adjust the wheels manually."));

    const double meanRed = sumRed / count, meanGreen = sumGreen / count, meanBlue = sumBlue / count;
    const double level = luminance(meanRed, meanGreen, meanBlue);
    // Each mean is above 0.015 because isNeutral passed every summed pixel. Means of 0.5, 0.4,
    // 0.25 have level 0.41 and give gains of about 0.82, 1.03, 1.64.
    double gains[3] = {level / meanRed, level / meanGreen, level / meanBlue};
    for (double& gain : gains) {
        if (!std::isfinite(gain) || gain < 0.5 || gain > 2)
            throw VideoEffectError(QStringLiteral("The estimated color cast is too strong to correct reliably. Choose a "
                                                  "neutral frame or adjust white balance manually."));
        if (std::abs(gain - 1) < 0.005)
            gain = 1;
    }

    AutoWhiteBalanceResult result;
    result.correction = VideoWhiteBalanceCorrection{gains[0], gains[1], gains[2]};
    result.correction.validated();
    // Coverage of 0.35 gives 0.5.
    result.confidence = std::min(coverage / fullConfidenceCoverage, 1.0);
    result.sampleCount = count;
    result.message = result.correction.isActive()
        ? QStringLiteral("Estimated from neutral-looking tones. Check skin tones; this correction stays fixed throughout "
                         "the clip.")
        : QStringLiteral("This frame already looks neutral. White balance stays unchanged.");
    return result;
}

} // namespace AutoWhiteBalance
