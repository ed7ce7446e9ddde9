/*
 * Reads the frames and audio of a RED clip through the SDK's function table, and keeps SDK calls
 * from overlapping process exit. startSDK fills the shared runtime once; a source then opens its
 * clip, answers property reads and decodes under its own mutex, on the GPU when clip and machine
 * allow it, else on the CPU. Decoded data leaves in heap memory owned by a shared pointer.
 * Operations that enter the SDK first take an SDKUse, and stopSDKAccess, registered to run at
 * exit, refuses new ones and waits for those still counted.
 */
#include "VTREDSource.h"

#include "model/REDRawSettings.h"
#include "red/REDSdkLibrary.h"
#include "red/REDSourceError.h"
#include "red/RedSdkInterface.h"

#include "base/ScopeExit.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t maxGpuFrameBytes = 536870912; // 512 MiB
// With the channel limit below, a request is at most 65536 * 32 * 4 bytes, or 8 MiB, so the size
// arithmetic in audioAtSample cannot overflow.
constexpr qint64 maxAudioBlock = 65536;
constexpr qint64 maxAudioChannels = 32;

// Shared by every source; made when the program loads and never destroyed, so it stays valid
// while the exit handlers run.
struct Runtime {
    std::atomic<int32_t> sdkStatus{-1}; // -1 not started, 0 started, else the start status
    std::atomic<const VtRedSdkInterface*> sdk{nullptr};

    std::mutex accessLock;
    std::condition_variable idle;
    qint64 useCount = 0;
    bool shuttingDown = false;
    // These flags register the barrier once more after the first open, decode and audio read. Exit
    // handlers run in reverse order of registration, so the barrier then runs ahead of handlers
    // registered during those calls.
    std::once_flag openOnce;
    std::once_flag decodeOnce;
    std::once_flag audioOnce;

    // Guards everything below; held for GPU set-up and every GPU decode.
    std::mutex gpuLock;
    bool gpuTried = false;
    VtRedGpuDevice* device = nullptr;
    VtRedGpuQueue* commandQueue = nullptr;
    VtRedGpuProcessor* processor = nullptr; // present only when the GPU path is usable
    VtRedGpuDecoder* gpuDecoder = nullptr;
    VtRedGpuBuffer* rawDeviceBuffer = nullptr;   // grows, never shrinks
    VtRedGpuBuffer* frameDeviceBuffer = nullptr; // grows, never shrinks
    std::vector<std::byte> hostRawBuffer;

    bool setupGPU();
};

Runtime& runtime = *new Runtime;
std::once_flag startOnce;

// May be called repeatedly: a second run of stopSDKAccess finds the flag set and the count at 0,
// and returns at once.
void registerBarrier()
{
    std::atexit(&VTREDSource::stopSDKAccess);
}

// Counts one bridge operation inside the SDK; refused once the exit barrier has begun.
class SDKUse {
public:
    SDKUse()
    {
        // The flag is tested and the count raised under one lock, so stopSDKAccess either sees
        // this use and waits for it, or this use is refused.
        std::lock_guard lock(runtime.accessLock);
        if (!runtime.shuttingDown) {
            ++runtime.useCount;
            m_counted = true;
        }
    }
    ~SDKUse()
    {
        if (!m_counted)
            return;
        std::lock_guard lock(runtime.accessLock);
        if (--runtime.useCount == 0)
            runtime.idle.notify_all();
    }
    SDKUse(const SDKUse&) = delete;
    SDKUse& operator=(const SDKUse&) = delete;

    bool granted() const { return m_counted; }

private:
    bool m_counted = false;
};

// Matches memory from aligned_alloc and calloc, which delete must not free. It also serves as the
// deleter of the shared pointers to const data, hence the cast.
struct FreeMemory {
    void operator()(const void* memory) const { std::free(const_cast<void*>(memory)); }
};
using OwnedMemory = std::unique_ptr<void, FreeMemory>;

[[noreturn]] void fail(qint64 code, const QString& message)
{
    throw REDSourceError(code, message);
}

[[noreturn]] void failShuttingDown()
{
    fail(-10, QStringLiteral("The RED decoder is shutting down."));
}

// Gives 0 for a divisor without a mode, which the caller must test; the mode codes themselves are
// never 0.
uint32_t decodeMode(qint64 divisor)
{
    switch (divisor) {
    case 1:
        return VT_RED_DECODE_FULL_PREMIUM;
    case 2:
        return VT_RED_DECODE_HALF_PREMIUM;
    case 4:
        return VT_RED_DECODE_QUARTER_GOOD;
    case 8:
        return VT_RED_DECODE_EIGHTH_GOOD;
    case 16:
        return VT_RED_DECODE_SIXTEENTH_GOOD;
    default:
        return 0;
    }
}

// Only the thread that waits and the SDK's callback thread touch it, each under `lock`.
struct Completion {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    int32_t status = 0;
};

void decoded(VtRedAsyncDecompressJob* job, int32_t status)
{
    auto* completion = static_cast<Completion*>(job->privateData);
    // The Completion lives on the waiting thread's stack. Notifying with the lock held keeps it
    // alive during the call, as the waiter cannot return before it gets the lock back.
    std::lock_guard lock(completion->lock);
    completion->status = status;
    completion->done = true;
    completion->finished.notify_one();
}

// Needs gpuLock held and the SDK started. The first call makes the one attempt; later calls read
// its outcome from `processor`, so a machine without a usable GPU stays on the CPU path for the
// life of the process.
bool Runtime::setupGPU()
{
    if (gpuTried)
        return processor != nullptr;
    gpuTried = true;

    const VtRedSdkInterface* api = sdk.load();
    bool usable = false;
    device = api->gpuDefaultDevice();
    if (device) {
        commandQueue = api->gpuCreateQueue(device);
        processor = api->gpuProcessorCreate();
        if (commandQueue && processor && api->gpuCheckCompatibility(processor, commandQueue) == 0) {
            gpuDecoder = api->gpuDecoderCreate();
            if (gpuDecoder) {
                api->gpuDecoderOpen(gpuDecoder); // its result tells nothing more than later decodes do
                usable = true;
            }
        }
        // The processor must go back to null here, or the next call would take the failed set-up
        // for a usable one.
        if (!usable && processor) {
            api->gpuProcessorRelease(processor);
            processor = nullptr;
        }
    }
    registerBarrier();
    return usable;
}

} // namespace

bool VTREDSource::startSDK(const QString& folder)
{
    SDKUse use;
    if (!use.granted())
        failShuttingDown();
    // The first folder wins for the life of the process; a failed start is never retried.
    std::call_once(startOnce, [&folder] {
        const VtRedSdkInterface* sdk = nullptr;
        const int32_t status = REDSdkLibrary::start(folder, VT_RED_SDK_START_GPU, sdk);
        // The table is stored before the status, so a thread that reads status 0 also finds the
        // table.
        runtime.sdk.store(sdk);
        runtime.sdkStatus.store(status);
        registerBarrier();
    });
    // Read outside call_once, so later callers get the first attempt's result as well, whichever
    // folder they pass.
    const int32_t status = runtime.sdkStatus.load();
    if (status != 0)
        fail(status, QStringLiteral("The bundled RED SDK could not start."));
    return true;
}

VTREDSource::VTREDSource(const QString& path)
{
    SDKUse use;
    if (!use.granted())
        failShuttingDown();
    if (runtime.sdkStatus.load() != 0)
        fail(-1, QStringLiteral("Start the RED SDK before opening footage."));
    const VtRedSdkInterface* sdk = runtime.sdk.load();

    int32_t status = 0;
    _clip = sdk->clipOpen(QFile::encodeName(path).constData(), &status);
    std::call_once(runtime.openOnce, registerBarrier);
    // The destructor does not run for an object whose constructor throws, so the clip is closed
    // here. That includes a handle returned together with a failure status.
    try {
        if (status != 0 || !_clip)
            fail(status, QStringLiteral("The RED source could not be opened. Check that the drive and all clip "
                                        "segments are available."));
        const double rate = sdk->clipVideoAudioFrameRate(_clip);
        // Written as !(rate > 0) so that NaN is refused along with zero and negative rates.
        if (sdk->clipWidth(_clip) == 0 || sdk->clipHeight(_clip) == 0 || sdk->clipVideoFrameCount(_clip) == 0
            || !(rate > 0))
            fail(-2, QStringLiteral("The RED source has invalid video metadata."));
    } catch (...) {
        if (_clip)
            sdk->clipClose(_clip);
        _clip = nullptr;
        throw;
    }
}

VTREDSource::~VTREDSource()
{
    close();
}

void VTREDSource::close()
{
    SDKUse use;
    // After the exit barrier the clip is left alone so that no SDK call runs.
    if (use.granted() && _clip)
        runtime.sdk.load()->clipClose(_clip);
    // Makes a second close, such as the destructor's after an explicit one, do nothing, and lets
    // the property readers answer 0.
    _clip = nullptr;
}

namespace {

// Runs one property read inside an SDKUse. After close() or once the exit barrier has begun it
// gives 0 instead of throwing, so a frame count of 0 can also mean that the clip is no longer
// available.
template <typename T, typename Read>
T readProperty(const VtRedClip* clip, Read read)
{
    SDKUse use;
    if (!use.granted() || !clip)
        return T(0);
    return T(read(runtime.sdk.load(), clip));
}

} // namespace

double VTREDSource::frameRate() const
{
    return readProperty<double>(_clip, [](auto sdk, auto clip) { return sdk->clipVideoAudioFrameRate(clip); });
}

qint64 VTREDSource::frameCount() const
{
    return readProperty<qint64>(_clip, [](auto sdk, auto clip) { return sdk->clipVideoFrameCount(clip); });
}

qint64 VTREDSource::width() const
{
    return readProperty<qint64>(_clip, [](auto sdk, auto clip) { return sdk->clipWidth(clip); });
}

qint64 VTREDSource::height() const
{
    return readProperty<qint64>(_clip, [](auto sdk, auto clip) { return sdk->clipHeight(clip); });
}

qint64 VTREDSource::audioChannels() const
{
    return readProperty<qint64>(_clip, [](auto sdk, auto clip) { return sdk->clipAudioChannelCount(clip); });
}

// Also 0 when the clip carries no such metadata item.
qint64 VTREDSource::audioRate() const
{
    return readProperty<qint64>(_clip,
                                [](auto sdk, auto clip) { return sdk->clipMetadataItemAsInt(clip, "samplerate"); });
}

quint64 VTREDSource::audioSamples() const
{
    return readProperty<quint64>(_clip, [](auto sdk, auto clip) { return sdk->clipAudioSampleCount(clip); });
}

REDFrame VTREDSource::frameAtIndex(qint64 index, qint64 divisor, const REDRawSettings& raw)
{
    return frameAtIndex(index, divisor, raw.useCameraWhiteBalance, raw.iso, double(raw.kelvin), raw.tint, raw.exposure,
                        raw.toneMap, raw.rollOff);
}

// Checks the request, prepares buffer and settings, then takes one of two paths: the GPU gives
// rgba16 pixels, the CPU bgra8, so callers must look at the frame's format.
REDFrame VTREDSource::frameAtIndex(qint64 index, qint64 divisor, bool cameraSettings, qint64 iso, double kelvin,
                                   double tint, double exposure, qint64 toneMap, qint64 rollOff)
{
    SDKUse use;
    if (!use.granted())
        failShuttingDown();
    // Destructors run in reverse order, so the registration happens after the decode, also when it
    // throws, but while `use` is still counted.
    ScopeExit registerOnce([] { std::call_once(runtime.decodeOnce, registerBarrier); });
    // Serialises the calls on this clip, as the SDK interface demands. Where gpuLock is needed
    // too, it is taken after this one; keep that order to avoid a deadlock.
    std::lock_guard lock(_mutex);
    const VtRedSdkInterface* sdk = runtime.sdk.load();

    const uint32_t mode = decodeMode(divisor);
    // Must precede the divisions below: a divisor of 0 has no mode and is refused here.
    if (index < 0 || quint64(index) >= sdk->clipVideoFrameCount(_clip) || mode == 0)
        fail(-3, QStringLiteral("The requested RED frame is outside the clip."));

    // The 8-bit output buffer, rows padded to 16 bytes.
    const size_t width = sdk->clipWidth(_clip) / size_t(divisor);
    const size_t height = sdk->clipHeight(_clip) / size_t(divisor);
    size_t bytesPerRow = 0;
    size_t bytes = 0;
    // Each product is checked before it is used. A width of 8190 at divisor 8 gives 1023 pixels
    // and 4092 bytes, padded to 4096. The comparison with 0 catches a padding that wrapped round
    // and a width that divided down to 0.
    const bool tooLarge = width > size_t(INT_MAX) || height > size_t(INT_MAX)
        || __builtin_mul_overflow(width, size_t(4), &bytesPerRow) || (bytesPerRow = (bytesPerRow + 15) & ~size_t(15)) == 0
        || __builtin_mul_overflow(bytesPerRow, height, &bytes);
    // Rows are multiples of 16 bytes, so the total fits the alignment as aligned_alloc expects.
    // The minimum of 16 covers a height of 0.
    OwnedMemory buffer(tooLarge ? nullptr : std::aligned_alloc(16, std::max(bytes, size_t(16))));
    if (!buffer)
        fail(-4, QStringLiteral("Not enough memory to decode this RED frame."));

    // The clip's own development, with the caller's choices on top.
    VtRedImageSettings defaults{};
    sdk->imageSettingsInit(&defaults);
    VtRedImageSettings settings = defaults;
    sdk->clipImageSettings(_clip, &settings);
    settings.colorScienceVersion = VT_RED_COLOR_SCIENCE_IPP2;
    settings.pipelineMode = VT_RED_PIPELINE_FULL_GRADED;
    // The clip's values have overwritten these two, so the library's defaults are put back and the
    // output encoding does not vary with what a clip has stored.
    settings.outputGammaCurve = defaults.outputGammaCurve;
    settings.outputColorSpace = defaults.outputColorSpace;
    // ISO, kelvin and tint keep the clip's values when the camera settings are wanted; exposure,
    // tone map and roll-off come from the caller either way.
    if (!cameraSettings) {
        settings.iso = size_t(iso);
        settings.kelvin = float(kelvin);
        settings.tint = float(tint);
    }
    settings.exposureAdjust = float(exposure);
    settings.toneMap = int32_t(toneMap);
    settings.rollOff = int32_t(rollOff);

    if (sdk->gpuDecodeSupportedForClip(_clip) == 0) {
        // Held through decodeOnGpu, which uses the shared device buffers. If the GPU is not
        // usable, it is released at the end of this block, before the CPU decode.
        std::unique_lock gpu(runtime.gpuLock);
        // Once on the GPU path a failure is reported, not retried on the CPU.
        if (runtime.setupGPU())
            return decodeOnGpu(index, mode, int(width), int(height), &settings);
    }

    VtRedVideoDecodeJob job{};
    job.mode = mode;
    job.pixelType = VT_RED_PIXEL_BGRA_8_INTERLEAVED;
    job.outputBuffer = buffer.get();
    job.outputBufferSize = bytes;
    job.bytesPerRow = bytesPerRow;
    job.imageSettings = &settings;
    const int32_t status = sdk->clipDecodeVideoFrame(_clip, quint64(index), &job);
    if (status != 0)
        fail(status, QStringLiteral("RED frame decode failed (%1).").arg(status));

    REDFrame frame;
    frame.width = int(width);
    frame.height = int(height);
    frame.bytesPerRow = qsizetype(bytesPerRow);
    frame.format = REDPixelFormat::bgra8;
    frame.pixels = std::shared_ptr<const std::byte>(static_cast<const std::byte*>(buffer.release()), FreeMemory());
    return frame;
}

// Runs with `_mutex` and the GPU lock held.
REDFrame VTREDSource::decodeOnGpu(qint64 index, uint32_t mode, int width, int height, const void* settingsRecord)
{
    const VtRedSdkInterface* sdk = runtime.sdk.load();
    const auto* settings = static_cast<const VtRedImageSettings*>(settingsRecord);

    Completion completion;
    VtRedAsyncDecompressJob job{};
    job.clip = _clip;
    job.videoTrack = 0;
    job.videoFrame = quint64(index);
    job.mode = mode;
    job.callback = decoded;
    job.privateData = &completion;
    job.abortDecode = 0;

    const size_t rawSize = sdk->gpuSizeBufferNeeded(&job);
    if (rawSize == 0 || rawSize > maxGpuFrameBytes)
        fail(-7, QStringLiteral("The RED GPU frame requires too much memory."));
    try {
        // The 16 spare bytes leave room to move the start up to a 16-byte boundary, as with 0x1009
        // to 0x1010 below.
        if (runtime.hostRawBuffer.size() < rawSize + 16)
            runtime.hostRawBuffer.resize(rawSize + 16);
    } catch (const std::bad_alloc&) {
        fail(-4, QStringLiteral("Not enough memory to decode this RED frame."));
    }
    const auto base = reinterpret_cast<uintptr_t>(runtime.hostRawBuffer.data());
    void* rawHost = reinterpret_cast<void*>((base + 15) & ~uintptr_t(15));
    job.outputBuffer = rawHost;
    job.outputBufferSize = rawSize;

    const int32_t started = sdk->gpuDecompress(runtime.gpuDecoder, &job);
    // The callback comes only for a job that started, so waiting after this failure would never
    // end. Once started, the wait is required, since the SDK holds pointers to `job` and
    // `completion` on this stack.
    if (started != 0)
        fail(started, QStringLiteral("RED GPU decompression could not begin."));
    {
        std::unique_lock wait(completion.lock);
        completion.finished.wait(wait, [&completion] { return completion.done; });
    }
    if (completion.status != 0)
        fail(completion.status, QStringLiteral("RED GPU decompression failed."));

    // The buffer is kept between frames and replaced only when too small. If creation fails the
    // pointer is null, and the next frame tries again.
    if (!runtime.rawDeviceBuffer || sdk->gpuBufferLength(runtime.rawDeviceBuffer) < rawSize) {
        if (runtime.rawDeviceBuffer)
            sdk->gpuReleaseBuffer(runtime.rawDeviceBuffer);
        runtime.rawDeviceBuffer = sdk->gpuCreateBuffer(runtime.device, rawSize, 0);
    }
    VtRedDebayerJob* debayer = sdk->gpuCreateDebayerJob(runtime.processor);
    if (!debayer || !runtime.rawDeviceBuffer) {
        if (debayer)
            sdk->gpuReleaseDebayerJob(runtime.processor, debayer);
        fail(-8, QStringLiteral("Could not allocate a RED GPU frame."));
    }
    int32_t detail = 0;
    int32_t status = 0;
    size_t resultSize = 0;
    {
        // Gives the job back on leaving this block, also when the buffer allocation inside it
        // throws.
        ScopeExit release([sdk, debayer] { sdk->gpuReleaseDebayerJob(runtime.processor, debayer); });
        debayer->imageSettings = settings;
        debayer->mode = mode;
        debayer->rawHostMemory = rawHost;
        debayer->rawDeviceBuffer = runtime.rawDeviceBuffer;
        debayer->pixelType = VT_RED_PIXEL_RGB_16_INTERLEAVED;
        debayer->batchMode = 0;

        resultSize = sdk->gpuResultFrameSize(debayer);
        if (!runtime.frameDeviceBuffer || sdk->gpuBufferLength(runtime.frameDeviceBuffer) < resultSize) {
            if (runtime.frameDeviceBuffer)
                sdk->gpuReleaseBuffer(runtime.frameDeviceBuffer);
            runtime.frameDeviceBuffer = sdk->gpuCreateBuffer(runtime.device, resultSize, 0);
        }
        if (!runtime.frameDeviceBuffer)
            fail(-8, QStringLiteral("Could not allocate a RED GPU frame."));
        debayer->outputDeviceBuffer = runtime.frameDeviceBuffer;
        debayer->outputDeviceBufferSize = resultSize;
        status = sdk->gpuProcess(runtime.processor, runtime.commandQueue, debayer, &detail);
    }
    if (status != 0)
        fail(status, QStringLiteral("RED Metal processing failed (%1/%2).").arg(status).arg(detail));

    const size_t pixelCount = size_t(width) * size_t(height);
    // Three 16-bit values make 6 bytes a pixel, so 1920 x 1080 needs 12441600 bytes. The test
    // keeps the copy loop inside the result.
    if (resultSize < pixelCount * 6)
        fail(-9, QStringLiteral("The RED GPU frame has an unexpected size."));

    // calloc checks the multiplication by 8 itself, and a count of at least 1 avoids a null result
    // for an empty frame.
    OwnedMemory rgba(std::calloc(std::max(pixelCount, size_t(1)), 8));
    if (!rgba)
        fail(-4, QStringLiteral("Not enough memory to decode this RED frame."));
    const auto* source = static_cast<const std::byte*>(sdk->gpuBufferContents(runtime.frameDeviceBuffer));
    auto* target = static_cast<uint16_t*>(rgba.get());
    // Widens tightly packed RGB to RGBA: pixel i moves from byte 6 * i to byte 8 * i, with alpha
    // fully opaque.
    for (size_t i = 0; i < pixelCount; ++i) {
        uint16_t rgb[3];
        std::memcpy(rgb, source + i * 6, sizeof rgb);
        target[i * 4] = rgb[0];
        target[i * 4 + 1] = rgb[1];
        target[i * 4 + 2] = rgb[2];
        target[i * 4 + 3] = 0xFFFF;
    }

    REDFrame frame;
    frame.width = width;
    frame.height = height;
    frame.bytesPerRow = qsizetype(width) * 8;
    frame.format = REDPixelFormat::rgba16;
    frame.pixels = std::shared_ptr<const std::byte>(static_cast<const std::byte*>(rgba.release()), FreeMemory());
    return frame;
}

REDAudioBlock VTREDSource::audioAtSample(quint64 firstSample, qint64 count)
{
    SDKUse use;
    if (!use.granted())
        failShuttingDown();
    ScopeExit registerOnce([] { std::call_once(runtime.audioOnce, registerBarrier); });
    std::lock_guard lock(_mutex);
    const VtRedSdkInterface* sdk = runtime.sdk.load();

    const quint64 channels = sdk->clipAudioChannelCount(_clip);
    const quint64 total = sdk->clipAudioSampleCount(_clip);
    // Requiring firstSample < total also keeps the subtraction below from wrapping round.
    if (count < 1 || count > maxAudioBlock || channels < 1 || channels > maxAudioChannels || firstSample >= total)
        fail(-5, QStringLiteral("Invalid RED audio request."));

    // A request that runs past the end is shortened: with 100000 samples in all, 4096 from 99000
    // become 1000.
    const size_t wanted = size_t(std::min(total - firstSample, quint64(count)));
    const size_t bytes = channels * wanted * 4;
    // The size is rounded up to a multiple of the alignment, so 8000 bytes become 8192, but the
    // SDK is told the unrounded size.
    OwnedMemory buffer(std::aligned_alloc(512, (bytes + 511) & ~size_t(511)));
    if (!buffer)
        fail(-6, QStringLiteral("Not enough memory for RED audio."));

    size_t delivered = wanted;
    const int32_t status = sdk->clipDecodeAudio(_clip, firstSample, &delivered, buffer.get(), bytes);
    if (status != 0 || delivered == 0)
        fail(status, QStringLiteral("The RED audio samples could not be read."));
    delivered = std::min(delivered, wanted); // never read past the buffer

    // Big-endian signed 32-bit words to floats in place.
    auto* words = static_cast<std::byte*>(buffer.get());
    const size_t wordCount = channels * delivered;
    // Works in place because a float takes the same 4 bytes as the word it replaces, and each word
    // is read before it is overwritten.
    for (size_t i = 0; i < wordCount; ++i) {
        const qint32 value = qFromBigEndian<qint32>(words + i * 4);
        // Full negative scale, -2147483648, becomes -1.0 and 1073741824 becomes 0.5. The product
        // is formed in double, which holds all 32 bits, and rounded once to float.
        const float sample = float(double(value) * 4.656612873077393e-10);
        std::memcpy(words + i * 4, &sample, sizeof sample);
    }

    REDAudioBlock block;
    block.channels = int(channels);
    block.frames = qsizetype(delivered);
    block.samples = std::shared_ptr<const float>(static_cast<const float*>(buffer.release()), FreeMemory());
    return block;
}

// Closes the SDK to new uses for good and blocks until the running ones end. A thread that holds
// an SDKUse must not call it, as it would wait for itself.
void VTREDSource::stopSDKAccess()
{
    std::unique_lock lock(runtime.accessLock);
    runtime.shuttingDown = true;
    // wait() gives up the lock while it sleeps, which lets the SDKUse destructors lower the count.
    runtime.idle.wait(lock, [] { return runtime.useCount == 0; });
}
