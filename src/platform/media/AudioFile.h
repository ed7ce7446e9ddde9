#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <vector>

// Uncompressed 32-bit float audio files: WAV (IEEE float; extensible for more than two channels)
// and Core Audio Format (little-endian float linear PCM).
enum class AudioFileType { wav, caf };

// Writes a float audio file front to back. The header is completed by close().
class AudioFileWriter {
public:
    // Creates or replaces the file. Throws MediaError when it cannot be created or the format
    // is impossible (channels 1…65535, a positive sample rate).
    AudioFileWriter(const QString& path, AudioFileType type, int sampleRate, int channels);
    ~AudioFileWriter(); // completes the header when close() was not called, ignoring failures
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    qint64 framePosition() const { return m_frames; }

    // `frames` frames of `channels` interleaved samples. Throws MediaError on a write failure.
    void writeInterleaved(const float* samples, qint64 frames);
    // One array per channel.
    void writePlanar(const float* const* channelData, qint64 frames);

    // Completes the header and closes the file. Throws MediaError on a write failure.
    void close();

private:
    void writeHeader();
    void writeBytes(const char* data, qint64 size);
    [[noreturn]] void fail() const;

    QFile m_file;
    AudioFileType m_type;
    int m_sampleRate;
    int m_channels;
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
