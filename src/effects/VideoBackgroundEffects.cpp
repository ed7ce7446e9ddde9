/*
 * Removes backgrounds in two ways: by keying on a colour, pixel by pixel, and by multiplying the
 * frame with a mask of the people in it. A mask request shrinks the frame to analysis size, hands
 * it to the segmenter, stretches the answer back over the frame and returns it as a grey image,
 * which the cutout then multiplies in. Both entry points to the mask share one process-wide
 * processor, whose lock is held from before the shrink until the mask is done. Settings and sizes
 * out of range throw VideoEffectError before pixel work starts.
 */
#include "VideoBackgroundEffects.h"

#include "model/VideoEffectError.h"

#include "platform/image/ColorMath.h"
#include "platform/image/ImageConversion.h"
#include "platform/image/PixelPass.h"
#include "platform/vision/ModelPersonSegmenter.h"
#include "platform/vision/VisionError.h"

#include <opencv2/imgproc.hpp>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace VideoBackgroundEffects {

namespace {

constexpr double largestPersonFrame = 8192;

// Bounds are inclusive; NaN and infinities fail, so callers reject them with the same error as
// out-of-range values.
bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// One segmentation at a time in the process; the segmenter is made on first use.
class PersonProcessor {
public:
    FrameImage mask(const FrameImage& image, Geometry::Size size);

    void setSegmenter(std::shared_ptr<PersonSegmenter> segmenter)
    {
        const std::lock_guard guard(m_lock);
        m_segmenter = std::move(segmenter);
    }

private:
    // Guards m_segmenter and is held for nearly all of mask(), so the segmenter can't be swapped
    // halfway through a segmentation.
    std::mutex m_lock;
    std::shared_ptr<PersonSegmenter> m_segmenter;
};

PersonProcessor& personProcessor()
{
    static PersonProcessor processor;
    return processor;
}

// The frame's rectangle (0, 0, w, h) scaled to `target`, as 8-bit premultiplied RGBA in sRGB, top
// row first. Content outside the frame's extent counts as clear.
QImage analysisPicture(const FrameImage& image, const PixelRect& frame, cv::Size target)
{
    FrameImage scaled(PixelRect{0, 0, target.width, target.height});
    const FrameImage content = image.cropped(frame);
    if (!content.isNull()) {
        const double fx = static_cast<double>(target.width) / frame.width;
        const double fy = static_cast<double>(target.height) / frame.height;
        const cv::Rect canvas(0, 0, target.width, target.height);
        // Both edges are scaled and rounded, not the width, so neighbouring areas meet without
        // gaps. In a 1920-wide frame shrunk to 1024, content from 100 to 1500 lands on 53 to 800.
        const int x0 = static_cast<int>(std::lround(content.extent().x * fx));
        const int y0 = static_cast<int>(std::lround(content.extent().y * fy));
        // Thin content could round to nothing, and resize needs a non-empty size, so it keeps at
        // least one pixel.
        const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(content.extent().maxX() * fx)));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(content.extent().maxY() * fy)));
        const cv::Rect placed(x0, y0, x1 - x0, y1 - y0);
        cv::Mat pixels;
        if (placed.size() == cv::Size(content.width(), content.height()))
            pixels = content.mat();
        else {
            // Area averaging only where linear sampling would skip pixels: it costs a third of
            // a 1080p frame's budget for a shrink by less than half.
            const bool strong = placed.width * 2 < content.width() || placed.height * 2 < content.height();
            cv::resize(content.mat(), pixels, placed.size(), 0, 0, strong ? cv::INTER_AREA : cv::INTER_LINEAR);
        }
        // That minimum can push content past the edge: column 4095 of a 4096-wide frame lands on
        // 1024, outside a 1024-wide canvas, and is dropped.
        const cv::Rect kept = placed & canvas;
        if (!kept.empty())
            pixels(kept - placed.tl()).copyTo(scaled.mutableMat()(kept));
    }
    const QImage picture = ImageConversion::toQImage(scaled);
    if (picture.isNull())
        return {};
    return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

FrameImage PersonProcessor::mask(const FrameImage& image, Geometry::Size size)
{
    if (!within(size.width, 1, largestPersonFrame) || !within(size.height, 1, largestPersonFrame))
        throw VideoEffectError(QStringLiteral("The person-cutout frame has an unsupported size."));

    const std::lock_guard guard(m_lock);
    const PixelRect frame{0, 0, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))};
    // Caps the longer side and doesn't enlarge small frames: 1920 x 1080 with a cap of 1024 gives
    // a scale of 0.533 and a 1024 x 576 picture.
    const double scale = std::min(PersonSegmenter::maximumSide / std::max(size.width, size.height), 1.0);
    const auto side = [](double value) {
        return std::clamp(static_cast<int>(std::lround(value)), 1, PersonSegmenter::maximumSide);
    };
    const cv::Size target(side(size.width * scale), side(size.height * scale));

    const QImage picture = analysisPicture(image, frame, target);
    if (picture.isNull())
        throw VideoEffectError(QStringLiteral("Could not prepare this frame for person cutout."));
    // Wraps the picture's memory without copying, so picture has to outlive rgba; the row stride
    // is passed since rows may be padded.
    const cv::Mat rgba(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                       static_cast<size_t>(picture.bytesPerLine()));

    if (!m_segmenter)
        m_segmenter = std::make_shared<ModelPersonSegmenter>();
    cv::Mat found;
    try {
        found = m_segmenter->segment(rgba);
    } catch (const VisionError& error) {
        throw VideoEffectError(QStringLiteral("Person cutout could not run on this computer: ") + error.message()
                               + QStringLiteral(". Bypass this effect to continue."));
    }
    if (found.empty() || found.type() != CV_8UC1)
        throw VideoEffectError(QStringLiteral("Person cutout returned no mask. Bypass this effect to continue."));

    // Scaled to the frame per axis; the mask's values are used as they are, without colour management.
    cv::Mat scaled;
    if (found.cols == frame.width && found.rows == frame.height)
        scaled = found;
    else
        cv::resize(found, scaled, cv::Size(frame.width, frame.height), 0, 0, cv::INTER_LINEAR);
    FrameImage mask = FrameImage::uninitialized(frame);
    cv::Mat& pixels = mask.mutableMat();
    PixelPass::forRows(frame.height, frame.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            // The segmenter's rows run top first and the frame image's bottom first, so rows are
            // read in reverse.
            const uchar* in = scaled.ptr<uchar>(frame.height - 1 - row);
            Rgba* out = pixels.ptr<Rgba>(row);
            for (int column = 0; column < frame.width; ++column) {
                const float value = in[column] / 255.0f;
                out[column] = Rgba{value, value, value, 1};
            }
        }
    });
    return mask;
}

} // namespace

FrameImage chromaKey(FrameImage image, VideoChromaKeyColor color, double tolerance, double softness, double spill)
{
    if (!within(tolerance, 0, 1) || !within(softness, 0.01, 0.5) || !within(spill, 0, 1))
        throw VideoEffectError(QStringLiteral("Check the green-screen settings."));
    const bool blue = color == VideoChromaKeyColor::blue;
    const float keyTolerance = static_cast<float>(tolerance);
    const float edge = static_cast<float>(softness);
    const float spillAmount = static_cast<float>(spill);

    return PixelPass::mapPremultiplied(std::move(image), [=](Rgba p) {
        // Clear pixels have no colour to recover, and skipping them avoids dividing by zero.
        if (!(p.a > 0))
            return Rgba{};
        const float inverse = 1 / p.a;
        Rgb c{p.r * inverse, p.g * inverse, p.b * inverse};
        const float largest = std::max({c.r, c.g, c.b});
        // The floor keeps black from dividing by zero; black stays (0, 0, 0), at distance 1 from
        // either key.
        const Rgb n = c * (1 / std::max(largest, 0.0001f));
        const Rgb target = blue ? Rgb{0, 0, 1} : Rgb{0, 1, 0};
        const Rgb offset = n - target;
        const float distance = std::sqrt(offset.r * offset.r + offset.g * offset.g + offset.b * offset.b);
        // Matte 0 removes the pixel and 1 keeps it. With tolerance 0.3 and softness 0.1 the ramp
        // runs from 0.2 to 0.4, so a colour (0.2, 0.8, 0.2), at distance 0.35 from green, keeps
        // about 0.86.
        const float matte = ColorMath::smoothstep(std::max(0.0f, keyTolerance - edge), keyTolerance + edge, distance);

        const float selected = blue ? c.b : c.g;
        const float other = blue ? std::max(c.r, c.g) : std::max(c.r, c.b);
        const float excess = std::max(0.0f, selected - other);
        // Spill removal is full up to the tolerance and fades out at tolerance + softness + 0.7.
        // At spill 1 that same colour has an excess of 0.6, and its green falls from 0.8 to about
        // 0.21.
        const float correction = excess * spillAmount
            * (1 - ColorMath::smoothstep(keyTolerance, keyTolerance + edge + 0.7f, distance));
        (blue ? c.b : c.g) -= correction;

        // The colour was unpremultiplied above, so it is multiplied by the new alpha, not the old
        // one.
        const float alpha = p.a * matte;
        return Rgba{c.r * alpha, c.g * alpha, c.b * alpha, alpha};
    });
}

FrameImage personMask(const FrameImage& image, Geometry::Size size)
{
    return personProcessor().mask(image, size);
}

FrameImage personCutout(FrameImage image, Geometry::Size size)
{
    FrameImage mask = personMask(image, size);
    const FrameImage content = image.cropped(mask.extent());
    // Where the mask is white the frame shows; where it is black the result is clear.
    return PixelPass::mapRows(std::move(mask), [&](const Rgba* in, Rgba* out, int width, int, int y) {
        const PixelRect& kept = content.extent();
        const bool rowInside = !content.isNull() && y >= kept.y && y < kept.maxY();
        const Rgba* source = rowInside ? content.row(y - kept.y) : nullptr;
        for (int column = 0; column < width; ++column) {
            const float m = in[column].r;
            const bool inside = source && column >= kept.x && column < kept.maxX();
            // Mask pixels outside the content have no source pixel and come out clear.
            const Rgba p = inside ? source[column - kept.x] : Rgba{};
            out[column] = Rgba{p.r * m, p.g * m, p.b * m, p.a * m};
        }
    });
}

void setPersonSegmenter(std::shared_ptr<PersonSegmenter> segmenter)
{
    personProcessor().setSegmenter(std::move(segmenter));
}

} // namespace VideoBackgroundEffects
