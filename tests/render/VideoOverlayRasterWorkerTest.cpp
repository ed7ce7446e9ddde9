/*
 * Tests the worker that draws titles and graphics behind awaitable calls. The calls return QCoro
 * tasks, and wait() runs a task to its end, handing back its value or throwing its exception in
 * the test. That lets the tests use plain expectations for results, errors and cancellation alike.
 */
#include "render/overlays/VideoOverlayRasterWorker.h"

#include "OverlayTestSupport.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <vector>

using namespace OverlayTestSupport;

namespace {

// This QCoro's waitFor never returns when the task throws: the failure is carried out as a value.
template <typename T>
QCoro::Task<std::pair<std::optional<T>, std::exception_ptr>> outcome(QCoro::Task<T> task)
{
    std::pair<std::optional<T>, std::exception_ptr> result;
    try {
        // T is itself an optional in these tests, so two levels are in play: the outer one is set
        // when the task returned, the inner one when something was drawn.
        result.first.emplace(co_await std::move(task));
    } catch (...) {
        result.second = std::current_exception();
    }
    co_return result;
}

template <typename T>
T wait(QCoro::Task<T> task)
{
    auto [value, failure] = QCoro::waitFor(outcome(std::move(task)));
    // Thrown again outside the coroutine, where EXPECT_THROW can catch it. Without a failure the
    // value is set, so the dereference below is valid.
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*value);
}

} // namespace

TEST(VideoOverlayRasterWorkerTest, DrawsTitlesAndGraphicsWithTheirEffects)
{
    VideoOverlayRasterWorker& worker = VideoOverlayRasterWorker::shared();
    EXPECT_EQ(&worker, &VideoOverlayRasterWorker::shared());

    const std::optional<OverlayRaster> text
        = wait(worker.title(title("Worker"), {640, 360}, VideoTextLayout(), std::nullopt));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->image.isNull());
    EXPECT_FALSE(wait(worker.title(title(""), {640, 360}, VideoTextLayout(), std::nullopt)));

    VideoGraphic graphic;
    graphic.color = QStringLiteral("808080");
    const std::optional<OverlayRaster> plain
        = wait(worker.graphic(graphic, {100, 100}, VideoGraphicLayout(), 0, std::nullopt));
    const std::optional<OverlayRaster> bright
        = wait(worker.graphic(graphic, {100, 100}, VideoGraphicLayout(), 0, VideoVisualEffects(true, 0.3, 1, 1, 0, 0)));
    ASSERT_TRUE(plain && bright);
    // The pixel is counted from the corner of the raster's own image, not of the frame. The shape
    // covers about 50 × 50 pixels there, so (10, 10) is well inside it in both pictures.
    EXPECT_GT(qRed(bright->image.pixel(10, 10)), qRed(plain->image.pixel(10, 10)));
}

TEST(VideoOverlayRasterWorkerTest, ErrorsAndCancellationReachTheCaller)
{
    VideoOverlayRasterWorker worker;
    VideoGraphic graphic;
    graphic.opacity = 2;
    EXPECT_THROW(wait(worker.graphic(graphic, {100, 100}, VideoGraphicLayout(), 0, std::nullopt)), VideoEditorError);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(wait(worker.title(title("Late"), {640, 360}, VideoTextLayout(), std::nullopt, std::nullopt,
                                   stop.get_token())),
                 CancellationError);
}

TEST(VideoOverlayRasterWorkerTest, ServesOneCallAtATime)
{
    VideoOverlayRasterWorker worker;
    VideoGraphic graphic;
    // Declared after the worker and the graphic, so the tasks are destroyed before them. A QCoro
    // task starts when it is called, so all six are under way before the first wait, and each must
    // still deliver a raster.
    std::vector<QCoro::Task<std::optional<OverlayRaster>>> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(worker.graphic(graphic, {64, 64}, VideoGraphicLayout(), 0, std::nullopt));
    for (auto& task : tasks)
        EXPECT_TRUE(wait(std::move(task)));
}
