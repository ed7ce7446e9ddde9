// A stand-in RED SDK library for the tests: synthetic clips described by small text files,
// CPU and "GPU" decodes in host memory, big-endian camera audio.
#include "RedSdkStandinControl.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// C linkage keeps the names unmangled, so that dlsym finds the two entry points by their plain
// names.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

// An open clip: the key/value lines of its file. The map is filled in clipOpen before the pointer
// is handed out and only read afterwards, so reading it takes no lock. The busy counter is what
// Busy uses to notice two calls inside one clip.
struct VtRedClip {
    std::map<std::string, double> values;
    std::atomic<int> busy{0};

    // A key that the file lacks gives the fallback, so a clip file only has to name what differs
    // from it.
    double get(const char* key, double fallback = 0) const
    {
        const auto found = values.find(key);
        return found == values.end() ? fallback : found->second;
    }
    // Goes through double, so whole numbers are exact up to 2^53 and a fraction is cut off toward
    // zero.
    int64_t integer(const char* key, int64_t fallback = 0) const { return int64_t(get(key, double(fallback))); }
};

struct VtRedGpuDevice {
    int unused = 0;
};
// Like the device, the queue is known by its address alone: calls compare the pointer they get
// with the one instance in State.
struct VtRedGpuQueue {
    int unused = 0;
};
struct VtRedGpuDecoder {
    int unused = 0;
};
struct VtRedGpuProcessor {
    int unused = 0;
};
// "GPU" memory is plain host memory. It is sized once, at creation, so the pointer from
// gpuBufferContents holds until the buffer is released.
struct VtRedGpuBuffer {
    std::vector<unsigned char> bytes;
};

namespace {

// All that a "decompressed" GPU frame contains. gpuDecompress writes it at the start of the raw
// buffer; gpuResultFrameSize and gpuProcess read the size and frame number back from there. It
// takes 4 + 4 + 8 = 16 bytes.
struct RawHeader {
    uint32_t width;
    uint32_t height;
    uint64_t frame;
};

// Everything the tests can set or read, shared by all clips of the process. The lock guards the
// settings, the counters, the last record and the set of open clips; gpuBusy is atomic, and of the
// device and queue only the addresses are used.
struct State {
    std::mutex lock;
    std::condition_variable changed;
    int32_t gpuDevice = 1;
    int32_t gpuCompatible = 1;
    int32_t debayerJobFails = 0;
    int32_t processStatus = 0;
    int32_t processDetail = 0;
    // Bytes taken off the size that gpuResultFrameSize reports.
    size_t resultShortBy = 0;
    bool hold = false;
    // Counts every decode that was ever held and is never lowered.
    int held = 0;
    bool haveLast = false;
    VtRedStandinDecodeRecord last{};
    std::map<std::string, int64_t> counts;
    std::set<VtRedClip*> openClips;
    std::atomic<int> gpuBusy{0};
    VtRedGpuDevice device;
    VtRedGpuQueue queue;
};

// Allocated once and never deleted, so calls from exit handlers or from the detached decompression
// threads still find it while the process ends.
State& state()
{
    static State* instance = new State;
    return *instance;
}

// Takes the state lock, which is not recursive: calling this with the lock held would deadlock.
void bump(const char* name, int64_t by = 1)
{
    std::lock_guard lock(state().lock);
    state().counts[name] += by;
}

// Marks a call inside one clip (or the GPU); a second call at the same time is an overlap.
class Busy {
public:
    // Blocks nobody, it only counts. fetch_add returns the earlier value: the first call sees 0, a
    // second one during it sees 1 and adds to the overlap counter. Since bump takes the state
    // lock, a Busy must be made before that lock is taken.
    Busy(std::atomic<int>& flag, const char* overlapName)
        : m_flag(flag)
    {
        if (m_flag.fetch_add(1) != 0)
            bump(overlapName);
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // widen the window
    }
    ~Busy() { m_flag.fetch_sub(1); }

private:
    std::atomic<int>& m_flag;
};

// Returns 0 for a mode it does not know; callers have to test for that before dividing.
uint32_t divisorOf(uint32_t mode)
{
    switch (mode) {
    case VT_RED_DECODE_FULL_PREMIUM:
        return 1;
    case VT_RED_DECODE_HALF_PREMIUM:
        return 2;
    case VT_RED_DECODE_QUARTER_GOOD:
        return 4;
    case VT_RED_DECODE_EIGHTH_GOOD:
        return 8;
    case VT_RED_DECODE_SIXTEENTH_GOOD:
        return 16;
    default:
        return 0;
    }
}

// Keeps a copy of the settings, so the caller may change or free its own afterwards. Null settings
// are recorded as zeroed ones. Both decode paths call this before they check the job, so a refused
// job is recorded too.
void recordDecode(bool onGpu, uint32_t mode, uint32_t pixelType, uint64_t frame, size_t bytesPerRow,
                  const VtRedImageSettings* settings)
{
    std::lock_guard lock(state().lock);
    state().haveLast = true;
    state().last.onGpu = onGpu;
    state().last.mode = mode;
    state().last.pixelType = pixelType;
    state().last.frame = frame;
    state().last.bytesPerRow = bytesPerRow;
    state().last.settings = settings ? *settings : VtRedImageSettings{};
}

// Ignores the folder and always succeeds. "starts" adds up over calls, while "startOptions" keeps
// the options of the latest call.
int32_t start(const char*, uint32_t options)
{
    std::lock_guard lock(state().lock);
    state().counts["starts"] += 1;
    state().counts["startOptions"] = options;
    return 0;
}

// Null comes back only for a missing or malformed file. A clip whose openStatus is not 0 is still
// returned and counted as open, so the caller has to close it even though the status reports an
// error.
VtRedClip* clipOpen(const char* path, int32_t* status)
{
    std::ifstream file(path);
    if (!file) {
        *status = VT_RED_STANDIN_STATUS_NO_FILE;
        return nullptr;
    }
    std::string line;
    // The first line must match exactly; an empty file fails here as well.
    if (!std::getline(file, line) || line != "vt-red-standin-clip 1") {
        *status = VT_RED_STANDIN_STATUS_BAD_FILE;
        return nullptr;
    }
    auto* clip = new VtRedClip;
    while (std::getline(file, line)) {
        // "fps=24" is split at the first '=' into the key "fps" and the value 24. Lines without
        // '=' are skipped, a repeated key keeps its last value, and text that is no number reads
        // as 0.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        clip->values[line.substr(0, equals)] = std::strtod(line.c_str() + equals + 1, nullptr);
    }
    {
        std::lock_guard lock(state().lock);
        state().openClips.insert(clip);
    }
    *status = int32_t(clip->integer("openStatus"));
    return clip;
}

// Accepts null. The clip leaves the set before it is deleted, so the "openClips" count never
// includes a freed one.
void clipClose(VtRedClip* clip)
{
    if (!clip)
        return;
    {
        std::lock_guard lock(state().lock);
        state().openClips.erase(clip);
    }
    delete clip;
}

uint32_t clipWidth(const VtRedClip* clip)
{
    return uint32_t(clip->integer("width"));
}

uint32_t clipHeight(const VtRedClip* clip)
{
    return uint32_t(clip->integer("height"));
}

uint64_t clipVideoFrameCount(const VtRedClip* clip)
{
    return uint64_t(clip->integer("frames"));
}

double clipVideoAudioFrameRate(const VtRedClip* clip)
{
    return clip->get("fps");
}

uint32_t clipAudioChannelCount(const VtRedClip* clip)
{
    return uint32_t(clip->integer("audioChannels"));
}

uint64_t clipAudioSampleCount(const VtRedClip* clip)
{
    return uint64_t(clip->integer("audioSamples"));
}

// Translates the SDK's key "samplerate" to the clip file's "sampleRate"; other keys read as 0.
int64_t clipMetadataItemAsInt(const VtRedClip* clip, const char* key)
{
    return std::strcmp(key, "samplerate") == 0 ? clip->integer("sampleRate") : 0;
}

// The defaults differ from the values in clipImageSettings, for instance ISO 800 here against 1280
// there, so a test can tell which of the two a decode started from.
void imageSettingsInit(VtRedImageSettings* settings)
{
    *settings = VtRedImageSettings{};
    settings->structSize = sizeof(VtRedImageSettings);
    settings->colorScienceVersion = 1;
    settings->pipelineMode = 0;
    settings->outputGammaCurve = VT_RED_STANDIN_DEFAULT_GAMMA;
    settings->outputColorSpace = VT_RED_STANDIN_DEFAULT_COLOR_SPACE;
    settings->iso = 800;
    settings->kelvin = 5600;
    settings->tint = 0;
    settings->exposureAdjust = 0;
    settings->exposureCompensation = 0;
    settings->toneMap = 1;
    settings->rollOff = 3;
    settings->saturation = 1;
    settings->contrast = 0;
}

// Starts from the defaults so that structSize is filled in, then puts the recorded values over
// them. The clip argument is not used: every clip has the same settings.
void clipImageSettings(const VtRedClip*, VtRedImageSettings* settings)
{
    imageSettingsInit(settings);
    settings->colorScienceVersion = VT_RED_STANDIN_CLIP_COLOR_SCIENCE;
    settings->pipelineMode = VT_RED_STANDIN_CLIP_PIPELINE;
    settings->outputGammaCurve = VT_RED_STANDIN_CLIP_GAMMA;
    settings->outputColorSpace = VT_RED_STANDIN_CLIP_COLOR_SPACE;
    settings->iso = VT_RED_STANDIN_CLIP_ISO;
    settings->kelvin = VT_RED_STANDIN_CLIP_KELVIN;
    settings->tint = VT_RED_STANDIN_CLIP_TINT;
    settings->exposureAdjust = VT_RED_STANDIN_CLIP_EXPOSURE_ADJUST;
    settings->exposureCompensation = VT_RED_STANDIN_CLIP_EXPOSURE_COMPENSATION;
    settings->toneMap = VT_RED_STANDIN_CLIP_TONE_MAP;
    settings->rollOff = VT_RED_STANDIN_CLIP_ROLL_OFF;
    settings->saturation = VT_RED_STANDIN_CLIP_SATURATION;
    settings->contrast = VT_RED_STANDIN_CLIP_CONTRAST;
}

// Waits while decodes are held, then counts and records the call, checks the job, applies the
// clip's failing frame, and only then draws. A refused or failing decode therefore still shows in
// "cpuDecodes" and in the last record.
int32_t clipDecodeVideoFrame(VtRedClip* clip, uint64_t frame, const VtRedVideoDecodeJob* job)
{
    // Comes before the hold, so a decode that is being held counts as inside the clip and a second
    // call to it is an overlap.
    Busy busy(clip->busy, "clipOverlaps");
    {
        std::unique_lock lock(state().lock);
        if (state().hold) {
            ++state().held;
            state().changed.notify_all();
            // The wait gives up the lock, which lets holdDecodes and count run from other threads
            // meanwhile.
            state().changed.wait(lock, [] { return !state().hold; });
        }
    }
    // The hold's lock has to be released by now, since bump takes it again. A held decode is not
    // counted until it is let go.
    bump("cpuDecodes");
    recordDecode(false, job->mode, job->pixelType, frame, job->bytesPerRow, job->imageSettings);

    const uint32_t divisor = divisorOf(job->mode);
    if (divisor == 0 || job->pixelType != VT_RED_PIXEL_BGRA_8_INTERLEAVED || !job->imageSettings)
        return VT_RED_STANDIN_STATUS_BAD_JOB;
    // Without a failFrame key the value is -1, so ordinary frame numbers do not match. The status
    // is returned before any pixel is written.
    if (clip->integer("failFrame", -1) == int64_t(frame))
        return int32_t(clip->integer("decodeStatus"));
    // Division rounds down: a 64 x 32 clip at a quarter gives 16 x 8.
    const size_t width = clipWidth(clip) / divisor;
    const size_t height = clipHeight(clip) / divisor;
    // The rows and the buffer must be 16-byte aligned. A picture 18 pixels wide needs 72 bytes a
    // row, so its stride has to be padded to at least 80.
    if (job->bytesPerRow < width * 4 || job->bytesPerRow % 16 != 0 || job->outputBufferSize < job->bytesPerRow * height
        || reinterpret_cast<uintptr_t>(job->outputBuffer) % 16 != 0)
        return VT_RED_STANDIN_STATUS_BAD_JOB;
    auto* out = static_cast<unsigned char*>(job->outputBuffer);
    for (size_t y = 0; y < height; ++y) {
        unsigned char* row = out + y * job->bytesPerRow;
        for (size_t x = 0; x < width; ++x) {
            row[x * 4] = uint8_t(x);
            row[x * 4 + 1] = uint8_t(y);
            row[x * 4 + 2] = uint8_t(frame);
            row[x * 4 + 3] = 255;
        }
    }
    return 0;
}

// With two channels, frame 0 takes the first two fixed words and frame 1 channel 0 the third.
// Frame 1 channel 1 has index 3 and gets 1 * 256 + 1 = 257. The fixed words cover both ends of the
// signed 32-bit range.
uint32_t audioWord(uint64_t frame, uint32_t channel, uint32_t channels)
{
    const uint64_t index = frame * channels + channel;
    static const uint32_t first[] = {0x80000000u, 0x7FFFFFFFu, 0x00000100u};
    if (index < 3)
        return first[index];
    return uint32_t(frame * 256 + channel);
}

// sampleCount goes in as the number of samples wanted per channel and comes out as the number
// delivered. On an error it is left as it was.
int32_t clipDecodeAudio(VtRedClip* clip, uint64_t firstSample, size_t* sampleCount, void* buffer, size_t bufferSize)
{
    Busy busy(clip->busy, "clipOverlaps");
    bump("audioDecodes");
    if (const int32_t status = int32_t(clip->integer("audioStatus")))
        return status;
    // A success that delivers nothing, which a caller must be able to tell from an error and from
    // a full block.
    if (clip->integer("audioDeliverNone")) {
        *sampleCount = 0;
        return 0;
    }
    const uint32_t channels = clipAudioChannelCount(clip);
    const uint64_t total = clipAudioSampleCount(clip);
    // Room is checked for the whole request, even when the clip ends sooner: 100 samples of two
    // channels need 100 * 2 * 4 = 800 bytes.
    if (firstSample >= total || bufferSize < *sampleCount * channels * 4)
        return VT_RED_STANDIN_STATUS_BAD_JOB;
    // Cut at the end of the clip: asking for 100 samples from 47990 of 48000 delivers 10.
    const size_t count = size_t(std::min<uint64_t>(*sampleCount, total - firstSample));
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            const uint32_t word = audioWord(firstSample + i, c, channels);
            unsigned char* at = out + (i * channels + c) * 4;
            // Shifts put the high byte first whatever the host's byte order: 0x00000100 becomes 00
            // 00 01 00.
            at[0] = uint8_t(word >> 24);
            at[1] = uint8_t(word >> 16);
            at[2] = uint8_t(word >> 8);
            at[3] = uint8_t(word);
        }
    }
    *sampleCount = count;
    return 0;
}

VtRedGpuDevice* gpuDefaultDevice()
{
    std::lock_guard lock(state().lock);
    return state().gpuDevice ? &state().device : nullptr;
}

VtRedGpuQueue* gpuCreateQueue(VtRedGpuDevice*)
{
    return &state().queue;
}

VtRedGpuBuffer* gpuCreateBuffer(VtRedGpuDevice* device, size_t length, uint32_t options)
{
    if (device != &state().device || options != 0)
        return nullptr;
    bump("gpuBuffersCreated");
    auto* buffer = new VtRedGpuBuffer;
    buffer->bytes.resize(length);
    return buffer;
}

size_t gpuBufferLength(const VtRedGpuBuffer* buffer)
{
    return buffer->bytes.size();
}

void* gpuBufferContents(VtRedGpuBuffer* buffer)
{
    return buffer->bytes.data();
}

void gpuReleaseBuffer(VtRedGpuBuffer* buffer)
{
    delete buffer;
}

// The result is a status, not a flag: 0 means the clip can be decoded on the GPU, 1 that it
// cannot. A clip without the key is not supported.
int32_t gpuDecodeSupportedForClip(const VtRedClip* clip)
{
    return clip->integer("gpu") ? 0 : 1;
}

// Every call returns the same decoder, and the interface table has no call to release it.
VtRedGpuDecoder* gpuDecoderCreate()
{
    static VtRedGpuDecoder decoder;
    return &decoder;
}

int32_t gpuDecoderOpen(VtRedGpuDecoder*)
{
    return 0;
}

size_t gpuSizeBufferNeeded(const VtRedAsyncDecompressJob* job)
{
    // A forced size, 0 included, replaces the natural one, so a clip can ask for a buffer too
    // small for the header.
    const int64_t forced = job->clip->integer("gpuRawSize", -1);
    if (forced >= 0)
        return size_t(forced);
    const uint32_t divisor = divisorOf(job->mode);
    if (divisor == 0)
        return 0;
    const size_t pixels = size_t(clipWidth(job->clip) / divisor) * (clipHeight(job->clip) / divisor);
    // Two bytes a pixel, but never less than the header: 64 x 32 at full size gives 4096, at a
    // sixteenth 4 * 2 * 2 = 16, exactly the header.
    return std::max(pixels * 2, sizeof(RawHeader));
}

// Reports in two ways. A failure to start is returned at once and the callback is not called;
// after a return of 0 the callback comes once, from another thread, with the completion status.
int32_t gpuDecompress(VtRedGpuDecoder*, VtRedAsyncDecompressJob* job)
{
    if (const int32_t status = int32_t(job->clip->integer("gpuStartStatus")))
        return status;
    const uint32_t divisor = divisorOf(job->mode);
    if (divisor == 0 || job->videoTrack != 0 || !job->callback || job->outputBufferSize < sizeof(RawHeader)
        || reinterpret_cast<uintptr_t>(job->outputBuffer) % 16 != 0)
        return VT_RED_STANDIN_STATUS_BAD_JOB;
    // The thread is detached and holds only the job pointer, so the job, its clip and its output
    // buffer must stay alive until the callback.
    std::thread([job, divisor] {
        int32_t status = 0;
        {
            // This block ends before the callback, so GPU work started from the callback is not
            // mistaken for an overlap with this one.
            Busy busy(state().gpuBusy, "gpuOverlaps");
            const RawHeader header{clipWidth(job->clip) / divisor, clipHeight(job->clip) / divisor, job->videoFrame};
            std::memcpy(job->outputBuffer, &header, sizeof header);
            status = int32_t(job->clip->integer("gpuCompleteStatus"));
        }
        // Nothing touches the job after this call, so the callback may let it go.
        job->callback(job, status);
    }).detach();
    return 0;
}

VtRedGpuProcessor* gpuProcessorCreate()
{
    bump("processorsCreated");
    return new VtRedGpuProcessor;
}

void gpuProcessorRelease(VtRedGpuProcessor* processor)
{
    delete processor;
}

// 0 means compatible. The queue must be the one from gpuCreateQueue.
int32_t gpuCheckCompatibility(VtRedGpuProcessor*, VtRedGpuQueue* queue)
{
    std::lock_guard lock(state().lock);
    return queue == &state().queue && state().gpuCompatible ? 0 : 1;
}

// The new job is zeroed, so pointers the caller leaves out are null and gpuProcess can refuse
// them.
VtRedDebayerJob* gpuCreateDebayerJob(VtRedGpuProcessor*)
{
    {
        std::lock_guard lock(state().lock);
        if (state().debayerJobFails)
            return nullptr;
    }
    return new VtRedDebayerJob{};
}

void gpuReleaseDebayerJob(VtRedGpuProcessor*, VtRedDebayerJob* job)
{
    delete job;
}

// Reads the header from host memory, so it is valid only after decompression has finished and
// rawHostMemory is set. Three 16-bit values make 6 bytes a pixel: 64 x 32 gives 12288.
size_t gpuResultFrameSize(const VtRedDebayerJob* job)
{
    RawHeader header;
    std::memcpy(&header, job->rawHostMemory, sizeof header);
    const size_t size = size_t(header.width) * header.height * 6;
    std::lock_guard lock(state().lock);
    // Stops at 0, because subtracting more than the size would wrap around to a huge number.
    return size > state().resultShortBy ? size - state().resultShortBy : 0;
}

// Counts and records the call first, then returns a forced status if a test set one, then checks
// the job and draws. The detail is written only together with a forced status.
int32_t gpuProcess(VtRedGpuProcessor*, VtRedGpuQueue* queue, VtRedDebayerJob* job, int32_t* detail)
{
    Busy busy(state().gpuBusy, "gpuOverlaps");
    bump("gpuDecodes");
    RawHeader header;
    std::memcpy(&header, job->rawHostMemory, sizeof header);
    recordDecode(true, job->mode, job->pixelType, header.frame, size_t(header.width) * 8, job->imageSettings);
    {
        std::lock_guard lock(state().lock);
        if (state().processStatus) {
            *detail = state().processDetail;
            return state().processStatus;
        }
    }
    // The output buffer must really be as long as the job claims, since the loop below relies on
    // the claimed size.
    if (queue != &state().queue || !job->imageSettings || !job->rawDeviceBuffer || !job->outputDeviceBuffer
        || job->pixelType != VT_RED_PIXEL_RGB_16_INTERLEAVED || job->batchMode != 0
        || job->rawDeviceBuffer->bytes.size() < sizeof header
        || job->outputDeviceBuffer->bytes.size() < job->outputDeviceBufferSize)
        return VT_RED_STANDIN_STATUS_BAD_JOB;
    std::memcpy(job->rawDeviceBuffer->bytes.data(), &header, sizeof header); // the upload
    unsigned char* out = job->outputDeviceBuffer->bytes.data();
    // Whole pixels that fit the claimed size. A smaller output gets only the first pixels instead
    // of being written past its end.
    const size_t limit = job->outputDeviceBufferSize / 6;
    for (size_t i = 0; i < size_t(header.width) * header.height && i < limit; ++i) {
        // Column and row come from the running index: at width 64, pixel 130 is x = 2, y = 2.
        const uint16_t rgb[3] = {uint16_t(i % header.width), uint16_t(i / header.width), uint16_t(header.frame)};
        std::memcpy(out + i * 6, rgb, sizeof rgb);
    }
    return 0;
}

// Filled by position, so the order must follow VtRedSdkInterface. Neighbours of the same type,
// such as clipWidth and clipHeight, would swap without a compile error.
const VtRedSdkInterface table = {
    VT_RED_SDK_ABI_VERSION,
    sizeof(VtRedSdkInterface),
    start,
    clipOpen,
    clipClose,
    clipWidth,
    clipHeight,
    clipVideoFrameCount,
    clipVideoAudioFrameRate,
    clipAudioChannelCount,
    clipAudioSampleCount,
    clipMetadataItemAsInt,
    imageSettingsInit,
    clipImageSettings,
    clipDecodeVideoFrame,
    clipDecodeAudio,
    gpuDefaultDevice,
    gpuCreateQueue,
    gpuCreateBuffer,
    gpuBufferLength,
    gpuBufferContents,
    gpuReleaseBuffer,
    gpuDecodeSupportedForClip,
    gpuDecoderCreate,
    gpuDecoderOpen,
    gpuSizeBufferNeeded,
    gpuDecompress,
    gpuProcessorCreate,
    gpuProcessorRelease,
    gpuCheckCompatibility,
    gpuCreateDebayerJob,
    gpuReleaseDebayerJob,
    gpuResultFrameSize,
    gpuProcess,
};

void setGpuDevice(int32_t present)
{
    std::lock_guard lock(state().lock);
    state().gpuDevice = present;
}

void setGpuCompatible(int32_t compatible)
{
    std::lock_guard lock(state().lock);
    state().gpuCompatible = compatible;
}

void setDebayerJobFails(int32_t fails)
{
    std::lock_guard lock(state().lock);
    state().debayerJobFails = fails;
}

// Both values change under one lock, so gpuProcess sees a matching pair. Status 0 turns the forced
// failure off.
void setProcessStatus(int32_t status, int32_t detail)
{
    std::lock_guard lock(state().lock);
    state().processStatus = status;
    state().processDetail = detail;
}

void setResultFrameShortBy(size_t bytes)
{
    std::lock_guard lock(state().lock);
    state().resultShortBy = bytes;
}

// Passing 0 wakes every held decode. The flag stays until it is changed, so with 1 all later CPU
// decodes wait as well.
void holdDecodes(int32_t hold)
{
    std::lock_guard lock(state().lock);
    state().hold = hold != 0;
    state().changed.notify_all();
}

// Because the held count never falls, this returns at once after the first held decode of the
// process, even if that one has long been released.
void waitForHeldDecode()
{
    std::unique_lock lock(state().lock);
    state().changed.wait(lock, [] { return state().held > 0; });
}

// Copies the record under the lock, so its fields belong together. Without a decode the caller's
// record is left untouched.
int32_t lastDecode(VtRedStandinDecodeRecord* record)
{
    std::lock_guard lock(state().lock);
    if (!state().haveLast)
        return 0;
    *record = state().last;
    return 1;
}

// "openClips" is the size of a set and falls when clips close; the others are stored values. A
// name never counted reads 0, and so does a misspelt one.
int64_t count(const char* name)
{
    std::lock_guard lock(state().lock);
    if (std::strcmp(name, "openClips") == 0)
        return int64_t(state().openClips.size());
    const auto found = state().counts.find(name);
    return found == state().counts.end() ? 0 : found->second;
}

// Filled by position as well, in the order of VtRedStandinControl.
const VtRedStandinControl control = {
    setGpuDevice,    setGpuCompatible, setDebayerJobFails, setProcessStatus, setResultFrameShortBy,
    holdDecodes,     waitForHeldDecode, lastDecode,        count,
};

} // namespace

// Any other ABI version gets null. The table is static, so the pointer holds as long as the
// library is loaded.
STANDIN_EXPORT const VtRedSdkInterface* VtRedSdkGetInterface(uint32_t abiVersion)
{
    return abiVersion == VT_RED_SDK_ABI_VERSION ? &table : nullptr;
}

// Lives in the same library as the SDK table, so the controls act on the very state its functions
// use.
STANDIN_EXPORT const VtRedStandinControl* VtRedStandinGetControl(void)
{
    return &control;
}
