#pragma once

#include "assets/CreatorAssetKind.h"
#include "assets/CreatorLibraryAsset.h"

#include "base/FileDialogs.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class CreatorAssetLibraryStore;
class DesktopServices;
class QWidget;

// What the overlay library panel shows and does, without a display: its own view state (search,
// filter, selection, help, drop highlight) over the shared library store, the listing, adding to
// the edit, revealing files, the file panels and drops.
class CreatorAssetLibraryPanelState final : public QObject {
    Q_OBJECT
public:
    using OnAdd = std::function<void(const QUrl& url, CreatorAssetKind kind)>;

    // A drop reads at most this many files.
    static constexpr qsizetype dropLimit = 500;
    // Grid columns: as many as fit at the least width, each between these widths, with gaps.
    static constexpr double minimumColumnWidth = 150;
    static constexpr double maximumColumnWidth = 210;
    static constexpr double columnGap = 10;

    CreatorAssetLibraryPanelState(CreatorAssetLibraryStore& store, OnAdd onAdd, std::shared_ptr<DesktopServices> desktop,
                                  QObject* parent = nullptr);

    CreatorAssetLibraryStore& store() const { return *m_store; }

    const QString& search() const { return m_search; }
    void setSearch(const QString& search);
    // "all", or the raw value of a kind.
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid>& id);
    bool showingHelp() const { return m_showingHelp; }
    void toggleHelp();
    // A drag carrying files hovers over the asset area.
    bool targeted() const { return m_targeted; }
    void setTargeted(bool targeted);

    // The selected asset while the store still holds it.
    std::optional<CreatorLibraryAsset> selected() const;
    // The assets the grid shows: filter, then search on the name, sorted by name.
    QList<CreatorLibraryAsset> filtered() const;
    // Assets in the whole library.
    qsizetype count() const;

    // "Add files…" and "Add folder…", and drops.
    bool addingEnabled() const;
    // The remove buttons and the action row's "Add to edit".
    bool editingEnabled() const;

    struct EmptyText {
        QString headline;
        QString detail;
        bool operator==(const EmptyText&) const = default;
    };
    // What the asset area shows when the grid is empty.
    EmptyText emptyText() const;

    // Hands the asset's file to the edit, or says why it cannot. `onAdd` may end this object.
    void add(const CreatorLibraryAsset& asset);
    // Shows the asset's file in the file manager, or says why it cannot.
    void reveal(const CreatorLibraryAsset& asset);
    // The action row's remove button: the asset leaves the library and the selection is cleared.
    void removeSelected();
    // The context menu's remove: the selection stays as it is.
    void remove(const CreatorLibraryAsset& asset);

    // What the open panel for files or for a folder shows.
    static FileDialogRequest chooserRequest(bool folder);
    // Runs the open panel and imports what was chosen.
    void chooseFiles(bool folder, FileDialogs& dialogs, QWidget* parent);

    // Whether a drag carrying these locations offers files.
    static bool carriesFiles(const QList<QUrl>& urls);
    // The local files among the dropped locations, at most `dropLimit` of them, go to the store.
    // False (nothing changes) while importing, after a failed load or without a local file.
    bool acceptDrop(const QList<QUrl>& urls);

    // The width of each grid column inside the available width.
    static double columnWidth(double available);
    // The card's kind line: "Video overlay", "Image" or, for a GIF, "Image · first frame".
    static QString kindLabel(const CreatorLibraryAsset& asset);

    static QString unavailableMessage(const QString& name);
    static QString revealUnavailableMessage(const QString& name);

signals:
    // The view state changed.
    void changed();
    // The assets that filtered() gives may have changed.
    void listingChanged();
    // The selection changed.
    void selectionChanged();

private:
    CreatorAssetLibraryStore* m_store;
    OnAdd m_onAdd;
    std::shared_ptr<DesktopServices> m_desktop;
    QString m_search;
    QString m_filter = QStringLiteral("all");
    std::optional<QUuid> m_selectedID;
    bool m_showingHelp = false;
    bool m_targeted = false;
};
