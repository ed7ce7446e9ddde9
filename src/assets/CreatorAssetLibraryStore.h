#pragma once

#include "assets/CreatorAssetCatalog.h"
#include "assets/CreatorLibraryAsset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

// The overlay library of the whole process: loads the catalog, imports files and folders in the
// background, removes entries and saves every change. A catalog it could not load makes it
// refuse every change, so that file is never overwritten. Used on the GUI thread only.
class CreatorAssetLibraryStore : public QObject {
    Q_OBJECT

public:
    explicit CreatorAssetLibraryStore(const QUrl& url = CreatorAssetCatalog::defaultURL(), QObject* parent = nullptr);

    // The one store of the application, made on first use.
    static CreatorAssetLibraryStore& shared();

    const QList<CreatorLibraryAsset>& assets() const { return m_assets; }
    bool importing() const { return m_importing; }
    bool loadFailed() const { return m_loadFailed; }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);
    const CreatorAssetCatalog& catalog() const { return m_catalog; }

    // Reads the catalog again; a failure keeps the list and sets loadFailed.
    void reload();
    // Starts importing the chosen files and folders and returns at once. Ignored while an import
    // runs, after a failed load and for an empty list.
    void importFiles(const QList<QUrl>& urls);
    // Stops the running import; nothing of it is kept.
    void cancelImport();
    // Drops the entry from the library; the file itself is never touched.
    void remove(const QUuid& id);

signals:
    void assetsChanged();
    void importingChanged();
    void loadFailedChanged();
    void messageChanged();

private:
    static QCoro::Task<> runImport(QPointer<CreatorAssetLibraryStore> store, QList<QUrl> urls,
                                   QList<CreatorLibraryAsset> snapshot, std::stop_source stop);

    void setAssets(const QList<CreatorLibraryAsset>& assets);
    void setImporting(bool importing);
    void setLoadFailed(bool failed);

    QList<CreatorLibraryAsset> m_assets;
    bool m_importing = false;
    bool m_loadFailed = false;
    std::optional<QString> m_message;
    CreatorAssetCatalog m_catalog;
    std::optional<std::stop_source> m_task; // the running import's stop switch
};
