/*
 * Carries out the layer work of a graphic editing session: bringing in pictures and fonts, then
 * placing, ordering, hiding and removing layers. Edits share one path: copy design(), change the
 * copy and hand it to write(). Picture import is asynchronous: addImage() picks the file and
 * starts a run under a fresh m_importID, the run validates and stages the picture, and
 * finishImport() closes it. That ID is the shared key, so a run whose ID has been replaced must
 * not touch the design or the progress state.
 */
#include "GraphicEditorSession.h"

#include "assets/GraphicFonts.h"
#include "graphics/GraphicAsset.h"
#include "graphics/GraphicError.h"
#include "import/MediaContentType.h"
#include "import/MediaImportDialogs.h"
#include "graphics/MediaImportPicture.h"
#include "import/MediaImportPreferences.h"
#include "import/MediaImportReceipt.h"
#include "import/MediaImportStorage.h"
#include "import/MediaImportStorageChoice.h"
#include "platform/text/FontRegistry.h"

#include "base/Cancellation.h"
#include "base/FileDialogs.h"
#include "base/UserDefaults.h"
#include "base/UserFacingError.h"

#include <QFileInfo>
#include <QMetaObject>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>

namespace {

// Where a new picture sits on every canvas size.
constexpr GraphicLayout newImagePlacement{0.5, 0.5, 0.65, 0.6, 0};

// Keeps the file name alone for messages, so a local "/a/b.png" gives "b.png"; a URL that is not a
// local file gives an empty string.
QString lastPathComponent(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

} // namespace

// One picture import: validation off the GUI thread, staging, then the design change, each wait
// followed by a currency check. The session stays alive until the run ends.
struct GraphicImageImportRun {
    static QCoro::Task<void> run(std::shared_ptr<GraphicEditorSession> keep, QPointer<GraphicEditorSession> session,
                                 QUuid id, QUrl url, MediaImportPreferences preferences,
                                 std::optional<QUuid> replacing, std::stop_token stop)
    {
        // Counts runs that have not ended yet, including canceled ones still unwinding, whereas
        // m_importing drops as soon as the user cancels.
        ++session->m_activeImports;
        GraphicEditorSession* context = session.data();
        // While this holds a value, the staged copy belongs to the run and is discarded at the
        // end; it is emptied only once the design has been written.
        std::optional<MediaImportReceipt> receipt;
        // Stays empty on cancellation, so a canceled run ends without an error message.
        std::optional<QString> failure;
        try {
            QCoro::Task<bool> validating = MediaImportPicture::readable(url, stop);
            const bool readable = co_await std::move(validating);
            if (!session)
                throw CancellationError();
            Cancellation::check(stop);
            if (!readable)
                throw GraphicError(QStringLiteral("That file could not be read as an image."));

            // Progress arrives on the copying thread; the session outlives the run.
            auto progress = [context, id](const QString& label) {
                QMetaObject::invokeMethod(context, [context, id, label] { context->showImportPhase(id, label); },
                                          Qt::QueuedConnection);
            };
            QCoro::Task<MediaImportReceipt> staging = MediaImportStorage::stage(url, preferences, progress, stop);
            receipt = co_await std::move(staging);
            Cancellation::check(stop);
            // The editor may have closed, or another import taken over, while the file was copied.
            // Throwing here leaves the receipt set, so the staged copy is discarded and the design
            // stays untouched.
            if (!session || !session->m_editorActive || !session->isCurrentImport(id))
                throw CancellationError();

            const GraphicAsset asset = GraphicAsset::make(receipt->url);
            // Read only after both waits, so edits made while the picture was being copied are
            // kept.
            GraphicDesign next = session->design();
            // A new picture goes to the end of the layer list and becomes the selection. A
            // replacement changes only the asset, so the layer keeps its ID, placement and
            // position in the list.
            if (!replacing) {
                GraphicLayer layer;
                layer.kind = GraphicLayerKind::image;
                layer.asset = asset;
                layer.layout = newImagePlacement;
                next.layers.append(layer);
                session->write(next);
                session->m_selected = layer.id;
            } else {
                const auto found = std::find_if(next.layers.begin(), next.layers.end(),
                                                [&](const GraphicLayer& layer) { return layer.id == *replacing; });
                if (found == next.layers.end())
                    throw CancellationError(); // removed while the picture was staged
                found->asset = asset;
                session->write(next);
            }
            session->m_message = QStringLiteral("Imported ") + lastPathComponent(receipt->url) + QLatin1Char('.');
            session->m_isError = false;
            receipt.reset(); // the design refers to it now
        } catch (const CancellationError&) {
        } catch (const UserFacingError& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        // Cleanup waits until after the try block because C++ does not allow co_await inside a
        // catch handler.
        if (receipt) {
            QCoro::Task<bool> discarding = receipt->discard();
            co_await std::move(discarding);
        }
        if (session) {
            // Lowered before finishImport() emits changed(), so listeners already see the new
            // count.
            --session->m_activeImports;
            session->finishImport(id, failure);
        }
        // Ownership is given up last, since the lines above still use the session.
        keep.reset();
    }
};

void GraphicEditorSession::addImage(const std::optional<QUuid>& replacing)
{
    if (m_importing || m_exporting || !m_services.importDialogs)
        return;
    const MediaImportPreferences preferences = MediaImportPreferences::load(UserDefaults::standard());
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Choose a local image");
    request.types = {MediaContentType::png, MediaContentType::jpeg, MediaContentType::heic, MediaContentType::tiff,
                     MediaContentType::webp};
    request.multiple = false;
    request.fromAirDrop = false;
    request.storageSummary = preferences.summary();
    const QList<QUrl> files = MediaImportPanel::choose(
        request, m_services.dialogParent ? m_services.dialogParent() : nullptr, *m_services.importDialogs);
    if (files.isEmpty())
        return;
    const QUrl file = files.constFirst();
    // The new ID must be in place before the run starts, because the run's progress and result are
    // matched against it.
    m_importID = QUuid::createUuid();
    if (m_importStop)
        m_importStop->request_stop();
    // A stop source that has been asked to stop cannot be rearmed, so each import gets a new one.
    m_importStop.emplace();
    m_importing = true;
    m_message.reset();
    m_importPhase = QStringLiteral("Checking ") + lastPathComponent(file) + QStringLiteral("\u2026");
    emit changed();
    // The locked pointer gives the run a share in owning the session, which keeps the raw pointer
    // in its progress callback valid while the file is copied.
    GraphicImageImportRun::run(weak_from_this().lock(), this, m_importID, file, preferences, replacing,
                               m_importStop->get_token());
}

// Changing the ID first makes the running import stale at once: its late labels, result or failure
// no longer match. The coroutine itself goes on until its next check, then discards whatever it
// staged.
void GraphicEditorSession::cancelImport()
{
    m_importID = QUuid::createUuid();
    // Taken before the fields are cleared, so changed() is emitted only if there was something to
    // cancel.
    const bool wasBusy = m_importing || m_importStop;
    if (m_importStop) {
        m_importStop->request_stop();
        m_importStop.reset();
    }
    m_importing = false;
    if (wasBusy)
        emit changed();
}

void GraphicEditorSession::cancelImportFromRow()
{
    cancelImport();
    m_message = QStringLiteral("Import canceled. The original image is unchanged.");
    m_isError = false;
    emit changed();
}

// Labels are queued from the copying thread and can arrive after a cancel or a newer import, hence
// the ID test. Repeating the current label emits nothing.
void GraphicEditorSession::showImportPhase(const QUuid& id, const QString& phase)
{
    if (!m_editorActive || !isCurrentImport(id) || !m_importing || m_importPhase == phase)
        return;
    m_importPhase = phase;
    emit changed();
}

// A stale run may end while a newer one is copying, so only the current ID may show a failure or
// clear the busy state and stop source. changed() is emitted either way, because the count of
// active runs has fallen.
void GraphicEditorSession::finishImport(const QUuid& id, const std::optional<QString>& failure)
{
    if (failure && m_editorActive && isCurrentImport(id)) {
        m_message = *failure;
        m_isError = true;
    }
    if (isCurrentImport(id)) {
        m_importing = false;
        m_importStop.reset();
    }
    emit changed();
}

void GraphicEditorSession::importFont()
{
    if (!m_services.fileDialogs)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Choose a font you can use");
    request.nameFilters = {QStringLiteral("Fonts (*.otf *.ttf *.OTF *.TTF)")};
    request.multipleSelection = false;
    const QList<QUrl> chosen =
        m_services.fileDialogs->openFiles(m_services.dialogParent ? m_services.dialogParent() : nullptr, request);
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    // Declared outside the try block so that it outlives it; a reported failure returns before the
    // design is touched.
    GraphicAsset asset;
    try {
        const QUrl copy = m_services.importFontFile(chosen.constFirst());
        asset = GraphicAsset::make(copy);
    } catch (const UserFacingError& error) {
        fail(error.message());
        return;
    }
    // The font is registered before the design that lists it is written. An asset that does not
    // resolve skips registration but is still remembered in the design.
    if (const std::optional<QUrl> file = asset.resolve())
        m_services.registerFont(*file);
    GraphicDesign next = design();
    next.rememberImportedFont(asset);
    write(next);
    m_message = QStringLiteral("Font copied to your local library and saved with the project. Enable Imported in "
                               "Editor settings to browse imported fonts.");
    m_isError = false;
    emit changed();
}

// Links an input field to one layout value of the selected layer, scaled for display. With a
// multiplier of 100, a stored 0.65 reads as 65 and entering 50 stores 0.5. The multiplier must not
// be zero, and the binding must not outlive the session it captures. Only the placement for the
// current format is written.
EditorBinding<double> GraphicEditorSession::layoutBinding(double GraphicLayout::*field, double multiplier)
{
    return {[this, field, multiplier] {
                const std::optional<GraphicLayer> layer = selectedLayer();
                return layer ? layer->placement(design().format).*field * multiplier : 0.0;
            },
            [this, field, multiplier](const double& value) {
                if (!std::isfinite(value))
                    return;
                const GraphicFormat format = design().format;
                setLayer([&](GraphicLayer& layer) {
                    GraphicLayout placement = layer.placement(format);
                    placement.*field = value / multiplier;
                    layer.setPlacement(placement, format);
                });
            }};
}

// Runs the update on a copy of the selected layer and writes the design once. Without a selection,
// or if its layer is gone, nothing is written. The update is called before this returns, so
// callers may capture locals by reference.
void GraphicEditorSession::setLayer(const std::function<void(GraphicLayer&)>& update)
{
    if (!m_selected)
        return;
    GraphicDesign next = design();
    for (GraphicLayer& layer : next.layers) {
        if (layer.id == *m_selected) {
            update(layer);
            write(next);
            return;
        }
    }
}

void GraphicEditorSession::commitNumber(const EditorBinding<double>& binding, double value, double lowest,
                                        double highest)
{
    // NaN would pass through min and max and come out as the lowest value, and infinity as the
    // highest, so both are refused. Finite input is clamped: 130 in a range of 0 to 100 commits
    // 100.
    if (!std::isfinite(value))
        return;
    binding.setValue(std::max(lowest, std::min(value, highest)));
}

void GraphicEditorSession::setBackground(const GraphicColor& color)
{
    GraphicDesign next = design();
    next.background = color;
    write(next);
}

void GraphicEditorSession::useLayoutForEverySize()
{
    const GraphicFormat format = design().format;
    setLayer([format](GraphicLayer& layer) {
        // The current placement must be read before the per-format layouts are cleared, since it
        // may come from one of them.
        layer.layout = layer.placement(format);
        layer.layouts.clear();
    });
}

// Swaps the selected layer with the one that many places away; a negative step goes toward the
// back. In a list of three, index 2 with step 1 gives target 3, which is out of range, so nothing
// is written.
void GraphicEditorSession::reorder(int step)
{
    if (!m_selected)
        return;
    GraphicDesign next = design();
    const auto found = std::find_if(next.layers.cbegin(), next.layers.cend(),
                                    [&](const GraphicLayer& layer) { return layer.id == *m_selected; });
    if (found == next.layers.cend())
        return;
    const qsizetype index = found - next.layers.cbegin();
    const qsizetype target = index + step;
    if (target < 0 || target >= next.layers.size())
        return;
    next.layers.swapItemsAt(index, target);
    write(next);
}

// The start of the list is the back, so the first layer cannot go further; without a selection the
// answer is false.
bool GraphicEditorSession::canMoveBack() const
{
    const QList<GraphicLayer> layers = design().layers;
    return m_selected && !layers.isEmpty() && layers.constFirst().id != *m_selected;
}

// The end of the list is the front, so a newly imported picture, which is appended, starts where
// it cannot move forward.
bool GraphicEditorSession::canMoveFront() const
{
    const QList<GraphicLayer> layers = design().layers;
    return m_selected && !layers.isEmpty() && layers.constLast().id != *m_selected;
}

// Works on the given ID rather than the selection, so a layer can be hidden or shown without
// selecting it.
void GraphicEditorSession::toggleVisible(const QUuid& id)
{
    GraphicDesign next = design();
    for (GraphicLayer& layer : next.layers) {
        if (layer.id == id) {
            layer.visible = !layer.visible;
            write(next);
            return;
        }
    }
}

void GraphicEditorSession::removeSelected()
{
    GraphicDesign next = design();
    if (m_selected)
        next.layers.removeIf([&](const GraphicLayer& layer) { return layer.id == *m_selected; });
    write(next);
    // The removed ID no longer matches a layer, so the selection is cleared with it.
    select(std::nullopt);
}

bool GraphicEditorSession::fontUnavailable() const
{
    const std::optional<GraphicLayer> layer = selectedLayer();
    return layer && layer->kind == GraphicLayerKind::text && !m_services.fontAvailable(layer->fontName);
}

bool GraphicEditorSession::sourceMissing() const
{
    const std::optional<GraphicLayer> layer = selectedLayer();
    if (!layer || layer->kind != GraphicLayerKind::image)
        return false;
    // An image layer with no asset counts as missing, just like one whose asset does not resolve.
    return !layer->asset || !layer->asset->resolve(m_services.resources());
}

QString GraphicEditorSession::positionHeading() const
{
    return QStringLiteral("Position for ") + shortName(design().format);
}

QString GraphicEditorSession::shortName(GraphicFormat format)
{
    switch (format) {
    case GraphicFormat::square: return QStringLiteral("1:1");
    case GraphicFormat::vertical: return QStringLiteral("9:16");
    case GraphicFormat::horizontal: return QStringLiteral("16:9");
    case GraphicFormat::portrait: return QStringLiteral("4:5");
    case GraphicFormat::classic: return QStringLiteral("4:3");
    case GraphicFormat::albumArt: return QStringLiteral("Album art");
    }
    // Reached only by a value outside the listed formats, which gets an empty name.
    return {};
}
