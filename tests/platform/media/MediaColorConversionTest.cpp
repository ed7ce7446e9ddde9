/*
 * Checks how tagged video frames are brought into BT.709, against references from zimg and from
 * formulas written out here. The helpers encode known BT.709 colours into a frame of a given tag
 * set, adopt it as a MediaVideoFrame and read the picture back as encoded values, which the tests
 * compare by CIEDE2000 or by code value. Other tests hold the conversion's own paths against each
 * other: the table against the direct computation, many pixels at once against one, and planes and
 * pixel buffers against the general image. The tests pick entries of tagSets by index, so its
 * order is part of their meaning.
 */
#include "platform/image/FramePlanes.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaColorConversion.h"
#include "platform/media/MediaPixelBuffer.h"
#include "platform/media/MediaVideoFrame.h"

#include "support/ColorDifference.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <zimg.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// av_frame_free takes the address of the pointer and sets it to null; here that is the by-value
// parameter, so the unique_ptr's own pointer isn't touched. Freeing the frame also drops its
// references to the pixel buffers.
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FrameDeleter>;

using Rgb = std::array<float, 3>;

// A set of colour tags, as FFmpeg and zimg name them.
struct TagSet {
    const char* name;
    AVColorPrimaries primaries;
    AVColorTransferCharacteristic transfer;
    AVColorSpace matrix;
    AVColorRange range;
    zimg_color_primaries_e zimgPrimaries;
    zimg_transfer_characteristics_e zimgTransfer;
    zimg_matrix_coefficients_e zimgMatrix;
    // Bounds of the CIEDE2000 from the BT.709 colours they were made from, at 8 and 10 bits: mean, largest.
    std::array<double, 2> bound8;
    std::array<double, 2> bound10;
};

// Entries 0 (BT.709), 4 (HLG), 5 (PQ) and 6 (P3) are used by index further down, so new sets
// belong at the end. In BT.601 SD, FFmpeg's SMPTE 170M matrix and zimg's BT.470 BG matrix are two
// names for the same coefficients.
const TagSet tagSets[] = {
    {"BT.709", AVCOL_PRI_BT709, AVCOL_TRC_BT709, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, ZIMG_PRIMARIES_BT709,
     ZIMG_TRANSFER_BT709, ZIMG_MATRIX_BT709, {0.3, 1.0}, {0.1, 0.4}},
    {"BT.601 SD", AVCOL_PRI_SMPTE170M, AVCOL_TRC_SMPTE170M, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG,
     ZIMG_PRIMARIES_ST170_M, ZIMG_TRANSFER_BT601, ZIMG_MATRIX_BT470_BG, {0.3, 1.0}, {0.1, 0.4}},
    {"sRGB full range", AVCOL_PRI_BT709, AVCOL_TRC_IEC61966_2_1, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG,
     ZIMG_PRIMARIES_BT709, ZIMG_TRANSFER_IEC_61966_2_1, ZIMG_MATRIX_BT709, {0.3, 1.0}, {0.1, 0.4}},
    {"BT.2020 SDR", AVCOL_PRI_BT2020, AVCOL_TRC_BT2020_10, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG,
     ZIMG_PRIMARIES_BT2020, ZIMG_TRANSFER_BT2020_10, ZIMG_MATRIX_BT2020_NCL, {0.3, 1.0}, {0.1, 0.4}},
    {"HLG", AVCOL_PRI_BT2020, AVCOL_TRC_ARIB_STD_B67, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, ZIMG_PRIMARIES_BT2020,
     ZIMG_TRANSFER_ARIB_B67, ZIMG_MATRIX_BT2020_NCL, {0.3, 1.0}, {0.1, 0.4}},
    {"PQ", AVCOL_PRI_BT2020, AVCOL_TRC_SMPTE2084, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, ZIMG_PRIMARIES_BT2020,
     ZIMG_TRANSFER_ST2084, ZIMG_MATRIX_BT2020_NCL, {0.6, 3.0}, {0.15, 0.4}},
    {"P3", AVCOL_PRI_SMPTE432, AVCOL_TRC_IEC61966_2_1, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, ZIMG_PRIMARIES_ST432_1,
     ZIMG_TRANSFER_IEC_61966_2_1, ZIMG_MATRIX_BT709, {0.3, 1.0}, {0.1, 0.4}},
};

// Memory from std::aligned_alloc has to be released with std::free, not with delete.
struct Aligned {
    void operator()(void* p) const { std::free(p); }
};

// zimg's conversion of `count` pixels of three planes, for the reference values.
void zimgRun(const zimg_image_format& from, const zimg_image_format& to, const void* const in[3], size_t inBytes,
             void* const out[3], size_t outBytes)
{
    // The defaults fill in every parameter before single ones are changed, and the version tells
    // zimg which layout the struct has.
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    // Linear 1.0 stands for 203 cd/m², so PQ's code for 203 cd/m² and SDR white meet. With another
    // value the HLG and PQ references would come out brighter or darker than the conversion under
    // test.
    params.nominal_peak_luminance = 203;
    zimg_filter_graph* graph = zimg_filter_graph_build(&from, &to, &params);
    // ASSERT returns from the function it stands in, which is why this helper is void and hands
    // its results out through `out`. The callers still run on after a failure, with the zeros
    // their buffers were resized to.
    ASSERT_NE(graph, nullptr);
    size_t tmpSize = 0;
    zimg_filter_graph_get_tmp_size(graph, &tmpSize);
    // aligned_alloc wants a size that is a multiple of the alignment. This rounds up to 64 and
    // adds one more block: 0 bytes give 64, 1 gives 128, 65 give 192, so the size is never zero
    // even if the graph needs no scratch memory.
    const auto aligned = [](size_t bytes) {
        return std::unique_ptr<void, Aligned>(std::aligned_alloc(64, (bytes + 127) / 64 * 64));
    };
    const auto tmp = aligned(tmpSize);
    std::array<std::unique_ptr<void, Aligned>, 3> source, target;
    zimg_image_buffer_const src{};
    zimg_image_buffer dst{};
    src.version = dst.version = ZIMG_API_VERSION;
    // zimg needs aligned planes, which the callers' vectors don't promise, so the samples go
    // through aligned copies. inBytes and outBytes are the size of one row, so both formats must
    // have a height of 1.
    for (int p = 0; p < 3; ++p) {
        source[size_t(p)] = aligned(inBytes);
        target[size_t(p)] = aligned(outBytes);
        std::memcpy(source[size_t(p)].get(), in[p], inBytes);
        // The stride is the row rounded up to 64 bytes, which the allocation covers.
        // ZIMG_BUFFER_MAX as the mask says that the buffer holds the whole plane, rather than a
        // ring of a few lines.
        src.plane[p] = {source[size_t(p)].get(), ptrdiff_t((inBytes + 63) / 64 * 64), ZIMG_BUFFER_MAX};
        dst.plane[p] = {target[size_t(p)].get(), ptrdiff_t((outBytes + 63) / 64 * 64), ZIMG_BUFFER_MAX};
    }
    ASSERT_EQ(zimg_filter_graph_process(graph, &src, &dst, tmp.get(), nullptr, nullptr, nullptr, nullptr),
              ZIMG_ERROR_SUCCESS);
    for (int p = 0; p < 3; ++p)
        std::memcpy(out[p], target[size_t(p)].get(), outBytes);
    zimg_filter_graph_free(graph);
}

// One row of float samples, so no rounding happens on the reference side. A caller that wants
// integer samples has to set pixel type, depth and range afterwards, as rgbFrame does.
zimg_image_format rgbFormat(unsigned count, zimg_transfer_characteristics_e transfer,
                            zimg_color_primaries_e primaries)
{
    zimg_image_format f;
    zimg_image_format_default(&f, ZIMG_API_VERSION);
    f.width = count;
    f.height = 1;
    f.pixel_type = ZIMG_PIXEL_FLOAT;
    f.color_family = ZIMG_COLOR_RGB;
    f.matrix_coefficients = ZIMG_MATRIX_RGB;
    f.transfer_characteristics = transfer;
    f.color_primaries = primaries;
    return f;
}

// BT.709 R'G'B' colours as one row of Y'CbCr 4:4:4 samples of `set` at `bits`, made by zimg.
OwnedFrame encodedFrame(const std::vector<Rgb>& colours, const TagSet& set, int bits)
{
    // zimg reads planes, so the interleaved colours are first split into one vector per channel,
    // in the order R, G, B.
    const unsigned count = unsigned(colours.size());
    std::array<std::vector<float>, 3> planes;
    for (int c = 0; c < 3; ++c)
        for (const Rgb& colour : colours)
            planes[size_t(c)].push_back(colour[size_t(c)]);
    const zimg_image_format from = rgbFormat(count, ZIMG_TRANSFER_BT709, ZIMG_PRIMARIES_BT709);
    zimg_image_format to;
    zimg_image_format_default(&to, ZIMG_API_VERSION);
    to.width = count;
    to.height = 1;
    // 10-bit samples lie in the low bits of 16-bit words; the depth tells zimg that 1023 and not
    // 65535 is the largest code.
    to.pixel_type = bits > 8 ? ZIMG_PIXEL_WORD : ZIMG_PIXEL_BYTE;
    to.depth = unsigned(bits);
    to.color_family = ZIMG_COLOR_YUV;
    to.matrix_coefficients = set.zimgMatrix;
    to.transfer_characteristics = set.zimgTransfer;
    to.color_primaries = set.zimgPrimaries;
    // The range must match the frame's color_range tag: at 8 bits, white is luma 255 in full range
    // and 235 in limited range.
    to.pixel_range = set.range == AVCOL_RANGE_JPEG ? ZIMG_RANGE_FULL : ZIMG_RANGE_LIMITED;
    const size_t sampleBytes = bits > 8 ? 2 : 1;
    std::array<std::vector<std::uint8_t>, 3> samples;
    for (auto& s : samples)
        s.resize(count * sampleBytes);
    const void* in[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    void* out[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
    zimgRun(from, to, in, count * sizeof(float), out, count * sampleBytes);

    // Format, width and height have to be set before av_frame_get_buffer, which sizes the planes
    // from them. The colour tags describe the samples without changing them.
    OwnedFrame frame(av_frame_alloc());
    frame->format = bits > 8 ? AV_PIX_FMT_YUV444P10LE : AV_PIX_FMT_YUV444P;
    frame->width = int(count);
    frame->height = 1;
    frame->colorspace = set.matrix;
    frame->color_range = set.range;
    frame->color_primaries = set.primaries;
    frame->color_trc = set.transfer;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // In 4:4:4 all three planes have the same size, and with a single row the line size plays no
    // part in the copy.
    for (int p = 0; p < 3; ++p)
        std::memcpy(frame->data[p], samples[size_t(p)].data(), samples[size_t(p)].size());
    return frame;
}

// The same colours as one row of R'G'B' of `set`: 8 bits as BGRA, the layout the frames carry,
// and 10 bits as planar GBR, which they are brought into BGRA from.
OwnedFrame rgbFrame(const std::vector<Rgb>& colours, const TagSet& set, int bits)
{
    const unsigned count = unsigned(colours.size());
    std::array<std::vector<float>, 3> planes;
    for (int c = 0; c < 3; ++c)
        for (const Rgb& colour : colours)
            planes[size_t(c)].push_back(colour[size_t(c)]);
    const zimg_image_format from = rgbFormat(count, ZIMG_TRANSFER_BT709, ZIMG_PRIMARIES_BT709);
    // The primaries and transfer are those of the set, but the matrix stays RGB, so set.matrix and
    // set.range have no influence on these frames.
    zimg_image_format to = rgbFormat(count, set.zimgTransfer, set.zimgPrimaries);
    to.pixel_type = bits > 8 ? ZIMG_PIXEL_WORD : ZIMG_PIXEL_BYTE;
    to.depth = unsigned(bits);
    // RGB samples span all codes, 0 to 255 or 0 to 1023, in agreement with the JPEG range tagged
    // below.
    to.pixel_range = ZIMG_RANGE_FULL;
    const size_t sampleBytes = bits > 8 ? 2 : 1;
    std::array<std::vector<std::uint8_t>, 3> samples; // R, G, B
    for (auto& s : samples)
        s.resize(count * sampleBytes);
    const void* in[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    void* out[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
    zimgRun(from, to, in, count * sizeof(float), out, count * sampleBytes);

    OwnedFrame frame(av_frame_alloc());
    frame->format = bits > 8 ? AV_PIX_FMT_GBRP10LE : AV_PIX_FMT_BGRA;
    frame->width = int(count);
    frame->height = 1;
    frame->colorspace = AVCOL_SPC_RGB;
    frame->color_range = AVCOL_RANGE_JPEG;
    frame->color_primaries = set.primaries;
    frame->color_trc = set.transfer;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // zimg's output order is R, G, B, so each layout needs its own reordering. Planar: plane 0
    // takes samples[1], plane 1 samples[2] and plane 2 samples[0].
    if (bits > 8) {
        // FFmpeg's planes of GBR: green, blue, red.
        const int order[3] = {1, 2, 0};
        for (int p = 0; p < 3; ++p)
            std::memcpy(frame->data[p], samples[size_t(order[p])].data(), samples[size_t(order[p])].size());
    } else {
        // In memory BGRA runs blue, green, red, alpha; alpha 255 makes each pixel opaque.
        for (unsigned x = 0; x < count; ++x) {
            std::uint8_t* pixel = frame->data[0] + 4 * x;
            pixel[0] = samples[2][x];
            pixel[1] = samples[1][x];
            pixel[2] = samples[0][x];
            pixel[3] = 255;
        }
    }
    return frame;
}

// The frame's pixels as encoded BT.709 values, as the general path converts them.
std::vector<Rgb> converted(OwnedFrame frame)
{
    const MediaVideoFrame adopted = MediaVideoFrame::adopt(frame.get(), MediaTime());
    const FrameImage image = adopted.toFrameImage();
    std::vector<Rgb> result;
    const Rgba* row = image.mat().ptr<Rgba>(0);
    for (int x = 0; x < image.extent().width; ++x)
        result.push_back({SrgbTransfer::toEncoded(row[x].r), SrgbTransfer::toEncoded(row[x].g),
                          SrgbTransfer::toEncoded(row[x].b)});
    return result;
}

// BT.709 colours below the roll-off and inside every set's gamut: greys, skin, sky, foliage and
// strong colours.
std::vector<Rgb> referenceColours()
{
    std::vector<Rgb> colours;
    // The greys run from 0.02 up to about 0.9; HlgAgreesWithZimg uses the same two limits to keep
    // out of the roll-off and away from the gamut's edge.
    for (float grey = 0.02f; grey <= 0.9f; grey += 0.04f)
        colours.push_back({grey, grey, grey});
    const std::vector<Rgb> others = {
        {0.85f, 0.62f, 0.5f}, {0.6f, 0.42f, 0.33f}, {0.35f, 0.55f, 0.85f}, {0.3f, 0.5f, 0.2f},
        {0.85f, 0.2f, 0.15f}, {0.2f, 0.75f, 0.2f},  {0.2f, 0.15f, 0.85f}, {0.85f, 0.8f, 0.2f},
        {0.2f, 0.7f, 0.75f},  {0.7f, 0.25f, 0.7f},  {0.08f, 0.08f, 0.3f}, {0.5f, 0.3f, 0.12f},
    };
    colours.insert(colours.end(), others.begin(), others.end());
    return colours;
}

// Each tag set, at 8 and 10 bits, in Y'CbCr and in RGB layouts: BT.709 colours brought into it by
// zimg come back as they were, within the set's quantisation (CIEDE2000). RGB pictures leave their
// conversion as 8-bit BGRA, which adds its own rounding.
TEST(MediaColorConversion, FramesOfEachTagSetComeBackInBt709)
{
    const std::vector<Rgb> colours = referenceColours();
    for (const bool rgb : {false, true}) {
        for (const TagSet& set : tagSets) {
            for (const int bits : {8, 10}) {
                SCOPED_TRACE(testing::Message() << set.name << " at " << bits << " bits" << (rgb ? ", RGB" : ""));
                const std::vector<Rgb> result =
                    converted(rgb ? rgbFrame(colours, set, bits) : encodedFrame(colours, set, bits));
                // The loop below indexes both vectors together, so a difference in length has to
                // end the test here.
                ASSERT_EQ(result.size(), colours.size());
                std::vector<double> differences;
                for (size_t i = 0; i < colours.size(); ++i)
                    differences.push_back(ColorDifference::deltaE2000(
                        ColorDifference::labOfEncoded(result[i][0], result[i][1], result[i][2]),
                        ColorDifference::labOfEncoded(colours[i][0], colours[i][1], colours[i][2])));
                const ColorDifference::Difference d = ColorDifference::summary(differences);
                std::printf("%s at %d bits%s: mean dE00 %.2f, largest %.2f\n", set.name, bits, rgb ? ", RGB" : "",
                            d.mean, d.worst);
                // An RGB frame ends at 8 bits whatever it started from. PQ at 10 bits may thus
                // differ by 0.4 at most in Y'CbCr, but by 3.0 in RGB.
                const std::array<double, 2>& bound = bits > 8 && !rgb ? set.bound10 : set.bound8;
                EXPECT_LE(d.mean, bound[0]);
                EXPECT_LE(d.worst, bound[1]);
            }
        }
    }
}

// Frames without primaries and transfer tags keep today's reading: as BT.709, unchanged.
TEST(MediaColorConversion, UntaggedFramesReadAsBt709)
{
    EXPECT_FALSE(MediaColorConversion::isNeeded(MediaColorTags{}));
    const std::vector<Rgb> colours = referenceColours();
    for (const int bits : {8, 10}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        OwnedFrame tagged = encodedFrame(colours, tagSets[0], bits);
        // The clone is a second AVFrame that refers to the same pixel buffers, so the two differ
        // in nothing but primaries and transfer; matrix and range stay tagged. That is why the
        // results are compared for exact equality.
        OwnedFrame untagged(av_frame_clone(tagged.get()));
        untagged->color_primaries = AVCOL_PRI_UNSPECIFIED;
        untagged->color_trc = AVCOL_TRC_UNSPECIFIED;
        EXPECT_EQ(converted(std::move(untagged)), converted(std::move(tagged)));
    }
}

// The encoded values of ST 2084 for a luminance in cd/m².
double pqSignal(double nits)
{
    const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                 c3 = 2392.0 / 4096 * 32;
    const double y = std::pow(nits / 10000, m1);
    return std::pow((c1 + c2 * y) / (1 + c3 * y), m2);
}

// One pixel of 10-bit BT.2020 R'G'B' with `transfer`, converted.
Rgb convertedBt2020(AVColorTransferCharacteristic transfer, double r, double g, double b, int bits = 10)
{
    OwnedFrame frame(av_frame_alloc());
    frame->format = bits > 8 ? AV_PIX_FMT_YUV444P10LE : AV_PIX_FMT_YUV444P;
    frame->width = 1;
    frame->height = 1;
    frame->colorspace = AVCOL_SPC_BT2020_NCL;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->color_primaries = AVCOL_PRI_BT2020;
    frame->color_trc = transfer;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // BT.2020's luma weights add up to 1, so a grey has y equal to its signal and neutral chroma.
    // The chroma divisors below are 2 × (1 − 0.0593) and 2 × (1 − 0.2627), which bring the
    // differences into ±0.5.
    const double y = 0.2627 * r + 0.678 * g + 0.0593 * b;
    // Video range codes at 10 bits are four times those at 8. A grey of 0.75 gives 16 + 219 × 0.75
    // = 180.25, so luma is 180 at 8 bits and 721 at 10, with chroma 128 and 512.
    const double scale = double(1 << (bits - 8));
    const double codes[3] = {(16 + 219 * y) * scale, (128 + 224 * (b - y) / 1.8814) * scale,
                             (128 + 224 * (r - y) / 1.4746) * scale};
    for (int p = 0; p < 3; ++p) {
        const int code = int(std::lround(codes[p]));
        if (bits > 8)
            *reinterpret_cast<std::uint16_t*>(frame->data[p]) = std::uint16_t(code);
        else
            *frame->data[p] = std::uint8_t(code);
    }
    return converted(std::move(frame))[0];
}

// The angle of a linear BT.709 colour's chromaticity around D65, in degrees.
double hueAngle(const Rgb& encoded)
{
    const auto linear = [](float e) { return std::pow(double(e), 2.4); };
    const double r = linear(encoded[0]), g = linear(encoded[1]), b = linear(encoded[2]);
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double sum = x + y + z;
    return std::atan2(y / sum - 0.3290, x / sum - 0.3127) * 180 / M_PI;
}

// HDR reference white is SDR white; brighter light rolls off below it, in order, and a saturated
// red brighter than white keeps its hue.
TEST(MediaColorConversion, HdrReferenceWhiteIsSdrWhiteAndHighlightsRollOffBelowIt)
{
    for (const int bits : {8, 10}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        // 0.75 is the HLG signal of reference white, and pqSignal(203) is the same level in PQ, so
        // both must land in the same narrow band just below SDR white.
        const Rgb hlgWhite = convertedBt2020(AVCOL_TRC_ARIB_STD_B67, 0.75, 0.75, 0.75, bits);
        const double white = pqSignal(203);
        const Rgb pqWhite = convertedBt2020(AVCOL_TRC_SMPTE2084, white, white, white, bits);
        for (const Rgb& grey : {hlgWhite, pqWhite}) {
            EXPECT_GE(grey[1], 0.96f);
            EXPECT_LT(grey[1], 1.0f);
            // 0.004 is just over one 8-bit code (1 / 255), so the greys may be off neutral by
            // rounding but not by a visible tint.
            EXPECT_NEAR(grey[0], grey[1], 0.004f);
            EXPECT_NEAR(grey[2], grey[1], 0.004f);
        }
        // Both levels are far above reference white. The strict comparisons below fail if
        // highlights clip, because 1,000 and 4,000 cd/m² would then come out equal.
        const double bright = pqSignal(1000), brighter = pqSignal(4000);
        const Rgb at1000 = convertedBt2020(AVCOL_TRC_SMPTE2084, bright, bright, bright, bits);
        const Rgb at4000 = convertedBt2020(AVCOL_TRC_SMPTE2084, brighter, brighter, brighter, bits);
        std::printf("%d bits: HLG 75 %% grey %.4f, PQ 203 %.4f, 1000 %.4f, 4000 cd/m² %.4f (encoded)\n", bits,
                    hlgWhite[1], pqWhite[1], at1000[1], at4000[1]);
        EXPECT_LT(pqWhite[1], at1000[1]);
        EXPECT_LT(at1000[1], at4000[1]);
        EXPECT_LT(at4000[1], 1.0f);

        // BT.2020's red primary at 1,000 cd/m² lies outside BT.709: it comes in as a strong red of
        // the same hue, not pink or white.
        const Rgb red = convertedBt2020(AVCOL_TRC_SMPTE2084, bright, 0, 0, bits);
        EXPECT_GT(red[0], 0.9f);
        EXPECT_LT(red[1], 0.35f);
        EXPECT_LT(red[2], 0.35f);
        // (0.708, 0.292) is the chromaticity of BT.2020's red primary. Its angle is about −5.3
        // degrees, far from the jump of atan2 at ±180, so the angles can be compared by plain
        // difference.
        const double primaryHue = std::atan2(0.292 - 0.3290, 0.708 - 0.3127) * 180 / M_PI;
        EXPECT_NEAR(hueAngle(red), primaryHue, 1.5);
        // HLG's red at full signal takes the other transfer path, so the hue is checked for both
        // HDR curves.
        const Rgb hlgRed = convertedBt2020(AVCOL_TRC_ARIB_STD_B67, 1, 0, 0, bits);
        EXPECT_GT(hlgRed[0], 0.9f);
        EXPECT_NEAR(hueAngle(hlgRed), primaryHue, 1.5);
    }
}

// HLG's scene light, OOTF and primaries as the conversion applies them per pixel agree with zimg's
// own display-referred conversion, for colours below the roll-off.
TEST(MediaColorConversion, HlgAgreesWithZimg)
{
    const MediaColorConversion* hlg = MediaColorConversion::forTags(
        {MediaColorMatrix::bt2020, MediaColorRange::video, MediaColorPrimaries::bt2020, MediaColorTransfer::hlg});
    ASSERT_NE(hlg, nullptr);
    std::vector<Rgb> inputs;
    // The signals stop at about 0.75, HLG's reference white. Each combination of the three
    // channels is tried, so many of the inputs are saturated and some fall outside BT.709; those
    // are dropped further down.
    for (float r = 0.05f; r < 0.75f; r += 0.1f)
        for (float g = 0.05f; g < 0.75f; g += 0.1f)
            for (float b = 0.05f; b < 0.75f; b += 0.1f)
                inputs.push_back({r, g, b});
    const unsigned count = unsigned(inputs.size());
    std::array<std::vector<float>, 3> in, out;
    for (int c = 0; c < 3; ++c) {
        for (const Rgb& s : inputs)
            in[size_t(c)].push_back(s[size_t(c)]);
        out[size_t(c)].resize(count);
    }
    const void* source[3] = {in[0].data(), in[1].data(), in[2].data()};
    void* target[3] = {out[0].data(), out[1].data(), out[2].data()};
    // Float in and float out: neither side is quantised, so the limit of 0.2 below measures the
    // mathematics and not rounding.
    zimgRun(rgbFormat(count, ZIMG_TRANSFER_ARIB_B67, ZIMG_PRIMARIES_BT2020),
            rgbFormat(count, ZIMG_TRANSFER_BT709, ZIMG_PRIMARIES_BT709), source, count * sizeof(float), target,
            count * sizeof(float));
    int compared = 0;
    for (unsigned i = 0; i < count; ++i) {
        const Rgb reference{out[0][i], out[1][i], out[2][i]};
        // Only colours inside BT.709 and below the roll-off, where no gamut or highlight handling acts.
        if (std::min({reference[0], reference[1], reference[2]}) < 0.02f
            || std::max({reference[0], reference[1], reference[2]}) > 0.9f)
            continue;
        const Rgb mine = hlg->convert(inputs[i][0], inputs[i][1], inputs[i][2]);
        EXPECT_LE(ColorDifference::deltaE2000(ColorDifference::labOfEncoded(mine[0], mine[1], mine[2]),
                                              ColorDifference::labOfEncoded(reference[0], reference[1], reference[2])),
                  0.2)
            << i;
        ++compared;
    }
    // Without this the test would pass with nothing compared, should the filter above reject
    // nearly every colour.
    EXPECT_GT(compared, 50);
}

// A smooth 10-bit ramp keeps its precision up to the 8-bit planes an export writes: monotone, no
// step wider than one code beyond the ramp's own.
TEST(MediaColorConversion, TenBitRampsStayMonotoneInEightBitPlanes)
{
    for (const AVColorTransferCharacteristic transfer :
         {AVCOL_TRC_BT709, AVCOL_TRC_ARIB_STD_B67, AVCOL_TRC_SMPTE2084}) {
        SCOPED_TRACE(testing::Message() << "transfer " << int(transfer));
        // The luma codes run from 64 to 64 + 875 = 939, one for each step of the 10-bit video
        // range, ending just below white at 940. The width is even, so the chroma planes have
        // exactly 438 samples a row.
        const int width = 876;
        OwnedFrame frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_YUV420P10LE;
        frame->width = width;
        frame->height = 2;
        frame->colorspace = transfer == AVCOL_TRC_BT709 ? AVCOL_SPC_BT709 : AVCOL_SPC_BT2020_NCL;
        frame->color_range = AVCOL_RANGE_MPEG;
        frame->color_primaries = transfer == AVCOL_TRC_BT709 ? AVCOL_PRI_BT709 : AVCOL_PRI_BT2020;
        frame->color_trc = transfer;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        for (int y = 0; y < 2; ++y) {
            // linesize counts bytes, so the row offset is added before the cast to 16-bit samples.
            auto* luma = reinterpret_cast<std::uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            for (int x = 0; x < width; ++x)
                luma[x] = std::uint16_t(64 + x);
        }
        // 512 is neutral chroma at 10 bits, which makes the ramp grey. At a height of 2, 4:2:0 has
        // a single chroma row, so no line size is needed here.
        for (int p = 1; p < 3; ++p) {
            auto* chroma = reinterpret_cast<std::uint16_t*>(frame->data[p]);
            std::fill(chroma, chroma + width / 2, std::uint16_t(512));
        }
        const MediaVideoFrame adopted = MediaVideoFrame::adopt(frame.get(), MediaTime());
        const FrameImage image = adopted.toFrameImage();
        std::vector<std::uint8_t> y(size_t(width) * 2), cb(size_t(width) / 2), cr(size_t(width) / 2);
        FramePlanes::writeYuv420(image, width, 2, {y.data(), width, cb.data(), width / 2, cr.data(), width / 2});
        // The ramp's own steps, in 8-bit luma codes.
        const Rgba* row = image.mat().ptr<Rgba>(0);
        // HLG and PQ are steeper than BT.709 in places, so the allowed step is measured from the
        // picture itself. The ramp is grey, so green stands for luma. For BT.709 a step is 219 /
        // 876 = 0.25 code, which rounds up to 1 and allows 2.
        double ownStep = 0;
        for (int x = 1; x < width; ++x)
            ownStep = std::max(ownStep, 219.0 * double(SrgbTransfer::toEncoded(row[x].g)
                                                       - SrgbTransfer::toEncoded(row[x - 1].g)));
        int widest = 0;
        // Just the first of the two luma rows is walked; both were filled with the same codes.
        for (int x = 1; x < width; ++x) {
            EXPECT_GE(y[size_t(x)], y[size_t(x - 1)]) << x;
            widest = std::max(widest, int(y[size_t(x)]) - int(y[size_t(x - 1)]));
        }
        EXPECT_LE(widest, int(std::ceil(ownStep)) + 1) << "own step " << ownStep;
    }
}

} // namespace

namespace {

// Frames convert through a table of the conversion: it agrees with the conversion itself over the
// whole range of encoded values, out-of-gamut and rolled-off colours included.
TEST(MediaColorConversion, TheFramesTableAgreesWithTheConversion)
{
    const MediaColorTags sets[] = {
        {MediaColorMatrix::bt2020, MediaColorRange::video, MediaColorPrimaries::bt2020, MediaColorTransfer::hlg},
        {MediaColorMatrix::bt2020, MediaColorRange::video, MediaColorPrimaries::bt2020, MediaColorTransfer::pq},
        {MediaColorMatrix::bt2020, MediaColorRange::video, MediaColorPrimaries::bt2020, MediaColorTransfer::bt709},
        {MediaColorMatrix::bt709, MediaColorRange::full, MediaColorPrimaries::bt709, MediaColorTransfer::srgb},
        {MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::displayP3, MediaColorTransfer::srgb},
    };
    // The fixed seed makes the random colours the same from run to run, so a failure can be
    // repeated.
    std::mt19937 random(5);
    // Table indices are offset: index −lowestStep stands for the encoded value 0, and unitSteps
    // further on lies 1. This range therefore covers 0 to 1 with both ends.
    std::uniform_int_distribution<int> step(-MediaColorConversion::lowestStep,
                                            -MediaColorConversion::lowestStep + MediaColorConversion::unitSteps);
    for (const MediaColorTags& tags : sets) {
        SCOPED_TRACE(testing::Message() << "transfer " << int(tags.transfer) << ", primaries " << int(tags.primaries));
        const MediaColorConversion* conversion = MediaColorConversion::forTags(tags);
        ASSERT_NE(conversion, nullptr);
        std::vector<double> differences;
        for (int i = 0; i < 20000; ++i) {
            int r = step(random), g = step(random), b = step(random);
            // convertSteps overwrites r, g and b with the result, so the exact value has to be
            // taken from the indices first.
            const Rgb exact = conversion->convertIndices(r, g, b);
            conversion->convertSteps(r, g, b);
            // The inverse of the index offset: index −lowestStep gives 0 and −lowestStep +
            // unitSteps gives 1.
            const auto encoded = [](int index) {
                return double(index + MediaColorConversion::lowestStep) / MediaColorConversion::unitSteps;
            };
            differences.push_back(ColorDifference::deltaE2000(
                ColorDifference::labOfEncoded(encoded(r), encoded(g), encoded(b)),
                ColorDifference::labOfEncoded(exact[0], exact[1], exact[2])));
        }
        const ColorDifference::Difference d = ColorDifference::summary(differences);
        std::printf("table against the conversion: mean dE00 %.3f, p99 %.3f, largest %.3f\n", d.mean, d.p99,
                    d.worst);
        // Mean and 99th percentile are bounded, while the largest difference is just printed:
        // interpolating where the conversion bends may miss by more at single colours.
        EXPECT_LE(d.mean, 0.1);
        EXPECT_LE(d.p99, 0.5);

        // Many pixels at once (eight at a time, then the rest) give what each one gives alone,
        // over the whole step scale, values outside 0 to 1 included.
        std::uniform_int_distribution<int> anyStep(0, MediaColorConversion::stepCount - 1);
        // 1003 is 125 × 8 + 3, so three pixels are left over after the whole groups of eight.
        std::array<std::vector<int>, 3> many, single;
        for (int i = 0; i < 1003; ++i)
            for (auto& channel : many)
                channel.push_back(anyStep(random));
        // The conversion works in place, so the copy has to be made before `many` is converted.
        // The results are integers and must be equal, with no tolerance.
        single = many;
        conversion->convertSteps(many[0].data(), many[1].data(), many[2].data(), int(many[0].size()));
        for (size_t i = 0; i < single[0].size(); ++i)
            conversion->convertSteps(single[0][i], single[1][i], single[2][i]);
        EXPECT_EQ(many, single);
    }
}

} // namespace

namespace {

// The BT.709 planes of a frame hold what the general conversion gives for its pixels, encoded as
// 8-bit video range with each chroma sample the mean of its 2 × 2 pixels, within a code: eight
// pixels at a time, in the columns past the last whole eight and in a last row without a pair.
TEST(MediaColorConversion, Rec709PlanesHoldTheGeneralConversion)
{
    struct Case {
        const char* name;
        AVPixelFormat format;
        AVColorTransferCharacteristic transfer;
        int width, height;
    };
    // The sizes choose the paths: 70 and 38 both leave six columns after whole eights, 5 and 7
    // leave a last row without a pair, and 64 × 4 divides evenly.
    const Case cases[] = {
        {"10-bit HLG", AV_PIX_FMT_YUV420P10LE, AVCOL_TRC_ARIB_STD_B67, 70, 5},
        {"10-bit PQ", AV_PIX_FMT_YUV420P10LE, AVCOL_TRC_SMPTE2084, 64, 4},
        {"8-bit BT.2020", AV_PIX_FMT_YUV420P, AVCOL_TRC_BT2020_10, 38, 7},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool deep = c.format == AV_PIX_FMT_YUV420P10LE;
        OwnedFrame frame(av_frame_alloc());
        frame->format = c.format;
        frame->width = c.width;
        frame->height = c.height;
        frame->colorspace = AVCOL_SPC_BT2020_NCL;
        frame->color_range = AVCOL_RANGE_MPEG;
        frame->color_primaries = AVCOL_PRI_BT2020;
        frame->color_trc = c.transfer;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        // Nominal video range at either depth. Luma and chroma are drawn independently, so many
        // samples describe colours outside the R'G'B' cube, which both paths must treat alike.
        std::uniform_int_distribution<int> luma(deep ? 64 : 16, deep ? 940 : 235), chroma(deep ? 64 : 16, deep ? 960 : 240);
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < (p ? (c.height + 1) / 2 : c.height); ++y)
                for (int x = 0; x < (p ? (c.width + 1) / 2 : c.width); ++x) {
                    const int value = p ? chroma(random) : luma(random);
                    if (deep)
                        reinterpret_cast<std::uint16_t*>(frame->data[p] + y * frame->linesize[p])[x] = std::uint16_t(value);
                    else
                        frame->data[p][y * frame->linesize[p] + x] = std::uint8_t(value);
                }
        const MediaVideoFrame source = MediaVideoFrame::adopt(frame.get(), MediaTime());
        const MediaVideoFrame planes = source.toRec709Planes();
        ASSERT_TRUE(planes.isRec709Planes());
        const FrameImage image = source.toFrameImage();
        // The general conversion's encoded BT.709 values, top row first.
        const auto pixel = [&](int x, int y) {
            const Rgba value = image.mat().ptr<Rgba>(c.height - 1 - y)[x];
            return Rgb{SrgbTransfer::toEncoded(value.r), SrgbTransfer::toEncoded(value.g), SrgbTransfer::toEncoded(value.b)};
        };
        const auto lumaOf = [](const Rgb& e) { return 0.2126f * e[0] + 0.7152f * e[1] + 0.0722f * e[2]; };
        // One maximum over all three planes, checked once at the end, instead of an expectation
        // for each sample.
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int expected = int(std::lround(16 + 219 * lumaOf(pixel(x, y))));
                worst = std::max(worst, std::abs(planes.plane(0)[y * planes.bytesPerLine(0) + x] - expected));
            }
        for (int cy = 0; cy < (c.height + 1) / 2; ++cy)
            for (int cx = 0; cx < (c.width + 1) / 2; ++cx) {
                float cb = 0, cr = 0;
                // At an odd edge the last row or column is counted twice, so there are four terms
                // and the division by 4 holds. With a height of 5, cy = 2 reads rows 4 and min(5,
                // 4) = 4.
                for (const int y : {2 * cy, std::min(2 * cy + 1, c.height - 1)})
                    for (const int x : {2 * cx, std::min(2 * cx + 1, c.width - 1)}) {
                        const Rgb e = pixel(x, y);
                        // 1.8556 is 2 × (1 − 0.0722) and 1.5748 is 2 × (1 − 0.2126), BT.709's
                        // scales to ±0.5. The mean is taken from encoded values, not from linear
                        // light.
                        cb += (e[2] - lumaOf(e)) / 1.8556f / 4;
                        cr += (e[0] - lumaOf(e)) / 1.5748f / 4;
                    }
                worst = std::max(worst, std::abs(planes.plane(1)[cy * planes.bytesPerLine(1) + cx]
                                                 - int(std::lround(128 + 224 * cb))));
                worst = std::max(worst, std::abs(planes.plane(2)[cy * planes.bytesPerLine(2) + cx]
                                                 - int(std::lround(128 + 224 * cr))));
            }
        EXPECT_LE(worst, 1);
    }
}

// RGB pictures are brought into BT.709 once, as they are adopted, and carry BT.709 tags from then
// on, so a copy into a BT.709 buffer keeps their values; untagged ones keep their pixels as decoded.
TEST(MediaColorConversion, RgbFramesAreConvertedOnceAsTheyAreAdopted)
{
    const std::vector<Rgb> colours = referenceColours();
    OwnedFrame hlg = rgbFrame(colours, tagSets[4], 8);
    // `hlg` keeps this buffer alive through the test, so a different address below proves that the
    // adopted frame has pixels of its own.
    const std::uint8_t* decoded = hlg->data[0];
    // The local variable hides the helper function of the same name for the rest of this test.
    const MediaVideoFrame converted = MediaVideoFrame::adopt(hlg.get(), MediaTime());
    EXPECT_EQ(converted.colorTags().primaries, MediaColorPrimaries::bt709);
    EXPECT_EQ(converted.colorTags().transfer, MediaColorTransfer::bt709);
    EXPECT_NE(converted.plane(0), decoded);
    EXPECT_FALSE(MediaColorConversion::isNeeded(converted.colorTags()));
    MediaPixelBuffer buffer = MediaPixelBuffer::create(QSize(converted.width(), 1), MediaPixelFormat::bgra,
                                                       {MediaColorMatrix::unspecified, MediaColorRange::full,
                                                        MediaColorPrimaries::bt709, MediaColorTransfer::bt709});
    buffer.copyFrom(converted);
    // Byte equality shows that the copy applied no second conversion: source and buffer both carry
    // BT.709 primaries and transfer.
    EXPECT_EQ(std::memcmp(buffer.plane(0), converted.plane(0), size_t(converted.width()) * 4), 0);

    OwnedFrame untagged = rgbFrame(colours, tagSets[0], 8);
    untagged->color_primaries = AVCOL_PRI_UNSPECIFIED;
    untagged->color_trc = AVCOL_TRC_UNSPECIFIED;
    decoded = untagged->data[0];
    // The same address means that the adopted frame refers to the decoded pixels, neither copied
    // nor converted.
    EXPECT_EQ(MediaVideoFrame::adopt(untagged.get(), MediaTime()).plane(0), decoded);
}

// A frame copied into a BT.709 pixel buffer (passthrough instructions, compositors that take one
// layout) comes in with its colours converted, as the other ways read it.
TEST(MediaColorConversion, FramesCopiedIntoPixelBuffersAreConverted)
{
    std::vector<Rgb> colours;
    // 4:2:0 shares chroma between neighbours, so single-pixel colours would bleed into each other
    // and the comparison would measure that instead of the conversion.
    for (const Rgb& colour : referenceColours())
        for (int i = 0; i < 8; ++i) // blocks of one colour, wider than the scaler's chroma taps
            colours.push_back(colour);
    for (const TagSet& set : {tagSets[4], tagSets[5], tagSets[6]}) {
        SCOPED_TRACE(set.name);
        // encodedFrame makes one row, but a chroma sample of the 4:2:0 target spans two. Doubling
        // the row keeps the vertical averaging from changing any colour.
        OwnedFrame row = encodedFrame(colours, set, 10);
        // Two rows of the same pixels.
        OwnedFrame frame(av_frame_alloc());
        frame->format = row->format;
        frame->width = row->width;
        frame->height = 2;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        // Copies the colour tags along with the other properties, but no pixels, format or size.
        // Without the tags the source would be read as BT.709.
        ASSERT_GE(av_frame_copy_props(frame.get(), row.get()), 0);
        // Copied row by row, since linesize may be larger than the row; each 10-bit sample takes
        // two bytes.
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < 2; ++y)
                std::memcpy(frame->data[p] + y * frame->linesize[p], row->data[p], size_t(row->width) * 2);
        const MediaVideoFrame source = MediaVideoFrame::adopt(frame.get(), MediaTime());
        MediaPixelBuffer buffer = MediaPixelBuffer::create(QSize(source.width(), 2), MediaPixelFormat::yuv420p,
                                                           {MediaColorMatrix::bt709, MediaColorRange::video,
                                                            MediaColorPrimaries::bt709, MediaColorTransfer::bt709});
        buffer.copyFrom(source);
        const QImage copied = buffer.toQImage();
        std::vector<double> differences;
        // One reading for each block, at its fifth pixel, away from the neighbouring colours on
        // both sides.
        for (size_t i = 0; i < colours.size(); i += 8) {
            const QRgb pixel = copied.pixel(int(i) + 4, 0);
            differences.push_back(ColorDifference::deltaE2000(
                ColorDifference::lab(pixel), ColorDifference::labOfEncoded(colours[i][0], colours[i][1], colours[i][2])));
        }
        const ColorDifference::Difference d = ColorDifference::summary(differences);
        // Wider than the sets' 10-bit bounds: the colours are rounded to 8-bit planes and once
        // more to the 8-bit channels of a QRgb.
        EXPECT_LE(d.mean, 0.6);
        EXPECT_LE(d.worst, 2.0);
    }
}

} // namespace
