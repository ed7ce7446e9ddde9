/*
 * Runs the font library panel over a real font service that copies imports into a temporary
 * folder, with fakes in place of the file dialogs and the desktop. A test queues the dialog's
 * answer first, presses the import button, and then reads the message, the cards and the folder.
 * The panel writes picks to the fixture's selection through a binding, and whether imported fonts
 * show depends on a category switch in the user defaults. The last test goes through the settings
 * window instead, which gets its panel from a factory registered globally for the time of the
 * test.
 */
#include "assets/ui/CreatorFontLibrary.h"

#include "assets/CreatorFontCategory.h"
#include "assets/GraphicFontService.h"
#include "assets/GraphicFonts.h"
#include "assets/ui/CreatorFontCard.h"
#include "base/DesktopServices.h"
#include "base/FileDialogs.h"
#include "base/UserDefaults.h"
#include "platform/text/FontRegistry.h"
#include "settings/ui/CreatorSettingsSheets.h"
#include "settings/ui/CreatorSettingsView.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Both files must exist on the machine running the tests; font() reports a failure when it cannot
// copy one. Imported cards carry the name inside the font, such as DejaVuSans, and not the file's
// name.
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString dejaVuSerif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

// The texts of the visible labels.
QStringList labels(const QWidget& view)
{
    QStringList all;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        // Relative to the view, so a label counts unless it or a parent inside the view is hidden.
        // One scrolled out of sight is still included.
        if (label->isVisibleTo(&view))
            all.append(label->text());
    }
    return all;
}

// Runs the layouts that changed cards asked for, as the next turn of the event loop does.
void settle()
{
    // Laying out one widget can make its parent ask for a layout as well, hence the repeated
    // passes. Just the layout requests are delivered; timers and other events keep waiting.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A panel over a font service of its own, fake file dialogs and a fake desktop.
class CreatorFontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before a panel is made, since the imported category is read from this store.
        // A fresh one leaves that category unset.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        GraphicFonts::registerBundled(); // the starter faces draw in the grabs
        // The licenses button opens this folder, so it must exist for the ordinary case; the test
        // of the missing folder uses a directory of its own.
        QDir().mkpath(resources.filePath(QStringLiteral("CreatorFonts")));
    }
    void TearDown() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    std::unique_ptr<CreatorFontLibrary> makePanel()
    {
        // The panel shares the fakes with the fixture and refers to its selection and service, so
        // it must not outlive the test. The tests hold it in a local variable, which goes before
        // the fixture does.
        auto panel = std::make_unique<CreatorFontLibrary>(
            bindTo(selection),
            CreatorFontLibrary::Services{desktop, dialogs, CreatorFontSource::of(service), resources.path()});
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    QUrl font(const QString& name, const QString& source = dejaVuSans) const
    {
        const QString path = sources.filePath(name);
        // QFile::copy() refuses to overwrite, so a file left under this name is removed first.
        // When there is none, the failed removal does no harm.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path));
        return QUrl::fromLocalFile(path);
    }
    QUrl tooLarge(const QString& name) const
    {
        const QString path = sources.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // 32 MB is 32 × 1024 × 1024 = 33,554,432 bytes, and this is one byte more. Resizing sets
        // the length without writing the content from here, so the file is no real font and can
        // serve only for the size check.
        EXPECT_TRUE(file.resize(33'554'433));
        return QUrl::fromLocalFile(path);
    }
    static CreatorFontCard* card(const CreatorFontLibrary& panel, const QString& name)
    {
        for (QAbstractButton* button : panel.cards()) {
            // Relies on every button in cards() being a CreatorFontCard, as the cast checks
            // nothing at run time.
            auto* card = static_cast<CreatorFontCard*>(button);
            if (card->name() == name)
                return card;
        }
        // The callers use the result without a check, so they must ask for a font whose card is on
        // the panel.
        return nullptr;
    }

    // The folders and the registry come before the service, because members are initialised in
    // this order and destroyed in reverse: the service is gone before the folders are deleted from
    // disk.
    QTemporaryDir library;
    QTemporaryDir sources;
    QTemporaryDir resources;
    FontRegistry registry;
    GraphicFontService service{registry, [this] { return QUrl::fromLocalFile(library.path()); },
                               [] { return QString(); }};
    // Shared with the panel, so a test can queue answers and look up what was asked or opened
    // after the panel has used them.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    QString selection = QStringLiteral("Anton-Regular");
};

TEST_F(CreatorFontLibraryTest, ShowsTheStarterPackAndHidesImportedFontsWhileTheirCategoryIsOff)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->size(), QSize(570, 640));
    EXPECT_TRUE(panel->doneButton()->isDefault());
    EXPECT_EQ(panel->sampleField()->text(), QStringLiteral("MAKE SOME NOISE"));
    EXPECT_EQ(panel->sampleField()->placeholderText(), QStringLiteral("Preview text"));
    EXPECT_EQ(panel->importButton()->text(), QString::fromUtf8("Import fonts\u2026"));
    EXPECT_EQ(panel->licensesButton()->text(), QStringLiteral("Starter font licenses"));
    const QStringList shown = labels(*panel);
    for (const char* text :
         {"Font library", "A small starter pack, plus your own fonts. Fonts stay on this computer.", "STARTER PACK",
          "MY IMPORTED FONTS",
          "Imported fonts are hidden. Enable Imported in Editor settings to browse them. Importing a file does not "
          "turn the category on.",
          "Import fonts you have permission to use. They are copied into this app\u2019s library, not installed "
          "system-wide or uploaded."})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    // The message has nothing to report before the first import, so its label is hidden and not
    // just blank.
    EXPECT_FALSE(panel->messageLabel()->isVisible());

    QStringList names;
    for (QAbstractButton* button : panel->cards())
        names.append(button->accessibleName());
    // Each accessible name joins the card's title and the name of the font that a click writes.
    EXPECT_EQ(names, QStringList({"Use Bold headlines, Anton-Regular", "Use Tall cinematic, BebasNeue-Regular",
                                  "Use Clean captions, DMSans-9ptRegular_Regular"}));
    EXPECT_TRUE(card(*panel, QStringLiteral("Anton-Regular"))->chosen());
    // Each call makes another panel while the first is still open; they share the selection, so
    // Anton is marked in them too.
    saveScreenInEachAppearance([this]() -> std::unique_ptr<QWidget> { return makePanel(); });
}

TEST_F(CreatorFontLibraryTest, ClickingACardWritesItsFontAndMovesTheMark)
{
    auto panel = makePanel();
    CreatorFontCard* bebas = card(*panel, QStringLiteral("BebasNeue-Regular"));
    QTest::mouseClick(bebas, Qt::LeftButton);
    EXPECT_EQ(selection, QStringLiteral("BebasNeue-Regular"));
    // The same card pointer is used before and after the picks, so a pick must update the existing
    // cards and not rebuild them.
    EXPECT_TRUE(bebas->chosen());
    EXPECT_FALSE(card(*panel, QStringLiteral("Anton-Regular"))->chosen());
    QTest::mouseClick(card(*panel, QStringLiteral("DMSans-9ptRegular_Regular")), Qt::LeftButton);
    EXPECT_EQ(selection, QStringLiteral("DMSans-9ptRegular_Regular"));
    EXPECT_FALSE(bebas->chosen());
    saveScreen(*panel);
}

TEST_F(CreatorFontLibraryTest, ThePreviewFollowsTheSampleInTwoLinesAtMost)
{
    auto panel = makePanel();
    CreatorFontCard* anton = card(*panel, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(anton->previewLines(), QStringList{"MAKE SOME NOISE"});
    // clear() counts as a change by the program, for which QLineEdit does not emit textEdited. The
    // typed and deleted space empties the field by the user's hand as well.
    panel->sampleField()->clear();
    QTest::keyClick(panel->sampleField(), Qt::Key_Space);
    QTest::keyClick(panel->sampleField(), Qt::Key_Backspace);
    // The state keeps the empty sample; the replacement text belongs to the preview. Its lower
    // case tells it apart from the initial "MAKE SOME NOISE".
    EXPECT_TRUE(panel->state().sample().isEmpty());
    for (QAbstractButton* button : panel->cards())
        EXPECT_EQ(static_cast<CreatorFontCard*>(button)->previewLines(), QStringList{"Make some noise"});

    panel->sampleField()->selectAll();
    QTest::keyClicks(panel->sampleField(),
                     QStringLiteral("New single out Friday night, pre-save now and tell everyone you know about it"));
    const QStringList lines = anton->previewLines();
    // Fatal, because the next line reads the second element.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // The card has asked for more height but gets it when the layout runs, so its height is not
    // worth comparing before this.
    settle();
    EXPECT_GE(anton->height(), anton->heightForWidth(anton->width())) << "the card grows to its two lines";
    saveScreen(*panel);
}

TEST_F(CreatorFontLibraryTest, ImportsChosenFilesAndReportsEachFailure)
{
    auto panel = makePanel();
    // The answer must be waiting before the click, since the panel asks during it. The oversized
    // file stands between two good ones to show that a refused file does not stop those after it.
    dialogs->enqueue({font(QStringLiteral("Sans.ttf")), tooLarge(QStringLiteral("Huge.ttf")),
                      font(QStringLiteral("Serif.ttf"), dejaVuSerif)});
    QTest::mouseClick(panel->importButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 1);
    const FileDialogRequest& request = dialogs->asked().first().request;
    EXPECT_EQ(dialogs->asked().first().kind, FakeFileDialogs::Kind::openFiles);
    EXPECT_EQ(request.title, QStringLiteral("Import personal fonts"));
    EXPECT_TRUE(request.multipleSelection);
    // Lists both spellings of each extension, because file name matching can be case sensitive.
    EXPECT_EQ(request.nameFilters, QStringList{"Fonts (*.otf *.ttf *.OTF *.TTF)"});

    EXPECT_TRUE(panel->messageLabel()->isVisible());
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("2 font files added. Huge.ttf: Choose a font smaller than 32 MB."));
    // The refused file leaves nothing behind in the library: three were chosen and two are there.
    EXPECT_EQ(QDir(library.path()).entryList(QDir::Files).size(), 2) << "copied while the category is off";
    EXPECT_TRUE(panel->importedNote()->isVisible());
    EXPECT_EQ(panel->cards().size(), 3);
    // Checks that the key is absent, not that it is false, so the import may not write the switch
    // in either direction.
    EXPECT_FALSE(UserDefaults::standard().contains(CreatorFontCategories::key(CreatorFontCategory::imported)));
    saveScreen(*panel, QStringLiteral("hidden"));

    // The open panel follows the stored value at once; no events are processed before the checks
    // below.
    UserDefaults::standard().setValue(CreatorFontCategories::key(CreatorFontCategory::imported), true);
    EXPECT_FALSE(panel->importedNote()->isVisible());
    // Three starter cards and two imported ones. Fatal, as the next lines use positions 3 and 4.
    ASSERT_EQ(panel->cards().size(), 5);
    // An imported font has no descriptive title, so its name stands in both places.
    EXPECT_EQ(panel->cards()[3]->accessibleName(), QStringLiteral("Use DejaVuSans, DejaVuSans"));
    QTest::mouseClick(panel->cards()[4], Qt::LeftButton);
    EXPECT_EQ(selection, QStringLiteral("DejaVuSerif"));
    // The new cards get their positions from the layout, which has to run before the scroll area
    // can bring the last one into view.
    settle();
    panel->findChild<QScrollArea*>()->ensureWidgetVisible(panel->cards().last());
    saveScreen(*panel, QStringLiteral("shown"));

    // A cancelled panel changes nothing.
    dialogs->enqueueCancel();
    panel->importButton()->click();
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("2 font files added. Huge.ttf: Choose a font smaller than 32 MB."));
    EXPECT_EQ(panel->cards().size(), 5);
}

TEST_F(CreatorFontLibraryTest, WithImportedOnAndNothingImportedTheSectionInvitesAnImport)
{
    UserDefaults::standard().setValue(CreatorFontCategories::key(CreatorFontCategory::imported), true);
    auto panel = makePanel();
    EXPECT_EQ(panel->importedNote()->text(), QStringLiteral("Import .otf or .ttf files to use them across your projects."));
    dialogs->enqueue({font(QStringLiteral("Sans.ttf"))});
    panel->importButton()->click();
    // Failures would follow the final space, as Huge.ttf does in the mixed import. With none, the
    // text ends there.
    EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("1 font files added. "));
    EXPECT_FALSE(panel->importedNote()->isVisible());
    EXPECT_EQ(panel->cards().size(), 4);
}

TEST_F(CreatorFontLibraryTest, StarterLicensesOpenTheFontsFolderOnlyWhenItExists)
{
    auto panel = makePanel();
    QTest::mouseClick(panel->licensesButton(), Qt::LeftButton);
    EXPECT_EQ(desktop->opened(), QList<QUrl>{QUrl::fromLocalFile(resources.filePath(QStringLiteral("CreatorFonts")))});

    QTemporaryDir empty;
    // Built on the stack over an existing folder without the fonts subfolder. It is declared after
    // that folder and so is destroyed before it.
    CreatorFontLibrary bare(bindTo(selection), {desktop, dialogs, CreatorFontSource::of(service), empty.path()});
    // click() and not a mouse event, since this panel is not shown. The count must stay at the one
    // folder opened above.
    bare.licensesButton()->click();
    EXPECT_EQ(desktop->opened().size(), 1);
    // The desktop's answer arrives on a later turn of the event loop; let it, so nothing waits at exit.
    QTest::qWait(20);
}

TEST_F(CreatorFontLibraryTest, DoneClosesThePanel)
{
    auto panel = makePanel();
    // Return in the text field presses the dialog's default button, which is Done, so this covers
    // the keyboard way out.
    QTest::keyClick(panel->sampleField(), Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->result(), QDialog::Accepted);
}

TEST_F(CreatorFontLibraryTest, TheSettingsWindowOpensThePanelOnItsSampleFont)
{
    // The registration is global and holds on to this test's fakes, so it is taken back at the end
    // and does not reach later tests.
    CreatorSettingsSheets::registerFontLibrary(CreatorFontLibrary::factory(desktop, dialogs));
    {
        // The inner block destroys the settings window, and with it the panel it owns, before the
        // factory is unregistered.
        CreatorSettingsView settings;
        settings.show();
        ASSERT_TRUE(settings.fontLibraryButton()->isEnabled());
        settings.fontLibraryButton()->click();
        auto* panel = settings.findChild<CreatorFontLibrary*>();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(card(*panel, QStringLiteral("Anton-Regular"))->chosen());
        QTest::mouseClick(card(*panel, QStringLiteral("BebasNeue-Regular")), Qt::LeftButton);
        // This panel is bound to the settings window's sample font, so the pick arrives there and
        // not in the fixture's selection.
        EXPECT_EQ(settings.sampleFont(), QStringLiteral("BebasNeue-Regular"));
        panel->doneButton()->click();
        EXPECT_FALSE(panel->isVisible());
    }
    CreatorSettingsSheets::registerFontLibrary(nullptr);
}

} // namespace
