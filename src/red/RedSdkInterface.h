/*
 * The C interface between the application and a RED raw decoding library.
 *
 * The library is a shared object named VT_RED_SDK_LIBRARY_NAME in the SDK folder. It exports one
 * function, VT_RED_SDK_ENTRY_SYMBOL, that returns the function table of a given interface version
 * (or NULL when it does not offer that version). Every function of the table must be present.
 *
 * Status values are 32-bit signed integers: 0 is success, anything else is the library's own
 * failure code and is passed on to the user unchanged.
 *
 * Threading: every function may be called from any thread. Calls on one clip are serialised by
 * the caller; the GPU functions are serialised by the caller as a whole.
 */
#ifndef VT_RED_SDK_INTERFACE_H
#define VT_RED_SDK_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VT_RED_SDK_ABI_VERSION 1u
#define VT_RED_SDK_LIBRARY_NAME "libvtredsdk.so"
#define VT_RED_SDK_ENTRY_SYMBOL "VtRedSdkGetInterface"

/* Start option: load the library's optional GPU component. */
#define VT_RED_SDK_START_GPU 8u

/* Start statuses reported by the loader before the library itself is asked. */
#define VT_RED_SDK_START_LIBRARY_MISSING 1   /* no loadable library in the folder */
#define VT_RED_SDK_START_INTERFACE_MISSING 2 /* no entry point, or not this interface version */

#define VT_RED_FOURCC(a, b, c, d) \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | (uint32_t)(uint8_t)(d))

/* Decode modes: resolution and quality. */
#define VT_RED_DECODE_FULL_PREMIUM VT_RED_FOURCC('D', 'F', 'R', 'P')
#define VT_RED_DECODE_HALF_PREMIUM VT_RED_FOURCC('D', 'H', 'R', 'P')
#define VT_RED_DECODE_QUARTER_GOOD VT_RED_FOURCC('D', 'Q', 'R', 'G')
#define VT_RED_DECODE_EIGHTH_GOOD VT_RED_FOURCC('D', 'E', 'R', 'G')
#define VT_RED_DECODE_SIXTEENTH_GOOD VT_RED_FOURCC('D', 'S', 'R', 'G')

/* Pixel types. */
#define VT_RED_PIXEL_BGRA_8_INTERLEAVED VT_RED_FOURCC('B', 'R', 'A', '8')
#define VT_RED_PIXEL_RGB_16_INTERLEAVED VT_RED_FOURCC('R', 'B', '6', 'I')

/* Image processing values. */
#define VT_RED_COLOR_SCIENCE_IPP2 3
#define VT_RED_PIPELINE_FULL_GRADED 1

typedef struct VtRedClip VtRedClip;
typedef struct VtRedGpuDevice VtRedGpuDevice;
typedef struct VtRedGpuQueue VtRedGpuQueue;
typedef struct VtRedGpuBuffer VtRedGpuBuffer;
typedef struct VtRedGpuDecoder VtRedGpuDecoder;
typedef struct VtRedGpuProcessor VtRedGpuProcessor;

/* How a frame is developed. Filled by imageSettingsInit (defaults) or clipImageSettings (the
 * clip's own values); the caller then overrides members. */
typedef struct VtRedImageSettings {
    uint32_t structSize;          /* sizeof(VtRedImageSettings), set by the library */
    int32_t colorScienceVersion;  /* VT_RED_COLOR_SCIENCE_* */
    int32_t pipelineMode;         /* VT_RED_PIPELINE_* */
    int32_t outputGammaCurve;
    int32_t outputColorSpace;
    size_t iso;
    float kelvin;
    float tint;
    float exposureAdjust;         /* -8 ... +8 stops */
    float exposureCompensation;   /* older control, -7 ... +7; not used with IPP2 */
    int32_t toneMap;              /* 0 low, 1 medium, 2 high, 3 none */
    int32_t rollOff;              /* 0 none, 1 hard, 2 medium, 3 soft, 4 very soft */
    float saturation;
    float contrast;
} VtRedImageSettings;

/* A frame decoded on the CPU into the caller's buffer. */
typedef struct VtRedVideoDecodeJob {
    uint32_t mode;                /* VT_RED_DECODE_* */
    uint32_t pixelType;           /* VT_RED_PIXEL_* */
    void* outputBuffer;           /* 16-byte aligned */
    size_t outputBufferSize;
    size_t bytesPerRow;           /* multiple of 16, at least 4 x width for BGRA */
    const VtRedImageSettings* imageSettings;
} VtRedVideoDecodeJob;

typedef struct VtRedAsyncDecompressJob VtRedAsyncDecompressJob;
/* Called once per started job, on a thread of the library. */
typedef void (*VtRedDecompressCallback)(VtRedAsyncDecompressJob* job, int32_t status);

/* A frame decompressed for the GPU into host memory. */
struct VtRedAsyncDecompressJob {
    VtRedClip* clip;
    uint32_t videoTrack;
    uint64_t videoFrame;
    uint32_t mode;                /* VT_RED_DECODE_* */
    void* outputBuffer;           /* 16-byte aligned host memory */
    size_t outputBufferSize;
    VtRedDecompressCallback callback;
    void* privateData;
    int32_t abortDecode;
};

/* Development of a decompressed frame on the GPU. Made by gpuCreateDebayerJob, filled by the
 * caller, run by gpuProcess. */
typedef struct VtRedDebayerJob {
    const VtRedImageSettings* imageSettings;
    uint32_t mode;
    void* rawHostMemory;          /* the decompressed frame */
    VtRedGpuBuffer* rawDeviceBuffer;
    uint32_t pixelType;           /* VT_RED_PIXEL_RGB_16_INTERLEAVED */
    int32_t batchMode;
    VtRedGpuBuffer* outputDeviceBuffer;
    size_t outputDeviceBufferSize;
} VtRedDebayerJob;

typedef struct VtRedSdkInterface {
    uint32_t abiVersion;          /* VT_RED_SDK_ABI_VERSION */
    uint32_t structSize;          /* sizeof(VtRedSdkInterface) of that version */

    /* Starts the library from its folder; 0 on success. */
    int32_t (*start)(const char* folderPath, uint32_t options);

    /* Opens a clip from its first segment file. Sets *status to 0 when the clip and all its
     * segments loaded; the returned handle (if any) is closed with clipClose either way. */
    VtRedClip* (*clipOpen)(const char* path, int32_t* status);
    void (*clipClose)(VtRedClip* clip);
    uint32_t (*clipWidth)(const VtRedClip* clip);
    uint32_t (*clipHeight)(const VtRedClip* clip);
    uint64_t (*clipVideoFrameCount)(const VtRedClip* clip);
    double (*clipVideoAudioFrameRate)(const VtRedClip* clip);
    uint32_t (*clipAudioChannelCount)(const VtRedClip* clip);
    uint64_t (*clipAudioSampleCount)(const VtRedClip* clip);
    /* A metadata item as an integer, 0 when absent; "samplerate" is the audio rate in Hz. */
    int64_t (*clipMetadataItemAsInt)(const VtRedClip* clip, const char* key);

    void (*imageSettingsInit)(VtRedImageSettings* settings);
    void (*clipImageSettings)(const VtRedClip* clip, VtRedImageSettings* settings);

    int32_t (*clipDecodeVideoFrame)(VtRedClip* clip, uint64_t frame, const VtRedVideoDecodeJob* job);
    /* Big-endian signed 32-bit samples, interleaved. *sampleCount is the wanted count per
     * channel on entry and the delivered count on return. */
    int32_t (*clipDecodeAudio)(VtRedClip* clip, uint64_t firstSample, size_t* sampleCount, void* buffer,
                               size_t bufferSize);

    /* GPU component. */
    VtRedGpuDevice* (*gpuDefaultDevice)(void);                     /* NULL when there is none */
    VtRedGpuQueue* (*gpuCreateQueue)(VtRedGpuDevice* device);
    VtRedGpuBuffer* (*gpuCreateBuffer)(VtRedGpuDevice* device, size_t length, uint32_t options);
    size_t (*gpuBufferLength)(const VtRedGpuBuffer* buffer);
    void* (*gpuBufferContents)(VtRedGpuBuffer* buffer);
    void (*gpuReleaseBuffer)(VtRedGpuBuffer* buffer);

    /* 0 when the clip can be decoded on the GPU. */
    int32_t (*gpuDecodeSupportedForClip)(const VtRedClip* clip);
    VtRedGpuDecoder* (*gpuDecoderCreate)(void);
    int32_t (*gpuDecoderOpen)(VtRedGpuDecoder* decoder);
    size_t (*gpuSizeBufferNeeded)(const VtRedAsyncDecompressJob* job);
    int32_t (*gpuDecompress)(VtRedGpuDecoder* decoder, VtRedAsyncDecompressJob* job);

    VtRedGpuProcessor* (*gpuProcessorCreate)(void);
    void (*gpuProcessorRelease)(VtRedGpuProcessor* processor);
    /* 0 when the processor can run on the queue. */
    int32_t (*gpuCheckCompatibility)(VtRedGpuProcessor* processor, VtRedGpuQueue* queue);
    VtRedDebayerJob* (*gpuCreateDebayerJob)(VtRedGpuProcessor* processor);
    void (*gpuReleaseDebayerJob)(VtRedGpuProcessor* processor, VtRedDebayerJob* job);
    size_t (*gpuResultFrameSize)(const VtRedDebayerJob* job);
    /* Runs to completion; 0 on success, else a status and a detail code. */
    int32_t (*gpuProcess)(VtRedGpuProcessor* processor, VtRedGpuQueue* queue, VtRedDebayerJob* job,
                          int32_t* detail);
} VtRedSdkInterface;

typedef const VtRedSdkInterface* (*VtRedSdkGetInterfaceFunction)(uint32_t abiVersion);

#ifdef __cplusplus
}
#endif

#endif
