#include "model/REDRawSettings.h"
#include "red/REDSourceError.h"
#include "red/VTREDSource.h"
#include "support/REDTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using REDTest::ClipSpec;
using REDTest::standin;

namespace {

// A failing load status and a file that is not there share this text; the code tells them apart.
const QString openMessage =
    QStringLiteral("The RED source could not be opened. Check that the drive and all clip segments are available.");

class VTREDSourceTest : public ::testing::Test {
protected:
    // Runs again for the derived settings suite, where the repeated start changes nothing because
    // the first outcome is kept.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    // The file name is the same at each call, so tests that decode from several clips side by side
    // write the others under names of their own.
    std::unique_ptr<VTREDSource> open(const ClipSpec& spec)
    {
        return std::make_unique<VTREDSource>(REDTest::writeClip(m_folder.path(), QStringLiteral("clip.R3D"), spec));
    }

    // The code and message of what `call` throws.
    static std::pair<qint64, QString> failure(const std::function<void()>& call)
    {
        // Only REDSourceError is caught. Another exception passes through to gtest and fails the
        // test; a call that throws nothing adds a failure below and gives code 0 with an empty
        // text.
        try {
            call();
        } catch (const REDSourceError& error) {
            return {error.code(), error.message()};
        }
        ADD_FAILURE() << "no REDSourceError";
        return {};
    }

    static VtRedStandinDecodeRecord lastDecode()
    {
        VtRedStandinDecodeRecord record{};
        EXPECT_EQ(standin().lastDecode(&record), 1);
        return record;
    }

    QTemporaryDir m_folder;
};

TEST_F(VTREDSourceTest, StartIsDoneOnceAndRemembered)
{
    EXPECT_TRUE(VTREDSource::startSDK(REDTest::standinFolder()));
    // This folder does not exist, yet the result is true: a later start answers with the first
    // outcome, whatever folder it is given.
    EXPECT_TRUE(VTREDSource::startSDK(QStringLiteral("/no/such/folder")));
    // An absolute count works here, since a start stays at one however many tests, or the two
    // calls above, ask for it.
    EXPECT_EQ(standin().count("starts"), 1);
    EXPECT_EQ(standin().count("startOptions"), 8);
}

TEST_F(VTREDSourceTest, OpenReadsTheClipProperties)
{
    // The seven values all differ, so two swapped properties would show. They also agree with each
    // other: 240 frames at 23.976 and 480480 samples at 48000 both last 10.01 seconds.
    ClipSpec spec;
    spec.width = 8192;
    spec.height = 4320;
    spec.frames = 240;
    spec.fps = 23.976;
    spec.audioChannels = 4;
    spec.audioSamples = 480480;
    spec.sampleRate = 48000;
    const auto source = open(spec);
    EXPECT_EQ(source->width(), 8192);
    EXPECT_EQ(source->height(), 4320);
    EXPECT_EQ(source->frameCount(), 240);
    EXPECT_DOUBLE_EQ(source->frameRate(), 23.976);
    EXPECT_EQ(source->audioChannels(), 4);
    EXPECT_EQ(source->audioSamples(), 480480u);
    EXPECT_EQ(source->audioRate(), 48000);
}

TEST_F(VTREDSourceTest, ReleasingASourceClosesItsClip)
{
    const qint64 before = standin().count("openClips");
    auto source = open(ClipSpec());
    EXPECT_EQ(standin().count("openClips"), before + 1);
    // Drops the only owner, so the destructor runs here and the count can be read at once.
    source.reset();
    EXPECT_EQ(standin().count("openClips"), before);
}

TEST_F(VTREDSourceTest, FailedOpensReportTheStatusAndCloseTheClip)
{
    const QString metadata = QStringLiteral("The RED source has invalid video metadata.");
    struct Case {
        const char* name;
        std::function<void(ClipSpec&)> change;
        qint64 code;
        QString message;
    };
    // A status from the SDK is passed on as the code, here 7. The negative code is the source's
    // own, for a clip that loads but has a width, height, frame count or rate that is not above
    // zero.
    const Case cases[] = {
        {"load status", [](ClipSpec& s) { s.more.insert("openStatus", 7); }, 7, openMessage},
        {"zero width", [](ClipSpec& s) { s.width = 0; }, -2, metadata},
        {"zero height", [](ClipSpec& s) { s.height = 0; }, -2, metadata},
        {"no frames", [](ClipSpec& s) { s.frames = 0; }, -2, metadata},
        {"zero rate", [](ClipSpec& s) { s.fps = 0; }, -2, metadata},
        {"negative rate", [](ClipSpec& s) { s.fps = -24; }, -2, metadata},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        c.change(spec);
        // When a constructor throws, the destructor of that object does not run, so a clip that
        // was already opened has to be closed on another path. An unchanged count shows that it
        // was.
        const qint64 before = standin().count("openClips");
        EXPECT_EQ(failure([&] { open(spec); }), std::make_pair(c.code, c.message));
        EXPECT_EQ(standin().count("openClips"), before);
    }

    EXPECT_EQ(failure([&] { VTREDSource(m_folder.filePath("missing.R3D")); }),
              std::make_pair(qint64(VT_RED_STANDIN_STATUS_NO_FILE), openMessage));
}

TEST_F(VTREDSourceTest, FramesOutsideTheClipOrAtOtherDivisorsAreRefused)
{
    const auto source = open(ClipSpec());
    const auto outside = std::make_pair(qint64(-3), QStringLiteral("The requested RED frame is outside the clip."));
    // The clip has 48 frames, so 48 is the first index past the end. The divisors in use are 1, 2,
    // 4, 8 and 16: 32 is a power of two but too large, 3 and 5 are within range but not powers of
    // two. A bad index and a bad divisor get the same error.
    const std::pair<qint64, qint64> refused[] = {{-1, 1}, {48, 1}, {0, 0}, {0, 3}, {0, 32}, {0, -2}, {0, 5}};
    for (const auto& [index, divisor] : refused) {
        SCOPED_TRACE(testing::Message() << index << " / " << divisor);
        EXPECT_EQ(failure([&, index = index, divisor = divisor] { source->frameAtIndex(index, divisor, REDRawSettings()); }), outside);
    }
    // The last frame at the largest divisor still works, so both limits are inclusive.
    EXPECT_EQ(source->frameAtIndex(47, 16, REDRawSettings()).width, 4);
}

TEST_F(VTREDSourceTest, CpuFramesAreTruncatedToTheDivisorWithPaddedRows)
{
    struct Case {
        int width, height, divisor;
        int expectedWidth, expectedHeight;
        qsizetype bytesPerRow;
        uint32_t mode;
    };
    // Sizes round down: 4097 / 2 is 2048 and 41 / 8 is 5. Rows take 4 bytes a pixel, rounded up to
    // a multiple of 16: 37 pixels need 148 bytes and get 160, 25 need 100 and get 112, 12 need 48
    // and get no padding. Divisors 1 and 2 use a premium mode, the others a good one.
    const Case cases[] = {
        {8192, 32, 16, 512, 2, 2048, VT_RED_DECODE_SIXTEENTH_GOOD},
        {4097, 5, 2, 2048, 2, 8192, VT_RED_DECODE_HALF_PREMIUM},
        {37, 5, 1, 37, 5, 160, VT_RED_DECODE_FULL_PREMIUM},
        {100, 41, 4, 25, 10, 112, VT_RED_DECODE_QUARTER_GOOD},
        {100, 41, 8, 12, 5, 48, VT_RED_DECODE_EIGHTH_GOOD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " / " << c.divisor);
        ClipSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        const auto source = open(spec);
        const REDFrame frame = source->frameAtIndex(7, c.divisor, REDRawSettings());
        EXPECT_EQ(frame.width, c.expectedWidth);
        EXPECT_EQ(frame.height, c.expectedHeight);
        EXPECT_EQ(frame.bytesPerRow, c.bytesPerRow);
        EXPECT_EQ(frame.format, REDPixelFormat::bgra8);
        EXPECT_EQ(frame.colorSpace, REDColorSpace::itur709);

        const VtRedStandinDecodeRecord record = lastDecode();
        EXPECT_FALSE(record.onGpu);
        EXPECT_EQ(record.mode, c.mode);
        EXPECT_EQ(record.pixelType, VT_RED_PIXEL_BGRA_8_INTERLEAVED);
        EXPECT_EQ(record.frame, 7u);

        // Mismatches are counted and checked once, so a broken frame gives one failure instead of
        // one for each pixel.
        int wrong = 0;
        for (int y = 0; y < frame.height; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(frame.row(y));
            for (int x = 0; x < frame.width; ++x) {
                // The pattern is column, row, frame number and full alpha, each cut to one byte:
                // column 300 is expected as 44. Reading through row(y) also proves the padding,
                // because a wrong stride would shift the later rows.
                const uint8_t expected[4] = {uint8_t(x), uint8_t(y), 7, 255};
                wrong += std::memcmp(row + x * 4, expected, 4) != 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(VTREDSourceTest, AFailedCpuDecodeReportsItsStatusAndLeavesTheSourceUsable)
{
    ClipSpec spec;
    // Frame 3 alone fails, with status 42, so the frames around it can show what state the source
    // is left in.
    spec.more = {{"failFrame", 3}, {"decodeStatus", 42}};
    const auto source = open(spec);
    EXPECT_EQ(failure([&] { source->frameAtIndex(3, 4, REDRawSettings()); }),
              std::make_pair(qint64(42), QStringLiteral("RED frame decode failed (42).")));
    // Both a frame and audio are read after the failure, as an error that left a lock held or the
    // clip unusable would stop either.
    EXPECT_EQ(source->frameAtIndex(2, 4, REDRawSettings()).width, 16);
    EXPECT_EQ(source->audioAtSample(0, 10).frames, 10);
}

// The parameter picks a clip that decodes on the GPU or on the CPU, so both paths are held to the
// same settings.
class VTREDSourceSettingsTest : public VTREDSourceTest, public ::testing::WithParamInterface<bool> { };

TEST_P(VTREDSourceSettingsTest, CameraSettingsKeepTheClipsIsoKelvinAndTintOnly)
{
    ClipSpec spec;
    spec.gpu = GetParam();
    const auto source = open(spec);

    // Both passes use one source, the manual one first, so manual values that stayed behind in the
    // source would show up in the camera pass.
    for (const bool cameraSettings : {false, true}) {
        SCOPED_TRACE(cameraSettings ? "camera settings" : "manual settings");
        // After the flag come ISO, kelvin, tint, exposure, tone map and roll-off. With the flag
        // on, the first three give way to the clip's own values, while the last three still apply.
        source->frameAtIndex(1, 2, cameraSettings, 400, 4300, -12.5, -2.25, 3, 0);
        const VtRedStandinDecodeRecord record = lastDecode();
        EXPECT_EQ(bool(record.onGpu), GetParam());
        const VtRedImageSettings& s = record.settings;
        EXPECT_EQ(s.colorScienceVersion, VT_RED_COLOR_SCIENCE_IPP2);
        EXPECT_EQ(s.pipelineMode, VT_RED_PIPELINE_FULL_GRADED);
        EXPECT_EQ(s.outputGammaCurve, VT_RED_STANDIN_DEFAULT_GAMMA);
        EXPECT_EQ(s.outputColorSpace, VT_RED_STANDIN_DEFAULT_COLOR_SPACE);
        EXPECT_EQ(s.iso, cameraSettings ? size_t(VT_RED_STANDIN_CLIP_ISO) : size_t(400));
        // The manual values here, such as -12.5 and -2.25, are exact as floats, so they can be
        // compared without a tolerance.
        EXPECT_EQ(s.kelvin, cameraSettings ? VT_RED_STANDIN_CLIP_KELVIN : 4300.0f);
        EXPECT_EQ(s.tint, cameraSettings ? VT_RED_STANDIN_CLIP_TINT : -12.5f);
        EXPECT_EQ(s.exposureAdjust, -2.25f);
        EXPECT_EQ(s.toneMap, 3);
        EXPECT_EQ(s.rollOff, 0);
        // Everything else stays as the clip recorded it, the older exposure control included.
        EXPECT_EQ(s.exposureCompensation, VT_RED_STANDIN_CLIP_EXPOSURE_COMPENSATION);
        EXPECT_EQ(s.saturation, VT_RED_STANDIN_CLIP_SATURATION);
        EXPECT_EQ(s.contrast, VT_RED_STANDIN_CLIP_CONTRAST);
    }

    // The same settings through the REDRawSettings overload: with useCameraWhiteBalance off, ISO
    // as well as kelvin and tint come from `raw`.
    REDRawSettings raw;
    raw.useCameraWhiteBalance = false;
    raw.iso = 1600;
    raw.kelvin = 2500;
    raw.tint = 10;
    raw.exposure = 1;
    raw.output = REDOutputSpace::wideGamutLog;
    raw.toneMap = 0;
    raw.rollOff = 4;
    source->frameAtIndex(0, 16, raw);
    const VtRedImageSettings s = lastDecode().settings;
    EXPECT_EQ(s.iso, size_t(1600));
    EXPECT_EQ(s.kelvin, 2500.0f);
    EXPECT_EQ(s.tint, 10.0f);
    EXPECT_EQ(s.exposureAdjust, 1.0f);
    EXPECT_EQ(s.toneMap, 0);
    EXPECT_EQ(s.rollOff, 4);
    // Asking for wideGamutLog leaves the colour space in the SDK settings at its default.
    EXPECT_EQ(s.outputColorSpace, VT_RED_STANDIN_DEFAULT_COLOR_SPACE);
}

INSTANTIATE_TEST_SUITE_P(CpuAndGpu, VTREDSourceSettingsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Gpu" : "Cpu"; });

TEST_F(VTREDSourceTest, GpuFramesAreOpaqueSixteenBitRgba)
{
    ClipSpec spec;
    spec.gpu = true;
    const auto source = open(spec);
    const qint64 cpuDecodes = standin().count("cpuDecodes");

    const REDFrame frame = source->frameAtIndex(9, 2, REDRawSettings());
    EXPECT_EQ(frame.format, REDPixelFormat::rgba16);
    EXPECT_EQ(frame.colorSpace, REDColorSpace::itur709);
    EXPECT_EQ(frame.width, 32);
    EXPECT_EQ(frame.height, 16);
    // Four channels of 16 bits make 8 bytes a pixel, so a row of 32 takes 256 bytes and has no
    // padding.
    EXPECT_EQ(frame.bytesPerRow, 32 * 8);
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(frame.row(y));
        for (int x = 0; x < frame.width; ++x) {
            // The job's pixel type is RGB while the frame is RGBA, so the fourth channel is
            // checked for full opacity on its own account.
            const uint16_t expected[4] = {uint16_t(x), uint16_t(y), 9, 0xFFFF};
            wrong += std::memcmp(row + x * 4, expected, sizeof expected) != 0;
        }
    }
    EXPECT_EQ(wrong, 0);

    const VtRedStandinDecodeRecord record = lastDecode();
    EXPECT_TRUE(record.onGpu);
    EXPECT_EQ(record.mode, VT_RED_DECODE_HALF_PREMIUM);
    EXPECT_EQ(record.pixelType, VT_RED_PIXEL_RGB_16_INTERLEAVED);
    // An unchanged count shows that the frame did not come from the CPU path after all.
    EXPECT_EQ(standin().count("cpuDecodes"), cpuDecodes);
}

TEST_F(VTREDSourceTest, GpuFailuresAreReportedWithoutFallingBackToTheCpu)
{
    struct Case {
        const char* name;
        QMap<QString, double> clip;
        std::function<void(bool)> control;
        qint64 code;
        QString message;
    };
    const auto none = [](bool) {};
    const QString tooMuch = QStringLiteral("The RED GPU frame requires too much memory.");
    const Case cases[] = {
        {"no buffer size", {{"gpuRawSize", 0}}, none, -7, tooMuch},
        {"buffer above 512 MiB", {{"gpuRawSize", 536870913}}, none, -7, tooMuch},
        {"start refused", {{"gpuStartStatus", 11}}, none, 11, QStringLiteral("RED GPU decompression could not begin.")},
        {"completion failed", {{"gpuCompleteStatus", 12}}, none, 12, QStringLiteral("RED GPU decompression failed.")},
        {"no debayer job", {}, [](bool on) { standin().setDebayerJobFails(on); }, -8,
         QStringLiteral("Could not allocate a RED GPU frame.")},
        {"processing failed", {}, [](bool on) { standin().setProcessStatus(on ? 5 : 0, on ? 9 : 0); }, 5,
         QStringLiteral("RED Metal processing failed (5/9).")},
        {"short result", {}, [](bool on) { standin().setResultFrameShortBy(on ? 1 : 0); }, -9,
         QStringLiteral("The RED GPU frame has an unexpected size.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSpec spec;
        spec.gpu = true;
        spec.more = c.clip;
        const auto source = open(spec);
        const qint64 cpuDecodes = standin().count("cpuDecodes");
        c.control(true);
        EXPECT_EQ(failure([&] { source->frameAtIndex(0, 4, REDRawSettings()); }), std::make_pair(c.code, c.message));
        // EXPECT_EQ does not leave the test when it fails, so this line is reached and the fault
        // is cleared either way.
        c.control(false);
        EXPECT_EQ(standin().count("cpuDecodes"), cpuDecodes);
        // A clip that carries its own fault would fail again. For the others the fault is now
        // gone, and the same source has to deliver a GPU frame.
        if (c.clip.isEmpty()) {
            EXPECT_EQ(source->frameAtIndex(0, 4, REDRawSettings()).format, REDPixelFormat::rgba16);
        }
    }
}

TEST_F(VTREDSourceTest, GpuBuffersGrowAndAreReused)
{
    ClipSpec large;
    large.gpu = true;
    large.width = 2048;
    large.height = 1024;
    const auto source = open(large);
    source->frameAtIndex(0, 1, REDRawSettings());
    // Taken after the first full-size frame, so only buffers added by later frames count. A frame
    // of the same size and a smaller one at divisor 16 must both fit into what exists.
    const qint64 created = standin().count("gpuBuffersCreated");
    source->frameAtIndex(1, 1, REDRawSettings());
    source->frameAtIndex(2, 16, REDRawSettings());
    EXPECT_EQ(standin().count("gpuBuffersCreated"), created);

    ClipSpec larger = large;
    larger.width = 4096;
    // At 4096 by 1024 a frame has twice the pixels of the first clip, so the existing buffers are
    // too small for it.
    const auto other = std::make_unique<VTREDSource>(REDTest::writeClip(m_folder.path(), "larger.R3D", larger));
    EXPECT_EQ(other->frameAtIndex(0, 1, REDRawSettings()).width, 4096);
    EXPECT_EQ(standin().count("gpuBuffersCreated"), created + 2);
}

TEST_F(VTREDSourceTest, AudioIsConvertedFromBigEndianIntegers)
{
    ClipSpec spec;
    spec.audioChannels = 3;
    spec.audioSamples = 100000;
    const auto source = open(spec);

    // Each sample is a signed 32-bit integer, high byte first, divided by 2^31. The first frame
    // holds the extreme values, and later ones hold frame * 256 + channel, so a wrong frame or
    // channel gives a different number.
    const REDAudioBlock first = source->audioAtSample(0, 4);
    ASSERT_EQ(first.channels, 3);
    ASSERT_EQ(first.frames, 4);
    EXPECT_EQ(first.byteCount(), 3 * 4 * 4);
    EXPECT_EQ(first.sample(0, 0), -1.0f);     // 80 00 00 00
    // 2147483647 / 2^31 lies just below 1, but float has no value that close and rounds it to 1.
    EXPECT_EQ(first.sample(0, 1), 1.0f);      // 7F FF FF FF
    // 256 / 2^31 is 2^-23. Read with the low byte first, the same bytes would give 65536 / 2^31,
    // or 2^-15.
    EXPECT_EQ(first.sample(0, 2), 0x1p-23f);  // 00 00 01 00
    EXPECT_EQ(first.sample(3, 2), float((3 * 256 + 2) * 0x1p-31));

    const REDAudioBlock later = source->audioAtSample(70000, 8);
    // Indices count from the start of the block: 5 is sample 70005 of the clip. 70005 * 256 + 1 is
    // above 2^24 and has no exact float, so the expected value is worked out in double and rounded
    // once.
    EXPECT_EQ(later.sample(5, 1), float((70005.0 * 256 + 1) * 0x1p-31));
}

TEST_F(VTREDSourceTest, AudioBlocksStopAtTheClipsEnd)
{
    ClipSpec spec;
    spec.audioSamples = 100000;
    const auto source = open(spec);
    struct Case {
        quint64 start;
        qint64 count;
        qsizetype frames;
    };
    // 65536 is the largest count a request may have. From 99000 only 1000 samples are left, so the
    // block is shortened instead of refused; from 99999 it holds a single one.
    const Case cases[] = {{100000 - 1000, 65536, 1000}, {99999, 65536, 1}, {0, 65536, 65536}, {10, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
        const REDAudioBlock block = source->audioAtSample(c.start, c.count);
        EXPECT_EQ(block.frames, c.frames);
        EXPECT_EQ(block.byteCount(), c.frames * 2 * 4);
        // The last sample of the second channel is checked, since a block cut at the wrong place
        // would most likely differ there.
        EXPECT_EQ(block.sample(block.frames - 1, 1),
                  float(((c.start + block.frames - 1) * 256.0 + 1) * 0x1p-31));
    }
}

TEST_F(VTREDSourceTest, InvalidAudioRequestsAreRefused)
{
    const auto invalid = std::make_pair(qint64(-5), QStringLiteral("Invalid RED audio request."));
    ClipSpec spec;
    spec.audioSamples = 1000;
    const auto source = open(spec);
    // The count has to lie between 1 and 65536, and the start inside the clip: with 1000 samples,
    // 999 is the last valid start. A start at the end is an error, not an empty block.
    const std::pair<quint64, qint64> requests[] = {{0, 0}, {0, 65537}, {0, -1}, {1000, 1}, {5000, 1}};
    for (const auto& [start, count] : requests) {
        SCOPED_TRACE(testing::Message() << start << " + " << count);
        EXPECT_EQ(failure([&, start = start, count = count] { source->audioAtSample(start, count); }), invalid);
    }
    // Opening is outside the checked call, so a clip with no channels or with 33 still opens; only
    // its audio is refused.
    for (const int channels : {0, 33}) {
        spec.audioChannels = channels;
        const auto other = open(spec);
        EXPECT_EQ(failure([&] { other->audioAtSample(0, 1); }), invalid) << channels;
    }
}

TEST_F(VTREDSourceTest, FailedAudioReadsReportTheSdkStatus)
{
    const QString message = QStringLiteral("The RED audio samples could not be read.");
    ClipSpec failing;
    failing.more = {{"audioStatus", 9}};
    // The source is a temporary and lives until the end of the call, so it is closed once the
    // error has been thrown.
    EXPECT_EQ(failure([&] { open(failing)->audioAtSample(0, 100); }), std::make_pair(qint64(9), message));

    ClipSpec empty;
    empty.more = {{"audioDeliverNone", 1}};
    // The code is 0 here, so the exception itself marks the failure; a caller cannot tell it from
    // the code.
    EXPECT_EQ(failure([&] { open(empty)->audioAtSample(0, 100); }), std::make_pair(qint64(0), message));
}

TEST_F(VTREDSourceTest, DecodesOfOneSourceAndGpuDecodesAreSerialised)
{
    const qint64 clipOverlaps = standin().count("clipOverlaps");
    const qint64 gpuOverlaps = standin().count("gpuOverlaps");
    const auto cpuSource = open(ClipSpec());
    ClipSpec gpuSpec;
    gpuSpec.gpu = true;
    const auto gpuA = std::make_unique<VTREDSource>(REDTest::writeClip(m_folder.path(), "a.R3D", gpuSpec));
    const auto gpuB = std::make_unique<VTREDSource>(REDTest::writeClip(m_folder.path(), "b.R3D", gpuSpec));

    std::vector<std::thread> threads;
    // This thread and the next use one source for frames and for audio, so the two kinds of call
    // have to exclude each other, not just calls of their own kind.
    threads.emplace_back([&] {
        for (int i = 0; i < 10; ++i)
            cpuSource->frameAtIndex(i, 4, REDRawSettings());
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 10; ++i)
            cpuSource->audioAtSample(quint64(i) * 100, 100);
    });
    // The two GPU sources have separate clips, so a lock held by each source alone would still let
    // their GPU work overlap.
    for (VTREDSource* source : {gpuA.get(), gpuB.get()}) {
        // `source` is captured by value because the loop variable changes while the threads are
        // running.
        threads.emplace_back([source] {
            for (int i = 0; i < 10; ++i)
                source->frameAtIndex(i, 8, REDRawSettings());
        });
    }
    // The counters are read only after all threads have ended, and the sources they point to have
    // to outlive them.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(standin().count("clipOverlaps"), clipOverlaps);
    EXPECT_EQ(standin().count("gpuOverlaps"), gpuOverlaps);
}

} // namespace
