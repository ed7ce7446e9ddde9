/*
 * Tests the video effect rack on its own, with no session behind it. A Chain holds the effect
 * value and logs writes; the rack works on it through a binding, and Host puts the rack into a
 * window with fake file dialogs. Tests click the rack's menus, rows and panels, then compare the
 * chain, the write log and the widgets. A change made directly to the chain plays the part of an
 * undo or another outside edit, and the rack is told to refresh before it is checked. Menu choices
 * are queued before the menu opens, and widgets released with deleteLater are flushed by settle().
 */
#include "inspector/ui/VideoEffectRack.h"

#include "inspector/ui/ColorWheelsEditor.h"
#include "inspector/ui/EditorPanel.h"
#include "inspector/ui/EffectPopover.h"
#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/EffectSlotHeader.h"
#include "inspector/ui/EmptyEffectSlot.h"

#include "../EffectSlotFixtures.h"
#include "../RecordedValue.h"
#include "EffectRackTestSupport.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "base/FileDialogs.h"

#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A chain held here and every write that reached it.
struct Chain : RecordedValue<VideoVisualEffects> {
    // The kinds in chain order, so that adding and moving slots can be checked with one
    // comparison.
    QList<VideoEffectKind> kinds() const
    {
        QList<VideoEffectKind> list;
        for (const VideoEffectSlot& slot : value.effectSlots)
            list << slot.kind;
        return list;
    }
};

// An inspector-wide column holding the rack, as the pages place it.
struct Host : RackColumn {
    // The rack works on `chain` through a binding, so the chain has to outlive the host. Tests
    // declare the chain first, and it is then destroyed last.
    explicit Host(Chain& chain, bool overlayOnly = false, VideoEffectRackState::AutoWhiteBalance balance = {})
    {
        // The window is the rack's parent and owns it, so the raw pointer is never deleted here.
        // An empty `balance` means that no automatic white balance is offered.
        rack = new VideoEffectRack(chain.binding(), overlayOnly, std::move(balance), std::nullopt, window.get());
        rack->setFileDialogs(dialogs);
        place(rack, 320, 520);
    }

    // Shared with the rack, so a test can queue further answers and read the requests after the
    // rack has been given the object.
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    VideoEffectRack* rack = nullptr;
};

QAction* actionTitled(const QMenu& menu, const QString& text)
{
    // Looks at the direct entries of this menu, not into its submenus, and returns null when none
    // has the text.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Opens the add menu with a click and clicks the entries along `path` (a submenu, then its entry).
void chooseToAdd(VideoEffectRack& rack, const QStringList& path)
{
    bool seen = false;
    // Queued before the click because the open menu runs an event loop of its own and holds up the
    // click until it closes. The steps run inside that loop. The local variables captured by
    // reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Recorded before any entry is clicked, so a wrong entry in `path` does not look like a
        // menu that failed to open.
        seen = menu == rack.addMenu();
        QMenu* at = menu;
        // For {"Individual adjustments", "Exposure"} the first round clicks the submenu entry and
        // waits for the submenu; the second clicks "Exposure" there and stops, as that entry has
        // no menu.
        for (const QString& text : path) {
            QAction* action = actionTitled(*at, text);
            if (!action)
                break;
            QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(action).center());
            if (!action->menu())
                break;
            QMenu* sub = action->menu();
            // A submenu may appear after a delay. After two seconds the walk gives up and goes on
            // to close the menus.
            if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000))
                break;
            at = sub;
        }
        // After an early stop a menu is still open and would keep the click below from returning.
        // The innermost popup is closed first, then the add menu.
        if (QWidget* open = QApplication::activePopupWidget())
            open->close();
        if (menu->isVisible())
            menu->close();
    });
    QTest::mouseClick(rack.addButton(), Qt::LeftButton);
    EXPECT_TRUE(seen) << "the click opened the add menu";
    // Handles events that the choice left in the queue, so callers see its result.
    QApplication::processEvents();
}

// The entries of a menu, submenus and sections as "[Section]" and "Title >".
QStringList entries(const QMenu& menu)
{
    QStringList list;
    for (QAction* action : menu.actions()) {
        // Tested first, because QMenu makes a section as a separator that carries text.
        if (action->isSeparator())
            list << QStringLiteral("[%1]").arg(action->text());
        else if (action->menu())
            list << action->text() + QStringLiteral(" >");
        else
            list << action->text();
    }
    return list;
}

QCheckBox* toggleTitled(const QWidget& within, const QString& text)
{
    // Hidden check boxes are found too. Null means that no box has exactly this text.
    for (QCheckBox* box : within.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

QLabel* labelWithText(const QWidget& within, const QString& text)
{
    // Finds hidden labels as well, so a match says that the text exists, not that it is on screen.
    for (QLabel* label : within.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

void settle()
{
    // processEvents alone does not carry out deleteLater calls made at this loop level, so the
    // deletions are sent explicitly. Handling events can post new deletions, hence the repeated
    // rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void commit(NumberField* field, const QString& text)
{
    // Selecting everything first makes the typed text replace the old number; Return then commits
    // it.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QUrl writeCube(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    // The destructor closes the file on return, so its contents are written out before the rack
    // reads the URL.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QUrl::fromLocalFile(path);
}

QByteArray goodCube(const QByteArray& title)
{
    // A size of 2 needs 2 x 2 x 2 = 8 rows. The bits of i give the three columns with the first
    // changing fastest: i = 1 gives "1 0 0" and i = 6 gives "0 1 1". The title becomes the name
    // the rack shows.
    QByteArray text = "TITLE \"" + title + "\"\nLUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        text += QByteArray::number(i & 1) + ' ' + QByteArray::number((i >> 1) & 1) + ' ' +
                QByteArray::number((i >> 2) & 1) + '\n';
    return text;
}

class VideoEffectRackView : public ::testing::Test {
protected:
    // Fixed to US English because tests type "0.5" and expect "12,000", both of which depend on
    // the locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override
    {
        // Flushes pending deletions before the next test starts and while the test's locale still
        // applies.
        settle();
        QLocale::setDefault(QLocale::system());
    }
};

} // namespace

TEST_F(VideoEffectRackView, TheAddMenuOffersItsSectionsAndTrimsThemForOverlays)
{
    Chain chain;
    Host full(chain);
    EXPECT_EQ(entries(*full.rack->addMenu()),
              (QStringList{"[Color]", "Color adjustments", "Import color LUT (.cube)…", "Individual adjustments >",
                           "[Looks]", "Vignette", "Film grain", "Sepia", "Blur", "Sharpen", "[Background]",
                           "Green / blue screen", "Person cutout · on this computer"}));
    QMenu* individual = actionTitled(*full.rack->addMenu(), QStringLiteral("Individual adjustments"))->menu();
    EXPECT_EQ(entries(*individual), (QStringList{"Exposure", "White balance", "Highlights and shadows"}));

    Chain overlayChain;
    // Both kinds are left out of the overlay menu, which the checks below need. The menu loses
    // "Vignette", "Film grain" and the whole "[Background]" section.
    overlayChain.value.effectSlots = {slotOf(VideoEffectKind::filmGrain, 1), slotOf(VideoEffectKind::greenScreen, 2)};
    Host overlay(overlayChain, true);
    EXPECT_EQ(entries(*overlay.rack->addMenu()),
              (QStringList{"[Color]", "Color adjustments", "Import color LUT (.cube)…", "Individual adjustments >",
                           "[Looks]", "Sepia", "Blur", "Sharpen"}));
    // Slots the menu no longer offers are still shown and edited.
    ASSERT_EQ(overlay.rack->slotHeaders().size(), 2);
    EXPECT_EQ(overlay.rack->slotHeaders()[1]->fields().name, QStringLiteral("Green / blue screen"));
    QTest::mouseClick(overlay.rack->slotHeaders()[0]->nameButton(), Qt::LeftButton);
    EXPECT_TRUE(overlay.rack->slotPanel(uid(1))->isShown());
}

TEST_F(VideoEffectRackView, EveryKindIsAddedThroughTheMenuAndOpensItsPanel)
{
    Chain chain;
    // Starts switched off, so the loop can show that adding an effect does not turn the chain on.
    chain.value.enabled = false;
    Host host(chain);
    VideoEffectRack& rack = *host.rack;
    EXPECT_EQ(rack.titleLabel()->text(), QStringLiteral("VIDEO FX"));
    EXPECT_EQ(rack.masterSwitch()->accessibleName(), QStringLiteral("Enable video effects"));
    EXPECT_FALSE(rack.masterSwitch()->isChecked());
    EXPECT_FALSE(shows(rack.legacyBox()));
    EXPECT_FALSE(shows(rack.importErrorLabel()));
    // The number is that of the slot to be added, one more than the chain holds: 1 for an empty
    // chain.
    EXPECT_EQ(rack.addButton()->accessibleName(), QStringLiteral("Add video effect, slot 1"));

    using K = VideoEffectKind;
    // One round of the loop: the menu texts to click, the kind that must be added and the name of
    // the picture, which also labels failures.
    struct Case {
        QStringList path;
        K kind;
        QString grab;
    };
    const QList<Case> cases = {
        {{"Color adjustments"}, K::colorWheels, "wheels"},
        {{"Individual adjustments", "Exposure"}, K::exposure, "exposure"},
        {{"Individual adjustments", "White balance"}, K::whiteBalance, "white-balance"},
        {{"Individual adjustments", "Highlights and shadows"}, K::highlightsShadows, "highlights"},
        {{"Vignette"}, K::vignette, "vignette"},
        {{"Film grain"}, K::filmGrain, "grain"},
        {{"Sepia"}, K::sepia, "sepia"},
        {{"Blur"}, K::blur, "blur"},
        {{"Sharpen"}, K::sharpen, "sharpen"},
        {{"Green / blue screen"}, K::greenScreen, "screen"},
        {{"Person cutout · on this computer"}, K::personCutout, "cutout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grab.toStdString());
        // The chain is not emptied between rounds, so each round checks for one slot more than
        // before.
        const qsizetype before = chain.value.effectSlots.size();
        chooseToAdd(rack, c.path);
        ASSERT_EQ(chain.value.effectSlots.size(), before + 1);
        // A reference into the chain's list, usable because the rest of the round does not change
        // the chain.
        const VideoEffectSlot& added = chain.value.effectSlots.constLast();
        EXPECT_EQ(added.kind, c.kind);
        EXPECT_FALSE(chain.value.enabled) << "the master switch stays off";
        // A new slot opens by itself: it becomes the expanded one, and its panel is already shown.
        EXPECT_EQ(rack.state()->expanded(), added.id);
        EditorPanel* panel = rack.slotPanel(added.id);
        ASSERT_TRUE(panel && panel->isShown());
        EXPECT_EQ(panel->window()->windowTitle(), VideoEffectRackState::title(c.kind));
        EXPECT_EQ(panel->size(), c.kind == K::colorWheels ? QSize(380, 660) : QSize(380, 360));
        auto* popover = panel->window()->findChild<EffectPopover*>();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->idealHeight(), VideoEffectRackState::popoverHeight(c.kind));
        const QList<VideoEffectControl>& table = controls(c.kind);
        // A colour-wheels slot holds the colour wheels editor, whose sliders are its own.
        EXPECT_EQ(panel->window()->findChild<ColorWheelsEditor*>() != nullptr, c.kind == K::colorWheels);
        // The search would also return the sliders inside the colour wheels editor. For that kind
        // the list is therefore left empty, and the next check then requires an empty control
        // table.
        const QList<EffectSlider*> sliders = c.kind == K::colorWheels
            ? QList<EffectSlider*>()
            : panel->window()->findChildren<EffectSlider*>();
        ASSERT_EQ(sliders.size(), table.size());
        // The sliders must follow the order of the control table and take over its label, range
        // and default.
        for (qsizetype i = 0; i < table.size(); ++i) {
            EXPECT_EQ(sliders[i]->label()->text(), table[i].label);
            EXPECT_EQ(sliders[i]->slider()->minimumValue(), table[i].range.lower);
            EXPECT_EQ(sliders[i]->slider()->maximumValue(), table[i].range.upper);
            EXPECT_EQ(sliders[i]->field()->value(), table[i].defaultValue);
        }
        EXPECT_NE(toggleTitled(*panel->window(), QStringLiteral("Enabled")), nullptr);
        EXPECT_EQ(layoutFaults(*panel->window()), QStringList());
        saveScreen(*panel->window(), c.grab);
    }
    // Eleven cases were added, so the next slot is number 12.
    EXPECT_EQ(rack.addButton()->accessibleName(), QStringLiteral("Add video effect, slot 12"));
    EXPECT_EQ(layoutFaults(*host.window), QStringList());
    saveScreen(*host.window, QStringLiteral("rack"));
}

TEST_F(VideoEffectRackView, KindSpecificPartsOfThePanels)
{
    Chain chain;
    // Position and id run in step: headers[0] belongs to uid(1), headers[4] to uid(5). The last
    // slot is a colour look without a table.
    chain.value.effectSlots = {slotOf(VideoEffectKind::greenScreen, 1), slotOf(VideoEffectKind::personCutout, 2),
                               slotOf(VideoEffectKind::colorWheels, 3), slotOf(VideoEffectKind::colorControls, 4),
                               slotOf(VideoEffectKind::lut, 5)};
    Host host(chain);
    VideoEffectRack& rack = *host.rack;
    QList<EffectSlotHeader*> headers = rack.slotHeaders();
    ASSERT_EQ(headers.size(), 5);
    EXPECT_EQ(headers[3]->fields().name, QStringLiteral("Color correction")) << "shown, though never offered";

    QTest::mouseClick(headers[0]->nameButton(), Qt::LeftButton);
    QWidget* screen = rack.slotPanel(uid(1))->window();
    QComboBox* key = named<QComboBox>(*screen, QStringLiteral("Screen color"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->count(), 2);
    EXPECT_EQ(key->itemText(0), QStringLiteral("Green"));
    EXPECT_EQ(key->itemText(1), QStringLiteral("Blue"));
    EXPECT_EQ(key->currentIndex(), 0);
    EXPECT_NE(labelWithText(*screen, QStringLiteral("Place your background on a lower video track.")), nullptr);
    key->setFocus();
    // Green is current at first, so one Down chooses Blue, and that makes a single write.
    QTest::keyClick(key, Qt::Key_Down);
    EXPECT_EQ(chain.value.effectSlots[0].keyColor, VideoChromaKeyColor::blue);
    EXPECT_EQ(chain.writes.size(), 1);
    saveScreen(*screen, QStringLiteral("screen"));

    QTest::mouseClick(headers[1]->nameButton(), Qt::LeftButton);
    EXPECT_FALSE(rack.slotPanel(uid(1))->isShown()) << "one slot panel at a time";
    QWidget* cutout = rack.slotPanel(uid(2))->window();
    EXPECT_NE(labelWithText(*cutout, QStringLiteral("Available on this computer. Processes footage on this computer "
                                                    "without uploading it. Hair and fast movement can affect the "
                                                    "result.")),
              nullptr);
    EXPECT_EQ(layoutFaults(*cutout), QStringList());
    saveScreen(*cutout, QStringLiteral("cutout"));

    // The colour-wheels panel holds the colour wheels editor, with the slot's switch below it.
    QTest::mouseClick(headers[2]->nameButton(), Qt::LeftButton);
    QWidget* wheels = rack.slotPanel(uid(3))->window();
    EXPECT_NE(wheels->findChild<ColorWheelsEditor*>(), nullptr);
    EXPECT_NE(toggleTitled(*wheels, QStringLiteral("Enabled")), nullptr);

    // A colour look slot without a table asks for one.
    QTest::mouseClick(headers[4]->nameButton(), Qt::LeftButton);
    QWidget* look = rack.slotPanel(uid(5))->window();
    // Found by object name, since the label's text changes with the look that is loaded.
    auto* name = look->findChild<QLabel*>(QStringLiteral("lutName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Choose a .cube color look."));
    EXPECT_NE(buttonNamed(*look, QStringLiteral("Replace LUT…")), nullptr);
}

TEST_F(VideoEffectRackView, SlotRowsBypassMoveAndRemove)
{
    Chain chain;
    chain.value.effectSlots = {slotOf(VideoEffectKind::sepia, 1), slotOf(VideoEffectKind::blur, 2),
                               slotOf(VideoEffectKind::whiteBalance, 3)};
    Host host(chain);
    VideoEffectRack& rack = *host.rack;
    QList<EffectSlotHeader*> headers = rack.slotHeaders();
    ASSERT_EQ(headers.size(), 3);
    // The first row cannot move up and the last cannot move down.
    EXPECT_FALSE(headers[0]->moveUpAction()->isEnabled());
    EXPECT_FALSE(headers[2]->moveDownAction()->isEnabled());
    for (QWidget* row : rack.slotRows())
        EXPECT_GE(row->height(), VideoEffectRack::rowHeight);

    // The header's switch and the panel's "Enabled" show one value.
    QTest::mouseClick(headers[2]->nameButton(), Qt::LeftButton);
    // A QPointer, because removing the slot later may delete this window; it then turns null
    // instead of dangling.
    QPointer<QWidget> panel = rack.slotPanel(uid(3))->window();
    QCheckBox* enabled = toggleTitled(*panel, QStringLiteral("Enabled"));
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(enabled->isChecked());
    // The value is changed once from each side: the header's switch turns it off and the panel
    // follows, then Space in the panel turns it on and the header follows.
    QTest::mouseClick(headers[2]->switchButton(), Qt::LeftButton);
    EXPECT_FALSE(chain.value.effectSlots[2].enabled);
    EXPECT_FALSE(enabled->isChecked());
    enabled->setFocus();
    QTest::keyClick(enabled, Qt::Key_Space);
    EXPECT_TRUE(chain.value.effectSlots[2].enabled);
    EXPECT_TRUE(headers[2]->fields().enabled.value());

    // Typing past the range writes its end; the slider's field shows it.
    NumberField* temperature = named<NumberField>(*panel, QStringLiteral("Temperature · K value"));
    ASSERT_NE(temperature, nullptr);
    // 20000 lies above the range, so 12000 is stored, and the field shows it with the locale's
    // thousands separator.
    commit(temperature, QStringLiteral("20000"));
    EXPECT_EQ(chain.value.effectSlots[2].amount, 12000);
    EXPECT_EQ(temperature->text(), QStringLiteral("12,000"));

    // Moving the second slot up turns sepia, blur, white balance into blur, sepia, white balance.
    chooseInMenu(*headers[1], headers[1]->moveUpAction());
    EXPECT_EQ(chain.kinds(), (QList<VideoEffectKind>{VideoEffectKind::blur, VideoEffectKind::sepia,
                                                     VideoEffectKind::whiteBalance}));
    // Fetched again because the rows now have a new order; the numbers follow the position, so
    // "Blur" shows 1.
    headers = rack.slotHeaders();
    EXPECT_EQ(headers[0]->fields().name, QStringLiteral("Blur"));
    EXPECT_EQ(headers[0]->numberLabel()->text(), QStringLiteral("1"));
    saveScreen(*host.window, QStringLiteral("rows"));

    // Removing the open slot closes its panel; the add row counts again.
    chooseInMenu(*headers[2], headers[2]->removeAction());
    EXPECT_EQ(chain.value.effectSlots.size(), 2);
    // The panel may go through deleteLater, so its deletion is completed before the checks.
    settle();
    EXPECT_EQ(rack.slotPanel(uid(3)), nullptr);
    // Holds whether the window was deleted or just hidden.
    EXPECT_FALSE(panel && panel->isVisible());
    EXPECT_EQ(rack.addButton()->accessibleName(), QStringLiteral("Add video effect, slot 3"));
    EXPECT_EQ(layoutFaults(*host.window), QStringList());

    // Empties the log, so that the count below covers the master switch alone.
    chain.writes.clear();
    QTest::mouseClick(rack.masterSwitch(), Qt::LeftButton);
    ASSERT_EQ(chain.writes.size(), 1);
    EXPECT_FALSE(chain.value.enabled);
    EXPECT_EQ(chain.value.effectSlots.size(), 2) << "only the switch changed";
}

TEST_F(VideoEffectRackView, ExistingAdjustmentsPanelEditsResetsAndComesBackWithAnUndo)
{
    Chain chain;
    // A contrast of 1.2 makes the box of existing adjustments appear, even though those
    // adjustments are switched off.
    chain.value.contrast = 1.2;
    chain.value.legacyEnabled = false;
    Host host(chain);
    VideoEffectRack& rack = *host.rack;
    ASSERT_TRUE(shows(rack.legacyBox()));
    EXPECT_EQ(rack.legacyButton()->text(), QStringLiteral("Existing adjustments"));
    EXPECT_GE(rack.legacyButton()->height(), VideoEffectRack::legacyHeight);
    EXPECT_EQ(layoutFaults(*host.window), QStringList());
    saveScreen(*host.window, QStringLiteral("box"));
    QTest::mouseClick(rack.legacyButton(), Qt::LeftButton);
    ASSERT_TRUE(rack.legacyPanel()->isShown());
    QWidget* panel = rack.legacyPanel()->window();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Existing adjustments"));
    EXPECT_EQ(rack.legacyPanel()->size(), QSize(380, 540));
    EXPECT_EQ(panel->findChild<EffectPopover*>()->idealHeight(), 390);
    QCheckBox* enable = toggleTitled(*panel, QStringLiteral("Enable these adjustments"));
    ASSERT_NE(enable, nullptr);
    EXPECT_FALSE(enable->isChecked());
    QStringList labels;
    // The order of the sliders is checked along with their names.
    for (EffectSlider* slider : panel->findChildren<EffectSlider*>())
        labels << slider->label()->text();
    EXPECT_EQ(labels, (QStringList{"Brightness", "Contrast", "Saturation", "Blur", "Sharpen"}));
    EXPECT_EQ(named<DoubleSlider>(*panel, QStringLiteral("Blur"))->maximumValue(), 60);
    EXPECT_EQ(named<NumberField>(*panel, QStringLiteral("Contrast value"))->value(), 1.2);
    commit(named<NumberField>(*panel, QStringLiteral("Sharpen value")), QStringLiteral("0.5"));
    EXPECT_EQ(chain.value.sharpness, 0.5);
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("panel"));

    // Drops the write of the sharpen value just typed, so the count covers Reset alone.
    chain.writes.clear();
    QTest::mouseClick(buttonNamed(*panel, QStringLiteral("Reset")), Qt::LeftButton);
    // Five writes, as many as there are sliders. Reset leaves the enable switch as it was, off;
    // with no adjustments remaining, both the box and its panel go away.
    EXPECT_EQ(chain.writes.size(), 5);
    EXPECT_FALSE(chain.value.legacyEnabled);
    EXPECT_FALSE(chain.value.hasLegacyAdjustments());
    EXPECT_FALSE(shows(rack.legacyBox()));
    EXPECT_FALSE(rack.legacyPanel()->isShown());

    // An undo brings the old fields back while the rack is shown.
    chain.value.contrast = 1.2;
    // The value changed behind the rack's back, so it has to be told to read the chain again. The
    // panel returns too, as it was open when the box went away.
    rack.refresh();
    EXPECT_TRUE(shows(rack.legacyBox()));
    EXPECT_TRUE(rack.legacyPanel()->isShown());
}

TEST_F(VideoEffectRackView, ColourLooksAreImportedAndReplacedThroughTheFilePanel)
{
    // Holds the files written below and deletes them at the end of the test.
    QTemporaryDir folder;
    Chain chain;
    Host host(chain);
    VideoEffectRack& rack = *host.rack;

    // The answer is queued before the menu is used, because the rack asks for a file while the
    // choice is being handled. Size 1 is just below the smallest accepted size, 2.
    host.dialogs->enqueue({writeCube(folder, QStringLiteral("one.cube"), "LUT_3D_SIZE 1\n0 0 0\n")});
    chooseToAdd(rack, {QStringLiteral("Import color LUT (.cube)…")});
    ASSERT_EQ(host.dialogs->asked().size(), 1);
    EXPECT_EQ(host.dialogs->asked()[0].request.title, QStringLiteral("Import a color look"));
    ASSERT_TRUE(shows(rack.importErrorLabel()));
    EXPECT_EQ(rack.importErrorLabel()->text(), QStringLiteral("Use a 3D LUT with a size from 2 to 64."));
    // Plain text keeps markup that comes from a file from being rendered.
    EXPECT_EQ(rack.importErrorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(chain.value.effectSlots.isEmpty());
    saveScreen(*host.window, QStringLiteral("error"));

    host.dialogs->enqueueCancel();
    chooseToAdd(rack, {QStringLiteral("Import color LUT (.cube)…")});
    EXPECT_TRUE(shows(rack.importErrorLabel())) << "a cancelled panel keeps the line";

    // The title contains tags, and the label below must show them as typed characters.
    host.dialogs->enqueue({writeCube(folder, QStringLiteral("warm.cube"), goodCube("Warm <b>film</b>"))});
    chooseToAdd(rack, {QStringLiteral("Import color LUT (.cube)…")});
    ASSERT_EQ(chain.value.effectSlots.size(), 1);
    // The rack made this id, so it is read from the chain and then used to find the panel.
    const QUuid look = chain.value.effectSlots[0].id;
    // A successful import clears the earlier error line.
    EXPECT_FALSE(shows(rack.importErrorLabel()));
    EditorPanel* panel = rack.slotPanel(look);
    ASSERT_TRUE(panel && panel->isShown());
    EXPECT_EQ(panel->window()->windowTitle(), QStringLiteral("Color LUT"));
    auto* name = panel->window()->findChild<QLabel*>(QStringLiteral("lutName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Warm <b>film</b>"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    QPushButton* replace = buttonNamed(*panel->window(), QStringLiteral("Replace LUT…"));
    ASSERT_NE(replace, nullptr);
    // Both positions are mapped to the same window, which makes them comparable: the name sits
    // above the button.
    EXPECT_LT(name->mapTo(panel->window(), QPoint()).y(), replace->mapTo(panel->window(), QPoint()).y());
    saveScreen(*panel->window(), QStringLiteral("look"));

    // A failed replacement keeps the table and shows the line.
    host.dialogs->enqueue({writeCube(folder, QStringLiteral("look.txt"), goodCube("Text"))});
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_EQ(rack.importErrorLabel()->text(), QStringLiteral("Choose a local .cube LUT file."));
    EXPECT_EQ(chain.value.effectSlots[0].lut->name(), QStringLiteral("Warm <b>film</b>"));
    EXPECT_EQ(name->text(), QStringLiteral("Warm <b>film</b>"));

    // A full chain: no add row, but "Replace LUT…" still works.
    for (int i = 0; i < 15; ++i)
        chain.value.effectSlots.append(slotOf(VideoEffectKind::sepia, 100 + i));
    rack.refresh();
    EXPECT_FALSE(shows(rack.addButton()));
    host.dialogs->enqueue({writeCube(folder, QStringLiteral("cool.cube"), goodCube("Cool"))});
    // The same button is used after the refresh, so the open panel has to survive it. Replacing
    // keeps the slot count, which is why a full chain allows it.
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_EQ(chain.value.effectSlots[0].lut->name(), QStringLiteral("Cool"));
    EXPECT_EQ(name->text(), QStringLiteral("Cool"));
    EXPECT_FALSE(shows(rack.importErrorLabel()));
}

TEST_F(VideoEffectRackView, TheWheelsEditorComesFromTheFactoryWithTheAnalysingState)
{
    Chain chain;
    chain.value.effectSlots = {slotOf(VideoEffectKind::colorWheels, 1)};
    QList<QUuid> asked;
    // Stands in for the analysis: it just notes for which slot white balance was requested.
    Host host(chain, false, [&](const QUuid& id) { asked << id; });
    VideoEffectRack& rack = *host.rack;
    QList<bool> made;
    EditorBinding<VideoColorWheels> given;
    // The factory gets a binding to the slot's wheels, a callback for white balance, the analysing
    // flag and a parent. It notes the flag of each call and keeps the binding, so the test can
    // count rebuilds and write as an editor would.
    rack.setColorWheelsEditorFactory(
        [&](EditorBinding<VideoColorWheels> wheels, std::function<void()> balance, bool analyzing, QWidget* parent) {
            made << analyzing;
            given = wheels;
            auto* button = new QPushButton(QStringLiteral("Auto white balance"), parent);
            button->setEnabled(bool(balance) && !analyzing);
            // The button is also the context object, so the connection ends with it.
            QObject::connect(button, &QPushButton::clicked, button, [balance] { balance(); });
            return button;
        });
    // The row was made before the factory was set; its panel's content is made on first opening.
    QTest::mouseClick(rack.slotHeaders()[0]->nameButton(), Qt::LeftButton);
    QWidget* panel = rack.slotPanel(uid(1))->window();
    EXPECT_EQ(made, QList<bool>{false});
    QPushButton* balance = buttonNamed(*panel, QStringLiteral("Auto white balance"));
    ASSERT_TRUE(balance && balance->isEnabled());
    QTest::mouseClick(balance, Qt::LeftButton);
    // The callback passed to the factory takes no argument; the rack adds the id of the slot.
    EXPECT_EQ(asked, QList<QUuid>{uid(1)});

    VideoColorWheels warm;
    warm.whiteBalance.red = 0.8;
    given.setValue(warm);
    EXPECT_EQ(chain.value.effectSlots[0].wheels, warm) << "the editor writes through the slot";

    // A change of the flag for this slot builds the editor anew: analysing slot 1 adds true.
    // Moving the analysis to uid(9), which is not in the chain, ends it for slot 1 and adds false.
    rack.setAnalyzingSlotID(uid(1));
    EXPECT_EQ(made, (QList<bool>{false, true}));
    rack.setAnalyzingSlotID(uid(9));
    EXPECT_EQ(made, (QList<bool>{false, true, false}));
    // Editors already replaced may still await deletion. Once they are flushed, one of the three
    // buttons remains.
    settle();
    EXPECT_EQ(panel->findChildren<QPushButton*>().size(), 1);
}

TEST_F(VideoEffectRackView, TheColourWheelsEditorFollowsAnalysisAndOutsideChangesInPlace)
{
    Chain chain;
    chain.value.effectSlots = {slotOf(VideoEffectKind::colorWheels, 1)};
    QList<QUuid> asked;
    Host host(chain, false, [&](const QUuid& id) { asked << id; });
    VideoEffectRack& rack = *host.rack;
    QTest::mouseClick(rack.slotHeaders()[0]->nameButton(), Qt::LeftButton);
    QWidget* panel = rack.slotPanel(uid(1))->window();
    // Turns null if the rack deletes the editor, so the later checks on it prove that the same
    // editor was kept, unlike the one from a factory, which is rebuilt.
    QPointer<ColorWheelsEditor> editor = panel->findChild<ColorWheelsEditor*>();
    ASSERT_TRUE(editor);
    // Opens the part with the automatic button. It is also view state that a rebuilt editor would
    // lose.
    editor->setBalanceExpanded(true);
    ASSERT_NE(editor->autoBalanceButton(), nullptr);
    QTest::mouseClick(editor->autoBalanceButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QList<QUuid>{uid(1)});

    // With the analysis running, the button changes its text and cannot be clicked again.
    rack.setAnalyzingSlotID(uid(1));
    rack.refresh();
    ASSERT_TRUE(editor) << "the editor keeps its view state while the slot is analysed";
    EXPECT_TRUE(editor->balanceExpanded());
    EXPECT_EQ(editor->autoBalanceButton()->text(), QStringLiteral("Analyzing frame…"));
    EXPECT_FALSE(editor->autoBalanceButton()->isEnabled());

    // The correction lands from outside: the editor shows it and its reset.
    chain.value.effectSlots[0].wheels.whiteBalance.red = 0.8;
    // An empty id ends the analysis and enables the button; refresh then makes the editor read the
    // corrected value.
    rack.setAnalyzingSlotID(std::nullopt);
    rack.refresh();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->autoBalanceButton()->isEnabled());
    ASSERT_NE(editor->balanceResetButton(), nullptr);
    // The red value of 0.8 differs from the default, so there is now something to reset.
    EXPECT_TRUE(editor->balanceResetButton()->isVisibleTo(editor));
    // Lets the layout adapt to the reset button before its faults are collected.
    QTest::qWait(50);
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel, QStringLiteral("wheels"));
}
