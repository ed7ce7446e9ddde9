/*
 * Builds small media files in a temporary folder and checks what MediaAsset::probe reports about
 * them. Each test hands its numbers to a fixture writer, probes the written path and compares the
 * result with what those numbers imply, so an expected value has to change along with the writer's
 * arguments. The tests share no state, since each has its own folder, which is deleted when the
 * test ends. A path that probe refuses is expected to surface as a MediaError.
 */
#include "support/MediaFixtures.h"

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaFixtures;

TEST(MediaAsset, ProbesTracksSizeRotationAndALateAudioStart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("clip.mov");
    // The 15 frames at 30 per second last only 0.5 s. The stereo track holds one second of sound
    // placed at 2.0 s, and the four-channel track holds one second from 0.
    writeMovie(path,
               {pcmTrack(2, tone(48000, 2), 2.0),
                {{4, 44100, MediaAudioCodec::aac, 0, 128000}, tone(44100, 4, 44100)}},
               15, 90);

    const MediaAssetInfo info = MediaAsset::probe(path);
    ASSERT_EQ(info.tracks.size(), 3);
    ASSERT_EQ(info.videoTracks().size(), 1);
    EXPECT_EQ(info.size(), (Geometry::Size{64, 48}));
    EXPECT_DOUBLE_EQ(info.rotation(), 90);
    EXPECT_DOUBLE_EQ(info.videoTracks()[0].frameRate, 30);

    const QList<MediaTrackInfo> audio = info.audioTracks();
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(audio[0].channels, 2);
    EXPECT_EQ(audio[0].sampleRate, 48000);
    EXPECT_EQ(audio[1].channels, 4);
    EXPECT_EQ(audio[1].sampleRate, 44100);
    // The start comes from the first audio track and not from the earliest one: it is 2.0 although
    // the second track begins at 0. The assertion stops the test before an empty optional is
    // dereferenced.
    ASSERT_TRUE(info.audioStart());
    EXPECT_NEAR(*info.audioStart(), 2.0, 1e-6);
    EXPECT_NEAR(audio[1].start, 0.0, 1e-6);
    // The latest end of any track counts: 2.0 + 48000 / 48000 = 3.0 s.
    EXPECT_NEAR(info.duration, 3.0, 1e-3);
}

TEST(MediaAsset, AFileWithoutAudioHasNoAudioTracks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("silent.mp4");
    writeMovie(path, {}, 6);
    const MediaAssetInfo info = MediaAsset::probe(path);
    EXPECT_TRUE(info.audioTracks().isEmpty());
    // Without audio the start is an empty optional, which keeps it apart from audio that starts at
    // 0.
    EXPECT_FALSE(info.audioStart());
    EXPECT_EQ(info.rotation(), 0);
    // 6 frames / 30 per second = 0.2 s.
    EXPECT_NEAR(info.duration, 0.2, 1e-3);
}

TEST(MediaAsset, RefusesWhatIsNotALocalMediaFile)
{
    QTemporaryDir folder;
    // A real, playable file that the lists below name, so their refusal can't be put down to a
    // missing target.
    MediaFixtures::writeAudioFile(folder.filePath("tone.wav"), AudioFileType::wav, 48000, 1, tone(4800, 1));

    // Returns the full path, so it can be called inside the list below. The file is closed when
    // the lambda returns, which puts its text on disk before anything probes it.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QStringList refused = {
        folder.filePath("missing.mov"),
        folder.path(),
        write("notes.mov", "just some words"),
        // Lists that would make the demuxer open other files or addresses.
        write("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\ntone.wav\n#EXT-X-ENDLIST\n"),
        write("list.ffconcat", "ffconcat version 1.0\nfile 'tone.wav'\n"),
        write("stream.sdp", "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=audio 5004 RTP/AVP 96\n"),
    };
    for (const QString& path : refused) {
        // A path that is accepted is recorded as a failure without ending the loop, so the
        // remaining paths are still tried.
        try {
            MediaAsset::probe(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const MediaError& error) {
            EXPECT_TRUE(error.message().contains("could not be opened as media")) << error.message().toStdString();
        }
    }
    // The control case: the same file that the lists point to opens when it is probed directly.
    EXPECT_NO_THROW(MediaAsset::probe(folder.filePath("tone.wav")));
}

TEST(MediaAsset, ReportsTheNaturalSizeAndPreferredTransformOfARotatedMovie)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("portrait.mp4");
    VideoSpec phone;
    phone.width = 1920;
    phone.height = 1080;
    phone.frames = 1;
    phone.rotation = 90;
    phone.preset = "ultrafast";
    writeVideo(path, phone);

    // value(0) gives a default track when the list is empty, so a missing video track shows up as
    // failed comparisons and not as an access out of range.
    const MediaTrackInfo track = MediaAsset::probe(path).videoTracks().value(0);
    EXPECT_EQ(track.size, (Geometry::Size{1920, 1080}));
    EXPECT_DOUBLE_EQ(track.rotation, 90);
    // The stored size stays 1920 × 1080. The transform must also shift the turned picture back to
    // the origin, or the rectangle would start at a negative x.
    const Geometry::Rect applied = track.preferredTransform.apply(Geometry::Rect{{0, 0}, track.size});
    EXPECT_EQ(applied, (Geometry::Rect{{0, 0}, {1080, 1920}}));
    EXPECT_EQ(track.uprightSize(), (Geometry::Size{1080, 1920}));
}

TEST(MediaAsset, ThePreferredTransformTurnsAndMirrorsAsTheDisplayMatrixSays)
{
    QTemporaryDir folder;
    struct Case {
        double rotation;
        bool mirrored;
        Geometry::AffineTransform expected; // top-left coordinates, natural size 64 × 32
    };
    // The numbers are a, b, c, d, tx, ty, with x' = a·x + c·y + tx and y' = b·x + d·y + ty. At 90
    // degrees the corner (64, 32) goes to (0, 64). In the last case the mirroring follows the
    // turn: x' = 32 - y becomes 32 - (32 - y) = y.
    const Case cases[] = {
        {0, false, {}},
        {90, false, {0, 1, -1, 0, 32, 0}},
        {180, false, {-1, 0, 0, -1, 64, 32}},
        {-90, false, {0, -1, 1, 0, 0, 64}},
        {0, true, {-1, 0, 0, 1, 64, 0}},
        {90, true, {0, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("turned-%1-%2.mov").arg(c.rotation).arg(c.mirrored));
        VideoSpec spec;
        spec.width = 64;
        spec.height = 32;
        spec.frames = 1;
        spec.rotation = c.rotation;
        spec.mirrored = c.mirrored;
        writeVideo(path, spec);
        const MediaTrackInfo track = MediaAsset::probe(path).videoTracks().value(0);
        const Geometry::AffineTransform& t = track.preferredTransform;
        for (const auto& [actual, expected] : {std::pair{t.a, c.expected.a}, {t.b, c.expected.b}, {t.c, c.expected.c},
                                               {t.d, c.expected.d}, {t.tx, c.expected.tx}, {t.ty, c.expected.ty}})
            EXPECT_NEAR(actual, expected, 1e-4) << c.rotation << (c.mirrored ? " mirrored" : "");
    }
}

TEST(MediaAsset, ReportsEachTrackTimeRange)
{
    QTemporaryDir folder;
    for (const char* name : {"late.mp4", "late.mkv"}) {
        VideoSpec late;
        late.start = 0.5;
        late.frames = 15;
        const QString path = folder.filePath(name);
        writeVideo(path, late);
        // 15 frames from 0.5 s on end at 1.0 s. The duration counts from zero, so it includes the
        // empty first half second.
        const MediaAssetInfo info = MediaAsset::probe(path);
        ASSERT_EQ(info.videoTracks().size(), 1) << name;
        EXPECT_NEAR(info.videoTracks()[0].start, 0.5, 1e-3) << name;
        EXPECT_NEAR(info.videoTracks()[0].end(), 1.0, 1e-3) << name;
        EXPECT_NEAR(info.duration, 1.0, 1e-3) << name;
    }
}

TEST(MediaAsset, AGifIsAMovieWithItsFrameTiming)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("loop.gif");
    VideoSpec gif;
    gif.encoder = "gif";
    gif.pixelFormat = AV_PIX_FMT_RGB8;
    gif.frameRate = 10;
    gif.frames = 12;
    gif.bFrames = 0;
    writeVideo(path, gif);

    const MediaAssetInfo info = MediaAsset::probe(path);
    ASSERT_EQ(info.videoTracks().size(), 1);
    EXPECT_EQ(info.size(), (Geometry::Size{128, 64}));
    // 12 frames at 10 per second. The last frame's own display time counts too; without it the end
    // would be 1.1 s.
    EXPECT_NEAR(info.duration, 1.2, 1e-3);
    EXPECT_NEAR(info.videoTracks()[0].end(), 1.2, 1e-3);
    EXPECT_TRUE(info.audioTracks().isEmpty());
}
