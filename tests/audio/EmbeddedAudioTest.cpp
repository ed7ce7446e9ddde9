/*
 * Checks how a media file's embedded audio is listed, mixed down to a cached stereo file and
 * summarised as waveforms. The file tests write small sources with known samples into a temporary
 * folder, hand them to EmbeddedAudio with a stored channel choice, and decode the returned file so
 * its samples can be compared with values worked out by hand. Refusals are compared as the
 * sentence a user would read. The label, choice and cache key tests need no files. The cache tests
 * depend on order: they render once, alter the cached file or the source, then ask again.
 */
#include "support/MediaFixtures.h"

#include "audio/EmbeddedAudio.h"
#include "audio/EmbeddedAudioError.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaError.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace MediaFixtures;
using Choice = std::optional<QList<EmbeddedAudioChannel>>;

namespace {

// A decoded mix with one vector per side, both as long as the file has frames, so an index means
// the same instant in each.
struct Stereo {
    std::vector<float> left, right;
};

// Decodes a whole file into memory. The checks inside also make every caller verify the output
// format: a rendered mix is 48 kHz stereo whatever the rate or channel count of its source.
Stereo readStereo(const QUrl& url)
{
    AudioFileReader reader(url.toLocalFile());
    EXPECT_EQ(reader.channels(), 2);
    EXPECT_EQ(reader.sampleRate(), 48000);
    Stereo s{std::vector<float>(size_t(reader.frameCount())), std::vector<float>(size_t(reader.frameCount()))};
    float* planes[] = {s.left.data(), s.right.data()};
    EXPECT_EQ(reader.readPlanar(planes, reader.frameCount()), reader.frameCount());
    return s;
}

// Gives an empty string when the action succeeds, so comparing with a real sentence also fails if
// nothing was thrown. Exceptions of other types are not caught here and fail the test by
// themselves.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

// Shared because resolving a choice directly and preparing a file with it must report the same
// sentence.
const QString missingChannels =
    QStringLiteral("The selected source audio channels are missing. Choose channels again in the inspector.");

class EmbeddedAudioFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so sources and cache files do not
    // carry over from one test to the next. The folder is removed with the fixture.
    QTemporaryDir folder;

    QUrl url(const QString& name) const { return QUrl::fromLocalFile(folder.filePath(name)); }
    // Nothing in the fixture creates this folder; a render has to make it and the subfolder below
    // it.
    QString cacheDirectory() const { return folder.filePath("Creation"); }
    // Folders are listed along with files, so a work folder left behind counts as an entry. The
    // list is also empty when the cache folder does not exist, which is why some tests check for
    // the folder separately.
    QStringList cacheEntries() const
    {
        return QDir(QDir(cacheDirectory()).filePath("Source-audio")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // One stereo track: left 0.5, right -0.25, one second.
    QUrl stereoWav()
    {
        const QString path = folder.filePath("stereo.wav");
        // The two sides differ in level and sign, so a swapped, dropped or averaged side shows up
        // at once; the average, for example, would be 0.125. Constant samples let a test look at
        // any frame.
        writeAudioFile(path, AudioFileType::wav, 48000, 2, constant(48000, {0.5f, -0.25f}));
        return QUrl::fromLocalFile(path);
    }
};

} // namespace

// Track and channel indices count from zero, while the label shown to the user counts tracks from
// one and uses the singular for one channel.
TEST(EmbeddedAudioTrack, LabelsAndComponents)
{
    EXPECT_EQ((EmbeddedAudioTrack{0, 2}.label()), QStringLiteral("Track 1 \u00b7 2 channels"));
    EXPECT_EQ((EmbeddedAudioTrack{2, 1}.label()), QStringLiteral("Track 3 \u00b7 1 channel"));
    EXPECT_EQ((EmbeddedAudioTrack{1, 3}.components()), (QList<EmbeddedAudioChannel>{{1, 0}, {1, 1}, {1, 2}}));
    // A track with no channels gives an empty list, not an error.
    EXPECT_TRUE((EmbeddedAudioTrack{1, 0}.components().isEmpty()));
}

// The stored choice has three states. No value means every channel of every track, an empty list
// means deliberately none, and a filled list means exactly those channels.
TEST(EmbeddedAudio, SelectedResolvesTheStoredChoice)
{
    const QList<EmbeddedAudioTrack> tracks = {{0, 2}, {1, 1}};
    EXPECT_EQ(EmbeddedAudio::selected(std::nullopt, tracks), (QSet<EmbeddedAudioChannel>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_TRUE(EmbeddedAudio::selected(QList<EmbeddedAudioChannel>{}, tracks).isEmpty());
    // The result is a set, so a channel stored twice counts once.
    EXPECT_EQ(EmbeddedAudio::selected(QList<EmbeddedAudioChannel>{{1, 0}, {1, 0}}, tracks),
              (QSet<EmbeddedAudioChannel>{{1, 0}}));
    // One case lies past the channels of an existing track, one past the last track, and one is
    // negative. Each is paired with the valid channel {0, 0} to show that a single bad entry
    // refuses the whole choice instead of being dropped.
    for (const EmbeddedAudioChannel missing : {EmbeddedAudioChannel{1, 1}, {2, 0}, {0, -1}}) {
        EXPECT_EQ(messageOf([&] { EmbeddedAudio::selected(QList<EmbeddedAudioChannel>{{0, 0}, missing}, tracks); }),
                  missingChannels);
    }
    // A source that has lost all its tracks refuses a filled choice in the same way.
    EXPECT_EQ(messageOf([] { EmbeddedAudio::selected(QList<EmbeddedAudioChannel>{{0, 0}}, {}); }), missingChannels);
}

// The cache file name is a digest of this text, so any change to its wording or number format
// makes existing cache files unreachable. Channels are passed here in reverse order and come out
// sorted, so the order in which they were picked does not matter.
TEST(EmbeddedAudio, CacheKeyListsSourceAndSortedChannels)
{
    EXPECT_EQ(EmbeddedAudio::cacheKey("/media/a b.mov", 1234, 60.25, {{0, 1}, {0, 0}}),
              QStringLiteral("source-channel-mix-v1|/media/a b.mov|1234|60.25|"
                             "[VellumtideManager.EmbeddedAudioChannel(track: 0, channel: 0), "
                             "VellumtideManager.EmbeddedAudioChannel(track: 0, channel: 1)]"));
    // A whole number of seconds keeps its decimal part: 0 becomes 0.0 while the size stays a plain
    // 0.
    EXPECT_EQ(EmbeddedAudio::cacheKey("/x.wav", 0, 0, {{2, 3}}),
              QStringLiteral("source-channel-mix-v1|/x.wav|0|0.0|[VellumtideManager.EmbeddedAudioChannel(track: 2, channel: 3)]"));
    // A present-day timestamp has to be written out in full, not in exponent form.
    EXPECT_TRUE(EmbeddedAudio::cacheKey("/x.wav", 1, 1700000000.0, {{0, 0}}).contains("|1700000000.0|"));
}

TEST_F(EmbeddedAudioFiles, InspectListsTracksAndRefusesUnusableLayouts)
{
    // A movie without audio tracks is a valid source with an empty list, not a failure.
    writeMovie(folder.filePath("video.mp4"), {}, 3);
    EXPECT_TRUE(EmbeddedAudio::inspect(url("video.mp4")).isEmpty());

    writeMovie(folder.filePath("two.mov"), {pcmTrack(2, tone(4800, 2)), pcmTrack(4, tone(4800, 4))});
    EXPECT_EQ(EmbeddedAudio::inspect(url("two.mov")), (QList<EmbeddedAudioTrack>{{0, 2}, {1, 4}}));

    // One hundred silent frames of 65 channels: the file itself is readable, so the refusal comes
    // from its channel count alone.
    writeAudioFile(folder.filePath("wide.wav"), AudioFileType::wav, 48000, 65, std::vector<float>(65 * 100));
    EXPECT_EQ(messageOf([&] { EmbeddedAudio::inspect(url("wide.wav")); }),
              QStringLiteral("Audio track 1 has an unsupported channel layout."));
    // Preparing without a choice must refuse too, although a single track without a choice can
    // otherwise be returned unrendered.
    EXPECT_EQ(messageOf([&] { EmbeddedAudio::prepare(url("wide.wav"), std::nullopt, cacheDirectory()); }),
              QStringLiteral("Audio track 1 has an unsupported channel layout."));

    EXPECT_THROW(EmbeddedAudio::inspect(url("missing.mov")), MediaError);
}

// An empty optional tells the caller there is nothing to play, which is different from a failure.
TEST_F(EmbeddedAudioFiles, NothingToPlayWithoutAudioOrWithAnEmptyChoice)
{
    writeMovie(folder.filePath("video.mp4"), {}, 3);
    EXPECT_EQ(EmbeddedAudio::prepare(url("video.mp4"), std::nullopt, cacheDirectory()), std::nullopt);
    // A choice that names a channel is an error when the source has no audio; treating it as
    // silence would hide that the stored choice no longer fits.
    EXPECT_EQ(messageOf([&] {
                  EmbeddedAudio::prepare(url("video.mp4"), QList<EmbeddedAudioChannel>{{0, 0}}, cacheDirectory());
              }),
              missingChannels);
    EXPECT_EQ(EmbeddedAudio::prepare(stereoWav(), QList<EmbeddedAudioChannel>{}, cacheDirectory()), std::nullopt);
    EXPECT_TRUE(cacheEntries().isEmpty());
}

// With one mono or stereo track and no choice there is nothing to mix, so the source URL comes
// back. That holds for 44.1 kHz mono as well, so a caller cannot assume that the returned file is
// 48 kHz stereo.
TEST_F(EmbeddedAudioFiles, OneSmallTrackWithoutAChoicePlaysTheSourceItself)
{
    const QUrl stereo = stereoWav();
    EXPECT_EQ(EmbeddedAudio::prepare(stereo, std::nullopt, cacheDirectory()), stereo);
    writeAudioFile(folder.filePath("mono.caf"), AudioFileType::caf, 44100, 1, tone(4410, 1, 44100));
    EXPECT_EQ(EmbeddedAudio::prepare(url("mono.caf"), std::nullopt, cacheDirectory()), url("mono.caf"));
    EXPECT_TRUE(cacheEntries().isEmpty());
}

// Two chosen channels keep their sides only when the track itself is stereo. Otherwise the chosen
// channels are averaged and the same signal goes to both sides.
TEST_F(EmbeddedAudioFiles, ChannelMappingOfOneTrack)
{
    const QUrl stereo = stereoWav();
    writeAudioFile(folder.filePath("quad.wav"), AudioFileType::wav, 48000, 4, constant(24000, {0.1f, 0.2f, 0.3f, 0.4f}));

    const struct {
        QUrl source;
        QList<EmbeddedAudioChannel> choice;
        float left, right;
    } cases[] = {
        {stereo, {{0, 0}, {0, 1}}, 0.5f, -0.25f}, // stereo passes through
        {stereo, {{0, 1}, {0, 0}}, 0.5f, -0.25f}, // in any stored order
        {stereo, {{0, 1}}, -0.25f, -0.25f},       // one side alone, centred
        {stereo, {{0, 0}}, 0.5f, 0.5f},
        {url("quad.wav"), {{0, 0}, {0, 2}}, 0.2f, 0.2f}, // (s0 + s2) / 2
        {url("quad.wav"), {{0, 0}, {0, 1}}, 0.15f, 0.15f}, // channels 0 and 1 of a wider track are averaged
        {url("quad.wav"), {{0, 3}}, 0.4f, 0.4f},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> file = EmbeddedAudio::prepare(c.source, c.choice, cacheDirectory());
        ASSERT_TRUE(file);
        // An explicit choice is rendered even when it names all channels of the track, unlike
        // having no choice.
        EXPECT_NE(*file, c.source);
        const Stereo mix = readStereo(*file);
        // The four-channel source lasts half a second, so the mix must keep the length of its own
        // source.
        const size_t frames = c.source == stereo ? 48000 : 24000;
        ASSERT_EQ(mix.left.size(), frames);
        // The first and last frames catch a missing start or a silent tail that the middle frame
        // alone would not show.
        for (size_t i : {size_t(0), frames / 2, frames - 1}) {
            EXPECT_FLOAT_EQ(mix.left[i], c.left) << c.source.fileName().toStdString() << " frame " << i;
            EXPECT_FLOAT_EQ(mix.right[i], c.right) << c.source.fileName().toStdString() << " frame " << i;
        }
    }
}

// Rebuilds the expected path from the file system's own size and modification time, so the key,
// the digest and the folder layout are checked together.
TEST_F(EmbeddedAudioFiles, CacheFileIsNamedByTheDigestOfItsKey)
{
    const QUrl stereo = stereoWav();
    const std::optional<QUrl> file = EmbeddedAudio::prepare(stereo, QList<EmbeddedAudioChannel>{{0, 0}, {0, 1}}, cacheDirectory());
    ASSERT_TRUE(file);

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(stereo.toLocalFile()).constData(), &status), 0);
    // The fraction of a second is part of the key, and the digest depends on every digit. The sum
    // must therefore round to the same double that the render used.
    const double modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
    const QString key = EmbeddedAudio::cacheKey(stereo.toLocalFile(), status.st_size, modified, {{0, 0}, {0, 1}});
    EXPECT_EQ(file->toLocalFile(),
              QDir(cacheDirectory()).filePath("Source-audio/" + Hashing::sha256Hex(key) + ".caf"));
    EXPECT_EQ(cacheEntries(), QStringList{file->fileName()}); // the work folder is gone
}

TEST_F(EmbeddedAudioFiles, TracksAreMixedAtEqualLevelWithLateStartsAndEarlyEndsSilent)
{
    // Track 1: one second of (0.5, -0.5). Track 2: (0.25, 0.25) from 0.5 s to 0.75 s.
    writeMovie(folder.filePath("two.mov"),
               {pcmTrack(2, constant(48000, {0.5f, -0.5f})), pcmTrack(2, constant(12000, {0.25f, 0.25f}), 0.5)});
    // Without a choice both tracks are mixed, each at half level. While both play, the left side
    // is (0.5 + 0.25) / 2 = 0.375 and the right is (-0.5 + 0.25) / 2 = -0.125. Where track 2 is
    // silent the divisor stays 2, so the left is 0.5 / 2 = 0.25 and the level of track 1 does not
    // jump.
    const std::optional<QUrl> file = EmbeddedAudio::prepare(url("two.mov"), std::nullopt, cacheDirectory());
    ASSERT_TRUE(file);
    const Stereo mix = readStereo(*file);
    ASSERT_EQ(mix.left.size(), size_t(48000));
    // The frames sit on both sides of each change: 0.5 s is frame 24000, and 12000 frames later
    // the second track ends at 36000. An offset of one frame would fail.
    const struct {
        size_t frame;
        float left, right;
    } expected[] = {{0, 0.25f, -0.25f},     {23999, 0.25f, -0.25f}, {24000, 0.375f, -0.125f},
                    {35999, 0.375f, -0.125f}, {36000, 0.25f, -0.25f}, {47999, 0.25f, -0.25f}};
    for (const auto& e : expected) {
        EXPECT_FLOAT_EQ(mix.left[e.frame], e.left) << e.frame;
        EXPECT_FLOAT_EQ(mix.right[e.frame], e.right) << e.frame;
    }

    // Only the late track: 24,000 frames of silence first, then its audio, then silence to the end.
    const std::optional<QUrl> late =
        EmbeddedAudio::prepare(url("two.mov"), QList<EmbeddedAudioChannel>{{1, 0}, {1, 1}}, cacheDirectory());
    ASSERT_TRUE(late);
    const Stereo alone = readStereo(*late);
    // The mix lasts as long as the whole movie, not just the 12000 frames of the chosen track.
    ASSERT_EQ(alone.left.size(), size_t(48000));
    EXPECT_EQ(alone.left[23999], 0.0f);
    // Only chosen tracks count in the divisor, so a track on its own keeps its full 0.25.
    EXPECT_EQ(alone.left[24000], 0.25f);
    EXPECT_EQ(alone.right[35999], 0.25f);
    EXPECT_EQ(alone.right[36000], 0.0f);
}

TEST_F(EmbeddedAudioFiles, CompressedAudioIsCutAtTheDuration)
{
    // AAC decodes to whole packets, past the end the container states.
    writeMovie(folder.filePath("tone.m4a"), {{{2, 44100, MediaAudioCodec::aac, 0, 128000}, tone(44100, 2, 44100)}});
    // The explicit choice forces a render; without it this single stereo track could be returned
    // as it is.
    const std::optional<QUrl> file = EmbeddedAudio::prepare(url("tone.m4a"), QList<EmbeddedAudioChannel>{{0, 1}}, cacheDirectory());
    ASSERT_TRUE(file);
    const Stereo mix = readStereo(*file);
    // One second at 44.1 kHz becomes 48000 frames at 48 kHz, with the surplus decoded samples cut
    // off.
    EXPECT_EQ(mix.left.size(), size_t(48000));
    // A single channel is centred, so both sides must match exactly. AAC is lossy, so the samples
    // are not compared with the original tone.
    EXPECT_EQ(mix.left, mix.right);
}

TEST_F(EmbeddedAudioFiles, CacheIsReusedUntilTheSourceChanges)
{
    const QUrl stereo = stereoWav();
    const Choice choice = QList<EmbeddedAudioChannel>{{0, 0}};
    const std::optional<QUrl> first = EmbeddedAudio::prepare(stereo, choice, cacheDirectory());
    ASSERT_TRUE(first);

    // A usable file at the cache path is returned as it is, without decoding again.
    writeAudioFile(first->toLocalFile(), AudioFileType::caf, 48000, 2, constant(48000, {0.125f, 0.125f}));
    // Rendering this choice would give 0.5, so finding 0.125 afterwards proves that the planted
    // file was reused.
    EXPECT_EQ(EmbeddedAudio::prepare(stereo, choice, cacheDirectory()), first);
    EXPECT_EQ(readStereo(*first).left[100], 0.125f);

    // A file of the wrong length or format is rendered again.
    for (const auto& [frames, channels] : {std::pair{47999, 2}, std::pair{48000, 1}}) {
        writeAudioFile(first->toLocalFile(), AudioFileType::caf, 48000, channels,
                       std::vector<float>(size_t(frames) * size_t(channels), 0.125f));
        EXPECT_EQ(EmbeddedAudio::prepare(stereo, choice, cacheDirectory()), first);
        const Stereo again = readStereo(*first);
        ASSERT_EQ(again.left.size(), size_t(48000));
        // 0.5 is the true left sample of the source, which shows that the planted file was
        // replaced at the same path.
        EXPECT_EQ(again.left[100], 0.5f);
    }

    // A new modification time names another file; the old one stays.
    QFile source(stereo.toLocalFile());
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    // The time moves backwards on purpose: any difference gives a new key, not just a later time.
    // The contents and size stay the same.
    ASSERT_TRUE(source.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    source.close();
    const std::optional<QUrl> second = EmbeddedAudio::prepare(stereo, choice, cacheDirectory());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first->toLocalFile()));
    EXPECT_EQ(cacheEntries().size(), 2);
}

// A file with no frames has no usable duration to render, so preparing it fails, whereas its
// waveforms are simply empty.
TEST_F(EmbeddedAudioFiles, InvalidDurationIsRefused)
{
    writeAudioFile(folder.filePath("empty.wav"), AudioFileType::wav, 48000, 2, {});
    EXPECT_EQ(messageOf([&] {
                  EmbeddedAudio::prepare(url("empty.wav"), QList<EmbeddedAudioChannel>{{0, 0}}, cacheDirectory());
              }),
              QStringLiteral("Audio duration is invalid."));
}

TEST_F(EmbeddedAudioFiles, CancelledRenderLeavesNoWorkFolderOrCacheFile)
{
    writeMovie(folder.filePath("two.mov"), {pcmTrack(2, tone(48000, 2)), pcmTrack(1, tone(48000, 1))});
    // Requesting the stop before the call makes the outcome independent of timing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(EmbeddedAudio::prepare(url("two.mov"), std::nullopt, cacheDirectory(), stop.get_token()),
                 CancellationError);
    // The cache folder exists, so the render had got past creating it, and the empty listing that
    // follows means something.
    EXPECT_TRUE(QDir(QDir(cacheDirectory()).filePath("Source-audio")).exists());
    EXPECT_TRUE(cacheEntries().isEmpty());
    EXPECT_THROW(EmbeddedAudio::waveforms(url("two.mov"), 96, stop.get_token()), CancellationError);
}

TEST_F(EmbeddedAudioFiles, WaveformsHoldThePeakOfEveryBin)
{
    // Two seconds of silence with one full-scale sample at 1.0 s on the left.
    std::vector<float> samples(2 * 96000, 0.0f);
    // Samples are interleaved, so frame 48000 on the left is index 2 * 48000. The value is
    // negative to show that a peak is the largest absolute value, here 1.0.
    samples[2 * 48000] = -1.0f;
    writeAudioFile(folder.filePath("click.wav"), AudioFileType::wav, 48000, 2, samples);

    const auto peaks = EmbeddedAudio::waveforms(url("click.wav"));
    ASSERT_EQ(peaks.keys(), (QList<EmbeddedAudioChannel>{{0, 0}, {0, 1}}));
    const QList<float> left = peaks.value({0, 0});
    // The default is 96 bins. Over 96000 frames each covers 1000, so frame 48000 is the first of
    // bin 48 and a rounding slip would put it in bin 47.
    ASSERT_EQ(left.size(), 96);
    for (int bin = 0; bin < 96; ++bin)
        EXPECT_EQ(left[bin], bin == 48 ? 1.0f : 0.0f) << bin;
    EXPECT_EQ(peaks.value({0, 1}), QList<float>(96, 0.0f));

    // A single bin covers the whole file and still keeps the one loud sample, which averaging
    // would flatten.
    const auto whole = EmbeddedAudio::waveforms(url("click.wav"), 1);
    EXPECT_EQ(whole.value({0, 0}), QList<float>{1.0f});
    EXPECT_EQ(whole.value({0, 1}), QList<float>{0.0f});
}

TEST_F(EmbeddedAudioFiles, WaveformsFollowTrackTiming)
{
    // Track 2 starts at 0.5 s of a one-second movie.
    writeMovie(folder.filePath("two.mov"),
               {pcmTrack(1, constant(48000, {0.25f})), pcmTrack(2, constant(12000, {0.5f, 0.75f}), 0.5)});
    // Bins divide the whole movie, not each track. Four bins over one second hold 12000 frames
    // each, so the late track, from frame 24000 to 36000, fills bin 2 and leaves the others at
    // zero.
    const auto peaks = EmbeddedAudio::waveforms(url("two.mov"), 4);
    ASSERT_EQ(peaks.keys(), (QList<EmbeddedAudioChannel>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(peaks.value({0, 0}), (QList<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(peaks.value({1, 0}), (QList<float>{0, 0, 0.5f, 0}));
    EXPECT_EQ(peaks.value({1, 1}), (QList<float>{0, 0, 0.75f, 0}));
}

// No audio, no duration and no bins all give an empty result without an error, so a caller can
// draw nothing.
TEST_F(EmbeddedAudioFiles, WaveformsAreEmptyWithoutAudioOrDuration)
{
    writeMovie(folder.filePath("video.mp4"), {}, 3);
    EXPECT_TRUE(EmbeddedAudio::waveforms(url("video.mp4")).isEmpty());
    writeAudioFile(folder.filePath("empty.wav"), AudioFileType::wav, 48000, 2, {});
    EXPECT_TRUE(EmbeddedAudio::waveforms(url("empty.wav")).isEmpty());
    EXPECT_TRUE(EmbeddedAudio::waveforms(stereoWav(), 0).isEmpty());
    writeAudioFile(folder.filePath("wide.wav"), AudioFileType::wav, 48000, 65, std::vector<float>(65 * 100));
    // An unsupported layout is still reported and does not turn into an empty result.
    EXPECT_EQ(messageOf([&] { EmbeddedAudio::waveforms(url("wide.wav")); }),
              QStringLiteral("Audio track 1 has an unsupported channel layout."));
}
