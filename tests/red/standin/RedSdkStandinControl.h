/*
 * Test controls of the stand-in SDK library (tests only; not part of the SDK interface).
 *
 * A stand-in clip is a text file: the line "vt-red-standin-clip 1", then "key=value" lines:
 *   width, height, frames, fps              video metadata
 *   audioChannels, audioSamples, sampleRate camera audio metadata
 *   openStatus                              status of opening the clip
 *   failFrame, decodeStatus                 the CPU decode of frame failFrame returns decodeStatus
 *   gpu                                     1: the clip decodes on the GPU
 *   gpuRawSize                              overrides the decompressed frame size (-1: natural)
 *   gpuStartStatus, gpuCompleteStatus       statuses of starting and finishing decompression
 *   audioStatus, audioDeliverNone           audio decode status; 1: deliver no samples
 * A missing file opens with status VT_RED_STANDIN_STATUS_NO_FILE, a malformed one with
 * VT_RED_STANDIN_STATUS_BAD_FILE.
 *
 * Frames: CPU pixel (x, y) of frame f is B = x, G = y, R = f (low 8 bits), A = 255; GPU pixel is
 * R = x, G = y, B = f as 16-bit values. Audio word i (interleaved) of a block is, for i < 3 of the
 * clip's first samples, 0x80000000, 0x7FFFFFFF, 0x00000100; else frame * 256 + channel.
 */
#ifndef VT_RED_SDK_STANDIN_CONTROL_H
#define VT_RED_SDK_STANDIN_CONTROL_H

#include "red/RedSdkInterface.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VT_RED_STANDIN_STATUS_NO_FILE 3
#define VT_RED_STANDIN_STATUS_BAD_FILE 4
#define VT_RED_STANDIN_STATUS_BAD_JOB 5

/* Output gamma and colour space of newly made image settings. */
#define VT_RED_STANDIN_DEFAULT_GAMMA 15
#define VT_RED_STANDIN_DEFAULT_COLOR_SPACE 25

/* The image settings every stand-in clip was recorded with. */
#define VT_RED_STANDIN_CLIP_COLOR_SCIENCE 2
#define VT_RED_STANDIN_CLIP_PIPELINE 0
#define VT_RED_STANDIN_CLIP_GAMMA 7
#define VT_RED_STANDIN_CLIP_COLOR_SPACE 9
#define VT_RED_STANDIN_CLIP_ISO 1280
#define VT_RED_STANDIN_CLIP_KELVIN 3200.0f
#define VT_RED_STANDIN_CLIP_TINT 4.5f
#define VT_RED_STANDIN_CLIP_EXPOSURE_ADJUST 1.5f
#define VT_RED_STANDIN_CLIP_EXPOSURE_COMPENSATION 0.75f
#define VT_RED_STANDIN_CLIP_TONE_MAP 2
#define VT_RED_STANDIN_CLIP_ROLL_OFF 1
#define VT_RED_STANDIN_CLIP_SATURATION 1.25f
#define VT_RED_STANDIN_CLIP_CONTRAST 0.5f

/* The last frame decode the stand-in saw. */
typedef struct VtRedStandinDecodeRecord {
    int32_t onGpu;
    uint32_t mode;
    uint32_t pixelType;
    uint64_t frame;
    size_t bytesPerRow;
    VtRedImageSettings settings;
} VtRedStandinDecodeRecord;

typedef struct VtRedStandinControl {
    void (*setGpuDevice)(int32_t present);           /* before the first GPU frame; default 1 */
    void (*setGpuCompatible)(int32_t compatible);    /* before the first GPU frame; default 1 */
    void (*setDebayerJobFails)(int32_t fails);
    void (*setProcessStatus)(int32_t status, int32_t detail);
    void (*setResultFrameShortBy)(size_t bytes);
    void (*holdDecodes)(int32_t hold);               /* CPU decodes wait inside until released */
    void (*waitForHeldDecode)(void);
    int32_t (*lastDecode)(VtRedStandinDecodeRecord* record); /* 0 when there was none */
    /* "starts", "startOptions", "openClips", "cpuDecodes", "gpuDecodes", "audioDecodes",
     * "gpuBuffersCreated", "processorsCreated", "clipOverlaps", "gpuOverlaps" */
    int64_t (*count)(const char* name);
} VtRedStandinControl;

#define VT_RED_STANDIN_CONTROL_SYMBOL "VtRedStandinGetControl"
typedef const VtRedStandinControl* (*VtRedStandinGetControlFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
