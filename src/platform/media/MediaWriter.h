#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

enum class MediaAudioCodec { aac, pcmFloat };

struct MediaAudioTrackSettings {
    int channels = 2;
    int sampleRate = 48000;
    MediaAudioCodec codec = MediaAudioCodec::aac;
    double start = 0;      // asset seconds of the first sample; a later start leaves the track silent until then
    int bitRate = 192000;  // compressed codecs only
};

struct MediaVideoTrackSettings {
    int width = 0;          // even
    int height = 0;         // even
    int frameRate = 30;
    double rotation = 0;    // degrees clockwise that a player turns the picture for display
};

// Writes a media file (QuickTime, MPEG-4, Matroska, WAV or CAF, from the file name's extension)
// with H.264 video and AAC or float PCM audio. Tracks are added first, then start(), then the
// samples of each track in order, then finish().
class MediaWriter {
public:
    // Throws MediaError when the extension names no container that can be written.
    explicit MediaWriter(const QString& path);
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Each returns the track's number for the append calls. Throws MediaError.
    int addAudioTrack(const MediaAudioTrackSettings& settings);
    int addVideoTrack(const MediaVideoTrackSettings& settings);

    // Creates the file and writes its header. Throws MediaError.
    void start();

    // Interleaved float samples in the track's channel count, following what came before.
    void appendAudio(int track, const float* samples, qint64 frames);
    // The next frame of a video track from 8-bit BGRA rows.
    void appendVideoFrame(int track, const uchar* bgra, int bytesPerLine);

    // Drains the encoders and completes the file. Throws MediaError.
    void finish();

private:
    struct State;
    std::unique_ptr<State> d;
};
