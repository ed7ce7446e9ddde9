#pragma once

#include "red/REDFrame.h"

#include "model/EmbeddedAudioTrack.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>
#include <stop_token>

class VTREDSource;
struct REDRawSettings;

// One open RED clip, shared by the clip cache and everyone who obtained it; the clip closes when
// the last holder lets go. Safe to use from several threads at once: frames serialise through
// the frame cache, camera audio through the clip's own audio lock.
class NativeREDSource {
public:
    static constexpr int maximumAudioChannels = 32;
    static constexpr qint64 maximumAudioRate = 384000;
    static constexpr qint64 audioBlockFrames = 65536;

    // `key` is the clip's fingerprint: it names the camera audio file and begins every frame
    // cache key.
    NativeREDSource(std::unique_ptr<VTREDSource> decoder, QString key);
    ~NativeREDSource();
    NativeREDSource(const NativeREDSource&) = delete;
    NativeREDSource& operator=(const NativeREDSource&) = delete;

    VTREDSource& decoder() const { return *m_decoder; }
    const QString& key() const { return m_key; }

    // frameCount / frameRate, read from the decoder every time.
    double duration() const;
    // Channels, samples and a sample rate are all present.
    bool hasAudio() const;
    // Camera audio that writeAudio takes: 1 to maximumAudioChannels channels at 1 to
    // maximumAudioRate Hz.
    static bool supportsAudio(qint64 channels, qint64 rate);
    // hasAudio() and supportsAudio() of the clip's channels and rate.
    bool hasSupportedAudio() const;
    // The camera audio as embedded tracks: none without audio, else track 0 with the clip's
    // channels. Throws REDMediaError when writeAudio would refuse it.
    QList<EmbeddedAudioTrack> audioTracks() const;
    // Stored camera audio tracks as they are when each has a channel count writeAudio takes; else
    // throws REDMediaError.
    static QList<EmbeddedAudioTrack> checkedAudioTracks(const QList<EmbeddedAudioTrack>& tracks);

    // 1 with full quality; else the largest of 16, 8, 4, 2 whose reduced short edge still
    // covers `shortEdge`, else 1.
    int divisor(qint64 shortEdge, bool fullQuality) const;

    // The frame at `seconds` from the clip's start, at 1/divisor of the clip's size, developed
    // with `raw` (which must validate and have Rec.709 output). Times up to 1 ms past the end
    // give the last frame. Decoded frames are shared through NativeREDFrameCache::shared().
    REDFrame frame(double seconds, const REDRawSettings& raw, qint64 divisor) const;

    // The camera audio as "RED-native-audio/<key>.caf" in `directory` (32-bit float,
    // interleaved, the clip's channels and rate, exactly its sample count), reusing a matching
    // file. Blocks; a requested stop ends it with CancellationError and leaves no partial file.
    QUrl writeAudio(const QString& directory, std::stop_token stop = {});

private:
    std::unique_ptr<VTREDSource> m_decoder;
    QString m_key;
    std::mutex m_audioLock;
};
