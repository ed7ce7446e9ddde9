/*
 * Turns the store's assets and the panel's own search, filter and selection into what the panel
 * displays, and turns user actions into calls to the store or the desktop. The listing is not
 * cached: filtered() and selected() read the store's assets at every call, so a listener has to
 * ask again after a signal. An asset whose file cannot be found is reported through the store's
 * message, and a new message comes back here as changed. Imports and removals go to the store,
 * which checks its own state again before it acts.
 */
#include "assets/CreatorAssetLibraryPanelState.h"

#include "assets/CreatorAssetLibraryStore.h"

#include "base/DesktopServices.h"
#include "base/LocaleSearch.h"

#include <QCollator>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

namespace {

// The file patterns of every known type under the prefix ("video/"), in the database's order.
void appendPatterns(QStringList& patterns, const QString& prefix)
{
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (!type.name().startsWith(prefix))
            continue;
        for (const QString& pattern : type.globPatterns()) {
            // One pattern can belong to several types, and the video and image passes fill the
            // same list, so a pattern is added once only.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
}

} // namespace

CreatorAssetLibraryPanelState::CreatorAssetLibraryPanelState(CreatorAssetLibraryStore& store, OnAdd onAdd,
                                                             std::shared_ptr<DesktopServices> desktop, QObject* parent)
    : QObject(parent), m_store(&store), m_onAdd(std::move(onAdd)), m_desktop(std::move(desktop))
{
    // New assets alter both the grid's contents and the view around it, so both signals go out.
    // The store's other signals below do not touch the listing and lead to changed alone.
    connect(m_store, &CreatorAssetLibraryStore::assetsChanged, this, [this] {
        emit listingChanged();
        emit changed();
    });
    for (auto signal : {&CreatorAssetLibraryStore::importingChanged, &CreatorAssetLibraryStore::loadFailedChanged,
                        &CreatorAssetLibraryStore::messageChanged})
        connect(m_store, signal, this, &CreatorAssetLibraryPanelState::changed);
}

void CreatorAssetLibraryPanelState::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit listingChanged();
    emit changed();
}

void CreatorAssetLibraryPanelState::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit listingChanged();
    emit changed();
}

void CreatorAssetLibraryPanelState::setSelectedID(const std::optional<QUuid>& id)
{
    // The id is not compared with the store's assets here; selected() does that at every read.
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectionChanged();
    emit changed();
}

void CreatorAssetLibraryPanelState::toggleHelp()
{
    m_showingHelp = !m_showingHelp;
    emit changed();
}

void CreatorAssetLibraryPanelState::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    emit changed();
}

std::optional<CreatorLibraryAsset> CreatorAssetLibraryPanelState::selected() const
{
    // The id can outlive its asset, because remove() leaves the selection alone. Such a stale id
    // matches nothing in the loop and gives the same answer as no selection.
    if (!m_selectedID)
        return std::nullopt;
    for (const CreatorLibraryAsset& asset : m_store->assets()) {
        if (asset.id == *m_selectedID)
            return asset;
    }
    return std::nullopt;
}

QList<CreatorLibraryAsset> CreatorAssetLibraryPanelState::filtered() const
{
    QList<CreatorLibraryAsset> shown;
    for (const CreatorLibraryAsset& asset : m_store->assets()) {
        // With the filter "video" an image is skipped here. A filter that is neither "all" nor the
        // raw value of a kind matches no asset and gives an empty list.
        if (m_filter != u"all" && m_filter != rawValue(asset.kind))
            continue;
        if (!m_search.isEmpty() && !LocaleSearch::contains(asset.name, m_search))
            continue;
        shown.append(asset);
    }
    // The C locale's collation ignores numeric mode; it sorts as English does instead.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    // Numeric mode compares runs of digits as numbers, so "Grain 2" comes before "Grain 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case compare as equal. The stable sort keeps those in the store's
    // order, so they do not change places from one call to the next.
    std::stable_sort(shown.begin(), shown.end(), [&collator](const CreatorLibraryAsset& a, const CreatorLibraryAsset& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return shown;
}

qsizetype CreatorAssetLibraryPanelState::count() const
{
    return m_store->assets().size();
}

bool CreatorAssetLibraryPanelState::addingEnabled() const
{
    // The same two states make importFiles ignore a request, so a control enabled by this answer
    // does not lead to an import that silently fails to start.
    return !m_store->importing() && !m_store->loadFailed();
}

bool CreatorAssetLibraryPanelState::editingEnabled() const
{
    return !m_store->importing();
}

CreatorAssetLibraryPanelState::EmptyText CreatorAssetLibraryPanelState::emptyText() const
{
    // Looks at the whole library and not at the listing: when assets exist, an empty grid can only
    // come from the search or the filter.
    if (m_store->assets().isEmpty())
        return {QStringLiteral("Keep your favorite overlays here"),
                QStringLiteral("Add film grain, light leaks, images and textures. You can also drop files or a folder here.")};
    return {QStringLiteral("No matching assets"), QStringLiteral("Try another name or asset type.")};
}

QString CreatorAssetLibraryPanelState::unavailableMessage(const QString& name)
{
    return name + QStringLiteral(" is unavailable. Connect its drive, or remove this reference and import the file again.");
}

QString CreatorAssetLibraryPanelState::revealUnavailableMessage(const QString& name)
{
    return QStringLiteral("Connect the drive containing ") + name + QStringLiteral(", then try again.");
}

void CreatorAssetLibraryPanelState::add(const CreatorLibraryAsset& asset)
{
    // Resolved at the moment of use, since the file may have become unreachable after it was
    // imported.
    const std::optional<QUrl> url = asset.resolve();
    if (!url) {
        m_store->setMessage(unavailableMessage(asset.name));
        return;
    }
    // The callback may close the panel and end this object: nothing of it is used afterwards.
    const OnAdd onAdd = m_onAdd;
    const CreatorAssetKind kind = asset.kind;
    // An empty callback is allowed and makes the action do nothing.
    if (onAdd)
        onAdd(*url, kind);
}

void CreatorAssetLibraryPanelState::reveal(const CreatorLibraryAsset& asset)
{
    const std::optional<QUrl> url = asset.resolve();
    if (!url) {
        m_store->setMessage(revealUnavailableMessage(asset.name));
        return;
    }
    // The desktop service is optional; without it the action ends with no message.
    if (m_desktop)
        m_desktop->revealFiles({*url});
}

void CreatorAssetLibraryPanelState::removeSelected()
{
    // selected() returns a copy, so the id passed on below does not depend on the entry that the
    // store is about to drop.
    const std::optional<CreatorLibraryAsset> asset = selected();
    if (!asset || !editingEnabled())
        return;
    m_store->remove(asset->id);
    setSelectedID(std::nullopt);
}

void CreatorAssetLibraryPanelState::remove(const CreatorLibraryAsset& asset)
{
    if (!editingEnabled())
        return;
    m_store->remove(asset.id);
}

FileDialogRequest CreatorAssetLibraryPanelState::chooserRequest(bool folder)
{
    FileDialogRequest request;
    request.acceptLabel = QStringLiteral("Add to library");
    if (folder) {
        request.title = QStringLiteral("Add an overlay folder");
        return request;
    }
    request.title = QStringLiteral("Add overlays and images");
    request.multipleSelection = true;
    QStringList patterns;
    appendPatterns(patterns, QStringLiteral("video/"));
    appendPatterns(patterns, QStringLiteral("image/"));
    // The scan does not import template files, it counts them. Choosing one therefore ends in the
    // summary's sentence about templates and not in a new asset.
    for (const char* extension : {"moti", "moef", "motr", "mogrt"})
        patterns.append(QStringLiteral("*.") + QLatin1String(extension));
    // The patterns stand in the parentheses separated by spaces, as in "Overlays and images (*.mp4
    // *.png *.moti)", which is the form of a Qt name filter.
    request.nameFilters = {QStringLiteral("Overlays and images (%1)").arg(patterns.join(QLatin1Char(' ')))};
    return request;
}

void CreatorAssetLibraryPanelState::chooseFiles(bool folder, FileDialogs& dialogs, QWidget* parent)
{
    if (!addingEnabled())
        return;
    const FileDialogRequest request = chooserRequest(folder);
    QList<QUrl> chosen;
    if (folder) {
        if (const std::optional<QUrl> url = dialogs.openFolder(parent, request))
            chosen.append(*url);
    } else {
        chosen = dialogs.openFiles(parent, request);
    }
    // A dismissed dialog leaves the list empty and starts nothing. The state tested at the top may
    // have changed while the dialog was open; importFiles tests it again.
    if (!chosen.isEmpty())
        m_store->importFiles(chosen);
}

bool CreatorAssetLibraryPanelState::carriesFiles(const QList<QUrl>& urls)
{
    // One local file among the locations is enough to offer the drop; acceptDrop then leaves out
    // the others.
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool CreatorAssetLibraryPanelState::acceptDrop(const QList<QUrl>& urls)
{
    // Tested here as well as in importFiles, because that method returns nothing and the drop's
    // caller needs to learn that no file was taken.
    if (m_store->importing() || m_store->loadFailed())
        return false;
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        files.append(url);
        // Only local files count towards the limit, so web locations in front of them do not use
        // it up.
        if (files.size() == dropLimit)
            break;
    }
    if (files.isEmpty())
        return false;
    m_store->importFiles(files);
    return true;
}

double CreatorAssetLibraryPanelState::columnWidth(double available)
{
    // n columns need n * 150 + (n - 1) * 10, which is n * 160 - 10, so the largest fitting n is
    // floor((available + 10) / 160). A width of 500 gives floor(3.19) = 3. The lower bound of 1
    // keeps the next line from dividing by zero in a narrow panel.
    const double columns = std::max(1.0, std::floor((available + columnGap) / (minimumColumnWidth + columnGap)));
    // Takes the gaps off before sharing out the rest: for 500 and 3 columns, (500 - 20) / 3 = 160.
    const double width = (available - (columns - 1) * columnGap) / columns;
    // A width of 300 holds one column, which is cut from 300 to 210. A width of 100 gives a column
    // of 150, wider than the space available.
    return std::clamp(width, minimumColumnWidth, maximumColumnWidth);
}

QString CreatorAssetLibraryPanelState::kindLabel(const CreatorLibraryAsset& asset)
{
    if (asset.kind == CreatorAssetKind::video)
        return QStringLiteral("Video overlay");
    // The kind does not tell a GIF from other images, so the stored path's ending decides, in any
    // case of letters.
    if (asset.originalPath.toLower().endsWith(QLatin1String(".gif")))
        return QStringLiteral("Image \u00B7 first frame");
    return QStringLiteral("Image");
}
