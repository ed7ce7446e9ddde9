/*
 * Drives an AudioEffectRackState through a binding onto a Stage, a local effects value whose
 * writes are logged, so the tests can check the number and order of writes as well as the end
 * result. The rack reads the slots and filter settings through that binding, while the open
 * panels, the search text and the finder's snapshot are state of its own that no write records.
 * Slots are addressed by id. The finder is asynchronous: openFinder() starts a listing through the
 * catalogue callback, and the tests wait until finding() turns false before they read the new
 * snapshot.
 */
#include "inspector/AudioEffectRackState.h"

#include "EffectSlotFixtures.h"
#include "RecordedValue.h"

#include "base/UuidSource.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <future>
#include <memory>

namespace {

// The number goes into the id and the sub type, so a slot filled in at a known position can be
// told from its neighbours by either.
AudioPluginSlot slotNamed(const QString& name, int number)
{
    AudioPluginSlot slot;
    slot.id = uid(number);
    slot.name = name;
    slot.componentType = AudioPluginSlot::effectComponentType;
    slot.componentSubType = quint32(number);
    slot.componentManufacturer = 7;
    return slot;
}

// The maker code is 9 here but 7 in slotNamed(), so a slot that ends up with 9 took its codes from
// the picked descriptor and not from a slot already in the list.
AudioPluginDescriptor effect(const QString& name, const QString& maker, quint32 subType)
{
    return {name, maker, QStringLiteral("1.0"), AudioPluginSlot::effectComponentType, subType, 9};
}

// A stage held here and every write that reached it.
struct Stage : RecordedValue<VideoAudioEffects> {
    // Changes the held value directly and not through the binding, so filling adds nothing to the
    // write log. Refilling replaces the whole list, including slots a test has added, and gives
    // "Slot 1" the same id again.
    void fill(int count)
    {
        value.plugins.clear();
        for (int i = 0; i < count; ++i)
            value.plugins.append(slotNamed(QStringLiteral("Slot %1").arg(i + 1), i + 1));
    }

    // Names in stored order, which lets a test compare the order of the whole chain in one step.
    QStringList names() const
    {
        QStringList list;
        for (const AudioPluginSlot& slot : value.plugins)
            list << slot.name;
        return list;
    }
};

// Opens the finder and waits for its snapshot.
void openAndWait(AudioEffectRackState& rack)
{
    // finding() is already true when openFinder() returns, so the wait below cannot end on the
    // idle state from before the opening. A failed ASSERT leaves only this helper; the calling
    // test goes on with its next line.
    rack.openFinder();
    ASSERT_TRUE(waitUntil([&] { return !rack.finding(); }));
}

} // namespace

TEST(AudioEffectRackState, TitleAndTheAddMenuUpToFifteenSlots)
{
    Stage stage;
    AudioEffectRackState full(stage.binding());
    AudioEffectRackState compact(stage.binding(), true);
    EXPECT_EQ(full.title(), QStringLiteral("AUDIO FX"));
    EXPECT_EQ(compact.title(), QStringLiteral("INSERTS"));
    EXPECT_FALSE(full.expanded());
    EXPECT_FALSE(full.filtersOpen());
    EXPECT_FALSE(full.pluginPicker());
    EXPECT_TRUE(full.available().isEmpty());
    EXPECT_TRUE(full.search().isEmpty());

    // The accessible name counts the slot that would come next, count + 1, and does so even when
    // the menu is hidden: 16 slots give "slot 17". The limit shows between 15, where one more slot
    // fits, and 16.
    const struct {
        int count;
        bool shown;
        const char* name;
    } cases[] = {{0, true, "Add audio effect, slot 1"},
                 {2, true, "Add audio effect, slot 3"},
                 {15, true, "Add audio effect, slot 16"},
                 {16, false, "Add audio effect, slot 17"}};
    // One rack serves all the cases: it has to follow the stage through its binding, since a count
    // taken at construction would stay at 0.
    for (const auto& c : cases) {
        stage.fill(c.count);
        EXPECT_EQ(full.showsAddMenu(), c.shown) << c.count;
        EXPECT_EQ(full.addAccessibleName(), QLatin1String(c.name)) << c.count;
    }
}

TEST(AudioEffectRackState, FilterPresetsWriteFourTimesThenOpenTheCleanupPanel)
{
    Stage stage;
    stage.value.enabled = false;
    stage.value.filtersEnabled = false;
    AudioEffectRackState rack(stage.binding());
    rack.voiceCleanup();
    // Each write carries the whole value with one more field changed: the filter switch, the high
    // pass at 80 with the low pass still 20000, the low pass at 16000 with the effects still off,
    // and last the main switch. Each step has to build on the one before it, or a later write
    // would undo an earlier one.
    ASSERT_EQ(stage.writes.size(), 4);
    EXPECT_TRUE(stage.writes[0].filtersEnabled);
    EXPECT_EQ(stage.writes[0].highPassHz, 0);
    EXPECT_EQ(stage.writes[1].highPassHz, 80);
    EXPECT_EQ(stage.writes[1].lowPassHz, 20000);
    EXPECT_EQ(stage.writes[2].lowPassHz, 16000);
    EXPECT_FALSE(stage.writes[2].enabled);
    EXPECT_TRUE(stage.writes[3].enabled);
    EXPECT_TRUE(rack.filtersOpen());

    stage.writes.clear();
    rack.telephone();
    // Both switches are already on from the first preset, yet there are four writes again: a
    // preset does not leave out a field that already has the wanted value.
    ASSERT_EQ(stage.writes.size(), 4);
    EXPECT_EQ(stage.value.highPassHz, 300);
    EXPECT_EQ(stage.value.lowPassHz, 3400);
    EXPECT_TRUE(stage.value.filtersEnabled);
    EXPECT_TRUE(stage.value.enabled);
}

TEST(AudioEffectRackState, TheChipFollowsTheCutOffsWhateverTheSwitchSaysAndRemoveCleanupKeepsIt)
{
    // The chip shows when the high pass is above 0 or the low pass is below 20000, so 19999 is
    // enough. The first and last cases have the neutral cut-offs with the switch on and off, and
    // neither shows it.
    const struct {
        double highPass;
        double lowPass;
        bool filtersEnabled;
        bool shown;
    } cases[] = {{0, 20000, true, false}, {120, 20000, false, true}, {0, 19999, true, true}, {0, 20000, false, false}};
    for (const auto& c : cases) {
        Stage stage;
        stage.value.highPassHz = c.highPass;
        stage.value.lowPassHz = c.lowPass;
        stage.value.filtersEnabled = c.filtersEnabled;
        AudioEffectRackState rack(stage.binding());
        EXPECT_EQ(rack.cleanupShown(), c.shown) << c.highPass << " " << c.lowPass;
    }

    Stage stage;
    stage.value.filtersEnabled = false;
    stage.value.highPassHz = 120;
    stage.value.lowPassHz = 9000;
    AudioEffectRackState rack(stage.binding());
    // The panel is opened first so that finding it closed after removeCleanup() means something.
    rack.openCleanup();
    EXPECT_TRUE(rack.filtersOpen());
    rack.removeCleanup();
    // Two writes, high pass first: the first still carries the low pass of 9000, the second sets
    // it to 20000. The filter switch started off and has to stay off, since the chip goes by the
    // cut-offs alone.
    ASSERT_EQ(stage.writes.size(), 2);
    EXPECT_EQ(stage.writes[0].highPassHz, 0);
    EXPECT_EQ(stage.writes[0].lowPassHz, 9000);
    EXPECT_EQ(stage.writes[1].lowPassHz, 20000);
    EXPECT_FALSE(stage.value.filtersEnabled);
    EXPECT_FALSE(rack.filtersOpen());
    EXPECT_FALSE(rack.cleanupShown());
}

TEST(AudioEffectRackState, SlotBindingReadsAPlaceholderOnceTheSlotIsGoneAndDropsItsWrites)
{
    Stage stage;
    stage.fill(2);
    stage.value.plugins.append(stage.value.plugins[0]); // a repeated id: the first one counts
    // The two slots share an id, so only the name tells which of them a lookup returned.
    stage.value.plugins[2].name = QStringLiteral("Copy");
    AudioEffectRackState rack(stage.binding());
    const QUuid first = stage.value.plugins[0].id;
    // The binding holds on to the id and not to a position or a copy of the slot. That is why the
    // same binding can be read and written again below, after the slot has been removed.
    const EditorBinding<AudioPluginSlot> binding = rack.plugin(first);
    EXPECT_EQ(binding.value().name, QStringLiteral("Slot 1"));
    AudioPluginSlot changed = binding.value();
    changed.enabled = false;
    binding.setValue(changed);
    ASSERT_EQ(stage.writes.size(), 1);
    EXPECT_FALSE(stage.value.plugins[0].enabled);
    EXPECT_TRUE(stage.value.plugins[2].enabled);

    rack.remove(first);
    // A single write takes out both slots with this id. Reads and edits stop at the first match,
    // but a removal that did the same would leave "Copy" behind, and the binding would then find
    // that one instead of the placeholder.
    ASSERT_EQ(stage.writes.size(), 2);
    EXPECT_EQ(stage.names(), QStringList{QStringLiteral("Slot 2")});
    const AudioPluginSlot placeholder = binding.value();
    // The placeholder keeps the id that was asked for; its codes are zero and it is switched off,
    // so it names no component.
    EXPECT_EQ(placeholder.id, first);
    EXPECT_EQ(placeholder.name, QStringLiteral("Removed effect"));
    EXPECT_EQ(placeholder.componentType, 0u);
    EXPECT_EQ(placeholder.componentSubType, 0u);
    EXPECT_EQ(placeholder.componentManufacturer, 0u);
    EXPECT_FALSE(placeholder.enabled);
    EXPECT_TRUE(placeholder.parameterValues.isEmpty());
    EXPECT_FALSE(placeholder.factoryPreset);
    binding.setValue(changed);
    EXPECT_EQ(stage.writes.size(), 2) << "a write to a removed slot is dropped";
}

TEST(AudioEffectRackState, MovesSwapNeighboursAndStopAtTheEnds)
{
    const struct {
        // Index of the slot to move in a freshly filled list of three; -1 stands for an id that no
        // slot has.
        int slot;
        int step;
        QStringList order;
        // A move that cannot happen writes nothing, not even the unchanged list: slot 0 by -1
        // would land before the start, slot 2 by +1 at index 3, past the end.
        int writes;
    } cases[] = {
        {0, -1, {"Slot 1", "Slot 2", "Slot 3"}, 0},
        {2, +1, {"Slot 1", "Slot 2", "Slot 3"}, 0},
        {1, -1, {"Slot 2", "Slot 1", "Slot 3"}, 1},
        {1, +1, {"Slot 1", "Slot 3", "Slot 2"}, 1},
        {-1, +1, {"Slot 1", "Slot 2", "Slot 3"}, 0},
    };
    for (const auto& c : cases) {
        Stage stage;
        stage.fill(3);
        AudioEffectRackState rack(stage.binding());
        rack.move(c.slot < 0 ? QUuid::createUuid() : stage.value.plugins[c.slot].id, c.step);
        EXPECT_EQ(stage.names(), c.order) << c.slot << " by " << c.step;
        EXPECT_EQ(stage.writes.size(), c.writes) << c.slot << " by " << c.step;
    }
}

TEST(AudioEffectRackState, OneSlotPanelAtATimeAndItsFlagClosesOnlyItself)
{
    Stage stage;
    stage.fill(2);
    AudioEffectRackState rack(stage.binding());
    const QUuid a = stage.value.plugins[0].id;
    const QUuid b = stage.value.plugins[1].id;
    QSignalSpy changes(&rack, &AudioEffectRackState::changed);
    rack.toggle(a);
    EXPECT_EQ(rack.expanded(), a);
    EXPECT_TRUE(rack.slotPanel(a).value());
    // slotPanel() gives a yes/no view of the one expanded id, so opening one slot makes the flag
    // of any other read false without a write to it.
    EXPECT_FALSE(rack.slotPanel(b).value());
    rack.slotPanel(b).setValue(true);
    EXPECT_EQ(rack.expanded(), a) << "true does nothing";
    rack.toggle(b);
    EXPECT_EQ(rack.expanded(), b);
    rack.slotPanel(a).setValue(false);
    EXPECT_EQ(rack.expanded(), b) << "a closed panel of another slot leaves the open one";
    rack.slotPanel(b).setValue(false);
    EXPECT_FALSE(rack.expanded());
    // Three signals for five calls: the two toggles and the closing of b. Setting true on b and
    // false on a changed nothing and stayed silent.
    EXPECT_EQ(changes.size(), 3);

    // Removing the open slot keeps its id until another one opens.
    rack.toggle(a);
    rack.remove(a);
    EXPECT_EQ(rack.expanded(), a);
    // The one write is the removal. Opening and closing panels does not reach the stage.
    EXPECT_TRUE(stage.writes.size() == 1);
}

TEST(AudioEffectRackState, TheFinderListsASnapshotFilteredByNameOrMakerAsTyped)
{
    Stage stage;
    AudioEffectRackState rack(stage.binding());
    QList<AudioPluginDescriptor> installed{effect(QStringLiteral("Graphic EQ"), QStringLiteral("Studio"), 1),
                                           effect(QStringLiteral("Plate"), QStringLiteral("Equinox Audio"), 2),
                                           effect(QStringLiteral("Delay"), QStringLiteral("Tape Works"), 3)};
    int discoveries = 0;
    // The closure refers to the list itself, so a change to it reaches the rack with the next
    // opening. Change the list only while no listing runs, because the catalogue is called away
    // from the test's own thread.
    rack.setCatalogue([&] {
        ++discoveries;
        return installed;
    });
    openAndWait(rack);
    EXPECT_EQ(discoveries, 1);
    EXPECT_TRUE(rack.pluginPicker());
    EXPECT_EQ(rack.listed(), installed);

    const auto names = [&] {
        QStringList list;
        for (const AudioPluginDescriptor& descriptor : rack.listed())
            list << descriptor.name;
        return list;
    };
    // The search ignores case, is not trimmed, and looks at name and maker separately. "eq" finds
    // "Graphic EQ" by name and "Plate" through its maker "Equinox Audio". "eq " finds nothing,
    // although name and maker joined as "Graphic EQ Studio" would contain it, while " eq" matches
    // inside "Graphic EQ".
    const struct {
        const char* search;
        QStringList names;
    } cases[] = {{"eq", {"Graphic EQ", "Plate"}},
                 {"EQUI", {"Plate"}},
                 {"works", {"Delay"}},
                 {"eq ", {}},
                 {" eq", {"Graphic EQ"}},
                 {"zz", {}}};
    for (const auto& c : cases) {
        rack.setSearch(QLatin1String(c.search));
        EXPECT_EQ(names(), c.names) << c.search;
    }

    // The snapshot stays until the finder is opened again; the search lives on.
    installed.removeFirst();
    // available() ignores the search, which is still "zz" and lists nothing, so the 3 is the size
    // of the old snapshot and the 2 below that of the new one.
    EXPECT_EQ(rack.available().size(), 3);
    rack.setPluginPicker(false);
    openAndWait(rack);
    EXPECT_EQ(rack.available().size(), 2);
    EXPECT_EQ(rack.search(), QStringLiteral("zz"));
}

TEST(AudioEffectRackState, TheSnapshotCarriesTheSentencesOfUnreadablePlugIns)
{
    Stage stage;
    AudioEffectRackState rack(stage.binding());
    const QStringList sentences{QStringLiteral("The plug-in bundle \u201c/lv2/broken.lv2\u201d could not be read.")};
    rack.setCatalogue([] { return QList<AudioPluginDescriptor>{effect(QStringLiteral("Plate"), QStringLiteral("Equinox Audio"), 2)}; });
    // Set after the catalogue, and the order counts: as the second half shows, a setCatalogue()
    // that follows leaves the rack without sentences.
    rack.setUnreadable([&] { return sentences; });
    openAndWait(rack);
    EXPECT_EQ(rack.available().size(), 1);
    EXPECT_EQ(rack.unreadable(), sentences);

    // A new snapshot starts without the old sentences; a catalogue set alone brings none.
    rack.setCatalogue([] { return QList<AudioPluginDescriptor>{}; });
    rack.openFinder();
    // Checked before the wait, because the old sentences have to go when the finder opens and not
    // only when the next snapshot arrives.
    EXPECT_TRUE(rack.unreadable().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !rack.finding(); }));
    EXPECT_TRUE(rack.unreadable().isEmpty());
}

TEST(AudioEffectRackState, AddingFromTheFinderAppendsSwitchesOnOpensTheSlotAndClosesTheFinder)
{
    SequentialUuidSource uuids;
    Stage stage;
    stage.value.enabled = false;
    stage.fill(1);
    AudioEffectRackState rack(stage.binding());
    // A counting source makes the id of the first added slot predictable: it ends in 1.
    rack.setUuidSource(uuids);
    rack.setCatalogue([] { return QList<AudioPluginDescriptor>{}; });
    openAndWait(rack);
    ASSERT_TRUE(rack.add(effect(QStringLiteral("Graphic EQ"), QStringLiteral("Studio"), 42)));
    // The slot is appended while the effects are still off, and a second write switches them on.
    // Anyone watching the binding sees both states.
    ASSERT_EQ(stage.writes.size(), 2);
    EXPECT_FALSE(stage.writes[0].enabled);
    EXPECT_EQ(stage.writes[0].plugins.size(), 2);
    EXPECT_TRUE(stage.writes[1].enabled);
    const AudioPluginSlot added = stage.value.plugins.last();
    EXPECT_EQ(added.id, QUuid(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(added.name, QStringLiteral("Graphic EQ"));
    EXPECT_EQ(added.componentSubType, 42u);
    EXPECT_EQ(added.componentManufacturer, 9u);
    EXPECT_TRUE(added.enabled);
    EXPECT_TRUE(added.parameterValues.isEmpty());
    EXPECT_FALSE(added.factoryPreset);
    EXPECT_EQ(rack.expanded(), added.id);
    EXPECT_FALSE(rack.pluginPicker());

    // Up to 16 slots: a pick into 15 adds, one into 16 changes nothing.
    stage.fill(15);
    stage.writes.clear();
    openAndWait(rack);
    EXPECT_TRUE(rack.add(effect(QStringLiteral("Plate"), QStringLiteral("Equinox Audio"), 2)));
    EXPECT_EQ(stage.value.plugins.size(), 16);
    // The pick into 15 closed the finder, so it is opened again; only then can the refused pick
    // below show that it leaves the finder open.
    openAndWait(rack);
    stage.writes.clear();
    // The refused pick has to keep this id, the one the sixteenth slot opened with, and return
    // false before it writes anything.
    const std::optional<QUuid> open = rack.expanded();
    EXPECT_FALSE(rack.add(effect(QStringLiteral("Delay"), QStringLiteral("Tape Works"), 3)));
    EXPECT_TRUE(stage.writes.isEmpty());
    EXPECT_EQ(rack.expanded(), open);
    EXPECT_TRUE(rack.pluginPicker());
}

TEST(AudioEffectRackState, TheFinderOpensAtOnceAndOnlyItsLatestSnapshotCounts)
{
    Stage stage;
    // Held by pointer so that the test can destroy the rack in the middle of a listing.
    auto rack = std::make_unique<AudioEffectRackState>(stage.binding());
    // Each listing waits for its own answer.
    std::array<std::promise<QList<AudioPluginDescriptor>>, 3> answers;
    // Shared futures can be copied into the catalogue's closure and read from a const call, which
    // plain futures do not allow.
    std::array<std::shared_future<QList<AudioPluginDescriptor>>, 3> given;
    for (size_t i = 0; i < answers.size(); ++i)
        given[i] = answers[i].get_future().share();
    // Goes up on the listing's thread just before that listing blocks on its answer. Once the test
    // sees the count at k, listing k has taken answer k - 1, which ties each opening to a known
    // promise.
    auto calls = std::make_shared<std::atomic<int>>(0);
    rack->setCatalogue([given, calls] { return given[size_t((*calls)++)].get(); });
    const QList<AudioPluginDescriptor> first{effect(QStringLiteral("Plate"), QStringLiteral("Equinox Audio"), 2)};
    const QList<AudioPluginDescriptor> second{effect(QStringLiteral("Delay"), QStringLiteral("Tape Works"), 3)};

    QSignalSpy changes(rack.get(), &AudioEffectRackState::changed);
    rack->openFinder();
    EXPECT_TRUE(rack->pluginPicker());
    EXPECT_TRUE(rack->finding());
    EXPECT_TRUE(rack->available().isEmpty());
    EXPECT_FALSE(changes.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return *calls == 1; }));

    // Opened again before the first answer: the first one, arriving last, is dropped.
    rack->setPluginPicker(false);
    rack->openFinder();
    // Both listings are now under way and blocked. Answering the second one first makes the order
    // of arrival the reverse of the order of opening.
    ASSERT_TRUE(waitUntil([&] { return *calls == 2; }));
    answers[1].set_value(second);
    ASSERT_TRUE(waitUntil([&] { return !rack->finding(); }));
    EXPECT_EQ(rack->available(), second);
    // Cleared so that any signal counted from here on comes from the late first answer.
    changes.clear();
    answers[0].set_value(first);
    // Two steps, in this order: the listing has to finish on its pool thread, and then the event
    // loop has to deliver whatever it queued. Without both, the checks below could pass before the
    // late answer had a chance to do harm.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(rack->available(), second);
    EXPECT_TRUE(changes.isEmpty());

    // A rack that goes while its listing runs is left alone by the answer.
    rack->openFinder();
    ASSERT_TRUE(waitUntil([&] { return *calls == 3; }));
    rack.reset();
    // The promise has to be answered even with the rack gone, or waitForDone() would wait for a
    // listing that never ends. No expectation follows; the test passes by getting through the
    // delivery without touching the destroyed rack.
    answers[2].set_value(first);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}
