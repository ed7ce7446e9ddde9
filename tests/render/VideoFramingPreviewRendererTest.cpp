/*
 * Submits snapshots with an edited design to the framing preview renderer and checks the images
 * its completions deliver. Deliveries records each completion under a label and lets the test wait
 * for it, while Gate holds the renderer at a chosen point so that requests can pile up or be
 * cancelled. The fixture supplies one clip, its output profile and one-colour snapshots, so the
 * colour of a pixel tells which source and framing were used.
 */
#include "render/compositor/VideoFramingPreviewRenderer.h"

#include "render/compositor/VideoPreviewColor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

namespace {

using namespace std::chrono_literals;

const Rgba red{0.8f, 0, 0, 1};
const Rgba blue{0, 0, 0.8f, 1};
const Geometry::Size canvas{64, 36};

// What one completion delivered.
struct Delivery {
    QString label;
    QMap<QString, QImage> images;
    double seconds = 0;
};

// Completions of submits, recorded in order; each can be awaited.
class Deliveries {
public:
    // The future is registered before the callback is handed out, so wait() finds the label as
    // soon as submit() returns. The promise is held by a shared_ptr because it cannot be copied,
    // while the callback may be. Each callback may run once, as a second set_value() would throw.
    VideoFramingPreviewRenderer::Completion completion(const QString& label,
                                                       std::function<void()> whileDelivering = {})
    {
        auto promise = std::make_shared<std::promise<void>>();
        {
            std::lock_guard guard(m_lock);
            m_done.insert(label, promise->get_future().share());
        }
        return [this, label, promise, whileDelivering](QMap<QString, QImage> images, double seconds) {
            // Runs before the lock is taken, so a gate that blocks here does not block the test's
            // own calls to wait() or labels().
            if (whileDelivering)
                whileDelivering();
            {
                std::lock_guard guard(m_lock);
                m_list.append({label, std::move(images), seconds});
            }
            // Set after the delivery is recorded, so a test woken by it finds the entry in the
            // list.
            promise->set_value();
        };
    }

    bool wait(const QString& label)
    {
        // The future is copied under the lock and awaited outside it. Waiting with the lock held
        // would keep the completion from recording its delivery. An unknown label gives an invalid
        // future and returns false at once. A callback destroyed without being called also makes
        // its future ready, so what really arrived has to be read from the list.
        std::shared_future<void> done;
        {
            std::lock_guard guard(m_lock);
            done = m_done.value(label);
        }
        return done.valid() && done.wait_for(60s) == std::future_status::ready;
    }

    QList<Delivery> list() const
    {
        // Returns a copy made under the lock. labels() and get() go through here and must not hold
        // the lock themselves, since the mutex is not recursive.
        std::lock_guard guard(m_lock);
        return m_list;
    }

    QStringList labels() const
    {
        QStringList result;
        for (const Delivery& delivery : list())
            result.append(delivery.label);
        return result;
    }

    Delivery get(const QString& label) const
    {
        for (const Delivery& delivery : list()) {
            if (delivery.label == label)
                return delivery;
        }
        return {};
    }

private:
    mutable std::mutex m_lock;
    QList<Delivery> m_list;
    QMap<QString, std::shared_future<void>> m_done;
};

// A latch the queue waits on while the test acts.
struct Gate {
    std::promise<void> entered;
    std::promise<void> opened;
    // Initialised from `opened`, which therefore has to be declared before it.
    std::shared_future<void> open = opened.get_future().share();

    // Reports that the renderer has arrived, then holds it until the test opens the gate. The time
    // limit releases it even if a failed assertion ends the test first. It can be passed once
    // only, as `entered` cannot be set twice.
    void pass()
    {
        entered.set_value();
        open.wait_for(60s);
    }
};

class VideoFramingPreviewRendererTest : public ::testing::Test {
protected:
    VideoFramingPreviewRendererTest()
    {
        // The id is set before the clip is copied into the design, so the layers made from `clip`
        // and the design's own clip carry the same one.
        clip.id = QUuid::createUuid();
        design.clips = {clip};
        profileID = design.profiles().first().id();
        aspectKey = rawValue(design.profiles().first().settings.aspect);
    }

    // The clip's source filling the canvas or, with a fitting framing, a square in its middle.
    VideoDesign framed(bool fill) const
    {
        // Changes a copy. Snapshots are still built from the unedited design, so a difference in
        // the picture comes from the design passed to submit().
        VideoDesign result = design;
        result.clips[0].frames.insert(aspectKey, VideoFraming(fill, 0.5, 0.5, 1, 0, 0, 0));
        return result;
    }

    // A snapshot of one layer of the clip whose source is a square of one colour.
    VideoFrameSnapshot snapshot(Rgba colour, std::optional<Geometry::Size> output = std::nullopt) const
    {
        // The source's key -1 has to match the trackID of the layer that instruction() builds.
        return {0.5, instruction(output), {{-1, FrameImage::filled({0, 0, 32, 32}, colour)}}, {}};
    }

    // A snapshot whose only layer has no source, nothing to stand in and no request.
    VideoFrameSnapshot undecodable() const { return {0.5, instruction(std::nullopt), {}, {}}; }

    static QRgb centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

    VideoDesign design;
    VideoClip clip;
    QString profileID;
    QString aspectKey;

private:
    std::shared_ptr<const VideoFrameInstruction> instruction(std::optional<Geometry::Size> output) const
    {
        VideoFrameLayer layer;
        layer.trackID = -1;
        layer.clipID = clip.id;
        return std::make_shared<const VideoFrameInstruction>(MediaTimeRange{MediaTime{}, MediaTime{60000}},
                                                             QList<VideoFrameLayer>{layer}, design, canvas, profileID,
                                                             true, QList<VideoRenderedTitle>{},
                                                             QList<VideoFrameInstruction::GraphicImage>{},
                                                             std::nullopt, output);
    }
};

TEST_F(VideoFramingPreviewRendererTest, RendersEachProfileWithTheEditedFraming)
{
    Deliveries deliveries;
    VideoFramingPreviewRenderer renderer;
    renderer.submit({{profileID, snapshot(red)}}, framed(true), deliveries.completion("fill"));
    ASSERT_TRUE(deliveries.wait("fill"));
    renderer.submit({{profileID, snapshot(red)}}, framed(false), deliveries.completion("fit"));
    ASSERT_TRUE(deliveries.wait("fit"));

    for (const char* label : {"fill", "fit"}) {
        SCOPED_TRACE(label);
        const Delivery delivery = deliveries.get(label);
        ASSERT_EQ(delivery.images.keys(), QStringList{profileID});
        const QImage& image = delivery.images[profileID];
        EXPECT_EQ(image.size(), QSize(64, 36));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_EQ(image.colorSpace(), VideoPreviewColor::space());
        EXPECT_GT(qRed(centre(image)), 200);
        EXPECT_GE(delivery.seconds, 0);
    }
    // Only the filling framing reaches the canvas's left edge.
    EXPECT_GT(qRed(deliveries.get("fill").images[profileID].pixel(2, 18)), 200);
    // Fitted, the 32x32 source becomes a 36x36 square covering columns 14 to 49 of 64, so column 2
    // shows the background.
    EXPECT_LT(qRed(deliveries.get("fit").images[profileID].pixel(2, 18)), 10);
}

TEST_F(VideoFramingPreviewRendererTest, OnlyTheNewestWaitingRequestRenders)
{
    Deliveries deliveries;
    Gate gate;
    VideoFramingPreviewRenderer renderer;
    renderer.submit({{profileID, snapshot(red)}}, design, deliveries.completion("first", [&] { gate.pass(); }));
    ASSERT_EQ(gate.entered.get_future().wait_for(60s), std::future_status::ready);
    // The renderer is still held inside the first completion, so this request has to wait, and the
    // third takes its place before it can start.
    renderer.submit({{profileID, snapshot(red)}}, design, deliveries.completion("second"));
    renderer.submit({{profileID, snapshot(red)}}, design, deliveries.completion("third"));
    gate.opened.set_value();
    ASSERT_TRUE(deliveries.wait("third"));
    EXPECT_EQ(deliveries.labels(), (QStringList{"first", "third"}));
}

TEST_F(VideoFramingPreviewRendererTest, CancelDuringARenderSuppressesItAndEndsTheFramingEdit)
{
    Deliveries deliveries;
    Gate gate;
    VideoFramingPreviewRenderer renderer;
    bool first = true;
    renderer.setProfileObserver([&](const QString&) {
        // The observer is called again for the later request. The exchange makes only the first
        // call stop at the gate, which can be passed just once.
        if (std::exchange(first, false))
            gate.pass();
    });
    renderer.submit({{profileID, snapshot(red)}}, design, deliveries.completion("cancelled"));
    ASSERT_EQ(gate.entered.get_future().wait_for(60s), std::future_status::ready);
    // Called while the first render is held at the gate, so its finished picture must be dropped
    // and not delivered late.
    renderer.cancel();
    renderer.submit({{profileID, snapshot(blue)}}, design, deliveries.completion("after"));
    gate.opened.set_value();
    ASSERT_TRUE(deliveries.wait("after"));
    EXPECT_EQ(deliveries.labels(), QStringList{"after"});
    // Decoded afresh: the new snapshot's source, not the cancelled edit's.
    const QRgb shown = centre(deliveries.get("after").images[profileID]);
    EXPECT_GT(qBlue(shown), 200);
    EXPECT_LT(qRed(shown), 10);
}

TEST_F(VideoFramingPreviewRendererTest, OneFramingEditDecodesEachProfileOnce)
{
    Deliveries deliveries;
    VideoFramingPreviewRenderer renderer;
    renderer.submit({{profileID, snapshot(red)}}, design, deliveries.completion("first"));
    ASSERT_TRUE(deliveries.wait("first"));
    renderer.submit({{profileID, snapshot(blue)}}, design, deliveries.completion("same edit"));
    ASSERT_TRUE(deliveries.wait("same edit"));
    renderer.cancel();
    renderer.submit({{profileID, snapshot(blue)}}, design, deliveries.completion("next edit"));
    ASSERT_TRUE(deliveries.wait("next edit"));

    // The second request brought a blue source but still shows red: within one edit the source
    // from the first request is kept. After cancel() the blue one is taken up.
    EXPECT_GT(qRed(centre(deliveries.get("same edit").images[profileID])), 200);
    EXPECT_GT(qBlue(centre(deliveries.get("next edit").images[profileID])), 200);
}

TEST_F(VideoFramingPreviewRendererTest, ProfilesThatCannotBeDrawnAreLeftOut)
{
    Deliveries deliveries;
    VideoFramingPreviewRenderer renderer;
    // A request without any profile still completes, with an empty set of images.
    renderer.submit({}, design, deliveries.completion("none"));
    ASSERT_TRUE(deliveries.wait("none"));
    EXPECT_TRUE(deliveries.get("none").images.isEmpty());

    // Tried again by every request of the edit, and left out each time.
    const QMap<QString, VideoFrameSnapshot> mixed{{QStringLiteral("broken"), undecodable()}, {profileID, snapshot(red)}};
    for (const char* label : {"mixed", "mixed again"}) {
        SCOPED_TRACE(label);
        renderer.submit(mixed, design, deliveries.completion(label));
        ASSERT_TRUE(deliveries.wait(label));
        // The profile that fails is missing from the result but does not keep the other one from
        // being drawn.
        EXPECT_EQ(deliveries.get(label).images.keys(), QStringList{profileID});
    }
}

TEST_F(VideoFramingPreviewRendererTest, AGuidedCanvasArrivesAtItsOutputSize)
{
    Deliveries deliveries;
    VideoFramingPreviewRenderer renderer;
    renderer.submit({{profileID, snapshot(red, Geometry::Size{18, 32})}}, design, deliveries.completion("guided"));
    ASSERT_TRUE(deliveries.wait("guided"));
    ASSERT_TRUE(deliveries.get("guided").images.contains(profileID));
    // The canvas is 64x36, so this size can only come from the instruction's output.
    EXPECT_EQ(deliveries.get("guided").images[profileID].size(), QSize(18, 32));
}

} // namespace
