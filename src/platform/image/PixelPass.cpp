#include "PixelPass.h"

#include <opencv2/core/utility.hpp>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace PixelPass {

namespace {

thread_local int serialDepth = 0;

// The threads that run the bands of passes, several passes at once: each pass that asks runs its
// own bands too and shares the threads with the passes asking at the same time. (OpenCV's
// parallel_for_ runs a call made while any other runs, on any thread, all on its caller.) Passes
// started inside a band run on the band's thread.
class BandPool {
public:
    static BandPool& shared()
    {
        // Never destroyed: passes may run while the program ends.
        static BandPool* const pool = new BandPool(int(std::max(2u, std::thread::hardware_concurrency())) - 1);
        return *pool;
    }

    void run(int count, const std::function<void(int)>& band)
    {
        Job job(&band, count);
        {
            std::lock_guard lock(m_lock);
            m_jobs.push_back(&job);
        }
        if (count > 2)
            m_work.notify_all();
        else
            m_work.notify_one();
        std::unique_lock lock(m_lock);
        while (job.next < count)
            runNext(job, lock);
        job.done.wait(lock, [&] { return job.finished == count; });
        if (job.error)
            std::rethrow_exception(job.error);
    }

private:
    struct Job {
        Job(const std::function<void(int)>* band, int count) : band(band), count(count) {}

        const std::function<void(int)>* band;
        int count;
        // Under the pool's lock.
        int next = 0;
        int finished = 0;
        std::exception_ptr error;
        std::condition_variable done;
    };

    explicit BandPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    // Claims the job's next band and runs it with the lock let go; called with the lock held.
    void runNext(Job& job, std::unique_lock<std::mutex>& lock)
    {
        const int index = job.next++;
        if (job.next == job.count)
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        const bool failed = bool(job.error);
        lock.unlock();
        std::exception_ptr error;
        if (!failed) {
            ++serialDepth;
            try {
                (*job.band)(index);
            } catch (...) {
                error = std::current_exception();
            }
            --serialDepth;
        }
        lock.lock();
        if (error && !job.error)
            job.error = error;
        if (++job.finished == job.count)
            job.done.notify_one();
    }

    void work()
    {
        pthread_setname_np(pthread_self(), "Pixel rows");
        std::unique_lock lock(m_lock);
        for (;;) {
            m_work.wait(lock, [&] { return !m_jobs.empty(); });
            runNext(*m_jobs.front(), lock);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_work;
    // Under the lock: the jobs with bands left to claim, oldest first.
    std::deque<Job*> m_jobs;
    std::vector<std::jthread> m_threads;
};

} // namespace

SerialRows::SerialRows()
{
    ++serialDepth;
}

SerialRows::~SerialRows()
{
    --serialDepth;
}

void forRows(int rows, int pixelsPerRow, const std::function<void(int, int)>& body)
{
    if (rows <= 0)
        return;
    if (serialDepth > 0) {
        body(0, rows);
        return;
    }
    // Small images are not worth waking the pool for; larger ones get a few bands per thread, each
    // big enough that scheduling it costs far less than working it.
    constexpr long long pixelsPerBand = 1 << 14;
    constexpr int bandsPerThread = 8;
    const long long pixels = static_cast<long long>(rows) * std::max(pixelsPerRow, 1);
    const int threads = cv::getNumThreads();
    if (pixels <= pixelsPerBand || threads <= 1) {
        body(0, rows);
        return;
    }
    const int bands = int(std::min<long long>({rows, pixels / pixelsPerBand, static_cast<long long>(threads) * bandsPerThread}));
    if (bands <= 1) {
        body(0, rows);
        return;
    }
    BandPool::shared().run(bands, [&](int band) {
        body(int(static_cast<long long>(rows) * band / bands), int(static_cast<long long>(rows) * (band + 1) / bands));
    });
}

// Copies that the compiler vectorises; the AVX2 build moves twice as much per instruction.
[[gnu::target_clones("avx2", "default")]] void loadLanes(const Rgba* pixels, int count, Lanes& lanes)
{
    for (int i = 0; i < count; ++i) {
        const Rgba p = pixels[i];
        lanes.r[i] = p.r, lanes.g[i] = p.g, lanes.b[i] = p.b, lanes.a[i] = p.a;
    }
    // Clear pixels up to the end of the last vector, so kernels work on whole vectors.
    const int padded = std::min(runLength, (count + VectorMath::maximumWidth - 1) / VectorMath::maximumWidth * VectorMath::maximumWidth);
    for (int i = count; i < padded; ++i)
        lanes.r[i] = lanes.g[i] = lanes.b[i] = lanes.a[i] = 0;
}

[[gnu::target_clones("avx2", "default")]] void storeLanes(const Lanes& lanes, int count, Rgba* pixels)
{
    for (int i = 0; i < count; ++i)
        pixels[i] = Rgba{lanes.r[i], lanes.g[i], lanes.b[i], lanes.a[i]};
}

namespace {

bool processorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

std::atomic<bool>& wideVectorsFlag()
{
    static std::atomic<bool> flag(processorHasAvx2());
    return flag;
}

} // namespace

bool wideVectors()
{
    return wideVectorsFlag().load(std::memory_order_relaxed);
}

void setWideVectors(bool enabled)
{
    wideVectorsFlag().store(enabled && processorHasAvx2(), std::memory_order_relaxed);
}

void Stage::run(Rgba* pixels, int count, int x, int y) const
{
    Lanes lanes;
    loadLanes(pixels, count, lanes);
    runLanes(lanes, count, x, y);
    storeLanes(lanes, count, pixels);
}

void Stage::runLanes(Lanes& lanes, int count, int x, int y) const
{
    Rgba pixels[runLength];
    storeLanes(lanes, count, pixels);
    run(pixels, count, x, y);
    loadLanes(pixels, count, lanes);
}

namespace {

// Every pixel of the image through `lanesFunction(Lanes&, count, x, y)`, one run at a time, read
// from the source row and written to the output row.
template <typename F>
FrameImage mapLanes(FrameImage image, const F& lanesFunction)
{
    return mapRows(std::move(image), [&lanesFunction](const Rgba* in, Rgba* out, int width, int x, int y) {
        Lanes lanes;
        for (int start = 0; start < width; start += runLength) {
            const int count = std::min(runLength, width - start);
            loadLanes(in + start, count, lanes);
            lanesFunction(lanes, count, x + start, y);
            storeLanes(lanes, count, out + start);
        }
    });
}

// A program's stages mixed with their own input.
class MixStage final : public Stage {
public:
    MixStage(Program inner, float amount) : inner(std::move(inner)), amount(amount) {}

    void runLanes(Lanes& lanes, int count, int x, int y) const override
    {
        const Lanes input = lanes;
        inner.runLanes(lanes, count, x, y);
        const float k = 1 - amount;
#if defined(__clang__)
#pragma clang loop vectorize(assume_safety)
#else
#pragma GCC ivdep
#endif
        for (int i = 0; i < count; ++i) {
            lanes.r[i] = input.r[i] * k + lanes.r[i] * amount;
            lanes.g[i] = input.g[i] * k + lanes.g[i] * amount;
            lanes.b[i] = input.b[i] * k + lanes.b[i] * amount;
            lanes.a[i] = input.a[i] * k + lanes.a[i] * amount;
        }
    }

    Rgba mixed(Rgba p, Rgba q) const
    {
        const float k = 1 - amount;
        return Rgba{p.r * k + q.r * amount, p.g * k + q.g * amount, p.b * k + q.b * amount, p.a * k + q.a * amount};
    }

    const Program inner;
    const float amount;
};

} // namespace

FrameImage apply(FrameImage image, const StagePtr& stage)
{
    if (!stage)
        return image;
    return mapLanes(std::move(image), [&stage](Lanes& lanes, int count, int x, int y) { stage->runLanes(lanes, count, x, y); });
}

void Program::append(StagePtr stage)
{
    if (stage)
        m_stages.push_back(std::move(stage));
}

void Program::append(const Program& other)
{
    m_stages.insert(m_stages.end(), other.m_stages.begin(), other.m_stages.end());
}

void Program::appendMix(const Program& inner, double amount)
{
    if (amount == 0 || inner.isEmpty())
        return;
    if (amount == 1)
        append(inner);
    else
        append(std::make_shared<MixStage>(inner, static_cast<float>(amount)));
}

void Program::runPixels(Rgba* pixels, int count, int x, int y) const
{
    Lanes lanes;
    loadLanes(pixels, count, lanes);
    runLanes(lanes, count, x, y);
    storeLanes(lanes, count, pixels);
}

void Program::runLanes(Lanes& lanes, int count, int x, int y) const
{
    for (const StagePtr& stage : m_stages)
        stage->runLanes(lanes, count, x, y);
}

FrameImage Program::run(FrameImage image) const
{
    if (isEmpty())
        return image;
    if (m_stages.size() == 1)
        return apply(std::move(image), m_stages.front());
    return mapLanes(std::move(image), [this](Lanes& lanes, int count, int x, int y) { runLanes(lanes, count, x, y); });
}

FrameImage Program::runStageByStage(FrameImage image) const
{
    for (const StagePtr& stage : m_stages) {
        const auto* mix = dynamic_cast<const MixStage*>(stage.get());
        if (!mix) {
            image = apply(std::move(image), stage);
            continue;
        }
        const FrameImage input = image;
        const FrameImage result = mix->inner.runStageByStage(image);
        FrameImage output = FrameImage::uninitialized(input.extent());
        cv::Mat& target = output.mutableMat();
        forRows(input.height(), input.width(), [&](int begin, int end) {
            for (int row = begin; row < end; ++row) {
                const Rgba* p = input.row(row);
                const Rgba* q = result.row(row);
                Rgba* out = target.ptr<Rgba>(row);
                for (int column = 0; column < input.width(); ++column)
                    out[column] = mix->mixed(p[column], q[column]);
            }
        });
        image = std::move(output);
    }
    return image;
}

} // namespace PixelPass
