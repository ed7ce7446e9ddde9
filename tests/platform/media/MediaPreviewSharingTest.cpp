#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaPreviewPlayer.h"
#include "platform/media/MediaVideoReader.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "support/EventLoopWait.h"
#include "support/FakeHostClock.h"
#include "support/MediaFixtures.h"
#include "support/TrackInstruction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <set>

using namespace MediaFixtures;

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

TEST(MediaPreviewSharing, APreviewSoughtAloneOrStandingStillHoldsNobodyBack)
{
    const auto broker = previewBroker();
    auto first = broker->lease(footage().video, 0, true, shortEdge);
    auto second = broker->lease(footage().video, 0, true, shortEdge);
    for (int k = 0; k <= 20; ++k) {
        ASSERT_TRUE(first->frame(frameTime(k)));
        ASSERT_TRUE(second->frame(frameTime(k)));
    }
    // A third preview is sought back alone, then stands still (its player paused).
    auto soughtAlone = broker->lease(footage().video, 0, true, shortEdge);
    const std::optional<MediaVideoFrame> early = soughtAlone->frame(frameTime(3));
    ASSERT_TRUE(early);
    EXPECT_EQ(readIndex(early->toQImage()), 3);
    auto playing = std::async(std::launch::async, [&] {
        for (int k = 21; k < 60; ++k)
            if (!first->frame(frameTime(k)) || !second->frame(frameTime(k)))
                return false;
        return true;
    });
    ASSERT_EQ(playing.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the others waited for it";
    EXPECT_TRUE(playing.get());

    // One of two that played together stands still: the other plays on after a moment, the
    // same frames.
    auto still = broker->lease(footage().video, 0, true, shortEdge);
    auto moving = broker->lease(footage().video, 0, true, shortEdge);
    MediaVideoReader lone(footage().video);
    for (int k = 0; k <= 2; ++k) {
        ASSERT_TRUE(still->frame(frameTime(k)));
        ASSERT_TRUE(moving->frame(frameTime(k)));
    }
    auto alone = std::async(std::launch::async, [&] {
        for (int k = 3; k < 60; ++k) {
            const std::optional<MediaVideoFrame> frame = moving->frame(frameTime(k));
            if (!frame || frame->toQImage() != lone.frame(frameTime(k)).reducedTo(shortEdge).toQImage())
                return false;
        }
        return true;
    });
    ASSERT_EQ(alone.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "it waited for the one standing";
    EXPECT_TRUE(alone.get());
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
        EXPECT_EQ(threadCount(), threadsBefore);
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
