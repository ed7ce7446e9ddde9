/*
 * The tests drive the overlay library panel with synthetic clicks, keys and drags, then read the
 * result from its widgets, model and state, the store and pixels of the drawn cards. The fixture
 * places the panel over a real store on a temporary catalog, with a fake desktop and fake file
 * dialogs, and records what the panel hands to the edit. A library has to be prepared before the
 * panel is made, otherwise the panel gets an empty one. Imports and thumbnail loads finish
 * asynchronously, so tests wait for them before checking results and again before tearing down.
 */
#include "assets/ui/CreatorAssetLibrary.h"

#include "assets/CreatorAssetLibraryStore.h"
#include "assets/CreatorAssetThumbnails.h"
#include "assets/ui/CreatorAssetCardDelegate.h"
#include "assets/ui/CreatorAssetGridModel.h"
#include "base/DesktopServices.h"
#include "base/FileDialogs.h"
#include "ui/AppStyle.h"

#include "../AssetFolder.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <latch>

namespace {

// Records one call of the panel's add callback. The defaulted comparison lets a test compare the
// whole list of calls in one expectation.
struct Added {
    QUrl url;
    CreatorAssetKind kind;
    bool operator==(const Added&) const = default;
};

// Compares the whole visible text, case included, and gives nullptr when the menu has no such
// entry, so callers pass texts exactly as the menu shows them.
QAction* action(QMenu& menu, const QString& text)
{
    for (QAction* each : menu.actions()) {
        if (each->text() == text)
            return each;
    }
    return nullptr;
}

// Sends a drag of these locations over the grid and drops it; answers whether the drop was taken.
bool drop(QWidget* target, const QList<QUrl>& urls, const QString& text = {})
{
    // The URL and text formats are set only when given, so a text-only drop really carries no
    // URLs.
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns, so the events and the mime data can live on
    // the stack.
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

// A panel over a store on a temporary catalog, a fake desktop and fake file dialogs.
class CreatorAssetLibraryTest : public ::testing::Test {
protected:
    // The thumbnail cache is shared by the whole process; emptying it keeps pictures from an
    // earlier test from hiding a load.
    void SetUp() override { CreatorAssetThumbnails::cache().clear(); }
    void TearDown() override
    {
        // The panel goes first: it uses the store through a raw pointer, and closing it cancels a
        // running import. Only then is the wait for that import short.
        panel.reset();
        if (store)
            waitForImport();
        // Loads still on the thumbnail queue finish before the test ends.
        CreatorAssetThumbnails::queue().sync([] {});
        // Finished loads report back through the event loop; the second pass handles events posted
        // while the first one ran.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The failed-load test writes its damaged catalog to this same relative path by hand, so the
    // two must stay equal.
    QUrl catalogURL() const { return folder.url(QStringLiteral("Support/CreatorAssets/library.json")); }

    // Draws a single-colour picture so that a test can recognise it again by its pixels. It
    // returns a value, and GoogleTest's ASSERT macros need a void function, hence the EXPECT on
    // saving.
    QString picture(const QString& name, QSize size, QColor colour) const
    {
        const QString path = folder.path(QStringLiteral("Files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // The catalog holds these entries, in this order.
    void makeLibrary(const QList<CreatorLibraryAsset>& assets)
    {
        // The store reads the catalog while it is being constructed, so the entries have to be on
        // disk before the store is made.
        CreatorAssetCatalog(catalogURL()).save(assets);
        store = std::make_unique<CreatorAssetLibraryStore>(catalogURL());
    }
    // To get an unavailable card, tests make the entry while its file still exists and delete the
    // file afterwards.
    CreatorLibraryAsset entry(const QString& path, CreatorAssetKind kind) const
    {
        return CreatorLibraryAsset::make(QUrl::fromLocalFile(path), kind);
    }
    void makePanel(QSize size = {660, 560})
    {
        // A store that the test has already set up is kept, including one whose catalog failed to
        // load.
        if (!store)
            makeLibrary({});
        panel = std::make_unique<CreatorAssetLibrary>(
            [this](const QUrl& url, CreatorAssetKind kind) { added.append({url, kind}); },
            CreatorAssetLibrary::Services{store.get(), desktop, dialogs});
        panel->resize(size);
        panel->show();
        // Only rows on screen ask for thumbnails, so the window must be exposed before waiting for
        // the loads means anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        waitForThumbnails();
    }
    void waitForThumbnails() const
    {
        // The first pass lets layout and painting start their loads; without it the number waiting
        // could be zero simply because nothing had been asked for yet. The last pass handles what
        // the finished loads posted.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return panel->model().loadsWaiting() == 0; }, 20'000));
        QCoreApplication::processEvents();
    }
    // qWaitFor keeps the event loop running while it polls, so the import can deliver its results.
    void waitForImport() const { ASSERT_TRUE(QTest::qWaitFor([this] { return !store->importing(); }, 60'000)); }
    // visualRect gives the whole grid cell in viewport coordinates, and the delegate narrows it to
    // the card inside. Clicks and pixel samples therefore have to use the viewport too.
    QRect cardRect(int row) const
    {
        return panel->cardDelegate()->cardRect(panel->grid()->visualRect(panel->model().index(row)));
    }
    // The grid sorts and filters, so a row number can't be taken from the order in the catalog.
    // Gives -1 when no shown card has exactly this name.
    int rowNamed(const QString& name) const
    {
        for (int row = 0; row < panel->model().rowCount(); ++row) {
            if (panel->model().card(row).asset.name == name)
                return row;
        }
        return -1;
    }
    void clickCard(const QString& name) const
    {
        const int row = rowNamed(name);
        // Row -1 has no card rectangle, so the click would land at a meaningless position.
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(panel->grid()->viewport(), Qt::LeftButton, {}, cardRect(row).center());
    }

    AssetFolder folder;
    std::unique_ptr<CreatorAssetLibraryStore> store;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    // Declared after the store, so that it is destroyed before the store it points to.
    std::unique_ptr<CreatorAssetLibrary> panel;
    QList<Added> added;
};

TEST_F(CreatorAssetLibraryTest, AnEmptyLibraryShowsItsTextsAndTheHelpOnRequest)
{
    makePanel();
    EXPECT_EQ(panel->minimumSize(), QSize(460, 360));
    EXPECT_EQ(panel->searchField()->placeholderText(), u"Search your overlays");
    EXPECT_EQ(panel->helpButton()->toolTip(), u"Supported overlays and Final Cut templates");
    EXPECT_EQ(panel->filterSegment("all")->text(), u"All");
    EXPECT_EQ(panel->filterSegment("video")->text(), u"Video overlays");
    EXPECT_EQ(panel->filterSegment("image")->text(), u"Images");
    EXPECT_TRUE(panel->filterSegment("all")->isChecked());
    EXPECT_EQ(panel->countLabel()->text(), u"0");
    EXPECT_EQ(panel->addFilesButton()->text(), QString::fromUtf8("Add files\u2026"));
    EXPECT_EQ(panel->addFolderButton()->text(), QString::fromUtf8("Add folder\u2026"));
    EXPECT_EQ(panel->removeButton()->toolTip(), u"Remove from library; keep the original file");
    EXPECT_EQ(panel->footer()->text(),
              u"Files stay where you keep them. Adding to the edit uses your import storage choice. Video overlays "
              u"start at the playhead with audio off.");
    EXPECT_TRUE(panel->emptyState()->isVisible());
    EXPECT_EQ(panel->emptyHeadline()->text(), u"Keep your favorite overlays here");
    EXPECT_EQ(panel->emptyDetail()->text(),
              u"Add film grain, light leaks, images and textures. You can also drop files or a folder here.");
    EXPECT_FALSE(panel->messageRow()->isVisible());
    EXPECT_FALSE(panel->removeButton()->isVisible());
    EXPECT_FALSE(panel->addToEditButton()->isVisible());
    EXPECT_FALSE(panel->helpLabel()->isVisible());

    QTest::mouseClick(panel->helpButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->helpLabel()->isVisible());
    EXPECT_EQ(panel->helpLabel()->text(),
              u"Import MOV/MP4 video overlays, PNG/JPEG images or textures. GIFs use their first frame. Final Cut and "
              u"Motion templates (.moti, .moef, .motr) cannot run here: export the finished title or effect as a "
              u"transparent MOV or PNG, then import it. Template preview folders are skipped because those clips show "
              u"examples, not the editable effect. Import fonts separately in Font library & imports.");
    EXPECT_EQ(panel->helpLabel()->textFormat(), Qt::PlainText);
    saveScreen(*panel, "help");
    QTest::mouseClick(panel->helpButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->helpLabel()->isVisible());

    // At the least size nothing is cut.
    panel->resize(panel->minimumSize());
    // The new size reaches the child widgets only when the layout runs, so their widths are read
    // after an event pass.
    QCoreApplication::processEvents();
    // The size hint is the width the button needs for its full text; anything narrower would cut
    // the label.
    EXPECT_GE(panel->addFilesButton()->width(), panel->addFilesButton()->sizeHint().width());
    EXPECT_GE(panel->filterSegment("video")->width(), panel->filterSegment("video")->sizeHint().width());
    saveScreen(*panel, "minimum");
}

TEST_F(CreatorAssetLibraryTest, CardsShowThumbnailsKindsAndUnavailableFilesAndSelectionOnlyRepaints)
{
    const QString gonePath = picture("gone.png", {40, 40}, Qt::gray);
    const CreatorLibraryAsset gone = entry(gonePath, CreatorAssetKind::image);
    QList<CreatorLibraryAsset> assets{
        entry(picture("Grain.png", {640, 360}, QColor(200, 120, 40)), CreatorAssetKind::image),
        entry(picture("Tall.png", {100, 400}, QColor(40, 160, 200)), CreatorAssetKind::image),
        entry(folder.file("Files/Sparkle.GIF", "not a picture"), CreatorAssetKind::image),
        entry(folder.file("Files/Light leak.mov", "not a movie"), CreatorAssetKind::video),
        entry(picture("A very long overlay name that needs more than two lines to be shown whole on a card.png",
                      {64, 64}, Qt::darkGreen),
              CreatorAssetKind::image),
        gone,
    };
    // The entry was made above while the file was there; it has to be gone before the panel loads
    // its cards for the card to show as unavailable.
    ASSERT_TRUE(QFile::remove(gonePath));
    makeLibrary(assets);
    makePanel();

    ASSERT_EQ(panel->model().rowCount(), 6);
    EXPECT_EQ(panel->countLabel()->text(), u"6");
    // Looks the card up afresh on each call, so it reflects the current selection and not a copy
    // from before a click.
    const auto card = [this](const QString& name) { return panel->model().card(rowNamed(name)); };
    EXPECT_TRUE(card("Grain").thumbnail);
    EXPECT_EQ(card("Grain").kindLabel, u"Image");
    EXPECT_TRUE(card("Tall").thumbnail);
    EXPECT_FALSE(card("Sparkle").thumbnail); // undecodable: the kind's symbol stays
    EXPECT_FALSE(card("Sparkle").unavailable);
    // The first-frame note depends on the extension, not on a successful decode, and the
    // upper-case GIF counts as well.
    EXPECT_EQ(card("Sparkle").kindLabel, QString::fromUtf8("Image \u00B7 first frame"));
    EXPECT_EQ(card("Light leak").kindLabel, u"Video overlay");
    EXPECT_TRUE(card("gone").unavailable);
    EXPECT_EQ(panel->model().data(panel->model().index(rowNamed("gone")), Qt::DisplayRole).toString(), u"gone");
    EXPECT_EQ(panel->model().data(panel->model().index(rowNamed("Grain")), Qt::AccessibleTextRole).toString(),
              u"Select Grain");

    // Names take at most two lines, the second elided.
    const QStringList lines = panel->cardDelegate()->nameLines(assets[4].name);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(panel->cardDelegate()->nameLines("Grain"), QStringList{"Grain"});

    // Columns of 150 to 210 with gaps of 10 fill the width; the thumbnail area is 92 high.
    const QRect first = cardRect(0);
    EXPECT_GE(first.width(), 150);
    EXPECT_LE(first.width(), 210);
    EXPECT_EQ(cardRect(1).top(), first.top());
    // QRect::right() is left + width - 1, hence the extra 1: a card at 0 that is 150 wide has
    // right() 149, and a neighbour at 160 gives 160 - 149 - 1 = 10.
    EXPECT_GE(cardRect(1).left() - first.right() - 1, 10);

    // Taken before the clicks so that the comparison below shows that changing the selection
    // starts no further load.
    const int loads = panel->model().loadsStarted();
    clickCard("Grain");
    EXPECT_EQ(panel->state().selectedID(), assets[0].id);
    EXPECT_TRUE(card("Grain").selected);
    clickCard("Grain"); // stays selected
    EXPECT_EQ(panel->state().selectedID(), assets[0].id);
    clickCard("Tall");
    EXPECT_FALSE(card("Grain").selected);
    EXPECT_TRUE(card("Tall").selected);
    waitForThumbnails();
    EXPECT_EQ(panel->model().loadsStarted(), loads);
    EXPECT_TRUE(panel->removeButton()->isVisible());
    EXPECT_TRUE(panel->addToEditButton()->isVisible());

    // The card's own pixels: the picture sits in the thumbnail area, the drive marks the gone file.
    const QImage shot = panel->grid()->viewport()->grab().toImage();
    // Insets the card by 7 on three sides to reach the thumbnail area. The sample is then taken 46
    // below its top, the middle of the 92 high area.
    const QRect grainArea = cardRect(rowNamed("Grain")).adjusted(7, 7, -7, 0);
    const QColor middle = shot.pixelColor(grainArea.left() + grainArea.width() / 2, grainArea.top() + 46);
    // The tolerance allows for small colour shifts when the picture is scaled and drawn.
    EXPECT_NEAR(middle.red(), 200, 12);
    EXPECT_NEAR(middle.green(), 120, 12);
    // The selected card is tinted with the accent and outlined; the others barely lift.
    const auto background = [&](const QString& name) {
        // Both cards are sampled at the same offset from their own bottom right corner, so a
        // difference in colour comes from the selection.
        const QRect rect = cardRect(rowNamed(name));
        return shot.pixelColor(rect.right() - 12, rect.bottom() - 10);
    };
    const QColor selected = background("Tall");
    const QColor plain = background("Grain");
    EXPECT_GT(selected.blue() - plain.blue(), 15);
    EXPECT_GT(selected.blue(), selected.green());
    const QRect tall = cardRect(rowNamed("Tall"));
    const QColor outline = shot.pixelColor(tall.left() + tall.width() / 2, tall.top() + 1);
    EXPECT_GT(outline.blue(), 160);
    EXPECT_GT(outline.red(), 110);
    // The unavailable card's kind line is drawn in orange.
    const QRect goneCard = cardRect(rowNamed("gone"));
    // Text edges are blended, so no single pixel is certain to hold the pure colour. The loops
    // scan the left part of the kind line and stop at the first match: (255, 150, 0) passes, while
    // a light grey such as (220, 220, 220) fails on green and blue.
    bool orange = false;
    for (int x = goneCard.left() + 7; x < goneCard.left() + 60 && !orange; ++x) {
        for (int y = goneCard.bottom() - 22; y < goneCard.bottom() - 4 && !orange; ++y) {
            const QColor pixel = shot.pixelColor(x, y);
            orange = pixel.red() > 200 && pixel.green() > 110 && pixel.green() < 190 && pixel.blue() < 80;
        }
    }
    EXPECT_TRUE(orange);
    saveScreen(*panel, "cards");
}

TEST_F(CreatorAssetLibraryTest, SearchAndTheAssetTypeFilterTheGridAndTheCountStaysWhole)
{
    // Saved out of order and in mixed case on purpose, so that the order checked below can only
    // come from sorting.
    makeLibrary({entry(picture("Leak 10.png", {8, 8}, Qt::red), CreatorAssetKind::image),
                 entry(folder.file("Files/leak 2.mov"), CreatorAssetKind::video),
                 entry(picture("Grain.png", {8, 8}, Qt::blue), CreatorAssetKind::image)});
    makePanel();
    const auto shown = [this] {
        QStringList names;
        for (int row = 0; row < panel->model().rowCount(); ++row)
            names.append(panel->model().card(row).asset.name);
        return names;
    };
    // Sorting ignores case and compares digits as numbers: 2 comes before 10, where a plain
    // character comparison would put "Leak 10" first.
    EXPECT_EQ(shown(), (QStringList{"Grain", "leak 2", "Leak 10"}));
    QTest::mouseClick(panel->filterSegment("image"), Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"Grain", "Leak 10"}));
    // The text and the type filter apply together: "LEAK" matches both leaks whatever their case,
    // but "leak 2" is a video and stays hidden under Images.
    QTest::keyClicks(panel->searchField(), "LEAK");
    EXPECT_EQ(shown(), QStringList{"Leak 10"});
    // The key is appended to the text already there, so the search is now "LEAKx" and matches
    // nothing.
    QTest::keyClicks(panel->searchField(), "x");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(panel->emptyState()->isVisible());
    EXPECT_EQ(panel->emptyHeadline()->text(), u"No matching assets");
    EXPECT_EQ(panel->emptyDetail()->text(), u"Try another name or asset type.");
    // The count covers the whole library, so it stays at 3 while no card is shown.
    EXPECT_EQ(panel->countLabel()->text(), u"3");
    saveScreen(*panel, "no-matches");
    // Clears the field with the keyboard, as a user would, so the panel hears of it through the
    // field's own change signal.
    QTest::keyClick(panel->searchField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
    QTest::mouseClick(panel->filterSegment("all"), Qt::LeftButton);
    EXPECT_EQ(panel->state().search(), QString());
    EXPECT_EQ(shown().size(), 3);
    waitForThumbnails();
}

TEST_F(CreatorAssetLibraryTest, AddToEditHandsTheFileAndKindOrShowsWhyItCannot)
{
    const QString gonePath = picture("Gone.png", {8, 8}, Qt::gray);
    const CreatorLibraryAsset gone = entry(gonePath, CreatorAssetKind::image);
    const CreatorLibraryAsset grain = entry(folder.file("Files/Grain.mov"), CreatorAssetKind::video);
    ASSERT_TRUE(QFile::remove(gonePath));
    makeLibrary({grain, gone});
    makePanel();

    clickCard("Grain");
    QTest::mouseClick(panel->addToEditButton(), Qt::LeftButton);
    // The edit receives the original path, so the library hands over the file where it lies and
    // not a copy.
    EXPECT_EQ(added, (QList<Added>{{QUrl::fromLocalFile(grain.originalPath), CreatorAssetKind::video}}));
    EXPECT_EQ(panel->state().selectedID(), grain.id);

    clickCard("Gone");
    QTest::mouseClick(panel->addToEditButton(), Qt::LeftButton);
    // Still the one call from Grain: the unavailable file was never handed over.
    EXPECT_EQ(added.size(), 1);
    EXPECT_TRUE(panel->messageRow()->isVisible());
    EXPECT_EQ(panel->messageLabel()->text(),
              u"Gone is unavailable. Connect its drive, or remove this reference and import the file again.");
    // The message contains a name taken from a file; as plain text, any markup in that name is
    // shown literally.
    EXPECT_EQ(panel->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(panel->retryButton()->isVisible());
    saveScreen(*panel, "unavailable");

    // The menu has both an owner here and a parent. The unique_ptr deletes it while the panel is
    // still alive, which detaches it from the panel, so it isn't deleted twice.
    std::unique_ptr<QMenu> menu(panel->contextMenu(gone, panel.get()));
    QStringList texts;
    for (QAction* each : menu->actions())
        texts.append(each->isSeparator() ? QStringLiteral("—") : each->text());
    EXPECT_EQ(texts, (QStringList{"Add to edit", "Show in file manager", "—", "Remove from library"}));
    action(*menu, "Show in file manager")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->messageLabel()->text(), u"Connect the drive containing Gone, then try again.");
    std::unique_ptr<QMenu> grainMenu(panel->contextMenu(grain, panel.get()));
    action(*grainMenu, "Show in file manager")->trigger();
    action(*grainMenu, "Add to edit")->trigger();
    QCoreApplication::processEvents();
    // One reveal with one file: the attempt on the missing file ended in the message and never
    // reached the desktop.
    EXPECT_EQ(desktop->revealed(), (QList<QList<QUrl>>{{QUrl::fromLocalFile(grain.originalPath)}}));
    EXPECT_EQ(added.size(), 2);

    // Removing from the menu keeps the selection, now naming nothing; the icon clears it.
    clickCard("Grain");
    action(*grainMenu, "Remove from library")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->state().selectedID(), grain.id);
    // The selected ID no longer matches an asset in the library, so the buttons that act on a
    // selection disappear.
    EXPECT_FALSE(panel->addToEditButton()->isVisible());
    EXPECT_FALSE(panel->removeButton()->isVisible());
    clickCard("Gone");
    QTest::mouseClick(panel->removeButton(), Qt::LeftButton);
    EXPECT_EQ(panel->state().selectedID(), std::nullopt);
    EXPECT_TRUE(store->assets().isEmpty());
}

TEST_F(CreatorAssetLibraryTest, AnAddThatClosesThePanelTouchesNothingOfItAfterwards)
{
    const CreatorLibraryAsset grain = entry(folder.file("Files/Grain.mov"), CreatorAssetKind::video);
    makeLibrary({grain});
    makePanel();
    bool called = false;
    // Declared before it is filled so that the callback can capture it by reference and destroy
    // the panel from inside the panel's own click handling.
    std::unique_ptr<CreatorAssetLibrary> closing;
    closing = std::make_unique<CreatorAssetLibrary>(
        [&](const QUrl&, CreatorAssetKind) {
            called = true;
            // The panel's handler is still on the call stack here. Once the callback returns, it
            // must not use any member of the panel, since the object no longer exists.
            closing.reset();
        },
        CreatorAssetLibrary::Services{store.get(), desktop, dialogs});
    // The selection is set through the state, because this panel isn't waited for and its cards
    // may not be laid out for a click yet.
    closing->state().setSelectedID(grain.id);
    closing->show();
    QTest::mouseClick(closing->addToEditButton(), Qt::LeftButton);
    EXPECT_TRUE(called);
    EXPECT_FALSE(closing);
}

TEST_F(CreatorAssetLibraryTest, WhileImportingAddingAndRemovingWaitAndDropsAreRefused)
{
    const CreatorLibraryAsset grain = entry(picture("Grain.png", {64, 36}, Qt::darkYellow), CreatorAssetKind::image);
    makeLibrary({grain});
    makePanel();
    clickCard("Grain");
    // importing() is already true when this returns, so the panel's busy state can be checked at
    // once.
    store->importFiles({QUrl::fromLocalFile(picture("Incoming.png", {8, 8}, Qt::white))});
    ASSERT_TRUE(store->importing());

    EXPECT_TRUE(panel->messageRow()->isVisible());
    EXPECT_TRUE(panel->progress()->isVisible());
    EXPECT_EQ(panel->messageLabel()->text(), u"Reading selected files…");
    EXPECT_TRUE(panel->cancelButton()->isVisible());
    EXPECT_FALSE(panel->retryButton()->isVisible());
    EXPECT_FALSE(panel->addFilesButton()->isEnabled());
    EXPECT_FALSE(panel->addFolderButton()->isEnabled());
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    EXPECT_FALSE(panel->addToEditButton()->isEnabled());
    std::unique_ptr<QMenu> menu(panel->contextMenu(grain, panel.get()));
    // The menu blocks only what would change the library during an import; adding to the edit
    // stays possible here although the button for it is disabled.
    EXPECT_TRUE(action(*menu, "Add to edit")->isEnabled());
    EXPECT_TRUE(action(*menu, "Show in file manager")->isEnabled());
    EXPECT_FALSE(action(*menu, "Remove from library")->isEnabled());
    EXPECT_FALSE(drop(panel->grid()->viewport(), {QUrl::fromLocalFile(picture("Dropped.png", {8, 8}, Qt::black))}));
    saveScreen(*panel, "importing");

    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    waitForImport();
    EXPECT_TRUE(panel->addFilesButton()->isEnabled());
    // Only Grain is left: the cancelled import added nothing.
    EXPECT_EQ(store->assets().size(), 1);
}

TEST_F(CreatorAssetLibraryTest, AFailedLoadShowsTheErrorInOrangeWithTryAgain)
{
    folder.file("Support/CreatorAssets/library.json", "{ damaged");
    // The store is made directly, because makeLibrary would save a valid catalog over the damaged
    // one.
    store = std::make_unique<CreatorAssetLibraryStore>(catalogURL());
    ASSERT_TRUE(store->loadFailed());
    makePanel();
    EXPECT_TRUE(panel->messageRow()->isVisible());
    EXPECT_TRUE(panel->messageLabel()->styleSheet().contains(AppStyle::colors().orange.name()));
    EXPECT_TRUE(panel->retryButton()->isVisible());
    EXPECT_FALSE(panel->cancelButton()->isVisible());
    EXPECT_FALSE(panel->progress()->isVisible());
    EXPECT_FALSE(panel->addFilesButton()->isEnabled());
    EXPECT_FALSE(panel->addFolderButton()->isEnabled());
    EXPECT_TRUE(panel->emptyState()->isVisible());
    // A failed load keeps the ordinary headline for an empty library; the error appears only in
    // the message row.
    EXPECT_EQ(panel->emptyHeadline()->text(), u"Keep your favorite overlays here");
    EXPECT_FALSE(drop(panel->emptyState(), {QUrl::fromLocalFile(picture("Dropped.png", {8, 8}, Qt::black))}));
    saveScreen(*panel, "failed");

    // The catalog is replaced on disk without telling the store, so only reading the file again on
    // retry can bring the new entry in. The retry has finished by the time the click returns.
    CreatorAssetCatalog(catalogURL()).save({entry(picture("Grain.png", {8, 8}, Qt::red), CreatorAssetKind::image)});
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(store->loadFailed());
    EXPECT_EQ(panel->model().rowCount(), 1);
    EXPECT_TRUE(panel->addFilesButton()->isEnabled());
    waitForThumbnails();
}

TEST_F(CreatorAssetLibraryTest, DropsOfFilesAreImportedAndOtherDropsRefused)
{
    makePanel();
    EXPECT_FALSE(drop(panel->emptyState(), {}, "some text"));
    // A web address is a URL too, but only local files are accepted.
    EXPECT_FALSE(drop(panel->emptyState(), {QUrl("https://example.com/leak.mov")}));
    EXPECT_FALSE(store->importing());

    // The outline shows while files hover.
    QMimeData hovering;
    hovering.setUrls({QUrl::fromLocalFile(picture("Hover.png", {8, 8}, Qt::red))});
    // The enter event is sent alone, since the drop helper would follow it with a drop and end the
    // hovering state.
    QDragEnterEvent enter(panel->emptyState()->rect().center(), Qt::CopyAction, &hovering, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->emptyState(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(panel->state().targeted());
    saveScreen(*panel, "targeted");
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(panel->emptyState(), &leave);
    EXPECT_FALSE(panel->state().targeted());

    QList<QUrl> urls;
    // Pads the number to three digits, giving grain-000 to grain-599: 600 files, more than the
    // import takes.
    for (int i = 0; i < 600; ++i)
        urls.append(QUrl::fromLocalFile(folder.file(QStringLiteral("Drops/grain-%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    EXPECT_TRUE(drop(panel->emptyState(), urls));
    // A drop sends no leave event, so the drop itself has to clear the outline.
    EXPECT_FALSE(panel->state().targeted());
    waitForImport();
    // 500 of the 600 dropped files are kept; the other 100 are left out.
    EXPECT_EQ(store->assets().size(), 500);
    EXPECT_EQ(panel->countLabel()->text(), u"500");
    waitForThumbnails();
}

TEST_F(CreatorAssetLibraryTest, TheAddButtonsOpenTheFilePanels)
{
    makePanel();
    // The fake dialog's answer has to be queued before the click that opens it.
    dialogs->enqueue({QUrl::fromLocalFile(folder.file("Files/Grain.mov"))});
    QTest::mouseClick(panel->addFilesButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].kind, FakeFileDialogs::Kind::openFiles);
    EXPECT_EQ(dialogs->asked()[0].request, CreatorAssetLibraryPanelState::chooserRequest(false));
    EXPECT_TRUE(store->importing());
    waitForImport();
    EXPECT_EQ(store->assets().size(), 1);

    dialogs->enqueueCancel();
    QTest::mouseClick(panel->addFolderButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 2);
    EXPECT_EQ(dialogs->asked()[1].kind, FakeFileDialogs::Kind::openFolder);
    // A cancelled dialog is still recorded as asked, which allows its request to be checked, but
    // it starts no import.
    EXPECT_EQ(dialogs->asked()[1].request, CreatorAssetLibraryPanelState::chooserRequest(true));
    EXPECT_FALSE(store->importing());
    waitForThumbnails();
}

TEST_F(CreatorAssetLibraryTest, ClosingThePanelCancelsTheImport)
{
    makePanel();
    store->importFiles({QUrl::fromLocalFile(folder.file("Files/Grain.mov"))});
    ASSERT_TRUE(store->importing());
    panel.reset();
    // Without this wait the list could be empty merely because the import was still running. The
    // store outlives the panel, so it can still be asked.
    waitForImport();
    EXPECT_TRUE(store->assets().isEmpty()); // the import would have added the file
}

TEST_F(CreatorAssetLibraryTest, CardsScrolledAwayBeforeTheirTurnAreNotLoaded)
{
    QList<CreatorLibraryAsset> assets;
    // Two-digit padding keeps name order equal to creation order, so row 0 is still-00 and row 59
    // is still-59.
    for (int i = 0; i < 60; ++i)
        assets.append(entry(picture(QStringLiteral("still-%1.png").arg(i, 2, 10, QLatin1Char('0')), {16, 16}, Qt::cyan),
                            CreatorAssetKind::image));
    makeLibrary(assets);
    // The queue is held, so the first cards' loads still wait when the grid scrolls to its end.
    std::latch release(1);
    const QFuture<void> held = CreatorAssetThumbnails::queue().async([&release] { release.wait(); });
    // Built by hand because makePanel waits for all thumbnails, which can't finish while the queue
    // is held.
    panel = std::make_unique<CreatorAssetLibrary>(
        [](const QUrl&, CreatorAssetKind) {}, CreatorAssetLibrary::Services{store.get(), desktop, dialogs});
    panel->resize(660, 560);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QCoreApplication::processEvents();
    const int shownFirst = panel->model().loadsWaiting();
    ASSERT_GT(shownFirst, 0);
    ASSERT_LT(shownFirst, 60); // only the rows on screen

    QScrollBar* bar = panel->grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // Read while the queue is still held, so the difference below counts only decodes made after
    // the release.
    const int decodes = CreatorAssetThumbnails::decodes();
    release.count_down();
    waitForThumbnails();
    // Only the rows now on screen were read; the first row's request was dropped.
    EXPECT_FALSE(panel->model().card(0).thumbnail);
    EXPECT_TRUE(panel->model().card(59).thumbnail);
    // Lets the queue run dry so that the decode counter no longer moves.
    CreatorAssetThumbnails::queue().sync([] {});
    // The right side is the number of loads started after scrolling. With 12 loads at first and 24
    // in the end, at most 12 decodes are allowed; decoding the abandoned ones as well would make
    // 24.
    EXPECT_LE(CreatorAssetThumbnails::decodes() - decodes, panel->model().loadsStarted() - shownFirst);
}

} // namespace
