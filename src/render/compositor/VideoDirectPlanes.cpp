#include "VideoDirectPlanes.h"

#include "render/compositor/VideoLayerPlacement.h"

#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "effects/VideoEffectPipeline.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoFramingRenderer.h"
#include "effects/VideoLookRenderer.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/Compositing.h"
#include "platform/image/FramePlanes.h"
#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaColorConversion.h"
#include "platform/media/MediaPlaneCares.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace VideoDirectPlanes {

namespace {

// Sub-pixel weights in 1/256.
constexpr int weightBits = 8;
constexpr int weightOne = 1 << weightBits;

// The source's rectangle covers the target's, give or take rounding.
bool covers(const Geometry::Rect& outer, const Geometry::Rect& inner)
{
    constexpr double slack = 1e-6;
    return outer.minX() <= inner.minX() + slack && outer.minY() <= inner.minY() + slack
           && outer.maxX() >= inner.maxX() - slack && outer.maxY() >= inner.maxY() - slack;
}

bool shows(double t, double start, double end)
{
    return start <= t && t < end;
}

// Whether anything of the slice draws over the frame other than titles.
bool drawsGraphics(const VideoFrameInstruction& slice, double t)
{
    if (slice.rendersAnimatedGraphics()) {
        for (const VideoGraphic& graphic : slice.design().visibleGraphics(slice.profileID()))
            if (shows(t, graphic.start, graphic.end))
                return true;
    }
    for (const auto& entry : slice.graphicImages())
        if (shows(t, entry.start, entry.end))
            return true;
    return false;
}

// Per target index along one axis: the two source indices and the weight of the second.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> weight;
    bool whole = false; // every weight 0 and consecutive indices: a plain copy from first[0]
};

Taps taps(int count, int sourceCount, double step, double origin)
{
    Taps t;
    t.first.resize(size_t(count));
    t.second.resize(size_t(count));
    t.weight.resize(size_t(count));
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        double p = (i + 0.5) * step + origin - 0.5;
        p = p > 0 ? std::min(p, sourceCount - 1.0) : 0;
        const int i0 = int(p);
        int w = int(std::lround((p - i0) * weightOne));
        int i1 = std::min(i0 + 1, sourceCount - 1);
        int base = i0;
        if (w == weightOne) {
            base = i1;
            w = 0;
        }
        t.first[size_t(i)] = base;
        t.second[size_t(i)] = w == 0 ? base : i1;
        t.weight[size_t(i)] = w;
        whole = whole && w == 0 && (i == 0 || base == t.first[size_t(i - 1)] + 1);
    }
    t.whole = whole;
    return t;
}

// Luma is blended in linear light, as the general way resamples: each code decoded through the
// image layer's curve into 15 bits (the darkest code's light at 0, the brightest's at 32767) and
// the blend encoded back to the nearest code of its light clamped to black and white, as the frame
// writer clamps. Chroma is blended in its codes.
constexpr int lightSteps = 32767;

struct LightTables {
    std::uint16_t light[256];
    std::uint8_t code[lightSteps + 1];
};

const LightTables& lightTables()
{
    static const LightTables tables = [] {
        LightTables t{};
        const auto light = [](int code) { return double(SrgbTransfer::toLinear(float((code - 16) / 219.0))); };
        const double low = light(0), span = light(255) - low;
        for (int c = 0; c < 256; ++c)
            t.light[c] = std::uint16_t(std::lround((light(c) - low) / span * lightSteps));
        for (int i = 0; i <= lightSteps; ++i) {
            const double linear = std::clamp(low + i * span / lightSteps, 0.0, 1.0);
            t.code[i] = std::uint8_t(std::lround(16 + 219 * double(SrgbTransfer::toEncoded(float(linear)))));
        }
        return t;
    }();
    return tables;
}

// One source row blended across into 1/256 sums of codes (at most 255 × 256, so 16 bits hold them).
void blendAcross(const std::uint8_t* __restrict line, const int* __restrict first, const int* __restrict second,
                 const int* __restrict weight, std::uint16_t* __restrict into, int width)
{
    for (int x = 0; x < width; ++x)
        into[x] = std::uint16_t(line[first[x]] * (weightOne - weight[x]) + line[second[x]] * weight[x]);
}

// One row of light blended across, rounded to whole steps of light.
void blendLightAcross(const std::uint16_t* __restrict light, const int* __restrict first,
                      const int* __restrict second, const int* __restrict weight, std::uint16_t* __restrict into,
                      int width)
{
    for (int x = 0; x < width; ++x)
        into[x] = std::uint16_t(
            (light[first[x]] * (weightOne - weight[x]) + light[second[x]] * weight[x] + weightOne / 2) >> weightBits);
}

// Eight target samples across, from x = 8 × its index, whose taps all lie in the 16 source samples
// from `base`, blended by byte shuffles that pick each sample's taps. With a step of at most 2 the
// taps of eight samples span at most 16 samples; a block whose samples would run past the row is
// blended one sample at a time.
struct BlockTaps {
    int base = 0;
    bool shuffled = false;
    int first[8];  // from base
    int second[8]; // from base
    int weight[8];
};

BlockTaps blockTaps(const Taps& columns, int block, int sourceWidth)
{
    BlockTaps t;
    const int x = 8 * block;
    t.base = columns.first[size_t(x)];
    t.shuffled = t.base + 16 <= sourceWidth;
    for (int k = 0; k < 8; ++k) {
        t.first[k] = columns.first[size_t(x + k)] - t.base;
        t.second[k] = columns.second[size_t(x + k)] - t.base;
        t.weight[k] = columns.weight[size_t(x + k)];
        t.shuffled = t.shuffled && t.first[k] >= 0 && t.second[k] >= 0 && t.first[k] < 16 && t.second[k] < 16;
    }
    return t;
}

// Of codes: shuffles that pick each sample's two taps from 16 bytes as 16-bit values, and their weights.
struct AcrossBlock {
    alignas(16) std::uint8_t firstTap[16];
    alignas(16) std::uint8_t secondTap[16];
    alignas(16) std::uint16_t firstWeight[8];
    alignas(16) std::uint16_t secondWeight[8];
    int base = 0;
    bool shuffled = false;
};

// Of light: per half of the eight, shuffles that pick each sample's two taps as a pair of 16-bit
// values from the lower and the upper eight samples, and the pairs' weights.
struct LightBlock {
    alignas(16) std::uint8_t lower[2][16];
    alignas(16) std::uint8_t upper[2][16];
    alignas(16) std::int16_t weights[2][8];
    int base = 0;
    bool shuffled = false;
};

template <typename Block>
std::vector<Block> acrossBlocks(const Taps& columns, int sourceWidth)
{
    constexpr std::uint8_t zero = 0x80; // a shuffle index that yields 0
    const int count = int(columns.first.size()) / 8;
    std::vector<Block> blocks(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        Block& block = blocks[size_t(b)];
        const BlockTaps t = blockTaps(columns, b, sourceWidth);
        block.base = t.base;
        block.shuffled = t.shuffled;
        for (int k = 0; k < 8; ++k) {
            if constexpr (std::is_same_v<Block, AcrossBlock>) {
                block.firstTap[2 * k] = std::uint8_t(t.first[k]);
                block.secondTap[2 * k] = std::uint8_t(t.second[k]);
                block.firstTap[2 * k + 1] = block.secondTap[2 * k + 1] = zero;
                block.firstWeight[k] = std::uint16_t(weightOne - t.weight[k]);
                block.secondWeight[k] = std::uint16_t(t.weight[k]);
            } else {
                const int half = k / 4, slot = 4 * (k % 4);
                const int taps[2] = {t.first[k] & 15, t.second[k] & 15};
                for (int j = 0; j < 2; ++j) {
                    const int s = taps[j];
                    std::uint8_t* lower = block.lower[half] + slot + 2 * j;
                    std::uint8_t* upper = block.upper[half] + slot + 2 * j;
                    lower[0] = s < 8 ? std::uint8_t(2 * s) : zero;
                    lower[1] = s < 8 ? std::uint8_t(2 * s + 1) : zero;
                    upper[0] = s < 8 ? zero : std::uint8_t(2 * (s - 8));
                    upper[1] = s < 8 ? zero : std::uint8_t(2 * (s - 8) + 1);
                }
                block.weights[half][2 * (k % 4)] = std::int16_t(weightOne - t.weight[k]);
                block.weights[half][2 * (k % 4) + 1] = std::int16_t(t.weight[k]);
            }
        }
    }
    return blocks;
}

// blendAcross by blocks of eight: the same sums.
[[gnu::target("ssse3")]] void blendAcrossBlocks(const std::uint8_t* __restrict line,
                                                  const std::vector<AcrossBlock>& blocks, const int* __restrict first,
                                                  const int* __restrict second, const int* __restrict weight,
                                                  std::uint16_t* __restrict into, int width)
{
    int x = 0;
    for (const AcrossBlock& block : blocks) {
        if (block.shuffled) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + block.base));
            const __m128i a = _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(block.firstTap)));
            const __m128i b = _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(block.secondTap)));
            const __m128i sum =
                _mm_add_epi16(_mm_mullo_epi16(a, _mm_load_si128(reinterpret_cast<const __m128i*>(block.firstWeight))),
                              _mm_mullo_epi16(b, _mm_load_si128(reinterpret_cast<const __m128i*>(block.secondWeight))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + x), sum);
        } else {
            blendAcross(line, first + x, second + x, weight + x, into + x, 8);
        }
        x += 8;
    }
    blendAcross(line, first + x, second + x, weight + x, into + x, width - x);
}

// blendLightAcross by blocks of eight: the same values.
[[gnu::target("ssse3")]] void blendLightBlocks(const std::uint16_t* __restrict light,
                                                 const std::vector<LightBlock>& blocks, const int* __restrict first,
                                                 const int* __restrict second, const int* __restrict weight,
                                                 std::uint16_t* __restrict into, int width)
{
    const __m128i half = _mm_set1_epi32(weightOne / 2);
    const auto load = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    int x = 0;
    for (const LightBlock& block : blocks) {
        if (block.shuffled) {
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + block.base));
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + block.base + 8));
            __m128i sums[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i pairs = _mm_or_si128(_mm_shuffle_epi8(lower, load(block.lower[h])),
                                                   _mm_shuffle_epi8(upper, load(block.upper[h])));
                const __m128i sum = _mm_madd_epi16(pairs, load(block.weights[h]));
                sums[h] = _mm_srli_epi32(_mm_add_epi32(sum, half), weightBits);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + x), _mm_packs_epi32(sums[0], sums[1]));
        } else {
            blendLightAcross(light, first + x, second + x, weight + x, into + x, 8);
        }
        x += 8;
    }
    blendLightAcross(light, first + x, second + x, weight + x, into + x, width - x);
}

// One target row of codes blended down from two rows of 1/256 sums, rounded once.
[[gnu::target_clones("avx2", "default")]] void blendDown(const std::uint16_t* __restrict upper,
                                                         const std::uint16_t* __restrict lower, std::uint32_t fy,
                                                         std::uint8_t* __restrict out, int width)
{
    constexpr int shift = 2 * weightBits;
    constexpr std::uint32_t half = 1u << (shift - 1);
    const std::uint32_t fu = weightOne - fy;
    for (int x = 0; x < width; ++x)
        out[x] = std::uint8_t((upper[x] * fu + lower[x] * fy + half) >> shift);
}

// One target row of luma blended down from two rows of light and encoded.
[[gnu::target_clones("avx2", "default")]] void blendLightDown(const std::uint16_t* __restrict upper,
                                                              const std::uint16_t* __restrict lower, std::uint32_t fy,
                                                              const std::uint8_t* __restrict code,
                                                              std::uint8_t* __restrict out, int width)
{
    const std::uint32_t fu = weightOne - fy;
    for (int x = 0; x < width; ++x)
        out[x] = code[(upper[x] * fu + lower[x] * fy + weightOne / 2) >> weightBits];
}

// Target rows [begin, end) blended down from the source rows they read, each source row blended
// across once by `across(row, into)`; `down(row, upper, lower, weight)` writes a target row. Both
// row lists rise with the target row, so an upper and a lower row held at a time serve the band.
template <typename Across, typename Down>
void blendRows(const Taps& rows, int begin, int end, int width, const Across& across, const Down& down)
{
    std::vector<std::uint16_t> upperRow(static_cast<size_t>(width)), lowerRow(static_cast<size_t>(width));
    int upperIndex = -1, lowerIndex = -1;
    for (int r = begin; r < end; ++r) {
        const int upper = rows.first[size_t(r)], lower = rows.second[size_t(r)];
        if (upper != upperIndex) {
            if (upper == lowerIndex) {
                std::swap(upperRow, lowerRow);
                std::swap(upperIndex, lowerIndex);
            } else {
                across(upper, upperRow.data());
                upperIndex = upper;
            }
        }
        const std::uint32_t fy = std::uint32_t(rows.weight[size_t(r)]);
        if (fy != 0 && lower != lowerIndex) {
            across(lower, lowerRow.data());
            lowerIndex = lower;
        }
        // With no weight below, the upper row blends with itself.
        down(r, upperRow.data(), fy == 0 ? upperRow.data() : lowerRow.data(), fy);
    }
}

struct PlaneScaling {
    int sourceWidth, sourceHeight, width, height;
    double stepX, stepY, originX, originY;
};

// A plane of codes blended as they are.
void resampleCodes(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride,
                   const PlaneScaling& s)
{
    const Taps columns = taps(s.width, s.sourceWidth, s.stepX, s.originX);
    const Taps rows = taps(s.height, s.sourceHeight, s.stepY, s.originY);
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    const std::vector<AcrossBlock> blocks = shuffles && !columns.whole
                                                ? acrossBlocks<AcrossBlock>(columns, s.sourceWidth)
                                                : std::vector<AcrossBlock>{};
    const int width = s.width;
    PixelPass::forRows(s.height, width, [&](int begin, int end) {
        if (columns.whole) {
            for (int r = begin; r < end; ++r) {
                const std::uint8_t* a = source + std::ptrdiff_t(rows.first[size_t(r)]) * sourceStride + columns.first[0];
                const std::uint8_t* b = source + std::ptrdiff_t(rows.second[size_t(r)]) * sourceStride + columns.first[0];
                const int fy = rows.weight[size_t(r)];
                std::uint8_t* out = target + std::ptrdiff_t(r) * targetStride;
                if (fy == 0) {
                    std::memcpy(out, a, size_t(width));
                    continue;
                }
                for (int x = 0; x < width; ++x)
                    out[x] = std::uint8_t((a[x] * (weightOne - fy) + b[x] * fy + weightOne / 2) >> weightBits);
            }
            return;
        }
        const int* first = columns.first.data();
        const int* second = columns.second.data();
        const int* fx = columns.weight.data();
        blendRows(
            rows, begin, end, width,
            [&](int row, std::uint16_t* into) {
                const std::uint8_t* line = source + std::ptrdiff_t(row) * sourceStride;
                if (shuffles)
                    blendAcrossBlocks(line, blocks, first, second, fx, into, width);
                else
                    blendAcross(line, first, second, fx, into, width);
            },
            [&](int r, const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t fy) {
                blendDown(upper, lower, fy, target + std::ptrdiff_t(r) * targetStride, width);
            });
    });
}

// A plane of luma blended in linear light.
void resampleLight(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride,
                   const PlaneScaling& s)
{
    const Taps columns = taps(s.width, s.sourceWidth, s.stepX, s.originX);
    const Taps rows = taps(s.height, s.sourceHeight, s.stepY, s.originY);
    const LightTables& tables = lightTables();
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    const std::vector<LightBlock> blocks = shuffles && !columns.whole ? acrossBlocks<LightBlock>(columns, s.sourceWidth)
                                                                      : std::vector<LightBlock>{};
    const int width = s.width;
    // The source columns the row reads: from the first tap to the last, or past a block's 16 samples.
    const int low = columns.first.front();
    int reach = std::max(columns.first.back(), columns.second.back()) + 1;
    for (const LightBlock& block : blocks)
        if (block.shuffled)
            reach = std::max(reach, block.base + 16);
    PixelPass::forRows(s.height, width, [&](int begin, int end) {
        if (columns.whole) {
            for (int r = begin; r < end; ++r) {
                const std::uint8_t* a = source + std::ptrdiff_t(rows.first[size_t(r)]) * sourceStride + low;
                const std::uint8_t* b = source + std::ptrdiff_t(rows.second[size_t(r)]) * sourceStride + low;
                const std::uint32_t fy = std::uint32_t(rows.weight[size_t(r)]), fu = weightOne - fy;
                std::uint8_t* out = target + std::ptrdiff_t(r) * targetStride;
                if (fy == 0) {
                    std::memcpy(out, a, size_t(width));
                    continue;
                }
                for (int x = 0; x < width; ++x)
                    out[x] = tables.code[(tables.light[a[x]] * fu + tables.light[b[x]] * fy + weightOne / 2)
                                         >> weightBits];
            }
            return;
        }
        const int* first = columns.first.data();
        const int* second = columns.second.data();
        const int* fx = columns.weight.data();
        std::vector<std::uint16_t> light(static_cast<size_t>(s.sourceWidth));
        blendRows(
            rows, begin, end, width,
            [&](int row, std::uint16_t* into) {
                const std::uint8_t* line = source + std::ptrdiff_t(row) * sourceStride;
                for (int x = low; x < reach; ++x)
                    light[size_t(x)] = tables.light[line[x]];
                if (shuffles)
                    blendLightBlocks(light.data(), blocks, first, second, fx, into, width);
                else
                    blendLightAcross(light.data(), first, second, fx, into, width);
            },
            [&](int r, const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t fy) {
                blendLightDown(upper, lower, fy, tables.code, target + std::ptrdiff_t(r) * targetStride, width);
            });
    });
}

// A pre-drawn graphic in linear light, converted once for all the frames that show it: the
// latest few stay.
FrameImage stillFrame(const OverlayRaster& raster)
{
    struct Kept {
        qint64 image = 0;
        QPoint origin;
        QSize frameSize;
        FrameImage frame;
    };
    static std::mutex lock;
    static std::vector<Kept> kept;
    constexpr std::size_t keptFrames = 8;
    const qint64 key = raster.image.cacheKey();
    {
        std::lock_guard guard(lock);
        for (const Kept& k : kept)
            if (k.image == key && k.origin == raster.origin && k.frameSize == raster.frameSize)
                return k.frame;
    }
    FrameImage frame = raster.toFrame();
    std::lock_guard guard(lock);
    kept.insert(kept.begin(), Kept{key, raster.origin, raster.frameSize, frame});
    if (kept.size() > keptFrames)
        kept.pop_back();
    return frame;
}

// The graphics (with `graphics`) and titles shown at the snapshot's time, in drawing order, cut
// to the canvas.
QList<FrameImage> overlayPictures(const VideoFrameSnapshot& snapshot, const PixelRect& canvas, bool graphics)
{
    const VideoFrameInstruction& slice = *snapshot.instruction;
    const VideoDesign& design = slice.design();
    const Geometry::Size size = slice.size();
    const double t = snapshot.time;
    QList<FrameImage> pictures;
    const auto add = [&](FrameImage picture) {
        if (!picture.isNull() && !picture.extent().intersected(canvas).isEmpty())
            pictures.append(std::move(picture));
    };
    if (graphics && slice.rendersAnimatedGraphics()) {
        for (const VideoGraphic& graphic : design.visibleGraphics(slice.profileID())) {
            if (!shows(t, graphic.start, graphic.end))
                continue;
            const std::optional<OverlayRaster> raster =
                VideoGraphicRaster::image(graphic, size, graphic.layout(slice.profileID()), t);
            if (raster)
                add(OverlayTrackFX::render(*raster, design.graphicsTrackEffects, size).toFrame());
        }
    }
    if (graphics) {
        for (const auto& entry : slice.graphicImages())
            if (shows(t, entry.start, entry.end))
                add(stillFrame(entry.image));
    }
    for (const VideoRenderedTitle& title : slice.titleImages()) {
        if (!shows(t, title.title().start, title.title().end))
            continue;
        if (const std::optional<VideoRenderedTitle::Image> image = title.frame(t))
            add(image->frame());
    }
    return pictures;
}

// The buffer read as a decoded frame tagged with its matrix and range; it shares the pixels.
MediaVideoFrame viewOf(const MediaPixelBuffer& buffer)
{
    AVFrame* reference = av_frame_clone(buffer.avFrame());
    if (!reference)
        throw std::bad_alloc();
    reference->colorspace = AVCOL_SPC_BT709;
    reference->color_range = AVCOL_RANGE_MPEG;
    const MediaVideoFrame view = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    return view;
}

// The pictures laid over the buffer in linear light within `covered` (a part of the canvas that
// holds every picture's part in it), a pair of rows at a time, converting only the runs of 2 × 2
// blocks the pictures draw on. The trip through linear light and back moves a sample by a code
// value or two, which would show a box on saturated colours, so luma samples the pictures leave
// clear keep their values, as do blocks they leave clear.
void drawOver(const QList<FrameImage>& pictures, PixelRect covered, MediaPixelBuffer& buffer)
{
    const int width = buffer.width(), height = buffer.height();
    if (covered.isEmpty())
        return;
    // Whole chroma blocks: even edges in top-down rows and in columns.
    const int left = covered.x & ~1, right = std::min(width, (covered.maxX() + 1) & ~1);
    const int top = (height - covered.maxY()) & ~1, bottom = std::min(height, (height - covered.y + 1) & ~1);
    const int w = right - left;
    if (w <= 0 || bottom <= top)
        return;
    const MediaVideoFrame view = viewOf(buffer);

    thread_local std::vector<std::uint8_t> marks[2];
    thread_local std::vector<Rgba> pixels[2];
    for (int i = 0; i < 2; ++i) {
        marks[i].resize(size_t(w));
        pixels[i].resize(size_t(w));
    }
    const auto at = [&](int plane, int row, int column) {
        return buffer.mutablePlane(plane) + std::ptrdiff_t(row) * buffer.bytesPerLine(plane) + column;
    };
    // The part of a picture's row (top-down `line`) within [first, last) of the block's columns.
    struct Part {
        const Rgba* pixels = nullptr; // from buffer column `origin`
        int origin = 0;
        int first = 0;
        int last = 0;
    };
    const auto part = [&](const FrameImage& picture, int line, int first, int last) {
        const PixelRect e = picture.extent();
        const int y = height - 1 - line;
        if (y < e.y || y >= e.maxY())
            return Part{};
        return Part{picture.row(y - e.y), e.x, std::max(first, e.x), std::min(last, e.maxX())};
    };
    const int cw = (w + 1) / 2;
    for (int line = top; line < bottom; line += 2) {
        const int rows = std::min(2, bottom - line);
        bool any = false;
        for (int i = 0; i < rows; ++i) {
            std::fill(marks[i].begin(), marks[i].end(), std::uint8_t(0));
            for (const FrameImage& picture : pictures) {
                const Part p = part(picture, line + i, left, right);
                for (int x = p.first; x < p.last; ++x)
                    if (p.pixels[x - p.origin] != Rgba{})
                        marks[i][size_t(x - left)] = 1, any = true;
            }
        }
        if (!any)
            continue;
        const auto inked = [&](int c) {
            const int x = 2 * c, x1 = std::min(x + 1, w - 1);
            bool found = marks[0][size_t(x)] || marks[0][size_t(x1)];
            if (rows > 1)
                found = found || marks[1][size_t(x)] || marks[1][size_t(x1)];
            return found;
        };
        for (int c = 0; c < cw;) {
            if (!inked(c)) {
                ++c;
                continue;
            }
            int e = c + 1;
            while (e < cw && inked(e))
                ++e;
            const int x0 = 2 * c, x1 = std::min(2 * e, w);
            for (int i = 0; i < rows; ++i) {
                Rgba* row = pixels[i].data();
                view.toLinearRow(line + i, left + x0, left + x1, row + x0);
                for (const FrameImage& picture : pictures) {
                    const Part p = part(picture, line + i, left + x0, left + x1);
                    for (int x = p.first; x < p.last; ++x) {
                        const Rgba s = p.pixels[x - p.origin];
                        const float k = 1 - s.a;
                        Rgba& d = row[x - left];
                        d = Rgba{s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
                    }
                }
            }
            const Rgba* const runPixels[2] = {pixels[0].data() + x0, pixels[1].data() + x0};
            const std::uint8_t* const runMarks[2] = {marks[0].data() + x0, marks[1].data() + x0};
            FramePlanes::writeYuv420Rows(runPixels, rows, x1 - x0,
                                         {at(0, line, left + x0), buffer.bytesPerLine(0),
                                          at(1, line / 2, (left + x0) / 2), buffer.bytesPerLine(1),
                                          at(2, line / 2, (left + x0) / 2), buffer.bytesPerLine(2)},
                                         runMarks);
            c = e;
        }
    }
}

// The overlays shown at the snapshot's time, then `over`, laid over the buffer: pictures whose
// parts meet (or share a 2 × 2 block) are laid over together.
void drawOverlays(const VideoFrameSnapshot& snapshot, MediaPixelBuffer& buffer, bool graphics,
                  const QList<FrameImage>& over)
{
    const PixelRect canvas{0, 0, buffer.width(), buffer.height()};
    QList<FrameImage> pictures = overlayPictures(snapshot, canvas, graphics);
    for (const FrameImage& picture : over)
        if (!picture.isNull() && !picture.extent().intersected(canvas).isEmpty())
            pictures.append(picture);
    struct Group {
        PixelRect covered;
        QList<qsizetype> members;
    };
    QList<Group> groups;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        Group joined{pictures[i].extent().intersected(canvas), {i}};
        // Joins every group it meets, again until none is left to meet.
        for (bool merged = true; merged;) {
            merged = false;
            for (qsizetype g = 0; g < groups.size(); ++g) {
                if (groups[g].covered.outset(2).intersected(joined.covered).isEmpty())
                    continue;
                joined.covered = joined.covered.united(groups[g].covered);
                joined.members += groups[g].members;
                groups.removeAt(g);
                merged = true;
                break;
            }
        }
        groups.append(std::move(joined));
    }
    for (Group& group : groups) {
        std::sort(group.members.begin(), group.members.end());
        QList<FrameImage> members;
        for (const qsizetype i : group.members)
            members.append(pictures[i]);
        drawOver(members, group.covered, buffer);
    }
}

bool drawsTitles(const VideoFrameInstruction& slice, double t)
{
    for (const VideoRenderedTitle& title : slice.titleImages())
        if (shows(t, title.title().start, title.title().end))
            return true;
    return false;
}

// Whether every stage of the chain works on each pixel alone, wherever it lies.
bool perPixel(const VideoVisualEffects& effects)
{
    if (!effects.isActive())
        return true;
    if (effects.legacyEnabled && (effects.blur != 0 || effects.sharpness != 0))
        return false;
    return std::all_of(effects.effectSlots.cbegin(), effects.effectSlots.cend(), [](const VideoEffectSlot& slot) {
        if (!slot.enabled || !slot.isActive())
            return true;
        switch (slot.kind) {
        case VideoEffectKind::colorControls:
        case VideoEffectKind::colorWheels:
        case VideoEffectKind::exposure:
        case VideoEffectKind::whiteBalance:
        case VideoEffectKind::highlightsShadows:
        case VideoEffectKind::sepia:
        case VideoEffectKind::lut: return true;
        default: return false;
        }
    });
}

bool perPixel(const VideoLookSettings& look)
{
    if (!look.enabled || look.preset == VideoLook::original || look.amount == 0)
        return true;
    return perPixel(VideoLookRenderer::effectChain(look.preset));
}

// What a frame's colour stages are made of.
struct GradeKey {
    VideoVisualEffects layer;
    VideoVisualEffects track;
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
    VideoLookSettings look;
    VideoVisualEffects master; // inactive when overlays show

    bool operator==(const GradeKey&) const = default;
};

// Per-pixel stages read no render size; this one stands for every output's.
constexpr Geometry::Size gradeCanvas{1080, 1080};

// The stages in the general path's order: the layer's effects, the track's, the project's colour
// controls, then the look and the master effects.
FrameImage graded(const GradeKey& key, FrameImage image)
{
    image = VideoEffectRenderer::apply(key.layer, std::move(image), gradeCanvas, 0);
    image = VideoEffectRenderer::apply(key.track, std::move(image), gradeCanvas, 0);
    PixelPass::Program controls;
    controls.append(ColorFilters::colorControlsStage(key.brightness, key.contrast, key.saturation));
    image = controls.run(std::move(image));
    VideoEffectPipeline finishing;
    finishing.append(key.look, gradeCanvas);
    finishing.append(key.master, gradeCanvas, 0);
    return finishing.run(std::move(image));
}

constexpr std::size_t recentGrades = 4;

// The tables of the latest grades: found while any frame, compositor thread or holder still has
// them, and held here too while anything holds keepGradeTables().
struct GradeTables {
    struct Kept {
        GradeKey key;
        std::weak_ptr<const VideoGradeTable> table;
        std::shared_ptr<const VideoGradeTable> held; // while there are holders
    };
    std::mutex lock;
    // Under the lock; latest first.
    std::vector<Kept> kept;
    int holders = 0;
};

GradeTables& gradeTables()
{
    static GradeTables tables;
    return tables;
}

// The table of a grade, shared by every frame, compositor and output size that shows it.
std::shared_ptr<const VideoGradeTable> gradeTable(const GradeKey& key)
{
    GradeTables& tables = gradeTables();
    std::lock_guard guard(tables.lock);
    std::vector<GradeTables::Kept>& kept = tables.kept;
    std::erase_if(kept, [](const GradeTables::Kept& k) { return k.table.expired(); });
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const GradeTables::Kept& k) { return k.key == key; });
    std::shared_ptr<const VideoGradeTable> table = found != kept.end() ? found->table.lock() : nullptr;
    if (table) {
        std::rotate(kept.begin(), found, found + 1);
    } else {
        table = std::make_shared<const VideoGradeTable>([key](FrameImage image) { return graded(key, std::move(image)); });
        kept.insert(kept.begin(), GradeTables::Kept{key, table, nullptr});
    }
    if (tables.holders > 0)
        kept.front().held = table;
    for (std::size_t i = recentGrades; i < kept.size(); ++i)
        kept[i].held.reset();
    return table;
}

} // namespace

std::shared_ptr<void> keepGradeTables()
{
    GradeTables& tables = gradeTables();
    {
        std::lock_guard guard(tables.lock);
        ++tables.holders;
    }
    return std::shared_ptr<void>(nullptr, [&tables](void*) {
        std::vector<std::shared_ptr<const VideoGradeTable>> gone; // freed outside the lock
        std::lock_guard guard(tables.lock);
        if (--tables.holders == 0)
            for (GradeTables::Kept& kept : tables.kept)
                gone.push_back(std::move(kept.held));
    });
}

namespace {

// 8-bit 4:2:0 BT.709 frames, and 4:2:0 frames of 10 bits or other colours, which are drawn from
// their BT.709 planes (made once per decoded frame).
bool takesShortWay(const MediaVideoFrame& frame)
{
    if (frame.isRec709Planes())
        return true;
    const MediaPixelFormat format = frame.pixelFormat();
    return format == MediaPixelFormat::yuv420p10
           || (format == MediaPixelFormat::yuv420p && MediaColorConversion::isNeeded(frame.colorTags()));
}

} // namespace

std::optional<Drawing> drawing(const VideoFrameSnapshot& snapshot, QSize size, Ways ways)
{
    if (!snapshot.instruction)
        return std::nullopt;
    const VideoFrameInstruction& slice = *snapshot.instruction;
    const Geometry::Size canvas = slice.size();
    if (slice.outputSize() != canvas || canvas.width != size.width() || canvas.height != size.height()
        || slice.layers().size() != 1)
        return std::nullopt;
    const VideoFrameLayer& layer = slice.layers().front();
    const auto frame = snapshot.frames.constFind(layer.trackID);
    if (!layer.readsCompositionTrack() || snapshot.sources.contains(layer.trackID) || frame == snapshot.frames.cend()
        || frame->isNull() || !takesShortWay(*frame))
        return std::nullopt;

    // The same checks, in the same order, as drawing would make; on the plain way nothing may
    // change the colours, on the graded way only stages of each pixel alone.
    const bool graded = ways == Ways::graded;
    const VideoDesign& design = slice.design();
    const double t = snapshot.time;
    layer.framing.validated(false);
    if (layer.opacity < 1 || layer.framing.mask)
        return std::nullopt;
    VideoEffectPipeline layerEffects;
    layerEffects.append(layer.videoEffects, canvas, t);
    const VideoTimelineTrack track = design.track(layer.timelineTrackID, VideoTrackKind::video);
    VideoEffectPipeline trackEffects;
    trackEffects.append(track.videoEffects, canvas, t);
    const bool controls = bool(ColorFilters::colorControlsStage(design.brightness, design.contrast, design.saturation));
    if (!(track.opacity == 1) || track.blendMode != VideoBlendMode::normal)
        return std::nullopt;
    if (!graded && (!layerEffects.isEmpty() || !trackEffects.isEmpty() || controls))
        return std::nullopt;
    if (graded && (!perPixel(layer.videoEffects) || !perPixel(track.videoEffects)))
        return std::nullopt;
    VideoEffectPipeline look;
    look.append(design.look, canvas);
    VideoEffectPipeline master;
    master.append(design.masterVideoEffects, canvas, t);
    const bool overlays = drawsGraphics(slice, t) || drawsTitles(slice, t);
    if (!graded && (!look.isEmpty() || !master.isEmpty() || drawsGraphics(slice, t)))
        return std::nullopt;
    if (graded && (!perPixel(design.look) || !perPixel(design.masterVideoEffects) || (overlays && !master.isEmpty())))
        return std::nullopt;
    std::shared_ptr<const VideoGradeTable> grade;
    if (!layerEffects.isEmpty() || !trackEffects.isEmpty() || controls || !look.isEmpty() || !master.isEmpty())
        grade = gradeTable({layer.videoEffects, track.videoEffects, design.brightness, design.contrast,
                            design.saturation, design.look,
                            master.isEmpty() ? VideoVisualEffects{} : design.masterVideoEffects});

    // Only a crop and a scale, over the whole canvas.
    const PixelRect extent{0, 0, frame->width(), frame->height()};
    const Geometry::AffineTransform upright = VideoLayerPlacement::orientation(layer.orientation, extent);
    if (!upright.isIdentity() || !VideoLayerPlacement::layerTransform(layer, canvas).isIdentity())
        return std::nullopt;
    const Geometry::Rect source{{0, 0}, {double(extent.width), double(extent.height)}};
    const VideoFraming framing = layer.framing.atSourceTime(VideoLayerPlacement::sourceTime(layer, design, t));
    const VideoFramingRenderer::Placement placement = VideoFramingRenderer::placement(framing, source.size, canvas);
    const auto& m = placement.transform.m;
    const Geometry::Rect whole{{0, 0}, canvas};
    if (!placement.transform.isAffine() || m[1] != 0 || m[3] != 0 || !(m[0] >= 0.5) || !(m[4] >= 0.5)
        || !std::isfinite(m[0]) || !std::isfinite(m[4]) || !std::isfinite(m[2]) || !std::isfinite(m[5]))
        return std::nullopt;
    const Geometry::Rect placed{{m[2], m[5]}, {m[0] * source.size.width, m[4] * source.size.height}};
    if (!covers(placed, whole))
        return std::nullopt;
    if (const auto& clip = placement.clip) {
        const Geometry::AffineTransform& p = clip->placement;
        if (p.b != 0 || p.c != 0 || !covers(p.apply(clip->rect), whole))
            return std::nullopt;
    }
    // Canvas x (y up) = m0 × source x + m2; rows run the other way in the planes.
    return Drawing{Scaling{1 / m[0], 1 / m[4], -m[2] / m[0], source.size.height - (canvas.height - m[5]) / m[4]},
                   std::move(grade)};
}

std::optional<Scaling> scaling(const VideoFrameSnapshot& snapshot, QSize size)
{
    if (const std::optional<Drawing> found = drawing(snapshot, size, Ways::plain))
        return found->scaling;
    return std::nullopt;
}

namespace {

using Planes = VideoGradeTable::Planes;

// Codes to R'G'B' in steps of 1/4096 (from -1, so that step 4096 is 0 and 8192 is 1), and the
// steps' light, as decoded frames are converted.
constexpr int unitSteps = 4096;
constexpr int stepCount = 3 * unitSteps + 1;

// Past both ends the light of the end step, so that a luma step and a chroma part (luma from 3797
// to 8566, chroma parts within 4343 of 0) read it without clamping.
constexpr int stepMargin = 1024;

struct RgbTables {
    int y[256], crR[256], cbG[256], crG[256], cbB[256];
    float linear[stepMargin + stepCount + stepMargin]; // from step −stepMargin

    // The light of a step, clamped to the steps.
    const float* light() const { return linear + stepMargin; }
};

const RgbTables& rgbTables()
{
    static const RgbTables tables = [] {
        RgbTables t{};
        constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
        const auto steps = [](double value) { return int(std::lround(value * unitSteps)); };
        for (int v = 0; v < 256; ++v) {
            const double chroma = (v - 128) / 224.0;
            t.y[v] = steps((v - 16) / 219.0) + unitSteps;
            t.crR[v] = steps(2 * (1 - kr) * chroma);
            t.cbG[v] = steps(-2 * kb * (1 - kb) / kg * chroma);
            t.crG[v] = steps(-2 * kr * (1 - kr) / kg * chroma);
            t.cbB[v] = steps(2 * (1 - kb) * chroma);
        }
        for (int i = -stepMargin; i < stepCount + stepMargin; ++i)
            t.linear[i + stepMargin] =
                SrgbTransfer::toLinear(float(std::clamp(i, 0, stepCount - 1) - unitSteps) / unitSteps);
        return t;
    }();
    return tables;
}

// Per target index along one axis: the two source indices and the exact weight of the second.
struct ExactTaps {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<float> weight;
};

ExactTaps exactTaps(int count, int sourceCount, double step, double origin)
{
    ExactTaps t;
    t.first.resize(size_t(count));
    t.second.resize(size_t(count));
    t.weight.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        double p = (i + 0.5) * step + origin - 0.5;
        p = p > 0 ? std::min(p, sourceCount - 1.0) : 0;
        const int i0 = int(p);
        t.first[size_t(i)] = i0;
        t.second[size_t(i)] = std::min(i0 + 1, sourceCount - 1);
        t.weight[size_t(i)] = float(p - i0);
    }
    return t;
}

// What a source chroma sample (with its 2 × 2 luma samples) asks of the blocks that read it: that
// it clips, or that a block blending it with the samples named is made again.
namespace Care {
constexpr std::uint8_t clips = 1;   // R'G'B' beyond black or white, which the general way clips
constexpr std::uint8_t within = 2;  // its own block alone
constexpr std::uint8_t across = 4;  // it and the next sample across
constexpr std::uint8_t down = 8;    // it and the next sample down
constexpr std::uint8_t corner = 16; // it and the next samples across and down
constexpr std::uint8_t edges = within | across | down | corner;
} // namespace Care

// The cares of the source chroma samples [first, last) of row `row`; the edges only with `edges`.
// A sample clips when its luma samples' R'G'B' lie more than half a code past black or white. With
// the next samples it is at an edge when their chroma parts by more than `chromaStep`, or when, in
// a colour further than `colourful` from grey (`anyColour`: in any colour), the luma of their
// blocks spans more than `lumaStep`; its own block alone when its luma does.
constexpr int chromaStep = 8;
constexpr int lumaStep = 40;
constexpr int colourful = 16;
// How far past white or black (in eighths of a code) planes made from a decoded frame may read
// before their blocks are made again.
constexpr int residualClip = 32;
constexpr int unclipped = 8 * 255; // no sample reads that far

// Edges towards the next sample across (`right`, the same at the last) and down.
[[gnu::target_clones("avx2", "default")]] void edgeCares(
    const std::uint8_t* __restrict low, const std::uint8_t* __restrict high, const std::uint8_t* __restrict lowRight,
    const std::uint8_t* __restrict highRight, const std::uint8_t* __restrict lowBelow,
    const std::uint8_t* __restrict highBelow, const std::uint8_t* __restrict cb, const std::uint8_t* __restrict cr,
    const std::uint8_t* __restrict cbRight, const std::uint8_t* __restrict crRight,
    const std::uint8_t* __restrict cbBelow, const std::uint8_t* __restrict crBelow, int count, bool anyColour,
    std::uint8_t* __restrict cares)
{
    const auto apart = [](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a > b ? a - b : b - a); };
    const auto spans = [](std::uint8_t most, std::uint8_t least) { return int(std::uint8_t(most - least) > lumaStep); };
    const int everyColour = int(anyColour);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t stepAcross = std::max(apart(cb[i], cbRight[i]), apart(cr[i], crRight[i]));
        const std::uint8_t stepDown = std::max(apart(cb[i], cbBelow[i]), apart(cr[i], crBelow[i]));
        const std::uint8_t mostAcross = std::max(high[i], highRight[i]), leastAcross = std::min(low[i], lowRight[i]);
        const int tinted = everyColour | int(std::max(apart(cb[i], 128), apart(cr[i], 128)) > colourful);
        const int own = spans(high[i], low[i]) & tinted;
        const int withRight = int(stepAcross > chromaStep) | (spans(mostAcross, leastAcross) & tinted);
        const int withBelow = int(stepDown > chromaStep)
                              | (spans(std::max(high[i], highBelow[i]), std::min(low[i], lowBelow[i])) & tinted);
        const int withBoth = spans(std::max(mostAcross, highBelow[i]), std::min(leastAcross, lowBelow[i])) & tinted;
        cares[i] = std::uint8_t(cares[i] | own << 1 | withRight << 2 | withBelow << 3 | withBoth << 4);
    }
}

// Per sample of a row and the next: its luma samples' least and greatest, the next row's kept for
// the row below (a band's rows go down one at a time).
struct Extremes {
    std::vector<std::uint8_t> rows[4];
    int next = -1, first = 0, end = 0; // what rows[2] and rows[3] hold, if any
};

void sampleCares(const Planes& source, int sourceWidth, int sourceHeight, int row, int first, int last, bool edges,
                 std::uint8_t* cares, Extremes& held, int clipMargin = MediaPlaneCares::halfCode,
                 bool anyColour = false)
{
    const int chromaWidth = (sourceWidth + 1) / 2, chromaHeight = (sourceHeight + 1) / 2;
    auto& extremes = held.rows;
    const int end = std::min(last + 1, chromaWidth);
    const int span = edges ? end : last;
    for (auto& e : extremes)
        if (e.size() < size_t(end))
            e.resize(size_t(end));
    const bool reused = held.next == row && held.first == first && held.end == span;
    if (reused) {
        std::swap(extremes[0], extremes[2]);
        std::swap(extremes[1], extremes[3]);
    }
    for (int j = reused ? 1 : 0; j < (edges ? 2 : 1); ++j) {
        const int r = std::min(row + j, chromaHeight - 1);
        MediaPlaneCares::blockExtremes(source.data[0] + std::ptrdiff_t(2 * r) * source.stride[0],
                      source.data[0] + std::ptrdiff_t(std::min(2 * r + 1, sourceHeight - 1)) * source.stride[0],
                      first, span, sourceWidth / 2, extremes[2 * j].data(), extremes[2 * j + 1].data());
    }
    held.next = edges && row + 1 < chromaHeight ? row + 1 : -1;
    held.first = first;
    held.end = span;
    const std::uint8_t* cb = source.data[1] + std::ptrdiff_t(row) * source.stride[1];
    const std::uint8_t* cr = source.data[2] + std::ptrdiff_t(row) * source.stride[2];
    MediaPlaneCares::clipCares(extremes[0].data(), extremes[1].data(), cb, cr, first, last, cares, clipMargin);
    if (!edges)
        return;
    const int below = std::min(row + 1, chromaHeight - 1);
    const std::uint8_t* cbBelow = source.data[1] + std::ptrdiff_t(below) * source.stride[1];
    const std::uint8_t* crBelow = source.data[2] + std::ptrdiff_t(below) * source.stride[2];
    const auto edgesFrom = [&](int from, int count, int right) {
        edgeCares(extremes[0].data() + from, extremes[1].data() + from, extremes[0].data() + from + right,
                  extremes[1].data() + from + right, extremes[2].data() + from, extremes[3].data() + from, cb + from,
                  cr + from, cb + from + right, cr + from + right, cbBelow + from, crBelow + from, count, anyColour,
                  cares + from);
    };
    const int across = std::min(last, chromaWidth - 1); // samples with one to their right
    if (across > first)
        edgesFrom(first, across - first, 1);
    if (last > std::max(first, across))
        edgesFrom(std::max(first, across), last - std::max(first, across), 0);
}

// The cares of the source chroma rows [top, bottom) and columns [low, high) into `out`, rows
// `stride` apart; the edges only with `edges`. `clipped`: `source` holds planes clipped past white
// and black: a decoded sample (`exact`) that clips cares too for the samples it is at an edge
// with, in any colour, as the general way blends the decoded samples unclipped.
void caresOf(const Planes& source, const Planes& exact, int sourceWidth, int sourceHeight, int top, int bottom,
             int low, int high, bool edges, bool clipped, int clipMargin, std::uint8_t* out, std::ptrdiff_t stride)
{
    const int width = high - low;
    PixelPass::forRows(bottom - top, 4 * width, [&](int begin, int end) {
        thread_local std::vector<std::uint8_t> decoded;
        decoded.resize(size_t(width));
        // Of the planes blended and of the decoded ones; the thread's, kept between frames.
        thread_local Extremes kept[2];
        for (Extremes& e : kept)
            e.next = -1;
        for (int r = begin; r < end; ++r) {
            std::uint8_t* row = out + std::ptrdiff_t(r) * stride;
            sampleCares(source, sourceWidth, sourceHeight, top + r, low, high, edges, row - low, kept[0], clipMargin);
            if (!clipped)
                continue;
            sampleCares(exact, sourceWidth, sourceHeight, top + r, low, high, true, decoded.data() - low, kept[1],
                        MediaPlaneCares::halfCode, true);
            for (int k = 0; k < width; ++k) {
                const std::uint8_t c = decoded[size_t(k)];
                row[k] = std::uint8_t(row[k] | (c & Care::clips ? c & Care::edges : 0));
            }
        }
    });
}

// The cares of a whole frame's chroma samples, edges included: the same, sample for sample, as
// any part of them that caresOf finds, so drawings of one frame at several sizes share them.
struct FrameCares {
    std::vector<std::uint8_t> cares;
    int stride = 0;
};

// Of `count` rows of `width` cares `stride` apart, which of `wanted` each column has: of the last
// row, those with the row below left out (a row not read).
[[gnu::target_clones("avx2", "default")]] void orRows(const std::uint8_t* __restrict rows, int count, int width,
                                                      std::ptrdiff_t stride, std::uint8_t wanted,
                                                      std::uint8_t* __restrict into)
{
    std::fill_n(into, width, std::uint8_t(0));
    for (int r = 0; r < count; ++r) {
        const std::uint8_t* __restrict row = rows + std::ptrdiff_t(r) * stride;
        const std::uint8_t w = r + 1 < count ? wanted : std::uint8_t(wanted & ~(Care::down | Care::corner));
        for (int k = 0; k < width; ++k)
            into[k] = std::uint8_t(into[k] | (row[k] & w));
    }
}

// Source rows of the decoded planes in linear light (R'G'B' of each luma sample with the chroma
// sample it lies in), each sample converted once however many target rows and runs of a band read
// it. Row r lives in slot r % 4, so the two rows a target row reads never share one; each column
// of a slot remembers the row it holds.
class LinearRows {
public:
    LinearRows(const Planes& planes, int sourceWidth, const RgbTables& tables) : m_planes(planes), m_tables(tables)
    {
        for (int slot = 0; slot < slotCount; ++slot) {
            if (m_pixels[slot].size() < size_t(sourceWidth))
                m_pixels[slot].resize(size_t(sourceWidth));
            m_rows[slot].assign(size_t(sourceWidth), -1);
        }
    }

    // Row `row`, with the columns [from, to) converted.
    const Rgba* row(int row, int from, int to)
    {
        const int slot = row & (slotCount - 1);
        Rgba* pixels = m_pixels[slot].data();
        // The columns asked for last, which the other row of a block asks for again.
        Span& last = m_last[slot];
        if (last.row == row && last.from <= from && to <= last.to)
            return pixels;
        last = {row, from, to};
        int* held = m_rows[slot].data();
        for (int k = from; k < to;) {
            if (held[k] == row) {
                ++k;
                continue;
            }
            int e = k + 1;
            while (e < to && held[e] != row)
                ++e;
            convert(row, k, e, pixels);
            std::fill(held + k, held + e, row);
            k = e;
        }
        return pixels;
    }

private:
    static constexpr int slotCount = 4;

    // Columns [from, to) of `row` into `out` (indexed by column); each chroma sample's parts are
    // looked up once for its two columns.
    void convert(int row, int from, int to, Rgba* __restrict out) const
    {
        const RgbTables& t = m_tables;
        const std::uint8_t* luma = m_planes.data[0] + std::ptrdiff_t(row) * m_planes.stride[0];
        const std::uint8_t* cb = m_planes.data[1] + std::ptrdiff_t(row >> 1) * m_planes.stride[1];
        const std::uint8_t* cr = m_planes.data[2] + std::ptrdiff_t(row >> 1) * m_planes.stride[2];
        const float* light = t.light();
        struct Parts {
            int red, green, blue;
        };
        const auto parts = [&](int c) {
            return Parts{t.crR[cr[c]], t.cbG[cb[c]] + t.crG[cr[c]], t.cbB[cb[c]]};
        };
        const auto pixel = [&](int k, const Parts& p) {
            const int y = t.y[luma[k]];
            out[k] = Rgba{light[y + p.red], light[y + p.green], light[y + p.blue], 1.0f};
        };
        int k = from;
        if (k & 1) {
            pixel(k, parts(k >> 1));
            ++k;
        }
        for (; k + 1 < to; k += 2) {
            const Parts p = parts(k >> 1);
            pixel(k, p);
            pixel(k + 1, p);
        }
        if (k < to)
            pixel(k, parts(k >> 1));
    }

    struct Span {
        int row = -1, from = 0, to = 0;
    };

    const Planes& m_planes;
    const RgbTables& m_tables;
    Span m_last[slotCount];
    // The thread's, kept between frames.
    static thread_local std::vector<Rgba> m_pixels[slotCount];
    static thread_local std::vector<int> m_rows[slotCount];
};

thread_local std::vector<Rgba> LinearRows::m_pixels[LinearRows::slotCount];
thread_local std::vector<int> LinearRows::m_rows[LinearRows::slotCount];

// a + (b − a) × f on each channel; of two opaque pixels, opaque.
inline __m128 blendPixel(__m128 a, __m128 b, __m128 f)
{
    return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), f));
}

inline __m128 load(const Rgba& p)
{
    static_assert(sizeof(Rgba) == 4 * sizeof(float));
    return _mm_loadu_ps(&p.r);
}

// Target pixels [x0, x1) of one row blended across `line`.
void blendRun(const Rgba* __restrict line, const ExactTaps& columns, int x0, int x1, Rgba* __restrict out)
{
    for (int x = x0; x < x1; ++x) {
        const __m128 fx = _mm_set1_ps(columns.weight[size_t(x)]);
        const __m128 p = blendPixel(load(line[columns.first[size_t(x)]]), load(line[columns.second[size_t(x)]]), fx);
        _mm_storeu_ps(&out[x - x0].r, p);
    }
}

// The same blended down from `upper` to `lower` by `fy`.
void blendRun(const Rgba* __restrict upper, const Rgba* __restrict lower, float fy, const ExactTaps& columns, int x0,
              int x1, Rgba* __restrict out)
{
    const __m128 down = _mm_set1_ps(fy);
    for (int x = x0; x < x1; ++x) {
        const int c0 = columns.first[size_t(x)], c1 = columns.second[size_t(x)];
        const __m128 fx = _mm_set1_ps(columns.weight[size_t(x)]);
        const __m128 above = blendPixel(load(upper[c0]), load(upper[c1]), fx);
        const __m128 below = blendPixel(load(lower[c0]), load(lower[c1]), fx);
        _mm_storeu_ps(&out[x - x0].r, blendPixel(above, below, down));
    }
}

// Where the luma and chroma blends above part from the general way's, each 2 × 2 block of the
// target is made again as the general way makes it: its taps converted to linear R'G'B' (each
// luma sample with the chroma sample it lies in), blended bilinearly with exact weights, graded
// with `grade` if any, and written as the frame writer writes. So is any block that reads a
// source sample that clips, and any blended block that reads both sides of an edge. Elsewhere the
// blends stay within a code value or two of the general way's.
void redoBlocks(const Planes& source, const Planes& exact, int sourceWidth, int sourceHeight, const Scaling& s,
                const VideoGradeTable* grade, MediaPixelBuffer& buffer, int clipMargin, const MediaVideoFrame* sharer)
{
    const int width = buffer.width(), height = buffer.height();
    const ExactTaps columns = exactTaps(width, sourceWidth, s.stepX, s.originX);
    const ExactTaps rows = exactTaps(height, sourceHeight, s.stepY, s.originY);
    const RgbTables& t = rgbTables();
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const int sourceChromaWidth = (sourceWidth + 1) / 2;
    // The chroma samples the blends read, as the luma and chroma planes were resampled.
    const Taps chromaColumns = taps(chromaWidth, sourceChromaWidth, s.stepX, s.originX / 2);
    const Taps chromaRows = taps(chromaHeight, (sourceHeight + 1) / 2, s.stepY, s.originY / 2);
    // Per target block column: the source chroma columns its luma taps lie in or its chroma
    // blend reads.
    std::vector<int> chromaFirst(static_cast<size_t>(chromaWidth)), chromaLast(static_cast<size_t>(chromaWidth));
    bool blendsAcross = false;
    for (int c = 0; c < chromaWidth; ++c) {
        const int x0 = 2 * c, x1 = std::min(2 * c + 1, width - 1);
        const int first = columns.first[size_t(x0)];
        const int last = std::max(columns.second[size_t(x0)], columns.second[size_t(x1)]);
        chromaFirst[size_t(c)] = std::min(first >> 1, chromaColumns.first[size_t(c)]);
        chromaLast[size_t(c)] = std::max(last >> 1, chromaColumns.second[size_t(c)]);
        blendsAcross = blendsAcross || columns.weight[size_t(x0)] != 0 || columns.weight[size_t(x1)] != 0
                       || (x1 != x0 && columns.first[size_t(x1)] != first + 1);
    }
    const int low = chromaFirst.front(), high = chromaLast.back() + 1;
    // Per source chroma column, the first and the last target block column that read it.
    std::vector<int> readFirst(static_cast<size_t>(high), chromaWidth), readLast(static_cast<size_t>(high), -1);
    for (int c = 0; c < chromaWidth; ++c)
        for (int k = chromaFirst[size_t(c)]; k <= chromaLast[size_t(c)]; ++k) {
            readFirst[size_t(k)] = std::min(readFirst[size_t(k)], c);
            readLast[size_t(k)] = std::max(readLast[size_t(k)], c);
        }
    // Per target block row: the source chroma rows it reads.
    const auto rowSpan = [&](int cy) {
        const int y0 = 2 * cy, y1 = std::min(2 * cy + 1, height - 1);
        const int top = std::min(rows.first[size_t(y0)] >> 1, chromaRows.first[size_t(cy)]);
        const int bottom = std::max(std::max(rows.second[size_t(y0)], rows.second[size_t(y1)]) >> 1,
                                    chromaRows.second[size_t(cy)]);
        return std::pair{top, bottom};
    };
    const int top = rowSpan(0).first, bottom = rowSpan(chromaHeight - 1).second + 1;
    const auto blendsDown = [&](int cy) {
        const int y0 = 2 * cy, y1 = std::min(2 * cy + 1, height - 1);
        return rows.weight[size_t(y0)] != 0 || rows.weight[size_t(y1)] != 0
               || (y1 != y0 && rows.first[size_t(y1)] != rows.first[size_t(y0)] + 1);
    };
    bool blendsAnywhere = blendsAcross;
    for (int cy = 0; cy < chromaHeight && !blendsAnywhere; ++cy)
        blendsAnywhere = blendsDown(cy);

    // A frame drawn from planes clipped past white and black: the general way blends its decoded
    // samples unclipped, so where one that clips meets an edge, its block is made again too.
    const bool madeClipped = exact.data[0] != source.data[0];
    const int caresWidth = high - low;
    // The cares of every source sample read: the whole frame's, shared by its drawings, or this
    // drawing's own (the calling thread's, which the bands share).
    const std::uint8_t* caresBase = nullptr;
    std::ptrdiff_t caresStride = caresWidth;
    std::shared_ptr<const void> shared;
    if (sharer) {
        // Ours among the frame's derived data, and what the cares depend on beyond its pixels.
        constexpr std::uint64_t caresKey = std::uint64_t(0x63617265) << 32;
        const std::uint64_t key = caresKey | std::uint64_t(clipMargin) << 1 | std::uint64_t(madeClipped);
        shared = sharer->derivedData(key, [&] {
            auto whole = std::make_shared<FrameCares>();
            const int columns = (sourceWidth + 1) / 2, chromaRows = (sourceHeight + 1) / 2;
            whole->stride = columns;
            whole->cares.resize(size_t(columns) * size_t(chromaRows));
            caresOf(source, exact, sourceWidth, sourceHeight, 0, chromaRows, 0, columns, true, madeClipped,
                    clipMargin, whole->cares.data(), columns);
            return std::shared_ptr<const void>(std::move(whole));
        });
        const auto& whole = *static_cast<const FrameCares*>(shared.get());
        caresStride = whole.stride;
        caresBase = whole.cares.data() + std::ptrdiff_t(top) * caresStride + low;
    } else {
        thread_local std::vector<std::uint8_t> kept;
        kept.resize(size_t(caresWidth) * size_t(bottom - top));
        caresOf(source, exact, sourceWidth, sourceHeight, top, bottom, low, high, blendsAnywhere,
                blendsAnywhere && madeClipped, clipMargin, kept.data(), caresWidth);
        caresBase = kept.data();
    }

    PixelPass::forRows(chromaHeight, 2 * width, [&](int begin, int end) {
        // The band's runs of blocks made again, found first, then their pixels in linear light, run
        // by run and row by row.
        struct Run {
            int top, rows, first, last;
            std::size_t offset;
        };
        // The thread's, kept between frames: a frame's pixels made again run to megabytes.
        thread_local std::vector<Run> runs;
        thread_local std::vector<std::uint8_t> seen, marks;
        runs.clear();
        seen.resize(size_t(caresWidth));
        marks.resize(size_t(chromaWidth) + 1);
        std::size_t total = 0;
        for (int cy = begin; cy < end; ++cy) {
            const int y0 = 2 * cy, y1 = std::min(2 * cy + 1, height - 1), count = y1 - y0 + 1;
            const bool blends = blendsAcross || blendsDown(cy);
            const std::uint8_t wanted = blends ? Care::clips | Care::edges : Care::clips;
            // The cares of the rows this block row reads, then the blocks that read any.
            const auto [first, last] = rowSpan(cy);
            orRows(caresBase + std::ptrdiff_t(first - top) * caresStride, last - first + 1, caresWidth, caresStride,
                   wanted, seen.data());
            std::fill(marks.begin(), marks.end(), std::uint8_t(0));
            // A block is made again when a sample it reads cares: found for the blocks that read
            // the words of eight samples with any.
            const std::uint8_t* cared = seen.data() - low;
            bool any = false;
            int done = 0; // blocks below are found
            for (int k = 0; k < caresWidth; k += 8) {
                const int n = std::min(8, caresWidth - k);
                std::uint64_t word = 0;
                std::memcpy(&word, seen.data() + k, size_t(n));
                if (word == 0)
                    continue;
                int from = chromaWidth, to = -1;
                for (int j = low + k; j < low + k + n; ++j) {
                    from = std::min(from, readFirst[size_t(j)]);
                    to = std::max(to, readLast[size_t(j)]);
                }
                for (int c = std::max(from, done); c <= to; ++c) {
                    // The last sample's next across is one it does not read.
                    std::uint8_t found = cared[chromaLast[size_t(c)]] & ~(Care::across | Care::corner);
                    for (int j = chromaFirst[size_t(c)]; j < chromaLast[size_t(c)]; ++j)
                        found |= cared[j];
                    marks[size_t(c)] = found != 0;
                    any = any || found != 0;
                }
                done = std::max(done, to + 1);
            }
            if (!any)
                continue;
            for (int c = 0; c < chromaWidth;) {
                const void* next = std::memchr(marks.data() + c, 1, size_t(chromaWidth - c));
                if (!next)
                    break;
                c = int(static_cast<const std::uint8_t*>(next) - marks.data());
                int e = c + 1;
                while (marks[size_t(e)])
                    ++e;
                const int x0 = 2 * c, x1 = std::min(2 * e, width);
                runs.push_back({y0, count, x0, x1, total});
                total += std::size_t(count) * std::size_t(x1 - x0);
                c = e;
            }
        }
        if (runs.empty())
            return;
        // The runs a part at a time, whose pixels stay in cache from their making to their writing.
        constexpr std::size_t partPixels = 8192;
        thread_local std::vector<Rgba> kept;
        LinearRows lines(exact, sourceWidth, t);
        std::uint8_t* const planes[3] = {buffer.mutablePlane(0), buffer.mutablePlane(1), buffer.mutablePlane(2)};
        const int strides[3] = {buffer.bytesPerLine(0), buffer.bytesPerLine(1), buffer.bytesPerLine(2)};
        const auto at = [&](int plane, int row, int column) {
            return planes[plane] + std::ptrdiff_t(row) * strides[plane] + column;
        };
        thread_local std::vector<FramePlanes::Yuv420Run> writes;
        for (std::size_t first = 0; first < runs.size();) {
            const std::size_t base = runs[first].offset;
            std::size_t last = first + 1;
            while (last < runs.size() && runs[last].offset - base < partPixels)
                ++last;
            const std::size_t count = (last < runs.size() ? runs[last].offset : total) - base;
            if (kept.size() < count)
                kept.resize(count);
            Rgba* pixels = kept.data();
            for (std::size_t k = first; k < last; ++k) {
                const Run& run = runs[k];
                // The source columns the run reads.
                const int from = columns.first[size_t(run.first)], to = columns.second[size_t(run.last - 1)] + 1;
                Rgba* out = pixels + (run.offset - base);
                for (int i = 0; i < run.rows; ++i) {
                    const int r = run.top + i;
                    const float fy = rows.weight[size_t(r)];
                    const Rgba* upperLine = lines.row(rows.first[size_t(r)], from, to);
                    if (fy != 0) {
                        const Rgba* lowerLine = lines.row(rows.second[size_t(r)], from, to);
                        blendRun(upperLine, lowerLine, fy, columns, run.first, run.last, out);
                    } else {
                        blendRun(upperLine, columns, run.first, run.last, out);
                    }
                    out += run.last - run.first;
                }
            }
            // Graded, as the general way grades each pixel (each alone, so a part at a time), in
            // place: the picture is the thread's pixels, which no other picture shares.
            FrameImage graded;
            const Rgba* made = pixels;
            if (grade) {
                const cv::Mat part(1, int(count), CV_32FC4, pixels);
                graded = grade->graded(FrameImage::fromMat(part, {0, 0, int(count), 1}));
                made = graded.row(0);
            }
            writes.clear();
            for (std::size_t k = first; k < last; ++k) {
                const Run& run = runs[k];
                writes.push_back({run.offset - base, run.rows, run.last - run.first,
                                  {at(0, run.top, run.first), strides[0], at(1, run.top / 2, run.first / 2), strides[1],
                                   at(2, run.top / 2, run.first / 2), strides[2]}});
            }
            FramePlanes::writeYuv420Runs(made, count, writes.data(), writes.size());
            first = last;
        }
    });
}

// The planes resampled, graded by `grade` if any, with the blocks that need it made again; the
// cares that pick them are the whole frame's, kept with `sharer` (its planes whole), if any.
void resamplePlanes(const Planes& source, const Planes& exact, int sourceWidth, int sourceHeight, const Scaling& s,
                    const VideoGradeTable* grade, MediaPixelBuffer& buffer, int clipMargin = MediaPlaneCares::halfCode,
                    const MediaVideoFrame* sharer = nullptr)
{
    const int width = buffer.width(), height = buffer.height();
    if (width <= 0 || height <= 0)
        return;
    resampleLight(source.data[0], source.stride[0], buffer.mutablePlane(0), buffer.bytesPerLine(0),
                  {sourceWidth, sourceHeight, width, height, s.stepX, s.stepY, s.originX, s.originY});
    // Chroma samples sit at the centres of their 2 × 2 luma blocks.
    for (int plane = 1; plane < 3; ++plane) {
        resampleCodes(source.data[plane], source.stride[plane], buffer.mutablePlane(plane), buffer.bytesPerLine(plane),
                      {(sourceWidth + 1) / 2, (sourceHeight + 1) / 2, (width + 1) / 2, (height + 1) / 2, s.stepX,
                       s.stepY, s.originX / 2, s.originY / 2});
    }
    if (grade)
        grade->apply(buffer);
    redoBlocks(source, exact, sourceWidth, sourceHeight, s, grade, buffer, clipMargin, sharer);
}

// Where a resample along one axis starts reading (an even luma index), and whether it reads the
// source sample for sample from there, chroma with luma.
struct Span {
    int first = 0;
    bool same = false;
};

Span span(int count, int sourceCount, double step, double origin)
{
    const Taps luma = taps(count, sourceCount, step, origin);
    const Taps chroma = taps((count + 1) / 2, (sourceCount + 1) / 2, step, origin / 2);
    const int low = std::min(luma.first.front(), 2 * chroma.first.front()) & ~1;
    return {low, luma.whole && chroma.whole && luma.first.front() == low && 2 * chroma.first.front() == low};
}

// Whether the graded frame is shown sample for sample from its decoded samples: 8-bit BT.709 ones
// need no clipped planes, as its table converts and clips each pixel as the general way does.
bool gradedAsDecoded(const MediaVideoFrame& decoded, const Drawing& found, QSize size)
{
    return found.grade && decoded.isRec709Planes()
           && span(size.width(), decoded.width(), found.scaling.stepX, found.scaling.originX).same
           && span(size.height(), decoded.height(), found.scaling.stepY, found.scaling.originY).same;
}

// A graded frame: one shown sample for sample is graded straight into the buffer; any other is
// resampled and then graded in place, as the general way grades the placed picture, so that hard
// edges and fine detail come out as its.
void drawGraded(const MediaVideoFrame& frame, const Planes& exact, const Scaling& s, const VideoGradeTable& grade,
                MediaPixelBuffer& buffer, int clipMargin, const MediaVideoFrame* sharer)
{
    const Span across = span(buffer.width(), frame.width(), s.stepX, s.originX);
    const Span down = span(buffer.height(), frame.height(), s.stepY, s.originY);
    const Planes source = Planes::of(frame);
    if (across.same && down.same) {
        grade.apply(source, across.first, down.first, buffer);
        return;
    }
    resamplePlanes(source, exact, frame.width(), frame.height(), s, &grade, buffer, clipMargin, sharer);
}

} // namespace

void resample(const MediaVideoFrame& frame, const Scaling& s, MediaPixelBuffer& buffer)
{
    const Planes planes = Planes::of(frame);
    resamplePlanes(planes, planes, frame.width(), frame.height(), s, nullptr, buffer);
}

namespace {

// The decoded frame's luma pixels a drawing of `size` reads: the span of its sample positions
// with room on either side for the widest taps (a reduction's, on the chroma plane) and the
// neighbours that decide which blocks are made again.
QRect sourceArea(const Scaling& s, QSize size)
{
    const auto span = [](int count, double step, double origin) {
        const double a = 0.5 * step + origin - 0.5, b = (count - 0.5) * step + origin - 0.5;
        const double first = std::min(a, b), last = std::max(a, b);
        const double margin = 4 * std::max(1.0, std::abs(step)) + 8;
        return std::pair(int(std::floor(first - margin)), int(std::ceil(last + margin)));
    };
    const auto [left, right] = span(size.width(), s.stepX, s.originX);
    const auto [top, bottom] = span(size.height(), s.stepY, s.originY);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws the found frame and the overlays into the 4:2:0 buffer; `asDecoded`: gradedAsDecoded.
void drawFound(const VideoFrameSnapshot& snapshot, const Drawing& found, MediaPixelBuffer& buffer, Ways ways,
               const QList<FrameImage>& over, bool asDecoded)
{
    const MediaVideoFrame decoded = snapshot.frames.value(snapshot.instruction->layers().front().trackID);
    const MediaVideoFrame frame =
        asDecoded ? decoded : decoded.toRec709Planes(sourceArea(found.scaling, buffer.size()));
    // Planes clipped past white or black are blended; the blocks made again read the decoded ones.
    const Planes exact = Planes::of(decoded.isRec709Planes() ? decoded : frame);
    // Planes made from the decoded frame are clipped already, each chroma sample the mean of its
    // pixels' clipped colours: where luma varies across a sample they read a few codes past white
    // or black, which the blends leave alone. Of clipped 8-bit planes, the decoded samples that
    // clip at an edge say which blocks to make again.
    const bool made = frame.plane(0) != decoded.plane(0);
    const int clipMargin = !made ? MediaPlaneCares::halfCode : decoded.isRec709Planes() ? unclipped : residualClip;
    // A frame whose planes are made whole is drawn at several sizes (a preview's outputs), which
    // share its cares.
    const MediaVideoFrame* sharer = decoded.planesByArea() ? nullptr : &decoded;
    if (found.grade) {
        // The thread's latest grades stay for its next frames; each compositor draws on a thread
        // of its own, which goes with it.
        thread_local std::vector<std::shared_ptr<const VideoGradeTable>> recent;
        std::erase(recent, found.grade);
        recent.insert(recent.begin(), found.grade);
        if (recent.size() > recentGrades)
            recent.pop_back();
        drawGraded(frame, exact, found.scaling, *found.grade, buffer, clipMargin, sharer);
    } else {
        resamplePlanes(Planes::of(frame), exact, frame.width(), frame.height(), found.scaling, nullptr, buffer,
                       clipMargin, sharer);
    }
    drawOverlays(snapshot, buffer, ways == Ways::graded, over);
}

// The thread's 4:2:0 planes of `size` that a BGRA frame is drawn in first.
MediaPixelBuffer& planesFor(QSize size)
{
    thread_local MediaPixelBuffer planes;
    if (planes.isNull() || planes.size() != size) {
        planes = {};
        MediaColorTags tags;
        tags.matrix = MediaColorMatrix::bt709;
        tags.range = MediaColorRange::video;
        planes = MediaPixelBuffer::create(size, MediaPixelFormat::yuv420p, tags);
    }
    return planes;
}

// The 4:2:0 planes written into the BGRA buffer as the general path writes a frame of them.
void writeBgra(const MediaPixelBuffer& planes, MediaPixelBuffer& buffer)
{
    viewOf(planes).writeBgra(buffer.mutablePlane(0), buffer.bytesPerLine(0));
}

} // namespace

bool draw(const VideoFrameSnapshot& snapshot, MediaPixelBuffer& buffer, Ways ways, const QList<FrameImage>& over,
          Rows rows)
{
    const bool bgra = !buffer.isNull() && buffer.pixelFormat() == MediaPixelFormat::bgra;
    if (buffer.isNull() || (!bgra && buffer.pixelFormat() != MediaPixelFormat::yuv420p))
        return false;
    const std::optional<Drawing> found = drawing(snapshot, buffer.size(), ways);
    if (!found)
        return false;
    // Converted planes that the reader did not make ahead are made on every core: tens of
    // milliseconds on one thread for a 2160p frame.
    const MediaVideoFrame& decoded = snapshot.frames.value(snapshot.instruction->layers().front().trackID);
    const bool asDecoded = gradedAsDecoded(decoded, *found, buffer.size());
    if (!asDecoded)
        decoded.toRec709Planes(sourceArea(found->scaling, buffer.size()));
    // A few milliseconds per frame on one thread; the frames composed side by side fill the cores.
    std::optional<PixelPass::SerialRows> serial;
    if (rows == Rows::callingThread)
        serial.emplace();
    if (bgra) {
        MediaPixelBuffer& planes = planesFor(buffer.size());
        drawFound(snapshot, *found, planes, ways, over, asDecoded);
        writeBgra(planes, buffer);
        return true;
    }
    drawFound(snapshot, *found, buffer, ways, over, asDecoded);
    return true;
}

} // namespace VideoDirectPlanes

