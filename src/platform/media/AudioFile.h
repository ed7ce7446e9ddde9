#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <vector>

// Uncompressed 32-bit float audio files: WAV (IEEE float; extensible for more than two channels)
// and Core Audio Format (little-endian float linear PCM). The writer also writes 16-bit integer
// WAV, the format of recordings.
enum class AudioFileType { wav, caf };

// How samples are stored: 32-bit float (WAV and CAF) or 16-bit signed integer (WAV only).
enum class AudioSampleFormat { float32, int16 };

// Whether a writer may replace an existing file or only creates a new one.
enum class AudioFileCreation { replace, newOnly };

// Writes an audio file front to back. The header is written first and its sizes are completed
// by close().
class AudioFileWriter {
public:
    // Creates the file (replacing one already there unless `creation` is newOnly). Throws
    // MediaError when it cannot be created, already exists for newOnly, or the format is
    // impossible (channels 1…65535, a positive sample rate, 16-bit samples in WAV only).
    AudioFileWriter(const QString& path, AudioFileType type, int sampleRate, int channels,
                    AudioSampleFormat format = AudioSampleFormat::float32,
                    AudioFileCreation creation = AudioFileCreation::replace);
    ~AudioFileWriter(); // completes the header when close() was not called, ignoring failures
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    AudioSampleFormat sampleFormat() const { return m_format; }
    qint64 framePosition() const { return m_frames; }

    // `frames` frames of `channels` interleaved samples, in the writer's sample format. Throws
    // MediaError on a write failure or a sample type that is not the writer's format.
    void writeInterleaved(const float* samples, qint64 frames);
    void writeInterleaved(const qint16* samples, qint64 frames);
    // One array per channel.
    void writePlanar(const float* const* channelData, qint64 frames);

    // Completes the header and closes the file. Throws MediaError on a write failure.
    void close();

private:
    void writeHeader();
    void writeBytes(const char* data, qint64 size);
    void writeSamples(const char* data, qint64 frames, AudioSampleFormat format);
    [[noreturn]] void fail() const;

    QFile m_file;
    AudioFileType m_type;
    int m_sampleRate;
    int m_channels;
    AudioSampleFormat m_format;
    qint64 m_frames = 0;
    qint64 m_dataOffset = 0; // where the samples begin
    bool m_closed = false;
    std::vector<float> m_scratch;
};

// Reads a float WAV or CAF file.
class AudioFileReader {
public:
    // Throws MediaError when the file cannot be opened or is not 32-bit float WAV or CAF.
    explicit AudioFileReader(const QString& path);

    AudioFileType type() const { return m_type; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // Frames actually present (a header that claims more than the file holds is not believed).
    qint64 frameCount() const { return m_frameCount; }
    qint64 framePosition() const { return m_position; }

    // Moves the read position to `frame`; reads from a frame past the end answer 0. The frames
    // present are measured again first, so a file cut short since it was opened reads short
    // instead of failing. Throws MediaError for a negative frame or when the file cannot be
    // repositioned.
    void seek(qint64 frame);

    // Reads up to `frames` frames; returns how many were read (0 at the end).
    // Throws MediaError on a read failure.
    qint64 readInterleaved(float* samples, qint64 frames);
    qint64 readPlanar(float* const* channelData, qint64 frames);

private:
    void parseWav();
    void parseCaf();
    qint64 presentFrames() const;
    [[noreturn]] void unsupported() const;

    QFile m_file;
    AudioFileType m_type = AudioFileType::wav;
    int m_sampleRate = 0;
    int m_channels = 0;
    qint64 m_dataOffset = 0;
    qint64 m_frameCount = 0;
    qint64 m_declaredFrames = 0; // what the header claims; unknown reads as the file's end
    qint64 m_position = 0;
    std::vector<float> m_scratch;
};
