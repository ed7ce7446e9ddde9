/*
 * Checks how the plug-in listing and the resolving of saved slots follow the LV2 bundles on disk.
 * A test usually writes or copies bundles into a temporary folder, points the process-wide
 * overrides at it with a ScopedLv2Path, then calls the catalogue and compares names, codes and
 * messages. The scoped object has to exist before the first catalogue call, and a test that wants
 * another reader program sets it after that object, whose constructor sets the built worker.
 * Changes between two calls are made on disk, so the later call shows whether an earlier answer
 * was kept or read anew.
 */
#include "audio/AudioPluginCatalog.h"
#include "pluginrecords/AudioPluginError.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"

#include "../platform/plugins/Lv2TestBundles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);

// Points every default plug-in listing at the given folders while it lives, has the built worker
// read them, and keeps the listings it reads in a folder of its own.
struct ScopedLv2Path {
    // The member folder is constructed before this body runs, so its path can already be handed to
    // the index override here.
    explicit ScopedLv2Path(const QString& path)
    {
        Lv2World::setSearchPathOverride(path);
        Lv2CatalogIndex::setFolderOverride(index.path());
        Lv2DescriptionJob::setProgramOverride(QStringLiteral(VT_WORKER_PATH));
    }
    // The overrides are cleared, not put back to what they were before, so an inner scope also
    // ends the settings of an outer one. The body runs before the member folder is deleted, so the
    // index override is gone by the time its folder is.
    ~ScopedLv2Path()
    {
        Lv2DescriptionJob::setProgramOverride(std::nullopt);
        Lv2World::setSearchPathOverride(std::nullopt);
        Lv2CatalogIndex::setFolderOverride(std::nullopt);
    }
    // A new folder for each scope means a test starts without listings stored by an earlier one,
    // which the counts of readings below depend on.
    QTemporaryDir index;
};

// Keeps the order of the descriptors, so comparing the result with a list checks sorting as well
// as content.
QStringList names(const QList<AudioPluginDescriptor>& descriptors)
{
    QStringList result;
    for (const AudioPluginDescriptor& descriptor : descriptors)
        result.append(descriptor.name);
    return result;
}

// Gives the message of the error that resolving throws, or an empty string when it succeeds.
// Comparing with a full sentence therefore also fails when nothing was thrown. Other exception
// types pass through and fail the test.
QString resolveFailure(const AudioPluginSlot& slot)
{
    try {
        AudioPluginCatalog::resolve(slot);
    } catch (const AudioPluginError& error) {
        return error.message();
    }
    return {};
}

// Sets just the name and the three component codes and leaves the other fields at their defaults,
// as for a slot saved when the plug-in was known but built here without a descriptor.
AudioPluginSlot slotWithCodes(const QString& name, quint32 subType, quint32 manufacturer)
{
    AudioPluginSlot slot;
    slot.name = name;
    slot.componentType = AudioPluginSlot::effectComponentType;
    slot.componentSubType = subType;
    slot.componentManufacturer = manufacturer;
    return slot;
}

// Two audio inputs give a plug-in the catalogue lists. The tests pass 1 to get one that is
// installed but left out as no effect.
Lv2TestPlugin plugin(const char* uri, const char* name, int audioInputs = 2)
{
    Lv2TestPlugin result{QLatin1String(uri), QString::fromUtf8(name)};
    result.audioInputs = audioInputs;
    return result;
}

} // namespace

TEST(AudioPluginCatalog, DiscoversTheProjectTestPluginsInNameOrder)
{
    const ScopedLv2Path path(testFolder);
    const QList<AudioPluginDescriptor> descriptors = AudioPluginCatalog::discover();
    EXPECT_EQ(names(descriptors),
              (QStringList{QStringLiteral("Vellumtide Test Atom Gain"), QStringLiteral("Vellumtide Test Bad Work"),
                           QStringLiteral("Vellumtide Test Chatter"),
                           QStringLiteral("Vellumtide Test Crash"), QStringLiteral("Vellumtide Test Gain"),
                           QStringLiteral("Vellumtide Test Hang"),
                           QStringLiteral("Vellumtide Test Latency"), QStringLiteral("Vellumtide Test NaN"),
                           QStringLiteral("Vellumtide Test Steps"), QStringLiteral("Vellumtide Test Work Gain")}));
    // The codes are derived from the URI alone, so the expected descriptor can be built without
    // reading the bundle.
    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:gain"));
    const AudioPluginDescriptor gain{QStringLiteral("Vellumtide Test Gain"), QStringLiteral("Vellumtide Tests"),
                                     QStringLiteral("1.2"), 0x61756678, codes.subType, codes.manufacturer};
    // The size is asserted first because the next check indexes the list. Position 4 is the fifth
    // name above, the gain.
    ASSERT_EQ(descriptors.size(), 10);
    EXPECT_EQ(descriptors[4], gain);
    // The id joins type, subtype and manufacturer in decimal: 0x61756678 is 1635083896, the first
    // part, which the loop below expects of each listed plug-in.
    EXPECT_EQ(gain.id(), QStringLiteral("1635083896:3672720306:1381946646"));
    for (const AudioPluginDescriptor& descriptor : descriptors) {
        EXPECT_TRUE(descriptor.id().startsWith(QStringLiteral("1635083896:"))) << descriptor.id().toStdString();
        EXPECT_EQ(descriptor.manufacturer, QStringLiteral("Vellumtide Tests"));
    }
    // Unchanged bundles give the same listing again.
    EXPECT_EQ(AudioPluginCatalog::discover(), descriptors);
}

TEST(AudioPluginCatalog, SortsNamesNaturallyAndKeepsEqualNamesInFoundOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // lilv finds plug-ins in URI order.
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("set"),
                                   {plugin("urn:t:a", "Echo"), plugin("urn:t:b", "Delay 10"), plugin("urn:t:c", "delay 3"),
                                    plugin("urn:t:d", "Delay 2"), plugin("urn:t:e", "Amp", 1), plugin("urn:t:f", "Echo"),
                                    plugin("urn:t:g", "Chorus")}));
    const ScopedLv2Path path(folder.path());
    const QList<AudioPluginDescriptor> descriptors = AudioPluginCatalog::discover();
    // Seven plug-ins were written and six are listed, since "Amp" has one input. Case is ignored
    // and digits compare as numbers, so "delay 3" falls between "Delay 2" and "Delay 10". A plain
    // character comparison would put "Delay 10" first and the lower-case name last.
    EXPECT_EQ(names(descriptors), (QStringList{QStringLiteral("Chorus"), QStringLiteral("Delay 2"), QStringLiteral("delay 3"),
                                               QStringLiteral("Delay 10"), QStringLiteral("Echo"), QStringLiteral("Echo")}));
    ASSERT_EQ(descriptors.size(), 6);
    // The two plug-ins named "Echo" can be told apart only by their codes. The one with URI
    // urn:t:a was found before urn:t:f, and sorting must not swap them.
    EXPECT_EQ(descriptors[4].componentSubType, Lv2ComponentCodes::forUri(QStringLiteral("urn:t:a")).subType);
    EXPECT_EQ(descriptors[5].componentSubType, Lv2ComponentCodes::forUri(QStringLiteral("urn:t:f")).subType);
    EXPECT_EQ(descriptors[0].manufacturer, QStringLiteral("Test Maker"));
    EXPECT_EQ(descriptors[0].version, QStringLiteral("0.0"));
}

TEST(AudioPluginCatalog, NothingInstalledListsNothingAndResolvesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScopedLv2Path path(folder.path());
    EXPECT_TRUE(AudioPluginCatalog::discover().isEmpty());
    // There is no descriptor to take a name from, so the message uses the name saved in the slot.
    EXPECT_EQ(resolveFailure(slotWithCodes(QStringLiteral("Plate"), 1, 2)),
              QStringLiteral("Audio plug-in \u2018Plate\u2019 is missing on this computer. Install it, or bypass/remove its slot "
                             "before preview or export."));
}

TEST(AudioPluginCatalog, ResolvesSlotsByTheirExactCodes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("set"),
                                   {plugin("urn:t:reverb", "Reverb 2"), plugin("urn:t:mono", "Mono Amp", 1)}));
    const ScopedLv2Path path(folder.path());
    const QList<AudioPluginDescriptor> descriptors = AudioPluginCatalog::discover();
    // One entry shows that the mono plug-in was left out, and makes the call to first() below
    // valid.
    ASSERT_EQ(descriptors.size(), 1);
    const AudioPluginDescriptor reverb = descriptors.first();

    // A new slot resolves; so does one saved under an older name, which gets the installed name.
    AudioPluginSlot slot = reverb.makeSlot();
    EXPECT_EQ(AudioPluginCatalog::resolve(slot), reverb);
    slot.name = QStringLiteral("Reverb (old)");
    // A disabled slot still resolves: the catalogue goes by the codes and leaves bypassing to its
    // caller.
    slot.enabled = false;
    EXPECT_EQ(AudioPluginCatalog::resolve(slot).name, QStringLiteral("Reverb 2"));

    // The sentence carries the slot's own older name, not "Reverb 2", because a failed lookup has
    // no installed name to offer.
    const QString missing = QStringLiteral("Audio plug-in \u2018Reverb (old)\u2019 is missing on this computer. Install it, or "
                                           "bypass/remove its slot before preview or export.");
    struct Case {
        const char* label;
        quint32 subType;
        quint32 manufacturer;
    };
    const Lv2ComponentCodes mono = Lv2ComponentCodes::forUri(QStringLiteral("urn:t:mono"));
    // Two cases change one code and keep the other, so a lookup by subtype alone or manufacturer
    // alone would find the reverb and fail here. Flipping the lowest bit with ^ 1 gives a
    // different value whatever the code is. The last case uses real codes of an installed plug-in
    // that the listing leaves out.
    const Case cases[] = {
        {"zero codes are no wildcard", 0, 0},
        {"subtype differs", reverb.componentSubType + 1, reverb.componentManufacturer},
        {"manufacturer differs", reverb.componentSubType, reverb.componentManufacturer ^ 1},
        {"codes of a plug-in that is no effect", mono.subType, mono.manufacturer},
    };
    for (const Case& c : cases) {
        // Each case starts from the renamed slot, so one expected message serves them all.
        AudioPluginSlot other = slot;
        other.componentSubType = c.subType;
        other.componentManufacturer = c.manufacturer;
        EXPECT_EQ(resolveFailure(other), missing) << c.label;
    }

    // Validation comes first: an invalid slot of a missing plug-in reports invalid settings.
    AudioPluginSlot invalid = slot;
    // Zero codes alone gave the missing message above. It is the parameter key "x" that makes this
    // slot invalid, and having both defects shows which check runs first.
    invalid.componentSubType = 0;
    invalid.parameterValues.insert(QStringLiteral("x"), 1.0f);
    EXPECT_EQ(resolveFailure(invalid),
              QStringLiteral("The saved settings for Reverb (old) are invalid. Remove or reset this audio plug-in."));
    AudioPluginSlot wrongType = slot;
    // The codes still match the installed reverb, so the component type alone causes this failure.
    // It is reported as invalid settings, not as a missing plug-in.
    wrongType.componentType = 0x61756d75;
    EXPECT_EQ(resolveFailure(wrongType),
              QStringLiteral("The saved settings for Reverb (old) are invalid. Remove or reset this audio plug-in."));
}

TEST(AudioPluginCatalog, ListsSwhPluginsBesideTheTestPlugins)
{
    // The system package is optional on a test computer. Leaving here, before the overrides are
    // set, skips the test without failing it.
    if (!swhPluginsInstalled())
        GTEST_SKIP() << "swh-lv2 is not installed";
    const ScopedLv2Path path(lv2PathWithSystem(testFolder));
    const QList<AudioPluginDescriptor> descriptors = AudioPluginCatalog::discover();
    const QStringList listed = names(descriptors);
    EXPECT_TRUE(listed.contains(QStringLiteral("Vellumtide Test Gain")));
    EXPECT_TRUE(listed.contains(QStringLiteral("L/C/R Delay")));

    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("http://plugin.org.uk/swh-plugins/lcrDelay"));
    // Resolving throws when the plug-in is not found, which would end the test here. The slot's
    // name "Delay" differs from the installed one, so the name checked next must come from the
    // bundle.
    const AudioPluginDescriptor delay =
        AudioPluginCatalog::resolve(slotWithCodes(QStringLiteral("Delay"), codes.subType, codes.manufacturer));
    EXPECT_EQ(delay.name, QStringLiteral("L/C/R Delay"));
    // The maker's text belongs to the installed package, so it is checked only for being present.
    EXPECT_FALSE(delay.manufacturer.isEmpty());
    EXPECT_TRUE(delay.id().startsWith(QStringLiteral("1635083896:")));
}

TEST(AudioPluginCatalog, SeesBundlesInstalledEditedAndRemovedWhileItRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScopedLv2Path path(folder.path());
    // The slot can be made before its plug-in exists because the codes depend on the URI alone.
    // The same slot then serves each state of the bundle below.
    const AudioPluginSlot slot = [] {
        const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:t:late"));
        return slotWithCodes(QStringLiteral("Saved Late"), codes.subType, codes.manufacturer);
    }();
    const QString missing = AudioPluginError::missing(QStringLiteral("Saved Late")).message();
    const QString bundle = folder.filePath(QStringLiteral("late.lv2"));

    // Each step runs once with a listing read beforehand and once with the slot alone, which
    // reads only its own plug-in.
    for (const bool listed : {true, false}) {
        // Returns the resolved name or the error's message, so one string comparison covers both
        // outcomes. With listed set, a full listing is read first, and resolving must not be
        // misled by what that listing stored.
        const auto current = [&]() -> QString {
            if (listed) {
                const QStringList shown = names(AudioPluginCatalog::discover());
                // One plug-in at most is on disk at a time. A second name would be a stale entry
                // kept beside the new one, and the marker text makes the comparison fail visibly.
                if (shown.size() > 1)
                    return QStringLiteral("<several>");
            }
            try {
                return AudioPluginCatalog::resolve(slot).name;
            } catch (const AudioPluginError& error) {
                return error.message();
            }
        };
        EXPECT_EQ(current(), missing) << listed;
        ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("late"), {plugin("urn:t:late", "Late Reverb")}));
        EXPECT_EQ(current(), QStringLiteral("Late Reverb")) << listed;
        // The description edited in place: the same files, a new name.
        ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("late"), {plugin("urn:t:late", "Late Reverb Two")}));
        EXPECT_EQ(current(), QStringLiteral("Late Reverb Two")) << listed;
        // Removed: the slot saved with it fails, not with an answer kept from before.
        ASSERT_TRUE(QDir(bundle).removeRecursively());
        // The folder is empty again, so the second round starts from the same state as the first.
        EXPECT_EQ(current(), missing) << listed;
        // Limited to the listed round, so that the other round calls no listing at all.
        if (listed) {
            EXPECT_TRUE(AudioPluginCatalog::discover().isEmpty());
        }
    }

    // A search folder that appears later is seen too.
    QTemporaryDir laterRoot;
    ASSERT_TRUE(laterRoot.isValid());
    const QString later = laterRoot.filePath(QStringLiteral("lv2"));
    // This inner scope replaces the search path and the index folder of the outer one. The second
    // folder does not exist yet, and naming it must not be an error: the listing is just empty.
    const ScopedLv2Path twoFolders(folder.path() + QLatin1Char(':') + later);
    EXPECT_TRUE(AudioPluginCatalog::discover().isEmpty());
    ASSERT_TRUE(writeLv2TestBundle(later, QStringLiteral("late"), {plugin("urn:t:late", "Later Reverb")}));
    // Writing the bundle also creates the folder. The empty listing read a moment ago must not be
    // given again.
    EXPECT_EQ(names(AudioPluginCatalog::discover()), QStringList{QStringLiteral("Later Reverb")});
    EXPECT_EQ(AudioPluginCatalog::resolve(slot).name, QStringLiteral("Later Reverb"));
}

TEST(AudioPluginCatalog, MalformedDescriptionsCostOnlyTheirOwnBundlesUntilTheyChange)
{
    // The malformed bundles beside the project's test plug-ins: one would end lilv in its
    // manifest, one ends it in its ports, and one has steps lilv's own reading asserts on. This
    // process lists them all.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString malformed = root.filePath(QStringLiteral("malformed"));
    // The bundles are copied because the test later edits one and adds another, which must not
    // touch the project's own files.
    ASSERT_TRUE(copyLv2Folder(QStringLiteral(VT_MALFORMED_LV2_DIR), malformed));
    const QString runs = root.filePath(QStringLiteral("runs"));
    const QString reader = root.filePath(QStringLiteral("reader.sh"));
    {
        QFile file(reader);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script notes one line for each start and then replaces itself with the real worker
        // through exec, passing on the arguments. The caller thus sees the worker's own exit or
        // signal, while the test can count how often a reading was started.
        file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\nexec '%2' \"$@\"\n").arg(runs, QStringLiteral(VT_WORKER_PATH)).toUtf8());
        // Closed before it is first run: the text must be on disk, and Linux refuses to execute a
        // file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Counts the starts since the last call, since the file is removed after counting. With no
    // file there was no start, which gives 0. Each check below therefore covers only the steps
    // just before it.
    const auto readings = [&] {
        QFile file(runs);
        const int count = file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
        file.remove();
        return count;
    };
    // The message names the bundle's folder, not a plug-in in it.
    const auto bundleMessage = [](const char* name) {
        return QStringLiteral("The plug-in bundle \u201c%1\u201d could not be read. Its plug-ins are left out until it "
                              "changes.")
            .arg(QLatin1String(name));
    };
    const QString badIndex = bundleMessage("vt-badindex.lv2");
    const QString blank = bundleMessage("vt-blankplugin.lv2");
    const Lv2ComponentCodes gainCodes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:gain"));
    const AudioPluginSlot gain = slotWithCodes(QStringLiteral("Gain"), gainCodes.subType, gainCodes.manufacturer);

    const ScopedLv2Path path(testFolder + QLatin1Char(':') + malformed);
    // Must come after the scoped object, whose constructor sets the plain worker. Its destructor
    // clears this override too.
    Lv2DescriptionJob::setProgramOverride(reader);

    // A slot resolves first, from the manifests and its own plug-in; the manifest lilv cannot take
    // is refused unread.
    EXPECT_EQ(AudioPluginCatalog::resolve(gain).name, QStringLiteral("Vellumtide Test Gain"));
    EXPECT_EQ(readings(), 1);

    // The listing ends once on the bad index's ports, and lists the rest without that bundle.
    QStringList listed = names(AudioPluginCatalog::discover());
    // Two starts: one reading that ended on the bad ports, and one that went on without that
    // bundle.
    EXPECT_EQ(readings(), 2);
    // The ten test plug-ins and "Vellumtide Test Empty Step", whose bundle is malformed yet
    // readable.
    EXPECT_EQ(listed.size(), 11);
    EXPECT_TRUE(listed.contains(QStringLiteral("Vellumtide Test Empty Step")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Vellumtide Test Gain")));
    EXPECT_EQ(AudioPluginCatalog::unreadable(), (QStringList{badIndex, blank}));
    const Lv2ComponentCodes badCodes = Lv2ComponentCodes::forUri(QStringLiteral("urn:vellumtide:test:badindex"));
    // For a slot, a plug-in in an unreadable bundle counts as missing. The zero readings that
    // follow show this is answered without starting the worker again on a bundle known to end it.
    EXPECT_EQ(resolveFailure(slotWithCodes(QStringLiteral("Bad"), badCodes.subType, badCodes.manufacturer)),
              AudioPluginError::missing(QStringLiteral("Bad")).message());
    EXPECT_EQ(readings(), 0);

    // Another bundle installed: one reading, which skips both.
    ASSERT_TRUE(writeLv2TestBundle(malformed, QStringLiteral("vt-added"), {plugin("urn:t:added", "Added")}));
    // The eleven from before and the added one. A second start would mean that the bad bundle had
    // been tried again.
    EXPECT_EQ(names(AudioPluginCatalog::discover()).size(), 12);
    EXPECT_EQ(readings(), 1);
    EXPECT_EQ(AudioPluginCatalog::unreadable(), (QStringList{badIndex, blank}));

    // The bundle mended: read again, and listed.
    ASSERT_TRUE(editLv2Manifest(malformed + QStringLiteral("/vt-badindex.lv2"), {{"lv2:index -1", "lv2:index 4"}}));
    // The edit changed the bundle, which lifts its exclusion. The blank one is unchanged and stays
    // in the unreadable list.
    listed = names(AudioPluginCatalog::discover());
    EXPECT_EQ(readings(), 1);
    EXPECT_TRUE(listed.contains(QStringLiteral("Vellumtide Test Bad Index")));
    EXPECT_EQ(AudioPluginCatalog::unreadable(), QStringList{blank});
}

TEST(AudioPluginCatalog, WithoutTheWorkerNothingIsListedAndResolvingSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeLv2TestBundle(folder.path(), QStringLiteral("set"), {plugin("urn:t:plate", "Plate")}));
    const ScopedLv2Path path(folder.path());
    // Set after the scoped object, which would otherwise put the built worker back. The bundle
    // itself is sound, so the empty listing comes from the missing program.
    Lv2DescriptionJob::setProgramOverride(folder.filePath(QStringLiteral("absent")));
    const QString missingWorker = QStringLiteral(
        "The audio plug-in worker is missing. Rebuild or reinstall Vellumtide Content Manager before using audio plug-ins.");
    EXPECT_TRUE(AudioPluginCatalog::discover().isEmpty());
    // With no program to read them, the list holds the worker's sentence in place of messages
    // about single bundles.
    EXPECT_EQ(AudioPluginCatalog::unreadable(), QStringList{missingWorker});
    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("urn:t:plate"));
    // The slot's plug-in is on disk, so calling it missing would send the user to reinstall the
    // wrong thing. The worker's sentence is given here as well.
    EXPECT_EQ(resolveFailure(slotWithCodes(QStringLiteral("Plate"), codes.subType, codes.manufacturer)), missingWorker);

    // Nothing of it was kept: with the worker back, the plug-in is listed.
    Lv2DescriptionJob::setProgramOverride(QStringLiteral(VT_WORKER_PATH));
    // The bundle has not changed since the failed listing, so a stored empty result would still be
    // given here.
    EXPECT_EQ(names(AudioPluginCatalog::discover()), QStringList{QStringLiteral("Plate")});
    EXPECT_TRUE(AudioPluginCatalog::unreadable().isEmpty());
}
