#pragma once

#include "MediaWriterInput.h"
#include "base/MediaTime.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

enum class MediaFileType { quickTimeMovie, mpeg4 };

// Writes a media file (QuickTime, MPEG-4, Matroska, WAV or CAF, from the file type or the file
// name's extension) with H.264 video and AAC or float PCM audio.
//
// Inputs are added first, then startWriting() creates the file and startSession() places the
// timeline; each input is fed from any thread until markAsFinished(); finishWriting() drains the
// encoders, completes the file and reports from another thread. Encoded packets of all inputs meet
// in one interleaving muxer. The file holds no metadata and no fragments and keeps its index at the
// end. Codecs, muxer and file are released when the writer completes, fails over a finish, is
// cancelled or is destroyed.
//
// For fixtures the track calls below do the same synchronously: add…Track, start(), append in
// order, finish().
class MediaWriter {
public:
    enum class Status { unknown, writing, completed, failed, cancelled };

    // Throws MediaError when the extension names no container that can be written.
    explicit MediaWriter(const QString& path);
    MediaWriter(const QString& path, MediaFileType type);
    // Stops the encoders and releases codecs, muxer and file; the file stays as far as written.
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    Status status() const;
    // One sentence naming the file; empty unless a call was refused or the writing failed.
    QString error() const;

    // Whether the input may be added: not started, not added anywhere, a kind the container holds.
    bool canAdd(const MediaWriterInput& input) const;
    // Opens the input's encoder; a failure fails the writer (startWriting then refuses).
    void add(const std::shared_ptr<MediaWriterInput>& input);

    // Creates the file and writes its header; false with the error when refused.
    bool startWriting();
    // Media at `time` is placed at the file's time 0.
    void startSession(MediaTime time);
    // The file lasts exactly to `time`: the last frame of each video track is held to it.
    void endSession(MediaTime time);
    // Marks every input finished, drains the encoders and completes the file; `completion` runs
    // once on another thread when the status is completed or failed (at once when not writing).
    void finishWriting(std::function<void()> completion);
    // Ends the writing at once with the cancelled status and releases the encoders and the file.
    void cancelWriting();

    // Fixtures: each returns the track's number for the append calls. Throws MediaError.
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
    std::shared_ptr<MediaWriterCore> d;
};
