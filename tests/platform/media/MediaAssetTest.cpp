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
    ASSERT_TRUE(info.audioStart());
    EXPECT_NEAR(*info.audioStart(), 2.0, 1e-6);
    EXPECT_NEAR(audio[1].start, 0.0, 1e-6);
    EXPECT_NEAR(info.duration, 3.0, 1e-3);
}

TEST(MediaAsset, AFileWithoutAudioHasNoAudioTracks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("silent.mp4");
    writeMovie(path, {}, 6);
    const MediaAssetInfo info = MediaAsset::probe(path);
    EXPECT_TRUE(info.audioTracks().isEmpty());
    EXPECT_FALSE(info.audioStart());
    EXPECT_EQ(info.rotation(), 0);
    EXPECT_NEAR(info.duration, 0.2, 1e-3);
}

TEST(MediaAsset, RefusesWhatIsNotALocalMediaFile)
{
    QTemporaryDir folder;
    MediaFixtures::writeAudioFile(folder.filePath("tone.wav"), AudioFileType::wav, 48000, 1, tone(4800, 1));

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
        try {
            MediaAsset::probe(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const MediaError& error) {
            EXPECT_TRUE(error.message().contains("could not be opened as media")) << error.message().toStdString();
        }
    }
    EXPECT_NO_THROW(MediaAsset::probe(folder.filePath("tone.wav")));
}
