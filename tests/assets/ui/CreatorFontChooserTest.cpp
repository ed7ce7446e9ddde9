/*
 * Drives the font chooser and its popover with simulated clicks and key presses, then checks the
 * rows shown, the selection written and what is left visible. The fixture's font lists and
 * selected name are plain members that the widgets reach through lambdas and a binding, so a test
 * changes a member and then refreshes the chooser, opens the popover or emits the notifier's
 * signal. Category switches live in the standard user defaults, which are swapped for a memory
 * store before the chooser is built and again after the test. A derived fixture builds the chooser
 * with a text styles action.
 */
#include "assets/ui/CreatorFontChooser.h"

#include "assets/GraphicFontNotifier.h"
#include "assets/GraphicFonts.h"
#include "assets/ui/CreatorFontBrowser.h"
#include "base/UserDefaults.h"
#include "settings/ui/CreatorSettingsView.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using C = CreatorFontCategory;

// A window with a chooser at its right, as an inspector holds one, over fonts the test names.
class CreatorFontChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before makeChooser(), so the chooser starts from an empty store and the default
        // categories.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        window.resize(720, 480);
        window.move(40, 40);
        auto* column = new QVBoxLayout(&window);
        // Of the 720 pixels, 400 on the left and 24 on the right leave 296 for the chooser. The
        // wide left margin gives the 340 pixel popover room to open beside it.
        column->setContentsMargins(400, 24, 24, 24);
        column->addWidget(makeChooser());
        column->addStretch();
        window.show();
        // A fatal failure in SetUp() keeps the test body from running, so no test clicks into a
        // window that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // Closes dialogs a test left open while the window that may own them still exists; the
        // fixture's members are destroyed after this.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top))
                top->close();
        }
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    }

    // Called from SetUp() and not from a constructor, so the override of a derived fixture takes
    // effect. The window owns the returned chooser once the layout has it; the member pointer just
    // refers to it.
    virtual CreatorFontChooser* makeChooser()
    {
        chooser = new CreatorFontChooser(bindTo(selection));
        chooser->setFontSource(source());
        return chooser;
    }

    CreatorFontSource source()
    {
        // The two list lambdas read the members at the time of the call, so a test can change the
        // fonts after SetUp() has handed the source over.
        return {&GraphicFonts::registerBundled, [this] { return available; }, [this] { return imported; },
                [](const QUrl& url) { return url; }, &notifier};
    }

    static void switchOn(std::initializer_list<C> on)
    {
        // Writes false for the categories left out instead of leaving them unset, as an unset one
        // falls back to its default. With {C::standard}, standard is stored as true and starter as
        // false.
        for (const C category : allCases<C>())
            UserDefaults::standard().setValue(CreatorFontCategories::key(category),
                                              std::find(on.begin(), on.end(), category) != on.end());
    }

    CreatorFontBrowser* open()
    {
        QTest::mouseClick(chooser, Qt::LeftButton);
        CreatorFontBrowser* browser = chooser->browser();
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(browser && browser->isVisible());
        return browser;
    }

    // The list lays its rows out on a later turn; grabs wait for it.
    static void grab(CreatorFontBrowser& browser, const QString& name = {})
    {
        browser.list()->doItemsLayout();
        saveScreen(browser, name);
    }

    // The names of the rows, in order ("CURRENT FONT" and messages as they read).
    static QStringList rows(const CreatorFontBrowser& browser)
    {
        QStringList shown;
        const QAbstractItemModel* model = browser.list()->model();
        // Headings, blank spacers, messages and the footer are rows of the same model as the
        // fonts, so they count in the result; a spacer reads as "".
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        return shown;
    }

    static void clickRow(CreatorFontBrowser& browser, const QString& display)
    {
        const QAbstractItemModel* model = browser.list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString() == display) {
                // An item view takes its mouse events on the viewport, and visualRect() is in
                // viewport coordinates. Nothing scrolls here, so the row has to be within the
                // visible part of the list.
                QTest::mouseClick(browser.list()->viewport(), Qt::LeftButton, {},
                                  browser.list()->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << display.toStdString();
    }

    // The first three show under starter and the next four under artsy. The last two belong to
    // neither, so they must stay out of those lists.
    QStringList available{"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular",
                          "SpaceGrotesk-Light_Medium", "Syne-ExtraBold", "Fraunces-Bold", "Bungee-Regular",
                          "LiberationSans-Bold", "Gelasio-Bold"};
    QStringList imported;
    GraphicFontNotifier notifier;
    // Bound to the chooser: a pick writes here. After a test assigns it, refresh() brings the
    // field up to date.
    QString selection = QStringLiteral("Anton-Regular");
    // Declared after the strings and the notifier, so it is destroyed before them and takes the
    // chooser along while what the chooser refers to still exists.
    QWidget window;
    CreatorFontChooser* chooser = nullptr;
};

TEST_F(CreatorFontChooserTest, TheFieldNamesTheFontInItsFace)
{
    EXPECT_EQ(chooser->accessibleName(), QStringLiteral("Choose font: Anton-Regular"));
    EXPECT_FALSE(chooser->browserVisible());
    selection = QStringLiteral("DMSans-9ptRegular_Regular");
    chooser->refresh();
    EXPECT_EQ(chooser->accessibleName(), QStringLiteral("Choose font: DMSans-9ptRegular_Regular"));
    EXPECT_GE(chooser->width(), 280);
    saveScreen(window);

    // A face this computer lacks draws in the application font, its long name cut in the middle.
    selection = QStringLiteral("MissingFoundryDisplayCondensed-ExtraBoldItalicWithAVeryLongName");
    chooser->refresh();
    EXPECT_EQ(chooser->accessibleName(), QStringLiteral("Choose font: ") + selection);
    // The stretch below takes the spare height, so the field keeps exactly its hinted height even
    // with a name too long for its width.
    EXPECT_EQ(chooser->sizeHint().height(), chooser->height());
    saveScreen(window, QStringLiteral("missing"));
}

TEST_F(CreatorFontChooserTest, PickingAFontWritesTheSelectionAndClosesThePopover)
{
    CreatorFontBrowser* browser = open();
    EXPECT_TRUE(browser->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(browser->size(), QSize(340, 390));
    // QRect::right() is x + width - 1, so a popover that touches the chooser ends one pixel before
    // the chooser's x.
    EXPECT_LE(browser->geometry().right(), chooser->mapToGlobal(QPoint(0, 0)).x()) << "at the leading edge";
    // Anton is the selection and also a starter font, so it appears once and no "CURRENT FONT"
    // section is put on top.
    EXPECT_EQ(rows(*browser), QStringList({"Anton", "Bebas Neue", "DM Sans"}));
    EXPECT_EQ(browser->list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Use font Bebas Neue"));
    EXPECT_FALSE(browser->categoryButton(C::standard)->isVisible());
    // This chooser was built without a text styles action, so the button does not exist at all,
    // unlike the standard segment, which exists but is hidden.
    EXPECT_EQ(browser->textStylesButton(), nullptr);
    grab(*browser, QStringLiteral("starter"));

    QTest::mouseClick(browser->categoryButton(C::artsy), Qt::LeftButton);
    EXPECT_EQ(browser->state().category(), C::artsy);
    EXPECT_EQ(browser->searchField()->placeholderText(), QStringLiteral("Search artsy fonts"));
    // Artsy does not contain Anton, so the selected font comes first under its own heading,
    // followed by a blank row.
    EXPECT_EQ(rows(*browser), QStringList({"CURRENT FONT", "Anton", "", "Space Grotesk Medium", "Syne Extra Bold",
                                           "Fraunces Bold", "Bungee"}));
    grab(*browser, QStringLiteral("artsy"));

    // The search ignores case and stays within the category: LiberationSans-Bold and Gelasio-Bold
    // are available but do not appear. The current font section goes away while searching.
    QTest::keyClicks(browser->searchField(), QStringLiteral("BOLD"));
    EXPECT_EQ(rows(*browser), QStringList({"Syne Extra Bold", "Fraunces Bold"}));
    QTest::mouseClick(browser->categoryButton(C::starter), Qt::LeftButton);
    EXPECT_TRUE(browser->searchField()->text().isEmpty()) << "a category change clears the search";
    // Typed with a space, as the row reads, although the font's own name, which the pick writes,
    // is BebasNeue-Regular.
    QTest::keyClicks(browser->searchField(), QStringLiteral("bebas neue"));
    EXPECT_EQ(rows(*browser), QStringList({"Bebas Neue"}));

    clickRow(*browser, QStringLiteral("Bebas Neue"));
    EXPECT_EQ(selection, QStringLiteral("BebasNeue-Regular"));
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(chooser->accessibleName(), QStringLiteral("Choose font: BebasNeue-Regular"));
    saveScreen(window, QStringLiteral("chosen"));

    // The next opening starts again on starter with no search.
    QTest::mouseClick(browser->categoryButton(C::artsy), Qt::LeftButton);
    // Closing only hid the browser, so the old pointer is still used. Artsy was chosen on the
    // hidden browser so that this opening has something to reset.
    open();
    EXPECT_EQ(browser->state().category(), C::starter);
    EXPECT_TRUE(browser->searchField()->text().isEmpty());
}

TEST_F(CreatorFontChooserTest, SettingsClosesThePopoverAndOpensTheSettingsSheet)
{
    CreatorFontBrowser* browser = open();
    EXPECT_EQ(browser->settingsButton()->text(), QString::fromUtf8("Settings\u2026"));
    QTest::mouseClick(browser->settingsButton(), Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
    auto* sheet = window.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Window modality blocks the window the sheet belongs to, not the whole application.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    auto* settings = sheet->findChild<CreatorSettingsView*>();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->doneButton());
    settings->doneButton()->click();
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(CreatorFontChooserTest, AnImportWhileOpenRefreshesTheList)
{
    switchOn({C::starter, C::imported});
    CreatorFontBrowser* browser = open();
    QTest::mouseClick(browser->categoryButton(C::imported), Qt::LeftButton);
    // An empty category still offers the current font, and its message is a row of the list.
    EXPECT_EQ(rows(*browser), QStringList({"CURRENT FONT", "Anton", "",
                                           "No imported fonts yet. Add fonts in Settings → Font library & imports."}));
    grab(*browser, QStringLiteral("no-imports"));
    // The list has to change before the signal, as the open browser reads it again while the
    // signal is being emitted. No event loop runs before the rows are checked.
    imported = {QStringLiteral("Gelasio-Bold")};
    emit notifier.imported();
    EXPECT_TRUE(browser->isVisible());
    // An imported font keeps its own name with the hyphen, where the artsy list turns
    // Fraunces-Bold into "Fraunces Bold".
    EXPECT_EQ(rows(*browser), QStringList({"CURRENT FONT", "Anton", "", "Gelasio-Bold"}));
    QTest::keyClicks(browser->searchField(), QStringLiteral("x"));
    EXPECT_EQ(rows(*browser), QStringList({"No matching fonts in this category."}));
}

TEST_F(CreatorFontChooserTest, EveryCategoryFitsThePicker)
{
    switchOn({C::starter, C::artsy, C::standard, C::symbols, C::imported});
    CreatorFontBrowser* browser = open();
    for (const C category : allCases<C>()) {
        QPushButton* segment = browser->categoryButton(category);
        EXPECT_TRUE(segment->isVisible());
        // With all the segments shown the picker is at its tightest; a segment narrower than its
        // hint would cut its label.
        EXPECT_GE(segment->width(), segment->sizeHint().width()) << segment->text().toStdString();
    }
    grab(*browser);
    // Each call builds a fresh browser and hands over its ownership. Nothing is clicked in it, so
    // its two callbacks can be empty.
    saveScreenInEachAppearance([this]() -> std::unique_ptr<QWidget> {
        auto shown = std::make_unique<CreatorFontBrowser>(bindTo(selection), [] {}, [] {}, source());
        shown->show();
        shown->list()->doItemsLayout();
        return shown;
    });
}

TEST_F(CreatorFontChooserTest, WithEveryCategoryOffOnlyTheCurrentFontAndAHintShow)
{
    // An empty list still writes false for every category, which also turns off the ones that are
    // on by default.
    switchOn({});
    CreatorFontBrowser* browser = open();
    EXPECT_FALSE(browser->categoryPicker()->isVisible());
    EXPECT_FALSE(browser->searchField()->isVisible());
    EXPECT_EQ(rows(*browser), QStringList({"CURRENT FONT", "Anton", "",
                                           "Enable Starter, Artsy or another font category in Settings."}));
    grab(*browser);
}

TEST_F(CreatorFontChooserTest, ManyFontsShowSixtyRowsAndAFooter)
{
    switchOn({C::standard});
    // Anton leaves the available fonts too but stays the selection, so it still shows as the
    // current font.
    available.clear();
    // Makes Face00-Regular to Face60-Regular, 61 fonts, one more than the list shows.
    for (int index = 0; index < 61; ++index)
        available.append(QStringLiteral("Face%1-Regular").arg(index, 2, 10, QLatin1Char('0')));
    CreatorFontBrowser* browser = open();
    const QStringList shown = rows(*browser);
    // Heading, current font and blank row make 3, then 60 fonts and the footer: 64 rows.
    EXPECT_EQ(shown.size(), 3 + 60 + 1);
    EXPECT_EQ(shown.last(), QStringLiteral("Showing 60 of 61. Search to narrow the list."));
    browser->list()->scrollToBottom();
    grab(*browser);
}

// A chooser of a text inspector, with its text styles action.
class CreatorFontChooserTextStylesTest : public CreatorFontChooserTest {
protected:
    CreatorFontChooser* makeChooser() override
    {
        // Runs after the fixture is fully constructed, so the counter the action increments is
        // already initialised.
        chooser = new CreatorFontChooser(bindTo(selection), [this] { ++textStyles; });
        chooser->setFontSource(source());
        return chooser;
    }
    // A count and not a flag, so that an action run twice for one click would be noticed.
    int textStyles = 0;
};

TEST_F(CreatorFontChooserTextStylesTest, TheTextStylesButtonClosesThePopoverAndRunsTheAction)
{
    CreatorFontBrowser* browser = open();
    ASSERT_TRUE(browser->textStylesButton());
    EXPECT_EQ(browser->textStylesButton()->text(), QString::fromUtf8("Text styles \u00B7 gradients, outline && glow"))
        << "the ampersand shown, not a mnemonic";
    // Button text needs "&&" to show one ampersand, but an accessible name is not parsed for
    // mnemonics and has a single one.
    EXPECT_EQ(browser->textStylesButton()->accessibleName(), QString::fromUtf8("Text styles \u00B7 gradients, outline & glow"));
    grab(*browser);
    QTest::mouseClick(browser->textStylesButton(), Qt::LeftButton);
    EXPECT_EQ(textStyles, 1);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(selection, QStringLiteral("Anton-Regular"));
}

} // namespace
