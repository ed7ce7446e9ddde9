/*
 * Writes and reads interleaved audio samples in WAV and CAF files. The writer puts a provisional
 * header first, appends samples while counting frames, and on close goes back to the start to
 * write the header again with the final count. The reader walks the chunks when constructed, keeps
 * the format and the offset of the first sample, and limits reads to frames that are both declared
 * and present. Planar calls on either side pass through a scratch buffer to the interleaved ones,
 * and failures surface as MediaError.
 */
#include "AudioFile.h"

#include "MediaError.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

// Samples are stored little-endian, which is the layout in memory on the machines we build for.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr quint16 wavFormatPCM = 1;
constexpr quint16 wavFormatFloat = 3;
constexpr quint16 wavFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_IEEE_FLOAT
constexpr unsigned char floatSubFormat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr quint32 cafFlagIsFloat = 1;
constexpr quint32 cafFlagIsLittleEndian = 2;
constexpr qint64 blockFrames = 4096;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

void appendLE16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLE32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBE32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBE64(QByteArray& out, quint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}

int bytesPerSample(AudioSampleFormat format)
{
    return format == AudioSampleFormat::int16 ? 2 : 4;
}

// Plain integer PCM: a 16-byte format chunk and no fact chunk.
QByteArray wavIntegerHeader(int sampleRate, int channels, qint64 frames)
{
    const quint32 blockAlign = quint32(channels) * 2;
    const quint32 dataBytes = quint32(frames * blockAlign);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's head, then the samples. 100 stereo frames give 36 + 400 = 436.
    appendLE32(out, 4 + (8 + 16) + 8 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    appendLE32(out, 16);
    appendLE16(out, wavFormatPCM);
    appendLE16(out, quint16(channels));
    appendLE32(out, quint32(sampleRate));
    appendLE32(out, quint32(sampleRate) * blockAlign);
    appendLE16(out, quint16(blockAlign));
    appendLE16(out, 16);
    out.append("data");
    appendLE32(out, dataBytes);
    return out;
}

QByteArray wavHeader(int sampleRate, int channels, qint64 frames)
{
    // More than two channels take the extensible format chunk, which names the sample type by
    // GUID. The choice depends on the channel count alone, so the header has the same length, 58
    // or 80 bytes, both times it is written.
    const bool extensible = channels > 2;
    const quint32 blockAlign = quint32(channels) * 4;
    const quint32 dataBytes = quint32(frames * blockAlign);
    const quint32 fmtSize = extensible ? 40 : 18;
    QByteArray out;
    out.append("RIFF");
    appendLE32(out, 4 + (8 + fmtSize) + 12 + 8 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    appendLE32(out, fmtSize);
    appendLE16(out, extensible ? wavFormatExtensible : wavFormatFloat);
    appendLE16(out, quint16(channels));
    appendLE32(out, quint32(sampleRate));
    appendLE32(out, quint32(sampleRate) * blockAlign);
    appendLE16(out, quint16(blockAlign));
    appendLE16(out, 32);
    if (extensible) {
        appendLE16(out, 22);
        appendLE16(out, 32); // valid bits
        appendLE32(out, 0);  // no speaker positions
        out.append(reinterpret_cast<const char*>(floatSubFormat), 16);
    } else {
        appendLE16(out, 0);
    }
    out.append("fact");
    appendLE32(out, 4);
    appendLE32(out, quint32(frames));
    out.append("data");
    appendLE32(out, dataBytes);
    return out;
}

// `dataBytes` < 0 marks a length not yet known.
QByteArray cafHeader(int sampleRate, int channels, qint64 dataBytes)
{
    QByteArray out;
    out.append("caff");
    out.append(char(0)).append(char(1)); // version 1
    out.append(char(0)).append(char(0)); // flags
    out.append("desc");
    appendBE64(out, 32);
    appendBE64(out, std::bit_cast<quint64>(double(sampleRate)));
    out.append("lpcm");
    appendBE32(out, cafFlagIsFloat | cafFlagIsLittleEndian);
    appendBE32(out, quint32(channels) * 4); // bytes per packet
    appendBE32(out, 1);                     // frames per packet
    appendBE32(out, quint32(channels));
    appendBE32(out, 32);
    out.append("data");
    // An open length is stored as all ones, which reads back as -1. A known length includes the 4
    // bytes of the edit count.
    appendBE64(out, dataBytes < 0 ? std::numeric_limits<quint64>::max() : quint64(dataBytes + 4));
    appendBE32(out, 0); // edit count
    return out;
}

} // namespace

// MARK: - Writer

AudioFileWriter::AudioFileWriter(const QString& path, AudioFileType type, int sampleRate, int channels,
                                 AudioSampleFormat format, AudioFileCreation creation)
    : m_file(path), m_type(type), m_sampleRate(sampleRate), m_channels(channels), m_format(format)
{
    if (channels < 1 || channels > 65535 || sampleRate < 1
        || (format == AudioSampleFormat::int16 && type != AudioFileType::wav))
        throw MediaError(QStringLiteral("The audio format for \u201c%1\u201d is not supported.").arg(fileName(path)));
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (creation == AudioFileCreation::newOnly)
        mode |= QIODevice::NewOnly;
    if (!m_file.open(mode))
        fail();
    writeHeader();
    m_dataOffset = m_file.pos();
}

AudioFileWriter::~AudioFileWriter()
{
    // An exception leaving a destructor would end the program, so a failure here goes unreported.
    // A caller that has to know whether the file was finished calls close() itself.
    try {
        close();
    } catch (const MediaError&) {
    }
}

void AudioFileWriter::fail() const
{
    throw MediaError(QStringLiteral("The audio file \u201c%1\u201d could not be written.").arg(fileName(m_file.fileName())));
}

// Called at opening and again from close() over the same bytes. Both headers must have the same
// length, or the second would overwrite samples; they do, since type, format and channel count
// stay as constructed. Until closing, a WAV file declares zero frames and a CAF file an open
// length.
void AudioFileWriter::writeHeader()
{
    const QByteArray header =
        m_type == AudioFileType::caf ? cafHeader(m_sampleRate, m_channels, m_closed ? m_frames * m_channels * 4 : -1)
        : m_format == AudioSampleFormat::int16 ? wavIntegerHeader(m_sampleRate, m_channels, m_frames)
                                               : wavHeader(m_sampleRate, m_channels, m_frames);
    writeBytes(header.constData(), header.size());
}

void AudioFileWriter::writeBytes(const char* data, qint64 size)
{
    if (m_file.write(data, size) != size)
        fail();
}

void AudioFileWriter::writeInterleaved(const float* samples, qint64 frames)
{
    writeSamples(reinterpret_cast<const char*>(samples), frames, AudioSampleFormat::float32);
}

void AudioFileWriter::writeInterleaved(const qint16* samples, qint64 frames)
{
    writeSamples(reinterpret_cast<const char*>(samples), frames, AudioSampleFormat::int16);
}

// The format passed by the overloads guards against mixing sample types in one file. A closed
// writer throws even for zero frames because that check comes first.
void AudioFileWriter::writeSamples(const char* data, qint64 frames, AudioSampleFormat format)
{
    if (m_closed || format != m_format)
        fail();
    if (frames <= 0)
        return;
    const qint64 frameBytes = qint64(m_channels) * bytesPerSample(m_format);
    if (m_type == AudioFileType::wav) {
        // Sizes in a WAV header are 32-bit. A stereo float file has its data at 58, so 4294967237
        // bytes remain, or 536870904 frames of 8 bytes. The check precedes the write, so a refused
        // block leaves the file as it was and it can still be closed.
        const qint64 limit = qint64(std::numeric_limits<quint32>::max()) - m_dataOffset;
        if ((m_frames + frames) * frameBytes > limit)
            throw MediaError(QStringLiteral("The audio file \u201c%1\u201d is too long for the WAV format.")
                                 .arg(fileName(m_file.fileName())));
    }
    writeBytes(data, frames * frameBytes);
    m_frames += frames;
}

// Interleaves block by block: in stereo, sample 3 of channel 1 goes to index 3 × 2 + 1 = 7. Blocks
// are written one after another, so an exception can leave earlier ones in the file.
void AudioFileWriter::writePlanar(const float* const* channelData, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        const qint64 count = std::min(frames - done, blockFrames);
        m_scratch.resize(size_t(count * m_channels));
        for (qint64 i = 0; i < count; ++i) {
            for (int c = 0; c < m_channels; ++c)
                m_scratch[size_t(i * m_channels + c)] = channelData[c][done + i];
        }
        writeInterleaved(m_scratch.data(), count);
        done += count;
    }
}

void AudioFileWriter::close()
{
    if (m_closed)
        return;
    // Set before anything can fail: it makes writeHeader give the real CAF length, blocks further
    // samples, and keeps the destructor from trying again after an error.
    m_closed = true;
    if (!m_file.seek(0))
        fail();
    writeHeader();
    if (!m_file.flush())
        fail();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail();
}

// MARK: - Reader

AudioFileReader::AudioFileReader(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw MediaError(QStringLiteral("The audio file \u201c%1\u201d could not be opened.").arg(fileName(path)));
    const QByteArray magic = m_file.read(4);
    if (magic == "RIFF")
        parseWav();
    else if (magic == "caff")
        parseCaf();
    else
        unsupported();
    // Parsing a CAF file stops ahead of the edit count, so the position has to be moved on to the
    // first sample.
    if (!m_file.seek(m_dataOffset))
        unsupported();
}

void AudioFileReader::unsupported() const
{
    throw MediaError(QStringLiteral("The audio file \u201c%1\u201d is not a 32-bit float WAV or CAF file.")
                         .arg(fileName(m_file.fileName())));
}

void AudioFileReader::parseWav()
{
    m_type = AudioFileType::wav;
    if (m_file.read(8).mid(4) != "WAVE")
        unsupported();
    bool haveFormat = false;
    // The walk ends at the data chunk, so the format chunk has to come before it. Running out of
    // file gives a short read, which is refused.
    while (true) {
        const QByteArray chunk = m_file.read(8);
        if (chunk.size() < 8)
            unsupported(); // no data chunk
        const QByteArray id = chunk.left(4);
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = m_file.pos();
        if (id == "fmt ") {
            const QByteArray format = m_file.read(size);
            if (size < 16 || format.size() < size)
                unsupported();
            const auto* bytes = format.constData();
            const quint16 tag = qFromLittleEndian<quint16>(bytes);
            const quint16 channels = qFromLittleEndian<quint16>(bytes + 2);
            const quint32 rate = qFromLittleEndian<quint32>(bytes + 4);
            const quint16 blockAlign = qFromLittleEndian<quint16>(bytes + 12);
            const quint16 bits = qFromLittleEndian<quint16>(bytes + 14);
            bool isFloat = tag == wavFormatFloat;
            // The extensible tag says nothing about the sample type; the GUID at bytes 24 to 39
            // does, hence the 40 bytes.
            if (tag == wavFormatExtensible)
                isFloat = size >= 40 && std::memcmp(bytes + 24, floatSubFormat, 16) == 0;
            if (!isFloat || bits != 32 || channels == 0 || rate == 0 || rate > quint32(std::numeric_limits<int>::max())
                || blockAlign != channels * 4)
                unsupported();
            m_channels = channels;
            m_sampleRate = int(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                unsupported();
            m_dataOffset = body;
            // Division drops a trailing partial frame: 100 bytes of stereo are 12 frames.
            // m_dataOffset and m_channels must be set before presentFrames() is called.
            m_declaredFrames = size / (qint64(m_channels) * 4);
            m_frameCount = std::min(m_declaredFrames, presentFrames());
            return;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 6.
        if (!m_file.seek(body + size + (size & 1)))
            unsupported();
    }
}

void AudioFileReader::parseCaf()
{
    m_type = AudioFileType::caf;
    const QByteArray version = m_file.read(4);
    if (version.size() < 4 || qFromBigEndian<quint16>(version.constData()) != 1)
        unsupported();
    bool haveFormat = false;
    while (true) {
        const QByteArray chunk = m_file.read(12);
        if (chunk.size() < 12)
            unsupported();
        const QByteArray id = chunk.left(4);
        const qint64 size = qFromBigEndian<qint64>(chunk.constData() + 4);
        const qint64 body = m_file.pos();
        if (id == "desc") {
            const QByteArray desc = m_file.read(32);
            if (size < 32 || desc.size() < 32)
                unsupported();
            const auto* bytes = desc.constData();
            const double rate = std::bit_cast<double>(qFromBigEndian<quint64>(bytes));
            const QByteArray formatId = desc.mid(8, 4);
            const quint32 flags = qFromBigEndian<quint32>(bytes + 12);
            const quint32 bytesPerPacket = qFromBigEndian<quint32>(bytes + 16);
            const quint32 framesPerPacket = qFromBigEndian<quint32>(bytes + 20);
            const quint32 channels = qFromBigEndian<quint32>(bytes + 24);
            const quint32 bits = qFromBigEndian<quint32>(bytes + 28);
            // The range is tested before the cast, since converting a NaN or an oversized double
            // to an integer is undefined. 44100.5 is refused.
            const bool integralRate = rate >= 1 && rate <= double(std::numeric_limits<int>::max()) && rate == double(qint64(rate));
            if (formatId != "lpcm" || !(flags & cafFlagIsFloat) || !(flags & cafFlagIsLittleEndian) || bits != 32
                || framesPerPacket != 1 || channels == 0 || channels > 65535 || bytesPerPacket != channels * 4
                || !integralRate)
                unsupported();
            m_channels = int(channels);
            m_sampleRate = int(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                unsupported();
            m_dataOffset = body + 4; // after the edit count
            // A negative size marks an open length, and then the bytes present decide the count.
            // Otherwise the edit count is taken off: size 804 in stereo gives 800 / 8 = 100
            // frames.
            m_declaredFrames = size < 0 ? std::numeric_limits<qint64>::max()
                                        : std::max<qint64>(size - 4, 0) / (qint64(m_channels) * 4);
            m_frameCount = std::min(m_declaredFrames, presentFrames());
            return;
        }
        // An open length is accepted for the data chunk alone; on another chunk a negative size
        // could move backwards and repeat the walk.
        if (size < 0 || !m_file.seek(body + size))
            unsupported();
    }
}

// Asks for the file size on each call, so a file that is still growing yields more frames later.
qint64 AudioFileReader::presentFrames() const
{
    return std::max<qint64>(m_file.size() - m_dataOffset, 0) / (qint64(m_channels) * 4);
}

void AudioFileReader::seek(qint64 frame)
{
    if (frame < 0)
        throw MediaError(QStringLiteral("The audio file \u201c%1\u201d has no frame %2.")
                             .arg(fileName(m_file.fileName()))
                             .arg(frame));
    // Refreshes the count, so seeking to the current frame picks up samples added to an
    // open-length file since. Reading on its own does not.
    m_frameCount = std::min(m_declaredFrames, presentFrames());
    const qint64 landing = std::min(frame, m_frameCount);
    if (!m_file.seek(m_dataOffset + landing * m_channels * qint64(sizeof(float))))
        throw MediaError(QStringLiteral("The audio file \u201c%1\u201d could not be read.").arg(fileName(m_file.fileName())));
    // Keeps the requested frame even past the end: in a file of 100 frames, seek(150) lands at
    // 100, and reads then find -50 frames left, clamped to 0.
    m_position = frame;
}

qint64 AudioFileReader::readInterleaved(float* samples, qint64 frames)
{
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a negative request returns 0.
    const qint64 count = std::clamp<qint64>(m_frameCount - m_position, 0, std::max<qint64>(frames, 0));
    if (count == 0)
        return 0;
    const qint64 bytes = count * m_channels * qint64(sizeof(float));
    if (m_file.read(reinterpret_cast<char*>(samples), bytes) != bytes)
        throw MediaError(QStringLiteral("The audio file \u201c%1\u201d could not be read.").arg(fileName(m_file.fileName())));
    m_position += count;
    return count;
}

// Repeats readInterleaved until the request is met or it returns 0, then reports the frames
// delivered, which are fewer than asked for when the file ends first.
qint64 AudioFileReader::readPlanar(float* const* channelData, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        m_scratch.resize(size_t(std::min(frames - done, blockFrames) * m_channels));
        const qint64 count = readInterleaved(m_scratch.data(), std::min(frames - done, blockFrames));
        if (count == 0)
            break;
        for (qint64 i = 0; i < count; ++i) {
            for (int c = 0; c < m_channels; ++c)
                channelData[c][done + i] = m_scratch[size_t(i * m_channels + c)];
        }
        done += count;
    }
    return done;
}
