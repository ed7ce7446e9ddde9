#include "graphics/ui/GraphicEditorView.h"

#include "graphics/GraphicAsset.h"
#include "graphics/GraphicError.h"
#include "graphics/ui/GraphicCanvasView.h"

#include "assets/GraphicFonts.h"
#include "graphics/ui/GraphicLayerInspector.h"
#include "import/MediaImportDialogs.h"
#include "settings/ui/CreatorSettingsView.h"
#include "ui/AppStyle.h"

#include "base/UserDefaults.h"

#include "support/PoolHold.h"
#include "support/ScreenGrab.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Milliseconds, as QTest::qWaitFor takes them: an upper bound for background work, not a delay,
// since the wait ends once its condition holds.
constexpr int patience = 10'000;

// As shown: "&&" is one ampersand.
QString shown(const QAction* action)
{
    return QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QStringList actionTexts(const QToolButton* button)
{
    QStringList texts;
    for (const QAction* action : button->menu()->actions())
        texts.append(shown(action));
    return texts;
}

// Compares with the text as shown, so "Cream & black" finds the action whose raw text is "Cream &&
// black". The first match wins; without a match the result is null, and the callers trigger it
// unchecked, so the text must match exactly.
QAction* actionNamed(const QToolButton* button, const QString& text)
{
    for (QAction* action : button->menu()->actions())
        if (shown(action) == text)
            return action;
    return nullptr;
}

class GraphicEditorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a view is built, so settings read or written during a test stay in memory and
        // do not carry over to the next test.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        ASSERT_TRUE(folder.isValid());
        GraphicDesign design = GraphicDesign::blank();
        // Both destinations use the square size, which is why the captions start at two
        // destinations but one distinct size.
        design.destinations = {GraphicDestination::instagramSquare, GraphicDestination::facebookFeed};
        binding.write(design);
    }

    // Separate from SetUp() so that a test can choose the window size, and can build again to get
    // a fresh view on the same binding.
    void build(QSize size = {1100, 700})
    {
        GraphicEditorSession::Services services;
        // The folder does not exist at first, so the logo is missing until a test writes one
        // there.
        services.resources = [this] { return folder.filePath(QStringLiteral("share")); };
        services.registerBundledFonts = [this] { ++bundledRegistrations; };
        services.registerFont = [](const QUrl&) {};
        services.importDialogs = importDialogs;
        services.fileDialogs = fileDialogs;
        // Runs the real font import, but copies into the temporary folder instead of the user's
        // library.
        services.importFontFile = [this](const QUrl& source) {
            return GraphicFonts::importLocal(source, QUrl::fromLocalFile(folder.filePath(QStringLiteral("fonts"))));
        };
        // Stands in for the renderer: it notes the format and returns a path such as
        // Graphic-square.jpg without writing a file. It must run off the main thread, because a
        // test holds the gate shut while it goes on checking the view; on the main thread
        // acquire() would then block for good. A failing call is noted in `rendered` too, since
        // the throw comes after the append.
        services.exportImage = [this](const GraphicDesign& design, const QString& directory, bool jpeg) {
            gate.acquire();
            QMutexLocker lock(&renderedLock);
            rendered.append(design.format);
            if (fail)
                throw GraphicError(QStringLiteral("The graphic could not be written."));
            return QDir(directory).filePath(QStringLiteral("Graphic-%1.%2").arg(rawValue(design.format), jpeg ? "jpg" : "png"));
        };
        view = std::make_unique<GraphicEditorView>(binding, folder.filePath(QStringLiteral("creation")),
                                                   [this](const QUrl& url) { exported.append(url); }, services);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Lets the layout settle, so geometry can be read as soon as build() returns.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The view goes first, so whatever it does while closing still meets the in-memory
        // defaults and the fixture members its services refer to.
        view.reset();
        UserDefaults::setStandard(nullptr);
    }

    GraphicEditorSession& session() { return view->session(); }

    // Waits for the end of an export run, then gives the view a turn of the event loop to take
    // over the result. `rendered` can be read without its lock afterwards, as no renderer is
    // running any more.
    void finish()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session().exporting(); }, patience));
        QCoreApplication::processEvents();
    }

    // The canvas keeps the aspect of the format and leaves 16 points around it.
    void expectCanvasFits(GraphicFormat format)
    {
        const QRect canvas = view->canvas()->geometry();
        const QSize stage = view->canvas()->parentWidget()->size();
        // Width and height are whole pixels, so their ratio can only come close to the exact one.
        EXPECT_NEAR(double(canvas.width()) / canvas.height(), ratio(format), 0.01);
        EXPECT_GE(canvas.left(), 15);
        EXPECT_GE(canvas.top(), 15);
        // QRect::right() is left + width - 1. With a margin of 16 in a stage 600 wide, the canvas
        // runs from 16 to 583, within the bound of 585; the checks leave a little room for
        // rounding.
        EXPECT_LE(canvas.right(), stage.width() - 15);
        EXPECT_LE(canvas.bottom(), stage.height() - 15);
        EXPECT_TRUE(canvas.left() <= 17 || canvas.top() <= 17) << "the canvas fills the tighter dimension";
    }

    QTemporaryDir folder;
    GraphicDesignBinding binding;
    std::unique_ptr<GraphicEditorView> view;
    // Each render takes one permit and does not give it back; 1000 are far more than a test uses.
    // Taking all of them stops the renderers.
    QSemaphore gate{1000};
    // Read by the renderer, so change it only while no export is running.
    bool fail = false;
    // Guards `rendered` against renderers on other threads.
    QMutex renderedLock;
    QList<GraphicFormat> rendered;
    QList<QUrl> exported;
    int bundledRegistrations = 0;
    std::shared_ptr<FakeMediaImportDialogs> importDialogs = std::make_shared<FakeMediaImportDialogs>();
    std::shared_ptr<FakeFileDialogs> fileDialogs = std::make_shared<FakeFileDialogs>();
};

TEST_F(GraphicEditorViewTest, TheToolbarOffersLayersPalettesSettingsAndTheCanvasSize)
{
    build();
    EXPECT_EQ(view->textButton()->text(), QStringLiteral("Text"));
    EXPECT_FALSE(view->textButton()->icon().isNull());
    EXPECT_EQ(view->photoButton()->text(), QStringLiteral("Photo"));
    EXPECT_FALSE(view->photoButton()->icon().isNull());
    EXPECT_TRUE(view->photoButton()->isEnabled());
    EXPECT_EQ(view->shapeButton()->text(), QStringLiteral("Shape"));
    EXPECT_EQ(actionTexts(view->shapeButton()), (QStringList{QStringLiteral("Rectangle"), QStringLiteral("Ellipse")}));
    EXPECT_EQ(view->logoButton()->text(), QStringLiteral("Logo"));
    EXPECT_EQ(view->colorsButton()->text(), QStringLiteral("Colors"));
    QStringList palettes;
    for (const GraphicPalette& palette : GraphicDesign::palettes())
        palettes.append(palette.name);
    EXPECT_EQ(palettes.size(), 5);
    EXPECT_EQ(actionTexts(view->colorsButton()), palettes);
    EXPECT_EQ(palettes.at(1), QStringLiteral("Cream & black"));
    EXPECT_EQ(view->colorsButton()->menu()->actions().at(1)->text(), QStringLiteral("Cream && black"))
        << "no shortcut letter";
    EXPECT_EQ(view->addFontButton()->text(), QStringLiteral("Add font…"));
    EXPECT_TRUE(view->addFontButton()->isEnabled());
    EXPECT_FALSE(view->settingsButton()->icon().isNull());
    EXPECT_EQ(view->settingsButton()->toolTip(), QStringLiteral("Editor settings"));
    EXPECT_EQ(view->settingsButton()->accessibleName(), QStringLiteral("Editor settings"));
    EXPECT_GE(view->canvasPicker()->width(), 190);
    EXPECT_LE(view->canvasPicker()->width(), 200);
    ASSERT_EQ(view->canvasPicker()->count(), 6);
    EXPECT_EQ(view->canvasPicker()->itemText(0), QStringLiteral("Square · 1:1"));
    EXPECT_EQ(view->canvasPicker()->itemText(5), QStringLiteral("Album art · 3000 × 3000"));
    EXPECT_EQ(view->canvasHint()->text(),
              QStringLiteral("Drag a layer to position it. Text and colors stay linked; placement is saved for each size."));
    EXPECT_EQ(view->inspectorPane()->width(), 250);
    // Has to be checked before the screenshots below, as each further build() registers the fonts
    // again.
    EXPECT_EQ(bundledRegistrations, 1);
    EXPECT_TRUE(session().editorActive());
    // Gives a newly built view to the caller for each picture. The old view is released first and
    // deleted after the new one stands; on a repeated call it is null, which delete accepts.
    // Moving `view` out leaves the fixture without one, so this must stay the last step of the
    // test.
    saveScreenInEachAppearance([this]() -> std::unique_ptr<QWidget> {
        auto* shown = view.release();
        build();
        delete shown;
        return std::move(view);
    });
}

TEST_F(GraphicEditorViewTest, TheToolbarAddsLayersAndAppliesAPalette)
{
    build();
    QTest::mouseClick(view->textButton(), Qt::LeftButton);
    ASSERT_EQ(binding.value().layers.size(), 1);
    EXPECT_EQ(binding.value().layers.last().kind, GraphicLayerKind::text);
    // A new layer goes to the end of the list, on top of the others, and becomes the selection.
    EXPECT_EQ(view->canvas()->selected(), binding.value().layers.last().id);
    actionNamed(view->shapeButton(), QStringLiteral("Ellipse"))->trigger();
    EXPECT_EQ(binding.value().layers.last().kind, GraphicLayerKind::ellipse);
    EXPECT_EQ(view->canvas()->selected(), binding.value().layers.last().id);
    EXPECT_EQ(view->canvas()->design(), binding.value());

    const GraphicPalette& cream = GraphicDesign::palettes().at(1);
    actionNamed(view->colorsButton(), cream.name)->trigger();
    EXPECT_EQ(binding.value().background, GraphicColor::fromHex(cream.background));

    // Without the logo resource the status line says so in red and the design stays.
    const GraphicDesign before = binding.value();
    QTest::mouseClick(view->logoButton(), Qt::LeftButton);
    EXPECT_EQ(binding.value(), before);
    EXPECT_FALSE(view->statusLine()->isHidden());
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("The official logo is not in the app bundle."));
    EXPECT_EQ(view->statusLine()->palette().color(QPalette::WindowText), AppStyle::colors().destructive);
    EXPECT_TRUE(view->statusLine()->textInteractionFlags() & Qt::TextSelectableByMouse);
    saveScreen(*view, QStringLiteral("logo-missing"));

    QFile logo(QDir(folder.filePath(QStringLiteral("share"))).filePath(GraphicAsset::logoResourcePath()));
    // QFile creates the file but not its directories, so the path has to be made before open().
    QDir().mkpath(QFileInfo(logo).absolutePath());
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    // These three bytes are no picture: adding the logo layer needs the file to be there, not to
    // decode.
    logo.write("png");
    logo.close();
    QTest::mouseClick(view->logoButton(), Qt::LeftButton);
    EXPECT_TRUE(binding.value().layers.last().asset->bundledLogo);
}

TEST_F(GraphicEditorViewTest, TheCanvasKeepsTheAspectOfTheSizeAndADragStoresThatSizeOnly)
{
    build();
    expectCanvasFits(GraphicFormat::square);
    session().add(GraphicLayerKind::rectangle);
    const QUuid id = binding.value().layers.last().id;
    view->canvasPicker()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit view->canvasPicker()->activated(1);
    ASSERT_EQ(binding.value().format, GraphicFormat::vertical);
    QCoreApplication::processEvents();
    expectCanvasFits(GraphicFormat::vertical);
    // Both chosen destinations are square, so none of them matches the vertical canvas and the
    // summary falls back to its general wording.
    EXPECT_EQ(view->canvasSummary()->text(), QStringLiteral("This canvas: custom size"));

    GraphicCanvasView* canvas = view->canvas();
    // A new layer is centred at 0.5, 0.5, so a press in the middle of the canvas is sure to hit
    // it. Moving by a quarter of the width brings x to 0.75; the tolerance takes up the
    // whole-pixel rounding of the centre and the quarter.
    const QPoint centre = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(canvas, centre + QPoint(canvas->width() / 4, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(canvas->width() / 4, 0));
    const GraphicLayer layer = binding.value().layers.last();
    EXPECT_EQ(layer.id, id);
    EXPECT_NEAR(layer.placement(GraphicFormat::vertical).x, 0.75, 0.01);
    // The square placement still has the values the layer was added with, although the vertical
    // one has changed.
    EXPECT_EQ(layer.placement(GraphicFormat::square), (GraphicLayout{0.5, 0.5, 0.35, 0.2, 0}));
    EXPECT_EQ(canvas->design(), binding.value());
    saveScreen(*view, QStringLiteral("vertical"));

    // A click on empty canvas clears the selection.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(session().selected(), std::nullopt);
}

TEST_F(GraphicEditorViewTest, DestinationsAreCheckableAndTheCaptionsFollow)
{
    build();
    EXPECT_EQ(view->destinationsButton()->text(), QStringLiteral("Destinations (2)"));
    EXPECT_EQ(view->destinationsButton()->width(), 180);
    EXPECT_EQ(view->sizesCaption()->text(), QStringLiteral("1 distinct sizes · matching destinations share one file"));
    EXPECT_EQ(view->canvasSummary()->text(), QStringLiteral("This canvas: Instagram square · Facebook square"));
    const QList<QAction*> toggles = view->destinationsButton()->menu()->actions();
    ASSERT_EQ(toggles.size(), 9);
    EXPECT_EQ(toggles.at(0)->text(), QStringLiteral("Instagram square"));
    EXPECT_TRUE(toggles.at(0)->isChecked());
    EXPECT_FALSE(toggles.at(2)->isChecked());

    toggles.at(5)->trigger(); // YouTube thumbnail on
    EXPECT_EQ(binding.value().destinations.last(), GraphicDestination::youtubeThumbnail);
    EXPECT_EQ(view->destinationsButton()->text(), QStringLiteral("Destinations (3)"));
    // The two square destinations share one size and the thumbnail adds the second, hence three
    // destinations but two sizes.
    EXPECT_EQ(view->sizesCaption()->text(), QStringLiteral("2 distinct sizes · matching destinations share one file"));
    toggles.at(0)->trigger(); // Instagram square off
    toggles.at(6)->trigger(); // Facebook square off
    toggles.at(5)->trigger(); // YouTube thumbnail off
    EXPECT_TRUE(binding.value().destinations.isEmpty());
    EXPECT_EQ(view->destinationsButton()->text(), QStringLiteral("Destinations (0)"));
    EXPECT_EQ(view->canvasSummary()->text(), QStringLiteral("This canvas: custom size"));
    // With no destination there is nothing to export as a selection, while the size on screen does
    // not depend on destinations.
    EXPECT_FALSE(view->exportSelectedButton()->isEnabled());
    EXPECT_TRUE(view->exportThisSizeButton()->isEnabled());
    saveScreen(*view, QStringLiteral("no-destinations"));

    // "Export this size" still writes the canvas on screen.
    QTest::mouseClick(view->exportThisSizeButton(), Qt::LeftButton);
    finish();
    EXPECT_EQ(rendered, QList<GraphicFormat>{GraphicFormat::square});
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Exported 1 image to this project’s local folder."));
}

TEST_F(GraphicEditorViewTest, AnExportRunDisablesTheScreenAndReportsInTheStatusLine)
{
    build();
    EXPECT_EQ(view->filePicker()->count(), 2);
    EXPECT_EQ(view->filePicker()->itemText(0), QStringLiteral("PNG"));
    EXPECT_EQ(view->filePicker()->itemText(1), QStringLiteral("JPG"));
    EXPECT_TRUE(view->statusLine()->isHidden());
    EXPECT_TRUE(view->exportProgress()->isHidden());
    view->filePicker()->setCurrentIndex(1);
    emit view->filePicker()->activated(1);
    EXPECT_TRUE(session().jpeg());
    // Adds the vertical size: three destinations now make two files, because the two square ones
    // share theirs.
    actionNamed(view->destinationsButton(), QStringLiteral("Instagram Story"))->trigger();

    // Takes every permit, so the run started next stays in its first render while the busy screen
    // is checked. This works only before the first export of the test: once a permit is used up,
    // acquire(1000) would wait for good.
    gate.acquire(1000);
    QTest::mouseClick(view->exportSelectedButton(), Qt::LeftButton);
    EXPECT_TRUE(session().exporting());
    // An export disables the view as a whole, unlike an import, which disables single regions.
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(view->exportProgress()->isHidden());
    saveScreen(*view, QStringLiteral("exporting"));
    gate.release(1000);
    finish();
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->exportProgress()->isHidden());
    EXPECT_EQ(rendered, (QList<GraphicFormat>{GraphicFormat::square, GraphicFormat::vertical}));
    ASSERT_EQ(exported.size(), 2);
    EXPECT_TRUE(exported.first().toLocalFile().endsWith(QStringLiteral("Graphic-square.jpg")));
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Exported 2 images to this project’s local folder."));
    EXPECT_EQ(view->statusLine()->palette().color(QPalette::WindowText), AppStyle::colors().secondaryText);

    // The earlier run has ended in finish(), so no renderer reads the flag while it changes.
    fail = true;
    QTest::mouseClick(view->exportSelectedButton(), Qt::LeftButton);
    finish();
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("The graphic could not be written."));
    EXPECT_EQ(view->statusLine()->palette().color(QPalette::WindowText), AppStyle::colors().destructive);
    saveScreen(*view, QStringLiteral("failed"));
}

TEST_F(GraphicEditorViewTest, AnImportDisablesItsRegionsAndShowsItsProgress)
{
    build();
    EXPECT_TRUE(view->importRow()->isHidden());
    session().setImporting(true, QStringLiteral("Copying cover.png · 40%"));
    EXPECT_FALSE(view->importRow()->isHidden());
    EXPECT_FALSE(view->toolbar()->isEnabled());
    EXPECT_FALSE(view->workArea()->isEnabled());
    EXPECT_FALSE(view->destinationsRow()->isEnabled());
    EXPECT_FALSE(view->exportRow()->isEnabled());
    EXPECT_FALSE(view->exportThisSizeButton()->isEnabled());
    // The view itself has to stay enabled: Qt disables the children of a disabled widget, and
    // Cancel import would go with them.
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->importRow()->findChild<QLabel*>());
    saveScreen(*view, QStringLiteral("importing"));
    session().setImporting(false);
    EXPECT_TRUE(view->importRow()->isHidden());
    EXPECT_TRUE(view->toolbar()->isEnabled());
    EXPECT_TRUE(view->exportThisSizeButton()->isEnabled());
}

TEST_F(GraphicEditorViewTest, PhotoReplaceAndAddFontImportThroughTheirPanels)
{
    build();
    EXPECT_NE(view->inspectorPane()->widget(), nullptr);
    EXPECT_EQ(view->inspectorPane()->widget(), view->inspector());
    const QString picture = folder.filePath(QStringLiteral("cover.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(picture));

    importDialogs->fileAnswers.enqueue({QUrl::fromLocalFile(picture)});
    // While the hold exists the import cannot finish, so its row and the cancel button can be
    // checked without a race. The optional lets the test end the hold at a chosen point and start
    // another for the second import.
    std::optional<PoolHold> hold(std::in_place);
    view->photoButton()->click();
    EXPECT_FALSE(view->importRow()->isHidden());
    EXPECT_TRUE(view->cancelImportButton()->isEnabled());
    hold.reset();
    // The session finishing its import and the view showing that are two separate moments, so each
    // gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().activeImports() == 0; }, patience));
    // The view follows the session's last change on a later turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->importRow()->isHidden(); }, patience));
    ASSERT_EQ(binding.value().layers.size(), 1);
    // Kept as a copy, to compare with the layer after the canceled replacement.
    const GraphicLayer added = binding.value().layers.first();
    EXPECT_EQ(added.kind, GraphicLayerKind::image);
    EXPECT_EQ(session().selected(), added.id);
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Imported cover.png."));
    EXPECT_TRUE(view->importRow()->isHidden());
    EXPECT_FALSE(view->inspector()->imageControls()->isHidden());
    saveScreen(*view, QStringLiteral("imported"));

    // Replacing: the row's Cancel import ends it with its sentence.
    importDialogs->fileAnswers.enqueue({QUrl::fromLocalFile(picture)});
    hold.emplace();
    view->inspector()->replaceButton()->click();
    // One request came from Photo and one from Replace, so the second import did open its own
    // panel.
    ASSERT_EQ(importDialogs->panelRequests.size(), 2);
    EXPECT_FALSE(view->importRow()->isHidden());
    EXPECT_FALSE(view->workArea()->isEnabled());
    view->cancelImportButton()->click();
    hold.reset();
    // Canceling shows at once, without waiting for the background work; the count of active
    // imports may reach zero later, which the wait below allows for.
    EXPECT_EQ(view->statusLine()->text(), QStringLiteral("Import canceled. The original image is unchanged."));
    EXPECT_TRUE(view->importRow()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().activeImports() == 0; }, patience));
    // The whole layer is compared, so a canceled replacement may change neither its picture nor
    // its placement.
    EXPECT_EQ(binding.value().layers, QList<GraphicLayer>{added});

    // The font is read from this system path, so the test needs DejaVu Sans installed there.
    fileDialogs->enqueue({QUrl::fromLocalFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))});
    QTest::mouseClick(view->addFontButton(), Qt::LeftButton);
    EXPECT_EQ(binding.value().importedFonts.size(), 1);
    EXPECT_TRUE(view->statusLine()->text().startsWith(QStringLiteral("Font copied to your local library")));
    saveScreen(*view, QStringLiteral("font-imported"));
}

TEST_F(GraphicEditorViewTest, TheGearOpensTheEditorSettingsAsASheet)
{
    build();
    QTest::mouseClick(view->settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(session().editorSettingsVisible());
    QDialog* sheet = view->settingsSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    auto* settings = sheet->findChild<CreatorSettingsView*>();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    saveScreen(*sheet, QStringLiteral("settings"));
    QTest::mouseClick(settings->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(session().editorSettingsVisible());
    // Deferred deletions are not carried out by just returning from the click; sending them here
    // destroys the closed sheet now, and settingsSheet() must then give null instead of a dangling
    // pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->settingsSheet(), nullptr);
}

TEST_F(GraphicEditorViewTest, NothingIsCutOffAtTheNarrowestEditorArea)
{
    // The creation editor's area at the window's minimum size with the workspace sidebar.
    build({860, 560});
    QWidget* strip = view->toolbar()->widget();
    // The toolbar is a scroll area: if its strip wanted more than the viewport's width, buttons
    // would be reachable only by scrolling.
    EXPECT_LE(strip->sizeHint().width(), view->toolbar()->viewport()->width());
    for (QWidget* child : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Layouts leave hidden widgets out, so their width says nothing about what is cut off.
        if (child->isHidden())
            continue;
        EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->metaObject()->className();
    }
    for (QPushButton* button : {view->exportThisSizeButton(), view->exportSelectedButton()})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    // The stage beside the inspector keeps 300 points, less one for rounding.
    EXPECT_GE(view->canvas()->parentWidget()->width(), 300 - 1);
    saveScreen(*view);
    // Hiding the screen ends its active state.
    view->hide();
    EXPECT_FALSE(session().editorActive());
}

} // namespace
