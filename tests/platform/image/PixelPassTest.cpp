/*
 * Checks that colour filters give the same picture however they are run: fused into one program,
 * stage by stage, as separate functions, or with wide vectors on and off. A shared list pairs
 * every filter's stage with its plain function, and the tests build programs from the stages and
 * compare them with the functions or with another way of running. The last tests turn to the row
 * splitter underneath and check which threads run the bands, what nesting does, and how a failure
 * gets out. The wide vector switch is global, so the test that changes it also restores it.
 */
#include "platform/image/ColorCube.h"
#include "platform/image/ColorFilters.h"
#include "platform/image/PixelPass.h"
#include "platform/image/ToneCurve.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Several pixel runs wide, with clear, partial and opaque pixels and colours outside 0 to 1.
FrameImage sampleImage(const PixelRect& extent)
{
    return makeImage(extent, [](int x, int y) {
        const float a = (x + y) % 5 == 0 ? 0.0f : (x % 3 == 0 ? 0.4f : 1.0f);
        // For x and y from 0, red runs from -0.1 to 1.19 and green from 0 to 1.043, so clamping in
        // one path but not in another would show.
        const Rgb c{0.01f * static_cast<float>(x % 130) - 0.1f, 0.007f * static_cast<float>(y % 150),
                    0.5f + 0.5f * std::sin(0.1f * static_cast<float>(x))};
        return Rgba{c.r * a, c.g * a, c.b * a, a};
    });
}

// Rows and columns are counted from each buffer's start and extents are not compared, so b must be
// at least as large as a.
float largestDifference(const FrameImage& a, const FrameImage& b)
{
    float largest = 0;
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column) {
            const Rgba p = a.row(row)[column], q = b.row(row)[column];
            // std::max keeps its first argument when the second is not a number, which would hide
            // such a pixel; it is therefore counted as an infinite difference.
            for (float d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
                largest = std::max(largest, std::isnan(d) ? INFINITY : std::abs(d));
        }
    return largest;
}

ColorCube twistedCube()
{
    constexpr int n = 5;
    std::vector<float> values;
    // Red varies fastest, then green, then blue. The output takes red from b, green from r squared
    // (r = 2 gives 0.25) and blue from g, so mixing up the axes changes the picture. QByteArray
    // copies the data, so the vector may go away afterwards.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                values.insert(values.end(), {b / 4.0f, r / 4.0f * r / 4.0f, g / 4.0f, 1.0f});
    return ColorCube(n, QByteArray(reinterpret_cast<const char*>(values.data()),
                                   static_cast<qsizetype>(values.size() * sizeof(float))));
}

// A filter both ways: as a stage for a fused pass and as its own function.
struct Filter {
    PixelPass::StagePtr stage;
    std::function<FrameImage(FrameImage)> apply;
};

std::vector<Filter> filters()
{
    // Static because the returned function uses it without capturing it, after this call has
    // ended; the cube and the matrix are captured by value for the same reason.
    static const ToneCurve curve({{0, 0.02}, {0.3, 0.25}, {0.7, 0.8}, {1, 0.97}});
    const ColorCube cube = twistedCube();
    ColorFilters::ColorMatrix matrix;
    matrix.red[1] = 0.1f;
    matrix.blue[2] = 0.9f;
    matrix.bias[0] = 0.02f;
    return {
        {ColorFilters::colorControlsStage(0.05, 1.2, 0.8), [](FrameImage i) { return ColorFilters::colorControls(i, 0.05, 1.2, 0.8); }},
        {ColorFilters::exposureStage(0.7), [](FrameImage i) { return ColorFilters::exposure(i, 0.7); }},
        {ColorFilters::temperatureAndTintStage(6500, 0, 4000, 20),
         [](FrameImage i) { return ColorFilters::temperatureAndTint(i, 6500, 0, 4000, 20); }},
        {ColorFilters::highlightShadowStage(0.6, 0.4), [](FrameImage i) { return ColorFilters::highlightShadow(i, 0.6, 0.4); }},
        {ColorFilters::sepiaStage(0.5), [](FrameImage i) { return ColorFilters::sepia(i, 0.5); }},
        {ColorFilters::colorMatrixStage(matrix), [matrix](FrameImage i) { return ColorFilters::colorMatrix(i, matrix); }},
        {ColorFilters::vignetteStage(100, 60, 50, 0.7), [](FrameImage i) { return ColorFilters::vignette(i, 100, 60, 50, 0.7); }},
        {curve.stage(), [](FrameImage i) { return curve.apply(i); }},
        {cube.stage(0.6), [cube](FrameImage i) { return cube.apply(i, 0.6); }},
    };
}

// Whether two images hold the same bits (not-a-number pixels included).
bool sameBits(const FrameImage& a, const FrameImage& b)
{
    if (a.extent() != b.extent())
        return false;
    for (int row = 0; row < a.height(); ++row) {
        if (std::memcmp(a.row(row), b.row(row), sizeof(Rgba) * static_cast<std::size_t>(a.width())) != 0)
            return false;
    }
    return true;
}

// Puts back the processor's choice of build when a test ends.
struct WideVectorsRestorer {
    const bool wide = PixelPass::wideVectors();
    ~WideVectorsRestorer() { PixelPass::setWideVectors(wide); }
};

} // namespace

TEST(PixelPass, BaselineAndAvx2BuildsGiveTheSameBits)
{
    const WideVectorsRestorer restorer;
    // A width that ends runs part way through a vector, and values no colour should have.
    FrameImage image = sampleImage({-5, 3, 203, 40});
    const float unusual[] = {std::nanf(""), INFINITY, -INFINITY, -3.0f, 1e30f, 1e-30f, 0.0f, -0.0f};
    for (int i = 0; i < 8; ++i)
        image.setPixel(-5 + 25 * i, 3 + i, Rgba{unusual[i], 0.5f, unusual[(i + 3) % 8], i % 2 ? 1.0f : 0.5f});
    const std::vector<Filter> all = filters();
    PixelPass::Program everything;
    for (const Filter& filter : all)
        everything.append(filter.stage);
    std::vector<PixelPass::Program> programs(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        programs[i].append(all[i].stage);
    // After one program for each filter comes one with all of them, where the odd results of early
    // stages feed the later ones.
    programs.push_back(everything);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        PixelPass::setWideVectors(false);
        const FrameImage baseline = programs[i].run(image);
        PixelPass::setWideVectors(true);
        EXPECT_TRUE(sameBits(programs[i].run(image), baseline)) << "program " << i;
    }
}

TEST(PixelPass, AFusedProgramEqualsItsFiltersRunOneAfterAnother)
{
    // Small enough for one thread, and large enough to be split into bands.
    for (const PixelRect& extent : {PixelRect{-3, 7, 150, 4}, PixelRect{10, -20, 333, 140}}) {
        const FrameImage image = sampleImage(extent);
        const std::vector<Filter> all = filters();
        for (std::size_t first = 0; first < all.size(); ++first) {
            // Each filter alone, then every filter from it to the end.
            for (std::size_t last : {first, all.size() - 1}) {
                PixelPass::Program program;
                FrameImage expected = image;
                for (std::size_t i = first; i <= last; ++i) {
                    program.append(all[i].stage);
                    // Each function works on the previous one's output, so the order of the list
                    // matters here just as it does in the program.
                    expected = all[i].apply(expected);
                }
                const FrameImage fused = program.run(image);
                ASSERT_EQ(fused.extent(), image.extent());
                EXPECT_LE(largestDifference(fused, expected), 1e-5f) << first << " to " << last;
                EXPECT_LE(largestDifference(program.runStageByStage(image), expected), 1e-5f) << first << " to " << last;
            }
        }
        // Builds the input afresh to show that no run wrote into the image it was given.
        EXPECT_EQ(largestDifference(image, sampleImage(extent)), 0.0f);
    }
}

TEST(PixelPass, MixesWithTheInputOfItsStages)
{
    const FrameImage image = sampleImage({0, 0, 70, 3});
    PixelPass::Program inner;
    inner.append(ColorFilters::exposureStage(1));
    inner.append(ColorFilters::sepiaStage(1));
    const FrameImage graded = inner.run(image);
    struct Case {
        double amount;
        std::size_t stages;
    };
    // The stage count shows how a mix is stored: amount 0 adds nothing, amount 1 adds the two
    // inner stages directly, and anything between becomes a single blending stage. At 0.25 a pixel
    // is three quarters input and one quarter graded.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{0.25, 1}}) {
        PixelPass::Program mixed;
        mixed.appendMix(inner, c.amount);
        EXPECT_EQ(mixed.stageCount(), c.stages);
        const FrameImage result = mixed.run(image);
        EXPECT_LE(largestDifference(result, mixed.runStageByStage(image)), 1e-6f);
        for (int x : {0, 1, 33, 69}) {
            const Rgba in = image.pixel(x, 1), out = graded.pixel(x, 1);
            const float t = static_cast<float>(c.amount), k = 1 - t;
            EXPECT_PIXEL_NEAR(result.pixel(x, 1),
                              (Rgba{in.r * k + out.r * t, in.g * k + out.g * t, in.b * k + out.b * t, in.a}), 1e-6f)
                << c.amount << " at " << x;
        }
    }
}

TEST(PixelPass, EmptyProgramsReturnTheImageAndPassesWriteOnlyTheirOwnBuffer)
{
    const FrameImage image = sampleImage({0, 0, 100, 2});
    PixelPass::Program program;
    // Neither a null stage nor an exposure of 0 adds anything, and with no stages the image comes
    // back without a copy.
    program.append(nullptr);
    program.append(ColorFilters::exposureStage(0));
    EXPECT_TRUE(program.isEmpty());
    EXPECT_TRUE(program.run(image).sharesBuffer(image));
    EXPECT_TRUE(PixelPass::apply(image, nullptr).sharesBuffer(image));

    program.append(ColorFilters::exposureStage(1));
    program.append(ColorFilters::sepiaStage(0.5));
    // A shared input is read into a new buffer; a buffer of the pass's own is written in place.
    const FrameImage once = program.run(image);
    EXPECT_FALSE(once.sharesBuffer(image));
    const Rgba* pixels = once.row(0);
    // The assignment still shares the buffer; detaching gives this image its own, and the move
    // hands over the only reference. Without the move, the variable would keep a second hold on
    // the buffer and the pass could not write in place.
    FrameImage owned = once;
    owned.detach();
    const Rgba* ownedPixels = owned.row(0);
    const FrameImage twice = program.run(std::move(owned));
    EXPECT_EQ(twice.row(0), ownedPixels);
    EXPECT_EQ(once.row(0), pixels);
    EXPECT_EQ(largestDifference(once, program.run(image)), 0.0f);
}

// Inside a serial scope every pass of the thread runs its rows there, in one call; nested scopes
// count, and once the last one ends a large pass splits into bands on the pool again.
TEST(PixelPass, ASerialScopeKeepsTheRowsOnItsThread)
{
    // Reports the bands and the threads that ran them. The lock is needed because bands may call
    // back at the same time.
    const auto bandsOf = [](int rows) {
        std::mutex lock;
        std::vector<std::pair<int, int>> bands;
        std::set<std::thread::id> threads;
        PixelPass::forRows(rows, 4096, [&](int begin, int end) {
            std::lock_guard guard(lock);
            bands.emplace_back(begin, end);
            threads.insert(std::this_thread::get_id());
        });
        return std::make_pair(bands, threads);
    };
    const std::set<std::thread::id> caller{std::this_thread::get_id()};
    {
        const PixelPass::SerialRows outer;
        {
            const PixelPass::SerialRows inner;
        }
        const auto [bands, threads] = bandsOf(1080);
        EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 1080}}));
        EXPECT_EQ(threads, caller);
    }
    // With a single OpenCV thread a pass has no reason to split, so the check is skipped.
    if (cv::getNumThreads() > 1) {
        EXPECT_GT(bandsOf(1080).first.size(), 1u);
    }
}

// Passes started on several threads at once each split into bands on the pool; a pass started
// inside a band runs on the band's thread; a band's failure reaches the caller once every band
// has ended.
TEST(PixelPass, PassesOnSeveralThreadsAtOnceEachRunOnThePool)
{
    if (cv::getNumThreads() <= 1 || std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one thread";
    using namespace std::chrono_literals;
    std::mutex lock;
    std::condition_variable changed;
    bool secondDone = false;
    std::set<std::thread::id> secondThreads;
    // The first pass holds one of its bands until the second pass has ended.
    std::thread first([&] {
        // Only the band starting at row 0 waits. Waiting releases the lock, and the time limit
        // lets the test fail instead of hanging if the second pass can't proceed.
        PixelPass::forRows(1080, 4096, [&](int begin, int) {
            if (begin != 0)
                return;
            std::unique_lock guard(lock);
            changed.wait_for(guard, 10s, [&] { return secondDone; });
        });
    });
    // A head start, so that the first pass is most likely holding its band when the second begins.
    std::this_thread::sleep_for(20ms);
    // The second pass's bands wait a moment for a band on another thread.
    bool waited = false;
    PixelPass::forRows(1080, 4096, [&](int, int) {
        std::unique_lock guard(lock);
        // Each band records its thread and wakes the others. Early bands wait up to two seconds
        // for a second thread to appear; without that pause one quick thread could finish every
        // band and the count would prove nothing.
        secondThreads.insert(std::this_thread::get_id());
        changed.notify_all();
        if (!waited)
            changed.wait_for(guard, 2s, [&] { return secondThreads.size() > 1; });
        waited = true;
    });
    {
        // The flag is set under the lock so the waiting band can't miss the change between testing
        // it and going to sleep.
        std::lock_guard guard(lock);
        secondDone = true;
    }
    changed.notify_all();
    first.join();
    EXPECT_GT(secondThreads.size(), 1u);

    std::set<std::thread::id> nested;
    PixelPass::forRows(1080, 4096, [&](int begin, int) {
        if (begin != 0)
            return;
        const std::thread::id band = std::this_thread::get_id();
        // The outer band must not hold the lock here: the inner bands take it on the same thread,
        // and a std::mutex can't be locked twice.
        PixelPass::forRows(1080, 4096, [&](int, int) {
            std::lock_guard guard(lock);
            nested.insert(std::this_thread::get_id());
            EXPECT_EQ(std::this_thread::get_id(), band);
        });
    });
    EXPECT_EQ(nested.size(), 1u);

    // Atomic because bands may count at the same time. How many others run is left open; the
    // throwing band counts itself first, so at least 1 is certain.
    std::atomic<int> ran = 0;
    EXPECT_THROW(PixelPass::forRows(1080, 4096,
                                    [&](int begin, int) {
                                        ++ran;
                                        if (begin == 0)
                                            throw std::runtime_error("band");
                                    }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 1);
}
