/*
 * Drives the effect rack's state object against an effect chain held in memory and checks what it
 * reads and writes. A test fills a Chain, hands its binding to a VideoEffectRackState, calls the
 * state and then looks at both the chain's value and the recorded writes. Tests also change the
 * value directly, which leaves no entry in the writes, so those entries count what the state
 * itself sent. The import tests add queued file dialog answers and real .cube files; an answer has
 * to be queued before importLUT runs.
 */
#include "inspector/VideoEffectRackState.h"

#include "EffectSlotFixtures.h"
#include "RecordedValue.h"

#include "base/FileDialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// A chain held here and every write that reached it.
struct Chain : RecordedValue<VideoVisualEffects> {
    // Numbers the slots from 1, so fill(3) leaves ids uid(1), uid(2), uid(3) in that order. It
    // assigns to the value directly and so adds nothing to the recorded writes.
    void fill(int count)
    {
        value.effectSlots.clear();
        for (int i = 0; i < count; ++i)
            value.effectSlots.append(slotOf(VideoEffectKind::sepia, i + 1));
    }

    // Keeps chain order and repeated ids, so one comparison checks order, count and duplicates
    // together.
    QList<QUuid> ids() const
    {
        QList<QUuid> list;
        for (const VideoEffectSlot& slot : value.effectSlots)
            list << slot.id;
        return list;
    }
};

// .cube files written at run time.
class LUTFiles {
public:
    // The file is closed when the function returns, so its text is on disk before the caller uses
    // the URL. A failed open is reported but does not stop the test.
    QUrl write(const QString& name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(path);
    }

    // Builds the smallest table the importer accepts: size 2 needs 2 x 2 x 2 = 8 color rows. The
    // title is kept apart from the file name so that tests can see which of the two becomes the
    // look's name.
    QUrl good(const QString& name, const QString& title)
    {
        QByteArray text = "TITLE \"" + title.toUtf8() + "\"\nLUT_3D_SIZE 2\n";
        // The bits of i are the three color values, with the first changing fastest: i = 1 gives
        // "1 0 0" and i = 6 gives "0 1 1". Each corner therefore maps to itself.
        for (int i = 0; i < 8; ++i)
            text += QByteArray::number(i & 1) + ' ' + QByteArray::number((i >> 1) & 1) + ' ' +
                    QByteArray::number((i >> 2) & 1) + '\n';
        return write(name, text);
    }

    // A sparse file one byte past the model's limit.
    QUrl huge()
    {
        const QString path = folder.filePath(QStringLiteral("huge.cube"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Setting the length writes no LUT text. The import test still expects the size sentence
        // for this file, so the size has to be judged before the content is parsed.
        EXPECT_TRUE(file.resize(VideoCubeLUT::maximumFileBytes + 1));
        return QUrl::fromLocalFile(path);
    }

    // The folder and its files are deleted with this object, so the URLs handed out are good only
    // while it lives.
    QTemporaryDir folder;
};

} // namespace

// A binding looks its slot up by id. When the id is not in the chain, value() gives the fallback
// passed in and setValue() is dropped instead of creating a slot.
TEST(VideoEffectRackState, SlotValuesOfAMissingSlotReadTheFallbacksAndWriteNothing)
{
    Chain chain;
    VideoEffectSlot keyed = slotOf(VideoEffectKind::greenScreen, 1);
    // These fields differ from the fallbacks used below (false against true, blue against green,
    // red 0.8 against the default wheels), so a read that reached the wrong slot would show.
    keyed.enabled = false;
    keyed.keyColor = VideoChromaKeyColor::blue;
    keyed.wheels.whiteBalance.red = 0.8;
    chain.value.effectSlots = {keyed};
    VideoEffectRackState state(chain.binding());
    const QUuid gone = uid(9);

    EXPECT_TRUE(state.slotValue(gone, &VideoEffectSlot::enabled, true).value());
    EXPECT_EQ(state.slotValue(gone, &VideoEffectSlot::keyColor, VideoChromaKeyColor::green).value(),
              VideoChromaKeyColor::green);
    EXPECT_EQ(state.slotValue(gone, &VideoEffectSlot::wheels, VideoColorWheels()).value(), VideoColorWheels());
    EXPECT_EQ(state.parameter(gone, VideoEffectParameter::amount, 0.35).value(), 0.35);
    // Each value written here differs from its fallback, so the empty write list cannot come from
    // a check that skips unchanged values.
    state.slotValue(gone, &VideoEffectSlot::enabled, true).setValue(false);
    state.slotValue(gone, &VideoEffectSlot::keyColor, VideoChromaKeyColor::green).setValue(VideoChromaKeyColor::blue);
    state.slotValue(gone, &VideoEffectSlot::wheels, VideoColorWheels()).setValue(keyed.wheels);
    state.parameter(gone, VideoEffectParameter::amount, 0).setValue(0.5);
    EXPECT_TRUE(chain.writes.isEmpty());

    // The slot that is there reads its own values and takes one write each.
    EXPECT_FALSE(state.slotValue(uid(1), &VideoEffectSlot::enabled, true).value());
    EXPECT_EQ(state.slotValue(uid(1), &VideoEffectSlot::keyColor, VideoChromaKeyColor::green).value(),
              VideoChromaKeyColor::blue);
    EXPECT_EQ(state.slotValue(uid(1), &VideoEffectSlot::wheels, VideoColorWheels()).value(), keyed.wheels);
    state.slotValue(uid(1), &VideoEffectSlot::enabled, true).setValue(true);
    state.slotValue(uid(1), &VideoEffectSlot::keyColor, VideoChromaKeyColor::green).setValue(VideoChromaKeyColor::green);
    // Two setValue calls, two writes: each binding writes the chain at once and nothing is
    // gathered up.
    ASSERT_EQ(chain.writes.size(), 2);
    EXPECT_TRUE(chain.value.effectSlots[0].enabled);
    EXPECT_EQ(chain.value.effectSlots[0].keyColor, VideoChromaKeyColor::green);
}

// The parameter binding filters out NaN and both infinities but applies no range. Code that needs
// a limited amount has to limit it elsewhere.
TEST(VideoEffectRackState, ParametersDropNonFiniteNumbersAndAreNotClampedHere)
{
    Chain chain;
    chain.value.effectSlots = {slotOf(VideoEffectKind::whiteBalance, 1)};
    VideoEffectRackState state(chain.binding());
    const EditorBinding<double> temperature = state.parameter(uid(1), VideoEffectParameter::amount, 6500);
    EXPECT_EQ(temperature.value(), 6500);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
        temperature.setValue(bad);
    EXPECT_TRUE(chain.writes.isEmpty());
    // A finite value far above the starting 6500 is stored exactly as given.
    temperature.setValue(20000);
    ASSERT_EQ(chain.writes.size(), 1);
    EXPECT_EQ(chain.value.effectSlots[0].amount, 20000);
}

// move() shifts a slot by the given offset and writes the chain even when the slot is already at
// that end. remove() matches by id, so it takes out duplicates as well.
TEST(VideoEffectRackState, MovesAreWrittenEvenWhenRefusedAndRemovalTakesEveryCopy)
{
    Chain chain;
    chain.fill(3);
    VideoEffectRackState state(chain.binding());
    const QList<QUuid> before = chain.ids();

    // The first slot cannot go up and the last cannot go down, so both calls leave the order as it
    // was, yet each counts as a write.
    state.move(uid(1), -1);
    state.move(uid(3), +1);
    ASSERT_EQ(chain.writes.size(), 2) << "the unchanged chain is written back";
    EXPECT_EQ(chain.ids(), before);

    // From 1, 2, 3 this gives 2, 1, 3, and the opposite move below restores the first order.
    state.move(uid(2), -1);
    EXPECT_EQ(chain.ids(), (QList<QUuid>{uid(2), uid(1), uid(3)}));
    state.move(uid(2), +1);
    EXPECT_EQ(chain.ids(), before);

    state.toggle(uid(2));
    // The chain is now 1, 2, 3, 2. A single remove must leave 1, 3 and do it in one write, not one
    // per copy.
    chain.value.effectSlots.append(slotOf(VideoEffectKind::blur, 2));
    chain.writes.clear();
    state.remove(uid(2));
    EXPECT_EQ(chain.writes.size(), 1);
    EXPECT_EQ(chain.ids(), (QList<QUuid>{uid(1), uid(3)}));
    EXPECT_EQ(state.expanded(), uid(2)) << "the open id stays until another slot opens";
}

// legacyShown() follows the adjustment fields and ignores legacyEnabled. The panel needs two
// things at once: a field away from neutral and the open flag.
TEST(VideoEffectRackState, ExistingAdjustmentsShowWhileAnyFieldIsAwayFromNeutral)
{
    Chain chain;
    chain.value.contrast = 1.2;
    chain.value.legacyEnabled = false;
    VideoEffectRackState state(chain.binding());
    EXPECT_TRUE(state.legacyShown()) << "whatever the switch says";
    EXPECT_FALSE(state.legacyPanelShown());
    state.setLegacyOpen(true);
    EXPECT_TRUE(state.legacyPanelShown());

    // With contrast already at 1.2, all five fields are now away from neutral. That is 0 for
    // brightness, blur and sharpness, and 1 for contrast and saturation.
    chain.value.brightness = 0.1;
    chain.value.blur = 3;
    chain.value.sharpness = 0.4;
    chain.value.saturation = 0.5;
    state.resetLegacy();
    ASSERT_EQ(chain.writes.size(), 5);
    // Each recorded write is the whole chain at that moment. The first has brightness back at 0
    // while contrast is still 1.2, which fixes the order as brightness, contrast, saturation,
    // blur, sharpness.
    EXPECT_EQ(chain.writes[0].brightness, 0);
    EXPECT_EQ(chain.writes[0].contrast, 1.2) << "one field per write";
    EXPECT_EQ(chain.writes[1].contrast, 1);
    EXPECT_EQ(chain.writes[2].saturation, 1);
    EXPECT_EQ(chain.writes[3].blur, 0);
    EXPECT_EQ(chain.writes[4].sharpness, 0);
    EXPECT_FALSE(chain.value.legacyEnabled) << "the switch keeps its value";
    EXPECT_FALSE(state.legacyShown());
    EXPECT_FALSE(state.legacyPanelShown());
    // Reset hides the box through its fields and leaves the open flag set. The undo step below
    // relies on that flag.
    EXPECT_TRUE(state.legacyOpen());

    // An undo brings the fields back: the box returns with its panel open.
    chain.value.contrast = 1.2;
    EXPECT_TRUE(state.legacyPanelShown());
}

// add() appends a slot with the starting amount of its kind and opens it. At sixteen slots it
// returns false and changes neither the chain nor the open slot.
TEST(VideoEffectRackState, AddingOpensTheNewSlotUpToSixteen)
{
    Chain chain;
    chain.value.enabled = false;
    // Fifteen slots leave room for exactly one, so addNumber() gives 16, the position the next
    // slot would take.
    chain.fill(15);
    VideoEffectRackState state(chain.binding());
    EXPECT_TRUE(state.showsAddRow());
    EXPECT_EQ(state.addNumber(), 16);

    ASSERT_TRUE(state.add(VideoEffectKind::vignette));
    ASSERT_EQ(chain.writes.size(), 1);
    // This reference is read again after the refused add below, which works because that call must
    // leave the list as it is. A successful add in between could move the slots in memory.
    const VideoEffectSlot& added = chain.value.effectSlots.constLast();
    EXPECT_EQ(added.kind, VideoEffectKind::vignette);
    EXPECT_EQ(added.amount, 0.6);
    EXPECT_EQ(state.expanded(), added.id);
    EXPECT_TRUE(state.slotPanel(added.id).value());
    EXPECT_FALSE(chain.value.enabled) << "the master switch is left alone";

    EXPECT_FALSE(state.showsAddRow());
    EXPECT_FALSE(state.add(VideoEffectKind::blur));
    EXPECT_EQ(chain.value.effectSlots.size(), 16);
    EXPECT_EQ(state.expanded(), added.id);
}

// One optional id holds the open slot, and slotPanel() presents it as a yes or no per slot.
// Opening goes through toggle(); the panel flag can only close.
TEST(VideoEffectRackState, ThePanelFlagClosesOnlyItsOwnSlot)
{
    Chain chain;
    chain.fill(2);
    VideoEffectRackState state(chain.binding());
    state.toggle(uid(1));
    state.toggle(uid(1));
    EXPECT_EQ(state.expanded(), uid(1)) << "pressing again keeps it open";
    // Slot 2 is not the open one, so false must not close slot 1, and true must not open slot 2.
    state.slotPanel(uid(2)).setValue(false);
    state.slotPanel(uid(2)).setValue(true);
    EXPECT_EQ(state.expanded(), uid(1));
    // Opening slot 2 replaces the single stored id, which is what closes slot 1.
    state.toggle(uid(2));
    EXPECT_FALSE(state.slotPanel(uid(1)).value());
    state.slotPanel(uid(2)).setValue(false);
    EXPECT_EQ(state.expanded(), std::nullopt);
}

TEST(VideoEffectRackState, TheAddMenuTrimsItsLooksAndBackgroundForOverlays)
{
    Chain chain;
    using K = VideoEffectKind;
    VideoEffectRackState full(chain.binding());
    // The second argument marks an overlay. Its looks lose vignette and film grain and its
    // background group is empty, while individualKinds() is static and so the same for both.
    VideoEffectRackState overlay(chain.binding(), true);
    EXPECT_EQ(VideoEffectRackState::individualKinds(), (QList<K>{K::exposure, K::whiteBalance, K::highlightsShadows}));
    EXPECT_EQ(full.looksKinds(), (QList<K>{K::vignette, K::filmGrain, K::sepia, K::blur, K::sharpen}));
    EXPECT_EQ(full.backgroundKinds(), (QList<K>{K::greenScreen, K::personCutout}));
    EXPECT_EQ(overlay.looksKinds(), (QList<K>{K::sepia, K::blur, K::sharpen}));
    EXPECT_TRUE(overlay.backgroundKinds().isEmpty());
    EXPECT_EQ(VideoEffectRackState::title(K::personCutout), QStringLiteral("Person cutout · on this computer"));
    EXPECT_EQ(VideoEffectRackState::title(K::greenScreen), QStringLiteral("Green / blue screen"));
}

TEST(VideoEffectRackState, PanelAndPopoverSizesFollowTheKind)
{
    using K = VideoEffectKind;
    struct Case {
        K kind;
        QSize panel;
        int popover;
    };
    // Color wheels use 660 for both heights. Color controls and green screen have a lower popover
    // of 228, and the remaining kinds listed here use 220.
    const Case cases[] = {
        {K::colorWheels, {380, 660}, 660}, {K::colorControls, {380, 360}, 228}, {K::greenScreen, {380, 360}, 228},
        {K::whiteBalance, {380, 360}, 220}, {K::exposure, {380, 360}, 220},     {K::personCutout, {380, 360}, 220},
        {K::lut, {380, 360}, 220},
    };
    for (const Case& c : cases) {
        // The kind is printed as a number on failure, which tells the rows of the loop apart.
        EXPECT_EQ(VideoEffectRackState::panelSize(c.kind), c.panel) << int(c.kind);
        EXPECT_EQ(VideoEffectRackState::popoverHeight(c.kind), c.popover) << int(c.kind);
    }
}

TEST(VideoEffectRackState, TheWhiteBalanceRequestAndTheAnalysingSlotReachTheOwner)
{
    Chain chain;
    QList<QUuid> asked;
    // The list is captured by reference and declared before the state, so it outlives the
    // callback. Passing a callback is what makes offersAutoWhiteBalance() true.
    VideoEffectRackState state(chain.binding(), false, [&](const QUuid& id) { asked << id; });
    QSignalSpy changed(&state, &VideoEffectRackState::changed);
    EXPECT_TRUE(state.offersAutoWhiteBalance());
    state.autoWhiteBalance(uid(4));
    EXPECT_EQ(asked, QList<QUuid>{uid(4)});
    state.setAnalyzingSlotID(uid(4));
    // Setting the same id again must not signal, hence one change for two calls.
    state.setAnalyzingSlotID(uid(4));
    EXPECT_EQ(state.analyzingSlotID(), uid(4));
    EXPECT_EQ(changed.size(), 1);

    VideoEffectRackState plain(chain.binding());
    EXPECT_FALSE(plain.offersAutoWhiteBalance());
    // There is no callback behind this call; it has to return without doing anything.
    plain.autoWhiteBalance(uid(4));
}

// Members are built in the order they are declared, so chain has to stand before state, whose
// initializer takes the binding. dialogs comes after state and is therefore handed over in SetUp.
class VideoEffectRackImport : public ::testing::Test {
protected:
    void SetUp() override { state.setFileDialogs(dialogs); }

    Chain chain;
    VideoEffectRackState state{chain.binding()};
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    LUTFiles files;
};

TEST_F(VideoEffectRackImport, ANewLookOpensItsSlotAndClearsTheError)
{
    // Size 1 lies just below the accepted range of 2 to 64, so the file is refused for its size
    // although its single row matches it.
    dialogs->enqueue({files.write(QStringLiteral("flat.cube"), "LUT_3D_SIZE 1\n0 0 0\n")});
    state.importLUT(std::nullopt);
    ASSERT_EQ(dialogs->asked().size(), 1);
    const FileDialogRequest& request = dialogs->asked()[0].request;
    EXPECT_EQ(request.title, QStringLiteral("Import a color look"));
    EXPECT_EQ(request.acceptLabel, QStringLiteral("Import LUT"));
    EXPECT_FALSE(request.multipleSelection);
    ASSERT_EQ(request.nameFilters.size(), 1);
    EXPECT_TRUE(request.nameFilters[0].endsWith(QStringLiteral("(*.cube)")));
    EXPECT_EQ(state.importError(), QStringLiteral("Use a 3D LUT with a size from 2 to 64."));
    EXPECT_TRUE(chain.writes.isEmpty());

    // A cancelled dialog is not an attempt: the earlier error stays until an import succeeds.
    dialogs->enqueueCancel();
    state.importLUT(std::nullopt);
    EXPECT_EQ(state.importError(), QStringLiteral("Use a 3D LUT with a size from 2 to 64.")) << "a cancel keeps it";

    // The slot's name must come from the TITLE line, "Warm film", and not from the file name.
    dialogs->enqueue({files.good(QStringLiteral("warm.cube"), QStringLiteral("Warm film"))});
    state.importLUT(std::nullopt);
    ASSERT_EQ(chain.writes.size(), 1);
    const VideoEffectSlot& made = chain.value.effectSlots.constLast();
    EXPECT_EQ(made.kind, VideoEffectKind::lut);
    ASSERT_TRUE(made.lut.has_value());
    EXPECT_EQ(made.lut->name(), QStringLiteral("Warm film"));
    EXPECT_EQ(made.amount, 1);
    EXPECT_EQ(state.expanded(), made.id);
    EXPECT_EQ(state.importError(), std::nullopt);
}

TEST_F(VideoEffectRackImport, ErrorsAreTheModelsSentencesAndAFailedReplacementKeepsTheTable)
{
    dialogs->enqueue({files.good(QStringLiteral("first.cube"), QStringLiteral("First"))});
    state.importLUT(std::nullopt);
    ASSERT_EQ(chain.value.effectSlots.size(), 1);
    const QUuid id = chain.value.effectSlots[0].id;
    // Opens an id that is not in the chain. If a failed import touched the open slot, it would no
    // longer be uid(99).
    state.toggle(uid(99));

    struct Case {
        QUrl file;
        QString error;
    };
    // The .txt and the remote URL get the same sentence, and the .txt also lacks its rows, so the
    // file's kind is judged before its content. The last file has one row where size 2 needs
    // eight.
    const Case cases[] = {
        {files.write(QStringLiteral("look.txt"), "LUT_3D_SIZE 2\n"), QStringLiteral("Choose a local .cube LUT file.")},
        {QUrl(QStringLiteral("https://example.invalid/look.cube")), QStringLiteral("Choose a local .cube LUT file.")},
        {files.huge(), QStringLiteral("Choose a .cube file no larger than 20 MB.")},
        {files.write(QStringLiteral("short.cube"), "LUT_3D_SIZE 2\n0 0 0\n"),
         QStringLiteral("The LUT is incomplete: its color row count does not match its size.")},
    };
    // The first import has already written, so the failures are measured against this count and
    // not against zero.
    const qsizetype writes = chain.writes.size();
    for (const Case& c : cases) {
        dialogs->enqueue({c.file});
        state.importLUT(id);
        EXPECT_EQ(state.importError(), c.error) << c.file.toString().toStdString();
    }
    EXPECT_EQ(chain.writes.size(), writes);
    EXPECT_EQ(chain.value.effectSlots[0].lut->name(), QStringLiteral("First"));
    EXPECT_EQ(state.expanded(), uid(99));

    // A successful replacement keeps the slot's id and place but opens it, moving the open id away
    // from uid(99).
    dialogs->enqueue({files.good(QStringLiteral("second.cube"), QStringLiteral("Second"))});
    state.importLUT(id);
    EXPECT_EQ(chain.value.effectSlots.size(), 1) << "replaced in place";
    EXPECT_EQ(chain.value.effectSlots[0].lut->name(), QStringLiteral("Second"));
    EXPECT_EQ(state.expanded(), id);
    EXPECT_EQ(state.importError(), std::nullopt);
}

// Without a slot id an import needs room for a new slot, so a full chain does not even open the
// dialog. With the id of an existing slot no room is needed.
TEST_F(VideoEffectRackImport, AFullChainAsksNothingWithoutASlotButStillReplaces)
{
    chain.fill(15);
    VideoEffectSlot look = slotOf(VideoEffectKind::lut, 40);
    chain.value.effectSlots.append(look);
    state.importLUT(std::nullopt);
    EXPECT_TRUE(dialogs->asked().isEmpty());

    dialogs->enqueue({files.good(QStringLiteral("late.cube"), QStringLiteral("Late"))});
    state.importLUT(uid(40));
    ASSERT_TRUE(chain.value.effectSlots.constLast().lut.has_value());
    EXPECT_EQ(chain.value.effectSlots.constLast().lut->name(), QStringLiteral("Late"));

    // The named slot went while the panel was open and the chain is full: the table is dropped.
    chain.value.effectSlots.removeLast();
    chain.value.effectSlots.append(slotOf(VideoEffectKind::blur, 41));
    // Comparing the whole chain with this copy also catches a table put into some other slot.
    const VideoVisualEffects before = chain.value;
    dialogs->enqueue({files.good(QStringLiteral("gone.cube"), QStringLiteral("Gone"))});
    state.importLUT(uid(40));
    EXPECT_EQ(chain.value, before);
    EXPECT_EQ(state.importError(), std::nullopt);

    // With room, it lands in a new slot instead.
    chain.value.effectSlots.removeLast();
    // With 15 slots left, the new one is the sixteenth. It is looked up through the chain because
    // the import asked for uid(40), which no longer exists.
    dialogs->enqueue({files.good(QStringLiteral("room.cube"), QStringLiteral("Room"))});
    state.importLUT(uid(40));
    EXPECT_EQ(chain.value.effectSlots.size(), 16);
    EXPECT_EQ(chain.value.effectSlots.constLast().lut->name(), QStringLiteral("Room"));
    EXPECT_EQ(state.expanded(), chain.value.effectSlots.constLast().id);
}
