/*
 * Runs real plug-in binaries through Lv2Instance: lookup, control values, presets, audio, latency,
 * atom ports and scheduled work. A test opens an Lv2World over a bundle folder, creates an
 * instance from it, connects the buffers of a Stereo, then activates and runs it. Where a feature
 * should not change the sound, the plain gain plug-in runs beside the tested one as the reference.
 * Refused values and preset numbers come back as false, whereas unreadable presets and failed runs
 * throw AudioPluginError.
 */
#include "pluginrecords/AudioPluginError.h"
#include "platform/plugins/Lv2Instance.h"
#include "platform/plugins/Lv2World.h"

#include "Lv2TestBundles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);

// Holds the buffers whose raw addresses connect() hands to an instance. It must therefore stay
// alive, and its vectors keep their size, for as long as that instance may run.
struct Stereo {
    std::vector<float> in[2];
    std::vector<float> out[2];

    explicit Stereo(size_t frames)
    {
        for (int c = 0; c < 2; ++c) {
            in[c].resize(frames);
            // Filled with -1 so that a frame the plug-in never wrote can be told from one it wrote
            // as silence.
            out[c].assign(frames, -1.0f);
            // The left channel rises 0.001, 0.002 and so on; the right is twice as large and
            // inverted. Swapped or doubled channels therefore show up in a comparison.
            for (size_t i = 0; i < frames; ++i)
                in[c][i] = float(i + 1) * (c == 0 ? 0.001f : -0.002f);
        }
    }

    void connect(Lv2Instance& instance) { instance.connectStereo(in[0].data(), in[1].data(), out[0].data(), out[1].data()); }
};

// Gives null when the world has no plug-in of that name, so callers assert the result before using
// it. The 256 passed to create matches the longest run and the buffer size used by these tests.
std::unique_ptr<Lv2Instance> load(const std::shared_ptr<const Lv2World>& world, const char* name, double rate = 48000)
{
    const auto plugin = world->plugin(QStringLiteral("urn:vellumtide:test:") + QLatin1String(name));
    return plugin ? Lv2Instance::create(world, *plugin, rate, 256) : nullptr;
}

} // namespace

TEST(Lv2Instance, FindsPluginsByTheirComponentCodes)
{
    const Lv2World world(testFolder);
    const QString uri = QStringLiteral("urn:vellumtide:test:latency");
    const auto found = world.plugin(Lv2ComponentCodes::forUri(uri));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->uri, uri);
    // An unknown code gives an empty optional, not an error.
    EXPECT_EQ(world.plugin(Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:absent"))), std::nullopt);
}

TEST(Lv2Instance, ControlPortsStartAtTheirDefaultsAndTakeOnlyInputValues)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    const auto gain = load(world, "gain");
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->controlValue(4), 0.0f);  // gain, default 0 dB
    EXPECT_EQ(gain->controlValue(5), 0.0f);  // mode
    EXPECT_EQ(gain->controlValue(6), 0.0f);  // peak meter, an output
    // An empty optional sets a port that holds no control value apart from a control port that
    // stands at 0.
    EXPECT_EQ(gain->controlValue(0), std::nullopt); // an audio port
    EXPECT_EQ(gain->controlValue(7), std::nullopt);
    EXPECT_TRUE(gain->setControlValue(4, -6.0f));
    EXPECT_FALSE(gain->setControlValue(6, 1.0f));
    EXPECT_FALSE(gain->setControlValue(0, 1.0f));
    EXPECT_EQ(gain->controlValue(4), -6.0f);
    // The refused write above must also leave the output port's value alone.
    EXPECT_EQ(gain->controlValue(6), 0.0f);

    // Presets are numbered in URI order: Boost, then Quiet.
    EXPECT_TRUE(gain->applyPreset(1));
    // Applying number 1 before number 0 gives two different values, -12 and 6, so each call is
    // seen to take effect.
    EXPECT_EQ(gain->controlValue(4), -12.0f);
    EXPECT_TRUE(gain->applyPreset(0));
    EXPECT_EQ(gain->controlValue(4), 6.0f);
    EXPECT_FALSE(gain->applyPreset(2));
    EXPECT_FALSE(gain->applyPreset(-1));
    // A number out of range on either side is refused without touching the value set by the last
    // good preset.
    EXPECT_EQ(gain->controlValue(4), 6.0f);
}

TEST(Lv2Instance, APresetWhoseStateCannotBeReadFails)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The added preset comes first in the numbering, which moves Boost from 0 to 1 and Quiet from
    // 1 to 2.
    ASSERT_TRUE(copyGainWithUnreadablePreset(testFolder, root.path()));
    const auto world = std::make_shared<const Lv2World>(root.path());
    ASSERT_EQ(world->presets(QStringLiteral("urn:vellumtide:test:gain")).size(), 3);
    const auto gain = load(world, "gain");
    ASSERT_TRUE(gain);
    // A value of -6 is neither the default nor what Boost or Quiet sets, so finding it afterwards
    // proves that the failed preset changed nothing.
    ASSERT_TRUE(gain->setControlValue(4, -6.0f));
    QString message;
    // If nothing is thrown, the message stays empty and the comparison below fails.
    try {
        gain->applyPreset(0);
    } catch (const AudioPluginError& error) {
        message = error.message();
    }
    EXPECT_EQ(message, QStringLiteral("Invalid factory preset."));
    EXPECT_EQ(gain->controlValue(4), -6.0f);
    // The presets that read still apply.
    EXPECT_TRUE(gain->applyPreset(1));
    EXPECT_EQ(gain->controlValue(4), 6.0f);
}

TEST(Lv2Instance, AFactoryPresetWhoseFileIsMissingDamagedOrCutOffFails)
{
    const QByteArray prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n";
    const QByteArray head = "<urn:vellumtide:test:gain#a-damaged> a pset:Preset ;\n"
                            "    lv2:appliesTo <urn:vellumtide:test:gain> ;\n    rdfs:label \"Damaged\" ";
    // The intact file sets the gain to 3, a value no other preset here uses. The first case
    // applies it, which shows that the later failures come from the damage and not from the way
    // the files are set up.
    const QByteArray whole = prefixes + head + "; lv2:port [ lv2:symbol \"gain\" ; pset:value 3.0 ] .\n";
    // An empty optional stands for a file that is listed but not there. The cut-off text ends
    // after "pset:va", in the middle of a statement. The last case is valid Turtle, yet counts as
    // invalid because the preset sets no port.
    const struct {
        const char* label;
        const char* file;
        std::optional<QByteArray> bytes;
        bool applies;
    } cases[] = {
        {"whole", "damaged.ttl", whole, true},
        {"a missing file", "damaged.ttl", std::nullopt, false},
        {"not Turtle", "damaged.ttl", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{{{"), false},
        {"cut off", "damaged.ttl", whole.left(whole.indexOf("pset:value") + 7), false},
        {"a file lilv never reads", "damaged.preset", whole, false},
        {"setting nothing", "damaged.ttl", prefixes + head + ".\n", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // Each case gets a folder and a world of its own, so nothing read for one case can serve
        // the next.
        ASSERT_TRUE(copyGainWithPresetFile(testFolder, root.path(), QLatin1String(c.file), c.bytes)) << c.label;
        const auto world = std::make_shared<const Lv2World>(root.path());
        // The manifest lists it, however its file reads.
        ASSERT_EQ(world->presets(QStringLiteral("urn:vellumtide:test:gain")).size(), 3) << c.label;
        const auto gain = load(world, "gain");
        ASSERT_TRUE(gain) << c.label;
        ASSERT_TRUE(gain->setControlValue(4, -6.0f));
        QString applied;
        QString read;
        try {
            gain->applyPreset(0);
        } catch (const AudioPluginError& error) {
            applied = error.message();
        }
        // The same preset is read a second way, through the world and without an instance. Both
        // ways must agree on which files are valid.
        try {
            world->presetValues(QStringLiteral("urn:vellumtide:test:gain"), 0);
        } catch (const AudioPluginError& error) {
            read = error.message();
        }
        if (c.applies) {
            EXPECT_EQ(applied, QString()) << c.label;
            EXPECT_EQ(gain->controlValue(4), 3.0f) << c.label;
            EXPECT_EQ(read, QString()) << c.label;
        } else {
            EXPECT_EQ(applied, QStringLiteral("Invalid factory preset.")) << c.label;
            EXPECT_EQ(gain->controlValue(4), -6.0f) << c.label;
            EXPECT_EQ(read, QStringLiteral("Invalid factory preset.")) << c.label;
        }
        // The presets whose files read still apply.
        EXPECT_TRUE(gain->applyPreset(1)) << c.label;
        EXPECT_EQ(gain->controlValue(4), 6.0f) << c.label;
    }
}

TEST(Lv2Instance, RunsTheConnectedBuffersAndUpdatesOutputPorts)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    const auto gain = load(world, "gain");
    ASSERT_TRUE(gain);
    Stereo audio(256);
    audio.connect(*gain);
    // A factor of 2 is 20 * log10(2), about 6.02 dB, so each output sample should be twice its
    // input.
    gain->setControlValue(4, 20.0f * std::log10(2.0f));
    gain->activate();
    gain->run(100);
    for (size_t i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(audio.out[0][i], audio.in[0][i] * 2.0f) << i;
        ASSERT_FLOAT_EQ(audio.out[1][i], audio.in[1][i] * 2.0f) << i;
    }
    EXPECT_EQ(audio.out[0][100], -1.0f); // only the frames asked for
    // The meter shows the largest output magnitude, found in the right channel at the last frame
    // run: 100 * 0.002 * 2 = 0.4.
    EXPECT_FLOAT_EQ(*gain->controlValue(6), 100 * 0.002f * 2.0f);
}

TEST(Lv2Instance, MeasuresLatencyWithoutDisturbingTheConnectedBuffers)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    // Two rates show that the latency follows the rate given at creation: 24000 frames at 48000
    // and 22050 at 44100.
    for (const double rate : {48000.0, 44100.0}) {
        const auto delay = load(world, "latency", rate);
        ASSERT_TRUE(delay);
        Stereo audio(256);
        audio.connect(*delay);
        EXPECT_EQ(delay->latencyFrames(), rate / 2);
        // Measuring activates this plug-in and leaves it active, unlike the plain gain below,
        // which is still inactive after the same question.
        EXPECT_TRUE(delay->isActive());
        EXPECT_EQ(audio.out[0], std::vector<float>(256, -1.0f)); // the measuring block used its own memory
        // Restarting clears what the measuring run put into the delay line. The delay is far
        // longer than 256 frames, so the first block must be silence, and the zeros also show that
        // the caller's buffers are still connected.
        delay->deactivate();
        delay->activate();
        delay->run(256);
        EXPECT_EQ(audio.out[0], std::vector<float>(256, 0.0f)); // the first frames of the delay line
    }
    const auto gain = load(world, "gain");
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->latencyFrames(), 0.0);
    EXPECT_FALSE(gain->isActive());
}

TEST(Lv2Instance, AtomPortsGetFreshSequencesEveryBlockAndMatchThePlainGain)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    const auto plain = load(world, "gain");
    const auto atoms = load(world, "atomgain");
    ASSERT_TRUE(plain);
    // The instance exists only if all its required ports could be served, so creation is itself a
    // check.
    ASSERT_TRUE(atoms) << "a required atom input and a notify output are connected";
    const auto plugin = world->plugin(QStringLiteral("urn:vellumtide:test:atomgain"));
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->isEffect()) << "atom ports are not buses";
    Stereo expected(256);
    Stereo actual(256);
    expected.connect(*plain);
    actual.connect(*atoms);
    plain->setControlValue(4, 6.0f);
    atoms->setControlValue(4, 6.0f);
    plain->activate();
    atoms->activate();
    // The plug-in leaves a malformed notify header behind every other block and goes silent
    // unless each block starts with an empty input sequence and the notify output's whole room.
    for (int block = 0; block < 6; ++block) {
        plain->run(256);
        atoms->run(256);
        ASSERT_EQ(actual.out[0], expected.out[0]) << block;
        ASSERT_EQ(actual.out[1], expected.out[1]) << block;
    }
    // Two silent outputs would also be equal, so this rules out that the comparison passed on
    // silence.
    EXPECT_NE(actual.out[0], std::vector<float>(256, 0.0f));
}

TEST(Lv2Instance, AnInstalledEqualiserWithAtomPortsRendersNoise)
{
    // Debian's x42-plugins, when present: its stereo parametric equaliser has an atom control input
    // and a notify output.
    if (!QDir(QStringLiteral("/usr/lib/lv2/fil4.lv2")).exists())
        GTEST_SKIP() << "x42-plugins is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The installed plug-in's library keeps allocations of its own past unloading.
    GTEST_SKIP() << "an installed plug-in runs in the normal build only";
#endif
    const auto world = std::make_shared<const Lv2World>(QStringLiteral("/usr/lib/lv2"));
    const auto plugin = world->plugin(QStringLiteral("http://gareus.org/oss/lv2/fil4#stereo"));
    ASSERT_TRUE(plugin);
    const auto equaliser = Lv2Instance::create(world, *plugin, 48000, 256);
    ASSERT_TRUE(equaliser);
    Stereo audio(256);
    audio.connect(*equaliser);
    equaliser->activate();
    // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by definition.
    quint32 seed = 1;
    double energy = 0;
    // Integer division gives 187 blocks, 47872 frames, just under a second of sound.
    for (int block = 0; block < 48000 / 256; ++block) {
        for (int c = 0; c < 2; ++c)
            for (float& sample : audio.in[c]) {
                seed = seed * 1664525u + 1013904223u;
                // The upper 24 bits, which a float holds exactly, are scaled to 0 up to but not
                // including 1, then shifted to lie between -0.5 and 0.5.
                sample = float(seed >> 8) / float(1 << 24) - 0.5f;
            }
        equaliser->run(256);
        for (int c = 0; c < 2; ++c)
            for (const float sample : audio.out[c]) {
                ASSERT_TRUE(std::isfinite(sample)) << block;
                energy += double(sample) * sample;
            }
    }
    // Noise of this range passed on unchanged would sum to about 8000 over both channels, so the
    // limit of 1 asks only for audible output and leaves room for the equaliser's settings.
    EXPECT_GT(energy, 1.0) << "the equaliser is not silent";
}

TEST(Lv2Instance, WorkThatARunSchedulesIsAnsweredBeforeTheNextRun)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    const auto plain = load(world, "gain");
    const auto worked = load(world, "workgain");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(worked) << "the worker feature is offered";
    Stereo expected(256);
    Stereo actual(256);
    expected.connect(*plain);
    actual.connect(*worked);
    plain->activate();
    worked->activate();
    // The plug-in schedules each new gain; its factor is silent until the first answer, and NaN
    // for good once a call overlaps another, a block is not ended or an answer comes late.
    for (const float decibels : {-6.0f, -6.0f, -6.0f, 3.0f, 3.0f}) {
        plain->setControlValue(4, decibels);
        worked->setControlValue(4, decibels);
        plain->run(256);
        worked->run(256);
    }
    // Each run overwrites the buffers, so this compares the last block. A NaN from any earlier
    // misuse would stay and equals nothing, so it would fail here too.
    EXPECT_EQ(actual.out[0], expected.out[0]) << "the answer to the last change is in use";
    EXPECT_EQ(actual.out[1], expected.out[1]);

    // A fresh instance: the first block is silent, the second already has the factor.
    const auto fresh = load(world, "workgain");
    ASSERT_TRUE(fresh);
    Stereo first(256);
    first.connect(*fresh);
    fresh->setControlValue(4, -6.0f);
    fresh->activate();
    fresh->run(256);
    // Zeros, not the -1 fill: the plug-in did run and wrote silence while it waited for its
    // factor.
    EXPECT_EQ(first.out[0], std::vector<float>(256, 0.0f));
    fresh->run(256);
    // The reference still holds the 3 dB block, so it runs once more at -6 dB; its output buffers
    // stay connected to expected.
    plain->setControlValue(4, -6.0f);
    plain->run(256);
    EXPECT_EQ(first.out[0], expected.out[0]);
    EXPECT_EQ(first.out[1], expected.out[1]);
}

TEST(Lv2Instance, WorkThatFailsOrAnswersOutOfBoundsFailsTheRun)
{
    const auto world = std::make_shared<const Lv2World>(testFolder);
    // The value written to port 4 selects the fault. The number in brackets in the message sets an
    // answer that does not fit, 2, apart from the other two failures, 1.
    const struct {
        float fault;
        const char* message;
    } cases[] = {
        {0, "Offline audio plug-in rendering failed (2)."}, // an answer larger than the worker takes
        {1, "Offline audio plug-in rendering failed (1)."}, // a size with no data behind it
        {2, "Offline audio plug-in rendering failed (1)."}, // work() reports an error
    };
    for (const auto& c : cases) {
        // A new instance for each fault, so that a failed run cannot affect the next case.
        const auto unit = load(world, "badwork");
        ASSERT_TRUE(unit);
        Stereo audio(256);
        audio.connect(*unit);
        unit->setControlValue(4, c.fault);
        unit->activate();
        QString message;
        try {
            // The failure has to surface from the very run that scheduled the work; there is no
            // second run that could report it later.
            unit->run(256);
        } catch (const AudioPluginError& error) {
            message = error.message();
        }
        EXPECT_EQ(message, QLatin1String(c.message)) << c.fault;
    }
}
