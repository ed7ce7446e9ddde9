#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MediaPreviewPlayer.h"
#include "platform/media/MediaVideoReader.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "support/EventLoopWait.h"
#include "support/FakeHostClock.h"
#include "support/MediaFixtures.h"
#include "support/TrackInstruction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace MediaFixtures;
using namespace std::chrono_literals;

// Previews of one footage that decode it together: what they show, and what is left when they stop.

namespace {

constexpr int fps = 30;
// The previews' sources come reduced to this short edge (the footage is 640 × 360).
constexpr int shortEdge = 180;

MediaTime frameTime(double index)
{
    return MediaTime::fromSeconds(index / fps);
}

// The sizes of the source frames a compositor was given.
struct SourceLog {
    std::mutex mutex;
    std::set<std::pair<int, int>> sizes;
};

// Scales the source frame over the whole output frame.
class Compositor : public VideoCompositing {
public:
    explicit Compositor(std::shared_ptr<SourceLog> log) : m_log(std::move(log)) {}
    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return {}; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override
    {
        return {{MediaPixelFormat::bgra}};
    }
    void renderContextChanged(std::shared_ptr<VideoRenderContext>) override {}
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
    {
        const auto* instruction = static_cast<const TrackInstruction*>(request->instruction().get());
        MediaPixelBuffer buffer = request->renderContext()->newPixelBuffer();
        if (const auto source = request->sourceFrame(instruction->trackID())) {
            {
                std::lock_guard lock(m_log->mutex);
                m_log->sizes.insert({source->width(), source->height()});
            }
            buffer.copyFrom(*source);
        } else {
            buffer.fillBlack();
        }
        request->finish(buffer);
    }
    void cancelAllPendingRequests() override {}

private:
    std::shared_ptr<SourceLog> m_log;
};

struct Footage {
    QTemporaryDir folder;
    QString video = folder.filePath("phone.mp4");

    Footage()
    {
        VideoSpec spec;
        spec.width = 640;
        spec.height = 360;
        spec.frames = 60;
        writeVideo(video, spec);
    }
};

Footage& footage()
{
    static Footage shared;
    return shared;
}

enum class Decoding { shared, brokerEach, alone };

// A broker as previews have it: a short history behind the slowest lease for previews sought
// together, and none held back by a preview sought alone or for long by one that stands still.
std::shared_ptr<MediaDecodedFrameBroker> previewBroker()
{
    MediaDecodedFrameBroker::Window window;
    window.history = window.frames;
    window.lateLeasesHoldBack = false;
    window.patience = 200;
    window.restMilliseconds = 200;
    return std::make_shared<MediaDecodedFrameBroker>(window);
}

// One preview of two seconds of `path` at `size`, with the item time it is expected to show.
struct Preview {
    std::shared_ptr<SourceLog> log = std::make_shared<SourceLog>();
    std::shared_ptr<MediaPlayerItem> item;
    std::unique_ptr<MediaPreviewPlayer> player;
    // Item time = anchorItem + (host time − anchorHost) while playing.
    double anchorItem = 0;
    double anchorHost = 0;
    bool playing = false;

    Preview(const std::shared_ptr<FakeHostClock>& clock, const QString& path, QSize size,
            std::shared_ptr<MediaDecodedFrameBroker> broker)
        : item(makeItem(path, size, std::move(broker), log))
    {
        start(clock);
    }

    void start(const std::shared_ptr<FakeHostClock>& clock)
    {
        player = std::make_unique<MediaPreviewPlayer>(clock);
        player->setMuted(true);
        player->replaceCurrentItem(item);
    }

    static std::shared_ptr<MediaPlayerItem> makeItem(const QString& path, QSize size,
                                                     std::shared_ptr<MediaDecodedFrameBroker> broker,
                                                     std::shared_ptr<SourceLog> log)
    {
        auto composition = MediaComposition::create();
        MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
        const MediaTimeRange whole{{}, MediaTime::fromSeconds(2)};
        track->insertTimeRange(whole, path, 0, {});
        auto video = std::make_shared<MediaVideoComposition>();
        video->renderSize = size;
        video->frameDuration = MediaTime{MediaTime::timescale / fps};
        video->instructions = {std::make_shared<TrackInstruction>(whole, track->trackID())};
        video->customVideoCompositor = [log] { return std::make_shared<Compositor>(log); };
        auto item = std::make_shared<MediaPlayerItem>(*composition, video);
        item->setSourceDecoding(std::move(broker), shortEdge);
        return item;
    }

    int expectedIndex(double host) const
    {
        const double t = playing ? anchorItem + (host - anchorHost) : anchorItem;
        return int(std::floor(t * fps + 1e-6));
    }
    int shownIndex() const
    {
        const MediaCompositedFrame& frame = player->videoFrame();
        return frame.buffer.isNull() ? -1 : int(std::llround(frame.time.seconds() * fps));
    }
};

struct Session {
    std::shared_ptr<FakeHostClock> clock = std::make_shared<FakeHostClock>();
    Decoding decoding;
    std::shared_ptr<MediaDecodedFrameBroker> broker;
    QList<std::shared_ptr<MediaDecodedFrameBroker>> brokers; // every broker used
    std::vector<std::unique_ptr<Preview>> previews;
    // What each preview showed, by preview, step and frame.
    QMap<QString, QImage> shown;

    explicit Session(Decoding mode) : decoding(mode) {}

    void add(QSize size, const QString& path = footage().video)
    {
        previews.push_back(std::make_unique<Preview>(clock, path, size, brokerForNext()));
    }

    // Previews whose players start only once `meanwhile` ran.
    void addThen(const QList<QSize>& sizes, const QString& path, const std::function<void()>& meanwhile)
    {
        std::vector<std::unique_ptr<Preview>> added;
        for (const QSize size : sizes) {
            auto preview = std::make_unique<Preview>(clock, path, size, brokerForNext());
            preview->player.reset();
            added.push_back(std::move(preview));
        }
        meanwhile();
        for (auto& preview : added) {
            preview->start(clock);
            previews.push_back(std::move(preview));
        }
    }

    std::shared_ptr<MediaDecodedFrameBroker> brokerForNext()
    {
        std::shared_ptr<MediaDecodedFrameBroker> use;
        if (decoding == Decoding::shared) {
            if (!broker)
                broker = previewBroker();
            use = broker;
        } else if (decoding == Decoding::brokerEach) {
            use = previewBroker();
        }
        if (use && !brokers.contains(use))
            brokers.append(use);
        return use;
    }

    bool ready()
    {
        return waitUntil([&] {
            for (const auto& preview : previews)
                if (preview->item->status() != MediaPlayerItem::Status::readyToPlay)
                    return false;
            return true;
        });
    }

    void play(Preview& preview)
    {
        preview.anchorHost = clock->now();
        preview.playing = true;
        preview.player->setRate(1, std::nullopt, clock->now());
    }

    // Moves the host clock into the middle of frame `step` of the first preview's timeline and
    // records what every preview shows once it shows the frame it should.
    void showStep(double startHost, int step, const QString& phase)
    {
        clock->set(startHost + (step + 0.5) / fps);
        for (size_t i = 0; i < previews.size(); ++i) {
            Preview& preview = *previews[i];
            const int expected = preview.expectedIndex(clock->now());
            ASSERT_TRUE(waitUntil([&] { return preview.shownIndex() == expected; }, 30))
                << "preview " << i << " at step " << step << " shows " << preview.shownIndex() << " for " << expected;
            shown.insert(QStringLiteral("%1 %2 %3 frame %4").arg(i).arg(phase).arg(step).arg(expected),
                         preview.player->videoFrame().buffer.toQImage());
        }
    }

    // Seeks the previews together, exactly or within `tolerance`, and waits for the completions.
    void seek(const QList<Preview*>& sought, MediaTime target, MediaTime tolerance = {})
    {
        int done = 0;
        for (Preview* preview : sought)
            preview->player->seek(target, tolerance, tolerance, [&](bool) { ++done; });
        ASSERT_TRUE(waitUntil([&] { return done == sought.size(); }, 30));
        for (Preview* preview : sought) {
            preview->anchorItem = target.seconds();
            preview->anchorHost = clock->now();
        }
    }

    QList<Preview*> all() const
    {
        QList<Preview*> result;
        for (const auto& preview : previews)
            result.append(preview.get());
        return result;
    }

    qint64 decodedFrames() const
    {
        qint64 total = 0;
        for (const auto& one : brokers)
            total += one->decodedFrames();
        return total;
    }
};

// Plays three previews, shows a fourth in mid-play, re-seeks one that drifted and seeks them all.
void playAndSeek(Session& session)
{
    session.add(QSize(90, 160));
    session.add(QSize(160, 90));
    session.add(QSize(120, 120));
    ASSERT_TRUE(session.ready());
    const double start = session.clock->now();
    for (const auto& preview : session.previews)
        session.play(*preview);
    for (int step = 0; step < 8; ++step)
        session.showStep(start, step, "playing");

    // A preview shown in mid-play joins at the playhead.
    session.add(QSize(100, 125));
    Preview& shownLater = *session.previews.back();
    ASSERT_TRUE(session.ready());
    shownLater.anchorItem = 8.5 / fps;
    shownLater.anchorHost = session.clock->now();
    shownLater.playing = true;
    shownLater.player->setRate(1, MediaTime::fromSeconds(shownLater.anchorItem), session.clock->now());
    for (int step = 8; step < 16; ++step)
        session.showStep(start, step, "joined");

    // One preview drifted ahead: it is sought back to where the others are, while they play on.
    Preview& drifted = *session.previews[1];
    session.seek({&drifted}, frameTime(11.5), MediaTime::fromSeconds(0.03));
    for (int step = 16; step < 24; ++step)
        session.showStep(start, step, "re-sought");

    // Paused and sought together, back before the key frame they were at, then played again.
    for (const auto& preview : session.previews) {
        preview->player->setRate(0);
        preview->playing = false;
    }
    session.seek(session.all(), frameTime(3));
    const double restart = session.clock->now() - 3.0 / fps;
    for (const auto& preview : session.previews)
        session.play(*preview);
    for (int step = 3; step < 14; ++step)
        session.showStep(restart, step, "sought");
}

} // namespace

TEST(MediaPreviewSharing, PreviewsShowTheSameFramesSharedOrAlone)
{
    Session shared(Decoding::shared);
    Session brokerEach(Decoding::brokerEach);
    Session alone(Decoding::alone);
    for (Session* session : {&shared, &brokerEach, &alone}) {
        SCOPED_TRACE(int(session->decoding));
        playAndSeek(*session);
        if (HasFatalFailure())
            return;
        for (const auto& preview : session->previews) {
            std::lock_guard lock(preview->log->mutex);
            EXPECT_EQ(preview->log->sizes, (std::set<std::pair<int, int>>{{320, 180}})) << "reduced once, before the compositor";
        }
    }
    ASSERT_EQ(shared.shown.keys(), alone.shown.keys());
    for (const QString& key : shared.shown.keys()) {
        EXPECT_EQ(shared.shown[key], alone.shown[key]) << key.toStdString();
        EXPECT_EQ(brokerEach.shown[key], alone.shown[key]) << key.toStdString();
    }
    // Three and then four previews, decoded about once between them.
    EXPECT_LT(3 * shared.decodedFrames(), 2 * brokerEach.decodedFrames())
        << shared.decodedFrames() << " shared, " << brokerEach.decodedFrames() << " apart";
}

TEST(MediaPreviewSharing, PreviewsSoughtTogetherDecodeFromTheKeyFrameOnce)
{
    // Three previews read to frame 40 in step, then each starts again at frame 18 (key frames
    // every 10 frames), one after the other, as a seek of every preview does.
    const auto broker = previewBroker();
    std::vector<std::unique_ptr<MediaDecodedFrameBroker::Lease>> leases;
    for (int i = 0; i < 3; ++i)
        leases.push_back(broker->lease(footage().video, 0, true, shortEdge));
    for (int k = 0; k <= 40; ++k)
        for (const auto& lease : leases)
            ASSERT_TRUE(lease->frame(frameTime(k)));
    const qint64 before = broker->decodedFrames();
    QList<MediaVideoFrame> sought;
    for (auto& lease : leases) {
        lease.reset();
        lease = broker->lease(footage().video, 0, true, shortEdge);
        const std::optional<MediaVideoFrame> frame = lease->frame(frameTime(18));
        ASSERT_TRUE(frame);
        sought.append(*frame);
    }
    EXPECT_TRUE(sought[1].sharesBuffer(sought[0]));
    EXPECT_TRUE(sought[2].sharesBuffer(sought[0]));
    EXPECT_EQ(readIndex(sought[0].toQImage()), 18);
    // Frames 10 to 18 once, not three times.
    EXPECT_LT(broker->decodedFrames() - before, 2 * 9);

    // Sought back again: the decoder the seek before left is reused, no file opened.
    for (int k = 19; k <= 30; ++k)
        for (const auto& lease : leases)
            ASSERT_TRUE(lease->frame(frameTime(k)));
    const int opened = broker->openedReaders();
    for (auto& lease : leases) {
        lease.reset();
        lease = broker->lease(footage().video, 0, true, shortEdge);
        const std::optional<MediaVideoFrame> frame = lease->frame(frameTime(7));
        ASSERT_TRUE(frame);
        EXPECT_EQ(readIndex(frame->toQImage()), 7);
    }
    EXPECT_EQ(broker->openedReaders(), opened);
}

// A seek of every preview reuses the decoder open for the footage, emptied and sought: when the
// new leases come while a preview the seek reaches last still sits on the old decoder, and when
// every lease ended before the new ones come (previews that played to their end). No decoder is
// opened, and the frames are those of a reader of their own.
TEST(MediaPreviewSharing, SeeksOfEveryPreviewReuseTheOpenDecoderAndShowTheSameFrames)
{
    using Lease = MediaDecodedFrameBroker::Lease;
    enum class Order { lastLeavesLater, allEndedFirst };
    MediaDecodedFrameBroker::Window window = previewBroker()->window();
    // Far longer than the last preview takes to leave, even on a loaded machine.
    window.spareMilliseconds = 20000;
    MediaVideoReader alone(footage().video);
    for (const Order order : {Order::lastLeavesLater, Order::allEndedFirst}) {
        SCOPED_TRACE(order == Order::lastLeavesLater ? "the last leaves later" : "all ended first");
        const auto broker = std::make_shared<MediaDecodedFrameBroker>(window);
        std::vector<std::unique_ptr<Lease>> leases;
        for (int i = 0; i < 4; ++i)
            leases.push_back(broker->lease(footage().video, 0, true, shortEdge));
        for (int k = 0; k <= 40; ++k)
            for (const auto& lease : leases)
                ASSERT_TRUE(lease->frame(frameTime(k)));
        const qint64 contexts = broker->openedDecoderContexts();
        for (const int target : {18, 7, 33, 2}) {
            SCOPED_TRACE(target);
            const auto seek = [&broker, target] {
                std::unique_ptr<Lease> lease = broker->lease(footage().video, 0, true, shortEdge);
                std::optional<MediaVideoFrame> frame = lease->frame(frameTime(target));
                return std::pair(std::move(lease), std::move(frame));
            };
            std::unique_ptr<Lease> last = std::move(leases.back());
            leases.pop_back();
            if (order == Order::allEndedFirst)
                last.reset();
            leases.clear();
            std::vector<std::future<std::pair<std::unique_ptr<Lease>, std::optional<MediaVideoFrame>>>> seeks;
            for (int i = 0; i < 4; ++i) {
                seeks.push_back(std::async(std::launch::async, seek));
                if (i == 2 && last) {
                    // The others' seeks reach the decoder first (only sooner than the fault shows).
                    std::this_thread::sleep_for(100ms);
                    last.reset();
                }
            }
            const QImage expected = alone.frame(frameTime(target)).reducedTo(shortEdge).toQImage();
            for (auto& each : seeks) {
                ASSERT_EQ(each.wait_for(60s), std::future_status::ready);
                auto [lease, frame] = each.get();
                ASSERT_TRUE(frame);
                EXPECT_EQ(frame->toQImage(), expected);
                leases.push_back(std::move(lease));
            }
            for (int k = target + 1; k <= target + 4; ++k)
                for (const auto& lease : leases)
                    ASSERT_TRUE(lease->frame(frameTime(k)));
        }
        // No reader is opened again: the one decoding takes turns with its spare at most.
        EXPECT_LE(broker->openedDecoderContexts() - contexts, 1);
    }
}

// Patience as the editor's previews have it: a preview that stands still holds the others back
// for a second at most.
constexpr int previewPatience = 1000;

TEST(MediaPreviewSharing, APreviewSoughtAloneOrStandingStillHoldsNobodyBack)
{
    MediaDecodedFrameBroker::Window window;
    window.history = window.frames;
    window.lateLeasesHoldBack = false;
    window.patience = previewPatience;
    const auto broker = std::make_shared<MediaDecodedFrameBroker>(window);
    using Clock = std::chrono::steady_clock;
    // The longest a lease waited for one frame, in milliseconds; a frame a reader decodes alone
    // takes a few milliseconds here.
    const auto longestWait = [](const std::function<bool(int)>& frame, int from, int to) -> std::optional<double> {
        double longest = 0;
        for (int k = from; k < to; ++k) {
            const Clock::time_point start = Clock::now();
            if (!frame(k))
                return std::nullopt;
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return longest;
    };

    auto first = broker->lease(footage().video, 0, true, shortEdge);
    auto second = broker->lease(footage().video, 0, true, shortEdge);
    for (int k = 0; k <= 20; ++k) {
        ASSERT_TRUE(first->frame(frameTime(k)));
        ASSERT_TRUE(second->frame(frameTime(k)));
    }
    // A third preview is sought back alone, then stands still (its player paused): the others
    // never wait for it.
    auto soughtAlone = broker->lease(footage().video, 0, true, shortEdge);
    const std::optional<MediaVideoFrame> early = soughtAlone->frame(frameTime(3));
    ASSERT_TRUE(early);
    EXPECT_EQ(readIndex(early->toQImage()), 3);
    auto playing = std::async(std::launch::async, [&] {
        return longestWait([&](int k) { return first->frame(frameTime(k)) && second->frame(frameTime(k)); }, 21, 60);
    });
    ASSERT_EQ(playing.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the others waited for it";
    const std::optional<double> playingWait = playing.get();
    ASSERT_TRUE(playingWait);
    EXPECT_LT(*playingWait, previewPatience / 2) << "the others waited for the one sought alone";

    // One of two that played together stands still: the other plays on once the patience ran
    // out, waiting about a second once and the same frames.
    auto still = broker->lease(footage().video, 0, true, shortEdge);
    auto moving = broker->lease(footage().video, 0, true, shortEdge);
    MediaVideoReader lone(footage().video);
    for (int k = 0; k <= 2; ++k) {
        ASSERT_TRUE(still->frame(frameTime(k)));
        ASSERT_TRUE(moving->frame(frameTime(k)));
    }
    int waits = 0;
    auto alone = std::async(std::launch::async, [&] {
        return longestWait(
            [&](int k) {
                const Clock::time_point start = Clock::now();
                const std::optional<MediaVideoFrame> frame = moving->frame(frameTime(k));
                waits += Clock::now() - start >= std::chrono::milliseconds(previewPatience / 2) ? 1 : 0;
                return frame && frame->toQImage() == lone.frame(frameTime(k)).reducedTo(shortEdge).toQImage();
            },
            3, 60);
    });
    ASSERT_EQ(alone.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "it waited for the one standing";
    const std::optional<double> aloneWait = alone.get();
    ASSERT_TRUE(aloneWait) << "another frame than a reader alone shows";
    // The rule, with room for a loaded machine.
    EXPECT_GE(*aloneWait, previewPatience * 0.9);
    EXPECT_LT(*aloneWait, previewPatience * 3);
    EXPECT_EQ(waits, 1) << "it waited more than once";
}

// Three previews that play on together once a fourth stands still go on sharing one decoder:
// the first to give up on it opens one, the others follow it there.
TEST(MediaPreviewSharing, PreviewsThatLeaveOneStandingStillGoOnTogether)
{
    MediaDecodedFrameBroker::Window window;
    window.history = window.frames;
    window.lateLeasesHoldBack = false;
    window.patience = 300;
    const auto broker = std::make_shared<MediaDecodedFrameBroker>(window);
    auto still = broker->lease(footage().video, 0, true, shortEdge);
    std::vector<std::unique_ptr<MediaDecodedFrameBroker::Lease>> playing;
    for (int k = 0; k < 3; ++k)
        playing.push_back(broker->lease(footage().video, 0, true, shortEdge));
    for (int k = 0; k <= 2; ++k) {
        ASSERT_TRUE(still->frame(frameTime(k)));
        for (const auto& lease : playing)
            ASSERT_TRUE(lease->frame(frameTime(k)));
    }
    const qint64 contexts = broker->openedDecoderContexts(), decoded = broker->decodedFrames();
    constexpr int last = 55;
    MediaVideoReader lone(footage().video);
    std::vector<QImage> expected;
    for (int k = 3; k <= last; ++k)
        expected.push_back(lone.frame(frameTime(k)).reducedTo(shortEdge).toQImage());
    std::vector<std::future<int>> runs;
    for (const auto& lease : playing)
        runs.push_back(std::async(std::launch::async, [&, lease = lease.get()] {
            int wrong = 0;
            for (int k = 3; k <= last; ++k) {
                const std::optional<MediaVideoFrame> frame = lease->frame(frameTime(k));
                wrong += !frame || frame->toQImage() != expected[size_t(k - 3)];
            }
            return wrong;
        }));
    for (auto& run : runs) {
        ASSERT_EQ(run.wait_for(30s), std::future_status::ready) << "it waited for the one standing";
        EXPECT_EQ(run.get(), 0) << "frames other than a reader alone shows";
    }
    EXPECT_LE(broker->openedDecoderContexts() - contexts, 1);
    // Each frame decoded about once, not once per preview.
    EXPECT_LT(broker->decodedFrames() - decoded, 2 * (last - 2));
}

// A player given a larger decode and then a new video composition while it plays (a zoom made
// while playing) decodes at the larger size from the run the composition starts.
TEST(MediaPreviewSharing, ANewCompositionWhilePlayingDecodesAtTheSizeSetBeforeIt)
{
    Session session(Decoding::shared);
    session.add(QSize(160, 90));
    ASSERT_TRUE(session.ready());
    Preview& preview = *session.previews[0];
    const double start = session.clock->now();
    session.play(preview);
    for (int step = 0; step < 4; ++step)
        session.showStep(start, step, "before");
    {
        std::lock_guard lock(preview.log->mutex);
        EXPECT_EQ(preview.log->sizes, (std::set<std::pair<int, int>>{{320, 180}}));
        preview.log->sizes.clear();
    }
    preview.item->setSourceDecoding(session.broker, 360);
    preview.item->setVideoComposition(std::make_shared<MediaVideoComposition>(*preview.item->videoComposition()));
    // The new run starts a few frames ahead of the clock, at frame 6. A clock moved past its first
    // frames before they come drops them and moves the run further ahead; the fake clock stands
    // still between steps, so the preview would wait for frames it skipped.
    for (int step = 6; step < 14; ++step)
        session.showStep(start, step, "after");
    std::lock_guard lock(preview.log->mutex);
    EXPECT_TRUE(preview.log->sizes.contains({640, 360}));
}

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(MediaPreviewSharing, StoppingReplacingOrDestroyingThePlayersLeavesNoThreadAndNoFrame)
{
    enum class Ending { stopped, replaced, destroyed };
    for (const Ending ending : {Ending::stopped, Ending::replaced, Ending::destroyed}) {
        SCOPED_TRACE(int(ending));
        const int threadsBefore = threadCount();
        std::shared_ptr<MediaDecodedFrameBroker> broker;
        {
            Session session(Decoding::shared);
            for (const QSize size : {QSize(90, 160), QSize(160, 90), QSize(120, 120)})
                session.add(size);
            broker = session.broker;
            ASSERT_TRUE(session.ready());
            const double start = session.clock->now();
            for (const auto& preview : session.previews)
                session.play(*preview);
            for (int step = 0; step < 6; ++step)
                session.showStep(start, step, "playing");
            EXPECT_GT(broker->openDecoders(), 0);

            switch (ending) {
            case Ending::stopped:
                for (const auto& preview : session.previews)
                    preview->player->setRate(0);
                for (const auto& preview : session.previews)
                    preview->player->replaceCurrentItem(nullptr);
                break;
            case Ending::replaced: {
                // One player takes another item of the same footage while the others play on.
                Preview& first = *session.previews[0];
                first.item = Preview::makeItem(footage().video, QSize(100, 125), broker, first.log);
                first.player->replaceCurrentItem(first.item);
                first.anchorHost = session.clock->now();
                first.anchorItem = 0;
                ASSERT_TRUE(session.ready());
                for (int step = 6; step < 10; ++step)
                    session.showStep(start, step, "replaced");
                for (const auto& preview : session.previews)
                    preview->player->replaceCurrentItem(nullptr);
                break;
            }
            case Ending::destroyed:
                session.previews.clear();
                break;
            }
            // The last player let go: nothing decoded is held, no decoder is open.
            EXPECT_EQ(broker->heldFrames(), 0);
            EXPECT_EQ(broker->openDecoders(), 0);
        }
        // The reader resting for the next lease closes after its rest, its threads with it.
        EXPECT_TRUE(waitUntil([&] { return threadCount() == threadsBefore; }))
            << threadCount() - threadsBefore << " threads left";
    }
}

TEST(MediaPreviewSharing, FootageThatCannotBeDecodedFailsEveryPreviewWithTheReadersSentence)
{
    QTemporaryDir folder;
    // The file changes on disk after the previews were made.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> spoil;
    };
    const Case cases[] = {
        {"pictures that do not decode",
         [](QByteArray& bytes) {
             const qsizetype data = bytes.indexOf("mdat") + 4;
             const qsizetype index = bytes.indexOf("moov");
             const qsizetype end = index > data ? index - 4 : bytes.size();
             for (qsizetype i = data; i < end; ++i)
                 bytes[i] = char(i * 7 % 251);
         }},
        {"a file cut short", [](QByteArray& bytes) { bytes.truncate(bytes.size() * 2 / 5); }},
    };
    int made = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto failures = [&](Decoding mode, const QList<QSize>& sizes) {
            const QString path = folder.filePath(QStringLiteral("clip%1.mp4").arg(++made));
            EXPECT_TRUE(QFile::copy(footage().video, path));
            Session session(mode);
            session.addThen(sizes, path, [&] {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                QByteArray bytes = file.readAll();
                test.spoil(bytes);
                file.resize(0);
                file.seek(0);
                file.write(bytes);
            });
            EXPECT_TRUE(waitUntil([&] {
                for (const auto& preview : session.previews)
                    if (preview->item->status() != MediaPlayerItem::Status::failed)
                        return false;
                return true;
            }));
            QSet<QString> sentences;
            for (const auto& preview : session.previews)
                sentences.insert(preview->item->error().replace(QFileInfo(path).fileName(), QStringLiteral("{file}")));
            if (session.broker) {
                EXPECT_EQ(session.broker->openDecoders(), 0);
            }
            return sentences;
        };
        const QSet<QString> alone = failures(Decoding::alone, {QSize(160, 90)});
        ASSERT_EQ(alone.size(), 1);
        EXPECT_TRUE(alone.begin()->contains(QStringLiteral("\u201c{file}\u201d"))) << alone.begin()->toStdString();
        EXPECT_EQ(failures(Decoding::shared, {QSize(90, 160), QSize(160, 90), QSize(120, 120)}), alone);
    }
}

namespace {

// Ends a movie with a free box, so that it is `size` bytes long.
void padTo(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    const qint64 box = size - file.size();
    ASSERT_GE(box, 8);
    QByteArray bytes(box, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((box >> (24 - 8 * i)) & 0xff);
    bytes.replace(4, 4, "free");
    file.write(bytes);
}

// Gives `path` the access and modification times of `from`, to the nanosecond.
void copyTimes(const QString& from, const QString& path)
{
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &status), 0);
    const timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The descriptors of this process open on `path`.
int openHandles(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    for (QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files); it.hasNext();)
        count += QFileInfo(it.next()).symLinkTarget() == target ? 1 : 0;
    return count;
}

} // namespace

// A file replaced under the same name, with its old size and times, shows its new footage: in
// place as `cp -p` copies, or renamed over. Neither a resting reader, nor the spare reader of a
// source still leased, nor the stream records of the old file serve the new one.
TEST(MediaPreviewSharing, AFileReplacedUnderItsNameShowsItsNewFootage)
{
    enum class Reader { resting, spare, further };
    enum class Replacing { copiedInPlace, renamedOver };
    QTemporaryDir folder;
    int made = 0;
    for (const Reader reader : {Reader::resting, Reader::spare, Reader::further}) {
        for (const Replacing replacing : {Replacing::copiedInPlace, Replacing::renamedOver}) {
            SCOPED_TRACE(int(reader) * 10 + int(replacing));
            const QString path = folder.filePath(QStringLiteral("clip%1.mp4").arg(++made));
            const QString replacement = folder.filePath(QStringLiteral("new%1.mp4").arg(made));
            VideoSpec old;
            old.frames = 20;
            writeVideo(path, old);
            // Other footage of another size.
            VideoSpec other = old;
            other.width = 160;
            other.height = 96;
            other.paint = [](QImage& picture, int index) { paintIndex(picture, index + 100); };
            writeVideo(replacement, other);
            const qint64 size = std::max(QFileInfo(path).size(), QFileInfo(replacement).size()) + 16;
            padTo(path, size);
            padTo(replacement, size);
            copyTimes(path, replacement);

            const auto broker = previewBroker();
            auto first = broker->lease(path, 0, true, 0);
            auto second = broker->lease(path, 0, true, 0);
            // Past the frames the decoder keeps behind them.
            for (int k = 0; k <= 16; ++k) {
                ASSERT_TRUE(first->frame(frameTime(k)));
                ASSERT_TRUE(second->frame(frameTime(k)));
            }
            if (reader == Reader::resting) {
                first.reset();
                second.reset();
            } else if (reader == Reader::spare) {
                // The second goes back on a decoder of its own and ends there: its reader stays
                // for the source's next decoder.
                ASSERT_TRUE(second->frame(frameTime(2)));
                second.reset();
            }

            if (replacing == Replacing::copiedInPlace) {
                ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), replacement, path}), 0);
            } else {
                const QString copy = path + QStringLiteral(".part");
                ASSERT_TRUE(QFile::copy(replacement, copy));
                copyTimes(replacement, copy);
                ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
            }
            ASSERT_EQ(QFileInfo(path).size(), size);

            // A lease from the start, behind the first one: on a decoder that opens now.
            auto later = broker->lease(path, 0, true, 0);
            const std::optional<MediaVideoFrame> frame = later->frame(frameTime(3));
            ASSERT_TRUE(frame);
            EXPECT_EQ(QSize(frame->width(), frame->height()), QSize(160, 96));
            EXPECT_EQ(readIndex(frame->toQImage()), 103);
        }
    }
}

// A source's reader that rests after its last lease lets its file go a moment later, so that the
// drive it is on can be let go.
TEST(MediaPreviewSharing, AReaderRestingAfterTheLastLeaseLetsItsFileGo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(footage().video, path));
    const auto broker = previewBroker();
    auto lease = broker->lease(path, 0, true, shortEdge);
    ASSERT_TRUE(lease->frame(frameTime(2)));
    EXPECT_GT(openHandles(path), 0);
    lease.reset();
    EXPECT_TRUE(waitUntil([&] { return openHandles(path) == 0; }, 10)) << openHandles(path) << " still open";
    // The next lease opens it again.
    lease = broker->lease(path, 0, true, shortEdge);
    const std::optional<MediaVideoFrame> frame = lease->frame(frameTime(4));
    ASSERT_TRUE(frame);
    EXPECT_EQ(readIndex(frame->toQImage()), 4);
}

// Leases of one source made at the same moment on several threads wait for its one opening; when
// the file cannot be opened, each fails with the reader's sentence and nothing stays.
TEST(MediaPreviewSharing, LeasesOfASourceMadeAtOnceShareItsOneOpening)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.mp4"));
    const QString broken = folder.filePath(QStringLiteral("broken.mp4"));
    ASSERT_TRUE(QFile::copy(footage().video, path));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    constexpr int leases = 6;
    for (const QString& file : {path, broken}) {
        SCOPED_TRACE(file.toStdString());
        const auto broker = previewBroker();
        std::latch start(leases);
        std::vector<std::optional<int>> indexes(leases);
        std::vector<QString> failures(leases);
        std::vector<std::thread> threads;
        for (int i = 0; i < leases; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    auto lease = broker->lease(file, 0, true, shortEdge);
                    if (const std::optional<MediaVideoFrame> frame = lease->frame(frameTime(5)))
                        indexes[size_t(i)] = readIndex(frame->toQImage());
                } catch (const MediaError& error) {
                    failures[size_t(i)] = error.message();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        if (file == path) {
            EXPECT_EQ(broker->openedReaders(), 1);
            for (int i = 0; i < leases; ++i)
                EXPECT_EQ(indexes[size_t(i)], 5) << failures[size_t(i)].toStdString();
        } else {
            for (int i = 0; i < leases; ++i) {
                EXPECT_FALSE(indexes[size_t(i)]);
                EXPECT_EQ(failures[size_t(i)], MediaInput::unreadableMessage(broken));
            }
        }
        EXPECT_EQ(broker->openDecoders(), 0);
        EXPECT_EQ(broker->heldFrames(), 0);
    }
}

// A preview of wavefront footage (HEVC as phones record it) that plays has its decoder hand over to
// frame threads; one dragged frame by frame, which reads the file in order too, keeps its decoder
// on slice threads.
TEST(MediaPreviewSharing, OnlyAPlayingPreviewsDecoderHandsOverToFrameThreads)
{
    static const struct Wavefronts {
        QTemporaryDir folder;
        QString video = folder.filePath("wavefronts.mp4");
        Wavefronts()
        {
            VideoSpec spec;
            spec.encoder = "libx265";
            spec.width = 640;
            spec.height = 360;
            spec.frames = 60;
            writeVideo(video, spec);
        }
    } footage;
    MediaVideoThreading threading = MediaVideoThreading::sequential(4);
    threading.wavefronts = true;
    Session session(Decoding::shared);
    session.broker = std::make_shared<MediaDecodedFrameBroker>(MediaDecodedFrameBroker::Window{}, threading, true);
    session.brokers.append(session.broker);
    session.add(QSize(160, 90), footage.video);
    ASSERT_TRUE(session.ready());
    Preview& preview = *session.previews.front();

    for (int index = 1; index <= 30; ++index)
        session.seek({&preview}, frameTime(index));
    EXPECT_EQ(session.broker->handOvers(), 0) << "a drag handed over";

    session.seek({&preview}, frameTime(2));
    const double start = session.clock->now() - 2.0 / fps;
    session.play(preview);
    preview.anchorItem = 2.0 / fps;
    preview.anchorHost = session.clock->now();
    for (int step = 2; step <= 40; ++step)
        session.showStep(start, step, "playing");
    EXPECT_GT(session.broker->handOvers(), 0) << "playback did not hand over";
}
