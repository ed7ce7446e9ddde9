/*
 * Edits a graphic design held behind a binding and runs its image exports. An edit copies the
 * current design, changes the copy and writes it back whole, while view state such as the
 * selection and the status line lives in the session and is announced through changed(). An export
 * takes its design, formats and services at the start, renders on the thread pool and returns
 * through finishExport(), which sets the closing message and frees the session for the next run.
 * The binding may go away first: reads then give a blank design and writes are dropped.
 */
#include "GraphicEditorSession.h"

#include "assets/GraphicFonts.h"
#include "graphics/GraphicAsset.h"
#include "graphics/GraphicError.h"
#include "graphics/GraphicRenderer.h"
#include "platform/text/FontRegistry.h"

#include "base/AppPaths.h"
#include "base/EnumRaw.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// The shape colour of a new layer: opaque purple.
constexpr quint32 shapePurple = 0xA855F7;

// Carries one render's result from the pool thread to the coroutine; when the error is set, the
// path stays empty.
struct ExportOutcome {
    QString path;
    std::optional<QString> error;
};

} // namespace

// The export run: one format after another on the thread pool, each file reported on the GUI
// thread as soon as it is written. The session stays alive until the run ends.
struct GraphicExportRun {
    // The parameters are taken by value because the coroutine outlives the call that starts it:
    // references to the caller's values could dangle after the first co_await.
    static QCoro::Task<void> run(std::shared_ptr<GraphicEditorSession> keep, QPointer<GraphicEditorSession> session,
                                 GraphicDesign design, bool jpeg, QList<GraphicFormat> formats, QString directory,
                                 GraphicEditorSession::Exporter exporter, std::function<void(const QUrl&)> onExport)
    {
        int written = 0;
        for (const GraphicFormat format : formats) {
            // Each render gets its own copy, moved into the worker's lambda, so edits made during
            // the run do not reach it.
            GraphicDesign copy = design;
            copy.format = format;
            // The future is made outside the co_await expression: g++ 12 destroys temporaries of
            // that expression twice.
            QFuture<ExportOutcome> rendering =
                QtConcurrent::run(QThreadPool::globalInstance(), [exporter, copy = std::move(copy), directory, jpeg] {
                    ExportOutcome outcome;
                    // Failures become text here on the worker, so the coroutine handles them as a
                    // plain value. UserFacingError comes first to use its own message.
                    try {
                        outcome.path = exporter(copy, directory, jpeg);
                    } catch (const UserFacingError& error) {
                        outcome.error = error.message();
                    } catch (const std::exception& error) {
                        outcome.error = QString::fromUtf8(error.what());
                    }
                    return outcome;
                });
            // Waiting here before the next pass keeps the renders to one at a time and in the
            // order of the formats.
            const ExportOutcome outcome = co_await rendering;
            if (outcome.error) {
                // The count holds only finished files: if the second of three formats fails,
                // finishExport() gets 1 and the third is never started.
                if (session)
                    session->finishExport(written, outcome.error);
                co_return;
            }
            ++written;
            if (onExport)
                onExport(QUrl::fromLocalFile(outcome.path));
        }
        if (session)
            session->finishExport(written, std::nullopt);
        // Released only after the last use of the session, since this may be the reference that
        // keeps it alive.
        keep.reset();
    }
};

GraphicEditorSession::GraphicEditorSession(GraphicDesignBinding& binding, QString outputDirectory,
                                           std::function<void(const QUrl&)> onExport, Services services)
    : m_binding(&binding), m_outputDirectory(std::move(outputDirectory)), m_onExport(std::move(onExport)),
      m_services(std::move(services))
{
    // Unset functions are filled in once here, so later calls need no check; calling an empty
    // std::function would throw. The dialogs and their parent are left as given.
    if (!m_services.resources)
        m_services.resources = [] { return AppPaths::resources(); };
    if (!m_services.registerBundledFonts)
        m_services.registerBundledFonts = [] { GraphicFonts::registerBundled(); };
    if (!m_services.registerFont)
        m_services.registerFont = [](const QUrl& url) { GraphicFonts::registerURL(url); };
    if (!m_services.exportImage)
        m_services.exportImage = [](const GraphicDesign& design, const QString& directory, bool jpeg) {
            return GraphicRenderer::exportImage(design, directory, jpeg);
        };
    if (!m_services.importFontFile)
        m_services.importFontFile = [](const QUrl& source) { return GraphicFonts::importLocal(source); };
    if (!m_services.fontAvailable)
        m_services.fontAvailable = [](const QString& name) { return FontRegistry::shared().face(name).has_value(); };
    connect(&binding, &GraphicDesignBinding::changed, this, &GraphicEditorSession::designChanged);
}

GraphicEditorSession::~GraphicEditorSession() = default;

GraphicDesign GraphicEditorSession::design() const
{
    return m_binding ? m_binding->value() : GraphicDesign::blank();
}

std::optional<GraphicLayer> GraphicEditorSession::selectedLayer() const
{
    if (!m_selected || !m_binding)
        return std::nullopt;
    for (const GraphicLayer& layer : m_binding->value().layers)
        if (layer.id == *m_selected)
            return layer;
    return std::nullopt;
}

void GraphicEditorSession::select(const std::optional<QUuid>& id)
{
    // An unchanged value sends no signal; the other setters keep the same rule. The id is not
    // checked against the design, so selectedLayer() may still find nothing.
    if (m_selected == id)
        return;
    m_selected = id;
    emit changed();
}

void GraphicEditorSession::setJpeg(bool jpeg)
{
    if (m_jpeg == jpeg)
        return;
    m_jpeg = jpeg;
    emit changed();
}

void GraphicEditorSession::setEditorSettingsVisible(bool visible)
{
    if (m_editorSettingsVisible == visible)
        return;
    m_editorSettingsVisible = visible;
    emit changed();
}

void GraphicEditorSession::setImporting(bool importing, const QString& phase)
{
    // Both values are compared, so a new phase alone during a running import is still announced.
    if (m_importing == importing && m_importPhase == phase)
        return;
    m_importing = importing;
    m_importPhase = phase;
    emit changed();
}

void GraphicEditorSession::write(const GraphicDesign& design)
{
    if (m_binding)
        m_binding->write(design);
}

void GraphicEditorSession::fail(const QString& sentence)
{
    m_message = sentence;
    m_isError = true;
    emit changed();
}

void GraphicEditorSession::add(GraphicLayerKind kind)
{
    GraphicLayer layer;
    layer.kind = kind;
    // A text layer keeps the default colour and layout of GraphicLayer; other kinds get the values
    // below.
    if (kind != GraphicLayerKind::text) {
        layer.color = GraphicColor::fromHex(shapePurple);
        layer.layout = GraphicLayout{0.5, 0.5, 0.35, 0.2, 0};
    }
    GraphicDesign next = design();
    next.layers.append(layer);
    write(next);
    // Selected after the write, so that listeners are not told of an id the design does not hold
    // yet. The appended copy has the same id as the local layer.
    select(layer.id);
}

void GraphicEditorSession::addLogo()
{
    try {
        const QString root = m_services.resources();
        // Checked before the asset is made, so a missing folder ends in the same catch as other
        // failures. The design and selection are touched only once the asset exists.
        if (root.isEmpty() || !QDir(root).exists())
            throw GraphicError(QStringLiteral("The official logo is not in the app bundle."));
        GraphicAsset asset = GraphicAsset::make(QUrl::fromLocalFile(root + QLatin1Char('/') + GraphicAsset::logoResourcePath()));
        asset.bundledLogo = true;
        GraphicLayer layer;
        layer.kind = GraphicLayerKind::image;
        layer.asset = asset;
        layer.layout = GraphicLayout{0.5, 0.13, 0.13, 0.13, 0};
        GraphicDesign next = design();
        next.layers.append(layer);
        write(next);
        select(layer.id);
    } catch (const UserFacingError& error) {
        fail(error.message());
    }
}

void GraphicEditorSession::moveLayer(const QUuid& id, const GraphicLayout& placement)
{
    GraphicDesign next = design();
    for (GraphicLayer& layer : next.layers) {
        if (layer.id == id) {
            // The placement goes in for the design's current format. Writing inside the match
            // means an unknown id causes no write at all.
            layer.setPlacement(placement, next.format);
            write(next);
            return;
        }
    }
}

void GraphicEditorSession::applyPalette(const QString& paletteID)
{
    GraphicDesign next = design();
    next.applyPalette(paletteID);
    write(next);
}

void GraphicEditorSession::setFormat(GraphicFormat format)
{
    GraphicDesign next = design();
    next.format = format;
    write(next);
}

bool GraphicEditorSession::hasDestination(GraphicDestination destination) const
{
    return design().destinations.contains(destination);
}

void GraphicEditorSession::setDestination(GraphicDestination destination, bool on)
{
    GraphicDesign next = design();
    if (on) {
        // Returning here avoids both a second entry and a needless write; switching off writes
        // even when nothing was removed.
        if (next.destinations.contains(destination))
            return;
        next.destinations.append(destination);
    } else {
        next.destinations.removeAll(destination);
    }
    write(next);
}

QString GraphicEditorSession::destinationsTitle() const
{
    return QStringLiteral("Destinations (%1)").arg(design().destinations.size());
}

QString GraphicEditorSession::sizesCaption() const
{
    // Counts formats, not destinations, so the number can be lower than the one in
    // destinationsTitle().
    return QStringLiteral("%1 distinct sizes \u00B7 matching destinations share one file").arg(design().exportFormats().size());
}

QString GraphicEditorSession::canvasSummary() const
{
    const GraphicDesign current = design();
    QStringList names;
    // Names only the chosen destinations whose format equals the canvas's; with none, the text
    // reads "custom size".
    for (const GraphicDestination destination : current.destinations)
        if (format(destination) == current.format)
            names.append(label(destination));
    return QStringLiteral("This canvas: ") +
           (names.isEmpty() ? QStringLiteral("custom size") : names.join(QStringLiteral(" \u00B7 ")));
}

bool GraphicEditorSession::canExportThisSize() const
{
    // An import blocks exporting as well, since it may still be about to change the design.
    return !m_exporting && !m_importing;
}

bool GraphicEditorSession::canExportSelectedSizes() const
{
    return canExportThisSize() && !design().exportFormats().isEmpty();
}

void GraphicEditorSession::exportThisSize()
{
    if (canExportThisSize())
        exportSizes({design().format});
}

void GraphicEditorSession::exportSelectedSizes()
{
    if (canExportSelectedSizes())
        exportSizes(design().exportFormats());
}

void GraphicEditorSession::exportSizes(const QList<GraphicFormat>& formats)
{
    // Only a run under way is refused here; the import check sits in canExportThisSize(), which
    // the two export actions ask first.
    if (m_exporting)
        return;
    // Must be set before the run starts: a QCoro task begins at once, and with an empty format
    // list it reaches finishExport() before run() returns. Setting the flag afterwards would leave
    // it on for good.
    m_exporting = true;
    m_message.reset();
    emit changed();
    // The returned task is dropped and the coroutine carries on by itself. The locked pointer
    // keeps the session alive meanwhile; it is null if no shared_ptr owns the session, and then
    // the run relies on its QPointer.
    GraphicExportRun::run(weak_from_this().lock(), this, design(), m_jpeg, formats, m_outputDirectory,
                          m_services.exportImage, m_onExport);
}

void GraphicEditorSession::finishExport(int written, const std::optional<QString>& error)
{
    if (error) {
        // The error is appended after arg(), so a percent sign in its text is not taken for a
        // placeholder. With nothing written, the error stands alone.
        m_message = written >= 1 ? QStringLiteral("Saved %1 image(s); the remaining export stopped. ").arg(written) + *error
                                 : *error;
        m_isError = true;
    } else {
        m_message = QStringLiteral("Exported %1 %2 to this project\u2019s local folder.")
                        .arg(written)
                        .arg(written == 1 ? QStringLiteral("image") : QStringLiteral("images"));
        m_isError = false;
    }
    // Cleared before the signal, so listeners see the final message and the export actions
    // available again together.
    m_exporting = false;
    emit changed();
}

void GraphicEditorSession::appear()
{
    if (!m_editorActive) {
        m_editorActive = true;
        emit changed();
    }
    // Runs on every call, even when the editor was already active. Imported fonts whose file
    // cannot be resolved are skipped.
    m_services.registerBundledFonts();
    for (const GraphicAsset& font : design().importedFonts)
        if (const std::optional<QUrl> url = font.resolve())
            m_services.registerFont(*url);
}

void GraphicEditorSession::disappear()
{
    // Comes before the early return, so an import is cancelled even if the editor was not active.
    // A running export is left to finish.
    cancelImport();
    if (!m_editorActive)
        return;
    m_editorActive = false;
    emit changed();
}
