/*
 * Keeps the asset list in memory in step with the saved catalog: a change is saved first and shown
 * afterwards, so a failed save leaves the list as it was. An import scans on a worker thread, then
 * runImport returns to the event loop to merge, save and publish the result. While m_importing is
 * set, further imports and removals are refused. The private setters and setMessage emit their
 * signal only when the value differs.
 */
#include "CreatorAssetLibraryStore.h"

#include "assets/CreatorAssetScanner.h"

#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>

namespace {

// A thrown failure as one sentence.
QString describe(const std::exception& error)
{
    // A user-facing error brings its own sentence; other exceptions are shown with their what()
    // text.
    if (const auto* facing = dynamic_cast<const UserFacingError*>(&error))
        return facing->message();
    return QString::fromLocal8Bit(error.what());
}

// Carries the scan's exception out of the worker as plain data. The coroutine rethrows it with its
// original type, which lets it tell a cancellation from a failure.
struct ScanOutcome {
    CreatorAssetScanResult result;
    std::exception_ptr failure;
};

} // namespace

CreatorAssetLibraryStore::CreatorAssetLibraryStore(const QUrl& url, QObject* parent) : QObject(parent), m_catalog(url)
{
    reload();
}

CreatorAssetLibraryStore& CreatorAssetLibraryStore::shared()
{
    // Lives for the rest of the process.
    static auto* const store = new CreatorAssetLibraryStore();
    return *store;
}

void CreatorAssetLibraryStore::setMessage(const std::optional<QString>& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void CreatorAssetLibraryStore::setAssets(const QList<CreatorLibraryAsset>& assets)
{
    if (m_assets == assets)
        return;
    m_assets = assets;
    emit assetsChanged();
}

void CreatorAssetLibraryStore::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    emit importingChanged();
}

void CreatorAssetLibraryStore::setLoadFailed(bool failed)
{
    if (m_loadFailed == failed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

void CreatorAssetLibraryStore::reload()
{
    try {
        const QList<CreatorLibraryAsset> loaded = m_catalog.load();
        setAssets(loaded);
        // Cleared only after load() has succeeded, which allows changes again after an earlier
        // failure.
        setLoadFailed(false);
        setMessage(std::nullopt);
    } catch (const std::exception& error) {
        setLoadFailed(true);
        setMessage(QStringLiteral("The saved overlay library could not be loaded. It has not been overwritten. ")
                   + describe(error));
    }
}

void CreatorAssetLibraryStore::importFiles(const QList<QUrl>& urls)
{
    if (m_importing || m_loadFailed || urls.isEmpty())
        return;
    setImporting(true);
    setMessage(QStringLiteral("Reading selected files…"));
    // Each import needs a new stop source: a stop request cannot be withdrawn, so a used one would
    // cancel the next import at once.
    m_task.emplace();
    // The copy of the stop source shares its state with m_task, so cancelImport reaches the
    // running scan through it.
    runImport(this, urls, m_assets, *m_task);
}

void CreatorAssetLibraryStore::cancelImport()
{
    if (m_task)
        m_task->request_stop();
}

// The parameters are taken by value because they must survive the awaits, long after importFiles
// has returned. The store is a QPointer because it may be destroyed in the meantime, and it has to
// be tested after each await.
QCoro::Task<> CreatorAssetLibraryStore::runImport(QPointer<CreatorAssetLibraryStore> store, QList<QUrl> urls,
                                                  QList<CreatorLibraryAsset> snapshot, std::stop_source stop)
{
    const std::stop_token token = stop.get_token();
    std::optional<QString> message;
    try {
        // The future is made in a statement of its own: g++ 12 destroys a closure that is a
        // temporary of a co_await expression twice.
        const QFuture<ScanOutcome> future = QtConcurrent::run([urls, snapshot, token] {
            ScanOutcome outcome;
            try {
                outcome.result = CreatorAssetScanner::scan(urls, snapshot, {}, token);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
        // The result always reaches the store on a later turn of the event loop, never inside
        // importFiles, even when the scan is done before it is awaited.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        const ScanOutcome outcome = co_await future;
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        // Catches a stop requested after the scan had finished but before anything is saved.
        Cancellation::check(token);
        if (!store)
            co_return;
        // A reload that failed during the scan makes the catalog read-only: keep its message.
        if (!store->m_loadFailed) {
            // A reload during the scan may have replaced the list, so the new assets are added to
            // the current one and not to the snapshot.
            const QList<CreatorLibraryAsset> combined = store->m_assets + outcome.result.assets;
            store->m_catalog.save(combined);
            store->setAssets(combined);
            message = outcome.result.summary();
        }
    } catch (const CancellationError&) {
        message = QStringLiteral("Import canceled. No files were changed.");
    } catch (const std::exception& error) {
        message = QStringLiteral("Could not save the overlay library. ") + describe(error);
    }
    if (!store)
        co_return;
    // No message is set when a reload failed during a scan that itself succeeded, so the text from
    // reload() stays.
    if (message)
        store->setMessage(message);
    // Reset before the flag changes: a listener of importingChanged may start the next import at
    // once, and a later reset would throw away that import's stop source.
    store->m_task.reset();
    store->setImporting(false);
}

void CreatorAssetLibraryStore::remove(const QUuid& id)
{
    if (m_importing || m_loadFailed)
        return;
    QList<CreatorLibraryAsset> kept;
    for (const CreatorLibraryAsset& asset : m_assets) {
        if (asset.id != id)
            kept.append(asset);
    }
    try {
        m_catalog.save(kept);
    } catch (const std::exception& error) {
        setMessage(describe(error));
        return;
    }
    setAssets(kept);
    setMessage(QStringLiteral("Removed from this library. The original file and existing projects are unchanged."));
}
