/*
 * Checks the offline plug-in renderer against small LV2 bundles: how it reads saved slots, what it
 * reports about a plug-in, and what it writes to an audio file. Most tests build a slot from a
 * URI, write a ramp file, run it through the renderer, then read the result back and compare it
 * sample by sample, or compare the text of the failure. Lookup depends on one shared search path
 * override, so a plug-in must be instantiated or rendered while a ScopedLv2Path is alive. The
 * fixture holds one for its whole life, while tests that write their own bundle set the path after
 * the bundle is on disk. Several bad settings are tried on both instantiate and render, because
 * the two can answer with different sentences.
 */
#include "audio/offline/AudioPluginOfflineRenderer.h"
#include "pluginrecords/AudioPluginError.h"
#include "base/StoredJson.h"
#include "platform/media/AudioFile.h"
#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2World.h"

#include "../platform/plugins/Lv2TestBundles.h"
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace Renderer = AudioPluginOfflineRenderer;

// The build must define VT_TEST_LV2_DIR as a string literal, since QStringLiteral accepts nothing
// else.
const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);

// Points every default plug-in listing at the given folders while it lives.
struct ScopedLv2Path {
    // The destructor clears the override instead of restoring the previous one. When a test nests
    // a second scope inside the fixture's, the fixture's folder is not in force again after the
    // inner scope ends, so plug-in lookups belong inside the inner scope.
    explicit ScopedLv2Path(const QString& path) { Lv2World::setSearchPathOverride(path); }
    ~ScopedLv2Path() { Lv2World::setSearchPathOverride(std::nullopt); }
};

// The component codes are computed from the URI alone, without asking whether such a plug-in is
// installed. That lets the "not installed" cases build a well-formed slot for a URI that no bundle
// declares.
AudioPluginSlot slotForUri(const QString& uri, const QString& name)
{
    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(uri);
    return AudioPluginSlot{QUuid::createUuid(), name, AudioPluginSlot::effectComponentType, codes.subType,
                           codes.manufacturer, true, {}, std::nullopt};
}

// "gain" becomes the URI urn:vellumtide:test:gain and the name "Test gain". The name matters as
// well as the URI, because the expected failure sentences quote it.
AudioPluginSlot testSlot(const char* plugin)
{
    return slotForUri(QStringLiteral("urn:vellumtide:test:") + QLatin1String(plugin),
                      QStringLiteral("Test ") + QLatin1String(plugin));
}

// Whole content of an audio file in memory. Sample c of frame i is at samples[i * channels + c].
struct Audio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved

    // Counts frames, not samples: 20000 stereo samples are 10000 frames. A default Audio has no
    // channels and gives 0 instead of dividing by zero.
    qint64 frames() const { return channels ? qint64(samples.size()) / channels : 0; }
};

// Loads the file in one read. The buffer gets its full size first, because readInterleaved writes
// straight into it: 5000 stereo frames need 10000 floats.
Audio readAudio(const QString& path)
{
    AudioFileReader reader(path);
    Audio audio{reader.sampleRate(), reader.channels(), {}};
    audio.samples.resize(size_t(reader.frameCount() * reader.channels()));
    reader.readInterleaved(audio.samples.data(), reader.frameCount());
    return audio;
}

// Left is a rising ramp, right a falling one, so every frame and channel is told apart.
std::vector<float> ramps(qint64 frames)
{
    std::vector<float> samples;
    // The periods 1000 and 777 share no factor, so a pair of values recurs only after 777000
    // frames, far beyond the longest input here. At frame 1000 the left ramp is back at 0 but the
    // right one is at -223/777, so output shifted by a whole period still shows up.
    for (qint64 i = 0; i < frames; ++i) {
        samples.push_back(float(i % 1000) / 1000.0f);
        samples.push_back(-float(i % 777) / 777.0f);
    }
    return samples;
}

// GoogleTest builds a new fixture for each test, so every test has its own empty folder, and the
// search path is set before the body runs and cleared after it.
class OfflineRenderer : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ScopedLv2Path path{testFolder};

    QString file(const QString& name) const { return folder.filePath(name); }

    // Writes a ramp file and returns its path. The name carries all three arguments, so one test
    // can hold several inputs at once, such as 5000 frames at 48000 Hz and at 44100 Hz. The rate
    // changes only how the file is labelled, not its sample values. Channels must be 1 or 2, as
    // the ramps are made in stereo.
    QString input(qint64 frames, int sampleRate = 48000, int channels = 2)
    {
        const QString result = file(QStringLiteral("input-%1-%2-%3.wav").arg(frames).arg(sampleRate).arg(channels));
        std::vector<float> samples = ramps(frames);
        // Mono keeps the left ramp, which is every second sample starting at 0. Without this step
        // the file would get twice as many samples as its frame count calls for.
        if (channels == 1) {
            std::vector<float> mono;
            for (size_t i = 0; i < samples.size(); i += 2)
                mono.push_back(samples[i]);
            samples = mono;
        }
        MediaFixtures::writeAudioFile(result, AudioFileType::wav, sampleRate, channels, samples);
        return result;
    }

    // Returns the failure sentence, or "<no failure>" when the render succeeds. Every call uses
    // the same output name, which suits callers that look only at the message.
    QString renderFailure(const AudioPluginSlot& slot, const QString& inputPath)
    {
        return failureMessage([&] { Renderer::render(slot, inputPath, file(QStringLiteral("out.wav"))); });
    }
};

// Names "Test gain", so it matches only slots made by testSlot("gain"). Both instantiate and
// render are expected to give this sentence.
const QString incompatible = QStringLiteral("A saved parameter is incompatible with Test gain. Reset the slot before rendering.");

} // namespace

TEST(OfflineRendererRules, LatencyIsAcceptedFromZeroToTenSeconds)
{
    // Seconds turn into frames at 48000 Hz: 0.5 gives 24000, and the upper limit of 10 gives
    // 480000. The smallest negative double is refused although it would round to 0 frames, so the
    // range has to be tested on the seconds before rounding. Negative zero compares equal to zero
    // and passes.
    const struct {
        double seconds;
        std::optional<qint64> frames;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 24000},
        {10.0, 480000},
        {1.0 / 96000.0, 1}, // half a frame rounds away from zero
        {10.001, std::nullopt},
        {-0.001, std::nullopt},
        {-std::numeric_limits<double>::denorm_min(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::latencyFrames(c.seconds), c.frames) << c.seconds;
}

TEST(OfflineRendererRules, ParameterValuesApplyInAscendingAddressOrder)
{
    AudioPluginSlot slot = testSlot("gain");
    // The map sorts its keys as text, and '+' and '-' come before the digits. So "-0" precedes "0"
    // and "+7" precedes "7", which is the order that equal addresses must keep. "x" is not a
    // number and drops out, leaving seven of the eight entries.
    slot.parameterValues = {{QStringLiteral("10"), 1}, {QStringLiteral("9"), 2},  {QStringLiteral("+7"), 3},
                            {QStringLiteral("7"), 4},  {QStringLiteral("0"), 5},  {QStringLiteral("-0"), 6},
                            {QStringLiteral("100"), 7}, {QStringLiteral("x"), 8}};
    // Text order would put "10" and "100" before "9"; equal addresses keep their key order.
    const QList<std::pair<quint64, float>> expected{{0, 6}, {0, 5}, {7, 3}, {7, 4}, {9, 2}, {10, 1}, {100, 7}};
    EXPECT_EQ(Renderer::parameterValuesInAddressOrder(slot), expected);

    // A sign is allowed, but a minus only in front of zero: "-000" reads as 0 while "-1" is
    // refused below.
    EXPECT_EQ(Renderer::parameterAddress(QStringLiteral("+7")), 7u);
    EXPECT_EQ(Renderer::parameterAddress(QStringLiteral("-000")), 0u);
    EXPECT_EQ(Renderer::parameterAddress(QStringLiteral("18446744073709551615")), std::numeric_limits<quint64>::max());
    // The optional second argument is the largest address accepted, itself included: 4294967295
    // passes and the next number does not. Without it the whole 64-bit range is open.
    EXPECT_EQ(Renderer::parameterAddress(QStringLiteral("4294967295"), 4294967295u), 4294967295u);
    EXPECT_EQ(Renderer::parameterAddress(QStringLiteral("4294967296"), 4294967295u), std::nullopt);
    // The last entry is one more than the largest 64-bit value. It must be refused, not wrap round
    // to address 0.
    for (const char* bad : {"-1", "", "+", " 1", "1.5", "0x10", "18446744073709551616"})
        EXPECT_EQ(Renderer::parameterAddress(QLatin1String(bad)), std::nullopt) << bad;
}

TEST_F(OfflineRenderer, InspectsWritableParametersPresetsAndLatency)
{
    // Unit symbols come from the system's units bundle.
    const ScopedLv2Path withUnits(lv2PathWithSystem(testFolder));
    // The expected unit depends on the machine: without the system's units bundle the symbol
    // cannot be resolved and the unit is empty.
    const QString decibels = QDir(QStringLiteral("/usr/lib/lv2/units.lv2")).exists() ? QStringLiteral("dB") : QString();
    const auto unit = Renderer::instantiate(testSlot("gain"));
    // The name in the result is the one passed in, not the one the bundle declares.
    const AudioPluginInspection inspection = Renderer::inspect(*unit, QStringLiteral("Shown name"));
    EXPECT_EQ(inspection.name, QStringLiteral("Shown name"));
    // The peak meter is an output: read-only, so not listed.
    const QList<AudioPluginParameter> parameters{
        {QStringLiteral("4"), QStringLiteral("Gain"), -60, 12, 0, decibels, std::nullopt},
        {QStringLiteral("5"), QStringLiteral("Mode"), 0, 2, 0, QString(),
         QList<QString>{QStringLiteral("Normal"), QStringLiteral("Swap"), QStringLiteral("Mute")}},
    };
    // Comparing the JSON form checks each stored field of both parameters in one step, including
    // the absent value names of Gain.
    EXPECT_EQ(StoredJson::toJson(inspection.parameters), StoredJson::toJson(parameters));
    EXPECT_EQ(inspection.presets,
              (QList<AudioPluginPreset>{{0, QStringLiteral("Boost")}, {1, QStringLiteral("Quiet")}}));
    EXPECT_EQ(inspection.latency, 0.0);

    // This plug-in covers the opposite case: it reports latency, in seconds, but has no writable
    // parameters and no presets.
    const auto delay = Renderer::instantiate(testSlot("latency"));
    const AudioPluginInspection delayed = Renderer::inspect(*delay, QStringLiteral("Delay"));
    EXPECT_EQ(delayed.latency, 0.5);
    EXPECT_TRUE(delayed.parameters.isEmpty());
    EXPECT_TRUE(delayed.presets.isEmpty());
}

TEST_F(OfflineRenderer, ValueNamesAreListedOnlyWhenTheyNameEveryStepFromTheMinimum)
{
    const auto unit = Renderer::instantiate(testSlot("steps"));
    const AudioPluginInspection inspection = Renderer::inspect(*unit, QStringLiteral("Steps"));
    // Must stop the test on failure, because the lines below index up to element 3.
    ASSERT_EQ(inspection.parameters.size(), 4);
    // Letter: 1, 2, 3 over a minimum of 1, declared out of order; the names follow the values.
    EXPECT_EQ(inspection.parameters[0].name, QStringLiteral("Letter"));
    EXPECT_EQ(inspection.parameters[0].values,
              (QList<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Even: 0, 2, 4; Late: 1, 2, 3 over a minimum of 0; Half: 0, 0.5, 1. Each is a plain range.
    for (int i = 1; i < 4; ++i) {
        // A parameter whose points do not qualify must still be usable as a plain range, so its
        // minimum has to lie below its maximum.
        EXPECT_EQ(inspection.parameters[i].values, std::nullopt) << inspection.parameters[i].name.toStdString();
        EXPECT_LT(inspection.parameters[i].minimum, inspection.parameters[i].maximum);
    }

    // All points share one label, so the cases below differ in nothing but their values and the
    // minimum.
    const auto points = [](std::initializer_list<float> values) {
        QList<Lv2ScalePoint> list;
        for (float value : values)
            list.append({QStringLiteral("p"), value});
        return list;
    };
    // The rule is that point i has the value minimum + i and that there is at least one point.
    // Steps need not be whole numbers: 0.5 and 1.5 from 0.5 pass. With 0, 1, 1 the third point
    // should be 2, so a duplicate fails, and 1, 2, 3 from 0 fails at the first point.
    const struct {
        QList<Lv2ScalePoint> points;
        float minimum;
        bool names;
    } cases[] = {
        {points({0, 1, 2}), 0, true},   {points({-2, -1}), -2, true}, {points({0.5f, 1.5f}), 0.5f, true},
        {points({0, 1}), 0, true},      {points({0, 2, 4}), 0, false}, {points({1, 2, 3}), 0, false},
        {points({0, 0.5f, 1}), 0, false}, {points({0, 1, 1}), 0, false}, {points({}), 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::namesSteps(c.points, c.minimum), c.names) << c.points.size() << " from " << c.minimum;
}

TEST_F(OfflineRenderer, InspectionReportsValuesAfterThePresetAndTheSavedValues)
{
    AudioPluginSlot slot = testSlot("gain");
    slot.factoryPreset = 1; // Quiet: gain -12 dB, mode 0
    // Preset 1 sets mode to 0 and this saved value sets it to 1, so the result shows which was
    // applied last. The key "+5" also checks that a signed address finds port 5.
    slot.parameterValues = {{QStringLiteral("+5"), 1.0f}};
    const auto unit = Renderer::instantiate(slot);
    const AudioPluginInspection inspection = Renderer::inspect(*unit, slot.name);
    ASSERT_EQ(inspection.parameters.size(), 2);
    // No saved value touches the gain, so it stays where the preset put it and not at its default
    // of 0.
    EXPECT_EQ(inspection.parameters[0].value, -12.0f);
    EXPECT_EQ(inspection.parameters[1].value, 1.0f);
}

TEST_F(OfflineRenderer, InstantiationRefusesSettingsThePluginCannotTake)
{
    const auto withPreset = [](int preset) {
        AudioPluginSlot slot = testSlot("gain");
        slot.factoryPreset = preset;
        return slot;
    };
    const auto withValue = [](const char* key, float value) {
        AudioPluginSlot slot = testSlot("gain");
        slot.parameterValues = {{QLatin1String(key), value}};
        return slot;
    };
    AudioPluginSlot notAnEffect = testSlot("gain");
    notAnEffect.componentType = 0x61756d66; // "aumf"
    const QString unavailablePreset = QStringLiteral("The saved factory preset is not available in this version of Test gain.");
    // The gain plug-in has presets 0 and 1, so 2 is the first index past the list. Its gain on
    // port 4 runs from -60 to 12, and both bad values lie just outside that. Every unusable
    // address gets the same sentence, whether it is read-only, not a control, unknown or too
    // large.
    const struct {
        const char* label;
        AudioPluginSlot slot;
        QString message;
    } cases[] = {
        {"preset -1", withPreset(-1), unavailablePreset},
        {"preset past the list", withPreset(2), unavailablePreset},
        {"value above the range", withValue("4", 12.5f), incompatible},
        {"value below the range", withValue("4", -60.01f), incompatible},
        {"read-only meter", withValue("6", 1.0f), incompatible},
        {"audio port", withValue("0", 0.0f), incompatible},
        {"unknown address", withValue("99", 0.0f), incompatible},
        {"address beyond 32 bits", withValue("4294967296", 0.0f), incompatible},
        {"invalid slot", notAnEffect,
         QStringLiteral("The saved settings for Test gain are invalid. Remove or reset this audio plug-in.")},
        {"not installed", slotForUri(QStringLiteral("urn:vellumtide:test:absent"), QStringLiteral("Absent")),
         QStringLiteral("The selected audio plug-in is no longer installed.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureMessage<AudioPluginError>([&] { Renderer::instantiate(c.slot); }), c.message) << c.label;

    // The edges of the range are inside it.
    EXPECT_EQ(failureMessage([&] { Renderer::instantiate(withValue("4", 12.0f)); }), QStringLiteral("<no failure>"));
    EXPECT_EQ(failureMessage([&] { Renderer::instantiate(withValue("4", -60.0f)); }), QStringLiteral("<no failure>"));
}

TEST_F(OfflineRenderer, RendersThroughThePresetAndTheSavedValues)
{
    const QString source = input(10000);
    const Audio in = readAudio(source);
    // The factor is 10 to the power dB / 20: 6 dB gives about 1.995 and -12 dB about 0.251. A
    // saved -6 dB over the +6 dB preset must give 0.501; adding the two would give 1. At -60 dB,
    // the bottom of the range, silence is expected and not 0.001.
    const struct {
        const char* label;
        std::optional<int> preset;
        QMap<QString, float> values;
        float factor;
        bool swapped;
    } cases[] = {
        {"defaults", std::nullopt, {}, 1.0f, false},
        {"Boost preset", 0, {}, std::pow(10.0f, 6.0f / 20.0f), false},
        {"Quiet preset", 1, {}, std::pow(10.0f, -12.0f / 20.0f), false},
        {"saved value over the preset", 0, {{QStringLiteral("4"), -6.0f}}, std::pow(10.0f, -6.0f / 20.0f), false},
        {"signed address", std::nullopt, {{QStringLiteral("+4"), -60.0f}}, 0.0f, false},
        {"swapped channels", std::nullopt, {{QStringLiteral("5"), 1.0f}}, 1.0f, true},
    };
    for (const auto& c : cases) {
        AudioPluginSlot slot = testSlot("gain");
        slot.factoryPreset = c.preset;
        slot.parameterValues = c.values;
        // All cases write to the same file, so a render also has to replace the output of the one
        // before.
        const QString output = file(QStringLiteral("gain.wav"));
        // A failed render must end the test here, or the next line would read the previous case's
        // file.
        ASSERT_EQ(failureMessage([&] { Renderer::render(slot, source, output); }), QStringLiteral("<no failure>")) << c.label;
        const Audio out = readAudio(output);
        EXPECT_EQ(out.sampleRate, 48000) << c.label;
        ASSERT_EQ(out.channels, 2) << c.label;
        // The loop below indexes both buffers by the input's length, so the lengths must match
        // first.
        ASSERT_EQ(out.frames(), in.frames()) << c.label;
        for (qint64 i = 0; i < in.frames(); ++i) {
            // Frame i occupies samples 2i and 2i + 1. With swapped channels, the left output of
            // frame 3 is compared with input sample 7 instead of 6.
            const float left = in.samples[size_t(2 * i) + (c.swapped ? 1 : 0)];
            const float right = in.samples[size_t(2 * i) + (c.swapped ? 0 : 1)];
            // ASSERT ends the test at the first wrong frame instead of reporting thousands of
            // them. The float comparison allows for rounding in the gain factor.
            ASSERT_FLOAT_EQ(out.samples[size_t(2 * i)], left * c.factor) << c.label << " frame " << i;
            ASSERT_FLOAT_EQ(out.samples[size_t(2 * i + 1)], right * c.factor) << c.label << " frame " << i;
        }
    }
}

TEST_F(OfflineRenderer, LatencyIsCompensatedSoOutputLinesUpWithInput)
{
    // The plug-in's latency of 0.5 s is 24000 frames at 48000 Hz. The first length is longer than
    // that; the other two are shorter, so their whole signal comes out after the input has ended.
    // The renderer must keep the plug-in running past the end and drop the leading delay.
    for (const qint64 frames : {qint64(30000), qint64(4096), qint64(1)}) {
        const QString source = input(frames);
        const QString output = file(QStringLiteral("delayed.caf"));
        Renderer::render(testSlot("latency"), source, output);
        const Audio in = readAudio(source);
        const Audio out = readAudio(output);
        // The format follows the extension of the output name; the other tests get WAV from the
        // same call.
        EXPECT_EQ(AudioFileReader(output).type(), AudioFileType::caf);
        ASSERT_EQ(out.frames(), frames);
        // Exact equality is possible because the plug-in only delays the signal. An alignment
        // wrong by one frame would fail.
        EXPECT_EQ(out.samples, in.samples) << frames;
    }
}

TEST_F(OfflineRenderer, AnEmptyInputGivesAnEmptyOutput)
{
    // The plug-in with latency is the harder case: its 24000 frames of delay must not end up in
    // the file as silence.
    for (const char* plugin : {"gain", "latency"}) {
        const QString output = file(QStringLiteral("empty.wav"));
        ASSERT_EQ(failureMessage([&] { Renderer::render(testSlot(plugin), input(0), output); }),
                  QStringLiteral("<no failure>"))
            << plugin;
        EXPECT_EQ(AudioFileReader(output).frameCount(), 0) << plugin;
    }
}

TEST_F(OfflineRenderer, RenderRefusesWhatItCannotProcess)
{
    const QString good = input(5000);
    const auto gain = [](std::optional<int> preset, QMap<QString, float> values) {
        AudioPluginSlot slot = testSlot("gain");
        slot.factoryPreset = preset;
        slot.parameterValues = std::move(values);
        return slot;
    };
    const QString unsupportedAddress = QStringLiteral("This parameter address is not supported by the offline audio plug-in host.");
    // Render words some refusals differently from instantiate: a negative preset and one past the
    // list get separate sentences, and an address that is unreadable or over 32 bits is called
    // unsupported, not incompatible. NaN is neither below the minimum nor above the maximum, so a
    // plain test for values outside the range would let it through.
    const struct {
        const char* label;
        AudioPluginSlot slot;
        QString source;
        QString message;
    } cases[] = {
        {"preset -1", gain(-1, {}), good, QStringLiteral("Invalid factory preset.")},
        {"preset past the list", gain(7, {}), good,
         QStringLiteral("Selecting plug-in factory preset failed (-10851). This plug-in may not support offline stereo processing.")},
        {"address beyond 32 bits", gain(std::nullopt, {{QStringLiteral("4294967296"), 0}}), good, unsupportedAddress},
        {"address that does not read", gain(std::nullopt, {{QStringLiteral("-1"), 0}}), good, unsupportedAddress},
        {"value above the range", gain(std::nullopt, {{QStringLiteral("4"), 12.5f}}), good, incompatible},
        {"not-a-number value", gain(std::nullopt, {{QStringLiteral("4"), std::nanf("")}}), good, incompatible},
        {"read-only meter", gain(std::nullopt, {{QStringLiteral("6"), 0}}), good, incompatible},
        {"44.1 kHz input", gain(std::nullopt, {}), input(5000, 44100), QStringLiteral("Unsupported plug-in audio format.")},
        {"mono input", gain(std::nullopt, {}), input(5000, 48000, 1), QStringLiteral("Unsupported plug-in audio format.")},
        {"NaN output", testSlot("nan"), good, QStringLiteral("The audio plug-in produced invalid audio samples.")},
        {"not installed", slotForUri(QStringLiteral("urn:vellumtide:test:absent"), QStringLiteral("Absent")), good,
         QStringLiteral("The selected audio plug-in is no longer installed.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderFailure(c.slot, c.source), c.message) << c.label;

    // A missing input file fails with the media layer's sentence.
    EXPECT_NE(renderFailure(testSlot("gain"), file(QStringLiteral("missing.wav"))), QStringLiteral("<no failure>"));
}

TEST(OfflineRendererPresets, APresetWhoseStateCannotBeReadFailsOnBothPaths)
{
    // Declared before the path scope, so it is destroyed after it: the override is cleared before
    // the folder it names is deleted.
    QTemporaryDir folder;
    ASSERT_TRUE(copyGainWithUnreadablePreset(testFolder, folder.path()));
    const ScopedLv2Path path(folder.path());
    AudioPluginSlot slot = testSlot("gain");
    slot.factoryPreset = 0;
    // Audio files go into a folder of their own, so the plug-in search folder holds just the
    // copied bundle.
    QTemporaryDir files;
    const QString source = files.filePath(QStringLiteral("in.wav"));
    MediaFixtures::writeAudioFile(source, AudioFileType::wav, 48000, 2, ramps(100));

    // The index 0 is within the list, so the refusal comes from the preset's state and not from
    // the range check. Here both paths give the same sentence.
    EXPECT_EQ(failureMessage([&] { Renderer::instantiate(slot); }), QStringLiteral("Invalid factory preset."));
    EXPECT_EQ(failureMessage([&] { Renderer::render(slot, source, files.filePath(QStringLiteral("out.wav"))); }),
              QStringLiteral("Invalid factory preset."));
}

TEST(OfflineRendererBuses, APluginWithExtraBusesIsRefusedOnBothPaths)
{
    QTemporaryDir folder;
    Lv2TestPlugin sidechain{QStringLiteral("urn:vellumtide:test:sidechain"), QStringLiteral("Sidechain")};
    // Two inputs more than a stereo effect takes, which is enough to be refused.
    sidechain.audioInputs = 4;
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("sidechain"), {sidechain}));
    const ScopedLv2Path path(folder.path());
    const AudioPluginSlot slot = slotForUri(sidechain.uri, sidechain.name);
    QTemporaryDir files;
    const QString source = files.filePath(QStringLiteral("in.wav"));
    MediaFixtures::writeAudioFile(source, AudioFileType::wav, 48000, 2, ramps(100));

    // Each path has its own sentence for the same refusal, so a change to one wording must not be
    // copied to the other.
    EXPECT_EQ(failureMessage([&] { Renderer::instantiate(slot); }),
              QStringLiteral("This audio plug-in requires extra input/output buses. This editor supports stereo effects without sidechains."));
    EXPECT_EQ(failureMessage([&] { Renderer::render(slot, source, files.filePath(QStringLiteral("out.wav"))); }),
              QStringLiteral("This editor supports stereo LV2 plug-ins without extra buses or sidechains."));
}

TEST(OfflineRendererFeatures, APluginNeedingWhatTheHostLacksIsRefusedBeforeItLoads)
{
    // Four audio ports at indexes 0 to 3, the smallest set that counts as a stereo effect. Each
    // extra port below takes index 4 and starts with a comma, because it continues this list in
    // the manifest.
    const QString stereo = QStringLiteral(
        "[ a lv2:InputPort , lv2:AudioPort ; lv2:index 0 ; lv2:symbol \"a\" ; lv2:name \"A\" ] ,\n"
        "[ a lv2:InputPort , lv2:AudioPort ; lv2:index 1 ; lv2:symbol \"b\" ; lv2:name \"B\" ] ,\n"
        "[ a lv2:OutputPort , lv2:AudioPort ; lv2:index 2 ; lv2:symbol \"c\" ; lv2:name \"C\" ] ,\n"
        "[ a lv2:OutputPort , lv2:AudioPort ; lv2:index 3 ; lv2:symbol \"d\" ; lv2:name \"D\" ]");
    // A port of the older event extension, and an atom port of another buffer type than a sequence.
    const QString events = QStringLiteral(
        " ,\n[ a lv2:InputPort , <http://lv2plug.in/ns/ext/event#EventPort> ; lv2:index 4 ; lv2:symbol \"events\" ; "
        "lv2:name \"Events\" ]");
    const QString chunks = QStringLiteral(
        " ,\n[ a lv2:InputPort , atom:AtomPort ; atom:bufferType atom:Chunk ; lv2:index 4 ; lv2:symbol \"chunks\" ; "
        "lv2:name \"Chunks\" ]");
    const QString sequence = QStringLiteral(
        " ,\n[ a lv2:InputPort , atom:AtomPort ; atom:bufferType atom:Sequence ; lv2:index 4 ; lv2:symbol \"control\" ; "
        "lv2:name \"Control\" ]");
    // Declares no buffer type, so it passes because it is optional, not because its kind is
    // supported.
    const QString optionalEvents = QStringLiteral(
        " ,\n[ a lv2:InputPort , atom:AtomPort ; lv2:portProperty lv2:connectionOptional ; lv2:index 4 ; "
        "lv2:symbol \"events\" ; lv2:name \"Events\" ]");
    // The message tells how far a plug-in got. Sentences starting with "Needy" come from reading
    // the manifest, while the -10875 failure means that those checks passed and loading was tried.
    const struct {
        const char* label;
        QString extra; // statements of the plug-in
        QString ports;
        QString message;
    } cases[] = {
        {"unknown feature", QStringLiteral("lv2:requiredFeature <urn:vellumtide:test:unknown-feature> ;"), stereo,
         QStringLiteral("Needy needs a plug-in host feature that this editor does not support "
                        "(urn:vellumtide:test:unknown-feature).")},
        {"event port", QString(), stereo + events,
         QStringLiteral("Needy has a kind of port that this editor does not support (events).")},
        {"atom port of chunks", QString(), stereo + chunks,
         QStringLiteral("Needy has a kind of port that this editor does not support (chunks).")},
        // An atom sequence port is connected; the empty library then fails to load.
        {"atom sequence port", QString(), stereo + sequence, QStringLiteral("Audio plug-in initialization failed (-10875).")},
        // Offered features and optional ports pass; the empty library then fails to load.
        {"offered features",
         QStringLiteral("lv2:requiredFeature <http://lv2plug.in/ns/ext/urid#map> , <http://lv2plug.in/ns/ext/options#options> ;"),
         stereo + optionalEvents, QStringLiteral("Audio plug-in initialization failed (-10875).")},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString bundle = folder.filePath(QStringLiteral("needy.lv2"));
        ASSERT_TRUE(QDir().mkpath(bundle));
        // Creates an empty library: the temporary QFile closes at the end of the statement and
        // leaves the file behind. The binary named in the manifest therefore exists but cannot be
        // loaded.
        QFile(bundle + QStringLiteral("/needy.so")).open(QIODevice::WriteOnly);
        QFile manifest(bundle + QStringLiteral("/manifest.ttl"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        // The two-argument arg() fills %1 and %2 in a single pass, so text inserted for the first
        // is not searched for the second.
        manifest.write(QStringLiteral("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                      "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                                      "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                      "<urn:vellumtide:test:needy> a lv2:Plugin ; lv2:binary <needy.so> ; doap:name \"Needy\" ;\n"
                                      "%1\nlv2:port %2 .\n")
                           .arg(c.extra, c.ports)
                           .toUtf8());
        // Closing flushes the buffered text to disk. The lookup below reads the manifest while
        // this object is still in scope, so it could otherwise find an incomplete file.
        manifest.close();
        const ScopedLv2Path path(folder.path());
        const AudioPluginSlot slot = slotForUri(QStringLiteral("urn:vellumtide:test:needy"), QStringLiteral("Needy"));
        EXPECT_EQ(failureMessage([&] { Renderer::instantiate(slot); }), c.message) << c.label;
    }
}

TEST_F(OfflineRenderer, RendersThroughInstalledSystemPlugins)
{
    // These plug-ins belong to the machine and not to the test bundles, so their absence skips the
    // test instead of failing it.
    if (!swhPluginsInstalled())
        GTEST_SKIP() << "swh-lv2 is not installed";
    const ScopedLv2Path system(lv2PathWithSystem(testFolder));
    const QString source = input(20000);
    const Audio in = readAudio(source);

    // Stereo to mid/side: exact arithmetic on every frame.
    const QString middle = file(QStringLiteral("ms.wav"));
    Renderer::render(slotForUri(QStringLiteral("http://plugin.org.uk/swh-plugins/matrixStMS"), QStringLiteral("MS")), source,
                     middle);
    const Audio ms = readAudio(middle);
    ASSERT_EQ(ms.frames(), in.frames());
    for (qint64 i = 0; i < in.frames(); ++i) {
        const float left = in.samples[size_t(2 * i)];
        const float right = in.samples[size_t(2 * i + 1)];
        // At frame 500 left is 0.5 and right about -0.6435, so the first channel must be about
        // -0.0718 and the second about 0.5718.
        ASSERT_FLOAT_EQ(ms.samples[size_t(2 * i)], (left + right) * 0.5f) << i;
        ASSERT_FLOAT_EQ(ms.samples[size_t(2 * i + 1)], (left - right) * 0.5f) << i;
    }

    // A look-ahead limiter that reports latency: same length, finite output.
    const AudioPluginSlot limiter =
        slotForUri(QStringLiteral("http://plugin.org.uk/swh-plugins/fastLookaheadLimiter"), QStringLiteral("Limiter"));
    const auto unit = Renderer::instantiate(limiter);
    const AudioPluginInspection inspection = Renderer::inspect(*unit, limiter.name);
    // The bounds match what latencyFrames accepts, except that zero is excluded: the limiter has
    // to report a real delay for the length check below to mean something.
    EXPECT_GT(inspection.latency, 0.0);
    EXPECT_LE(inspection.latency, 10.0);
    const QString limited = file(QStringLiteral("limited.wav"));
    Renderer::render(limiter, source, limited);
    const Audio out = readAudio(limited);
    // Equal length shows that the reported delay was neither added to the file nor cut from its
    // end. The limiter may change the samples, so they are only required to be finite.
    EXPECT_EQ(out.frames(), in.frames());
    for (const float sample : out.samples)
        ASSERT_TRUE(std::isfinite(sample));
}
