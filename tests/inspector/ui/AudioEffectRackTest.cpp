/*
 * Drives the audio effect rack and its plug-in controls with synthetic clicks and key presses,
 * then checks both what the widgets show and what was written to the bound value. The rack tests
 * bind to a Stage, which keeps the current value and a history of writes, and mostly run with a
 * stub in place of plug-in inspection. The fixture tests further down bind the controls straight
 * to a slot and read real test plug-ins through a worker. Writes show up as soon as an event
 * returns, while readings and deletions finish on later turns of the event loop, so the tests wait
 * or settle before they look at those.
 */
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/AudioPluginControls.h"
#include "inspector/ui/AudioPluginFinder.h"
#include "inspector/ui/EditorPanel.h"
#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/EffectSlotHeader.h"
#include "inspector/ui/EmptyEffectSlot.h"

#include "../../audio/AudioJobEnvironment.h"
#include "../EffectSlotFixtures.h"
#include "../RecordedValue.h"
#include "EffectRackTestSupport.h"
#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace {

// Starts from the "gain" test slot and replaces only the identity and the switch, so the component
// numbers stay those of the gain plug-in. Panels are looked up by id, so slots on the same stage
// need different numbers.
AudioPluginSlot slotNamed(const QString& name, int number, bool enabled = true)
{
    AudioPluginSlot slot = AudioJobs::testSlot("gain");
    slot.id = uid(number);
    slot.name = name;
    slot.enabled = enabled;
    return slot;
}

// A stage held here and every write that reached it.
struct Stage : RecordedValue<VideoAudioEffects> {
    // Slot names in stage order, so one comparison covers a move or a removal.
    QStringList names() const
    {
        QStringList list;
        for (const AudioPluginSlot& slot : value.plugins)
            list << slot.name;
        return list;
    }
};

// An inspector-wide column holding the rack, as the pages place it.
struct Host : RackColumn {
    // The rack is bound to the stage by reference: its writes land there, and a direct change to
    // stage.value appears after refresh(). Declare the Stage before the Host so that it is
    // destroyed after it.
    Host(Stage& stage, bool compact = false)
    {
        rack = new AudioEffectRack(stage.binding(), compact, window.get());
        // Answers at once with nothing but the slot's name. No worker is started, so the rack
        // tests depend on no plug-in, and the stop token can be ignored because there is nothing
        // to interrupt.
        rack->setInspect([](const AudioPluginSlot& slot, std::stop_token) {
            AudioPluginInspection inspection;
            inspection.name = slot.name;
            return inspection;
        });
        place(rack, compact ? 180 : 320, 420);
    }

    // Not owned here: the window is the rack's parent and deletes it.
    AudioEffectRack* rack = nullptr;
};

// Opens the add menu with a click and clicks the entry titled `text`.
void chooseToAdd(AudioEffectRack& rack, const QString& text)
{
    // Set by the timer callback below and checked right after the click. It stays false if no
    // popup opened or if the popup is not the rack's add menu.
    bool seen = false;
    // Has to be queued before the click. The callback must run while the click is still being
    // handled, with the menu open, because nothing after the click could reach the menu until it
    // closes.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = menu == rack.addMenu();
        // Clicks at the entry's place in the menu instead of triggering the action, so the menu's
        // own mouse handling is part of the test.
        for (QAction* action : menu->actions())
            if (action->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // A chosen entry closes the menu by itself. If no entry has this text the menu is still
        // open, and Escape closes it so that the click can return instead of hanging the test.
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(rack.addButton(), Qt::LeftButton);
    EXPECT_TRUE(seen) << "the click opened the add menu";
    // Lets the rack act on whatever the choice queued before the caller checks the result.
    QApplication::processEvents();
}

// Deferred deletions (rows and controls leave on the next turn), queued flags and readings that
// were stopped, which end on the GUI thread.
void settle()
{
    // Comes first so that results the pool threads post are already queued when the loop below
    // delivers them. It waits without a limit, so a pool task that needs the GUI thread to finish
    // would hang here.
    QThreadPool::globalInstance()->waitForDone();
    // Several rounds, because handling one event can queue another deletion or update. Deferred
    // deletions are sent explicitly since processEvents() does not carry them out by itself.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace

// Runs the same stage through both layouts. The second slot is switched off and has a long name,
// which must reach its header uncut and cause no layout fault even in the narrow column.
TEST(AudioEffectRackView, FullAndCompactLayouts)
{
    for (const bool compact : {false, true}) {
        Stage stage;
        // A high pass above 0 is enough to make the cleanup chip appear; the low pass keeps its
        // default.
        stage.value.highPassHz = 120;
        stage.value.plugins = {slotNamed(QStringLiteral("Graphic EQ"), 1),
                               slotNamed(QStringLiteral("Plate Reverb with a long name"), 2, false)};
        Host host(stage, compact);
        AudioEffectRack& rack = *host.rack;
        EXPECT_EQ(rack.titleLabel()->text(), compact ? QStringLiteral("INSERTS") : QStringLiteral("AUDIO FX"));
        EXPECT_EQ(rack.masterSwitch()->accessibleName(), QStringLiteral("Enable audio effects"));
        // The switch has no visible text in either layout, so its accessible name is the only
        // label it carries.
        EXPECT_TRUE(rack.masterSwitch()->text().isEmpty());
        EXPECT_TRUE(rack.masterSwitch()->isChecked());
        EXPECT_TRUE(shows(rack.cleanupChip()));
        EXPECT_GE(rack.cleanupChip()->height(), AudioEffectRack::chipHeight);
        // The minimum height is checked exactly but the real height only as a lower bound, as the
        // layout may give a row more room.
        const int rowHeight = compact ? 28 : 44;
        ASSERT_EQ(rack.slotHeaders().size(), 2);
        for (QWidget* row : rack.slotRows()) {
            EXPECT_EQ(row->minimumHeight(), rowHeight);
            EXPECT_GE(row->height(), rowHeight);
        }
        EXPECT_EQ(rack.slotHeaders()[1]->fields().name, QStringLiteral("Plate Reverb with a long name"));
        EXPECT_EQ(rack.slotHeaders()[1]->fields().compact, compact);
        EXPECT_TRUE(shows(rack.addButton()));
        EXPECT_EQ(rack.addButton()->accessibleName(), QStringLiteral("Add audio effect, slot 3"));
        EXPECT_EQ(rack.addButton()->label(), QStringLiteral("Add audio effect"));
        EXPECT_EQ(rack.addButton()->number(), 3) << "one more than the slots";
        EXPECT_EQ(rack.addButton()->slotHeight(), rowHeight);
        EXPECT_GE(rack.addButton()->height(), rowHeight);
        EXPECT_EQ(layoutFaults(*host.window), QStringList());
        saveScreen(*host.window, compact ? QStringLiteral("compact") : QStringLiteral("full"));

        // One click has to give exactly one write. The stage is created anew for each layout, so
        // the count starts from zero both times.
        QTest::mouseClick(rack.masterSwitch(), Qt::LeftButton);
        ASSERT_EQ(stage.writes.size(), 1);
        EXPECT_FALSE(stage.value.enabled);
    }
}

// Checks both sides of the limit: fifteen slots still offer slot 16, and the sixteenth takes the
// add button away.
TEST(AudioEffectRackView, TheAddMenuStopsAtSixteenSlots)
{
    Stage stage;
    for (int i = 1; i <= 15; ++i)
        stage.value.plugins.append(slotNamed(QStringLiteral("Slot %1").arg(i), i));
    Host host(stage);
    EXPECT_TRUE(shows(host.rack->addButton()));
    EXPECT_EQ(host.rack->addButton()->accessibleName(), QStringLiteral("Add audio effect, slot 16"));
    // Changes the value behind the rack's back, so nothing updates until refresh() is called.
    stage.value.plugins.append(slotNamed(QStringLiteral("Slot 16"), 16));
    host.rack->refresh();
    EXPECT_FALSE(shows(host.rack->addButton()));
    EXPECT_EQ(host.rack->slotRows().size(), 16);
}

// Follows cleanup through its whole life on one stage: a preset turns it on and opens the panel, a
// second preset changes it, the panel is closed and reopened, and "Remove cleanup" ends it. Each
// part relies on the state left by the one before.
TEST(AudioEffectRackView, CleanupPresetsTheChipAndItsPanel)
{
    Stage stage;
    stage.value.enabled = false;
    stage.value.filtersEnabled = false;
    Host host(stage);
    AudioEffectRack& rack = *host.rack;
    EXPECT_FALSE(shows(rack.cleanupChip()));
    EXPECT_EQ(rack.addMenu()->actions().size(), 4);
    chooseToAdd(rack, QStringLiteral("Voice cleanup"));
    // One write for each field that the preset sets: the filter switch, the high pass, the low
    // pass and the master switch.
    ASSERT_EQ(stage.writes.size(), 4);
    EXPECT_TRUE(stage.value.filtersEnabled);
    EXPECT_EQ(stage.value.highPassHz, 80);
    EXPECT_EQ(stage.value.lowPassHz, 16000);
    EXPECT_TRUE(stage.value.enabled);
    EXPECT_TRUE(shows(rack.cleanupChip()));
    EXPECT_TRUE(rack.masterSwitch()->isChecked());
    ASSERT_TRUE(rack.cleanupPanel()->isShown());
    // This pointer is used again after the panel has been closed and reopened, so the panel has to
    // keep the same window throughout.
    QWidget* panel = rack.cleanupPanel()->window();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Audio cleanup"));

    auto* enable = panel->findChild<QCheckBox*>();
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->text(), QStringLiteral("Enable cleanup"));
    EXPECT_TRUE(enable->isChecked());
    DoubleSlider* rumble = named<DoubleSlider>(*panel, QStringLiteral("Remove low rumble (Hz)"));
    DoubleSlider* soften = named<DoubleSlider>(*panel, QStringLiteral("Soften high frequencies (Hz)"));
    ASSERT_TRUE(rumble && soften);
    EXPECT_EQ(rumble->minimumValue(), 0);
    EXPECT_EQ(rumble->maximumValue(), 1000);
    // The number field goes by the slider's name with " value" added, which is how the two are
    // told apart in the lookup.
    EXPECT_EQ(named<NumberField>(*panel, QStringLiteral("Remove low rumble (Hz) value"))->value(), 80);
    EXPECT_EQ(soften->minimumValue(), 1000);
    EXPECT_EQ(soften->maximumValue(), 20000);
    EXPECT_EQ(named<NumberField>(*panel, QStringLiteral("Soften high frequencies (Hz) value"))->value(), 16000);
    saveScreen(*panel, QStringLiteral("panel"));

    chooseToAdd(rack, QStringLiteral("Telephone"));
    EXPECT_EQ(stage.value.highPassHz, 300);
    EXPECT_EQ(stage.value.lowPassHz, 3400);
    // The panel was open during the second preset, so its fields must follow a write that did not
    // come from them.
    EXPECT_EQ(named<NumberField>(*panel, QStringLiteral("Remove low rumble (Hz) value"))->value(), 300);

    // The switch off leaves the chip: it follows the cut-offs.
    enable->setFocus();
    QTest::keyClick(enable, Qt::Key_Space);
    EXPECT_FALSE(stage.value.filtersEnabled);
    EXPECT_TRUE(shows(rack.cleanupChip()));

    // Closing the panel, then the chip opens it again.
    rack.state()->setFiltersOpen(false);
    EXPECT_FALSE(rack.cleanupPanel()->isShown());
    QTest::mouseClick(rack.cleanupChip(), Qt::LeftButton);
    EXPECT_TRUE(rack.state()->filtersOpen());
    EXPECT_TRUE(rack.cleanupPanel()->isShown());

    // Clears the history so that the next count covers the removal alone.
    stage.writes.clear();
    QTest::mouseClick(buttonNamed(*panel, QStringLiteral("Remove cleanup")), Qt::LeftButton);
    // The two writes are the cut-offs, back to 0 and 20000, the values at which the chip hides.
    // The filter switch reads false below because the Space key turned it off earlier, not because
    // of the removal.
    ASSERT_EQ(stage.writes.size(), 2);
    EXPECT_EQ(stage.value.highPassHz, 0);
    EXPECT_EQ(stage.value.lowPassHz, 20000);
    EXPECT_FALSE(stage.value.filtersEnabled);
    EXPECT_FALSE(rack.state()->filtersOpen());
    EXPECT_FALSE(rack.cleanupPanel()->isShown());
    EXPECT_FALSE(shows(rack.cleanupChip()));
}

// Starts with the filters on, unlike the test above, which makes it visible that removal leaves
// both switches alone.
TEST(AudioEffectRackView, RemoveCleanupHidesTheChipWhileTheFiltersStayOn)
{
    Stage stage;
    stage.value.filtersEnabled = true;
    stage.value.highPassHz = 80;
    stage.value.lowPassHz = 16000;
    Host host(stage);
    AudioEffectRack& rack = *host.rack;
    ASSERT_TRUE(shows(rack.cleanupChip()));
    QTest::mouseClick(rack.cleanupChip(), Qt::LeftButton);
    ASSERT_TRUE(rack.cleanupPanel()->isShown());
    QTest::mouseClick(buttonNamed(*rack.cleanupPanel()->window(), QStringLiteral("Remove cleanup")), Qt::LeftButton);
    ASSERT_EQ(stage.writes.size(), 2);
    // Each entry in the history is the whole value as it stood after that write, so the first one
    // holds the new high pass next to the old low pass.
    EXPECT_EQ(stage.writes[0].highPassHz, 0);
    EXPECT_EQ(stage.writes[0].lowPassHz, 16000) << "one field per write";
    EXPECT_EQ(stage.value.lowPassHz, 20000);
    EXPECT_TRUE(stage.value.filtersEnabled) << "the switch keeps its value";
    EXPECT_TRUE(stage.value.enabled);
    EXPECT_FALSE(rack.cleanupPanel()->isShown());
    EXPECT_FALSE(shows(rack.cleanupChip()));

    // "Telephone" on a switched-off stage turns it on, its filters too.
    stage.value.enabled = false;
    stage.value.filtersEnabled = false;
    // The two switches were changed directly on the stage, so the rack has to be told to read them
    // again.
    rack.refresh();
    stage.writes.clear();
    chooseToAdd(rack, QStringLiteral("Telephone"));
    // The order matters as well as the count: filters, high pass, low pass, then the master
    // switch. The third write still has the master switch off, so the effects come on only once
    // the preset is complete.
    ASSERT_EQ(stage.writes.size(), 4);
    EXPECT_TRUE(stage.writes[0].filtersEnabled);
    EXPECT_EQ(stage.writes[1].highPassHz, 300);
    EXPECT_EQ(stage.writes[2].lowPassHz, 3400);
    EXPECT_FALSE(stage.writes[2].enabled);
    EXPECT_TRUE(stage.writes[3].enabled);
    EXPECT_TRUE(rack.state()->filtersOpen());
    EXPECT_TRUE(shows(rack.cleanupChip()));
}

// Works on three slots because that gives a first, a middle and a last row, which differ in the
// moves they allow.
TEST(AudioEffectRackView, SlotRowsSwitchOpenMoveAndRemove)
{
    Stage stage;
    stage.value.plugins = {slotNamed(QStringLiteral("Graphic EQ"), 1), slotNamed(QStringLiteral("Plate"), 2),
                           slotNamed(QStringLiteral("Delay"), 3)};
    Host host(stage);
    AudioEffectRack& rack = *host.rack;
    QList<EffectSlotHeader*> headers = rack.slotHeaders();
    ASSERT_EQ(headers.size(), 3);
    EXPECT_FALSE(headers[0]->moveUpAction()->isEnabled());
    EXPECT_TRUE(headers[0]->moveDownAction()->isEnabled());
    EXPECT_FALSE(headers[2]->moveDownAction()->isEnabled());

    QTest::mouseClick(headers[0]->switchButton(), Qt::LeftButton);
    EXPECT_FALSE(stage.value.plugins[0].enabled);
    EXPECT_EQ(stage.writes.size(), 1);

    // The name opens the slot's panel, titled with its name; another name opens its own instead.
    const QUuid plate = stage.value.plugins[1].id;
    const QUuid delay = stage.value.plugins[2].id;
    QTest::mouseClick(headers[1]->nameButton(), Qt::LeftButton);
    EXPECT_EQ(rack.state()->expanded(), plate);
    EditorPanel* platePanel = rack.slotPanel(plate);
    ASSERT_TRUE(platePanel && platePanel->isShown());
    EXPECT_EQ(platePanel->window()->windowTitle(), QStringLiteral("Plate"));
    EXPECT_EQ(platePanel->size(), QSize(380, 500));
    EXPECT_TRUE(headers[1]->fields().expanded);
    ASSERT_NE(platePanel->window()->findChild<AudioPluginControls*>(), nullptr);
    QTest::mouseClick(headers[2]->nameButton(), Qt::LeftButton);
    // One slot is open at a time. The closed panel object stays in place as long as its slot does,
    // which is why this pointer can still be used here and on reopening.
    EXPECT_FALSE(platePanel->isShown());
    EXPECT_TRUE(rack.slotPanel(delay)->isShown());

    // Reopening gives fresh controls.
    QTest::mouseClick(headers[1]->nameButton(), Qt::LeftButton);
    // Controls replaced on reopening are deleted on a later turn. Without settling, the search
    // below could still find the old set beside the new one.
    settle();
    const QList<AudioPluginControls*> controls = platePanel->window()->findChildren<AudioPluginControls*>();
    ASSERT_EQ(controls.size(), 1);
    // A count of zero shows that the reading state is new too, not carried over from the first
    // opening.
    EXPECT_EQ(controls[0]->state()->retry(), 0);

    chooseInMenu(*headers[1], headers[1]->moveUpAction());
    EXPECT_EQ(stage.names(), (QStringList{"Plate", "Graphic EQ", "Delay"}));
    // Headers are fetched again after the move, as the earlier list describes the rows in their
    // old order.
    headers = rack.slotHeaders();
    EXPECT_EQ(headers[0]->fields().name, QStringLiteral("Plate"));
    EXPECT_EQ(headers[0]->numberLabel()->text(), QStringLiteral("1"));
    EXPECT_FALSE(headers[0]->moveUpAction()->isEnabled());
    chooseInMenu(*headers[2], headers[2]->moveDownAction());
    EXPECT_EQ(stage.names(), (QStringList{"Plate", "Graphic EQ", "Delay"})) << "the last slot stays";
    saveScreen(*host.window, QStringLiteral("rows"));

    // Removing the open slot closes its panel; the rack still names it as open.
    chooseInMenu(*headers[0], headers[0]->removeAction());
    EXPECT_EQ(stage.names(), (QStringList{"Graphic EQ", "Delay"}));
    // The open slot is remembered by id, and removing the slot does not clear that id. Code that
    // uses expanded() must therefore cope with an id that matches no slot.
    EXPECT_EQ(rack.state()->expanded(), plate);
    settle();
    EXPECT_EQ(rack.slotPanel(plate), nullptr);
    EXPECT_EQ(rack.slotHeaders().size(), 2);
    // The old platePanel pointer is left alone, since the rack no longer has that panel. Searching
    // the top-level windows by title instead also catches a panel window left behind on screen.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == EditorPanel::windowName()) {
            EXPECT_FALSE(window->isVisible() && window->windowTitle() == QStringLiteral("Plate"));
        }
    }
    EXPECT_EQ(layoutFaults(*host.window), QStringList());
}

// Goes through the finder twice on one stage: first with three plug-ins, where the listing is held
// back, searched and clicked, then with an empty catalogue and a bundle that could not be read.
TEST(AudioEffectRackView, TheFinderFiltersAddsAndOpensTheNewSlot)
{
    Stage stage;
    stage.value.enabled = false;
    Host host(stage);
    AudioEffectRack& rack = *host.rack;
    // The catalogue function captures this list by reference, so clearing it later changes what
    // the next listing returns. It is changed only while no listing is running. The fifth field is
    // the one that ends up as the slot's componentSubType, 3 for "Plate".
    QList<AudioPluginDescriptor> installed{
        {QStringLiteral("Graphic EQ"), QStringLiteral("Studio Tools"), QStringLiteral("1.0"), 0x61756678, 1, 2},
        {QStringLiteral("Plate"), QStringLiteral("Equinox Audio"), QStringLiteral("1.0"), 0x61756678, 3, 4},
        {QStringLiteral("Delay"), QStringLiteral("Tape Works"), QStringLiteral("1.0"), 0x61756678, 5, 6}};
    // The first listing waits for a go: the finder opens with a progress line and fills later.
    std::promise<void> go;
    // Shared so that the lambda can hold a copy and wait on it more than once. After the go is
    // given, later listings pass straight through.
    std::shared_future<void> gone = go.get_future().share();
    // The listing has to run off the GUI thread: it blocks here until go.set_value(), which this
    // test calls only after checking the waiting state.
    rack.state()->setCatalogue([&, gone] {
        gone.wait();
        return installed;
    });
    chooseToAdd(rack, QStringLiteral("Audio plug-in…"));
    ASSERT_TRUE(rack.finderPanel()->isShown());
    QWidget* panel = rack.finderPanel()->window();
    ASSERT_NE(rack.finder(), nullptr);
    EXPECT_TRUE(shows(rack.finder()->progressNote()));
    EXPECT_FALSE(shows(rack.finder()->emptyNote())) << "nothing is known yet";
    EXPECT_EQ(rack.finder()->list()->model()->rowCount(), 0);
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("finding"));
    go.set_value();
    ASSERT_TRUE(waitUntil([&] { return !rack.state()->finding(); }));
    EXPECT_FALSE(shows(rack.finder()->progressNote()));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Audio effects"));
    EXPECT_EQ(rack.finderPanel()->size(), QSize(420, 520));
    AudioPluginFinder* finder = rack.finder();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->heading()->text(), QStringLiteral("Audio plug-ins on this computer"));
    // The content column: 370 × 390, 16 around, 12 between; rows of name over maker, 8 around.
    QWidget* content = finder->heading()->parentWidget();
    EXPECT_EQ(content->size(), QSize(370, 390));
    EXPECT_EQ(content->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(content->layout()->spacing(), 12);
    // The 3 is the gap between the two lines of text and the 16 is the 8 above plus the 8 below.
    // Text heights come from the font metrics because they differ between machines.
    EXPECT_EQ(finder->list()->sizeHintForRow(0),
              QFontMetrics(AppStyle::font(AppStyle::TextStyle::callout)).height() + 3 +
                  QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height() + 16);
    EXPECT_EQ(finder->searchField()->placeholderText(), QStringLiteral("Find an audio effect"));
    EXPECT_EQ(finder->list()->model()->rowCount(), 3);
    EXPECT_FALSE(shows(finder->emptyNote()));

    finder->searchField()->setFocus();
    QTest::keyClicks(finder->searchField(), QStringLiteral("eq"));
    EXPECT_EQ(rack.state()->search(), QStringLiteral("eq"));
    // The search ignores case and looks at the maker too: "eq" finds "Graphic EQ" by name and
    // "Plate" through "Equinox Audio", while "Delay" by "Tape Works" drops out.
    ASSERT_EQ(finder->shown().size(), 2);
    EXPECT_EQ(finder->shown()[1].name, QStringLiteral("Plate"));
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("finder"));

    // Adds to the text already there, giving "eqzz". The two Backspaces further down bring back
    // "eq" and its two rows.
    QTest::keyClicks(finder->searchField(), QStringLiteral("zz"));
    EXPECT_EQ(finder->list()->model()->rowCount(), 0);
    EXPECT_FALSE(shows(finder->emptyNote())) << "a search without matches shows no message";
    QTest::keyClick(finder->searchField(), Qt::Key_Backspace);
    QTest::keyClick(finder->searchField(), Qt::Key_Backspace);

    // Item views take mouse events on their viewport, and visualRect() is given in the viewport's
    // coordinates, so the two belong together.
    const QRect second = finder->list()->visualRect(finder->list()->model()->index(1, 0));
    QTest::mouseClick(finder->list()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(stage.value.plugins.size(), 1);
    const AudioPluginSlot added = stage.value.plugins[0];
    EXPECT_EQ(added.name, QStringLiteral("Plate"));
    EXPECT_EQ(added.componentSubType, 3u);
    // The stage began switched off; adding a plug-in turns it on.
    EXPECT_TRUE(stage.value.enabled);
    EXPECT_FALSE(rack.state()->pluginPicker());
    EXPECT_FALSE(rack.finderPanel()->isShown());
    EXPECT_EQ(rack.state()->expanded(), added.id);
    ASSERT_NE(rack.slotPanel(added.id), nullptr);
    EXPECT_TRUE(rack.slotPanel(added.id)->isShown());

    // "Done" closes; an empty catalogue says so, and names the bundles it could not read.
    installed.clear();
    const QString unreadable = QStringLiteral("The plug-in bundle \u201c/usr/lib/lv2/a-very-long-bundle-name-that-"
                                              "cannot-fit-on-one-line-of-the-finder.lv2\u201d could not be read. Its "
                                              "plug-ins are left out until it changes.");
    rack.state()->setUnreadable([unreadable] { return QStringList{unreadable}; });
    // Setting the source of unreadable bundles shows nothing by itself; the note appears after the
    // next listing.
    EXPECT_FALSE(shows(finder->unreadableNote()));
    chooseToAdd(rack, QStringLiteral("Audio plug-in…"));
    EXPECT_TRUE(rack.finderPanel()->isShown());
    ASSERT_TRUE(waitUntil([&] { return !rack.state()->finding(); }));
    EXPECT_EQ(finder->searchField()->text(), QStringLiteral("eq")) << "the search lives on";
    // The message depends on the catalogue being empty, not on the rows shown. With "eq" still in
    // the search field it appears here, while "eqzz" over three known plug-ins left it hidden.
    EXPECT_TRUE(shows(finder->emptyNote()));
    EXPECT_EQ(finder->emptyNote()->text(), QStringLiteral("No audio plug-in effects found."));
    EXPECT_TRUE(shows(finder->unreadableNote()));
    // The sentence keeps its start and its end, and only the path in the middle gives way to an
    // ellipsis. The tooltip holds the full text.
    EXPECT_TRUE(finder->unreadableNote()->text().startsWith(QStringLiteral("The plug-in bundle")));
    EXPECT_TRUE(finder->unreadableNote()->text().endsWith(QStringLiteral("could not be read. Its plug-ins are left out until it changes.")));
    EXPECT_TRUE(finder->unreadableNote()->text().contains(QChar(0x2026))) << "the folder shortened to fit";
    EXPECT_EQ(finder->unreadableNote()->toolTip(), unreadable);
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("empty"));
    QTest::mouseClick(finder->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(rack.state()->pluginPicker());
    EXPECT_FALSE(rack.finderPanel()->isShown());
}

// The controls over the real worker and the project's test plug-ins.
class AudioPluginControlsView : public AudioJobs::Environment {
protected:
    // The controls are bound to the caller's slot by reference and write into it, so the slot must
    // outlive the returned controls.
    std::unique_ptr<AudioPluginControls> show(AudioPluginSlot& slot)
    {
        auto controls = std::make_unique<AudioPluginControls>(EditorBinding<AudioPluginSlot>::to(slot));
        controls->resize(338, 300);
        controls->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controls.get()));
        return controls;
    }

    // Not loading is also true before the first reading has begun, so a result, either details or
    // an error, is required as well.
    static bool settled(const AudioPluginControls& controls)
    {
        return !controls.state()->loading() && (controls.state()->details() || controls.state()->error());
    }
};

TEST_F(AudioPluginControlsView, PresetsAndControlsOfTheGainWriteTheSlot)
{
    AudioPluginSlot slot = AudioJobs::testSlot("gain");
    const auto controls = show(slot);
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    ASSERT_NE(controls->presetPicker(), nullptr) << controls->state()->error().value_or(QString()).toStdString();
    EXPECT_FALSE(shows(controls->progress()));
    EXPECT_TRUE(shows(controls->presetPicker()));
    QComboBox* presets = controls->presetPicker();
    // "Default" comes first and stands for no factory preset, so the picker runs one ahead of the
    // stored number: choosing index 1 below stores preset 0.
    EXPECT_EQ(presets->count(), 3);
    EXPECT_EQ(presets->itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(presets->currentIndex(), 0);
    ASSERT_EQ(controls->parameterControls().size(), 2);
    auto* gain = qobject_cast<EffectSlider*>(controls->parameterControls()[0]);
    auto* mode = qobject_cast<QComboBox*>(controls->parameterControls()[1]);
    ASSERT_TRUE(gain && mode);
    EXPECT_EQ(gain->label()->toolTip(), QStringLiteral("Gain"));
    EXPECT_EQ(mode->itemText(2), QStringLiteral("Mute"));
    EXPECT_EQ(layoutFaults(*controls), QStringList());
    saveScreen(*controls, QStringLiteral("gain"));

    // A value choice is stored and reads nothing.
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    // Values are stored under the parameter's number as text, here "5" for the mode. One step down
    // from the first option gives 1.
    EXPECT_EQ(slot.parameterValues.value(QStringLiteral("5")), 1.0f);
    // Gives a queued reading the chance to start; without this turn the check below would pass
    // even if one had been requested.
    QApplication::processEvents();
    EXPECT_FALSE(controls->state()->loading());

    // "Boost": read again, showing its gain.
    presets->setFocus();
    QTest::keyClick(presets, Qt::Key_Down);
    EXPECT_EQ(slot.factoryPreset, 0);
    // Choosing a preset drops the stored values, including the mode set just above, so that they
    // do not cover the preset's own.
    EXPECT_TRUE(slot.parameterValues.isEmpty());
    // Waits for the new reading to begin first. Otherwise settled() could be satisfied by the
    // result of the previous reading.
    ASSERT_TRUE(waitUntil([&] { return controls->state()->loading(); }));
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    // Looked up again because a reading can replace the widgets. value(0) gives null for an empty
    // list, which the assertion then reports.
    gain = qobject_cast<EffectSlider*>(controls->parameterControls().value(0));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->field()->value(), 6);
    EXPECT_EQ(controls->presetPicker()->currentIndex(), 1);

    // The slider stores what it shows.
    gain->slider()->setFocus();
    QTest::keyClick(gain->slider(), Qt::Key_End);
    // End moves the slider to its maximum, 12, which replaces the preset's 6 as a stored value.
    EXPECT_EQ(slot.parameterValues.value(QStringLiteral("4")), 12.0f);
    QApplication::processEvents();
    EXPECT_FALSE(controls->state()->loading());

    QTest::mouseClick(controls->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(slot.parameterValues.isEmpty());
    // Has to be empty, which is not the same as holding 0, the number "Boost" stored.
    EXPECT_FALSE(slot.factoryPreset);
    EXPECT_EQ(controls->state()->retry(), 1);
    ASSERT_TRUE(waitUntil([&] { return controls->state()->loading(); }));
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    EXPECT_EQ(qobject_cast<EffectSlider*>(controls->parameterControls().value(0))->field()->value(), 0);
    settle();
}

// Takes one controls pointer through three slots: one with named steps, one without controls and
// one whose plug-in cannot be found.
TEST_F(AudioPluginControlsView, NamedStepsNoControlsAndFailures)
{
    AudioPluginSlot steps = AudioJobs::testSlot("steps");
    // Lies between two steps on purpose, to show how the picker treats a value that matches no
    // option exactly.
    steps.parameterValues = {{QStringLiteral("4"), 2.5f}};
    auto controls = show(steps);
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    EXPECT_EQ(controls->presetPicker(), nullptr) << "no presets, no picker";
    ASSERT_EQ(controls->parameterControls().size(), 4);
    auto* letter = qobject_cast<QComboBox*>(controls->parameterControls()[0]);
    ASSERT_NE(letter, nullptr);
    EXPECT_TRUE(shows(letter));
    EXPECT_EQ(letter->currentText(), QStringLiteral("B"));
    // One option per named value, in the parameter's order; position p stands for minimum + p.
    const AudioPluginParameter named = controls->state()->controls()[0].parameter;
    QStringList options;
    for (int i = 0; i < letter->count(); ++i)
        options << letter->itemText(i);
    ASSERT_TRUE(named.values.has_value());
    EXPECT_EQ(options, QStringList(*named.values));
    // The fraction is cut off, not rounded. With a minimum of 1, for example, 2.5 is 1.5 above it
    // and selects position 1, the second option.
    EXPECT_EQ(letter->currentIndex(), int(2.5f - named.minimum));
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(qobject_cast<EffectSlider*>(controls->parameterControls()[i]), nullptr) << i;
    letter->setFocus();
    QTest::keyClick(letter, Qt::Key_End);
    // Picking an option stores that step's whole value, so the 2.5 is gone.
    EXPECT_EQ(steps.parameterValues.value(QStringLiteral("4")), 3.0f);
    saveScreen(*controls, QStringLiteral("steps"));

    AudioPluginSlot latency = AudioJobs::testSlot("latency");
    // The new controls are built and shown before the assignment destroys the old ones, so for a
    // moment both exist, each bound to its own slot.
    controls = show(latency);
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    ASSERT_TRUE(shows(controls->noControlsNote()));
    EXPECT_EQ(controls->noControlsNote()->text(), QStringLiteral("This effect has no published numeric controls."));
    // Reset stays available even when there is nothing to adjust.
    EXPECT_TRUE(shows(controls->resetButton()));

    AudioPluginSlot missing = AudioJobs::testSlot("gain");
    // Flipping bits always gives a different number, so the lookup fails although the name is
    // unchanged. The error text can still name the plug-in because it uses the slot's name.
    missing.componentSubType ^= 0x5a5a5a5a;
    controls = show(missing);
    ASSERT_TRUE(waitUntil([&] { return settled(*controls); }));
    ASSERT_TRUE(shows(controls->errorLabel()));
    // Plain text keeps a plug-in name that contains markup from being rendered as rich text.
    EXPECT_EQ(controls->errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(controls->errorLabel()->text().startsWith(QStringLiteral("Audio plug-in \u2018Test gain\u2019 is missing")));
    EXPECT_TRUE(controls->errorLabel()->styleSheet().contains(AppStyle::colors().destructive.name()));
    // The layout catches up with the error text on a later turn.
    EXPECT_TRUE(waitUntil([&] { return layoutFaults(*controls).isEmpty(); }, 5)) << layoutFaults(*controls).join('\n').toStdString();
    saveScreen(*controls, QStringLiteral("error"));
    QTest::mouseClick(controls->tryAgainButton(), Qt::LeftButton);
    EXPECT_EQ(controls->state()->retry(), 1);
    ASSERT_TRUE(waitUntil([&] { return settled(*controls) && controls->state()->retry() == 1; }));
    // controls was declared before the latency and missing slots, so without this reset it would
    // outlive the slot it is bound to. Settling afterwards lets a stopped reading end before the
    // test returns.
    controls.reset();
    settle();
}

// Removes a slot in the middle of its reading and checks that the worker process ends with it,
// using a script that never answers as the worker.
TEST_F(AudioPluginControlsView, RemovingTheSlotWhileItsControlsAreReadStopsTheWorker)
{
    // The script writes its own process id and then sleeps. exec replaces the shell with sleep
    // under the same id, so the recorded id belongs to the very process that has to be stopped.
    // Only %1 is filled in by arg(); the %s is left for printf.
    AudioPluginHost::setWorkerExecutableOverride(writeWorker(
        QStringLiteral("slow.sh"), QStringLiteral("printf '%s.' $$ > '%1/pid'\nexec sleep 60").arg(marks)));
    Stage stage;
    stage.value.plugins = {AudioJobs::testSlot("gain")};
    // Built by hand instead of with Host, because Host replaces the inspection with a stub and no
    // worker would be started.
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* rack = new AudioEffectRack(stage.binding(), false, window.get());
    layout->addWidget(rack);
    window->resize(320, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EffectSlotHeader* header = rack->slotHeaders().value(0);
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->nameButton(), Qt::LeftButton);
    // The reading starts on a turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(QDir(marks).filePath(QStringLiteral("pid"))); }));
    // The file exists as soon as the shell opens it, possibly before the id has been written, so
    // reading the id is a separate wait.
    const qint64 pid = waitForPid();
    ASSERT_GT(pid, 0);
    chooseInMenu(*header, header->removeAction());
    EXPECT_TRUE(stage.value.plugins.isEmpty());
    // Left alone, the worker would sleep for 60 seconds; removing the slot has to end it sooner.
    EXPECT_TRUE(waitUntil([&] { return AudioJobs::processGone(pid); }));
    // Settles once while the rack still exists, so the stopped reading can end on the GUI thread,
    // and once more after the window is gone, for whatever its destruction queued. The stage was
    // declared first and outlives both.
    settle();
    window.reset();
    settle();
}
