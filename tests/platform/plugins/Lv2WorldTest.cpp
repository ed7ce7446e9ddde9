/*
 * Reads LV2 bundles from disk through Lv2World and compares the resulting plug-in, port and preset
 * descriptions with known values; Lv2ComponentCodes and NaturalOrder are checked on their own. The
 * bundles are the project's built ones, malformed ones copied into temporary folders, ones written
 * on the spot by writeLv2TestBundle, and whatever the system has installed. Apart from the search
 * path override, which is shared by the process, the Lv2World tests build their own worlds on an
 * explicit path and so don't depend on each other. ASSERT guards the values that later lines
 * dereference, since it leaves the test at once, while EXPECT lets the test go on.
 */
#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2World.h"
#include "platform/plugins/NaturalOrder.h"

#include "Lv2TestBundles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build has to define VT_TEST_LV2_DIR as a string literal, because QStringLiteral takes
// nothing else.
const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);
const QString gainUri = QStringLiteral("urn:vellumtide:test:gain");

// The result points into plugin.ports, so it is valid only while that plug-in lives and its list
// is unchanged. Callers therefore keep the plug-in in a local variable, and check for null before
// they read the port.
const Lv2Port* portWithSymbol(const Lv2Plugin& plugin, const QString& symbol)
{
    for (const Lv2Port& port : plugin.ports) {
        if (port.symbol == symbol)
            return &port;
    }
    return nullptr;
}

// Keeps the order of the list, so a test that compares the result with a whole QStringList checks
// the order of the listing too.
QStringList uris(const QList<Lv2Plugin>& plugins)
{
    QStringList result;
    for (const Lv2Plugin& plugin : plugins)
        result.append(plugin.uri);
    return result;
}

} // namespace

// The digest's first eight bytes become two words with the highest byte first: da e9 43 b2 gives
// 0xdae943b2 and 52 5e d5 16 gives 0x525ed516.
TEST(Lv2ComponentCodes, AreTwoWordsOfTheUriDigest)
{
    // SHA-256("urn:vellumtide:test:gain") begins dae943b2 525ed516.
    EXPECT_EQ(Lv2ComponentCodes::forUri(gainUri), (Lv2ComponentCodes{0xdae943b2, 0x525ed516}));
    EXPECT_EQ(Lv2ComponentCodes::forUri(gainUri), Lv2ComponentCodes::forUri(QString(gainUri)));
    // One character more must change the codes, as plug-ins are also looked up by them.
    EXPECT_NE(Lv2ComponentCodes::forUri(gainUri), Lv2ComponentCodes::forUri(gainUri + QLatin1Char('2')));
    // Non-ASCII URIs hash their UTF-8 bytes.
    EXPECT_EQ(Lv2ComponentCodes::forUri(QString()), (Lv2ComponentCodes{0xe3b0c442, 0x98fc1c14}));
}

TEST(Lv2World, ListsTheProjectTestPluginsAsEffects)
{
    const Lv2World world(testFolder);
    const QList<Lv2Plugin> effects = world.effects();
    // One short name yields both the URI and the bundle folder: "gain" stands for
    // urn:vellumtide:test:gain and vt-gain.lv2.
    for (const char* name : {"gain", "atomgain", "workgain", "badwork", "latency", "nan", "chatter", "hang", "crash", "steps"}) {
        const QString uri = QStringLiteral("urn:vellumtide:test:") + QLatin1String(name);
        EXPECT_TRUE(uris(effects).contains(uri)) << name;
        const std::optional<Lv2Plugin> plugin = world.plugin(uri);
        ASSERT_TRUE(plugin) << name;
        EXPECT_TRUE(QFileInfo(plugin->libraryPath).isFile()) << name;
        EXPECT_EQ(QFileInfo(plugin->bundlePath).fileName(), QStringLiteral("vt-%1.lv2").arg(QLatin1String(name)));
        EXPECT_EQ(plugin->manufacturer, QStringLiteral("Vellumtide Tests"));
        EXPECT_EQ(plugin->codes, Lv2ComponentCodes::forUri(uri));
    }
    // Together with the ten names found above, this size proves that no other effect is listed. A
    // new effect bundle in the test folder needs its name in the loop and a higher number here.
    EXPECT_EQ(effects.size(), 10);
    EXPECT_FALSE(world.plugin(QStringLiteral("urn:vellumtide:test:absent")));
}

TEST(Lv2World, ReadingLoadsNoPluginCode)
{
    const Lv2World world(testFolder);
    const QList<Lv2Plugin> plugins = world.plugins();
    // With an empty list both loops below would check nothing and the test would pass.
    ASSERT_FALSE(plugins.isEmpty());
    // Reading preset state is included because it too must work from the descriptions alone. The
    // values don't matter here, and a plug-in without presets gives an empty map.
    for (const Lv2Plugin& plugin : plugins)
        world.presetValues(plugin.uri, 0);
    // Linux lists in this file the path of each file mapped into the process, so a plug-in library
    // that is still loaded would show up by its path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const Lv2Plugin& plugin : plugins)
        EXPECT_FALSE(mapped.contains(plugin.libraryPath.toUtf8())) << plugin.libraryPath.toStdString();
}

TEST(Lv2World, ReadsPortsOfTheGainPlugin)
{
    // The system folder is added for units.lv2, which supplies the unit symbol checked below.
    const Lv2World world(lv2PathWithSystem(testFolder));
    const std::optional<Lv2Plugin> gain = world.plugin(gainUri);
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->name, QStringLiteral("Vellumtide Test Gain"));
    EXPECT_EQ(gain->version(), QStringLiteral("1.2"));
    ASSERT_EQ(gain->ports.size(), 7);
    // A port's place in the list equals its LV2 index, so other code may use one for the other.
    for (quint32 index = 0; index < 7; ++index)
        EXPECT_EQ(gain->ports[index].index, index);
    // The four counts add up to the seven ports: 2 + 2 audio and 2 + 1 control, which leaves none
    // of another kind.
    EXPECT_EQ(gain->count(Lv2Port::Kind::audio, true), 2);
    EXPECT_EQ(gain->count(Lv2Port::Kind::audio, false), 2);
    EXPECT_EQ(gain->count(Lv2Port::Kind::control, true), 2);
    EXPECT_EQ(gain->count(Lv2Port::Kind::control, false), 1);
    // The plug-in does have a control output, "peak", but an output counts as the latency port
    // only when it is described as one.
    EXPECT_FALSE(gain->latencyPort());

    const Lv2Port* level = portWithSymbol(*gain, QStringLiteral("gain"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->index, 4u);
    EXPECT_EQ(level->name, QStringLiteral("Gain"));
    EXPECT_TRUE(level->input);
    EXPECT_EQ(level->minimum, -60.0f);
    EXPECT_EQ(level->maximum, 12.0f);
    EXPECT_EQ(level->defaultValue, 0.0f);
    // Without the units specification the symbol "dB" can't be resolved, so the check depends on
    // the system having it.
    if (QFileInfo(QStringLiteral("/usr/lib/lv2/units.lv2")).isDir()) {
        EXPECT_EQ(level->unit, QStringLiteral("dB"));
    }
    EXPECT_TRUE(level->scalePoints.isEmpty());

    const Lv2Port* mode = portWithSymbol(*gain, QStringLiteral("mode"));
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->enumeration);
    EXPECT_TRUE(mode->integer);
    EXPECT_EQ(mode->unit, QString());
    // The points are expected in rising order of value, 0, 1, 2, and the comparison is sensitive
    // to that order.
    EXPECT_EQ(mode->scalePoints, (QList<Lv2ScalePoint>{{QStringLiteral("Normal"), 0},
                                                       {QStringLiteral("Swap"), 1},
                                                       {QStringLiteral("Mute"), 2}}));

    const Lv2Port* peak = portWithSymbol(*gain, QStringLiteral("peak"));
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->kind, Lv2Port::Kind::control);
    EXPECT_FALSE(peak->input);
    EXPECT_FALSE(peak->reportsLatency);
    EXPECT_FALSE(peak->defaultValue);
}

TEST(Lv2World, ReadsOnlyTheWholeStepsOfAPortAndNeverAsksLilvForTheOthers)
{
    // lilv's own reading of steps asserts on the empty one, which would end this process.
    const QString bundle = QStringLiteral(VT_MALFORMED_LV2_DIR "/vt-emptystep.lv2");
    // The bundle is copied alone into a fresh folder because a search path names the folder that
    // holds bundles, and the malformed folder holds others as well.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(copyLv2Folder(bundle, root.filePath(QStringLiteral("vt-emptystep.lv2"))));
    const Lv2World world(root.path());
    const std::optional<Lv2Plugin> plugin = world.plugin(QStringLiteral("urn:vellumtide:test:emptystep"));
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(plugin->isEffect());
    const Lv2Port* mode = portWithSymbol(*plugin, QStringLiteral("mode"));
    const Lv2Port* shape = portWithSymbol(*plugin, QStringLiteral("shape"));
    ASSERT_TRUE(mode && shape);
    EXPECT_TRUE(mode->enumeration);
    // Dropping the incomplete steps leaves the port an enumeration, so users of the list must cope
    // with an enumeration that has no points.
    EXPECT_TRUE(mode->scalePoints.isEmpty());
    // The other port keeps its one whole step, so a bad step costs neither its neighbours nor the
    // plug-in.
    EXPECT_EQ(shape->scalePoints, (QList<Lv2ScalePoint>{{QStringLiteral("Hard"), 2.0f}}));
    EXPECT_EQ(world.effects().size(), 1);
}

TEST(Lv2World, NeverGivesLilvAManifestWithAPluginWithoutAUri)
{
    // lilv would crash on it, in this process, here on the bundle after it.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A good bundle is set beside the refused one to show that the refusal covers just the one
    // bundle and the rest of the folder is still read.
    for (const char* bundle : {"vt-blankplugin.lv2", "vt-emptystep.lv2"})
        ASSERT_TRUE(copyLv2Folder(QStringLiteral(VT_MALFORMED_LV2_DIR "/") + QLatin1String(bundle),
                                  root.filePath(QLatin1String(bundle))));
    const Lv2World world(root.path());
    EXPECT_EQ(uris(world.plugins()), QStringList{QStringLiteral("urn:vellumtide:test:emptystep")});
    // A refused bundle is reported by the full path of its folder, without a trailing slash.
    EXPECT_EQ(world.refusedBundles(), QStringList{root.filePath(QStringLiteral("vt-blankplugin.lv2"))});
    EXPECT_TRUE(Lv2World(testFolder).refusedBundles().isEmpty());
}

TEST(Lv2World, FindsTheLatencyPort)
{
    const Lv2World world(testFolder);
    const std::optional<Lv2Plugin> latency = world.plugin(QStringLiteral("urn:vellumtide:test:latency"));
    ASSERT_TRUE(latency);
    // Ports 0 to 3 carry the stereo audio, so 4 is the first index free for a control port.
    EXPECT_EQ(latency->latencyPort(), 4u);
    EXPECT_EQ(latency->version(), QStringLiteral("0.1"));
}

TEST(Lv2World, NumbersPresetsInUriOrderAndReadsTheirValues)
{
    const Lv2World world(testFolder);
    const QList<Lv2Preset> presets = world.presets(gainUri);
    // The numbers follow from sorting by URI: "#preset-boost" comes before "#preset-quiet", so
    // they get 0 and 1. Adding a preset that sorts earlier shifts the numbers after it.
    EXPECT_EQ(presets, (QList<Lv2Preset>{{0, gainUri + QStringLiteral("#preset-boost"), QStringLiteral("Boost")},
                                         {1, gainUri + QStringLiteral("#preset-quiet"), QStringLiteral("Quiet")}}));
    // The map goes from port index to value: preset 1 sets port 4, the gain, to -12 and port 5 to
    // 0.
    EXPECT_EQ(world.presetValues(gainUri, 1), (QMap<quint32, float>{{4, -12.0f}, {5, 0.0f}}));
    EXPECT_EQ(world.presetValues(gainUri, 0), (QMap<quint32, float>{{4, 6.0f}, {5, 0.0f}}));
    // With two presets, 2 is one past the last. It and a negative number give an empty map instead
    // of an error.
    EXPECT_TRUE(world.presetValues(gainUri, 2).isEmpty());
    EXPECT_TRUE(world.presetValues(gainUri, -1).isEmpty());
    // A known plug-in without presets and an unknown URI give the same empty list, so a caller
    // can't tell them apart by it.
    EXPECT_TRUE(world.presets(QStringLiteral("urn:vellumtide:test:nan")).isEmpty());
    EXPECT_TRUE(world.presets(QStringLiteral("urn:vellumtide:test:absent")).isEmpty());
}

TEST(Lv2World, OnlyPlainStereoPluginsAreEffects)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* uri;
        int audioInputs, audioOutputs, cvInputs;
        bool effect;
    };
    // Only exactly two audio inputs, two audio outputs and no CV input make an effect. The other
    // rows break one of these conditions or more: a third audio input is already too many, and so
    // is a single CV input beside plain stereo.
    const Case cases[] = {
        {"urn:t:stereo", 2, 2, 0, true},    {"urn:t:mono", 1, 1, 0, false},
        {"urn:t:mono-to-stereo", 1, 2, 0, false}, {"urn:t:sidechain", 3, 2, 0, false},
        {"urn:t:four-in", 4, 2, 0, false},  {"urn:t:cv-input", 2, 2, 1, false},
        {"urn:t:generator", 0, 2, 0, false}, {"urn:t:analyser", 2, 0, 0, false},
    };
    QList<Lv2TestPlugin> plugins;
    for (const Case& c : cases) {
        Lv2TestPlugin plugin;
        plugin.uri = QLatin1String(c.uri);
        // The name has to be set, as a plug-in without one is left out of the listing and the
        // checks below would fail for the wrong reason.
        plugin.name = plugin.uri;
        plugin.audioInputs = c.audioInputs;
        plugin.audioOutputs = c.audioOutputs;
        plugin.cvInputs = c.cvInputs;
        plugins.append(plugin);
    }
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("kinds"), plugins));

    const Lv2World world(folder.path());
    const QStringList listed = uris(world.plugins());
    const QStringList effects = uris(world.effects());
    for (const Case& c : cases) {
        // Each plug-in must be listed whether or not it is an effect, which shows that a missing
        // effect was filtered out and not simply unread.
        EXPECT_TRUE(listed.contains(QLatin1String(c.uri))) << c.uri;
        EXPECT_EQ(effects.contains(QLatin1String(c.uri)), c.effect) << c.uri;
    }
}

TEST(Lv2World, SkipsPluginsWithoutLibraryOrName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The fields not given here keep their defaults, so these are 2 in, 2 out plug-ins of version
    // 0.0 that differ only in what is missing.
    Lv2TestPlugin present{QStringLiteral("urn:t:present"), QStringLiteral("Present")};
    Lv2TestPlugin noLibrary{QStringLiteral("urn:t:no-library"), QStringLiteral("No Library")};
    // The manifest still names a library file for this plug-in, but the file is not created.
    noLibrary.library = false;
    // A null string makes the writer leave out doap:name; an empty string that isn't null would
    // still write the line, with an empty name.
    Lv2TestPlugin noName{QStringLiteral("urn:t:no-name"), QString()};
    Lv2TestPlugin noMaker{QStringLiteral("urn:t:no-maker"), QStringLiteral("No Maker")};
    noMaker.maintainer.clear();
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("partial"), {present, noLibrary, noName, noMaker}));

    const Lv2World world(folder.path());
    // The expected order is not that of the manifest, where "present" was written first. A missing
    // maintainer, unlike a missing library or name, doesn't remove a plug-in.
    EXPECT_EQ(uris(world.plugins()), (QStringList{QStringLiteral("urn:t:no-maker"), QStringLiteral("urn:t:present")}));
    const std::optional<Lv2Plugin> plugin = world.plugin(QStringLiteral("urn:t:no-maker"));
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->manufacturer, QString());
    EXPECT_EQ(plugin->version(), QStringLiteral("0.0"));
}

TEST(Lv2World, DefaultWorldsFollowTheSearchPathOverride)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("one"), {{QStringLiteral("urn:t:one"), QStringLiteral("One")}}));

    // The override is static and outlives this test, so it has to be cleared again below. The
    // checks in between are EXPECT and not ASSERT, so a failed one doesn't skip the clearing.
    Lv2World::setSearchPathOverride(folder.path());
    EXPECT_EQ(Lv2World::searchPathOverride(), folder.path());
    EXPECT_EQ(uris(Lv2World().plugins()), QStringList{QStringLiteral("urn:t:one")});
    // A folder that doesn't exist gives an empty world and no error.
    Lv2World::setSearchPathOverride(folder.path() + QStringLiteral("/absent"));
    EXPECT_TRUE(Lv2World().plugins().isEmpty());
    Lv2World::setSearchPathOverride(std::nullopt);
    EXPECT_EQ(Lv2World::searchPathOverride(), std::nullopt);
    // What the default path holds depends on the system, so the test only asks that the temporary
    // plug-in is gone.
    EXPECT_FALSE(uris(Lv2World().plugins()).contains(QStringLiteral("urn:t:one")));
}

TEST(Lv2World, ListsInstalledSwhPlugins)
{
    // GTEST_SKIP returns from the test, so the checks below run only where the bundles are
    // installed.
    if (!swhPluginsInstalled())
        GTEST_SKIP() << "swh-lv2 is not installed";
    const Lv2World world(QStringLiteral("/usr/lib/lv2"));
    const QStringList effects = uris(world.effects());
    const QString swh = QStringLiteral("http://plugin.org.uk/swh-plugins/");
    // L/C/R Delay takes and gives stereo; the mono amplifier is no effect here.
    EXPECT_TRUE(effects.contains(swh + QStringLiteral("lcrDelay")));
    EXPECT_FALSE(effects.contains(swh + QStringLiteral("amp")));
    EXPECT_TRUE(uris(world.plugins()).contains(swh + QStringLiteral("amp")));
    for (const Lv2Plugin& plugin : world.effects()) {
        EXPECT_FALSE(plugin.name.isEmpty()) << plugin.uri.toStdString();
        EXPECT_EQ(plugin.count(Lv2Port::Kind::audio, true), 2) << plugin.uri.toStdString();
    }
}

TEST(NaturalOrder, ComparesDigitRunsByValueAndLettersBeforeCase)
{
    const NaturalOrder order(QStringLiteral("en_US"));
    struct Case {
        const char* before;
        const char* after;
    };
    // Each pair would go wrong under some simpler rule. By characters "Delay 10" comes before
    // "Delay 9", since '1' is less than '9', and "Beta" before "alpha". "Track 1" before "track 2"
    // shows that the number outweighs case, and "echo" before "Echo" that lower case comes first
    // when nothing else differs.
    const Case cases[] = {
        {"Delay 2", "Delay 10"}, {"Delay 9", "Delay 10"}, {"Track 1", "track 2"}, {"alpha", "Beta"},
        {"echo", "Echo"},        {"Echo", "Echoes"},      {"Reverb", "Reverb 1"}, {"2 Band", "10 Band"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(order.compare(QString::fromUtf8(c.before), QString::fromUtf8(c.after)), 0) << c.before << " / " << c.after;
        EXPECT_GT(order.compare(QString::fromUtf8(c.after), QString::fromUtf8(c.before)), 0) << c.before << " / " << c.after;
        // The call operator answers "less than", the form a sorting algorithm takes.
        EXPECT_TRUE(order(QString::fromUtf8(c.before), QString::fromUtf8(c.after)));
    }
    EXPECT_EQ(order.compare(QStringLiteral("Delay 10"), QStringLiteral("Delay 10")), 0);
    // The default locale orders the same way, and so does the C locale's collation.
    const NaturalOrder byDefault;
    const NaturalOrder posix(QStringLiteral("en_US_POSIX"));
    // The array holds pointers, so the orders themselves are not copied.
    for (const NaturalOrder* other : {&byDefault, &posix}) {
        EXPECT_LT(other->compare(QStringLiteral("Delay 2"), QStringLiteral("Delay 10")), 0);
        EXPECT_LT(other->compare(QStringLiteral("delay 3"), QStringLiteral("Echo")), 0);
        EXPECT_LT(other->compare(QStringLiteral("echo"), QStringLiteral("Echo")), 0);
    }
}

TEST(Lv2World, ReadingManifestsOnlyFindsThePluginsAsAFullReadingDoes)
{
    // The project's plug-ins and whatever the system has: a plug-in read without the
    // specifications differs only in its ports' unit symbols.
    const QString path = lv2PathWithSystem(testFolder);
    const Lv2World full(path);
    const Lv2World manifests(path, Lv2World::Reading::manifestsOnly);
    const QList<Lv2Plugin> plugins = full.plugins();
    ASSERT_FALSE(plugins.isEmpty());
    for (const Lv2Plugin& plugin : plugins) {
        // The lookup goes by component codes instead of URI, so it also shows that both readings
        // derive the same codes.
        std::optional<Lv2Plugin> alone = manifests.plugin(plugin.codes);
        ASSERT_TRUE(alone) << plugin.uri.toStdString();
        Lv2Plugin expected = plugin;
        for (Lv2Port& port : expected.ports)
            port.unit.clear();
        EXPECT_EQ(alone->name, expected.name) << plugin.uri.toStdString();
        EXPECT_EQ(alone->manufacturer, expected.manufacturer) << plugin.uri.toStdString();
        EXPECT_EQ(alone->version(), expected.version()) << plugin.uri.toStdString();
        EXPECT_EQ(alone->libraryPath, expected.libraryPath) << plugin.uri.toStdString();
        // The loop below indexes both lists with one counter, so unequal sizes must end the test
        // first.
        ASSERT_EQ(alone->ports.size(), expected.ports.size()) << plugin.uri.toStdString();
        for (qsizetype i = 0; i < expected.ports.size(); ++i) {
            const Lv2Port& a = alone->ports[i];
            const Lv2Port& e = expected.ports[i];
            // The unit is left out of the comparison because its symbol comes from the
            // specifications, which the second world doesn't read.
            EXPECT_TRUE(a.symbol == e.symbol && a.name == e.name && a.kind == e.kind && a.input == e.input
                        && a.minimum == e.minimum && a.maximum == e.maximum && a.defaultValue == e.defaultValue
                        && a.scalePoints == e.scalePoints && a.toggled == e.toggled && a.integer == e.integer
                        && a.enumeration == e.enumeration && a.reportsLatency == e.reportsLatency)
                << plugin.uri.toStdString() << " port " << i << " " << e.symbol.toStdString();
        }
    }
    // The loop shows that nothing is lost; equal sizes show that nothing is added.
    EXPECT_EQ(manifests.plugins().size(), plugins.size());
}
