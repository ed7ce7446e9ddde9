/*
 * Checks what a probe reports about a media file before import: its duration and whether it has
 * sound, or a failure sentence. Many tests hand inspect a loader of their own in place of the
 * media layer, so that tracks, durations, delays and errors are chosen by the test; others let the
 * real layer read files written to a temporary folder. A loader gets a path and a stop flag, and
 * the probe sets that flag when time runs out or the caller asks to stop. await turns the finished
 * task into a value or a failure.
 */
#include "ImportTestSupport.h"

#include "base/Cancellation.h"
#include "import/MediaImportProbe.h"
#include "platform/media/MediaError.h"
#include "support/HostilePictures.h"
#include "support/HostileSound.h"
#include "support/MediaFixtures.h"

#include <QTimer>
#include <QUrl>

#include <future>

namespace {

using ImportTest::await;

// The file need not exist, because the tests that use it bring their own loader; its name appears
// in the expected sentences.
const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/media/clip.mov"));

MediaTrackInfo track(MediaTrackKind kind)
{
    MediaTrackInfo info;
    info.kind = kind;
    if (kind == MediaTrackKind::audio) {
        // Ordinary stereo values, since sound with 0 channels can count as having no readable
        // track.
        info.channels = 2;
        info.sampleRate = 48000;
    }
    return info;
}

MediaAssetInfo asset(double duration, QList<MediaTrackKind> kinds)
{
    MediaAssetInfo info;
    info.duration = duration;
    for (MediaTrackKind kind : kinds)
        info.tracks.append(track(kind));
    return info;
}

// The loader keeps its own copy of info, so it can run after the caller's value is gone. It
// answers at once and ignores the stop flag.
MediaImportProbe::Loader answering(MediaAssetInfo info)
{
    return [info](const QString&, const std::atomic<bool>&) { return info; };
}

// A loader that waits until released, then answers; it tells whether it saw the stop flag set.
class StalledLoader {
public:
    // The returned loader holds this, so the StalledLoader must outlive the load. A promise can be
    // set only once, so each object serves a single load; a second would throw at m_started.
    MediaImportProbe::Loader loader()
    {
        return [this](const QString&, const std::atomic<bool>& stop) {
            m_started.set_value();
            m_release.get_future().wait();
            m_sawStop.set_value(stop.load());
            return asset(4, {MediaTrackKind::video, MediaTrackKind::audio});
        };
    }
    void waitStarted() { m_started.get_future().wait(); }
    // The flag is read only after the release, so call this once the timeout or stop has happened.
    // It then blocks until the loader has reported, and would wait forever if no load ever began.
    bool releaseAndReadStop()
    {
        m_release.set_value();
        return m_sawStop.get_future().get();
    }

private:
    std::promise<void> m_started;
    std::promise<void> m_release;
    std::promise<bool> m_sawStop;
};

struct ProbeCase {
    const char* name;
    MediaAssetInfo asset;
    // True asks for a video track, false for an audio track.
    bool video;
    // Set when the probe succeeds, and then failure is empty; otherwise failure holds the
    // sentence.
    std::optional<MediaImportInfo> info;
    QString failure;
};

class MediaImportProbeCases : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(MediaImportProbeCases, AnswersFromTheTracksAndDuration)
{
    const ProbeCase& c = GetParam();
    const auto result = await(MediaImportProbe::inspect(clip, c.video, 30, {}, answering(c.asset)));
    EXPECT_EQ(result.value, c.info);
    EXPECT_EQ(result.failure, c.failure);
}

const double inf = std::numeric_limits<double>::infinity();
// NaN compares false with every number, so a check for durations of zero or less would let it
// through. Infinity passes such a check too, being greater than zero.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The outcome depends on what is asked for: an audio-only asset passes as audio and fails as
// video. A silent video is still good for a video probe and reports hasAudio as false.
INSTANTIATE_TEST_SUITE_P(
    Probe, MediaImportProbeCases,
    ::testing::Values(
        ProbeCase{"VideoWithSound", asset(2.5, {MediaTrackKind::video, MediaTrackKind::audio}), true,
                  MediaImportInfo{2.5, true}, {}},
        ProbeCase{"VideoWithoutSound", asset(2.5, {MediaTrackKind::video}), true, MediaImportInfo{2.5, false}, {}},
        ProbeCase{"AudioProbeAlwaysHasAudio", asset(3, {MediaTrackKind::audio}), false, MediaImportInfo{3, true}, {}},
        ProbeCase{"VideoProbeOfAudioOnly", asset(3, {MediaTrackKind::audio}), true, std::nullopt,
                  "clip.mov has no readable video track."},
        ProbeCase{"AudioProbeOfSilentVideo", asset(3, {MediaTrackKind::video}), false, std::nullopt,
                  "clip.mov has no readable audio track."},
        ProbeCase{"ZeroDuration", asset(0, {MediaTrackKind::video}), true, std::nullopt,
                  "clip.mov has no playable duration."},
        ProbeCase{"NegativeDuration", asset(-1, {MediaTrackKind::audio}), false, std::nullopt,
                  "clip.mov has no playable duration."},
        ProbeCase{"InfiniteDuration", asset(inf, {MediaTrackKind::video}), true, std::nullopt,
                  "clip.mov has no playable duration."},
        ProbeCase{"NotANumber", asset(nan, {MediaTrackKind::video}), true, std::nullopt,
                  "clip.mov has no playable duration."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MediaImportProbe, PassesTheMediaLayersErrorOnUnchanged)
{
    // The return type is written out because the lambda only throws and would otherwise return
    // void.
    const auto result = await(MediaImportProbe::inspect(clip, true, 30, {}, [](const QString&, const std::atomic<bool>&) -> MediaAssetInfo {
        throw MediaError(QStringLiteral("The file could not be opened."));
    }));
    EXPECT_EQ(result.failure, "The file could not be opened.");
}

TEST(MediaImportProbe, ReadsARealMovieThroughTheMediaLayer)
{
    ImportTest::Folder folder;
    const QString silent = folder.filePath(QStringLiteral("silent.mp4"));
    MediaFixtures::writeMovie(silent, {}, 30);
    ImportTest::writeFile(folder.filePath(QStringLiteral("notes.txt")), "not media");

    // With no loader and no time limit given, the real media layer reads the file under the
    // default limit.
    const auto withoutSound = await(MediaImportProbe::inspect(QUrl::fromLocalFile(silent), true));
    ASSERT_TRUE(withoutSound.value) << withoutSound.failure.toStdString();
    EXPECT_FALSE(withoutSound.value->hasAudio);
    EXPECT_EQ(await(MediaImportProbe::inspect(QUrl::fromLocalFile(silent), false)).failure,
              "silent.mp4 has no readable audio track.");

    const auto text = await(MediaImportProbe::inspect(QUrl::fromLocalFile(folder.filePath("notes.txt")), true));
    EXPECT_EQ(text.failure, MediaInput::unreadableMessage(QStringLiteral("notes.txt")));
}

TEST(MediaImportProbe, TimesOutOnAStalledLoadAndIgnoresItsLateAnswer)
{
    StalledLoader stalled;
    // A limit of 0 runs out while the loader still waits for its release, so inspect has to return
    // without its answer.
    const auto result = await(MediaImportProbe::inspect(clip, true, 0, {}, stalled.loader()));
    EXPECT_EQ(result.failure, "Reading clip.mov timed out. Check that the drive is connected and the file has "
                              "finished downloading, then try again.");
    EXPECT_FALSE(result.value);
    stalled.waitStarted();
    EXPECT_TRUE(stalled.releaseAndReadStop()); // loading was told to give up; its answer went nowhere
}

TEST(MediaImportProbe, AStopWhileWaitingCancelsOnceAndStopsLoading)
{
    StalledLoader stalled;
    std::stop_source source;
    auto task = MediaImportProbe::inspect(clip, true, 30, source.get_token(), stalled.loader());
    // The timer fires in the event loop while await is waiting. waitStarted holds the request back
    // until the loader runs, so the stop lands during the load and not before it.
    QTimer::singleShot(0, [&] {
        stalled.waitStarted();
        source.request_stop();
    });
    const auto result = await(std::move(task));
    EXPECT_EQ(result.failure, CancellationError().message());
    EXPECT_TRUE(stalled.releaseAndReadStop());
}

TEST(MediaImportProbe, AStopBeforeWaitingCancelsWithoutLoading)
{
    std::stop_source source;
    source.request_stop();
    // Atomic because a loader may run on another thread.
    std::atomic<int> loads = 0;
    // The limit is 0 here as well, yet the result is the cancellation and not a timeout, so a stop
    // already requested comes first.
    const auto result = await(MediaImportProbe::inspect(clip, true, 0, source.get_token(),
                                                        [&](const QString&, const std::atomic<bool>&) {
                                                            ++loads;
                                                            return asset(1, {MediaTrackKind::video});
                                                        }));
    EXPECT_EQ(result.failure, CancellationError().message());
    EXPECT_FALSE(result.value);
    EXPECT_EQ(loads, 0);
}

} // namespace

// Sound and pictures outside the media layer's limits are refused at import, not taken on to fail
// later: a rate or frame size as unreadable media, a channel count the readers refuse as no
// readable track. A rate of 1 Hz and 64 channels are the bounds and import.
TEST(MediaImportProbe, RefusesStreamsOutsideTheMediaLimits)
{
    // A marker, not the sentence itself: the real one depends on the path and is built in the loop
    // below.
    const QString unreadable = QStringLiteral("unreadable");
    struct Case {
        const char* file;
        QByteArray bytes;
        bool video;
        QString failure; // none when the file imports
    };
    const Case cases[] = {
        {"rate0.wav", HostileSound::wav(0, 2), false, unreadable},
        {"rate1.wav", HostileSound::wav(1, 2, 4), false, {}},
        {"rate805658432.wav", HostileSound::wav(805'658'432, 2), false, unreadable},
        {"channels0.wav", HostileSound::wav(48'000, 0), false, "channels0.wav has no readable audio track."},
        {"channels64.wav", HostileSound::wav(48'000, 64), false, {}},
        {"channels1000.wav", HostileSound::wav(48'000, 1000), false, "channels1000.wav has no readable audio track."},
        {"huge-frame.gif", HostilePictures::gif(60000, 60000), true, unreadable},
    };
    ImportTest::Folder folder;
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        ImportTest::writeFile(path, c.bytes);
        const auto result = await(MediaImportProbe::inspect(QUrl::fromLocalFile(path), c.video));
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(result.value) << c.file << ": " << result.failure.toStdString();
        } else {
            EXPECT_FALSE(result.value) << c.file;
            // Rate and frame size failures are compared through unreadableMessage, channel
            // failures with the literal sentence from the table.
            EXPECT_EQ(result.failure, c.failure == unreadable ? MediaInput::unreadableMessage(path) : c.failure)
                << c.file;
        }
    }
}
