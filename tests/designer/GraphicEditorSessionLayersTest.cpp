/*
 * Drives a GraphicEditorSession through picture import, font import, layer editing and layer
 * ordering, with scripted dialogs, in-memory preferences and a temporary folder in place of the
 * user's own. The session reads and writes its design through a shared binding, so a test changes
 * the design there to play an edit made elsewhere and reads results back from the same place.
 * Picture imports finish asynchronously: a test queues a dialog answer, starts the import, may
 * hold the worker pool to fix the moment of a cancel or a removal, and then waits for the tasks to
 * end before checking layers, message and copied files.
 */
#include "designer/GraphicEditorSession.h"

#include "assets/GraphicFonts.h"
#include "graphics/GraphicAsset.h"
#include "graphics/GraphicError.h"
#include "import/MediaImportDialogs.h"
#include "import/MediaImportFolder.h"
#include "import/MediaImportPreferences.h"

#include "base/FileDialogs.h"
#include "base/UserDefaults.h"
#include "support/HostilePictures.h"
#include "support/PoolHold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Milliseconds, the upper limit for a wait. A wait ends as soon as its condition holds, so a
// generous limit costs time just when something hangs.
constexpr int patience = 10'000;
// Read from the system, so the font import test needs this font installed at this path.
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A real picture of the size, in one colour.
QString writePicture(const QString& path, QSize size = {64, 48})
{
    // QImage::save does not create missing folders, and callers pass paths below a "Pictures"
    // folder that may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Hidden entries are listed too, so a temporary file left behind under a dotted name also makes a
// "nothing was copied" check fail.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Owns what a session works on and the fakes it talks to. A test usually prepares preferences and
// design, calls make(), and then acts on the session. Preferences live in memory and files below
// the temporary folder, so tests do not see one another's state.
class GraphicEditorSessionLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The standard defaults are global to the process. They point at this fixture's object
        // until TearDown() resets them, so that reset must not be skipped.
        UserDefaults::setStandard(defaults);
        QDir().mkpath(copies);
    }

    void TearDown() override
    {
        // A test may stop early with an import still running. The task has to end before the
        // members go, because the services capture this fixture and write below its temporary
        // folder.
        if (session) {
            session->cancelImport();
            settle();
        }
        UserDefaults::setStandard(nullptr);
    }

    // Builds the session on the current binding and, when active, tells it that its screen has
    // appeared. The services lambdas capture this fixture, so the session must not outlive it.
    void make(bool active = true)
    {
        GraphicEditorSession::Services services;
        services.resources = [this] { return folder.filePath(QStringLiteral("share")); };
        services.registerBundledFonts = [] {};
        // Registration and lookup share the set "available", which starts empty. A font therefore
        // counts as available just after the session has registered it, whatever the machine has
        // installed.
        services.registerFont = [this](const QUrl& font) {
            for (const QString& name : GraphicFonts::fontNames(font))
                available.insert(name);
        };
        services.fontAvailable = [this](const QString& name) { return available.contains(name); };
        // An export fails as soon as it gets this far. The one test that starts an export needs
        // merely the time during which it runs, not a picture.
        services.exportImage = [](const GraphicDesign&, const QString&, bool) -> QString {
            throw GraphicError(QStringLiteral("No export here."));
        };
        services.importDialogs = dialogs;
        services.fileDialogs = fileDialogs;
        // Runs the real font import but sends the copy to a folder inside the temporary one, so
        // the user's font library stays untouched.
        services.importFontFile = [this](const QUrl& source) {
            return GraphicFonts::importLocal(source, url(folder.filePath(QStringLiteral("fonts"))));
        };
        session = std::make_shared<GraphicEditorSession>(binding, folder.filePath(QStringLiteral("creation")),
                                                         [](const QUrl&) {}, std::move(services));
        if (active)
            session->appear();
    }

    // Switches picture imports from using the file in place to copying it below "copies". Tests
    // call it before make(), so the session starts with the preference already saved.
    void copyIntoManagedFolders()
    {
        MediaImportPreferences preferences;
        preferences.mode = MediaImportMode::copyToMac;
        preferences.macFolder = MediaImportFolder(url(copies));
        preferences.save(*defaults);
    }

    // Waits until no import task runs any more.
    void settle()
    {
        // qWaitFor keeps the event loop running while it waits, which lets results from worker
        // threads reach the session. A plain sleep would block them. The further processEvents()
        // delivers what was queued as the last task ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->activeImports() == 0; }, patience));
        QCoreApplication::processEvents();
    }

    // Imports the file through the scripted panel and waits for the end.
    void import(const QString& path, const std::optional<QUuid>& replacing = std::nullopt)
    {
        // The answer has to be queued before addImage() opens the panel, since the fake dialog
        // replies from this queue.
        dialogs->fileAnswers.enqueue({url(path)});
        session->addImage(replacing);
        settle();
    }

    GraphicDesign designWith(QList<GraphicLayer> layers) const
    {
        GraphicDesign design = GraphicDesign::blank();
        design.layers = std::move(layers);
        return design;
    }

    static GraphicLayer layer(GraphicLayerKind kind, const QString& text = {})
    {
        GraphicLayer made;
        made.kind = kind;
        made.text = text;
        return made;
    }

    // The texts in stored order, which runs from the back layer to the front one.
    QStringList storedTexts() const
    {
        QStringList texts;
        for (const GraphicLayer& stored : binding.value().layers)
            texts.append(stored.text);
        return texts;
    }

    // Declaration order matters from here on. "copies" is computed from "folder", so it must come
    // after it, and "session" comes last so that the fixture lets go of it before the binding, the
    // fakes and the folder are destroyed.
    QTemporaryDir folder;
    QString copies = folder.filePath(QStringLiteral("Copies"));
    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    std::shared_ptr<FakeMediaImportDialogs> dialogs = std::make_shared<FakeMediaImportDialogs>();
    std::shared_ptr<FakeFileDialogs> fileDialogs = std::make_shared<FakeFileDialogs>();
    QSet<QString> available;
    // Stands for the document that owns the design. Writing to it directly is how a test plays a
    // change made outside the session.
    GraphicDesignBinding binding{GraphicDesign::blank()};
    std::shared_ptr<GraphicEditorSession> session;
};

// ---- picture import ----

TEST_F(GraphicEditorSessionLayersTest, ThePanelAsksForOneLocalPictureWithTheStorageLine)
{
    copyIntoManagedFolders();
    make();
    // An empty list of files is how the scripted panel reports that the user cancelled.
    dialogs->fileAnswers.enqueue({});
    session->addImage();
    ASSERT_EQ(dialogs->panelRequests.size(), 1);
    const MediaImportPanelRequest& asked = dialogs->panelRequests.constFirst();
    EXPECT_EQ(asked.title, QStringLiteral("Choose a local image"));
    EXPECT_EQ(asked.types, (QList<MediaContentType>{MediaContentType::png, MediaContentType::jpeg, MediaContentType::heic,
                                                    MediaContentType::tiff, MediaContentType::webp}));
    EXPECT_FALSE(asked.multiple);
    EXPECT_FALSE(asked.fromAirDrop);
    EXPECT_EQ(asked.storageSummary, MediaImportPreferences::load(*defaults).summary());
    EXPECT_TRUE(asked.extraExtensions.isEmpty());
    // Cancelled: nothing changes.
    EXPECT_FALSE(session->importing());
    EXPECT_FALSE(session->hasImportTask());
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_EQ(binding.value(), GraphicDesign::blank());
}

TEST_F(GraphicEditorSessionLayersTest, AFileLeftInPlaceBecomesTheFrontMostSelectedImageLayer)
{
    GraphicLayer back = layer(GraphicLayerKind::text, QStringLiteral("A"));
    binding.write(designWith({back}));
    make();
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/cover art.png")));
    dialogs->fileAnswers.enqueue({url(picture)});
    session->addImage();
    // These checks come before settle() runs the event loop, so they see the import at its first
    // phase, before a layer has been added.
    EXPECT_TRUE(session->importing());
    EXPECT_TRUE(session->hasImportTask());
    EXPECT_EQ(session->importPhase(), QStringLiteral("Checking cover art.png\u2026"));
    settle();

    const QList<GraphicLayer> layers = binding.value().layers;
    ASSERT_EQ(layers.size(), 2);
    // The earlier layer stays first and unchanged. The list runs back to front, so the new layer
    // at the end is the front-most.
    EXPECT_EQ(layers.first(), back);
    const GraphicLayer& added = layers.last();
    EXPECT_EQ(added.kind, GraphicLayerKind::image);
    ASSERT_TRUE(added.asset);
    EXPECT_EQ(added.asset->resolve(), url(picture)) << "the file itself, not a copy";
    // A new picture is centred at 0.5, 0.5, is 0.65 wide and 0.6 high as fractions of the canvas,
    // and is not rotated. With no entry in "layouts", this shared placement applies to all sizes.
    EXPECT_EQ(added.layout, (GraphicLayout{0.5, 0.5, 0.65, 0.6, 0}));
    EXPECT_TRUE(added.layouts.isEmpty());
    EXPECT_EQ(session->selected(), added.id);
    EXPECT_EQ(session->message(), QStringLiteral("Imported cover art.png."));
    EXPECT_FALSE(session->isError());
    EXPECT_FALSE(session->importing());
    EXPECT_FALSE(session->hasImportTask());
}

TEST_F(GraphicEditorSessionLayersTest, AManagedCopyIsWhatTheLayerRefersTo)
{
    copyIntoManagedFolders();
    make();
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/cover.png")));
    import(picture);
    const QList<GraphicLayer> layers = binding.value().layers;
    ASSERT_EQ(layers.size(), 1);
    ASSERT_TRUE(layers.first().asset);
    const QString referenced = layers.first().asset->resolve()->toLocalFile();
    // The trailing slash demands a path inside the folder. Without it, a sibling whose name merely
    // begins with "Copies" would match as well.
    EXPECT_TRUE(referenced.startsWith(copies + QLatin1Char('/'))) << referenced.toStdString();
    EXPECT_EQ(QFileInfo(referenced).fileName(), QStringLiteral("cover.png"));
    EXPECT_EQ(session->message(), QStringLiteral("Imported cover.png."));
    // Importing copies and does not move, so the user's picture has to be there afterwards.
    EXPECT_TRUE(QFileInfo::exists(picture));
}

TEST_F(GraphicEditorSessionLayersTest, ANonPictureIsRefusedInRedAndNothingIsStaged)
{
    copyIntoManagedFolders();
    make();
    // The extension passes for a picture while the content does not, so the refusal must come from
    // reading the file.
    const QString fake = folder.filePath(QStringLiteral("Pictures/not really.png"));
    QDir().mkpath(QFileInfo(fake).absolutePath());
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no picture at all");
    file.close();
    import(fake);
    EXPECT_EQ(session->message(), QStringLiteral("That file could not be read as an image."));
    EXPECT_TRUE(session->isError());
    EXPECT_TRUE(binding.value().layers.isEmpty());
    // The managed folder must hold nothing at all, neither a copy nor a leftover partial file.
    EXPECT_EQ(entries(copies), QStringList());
    EXPECT_FALSE(session->importing());
}

TEST_F(GraphicEditorSessionLayersTest, PicturesDeclaringMoreThanTheyHoldAreRefusedInRed)
{
    copyIntoManagedFolders();
    make();
    // May come back empty where no HEIC picture can be produced. The case below then writes an
    // empty file, which has to be refused with the same message.
    const QByteArray heic = HostilePictures::heic(512, 384);
    struct Hostile {
        const char* file;
        QByteArray bytes;
    };
    // The first four declare 60000 by 60000 pixels, 3.6 billion in total, and "zero.png" declares
    // none. The HEIC case goes the other way: its container says 32 by 24 while the coded picture
    // is 512 by 384, so a check of the declared size alone would let it through.
    const Hostile cases[] = {
        {"huge.jpg", HostilePictures::jpeg(60000, 60000)},
        {"huge.png", HostilePictures::png(60000, 60000)},
        {"huge.webp", HostilePictures::webp(60000, 60000)},
        {"huge.mng", HostilePictures::mng(60000, 60000)},
        {"zero.png", HostilePictures::png(0, 0)},
        {"larger.heic", heic.isEmpty() ? QByteArray() : HostilePictures::withContainerSize(heic, 32, 24)},
    };
    for (const Hostile& hostile : cases) {
        const QString path = folder.filePath(QStringLiteral("Pictures/") + QString::fromLatin1(hostile.file));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostile.bytes);
        file.close();
        import(path);
        EXPECT_EQ(session->message(), QStringLiteral("That file could not be read as an image.")) << hostile.file;
        EXPECT_TRUE(binding.value().layers.isEmpty()) << hostile.file;
    }
    EXPECT_TRUE(entries(copies).isEmpty());
}

TEST_F(GraphicEditorSessionLayersTest, CancellingDuringTheImportLeavesNoLayerAndNoCopy)
{
    copyIntoManagedFolders();
    make();
    // Large enough that the copy is still under way when the first progress arrives.
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/big.png")), {2400, 2400});
    // The signal can fire many times, also as a result of the cancel itself. The flag is set
    // before the cancel call, so a nested signal does not cancel again, and it later proves that
    // the handler was reached.
    bool cancelled = false;
    QObject::connect(session.get(), &GraphicEditorSession::changed, [&] {
        // A phase that no longer starts with "Checking" means the picture passed its check and
        // copying has begun. That is the moment at which a partial copy could be left behind.
        if (!cancelled && session->importing() && !session->importPhase().startsWith(QStringLiteral("Checking"))) {
            cancelled = true;
            session->cancelImportFromRow();
        }
    });
    import(picture);
    EXPECT_TRUE(cancelled) << "staging reported progress";
    // A cancel from the row after the check ends with a neutral message. The test below calls
    // cancelImport() during the check and expects none.
    EXPECT_EQ(session->message(), QStringLiteral("Import canceled. The original image is unchanged."));
    EXPECT_FALSE(session->isError());
    EXPECT_FALSE(session->importing());
    EXPECT_FALSE(session->hasImportTask());
    EXPECT_TRUE(binding.value().layers.isEmpty());
    EXPECT_EQ(entries(copies), QStringList());
    EXPECT_TRUE(QFileInfo::exists(picture));
}

TEST_F(GraphicEditorSessionLayersTest, CancellingWhileCheckingEndsSilently)
{
    make();
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/cover.png")));
    dialogs->fileAnswers.enqueue({url(picture)});
    {
        const PoolHold hold; // the check cannot end before the cancel
        session->addImage();
        session->cancelImport();
        // The session stops showing the import as soon as it is cancelled, although the held work
        // has not ended yet.
        EXPECT_FALSE(session->importing());
        EXPECT_FALSE(session->hasImportTask());
    }
    // Must stand outside the block. While the hold lasts the import cannot end, and settle() would
    // run into its time limit.
    settle();
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_TRUE(binding.value().layers.isEmpty());
}

TEST_F(GraphicEditorSessionLayersTest, AReplacementKeepsTheLayerAndLeavesTheOldFile)
{
    copyIntoManagedFolders();
    make();
    const QString old = writePicture(folder.filePath(QStringLiteral("Pictures/old.png")));
    // Fit, opacity, shared placement and the "vertical" placement all get values of their own, so
    // a replacement that rebuilt the layer instead of changing its asset would show up in the
    // comparison.
    GraphicLayer picture = layer(GraphicLayerKind::image);
    picture.asset = GraphicAsset::make(url(old));
    picture.imageFit = GraphicImageFit::fill;
    picture.opacity = 0.4;
    picture.layout = {0.2, 0.3, 0.4, 0.5, 10};
    picture.layouts.insert(QStringLiteral("vertical"), GraphicLayout{0.6, 0.7, 0.3, 0.2, -5});
    GraphicLayer front = layer(GraphicLayerKind::rectangle);
    binding.write(designWith({picture, front}));
    session->select(picture.id);

    const QString replacement = writePicture(folder.filePath(QStringLiteral("Pictures/new.png")));
    import(replacement, picture.id);

    const QList<GraphicLayer> layers = binding.value().layers;
    ASSERT_EQ(layers.size(), 2);
    // The new asset is taken over from the result because it cannot be predicted in full. The
    // comparison then covers the rest of the layer, and the asset's name and location are checked
    // separately.
    GraphicLayer expected = picture;
    ASSERT_TRUE(layers.first().asset);
    expected.asset = layers.first().asset;
    EXPECT_EQ(layers.first(), expected) << "placements, fit and opacity stay";
    EXPECT_EQ(layers.first().asset->name, QStringLiteral("new.png"));
    EXPECT_TRUE(layers.first().asset->resolve()->toLocalFile().startsWith(copies));
    EXPECT_EQ(layers.last(), front);
    EXPECT_EQ(session->selected(), picture.id);
    EXPECT_EQ(session->message(), QStringLiteral("Imported new.png."));
    // The layer stops referring to the old picture, but that file belongs to the user and stays on
    // disk.
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST_F(GraphicEditorSessionLayersTest, AReplacementWhoseLayerWentAwayEndsSilentlyAndDiscardsTheCopy)
{
    copyIntoManagedFolders();
    make();
    GraphicLayer picture = layer(GraphicLayerKind::image);
    binding.write(designWith({picture}));
    const QString replacement = writePicture(folder.filePath(QStringLiteral("Pictures/new.png")));
    dialogs->fileAnswers.enqueue({url(replacement)});
    {
        const PoolHold hold;
        // The replacement is tied to the layer's id. When the import ends it has to look that id
        // up again, because the design may have changed in the meantime.
        session->addImage(picture.id);
        // Removed elsewhere while the picture is checked and staged.
        binding.write(GraphicDesign::blank());
    }
    settle();
    // The picture must not come back as a new layer when its target is gone.
    EXPECT_EQ(binding.value(), GraphicDesign::blank());
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_FALSE(session->importing());
    // The copy is made for a layer that no longer exists, so it has to be gone again by the time
    // the import has ended.
    EXPECT_EQ(entries(copies), QStringList());
}

TEST_F(GraphicEditorSessionLayersTest, ClosingTheScreenDuringAnImportWritesNothingLater)
{
    copyIntoManagedFolders();
    make();
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/cover.png")));
    dialogs->fileAnswers.enqueue({url(picture)});
    int writes = 0;
    {
        const PoolHold hold;
        session->addImage();
        // Connected after addImage(), so the counter covers just the writes from closing the
        // screen onwards.
        QObject::connect(&binding, &GraphicDesignBinding::changed, [&] { ++writes; });
        session->disappear();
        EXPECT_FALSE(session->importing());
    }
    settle();
    // The design can outlive the screen. A late result from the closed session must therefore not
    // reach the binding, not even as a write that changes nothing.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_EQ(entries(copies), QStringList());
}

TEST_F(GraphicEditorSessionLayersTest, NoSecondImportStartsWhileOneRuns)
{
    make();
    const QString picture = writePicture(folder.filePath(QStringLiteral("Pictures/cover.png")));
    dialogs->fileAnswers.enqueue({url(picture)});
    {
        const PoolHold hold; // the first import cannot end before the second is asked for
        session->addImage();
        // An unchanged id shows that the second call left the running import alone and did not
        // restart it.
        const QUuid running = session->importID();
        session->addImage();
        EXPECT_EQ(dialogs->panelRequests.size(), 1) << "the panel is not shown again";
        EXPECT_EQ(session->importID(), running);
    }
    settle();
    EXPECT_EQ(binding.value().layers.size(), 1);

    // Nor while an export runs.
    dialogs->fileAnswers.enqueue({url(picture)});
    {
        const PoolHold hold;
        session->exportThisSize();
        ASSERT_TRUE(session->exporting());
        session->addImage();
        // The count stays at the one panel from the first part, although a further answer is
        // queued: the call returns before it asks for a file.
        EXPECT_EQ(dialogs->panelRequests.size(), 1);
        EXPECT_FALSE(session->importing());
    }
    // The export ends in the error thrown by the fake service. The wait concerns just the end, and
    // it comes after the block so that the pool is free again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->exporting(); }, patience));
}

TEST_F(GraphicEditorSessionLayersTest, AnImportStartedAfterACancelledOneIsTheOnlyOneThatCounts)
{
    make();
    const QString first = writePicture(folder.filePath(QStringLiteral("Pictures/first.png")));
    const QString second = writePicture(folder.filePath(QStringLiteral("Pictures/second.png")));
    dialogs->fileAnswers.enqueue({url(first)});
    {
        const PoolHold hold; // the first import cannot end before it is cancelled
        session->addImage();
        session->cancelImport();
    }
    import(second);
    // A late result from the first import would appear here as a second layer or as a message
    // naming first.png.
    const QList<GraphicLayer> layers = binding.value().layers;
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers.first().asset->name, QStringLiteral("second.png"));
    EXPECT_EQ(session->message(), QStringLiteral("Imported second.png."));
    EXPECT_FALSE(session->importing());
}

// ---- bindings ----

TEST_F(GraphicEditorSessionLayersTest, BindingsFallBackAndDropWritesWithoutASelection)
{
    GraphicLayer text = layer(GraphicLayerKind::text, QStringLiteral("Hello"));
    text.fontName = QStringLiteral("DejaVuSans");
    binding.write(designWith({text}));
    make();
    // The bindings are made while nothing is selected and find the selected layer anew on each
    // read or write. That is why the same three objects work further down, after a layer has been
    // selected.
    const EditorBinding<QString> font = session->bind(&GraphicLayer::fontName, QStringLiteral("HelveticaNeue-Bold"));
    const EditorBinding<double> size = session->bind(&GraphicLayer::fontSize, 90.0);
    // The second argument is the factor between the stored and the shown number: a stored 0.5
    // reads as 50, and a typed 70 is stored as 0.7.
    const EditorBinding<double> x = session->layoutBinding(&GraphicLayout::x, 100);
    EXPECT_EQ(font.value(), QStringLiteral("HelveticaNeue-Bold"));
    EXPECT_EQ(size.value(), 90);
    EXPECT_EQ(x.value(), 0);
    font.setValue(QStringLiteral("Other"));
    x.setValue(10);
    session->setLayer([](GraphicLayer& layer) { layer.text = QStringLiteral("changed"); });
    // All three writes had no selected layer to go to, so the only layer must be unchanged.
    EXPECT_EQ(binding.value().layers, QList<GraphicLayer>{text});

    session->select(text.id);
    EXPECT_EQ(font.value(), QStringLiteral("DejaVuSans"));
    size.setValue(120);
    EXPECT_EQ(binding.value().layers.first().fontSize, 120);
    // A selected layer removed elsewhere: reads fall back, writes are dropped.
    binding.write(GraphicDesign::blank());
    // The session still had this layer selected when it vanished, so the binding has to cope with
    // an id that is no longer in the design and returns its fallback of 90.
    EXPECT_EQ(size.value(), 90);
    size.setValue(50);
    EXPECT_TRUE(binding.value().layers.isEmpty());
}

TEST_F(GraphicEditorSessionLayersTest, NumberRowsClampToTheirRangeOnTheSizeBeingEdited)
{
    GraphicLayer text = layer(GraphicLayerKind::text, QStringLiteral("Hello"));
    text.layout = {0.5, 0.5, 0.8, 0.25, 0};
    GraphicDesign design = designWith({text});
    // The edited size is vertical, while the layer has just its shared placement. The edits below
    // must create a placement for vertical and leave the shared one alone.
    design.format = GraphicFormat::vertical;
    binding.write(design);
    make();
    session->select(text.id);
    // "typed" is in the units the row shows and "stored" in the units of the layer. "read" fetches
    // the stored field past the binding, so an error in the binding's scaling cannot cancel itself
    // out.
    struct Case {
        const char* row;
        EditorBinding<double> binding;
        double lowest, highest, typed;
        double stored;
        std::function<double(const GraphicLayer&)> read;
    };
    // Takes a pointer to a member of GraphicLayout and returns a reader for that field of the
    // vertical placement, so the rows below differ in the field alone.
    const auto placed = [](double GraphicLayout::*field) {
        return [field](const GraphicLayer& layer) { return layer.placement(GraphicFormat::vertical).*field; };
    };
    // Clamping happens in shown units, before the division by the factor. For X, 250 becomes 150
    // and is stored as 1.5; for Width, 0.5 is raised to 1 and stored as 0.01. Rotation has the
    // factor 1, so 200 becomes 180 and is stored as it is. Font size is checked at both ends: 4
    // becomes 8 and 400 becomes 350.
    const Case cases[] = {
        {"X %", session->layoutBinding(&GraphicLayout::x, 100), -50, 150, 250, 1.5, placed(&GraphicLayout::x)},
        {"Y %", session->layoutBinding(&GraphicLayout::y, 100), -50, 150, -80, -0.5, placed(&GraphicLayout::y)},
        {"Width %", session->layoutBinding(&GraphicLayout::width, 100), 1, 200, 0.5, 0.01, placed(&GraphicLayout::width)},
        {"Height %", session->layoutBinding(&GraphicLayout::height, 100), 1, 200, 40, 0.4, placed(&GraphicLayout::height)},
        {"Rotate", session->layoutBinding(&GraphicLayout::rotation, 1), -180, 180, 200, 180, placed(&GraphicLayout::rotation)},
        {"Size", session->bind(&GraphicLayer::fontSize, 90.0), 8, 350, 4, 8, [](const GraphicLayer& layer) { return layer.fontSize; }},
        {"Size", session->bind(&GraphicLayer::fontSize, 90.0), 8, 350, 400, 350, [](const GraphicLayer& layer) { return layer.fontSize; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GraphicEditorSession::commitNumber(c.binding, c.typed, c.lowest, c.highest);
        EXPECT_DOUBLE_EQ(c.read(binding.value().layers.first()), c.stored);
        // Reading back multiplies the stored fraction by the factor again, which may differ from
        // the clamped number in the last digits, hence the small tolerance.
        EXPECT_NEAR(c.binding.value(), std::min(std::max(c.typed, c.lowest), c.highest), 1e-9);
    }
    // The shared placement and the other sizes keep theirs.
    const GraphicLayer stored = binding.value().layers.first();
    EXPECT_EQ(stored.layout, text.layout);
    // The five placement edits share one entry. A second key would mean that an edit reached a
    // size that was not being edited.
    EXPECT_EQ(stored.layouts.keys(), QStringList{QStringLiteral("vertical")});
    EXPECT_EQ(stored.placement(GraphicFormat::square), text.layout);
}

TEST_F(GraphicEditorSessionLayersTest, ANonFiniteNumberIsDropped)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    binding.write(designWith({text}));
    make();
    session->select(text.id);
    const EditorBinding<double> x = session->layoutBinding(&GraphicLayout::x, 100);
    // Clamping alone would turn positive infinity into 150 and store it, so such numbers have to
    // be refused before that. Both ways in are tried: commitNumber() and a direct write to the
    // binding.
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        GraphicEditorSession::commitNumber(x, value, -50, 150);
        x.setValue(value);
    }
    EXPECT_EQ(binding.value().layers, QList<GraphicLayer>{text});
}

TEST_F(GraphicEditorSessionLayersTest, AFirstEditOnASizeStartsFromTheSharedPlacement)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    text.layout = {0.4, 0.3, 0.5, 0.2, 15};
    GraphicDesign design = designWith({text});
    design.format = GraphicFormat::portrait;
    binding.write(design);
    make();
    session->select(text.id);
    session->layoutBinding(&GraphicLayout::y, 100).setValue(70);
    const GraphicLayer stored = binding.value().layers.first();
    // 70 is stored as 0.7 in y, and the other four numbers come from the shared placement.
    // Starting from a default placement instead would make the layer jump on the first edit.
    EXPECT_EQ(stored.layouts.value(QStringLiteral("portrait")), (GraphicLayout{0.4, 0.7, 0.5, 0.2, 15}));
    EXPECT_EQ(stored.placement(GraphicFormat::square), text.layout);
    EXPECT_EQ(stored.layout, text.layout);
}

TEST_F(GraphicEditorSessionLayersTest, OneLayoutForEverySizeCopiesThisSizesPlacement)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    text.layout = {0.4, 0.3, 0.5, 0.2, 15};
    text.layouts.insert(QStringLiteral("vertical"), GraphicLayout{0.1, 0.2, 0.3, 0.4, 5});
    // A differing placement for another size, which has to be thrown away when one layout is
    // applied to them all.
    text.layouts.insert(QStringLiteral("square"), GraphicLayout{0.9, 0.8, 0.7, 0.6, 1});
    GraphicDesign design = designWith({text});
    design.format = GraphicFormat::vertical;
    binding.write(design);
    make();
    session->select(text.id);
    EXPECT_EQ(session->positionHeading(), QStringLiteral("Position for 9:16"));
    session->useLayoutForEverySize();
    const GraphicLayer stored = binding.value().layers.first();
    // The vertical placement becomes the shared one and the separate entries are cleared. If the
    // square entry stayed, it would still override the shared placement for that size.
    EXPECT_EQ(stored.layout, (GraphicLayout{0.1, 0.2, 0.3, 0.4, 5}));
    EXPECT_TRUE(stored.layouts.isEmpty());
    for (const GraphicFormat format : allCases<GraphicFormat>())
        EXPECT_EQ(stored.placement(format), stored.layout);
}

TEST_F(GraphicEditorSessionLayersTest, ShortNamesOfTheSizes)
{
    const std::pair<GraphicFormat, const char*> cases[] = {
        {GraphicFormat::square, "1:1"},   {GraphicFormat::vertical, "9:16"}, {GraphicFormat::horizontal, "16:9"},
        {GraphicFormat::portrait, "4:5"}, {GraphicFormat::classic, "4:3"},   {GraphicFormat::albumArt, "Album art"},
    };
    for (const auto& [format, name] : cases)
        EXPECT_EQ(GraphicEditorSession::shortName(format), QString::fromUtf8(name));
}

TEST_F(GraphicEditorSessionLayersTest, NoticesForAMissingFontAndAMissingPicture)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    text.fontName = QStringLiteral("NoSuchFont-Bold");
    // Has no asset at all, unlike "gone", whose asset refers to a file that has been removed. Both
    // have to count as a missing source.
    GraphicLayer empty = layer(GraphicLayerKind::image);
    GraphicLayer gone = layer(GraphicLayerKind::image);
    const QString vanished = writePicture(folder.filePath(QStringLiteral("Pictures/gone.png")));
    gone.asset = GraphicAsset::make(url(vanished));
    GraphicLayer present = layer(GraphicLayerKind::image);
    // Written first: a file made after the removal may take the same inode and count as a rename.
    present.asset = GraphicAsset::make(url(writePicture(folder.filePath(QStringLiteral("Pictures/here.png")))));
    QFile::remove(vanished);
    binding.write(designWith({text, empty, gone, present}));
    make();
    session->select(text.id);
    // The set of available fonts is empty here, so the layer's font cannot be found. The two
    // notices are independent: a text layer does not report a missing picture, nor an image layer
    // a missing font.
    EXPECT_TRUE(session->fontUnavailable());
    EXPECT_FALSE(session->sourceMissing());
    session->select(empty.id);
    EXPECT_TRUE(session->sourceMissing());
    EXPECT_FALSE(session->fontUnavailable());
    session->select(gone.id);
    EXPECT_TRUE(session->sourceMissing());
    session->select(present.id);
    EXPECT_FALSE(session->sourceMissing());
}

// ---- font import ----

TEST_F(GraphicEditorSessionLayersTest, AnImportedFontIsRegisteredRememberedOnceAndLeavesTheLayersFont)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    // The layer already names the font that is imported below. It still counts as unavailable at
    // first because nothing has been registered in this fixture.
    text.fontName = QStringLiteral("DejaVuSans");
    binding.write(designWith({text}));
    make();
    session->select(text.id);
    EXPECT_TRUE(session->fontUnavailable());

    fileDialogs->enqueue({url(dejaVuSans)});
    session->importFont();
    ASSERT_EQ(fileDialogs->asked().size(), 1);
    const FileDialogRequest& asked = fileDialogs->asked().constFirst().request;
    EXPECT_EQ(asked.title, QStringLiteral("Choose a font you can use"));
    EXPECT_FALSE(asked.multipleSelection);
    ASSERT_EQ(asked.nameFilters.size(), 1);
    EXPECT_TRUE(asked.nameFilters.first().contains(QStringLiteral("*.otf")));
    EXPECT_TRUE(asked.nameFilters.first().contains(QStringLiteral("*.ttf")));
    EXPECT_EQ(session->message(),
              QStringLiteral("Font copied to your local library and saved with the project. Enable Imported in Editor "
                             "settings to browse imported fonts."));
    EXPECT_FALSE(session->isError());
    EXPECT_FALSE(session->fontUnavailable()) << "the copy is registered at once";
    ASSERT_EQ(binding.value().importedFonts.size(), 1);
    // The design refers to the copy in the font folder and not to the file that was chosen.
    EXPECT_TRUE(binding.value().importedFonts.first().resolve()->toLocalFile().startsWith(folder.filePath("fonts")));
    // Importing adds the font to the project but does not apply it, so the selected layer stays as
    // it was.
    EXPECT_EQ(binding.value().layers, QList<GraphicLayer>{text});

    // Choosing the same file again must find the existing entry in the design and not append a
    // second one.
    fileDialogs->enqueue({url(dejaVuSans)});
    session->importFont();
    EXPECT_EQ(binding.value().importedFonts.size(), 1) << "listed once";
}

TEST_F(GraphicEditorSessionLayersTest, AFailedFontImportIsRedAndACancelledOneSaysNothing)
{
    make();
    fileDialogs->enqueueCancel();
    session->importFont();
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_EQ(binding.value(), GraphicDesign::blank());

    // The extension fits the panel's filter, so the failure has to come from reading the content.
    const QString notAFont = folder.filePath(QStringLiteral("broken.ttf"));
    QFile file(notAFont);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no glyphs in here");
    file.close();
    fileDialogs->enqueue({url(notAFont)});
    session->importFont();
    // The wording depends on the error raised by the import, so the test asks for some text and
    // for the error colour, not for an exact sentence.
    ASSERT_TRUE(session->message());
    EXPECT_FALSE(session->message()->isEmpty());
    EXPECT_TRUE(session->isError());
    // A failed import must not leave an entry in importedFonts that refers to an unusable file.
    EXPECT_EQ(binding.value(), GraphicDesign::blank());
}

// ---- layer list and ordering ----

TEST_F(GraphicEditorSessionLayersTest, ReorderMovesTheSelectedLayerOneStepAndKeepsItSelected)
{
    // The list is stored back to front: A lies behind B, and C is in front. reorder(1) moves the
    // selected layer towards the end of the list, reorder(-1) towards its start.
    const GraphicLayer a = layer(GraphicLayerKind::text, QStringLiteral("A"));
    const GraphicLayer b = layer(GraphicLayerKind::text, QStringLiteral("B"));
    const GraphicLayer c = layer(GraphicLayerKind::text, QStringLiteral("C"));
    binding.write(designWith({a, b, c}));
    make();
    session->reorder(1);
    EXPECT_EQ(storedTexts(), QStringList({"A", "B", "C"})) << "nothing selected";
    EXPECT_FALSE(session->canMoveBack());
    EXPECT_FALSE(session->canMoveFront());

    session->select(b.id);
    EXPECT_TRUE(session->canMoveBack());
    EXPECT_TRUE(session->canMoveFront());
    session->reorder(1);
    // B moves from index 1 to 2 and C drops to 1. The selection is kept by id and not by position,
    // so B stays selected and a further step would move it again.
    EXPECT_EQ(storedTexts(), QStringList({"A", "C", "B"}));
    EXPECT_EQ(session->selected(), b.id);
    EXPECT_FALSE(session->canMoveFront());
    // At either end a step does nothing. It must neither wrap around to the other end nor leave
    // the list.
    session->reorder(1);
    EXPECT_EQ(storedTexts(), QStringList({"A", "C", "B"})) << "already at the front";

    session->select(a.id);
    EXPECT_FALSE(session->canMoveBack());
    session->reorder(-1);
    EXPECT_EQ(storedTexts(), QStringList({"A", "C", "B"})) << "already at the back";
}

TEST_F(GraphicEditorSessionLayersTest, VisibilityTogglesWithoutSelectingAndRemovalClearsTheSelection)
{
    const GraphicLayer a = layer(GraphicLayerKind::text, QStringLiteral("A"));
    const GraphicLayer b = layer(GraphicLayerKind::rectangle, QStringLiteral("B"));
    binding.write(designWith({a, b}));
    make();
    session->select(a.id);
    // The layer is named by its id, so B can be hidden while A stays selected.
    session->toggleVisible(b.id);
    EXPECT_FALSE(binding.value().layers.at(1).visible);
    EXPECT_EQ(session->selected(), a.id);
    session->toggleVisible(b.id);
    EXPECT_TRUE(binding.value().layers.at(1).visible);
    // An id that is not in the design is ignored. After two toggles of B, the list must equal the
    // one written at the start.
    session->toggleVisible(QUuid::createUuid());
    EXPECT_EQ(binding.value().layers, (QList<GraphicLayer>{a, b}));

    session->removeSelected();
    EXPECT_EQ(binding.value().layers, QList<GraphicLayer>{b});
    // Once its layer is removed the selection becomes empty; it does not pass to the neighbour B.
    EXPECT_EQ(session->selected(), std::nullopt);
}

} // namespace
