#include "designer/GraphicEditorSession.h"

#include "graphics/GraphicAsset.h"
#include "graphics/GraphicError.h"
#include "graphics/GraphicRenderer.h"
#include "support/PoolHold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// In milliseconds, the upper limit for each wait. Waits return as soon as their condition holds,
// so a passing test doesn't spend this time; only a stuck run does.
constexpr int patience = 10'000;

// Creates missing parent folders first, so callers can name nested paths directly. The default
// content is not empty because the session's own message for an unusable file asks for a nonempty
// one. The file is closed when the local QFile goes out of scope, so it is complete by the time
// the path is returned.
QString makeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("data"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Records what each render was asked for, and fails the calls it is told to.
class FakeExporter {
public:
    struct Call {
        GraphicFormat format;
        QString directory;
        bool jpeg;
    };

    // The returned function captures this, so the FakeExporter has to outlive every run that may
    // still call it. It is called from a worker thread, which is why the list is touched only
    // under the lock.
    GraphicEditorSession::Exporter exporter()
    {
        return [this](const GraphicDesign& design, const QString& directory, bool jpeg) {
            QMutexLocker lock(&m_lock);
            // Recorded before the failure check, so a call that throws still counts. With
            // failingCall at 2, the second append brings the size to 2 and that call throws,
            // leaving two entries in calls().
            m_calls.append({design.format, directory, jpeg});
            if (m_calls.size() == failingCall)
                throw GraphicError(QStringLiteral("The graphic could not be written."));
            // Only a path is made up here; no file is written. The name ends in .png even when
            // jpeg is true, so tests using this exporter must check the flag in the recorded call
            // and not the extension.
            return QDir(directory).filePath(QStringLiteral("Graphic-%1.png").arg(rawValue(design.format)));
        };
    }

    // Returns a copy taken under the lock, so a test can go on reading it whatever a worker thread
    // appends afterwards.
    QList<Call> calls()
    {
        QMutexLocker lock(&m_lock);
        return m_calls;
    }

    // Set this only while no run is in progress, since the test writes it without the lock. Zero
    // never matches because the size compared with it is at least 1 after the append.
    qsizetype failingCall = 0; // 1-based; 0 for none

private:
    QMutex m_lock;
    QList<Call> m_calls;
};

class GraphicEditorSessionTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works with paths under
    // a folder that was not created.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Fills in only the services a test left empty, so a test overrides one of them and keeps the
    // recording defaults for the rest. The result is a shared_ptr because a running export holds
    // the session too and may outlive the caller's pointer.
    std::shared_ptr<GraphicEditorSession> make(GraphicEditorSession::Services services = {})
    {
        if (!services.exportImage)
            services.exportImage = exporter.exporter();
        // Reads the field at each call instead of capturing its value, which lets a test point an
        // existing session at another resources folder.
        if (!services.resources)
            services.resources = [this] { return resources; };
        if (!services.registerBundledFonts)
            services.registerBundledFonts = [this] { registered.append(QStringLiteral("bundled")); };
        if (!services.registerFont)
            services.registerFont = [this](const QUrl& url) { registered.append(url.toLocalFile()); };
        auto session = std::make_shared<GraphicEditorSession>(
            binding, folder.filePath(QStringLiteral("creation")), [this](const QUrl& url) { exported.append(url); },
            std::move(services));
        // Connected after construction, so designChanges leaves out whatever the test wrote to the
        // binding before calling make().
        QObject::connect(session.get(), &GraphicEditorSession::designChanged, [this] { ++designChanges; });
        return session;
    }

    // Spins the event loop while waiting. An ASSERT inside a helper only leaves the helper, so
    // after a timeout the calling test still runs its remaining checks.
    void finish(GraphicEditorSession& session)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session.exporting(); }, patience));
    }

    // Declared first because resources is initialised from it, and members are initialised in
    // declaration order. It is also destroyed last, so the directory is removed after the other
    // fields are gone.
    QTemporaryDir folder;
    // Only a path at this point; the folder does not exist until a test creates something in it.
    QString resources = folder.filePath(QStringLiteral("share"));
    GraphicDesignBinding binding{GraphicDesign::blank()};
    FakeExporter exporter;
    QList<QUrl> exported;
    // Both font callbacks append to this one list, which makes the order between bundled fonts and
    // the design's own visible.
    QStringList registered;
    int designChanges = 0;
};

TEST_F(GraphicEditorSessionTest, StartsWithTheInitialViewState)
{
    // Runs on the binding's blank design, so nothing is selected and there is no message yet. The
    // import ID is already set although no import is going on.
    const auto session = make();
    EXPECT_EQ(session->selected(), std::nullopt);
    EXPECT_EQ(session->selectedLayer(), std::nullopt);
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_FALSE(session->isError());
    EXPECT_FALSE(session->jpeg());
    EXPECT_FALSE(session->exporting());
    EXPECT_FALSE(session->importing());
    EXPECT_FALSE(session->importID().isNull());
    EXPECT_EQ(session->importPhase(), QString());
    EXPECT_FALSE(session->editorSettingsVisible());
    EXPECT_FALSE(session->editorActive());
}

TEST_F(GraphicEditorSessionTest, NewLayersAreFrontMostAndSelected)
{
    GraphicDesign start = GraphicDesign::blank();
    // One layer is there beforehand so that adding at the end can be told from adding at the
    // start; in an empty design both would look the same.
    start.layers.append(GraphicLayer());
    binding.write(start);
    const auto session = make();
    struct Case {
        GraphicLayerKind kind;
        GraphicColor color;
        GraphicLayout layout;
    };
    const GraphicColor purple{168 / 255.0, 85 / 255.0, 247 / 255.0, 1};
    const Case cases[] = {
        {GraphicLayerKind::text, {1, 1, 1, 1}, {0.5, 0.5, 0.8, 0.25, 0}},
        {GraphicLayerKind::rectangle, purple, {0.5, 0.5, 0.35, 0.2, 0}},
        {GraphicLayerKind::ellipse, purple, {0.5, 0.5, 0.35, 0.2, 0}},
    };
    qsizetype count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        session->add(c.kind);
        const QList<GraphicLayer> layers = binding.value().layers;
        // The count starts at 1 for the existing layer, so the three rounds expect 2, 3 and 4
        // layers.
        ASSERT_EQ(layers.size(), ++count);
        const GraphicLayer& added = layers.last();
        EXPECT_EQ(session->selected(), added.id);
        EXPECT_EQ(session->selectedLayer(), added);
        EXPECT_EQ(added.kind, c.kind);
        EXPECT_EQ(added.text, QStringLiteral("Your words here"));
        EXPECT_EQ(added.fontName, QStringLiteral("HelveticaNeue-Bold"));
        EXPECT_EQ(added.fontSize, 90);
        EXPECT_EQ(added.color, c.color);
        EXPECT_EQ(added.alignment, GraphicAlignment::center);
        EXPECT_EQ(added.asset, std::nullopt);
        EXPECT_EQ(added.opacity, 1);
        EXPECT_EQ(added.layout, c.layout);
        EXPECT_TRUE(added.layouts.isEmpty());
        EXPECT_TRUE(added.visible);
    }
    // One signal per added layer: a layer and its properties must reach the design in a single
    // change.
    EXPECT_EQ(designChanges, 3);
    EXPECT_EQ(binding.value().layers.first(), start.layers.first());
}

TEST_F(GraphicEditorSessionTest, TheLogoComesFromTheResourcesOrTheStatusLineSaysWhy)
{
    const auto session = make();
    struct Case {
        const char* name;
        QString resources;
        QString sentence;
    };
    const Case failures[] = {
        {"no resources folder", folder.filePath(QStringLiteral("nowhere")),
         QStringLiteral("The official logo is not in the app bundle.")},
        {"no folder named at all", QString(), QStringLiteral("The official logo is not in the app bundle.")},
        {"a resources folder without the logo", folder.filePath(QStringLiteral("empty")),
         QStringLiteral("Choose a readable, nonempty file on this computer.")},
    };
    // Creates only the folder for the third case. The "nowhere" folder must stay missing, since a
    // missing folder and a folder without the logo give different messages.
    QDir().mkpath(folder.filePath(QStringLiteral("empty")));
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        // The same session serves all the cases, as it asks for the resources folder again on each
        // addLogo().
        resources = c.resources;
        session->addLogo();
        EXPECT_EQ(session->message(), c.sentence);
        EXPECT_TRUE(session->isError());
        EXPECT_TRUE(binding.value().layers.isEmpty());
        EXPECT_EQ(session->selected(), std::nullopt);
    }

    resources = folder.filePath(QStringLiteral("share"));
    // Any content will do, as the logo is stored as a file reference and not decoded in this test.
    const QString logo = makeFile(QDir(resources).filePath(GraphicAsset::logoResourcePath()));
    session->addLogo();
    ASSERT_EQ(binding.value().layers.size(), 1);
    const GraphicLayer layer = binding.value().layers.first();
    EXPECT_EQ(session->selected(), layer.id);
    EXPECT_EQ(layer.kind, GraphicLayerKind::image);
    EXPECT_EQ(layer.layout, (GraphicLayout{0.5, 0.13, 0.13, 0.13, 0}));
    EXPECT_EQ(layer.color, (GraphicColor{1, 1, 1, 1}));
    ASSERT_TRUE(layer.asset);
    EXPECT_TRUE(layer.asset->bundledLogo);
    EXPECT_EQ(layer.asset->originalPath, QFileInfo(logo).absoluteFilePath());
    // The asset must lead back to the same file when resolved against the resources folder.
    EXPECT_EQ(layer.asset->resolve(resources), QUrl::fromLocalFile(QFileInfo(logo).absoluteFilePath()));
    // Adding a layer leaves the last failure on the status line.
    EXPECT_EQ(session->message(), QStringLiteral("Choose a readable, nonempty file on this computer."));
}

TEST_F(GraphicEditorSessionTest, AMoveChangesOnlyThePlacementOfTheSizeOnScreen)
{
    GraphicDesign start = GraphicDesign::blank();
    start.format = GraphicFormat::vertical;
    start.layers.append(GraphicLayer());
    binding.write(start);
    const auto session = make();
    const QUuid id = start.layers.first().id;
    const GraphicLayout moved{0.2, 0.7, 0.8, 0.25, 0};
    // The design is in the vertical format, so the move is stored as an override for that format
    // alone. Square has no override and falls back to the layer's base layout, which the move
    // leaves as it was.
    session->moveLayer(id, moved);
    const GraphicLayer layer = binding.value().layers.first();
    EXPECT_EQ(layer.placement(GraphicFormat::vertical), moved);
    EXPECT_EQ(layer.placement(GraphicFormat::square), start.layers.first().layout);
    EXPECT_EQ(layer.layouts.keys(), QStringList{QStringLiteral("vertical")});
    EXPECT_EQ(designChanges, 1);

    // An ID that matches no layer is ignored without a write, so the change count stays at 1.
    session->moveLayer(QUuid::createUuid(), {0.9, 0.9, 0.1, 0.1, 0});
    EXPECT_EQ(binding.value().layers.first(), layer);
    EXPECT_EQ(designChanges, 1);
}

TEST_F(GraphicEditorSessionTest, DestinationTogglesAndTheirCaptions)
{
    GraphicDesign start = GraphicDesign::blank();
    start.format = GraphicFormat::square;
    // The repeated entry is deliberate. The title counts entries and gives 3, while the sizes
    // caption counts distinct formats and gives 1, because all three entries share the square
    // format.
    start.destinations = {GraphicDestination::instagramSquare, GraphicDestination::facebookFeed,
                          GraphicDestination::instagramSquare};
    binding.write(start);
    const auto session = make();
    EXPECT_EQ(session->destinationsTitle(), QStringLiteral("Destinations (3)"));
    EXPECT_EQ(session->sizesCaption(), QStringLiteral("1 distinct sizes · matching destinations share one file"));
    EXPECT_EQ(session->canvasSummary(),
              QStringLiteral("This canvas: Instagram square · Facebook square · Instagram square"));

    // On for one already listed changes nothing; off removes every occurrence.
    session->setDestination(GraphicDestination::facebookFeed, true);
    EXPECT_EQ(designChanges, 0);
    session->setDestination(GraphicDestination::instagramSquare, false);
    EXPECT_EQ(binding.value().destinations, QList<GraphicDestination>{GraphicDestination::facebookFeed});
    EXPECT_FALSE(session->hasDestination(GraphicDestination::instagramSquare));
    // Newly switched-on destinations go to the end of the list, so Instagram now follows Facebook.
    // With the YouTube thumbnail there are three destinations but two sizes, and the canvas
    // summary leaves YouTube out because its size is not the one on screen.
    session->setDestination(GraphicDestination::instagramSquare, true);
    session->setDestination(GraphicDestination::youtubeThumbnail, true);
    EXPECT_EQ(binding.value().destinations,
              (QList<GraphicDestination>{GraphicDestination::facebookFeed, GraphicDestination::instagramSquare,
                                         GraphicDestination::youtubeThumbnail}));
    EXPECT_TRUE(session->hasDestination(GraphicDestination::youtubeThumbnail));
    EXPECT_EQ(session->destinationsTitle(), QStringLiteral("Destinations (3)"));
    EXPECT_EQ(session->sizesCaption(), QStringLiteral("2 distinct sizes · matching destinations share one file"));
    EXPECT_EQ(session->canvasSummary(), QStringLiteral("This canvas: Facebook square · Instagram square"));

    // No listed destination uses the classic size yet, so the summary falls back to "custom size"
    // until one is switched on.
    session->setFormat(GraphicFormat::classic);
    EXPECT_EQ(session->canvasSummary(), QStringLiteral("This canvas: custom size"));
    session->setDestination(GraphicDestination::classic, true);
    EXPECT_EQ(session->canvasSummary(), QStringLiteral("This canvas: Other · 4:3"));

    // Also switches off destinations that are not listed, which must be harmless. Exporting the
    // size on screen stays possible afterwards because it doesn't depend on destinations.
    for (const GraphicDestination destination : allCases<GraphicDestination>())
        session->setDestination(destination, false);
    EXPECT_EQ(session->destinationsTitle(), QStringLiteral("Destinations (0)"));
    EXPECT_EQ(session->sizesCaption(), QStringLiteral("0 distinct sizes · matching destinations share one file"));
    EXPECT_FALSE(session->canExportSelectedSizes());
    EXPECT_TRUE(session->canExportThisSize());
}

TEST_F(GraphicEditorSessionTest, ExportingTheSelectedSizesWritesOneFilePerDistinctSize)
{
    GraphicDesign start = GraphicDesign::blank();
    start.format = GraphicFormat::square;
    // The first two share the vertical size, so three destinations lead to two renders, in the
    // order in which each size first appears.
    start.destinations = {GraphicDestination::instagramStory, GraphicDestination::tikTokCover,
                          GraphicDestination::youtubeThumbnail};
    binding.write(start);
    const auto session = make();
    session->setJpeg(true);
    {
        const PoolHold hold; // the export cannot end inside the call
        session->exportSelectedSizes();
        EXPECT_TRUE(session->exporting());
        EXPECT_FALSE(session->canExportThisSize());
    }
    // Has to come after the block above: the hold must be released before the run can get any
    // further.
    finish(*session);
    const QList<FakeExporter::Call> calls = exporter.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0).format, GraphicFormat::vertical);
    EXPECT_EQ(calls.at(1).format, GraphicFormat::horizontal);
    EXPECT_TRUE(calls.at(0).jpeg);
    EXPECT_EQ(calls.at(0).directory, folder.filePath(QStringLiteral("creation")));
    const QDir creation(folder.filePath(QStringLiteral("creation")));
    EXPECT_EQ(exported, (QList<QUrl>{QUrl::fromLocalFile(creation.filePath(QStringLiteral("Graphic-vertical.png"))),
                                     QUrl::fromLocalFile(creation.filePath(QStringLiteral("Graphic-horizontal.png")))}));
    EXPECT_EQ(session->message(), QStringLiteral("Exported 2 images to this project’s local folder."));
    EXPECT_FALSE(session->isError());
    // The design keeps the size on screen.
    EXPECT_EQ(binding.value().format, GraphicFormat::square);
    // Each render receives a design set to its own format, but that format must not be written
    // back to the binding.
    EXPECT_EQ(designChanges, 0);
}

TEST_F(GraphicEditorSessionTest, ExportThisSizeWritesTheCanvasOnScreenWithoutDestinations)
{
    GraphicDesign start = GraphicDesign::blank();
    start.format = GraphicFormat::portrait;
    start.destinations.clear();
    binding.write(start);
    const auto session = make();
    // With no destinations this starts no run and leaves no call behind, which is why exactly one
    // call is expected below.
    session->exportSelectedSizes(); // nothing to export
    EXPECT_FALSE(session->exporting());
    session->exportThisSize();
    finish(*session);
    ASSERT_EQ(exporter.calls().size(), 1);
    EXPECT_EQ(exporter.calls().first().format, GraphicFormat::portrait);
    EXPECT_FALSE(exporter.calls().first().jpeg);
    EXPECT_EQ(exported.size(), 1);
    EXPECT_EQ(session->message(), QStringLiteral("Exported 1 image to this project’s local folder."));
}

TEST_F(GraphicEditorSessionTest, TheFirstFailureEndsTheRunAndTheMessageCountsWhatWasSaved)
{
    const QList<GraphicFormat> three{GraphicFormat::square, GraphicFormat::vertical, GraphicFormat::horizontal};
    struct Case {
        qsizetype failingCall;
        qsizetype rendered;
        qsizetype handed;
        QString message;
    };
    // The columns are the failing call, the renders attempted and the URLs handed over. If call 2
    // fails, two renders were attempted, one file was handed over and the third size is never
    // tried. If call 1 fails, nothing was saved, so the message is the bare error without a count.
    const Case cases[] = {
        {2, 2, 1,
         QStringLiteral("Saved 1 image(s); the remaining export stopped. The graphic could not be written.")},
        {3, 3, 2,
         QStringLiteral("Saved 2 image(s); the remaining export stopped. The graphic could not be written.")},
        {1, 1, 0, QStringLiteral("The graphic could not be written.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall);
        // Declared before the session, so it is destroyed after it; the session's export function
        // points into this object.
        FakeExporter failing;
        failing.failingCall = c.failingCall;
        // The list belongs to the fixture and still holds URLs from the previous round, including
        // its successful retry.
        exported.clear();
        GraphicEditorSession::Services services;
        services.exportImage = failing.exporter();
        const auto session = make(services);
        session->exportSizes(three);
        finish(*session);
        EXPECT_EQ(failing.calls().size(), c.rendered);
        EXPECT_EQ(exported.size(), c.handed);
        EXPECT_EQ(session->message(), c.message);
        EXPECT_TRUE(session->isError());
        // A later success clears the failure's colour.
        failing.failingCall = 0;
        session->exportSizes({GraphicFormat::square});
        finish(*session);
        EXPECT_EQ(session->message(), QStringLiteral("Exported 1 image to this project’s local folder."));
        EXPECT_FALSE(session->isError());
    }
}

TEST_F(GraphicEditorSessionTest, ARunKeepsTheSessionUntilItEndsAndStartsNoSecondRun)
{
    // Starts with no permits, so each render blocks in acquire() until the test releases it. That
    // keeps the first run going for as long as the test needs.
    QSemaphore gate;
    GraphicEditorSession::Services services;
    services.exportImage = [&, inner = exporter.exporter()](const GraphicDesign& design, const QString& directory,
                                                             bool jpeg) {
        gate.acquire();
        return inner(design, directory, jpeg);
    };
    auto session = make(services);
    const QPointer<GraphicEditorSession> watch(session.get());
    session->exportSizes({GraphicFormat::square, GraphicFormat::albumArt});
    // Arrives while the first run is still blocked and must be dropped, not queued: the classic
    // format never shows up among the recorded calls.
    session->exportSizes({GraphicFormat::classic});
    // The screen goes away while the first size renders.
    session.reset();
    // The test has just given up its only owning pointer, so a live object here shows that the run
    // holds a reference of its own.
    ASSERT_TRUE(watch);
    // One permit for each size of the first run.
    gate.release(2);
    // Waits for the session to be destroyed, since there is no longer a pointer through which to
    // ask exporting(). The files are still handed over after the screen has let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, patience));
    EXPECT_EQ(exported.size(), 2);
    ASSERT_EQ(exporter.calls().size(), 2);
    EXPECT_EQ(exporter.calls().at(1).format, GraphicFormat::albumArt);
}

TEST_F(GraphicEditorSessionTest, TheRendererWritesTheFilesIntoTheOutputFolder)
{
    GraphicDesign start = GraphicDesign::blank();
    start.destinations = {GraphicDestination::instagramSquare, GraphicDestination::classic};
    start.layers.append(GraphicLayer());
    binding.write(start);
    GraphicEditorSession::Services services;
    // Uses the real renderer in place of the recording one, so this test covers actual files,
    // their names and their pixel sizes.
    services.exportImage = [](const GraphicDesign& design, const QString& directory, bool jpeg) {
        return GraphicRenderer::exportImage(design, directory, jpeg);
    };
    const auto session = make(services);
    session->setJpeg(true);
    session->exportSelectedSizes();
    finish(*session);
    // Prints the session's message on failure, as that is where the reason for a failed export
    // ends up.
    ASSERT_EQ(exported.size(), 2) << session->message().value_or(QString()).toStdString();
    const QRegularExpression name(QStringLiteral("^Graphic-(square|classic)-[0-9A-F]{8}\\.jpg$"));
    // Listed in the same order as the destinations, so each index pairs an exported file with its
    // expected dimensions.
    const Geometry::Size sizes[] = {size(GraphicFormat::square), size(GraphicFormat::classic)};
    for (qsizetype index = 0; index < exported.size(); ++index) {
        const QFileInfo file(exported.at(index).toLocalFile());
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder.filePath(QStringLiteral("creation"))).absoluteFilePath());
        EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << file.fileName().toStdString();
        const QImage image(file.filePath());
        EXPECT_EQ(image.size(), QSize(int(sizes[index].width), int(sizes[index].height)));
    }
    // Hidden files are included so that a leftover working file beside the two images would be
    // noticed.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("creation"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(GraphicEditorSessionTest, AppearingRegistersTheAppsFontsThenTheDesignsOwnThatStillResolve)
{
    const QString moved = makeFile(folder.filePath(QStringLiteral("fonts/Moved.ttf")));
    const QString gone = makeFile(folder.filePath(QStringLiteral("fonts/Gone.ttf")));
    const QString kept = makeFile(folder.filePath(QStringLiteral("fonts/Kept.otf")));
    GraphicDesign start = GraphicDesign::blank();
    // The assets are made while all three files exist; the rename and removal come afterwards. The
    // file contents are not real fonts, which is fine because registration is only recorded.
    start.importedFonts = {GraphicAsset::make(QUrl::fromLocalFile(moved)), GraphicAsset::make(QUrl::fromLocalFile(gone)),
                           GraphicAsset::make(QUrl::fromLocalFile(kept))};
    binding.write(start);
    const QString renamed = folder.filePath(QStringLiteral("fonts/Renamed.ttf"));
    ASSERT_TRUE(QFile::rename(moved, renamed));
    ASSERT_TRUE(QFile::remove(gone));
    const auto session = make();
    int changes = 0;
    QObject::connect(session.get(), &GraphicEditorSession::changed, [&] { ++changes; });

    session->appear();
    EXPECT_TRUE(session->editorActive());
    // Bundled fonts come first, then the design's own in list order. The renamed file is found
    // under its new path, and the removed one is skipped without stopping the one after it.
    EXPECT_EQ(registered, (QStringList{QStringLiteral("bundled"), QFileInfo(renamed).absoluteFilePath(),
                                       QFileInfo(kept).absoluteFilePath()}));
    // Appearing reports a single change however many fonts it registers; disappearing adds one
    // more.
    EXPECT_EQ(changes, 1);
    session->disappear();
    EXPECT_FALSE(session->editorActive());
    EXPECT_EQ(changes, 2);
}

} // namespace
