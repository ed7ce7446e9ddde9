/*
 * Checks how previews of all video looks are rendered from one frame and how a gallery run loads
 * that frame, reports progress and adopts the result. The tests give the run a frame source that
 * suspends each request until a gate is opened, so they can look at the state while a request is
 * in flight. The usual path is start or refresh, open the gate, wait until loading ends, then read
 * images and failure. The event loop must turn for an answer to arrive.
 */
#include "inspector/LookGalleryRun.h"

#include "model/VideoEditorError.h"

#include "base/EnumRaw.h"

#include "support/FutureGate.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace {

// Each pixel gets its own pair of red and green, so a shifted or wrongly scaled copy would show
// up. The modulo keeps the parts within 0 to 255: at x = 20 red is (200 + 60) % 256 = 4.
QImage frame(QColor tint = QColor(200, 120, 60))
{
    QImage image(64, 36, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((tint.red() + x * 3) % 256, (tint.green() + y * 5) % 256, tint.blue()));
    return image;
}

// Returns the largest gap in red, green or blue; alpha is not compared. The loop follows the size
// of the first image, so the second must be at least as large.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A frame source that holds every request until open() and counts them; each answer is the
// frame of its own request number (1, 2, …), or the failure when one is set.
struct HeldFrames {
    // Tests open it again after each refresh to let the new request go.
    FutureGate gate;
    int requests = 0;
    std::optional<QString> failure;

    void open() { gate.open(); }

    static QColor tint(int request) { return request == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255); }

    // The function points back to this object, so the frames must outlive the runs that use them.
    // The tests declare them first.
    LookGalleryRun::LoadFrame source()
    {
        return [this]() -> QCoro::Task<QImage> {
            // Taken before the wait, so the tint tells the order of asking and not of answering:
            // red for the first request, blue for later ones.
            const int request = ++requests;
            // Named before it is awaited: g++ 12 destroys temporaries of a co_await expression twice.
            const QFuture<void> opened = gate.wait();
            co_await opened;
            // Read after the gate opens, so a test may set or clear the failure while the request
            // is held.
            if (failure)
                throw VideoEditorError(*failure);
            co_return frame(tint(request));
        };
    }
};

// Turns the event loop until loading ends and gives false after ten seconds, so a stuck run fails
// the test instead of hanging it.
bool finishes(const LookGalleryRun& run)
{
    return QTest::qWaitFor([&] { return !run.loading(); }, 10000);
}

TEST(LookGalleryRunTest, RendersEveryLookAtTheFramesSizeWithOriginalUnchanged)
{
    const QImage source = frame();
    const LookGalleryRun::Images images = LookGalleryRun::render(source, {});
    ASSERT_EQ(images.keys(), allCases<VideoLook>());
    for (const VideoLook look : allCases<VideoLook>())
        EXPECT_EQ(images.value(look).size(), source.size()) << rawValue(look).toStdString();
    // One step of rounding per channel is allowed for the unchanged look.
    EXPECT_LE(largestDifference(images.value(VideoLook::original), source), 1);
    EXPECT_GT(largestDifference(images.value(VideoLook::mono), source), 20);
    // The source pixel here is (34, 220, 60), clearly green, so equal red and blue can only come
    // from the look.
    const QRgb grey = images.value(VideoLook::mono).pixel(30, 20);
    EXPECT_LE(std::abs(qRed(grey) - qBlue(grey)), 2) << "black & white has no colour";

    std::stop_source stopped;
    stopped.request_stop();
    // A stop requested beforehand must give an empty map, not a partly filled one.
    EXPECT_TRUE(LookGalleryRun::render(source, stopped.get_token()).isEmpty());
}

TEST(LookGalleryRunTest, ARunClearsShowsProgressAndAdoptsTheWholeMap)
{
    HeldFrames frames;
    LookGalleryRun run(frames.source());
    EXPECT_TRUE(run.loading()) << "loading from the start";
    EXPECT_FALSE(run.canRefresh());
    run.start();
    run.start(); // once
    EXPECT_EQ(frames.requests, 1);
    EXPECT_TRUE(run.images().isEmpty());
    frames.open();
    ASSERT_TRUE(finishes(run));
    // The map holds one preview for each of the ten looks; none may be missing once loading has
    // ended.
    EXPECT_EQ(run.images().size(), 10);
    EXPECT_EQ(run.failure(), std::nullopt);
    EXPECT_TRUE(run.canRefresh());

    // A refresh clears the previews, waits again and takes a new id.
    const QUuid first = run.refreshID();
    run.refresh();
    EXPECT_NE(run.refreshID(), first);
    EXPECT_TRUE(run.images().isEmpty());
    EXPECT_TRUE(run.loading());
    EXPECT_FALSE(run.canRefresh());
    frames.open();
    ASSERT_TRUE(finishes(run));
    EXPECT_EQ(run.images().size(), 10);
}

TEST(LookGalleryRunTest, FailuresShowTheirSentenceAndLeavePlaceholders)
{
    // With an empty loader there is nothing to wait for: start fails at once, and refreshing stays
    // off because it could not help.
    LookGalleryRun none({});
    none.start();
    EXPECT_FALSE(none.loading());
    EXPECT_EQ(none.failure(), QStringLiteral("Open this panel with a loaded video to see frame previews."));
    EXPECT_FALSE(none.canRefresh());

    HeldFrames frames;
    frames.failure = QStringLiteral("Load a video preview first.");
    LookGalleryRun run(frames.source());
    run.start();
    frames.open();
    ASSERT_TRUE(finishes(run));
    EXPECT_EQ(run.failure(), QStringLiteral("Load a video preview first."));
    EXPECT_TRUE(run.images().isEmpty());
    EXPECT_TRUE(run.canRefresh());

    // The next run starts without the old failure.
    frames.failure.reset();
    run.refresh();
    EXPECT_EQ(run.failure(), std::nullopt);
    frames.open();
    ASSERT_TRUE(finishes(run));
    EXPECT_EQ(run.images().size(), 10);
}

TEST(LookGalleryRunTest, ARefreshOrTheEndOfTheGalleryCancelsTheRunInFlight)
{
    HeldFrames frames;
    LookGalleryRun run(frames.source());
    run.start();
    run.refresh(); // the first request is still held
    ASSERT_EQ(frames.requests, 2);
    int changes = 0;
    // Connected after both starts, so it counts only what the two answers cause.
    QObject::connect(&run, &LookGalleryRun::changed, [&] { ++changes; });
    frames.open(); // both answers arrive
    ASSERT_TRUE(finishes(run));
    EXPECT_EQ(changes, 1) << "the cancelled run changes nothing";
    // Only the second request's frame reaches the previews.
    EXPECT_LE(largestDifference(run.images().value(VideoLook::original), frame(HeldFrames::tint(2))), 1);

    // Destroyed while waiting: the answer lands on nothing.
    auto gone = std::make_unique<LookGalleryRun>(frames.source());
    gone->start();
    gone.reset();
    frames.open();
    // Gives the released answer time to be delivered, so a late access to the destroyed run would
    // happen inside this test.
    QTest::qWait(20);
    EXPECT_EQ(frames.requests, 3);
}

} // namespace
