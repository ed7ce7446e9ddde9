#pragma once

#include "platform/image/ColorMath.h"
#include "platform/image/FrameImage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// One pass over every pixel of an image, rows split across threads. A pass writes in place when
// the image's buffer is its own, else into a new buffer read from the shared one (never a copy
// followed by a second pass).
namespace PixelPass {

// Runs body(firstRow, endRow) over [0, rows) in parallel bands, on the calling thread and a pool
// that the passes running at the same time share; all on the caller inside a band, inside a
// SerialRows scope, or with OpenCV's thread count (cv::setNumThreads) at one. A band's exception
// is rethrown to the caller once every band has ended.
void forRows(int rows, int pixelsPerRow, const std::function<void(int, int)>& body);

// While one lives on a thread, the passes that thread starts run all their rows on it: for work so
// light per frame that handing bands to the pool costs more than it saves, when other frames in
// flight keep the cores busy.
class SerialRows {
public:
    SerialRows();
    ~SerialRows();
    SerialRows(const SerialRows&) = delete;
    SerialRows& operator=(const SerialRows&) = delete;
};

// rowFunction(const Rgba* in, Rgba* out, int width, int x, int y) writes one row whose first pixel
// lies at absolute (x, y); `in` and `out` may be the same row. Rows run on several threads at once.
template <typename F>
FrameImage mapRows(FrameImage image, F rowFunction)
{
    if (image.isNull())
        return image;
    const bool inPlace = image.isUnique();
    FrameImage output = inPlace ? std::move(image) : FrameImage::uninitialized(image.extent());
    const FrameImage& source = inPlace ? output : image;
    const PixelRect extent = output.extent();
    // The output buffer is this pass's own, so this does not clone.
    cv::Mat& target = output.mutableMat();
    forRows(extent.height, extent.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row)
            rowFunction(source.row(row), target.ptr<Rgba>(row), extent.width, extent.x, extent.y + row);
    });
    return output;
}

// 1 / alpha for alpha above 0, without a division for opaque pixels (most of a frame).
inline float reciprocalAlpha(float alpha)
{
    return alpha == 1.0f ? 1.0f : 1.0f / alpha;
}

// Pixels that a fused pass carries through all its stages before moving on; small enough to stay
// in the first-level cache, so the frame itself is read once and written once.
inline constexpr int runLength = 64;

// Row-run forms of per-pixel functions: each rewrites `count` pixels of one row in place, the first
// at absolute (x, y).
template <typename F>
struct Positioned {
    F f; // f(Rgba premultiplied, int x, int y) -> Rgba
    void operator()(Rgba* pixels, int count, int x, int y) const
    {
        for (int i = 0; i < count; ++i)
            pixels[i] = f(pixels[i], x + i, y);
    }
};

template <typename F>
struct Premultiplied {
    F f; // f(Rgba premultiplied) -> Rgba
    void operator()(Rgba* pixels, int count, int, int) const
    {
        for (int i = 0; i < count; ++i)
            pixels[i] = f(pixels[i]);
    }
};

template <typename F>
struct Unpremultiplied {
    F f; // f(Rgb unpremultiplied) -> Rgb; alpha is kept and fully transparent pixels are left alone
    void operator()(Rgba* pixels, int count, int, int) const
    {
        for (int i = 0; i < count; ++i) {
            const Rgba p = pixels[i];
            if (!(p.a > 0))
                continue;
            const float inverse = reciprocalAlpha(p.a);
            const Rgb c = f(Rgb{p.r * inverse, p.g * inverse, p.b * inverse});
            pixels[i] = Rgba{c.r * p.a, c.g * p.a, c.b * p.a, p.a};
        }
    }
};

// Runs a row-run function over every pixel, `runLength` pixels at a time.
template <typename R>
FrameImage mapRuns(FrameImage image, const R& run)
{
    return mapRows(std::move(image), [&run](const Rgba* in, Rgba* out, int width, int x, int y) {
        for (int start = 0; start < width; start += runLength) {
            const int count = std::min(runLength, width - start);
            if (in != out)
                std::copy_n(in + start, count, out + start);
            run(out + start, count, x + start, y);
        }
    });
}

// f(Rgba premultiplied, int x, int y) -> Rgba, with absolute pixel coordinates.
template <typename F>
FrameImage mapPositioned(FrameImage image, F f)
{
    return mapRuns(std::move(image), Positioned<F>{std::move(f)});
}

// f(Rgba premultiplied) -> Rgba.
template <typename F>
FrameImage mapPremultiplied(FrameImage image, F f)
{
    return mapRuns(std::move(image), Premultiplied<F>{std::move(f)});
}

// f(Rgb unpremultiplied) -> Rgb; alpha is kept and fully transparent pixels are left alone.
template <typename F>
FrameImage mapUnpremultiplied(FrameImage image, F f)
{
    return mapRuns(std::move(image), Unpremultiplied<F>{std::move(f)});
}

// One run of pixels as four channel arrays (premultiplied), so per-pixel arithmetic over a run
// works on several pixels at a time. Kernels may read and write the values past `count` up to the
// next multiple of VectorMath::maximumWidth: loadLanes fills them with clear pixels.
struct Lanes {
    alignas(64) float r[runLength];
    alignas(64) float g[runLength];
    alignas(64) float b[runLength];
    alignas(64) float a[runLength];
};
static_assert(runLength % VectorMath::maximumWidth == 0);

void loadLanes(const Rgba* pixels, int count, Lanes& lanes);
void storeLanes(const Lanes& lanes, int count, Rgba* pixels);

// Whether stages run their AVX2 builds: true where the processor has AVX2, unless turned off.
// Both builds give the same results; turning it off (tests) runs the baseline x86-64 build.
bool wideVectors();
void setWideVectors(bool enabled);

// 1 / alpha above 0 and 0 otherwise, without a branch (equal to reciprocalAlpha above 0).
inline float inverseAlpha(float alpha)
{
    const bool live = alpha > 0;
    const float inverse = 1.0f / (live ? alpha : 1.0f);
    return live ? inverse : 0.0f;
}

template <int N>
VT_VECTOR_INLINE VectorMath::Floats<N> inverseAlpha(const VectorMath::Floats<N>& alpha)
{
    const VectorMath::Mask<N> live = alpha > 0.0f;
    return VectorMath::select(live, 1.0f / VectorMath::select(live, alpha, 1.0f), 0.0f);
}

// N pixels of a run, from index i (a multiple of N).
template <int N>
VT_VECTOR_INLINE VectorMath::RgbaLanes<N> loadPixels(const Lanes& l, int i)
{
    using F = VectorMath::Floats<N>;
    return {F::load(l.r + i), F::load(l.g + i), F::load(l.b + i), F::load(l.a + i)};
}

template <int N>
VT_VECTOR_INLINE void storePixels(Lanes& l, int i, const VectorMath::RgbaLanes<N>& p)
{
    p.r.store(l.r + i), p.g.store(l.g + i), p.b.store(l.b + i), p.a.store(l.a + i);
}

// The colour of pixels without their alpha (clear pixels give black).
template <int N>
VT_VECTOR_INLINE VectorMath::RgbLanes<N> unpremultiplied(const VectorMath::RgbaLanes<N>& p)
{
    const VectorMath::Floats<N> inverse = inverseAlpha(p.a);
    return {p.r * inverse, p.g * inverse, p.b * inverse};
}

// Colour premultiplied by the pixels' alpha; clear pixels keep the values they had.
template <int N>
VT_VECTOR_INLINE VectorMath::RgbaLanes<N> premultiplied(const VectorMath::RgbLanes<N>& c, const VectorMath::RgbaLanes<N>& p)
{
    using VectorMath::select;
    const VectorMath::Mask<N> live = p.a > 0.0f;
    return {select(live, c.r * p.a, p.r), select(live, c.g * p.a, p.g), select(live, c.b * p.a, p.b), p.a};
}

// One per-pixel stage of a fused pass. A stage overrides at least one of the two forms.
class Stage {
public:
    virtual ~Stage() = default;
    // Rewrites `count` (at most runLength) pixels of one row in place; the first lies at absolute (x, y).
    virtual void run(Rgba* pixels, int count, int x, int y) const;
    // The same over channel arrays.
    virtual void runLanes(Lanes& lanes, int count, int x, int y) const;
};
// Null stands for an identity stage.
using StagePtr = std::shared_ptr<const Stage>;

template <typename R>
class RunStage final : public Stage {
public:
    explicit RunStage(R run) : m_run(std::move(run)) {}
    void run(Rgba* pixels, int count, int x, int y) const override { m_run(pixels, count, x, y); }

private:
    R m_run;
};

// A stage from run(Lanes&, int count, int x, int y), or run(Lanes&, count, x, y, isa) with a
// VectorMath instruction-set tag. It is built twice, for baseline x86-64 and (with everything it
// calls inlined) for AVX2; wideVectors() picks one.
template <typename R>
class LaneStage final : public Stage {
public:
    explicit LaneStage(R run) : m_run(std::move(run)) {}
    void runLanes(Lanes& lanes, int count, int x, int y) const override
    {
        if (wideVectors())
            runWide(lanes, count, x, y);
        else
            call(lanes, count, x, y, VectorMath::Baseline{});
    }

private:
    [[gnu::target("avx2"), gnu::flatten]] void runWide(Lanes& lanes, int count, int x, int y) const
    {
        call(lanes, count, x, y, VectorMath::Wide{});
    }

    template <typename Isa>
    VT_VECTOR_INLINE void call(Lanes& lanes, int count, int x, int y, Isa isa) const
    {
        if constexpr (std::is_invocable_v<const R&, Lanes&, int, int, int, Isa>)
            m_run(lanes, count, x, y, isa);
        else
            m_run(lanes, count, x, y);
    }

    R m_run;
};

template <typename R>
StagePtr laneStage(R run)
{
    return std::make_shared<LaneStage<R>>(std::move(run));
}

// Lane forms of the per-pixel functions above; f is inlined into a loop over the run. Where f
// takes the pixels of a vector at once (VectorMath::RgbaLanes<N> or RgbLanes<N>, coordinates as
// Floats<N>), the loop goes a vector at a time.
template <typename F>
struct PositionedLanes {
    F f;
    template <typename Isa>
    void operator()(Lanes& l, int count, int x, int y, Isa) const
    {
        constexpr int n = Isa::width;
        using Floats = VectorMath::Floats<n>;
        if constexpr (std::is_invocable_v<const F&, VectorMath::RgbaLanes<n>, Floats, Floats>) {
            const Floats row = Floats::splat(static_cast<float>(y));
            for (int i = 0; i < count; i += n)
                storePixels(l, i, f(loadPixels<n>(l, i), Floats::splat(static_cast<float>(x + i)) + VectorMath::ramp<n>(), row));
        } else {
            for (int i = 0; i < count; ++i) {
                const Rgba q = f(Rgba{l.r[i], l.g[i], l.b[i], l.a[i]}, x + i, y);
                l.r[i] = q.r, l.g[i] = q.g, l.b[i] = q.b, l.a[i] = q.a;
            }
        }
    }
};

template <typename F>
struct PremultipliedLanes {
    F f;
    template <typename Isa>
    void operator()(Lanes& l, int count, int, int, Isa) const
    {
        constexpr int n = Isa::width;
        if constexpr (std::is_invocable_v<const F&, VectorMath::RgbaLanes<n>>) {
            for (int i = 0; i < count; i += n)
                storePixels(l, i, f(loadPixels<n>(l, i)));
        } else {
            for (int i = 0; i < count; ++i) {
                const Rgba q = f(Rgba{l.r[i], l.g[i], l.b[i], l.a[i]});
                l.r[i] = q.r, l.g[i] = q.g, l.b[i] = q.b, l.a[i] = q.a;
            }
        }
    }
};

template <typename F>
struct UnpremultipliedLanes {
    F f;
    template <typename Isa>
    void operator()(Lanes& l, int count, int, int, Isa) const
    {
        constexpr int n = Isa::width;
        if constexpr (std::is_invocable_v<const F&, VectorMath::RgbLanes<n>>) {
            for (int i = 0; i < count; i += n) {
                const VectorMath::RgbaLanes<n> p = loadPixels<n>(l, i);
                storePixels(l, i, premultiplied(f(unpremultiplied(p)), p));
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const float a = l.a[i];
                const bool live = a > 0;
                const float inverse = inverseAlpha(a);
                const Rgb c = f(Rgb{l.r[i] * inverse, l.g[i] * inverse, l.b[i] * inverse});
                l.r[i] = live ? c.r * a : l.r[i];
                l.g[i] = live ? c.g * a : l.g[i];
                l.b[i] = live ? c.b * a : l.b[i];
            }
        }
    }
};

template <typename F>
StagePtr positionedStage(F f)
{
    return laneStage(PositionedLanes<F>{std::move(f)});
}

template <typename F>
StagePtr premultipliedStage(F f)
{
    return laneStage(PremultipliedLanes<F>{std::move(f)});
}

template <typename F>
StagePtr unpremultipliedStage(F f)
{
    return laneStage(UnpremultipliedLanes<F>{std::move(f)});
}

// One stage in a pass of its own; a null stage returns the image itself.
FrameImage apply(FrameImage image, const StagePtr& stage);

// Consecutive per-pixel stages fused into one pass: each run of pixels is read once, taken through
// every stage while it sits in cache, and written once. The output extent is the input's.
class Program {
public:
    // Null (identity) stages are left out.
    void append(StagePtr stage);
    void append(const Program& other);
    // The stages of `inner` mixed with their own input by premultiplied channel:
    // input × (1 − amount) + result × amount. Amount 0 adds nothing; amount 1 adds the stages alone.
    void appendMix(const Program& inner, double amount);

    bool isEmpty() const { return m_stages.empty(); }
    std::size_t stageCount() const { return m_stages.size(); }

    // One pass; an empty program returns the image itself.
    FrameImage run(FrameImage image) const;
    // The same stages one pass each, with a mix as a separate pass over the two images; the reference
    // the fused pass is held to.
    FrameImage runStageByStage(FrameImage image) const;

    // Every stage over one run of pixels (at most runLength) in place.
    void runPixels(Rgba* pixels, int count, int x, int y) const;
    void runLanes(Lanes& lanes, int count, int x, int y) const;

private:
    std::vector<StagePtr> m_stages;
};

} // namespace PixelPass
