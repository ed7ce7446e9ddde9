#pragma once

#include "red/REDAudioBlock.h"
#include "red/REDFrame.h"

#include <QString>

#include <mutex>

struct REDRawSettings;
struct VtRedClip;

// The only caller of the RED SDK: one instance wraps one open clip. Every operation may be called
// from any thread; failures throw REDSourceError. No SDK type crosses this interface.
class VTREDSource {
public:
    // Starts the SDK from its library folder once per process; later calls return the first
    // outcome whatever folder they pass. Returns true or throws.
    static bool startSDK(const QString& folder);

    // Opens a clip from the path of its first segment file and checks its metadata. The SDK
    // must have been started.
    explicit VTREDSource(const QString& path);
    ~VTREDSource();
    VTREDSource(const VTREDSource&) = delete;
    VTREDSource& operator=(const VTREDSource&) = delete;

    // 0 once the process has begun to exit.
    double frameRate() const;
    qint64 frameCount() const;
    qint64 width() const;
    qint64 height() const;
    qint64 audioChannels() const;
    qint64 audioRate() const;
    quint64 audioSamples() const;

    // Decodes one frame at 1/divisor of the clip's size (divisor 1, 2, 4, 8 or 16). With camera
    // settings the clip's own ISO, kelvin and tint are kept; exposure, tone map and roll-off
    // always apply. 16-bit RGBA from the GPU path, else 8-bit BGRA; always BT.709.
    REDFrame frameAtIndex(qint64 index, qint64 divisor, bool cameraSettings, qint64 iso, double kelvin,
                          double tint, double exposure, qint64 toneMap, qint64 rollOff);
    // The same with the fields of raw development settings (the output space is not passed).
    REDFrame frameAtIndex(qint64 index, qint64 divisor, const REDRawSettings& raw);

    // Up to `count` (1 ... 65536) sample frames of camera audio from `firstSample`, fewer at the
    // clip's end.
    REDAudioBlock audioAtSample(quint64 firstSample, qint64 count);

    // The exit barrier: refuses new SDK calls and waits until none is running. Registered as a
    // process exit handler; the first run does the work.
    static void stopSDKAccess();

private:
    void close();
    REDFrame decodeOnGpu(qint64 index, uint32_t mode, int width, int height, const void* settings);

    VtRedClip* _clip = nullptr;
    std::mutex _mutex;
};
