/*
 * Holds the grid's cards and loads their thumbnails on demand. Painting calls requestThumbnail(),
 * which records an entry by asset id and starts a coroutine, and finish() puts the result on the
 * card and signals its row. m_cards holds what is shown, while m_thumbnails holds the load state
 * and the scaled pixmap. An entry marks its asset as already asked for, so erasing the entry is
 * what allows a new load. setAssets() and cancelHidden() erase entries and cancel loads still
 * running.
 */
#include "assets/ui/CreatorAssetGridModel.h"

#include "assets/CreatorAssetLibraryPanelState.h"

#include <QPainter>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorotask.h>

namespace {

// Asset, request and callback are taken by value because the coroutine can outlive the call that
// started it, and references could dangle after the first suspension.
QCoro::Task<> loadThumbnail(QPointer<CreatorAssetGridModel> model, CreatorLibraryAsset asset,
                            std::shared_ptr<CreatorAssetThumbnails::Request> request,
                            std::function<void(const CreatorAssetThumbnails::Result&)> done)
{
    auto pending = CreatorAssetThumbnails::load(asset, request);
    const CreatorAssetThumbnails::Result result = co_await std::move(pending);
    // The callback uses the model directly, so it may run only while the model still exists. A
    // load canceled during the wait is dropped too.
    if (model && !request->canceled())
        done(result);
}

} // namespace

CreatorAssetGridModel::CreatorAssetGridModel(QObject* parent) : QAbstractListModel(parent) {}

int CreatorAssetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CreatorAssetGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card& card = m_cards[index.row()];
    switch (role) {
    case Qt::DisplayRole: return card.asset.name;
    case Qt::AccessibleTextRole: return QStringLiteral("Select ") + card.asset.name;
    case Qt::ToolTipRole: return card.asset.name;
    default: return {};
    }
}

void CreatorAssetGridModel::setAssets(const QList<CreatorLibraryAsset>& assets)
{
    bool same = assets.size() == m_cards.size();
    for (qsizetype i = 0; same && i < assets.size(); ++i)
        same = assets[i] == m_cards[i].asset;
    // An equal list in the same order skips the reset, which would make attached views drop their
    // state.
    if (same)
        return;

    QHash<QUuid, Card> previous;
    for (const Card& card : std::as_const(m_cards))
        previous.insert(card.asset.id, card);
    QList<Card> cards;
    QSet<QUuid> kept; // cards that carry their thumbnail over
    for (const CreatorLibraryAsset& asset : assets) {
        Card card;
        // The whole asset must match, not just its id. An entry whose path or bookmark changed
        // starts as a new card and loads its thumbnail again.
        if (const auto found = previous.constFind(asset.id); found != previous.cend() && found->asset == asset) {
            card = *found;
            kept.insert(asset.id);
        }
        card.asset = asset;
        card.kindLabel = CreatorAssetLibraryPanelState::kindLabel(asset);
        // Set afresh even on a carried-over card, so a selection made before its asset was listed
        // takes effect now.
        card.selected = m_selectedID == asset.id;
        cards.append(card);
    }
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // A finished entry has already released its request, so only loads still running are
        // canceled.
        if (it->request)
            it->request->cancel();
        it = m_thumbnails.erase(it);
    }
    // Old entries are gone before the reset is announced, so a view that paints in response can
    // request new thumbnails at once.
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

void CreatorAssetGridModel::setSelectedID(const std::optional<QUuid>& id)
{
    if (id == m_selectedID)
        return;
    const int before = m_selectedID ? row(*m_selectedID) : -1;
    // An id that is not in the list is still remembered; no row changes until setAssets() brings
    // its asset.
    m_selectedID = id;
    const int after = id ? row(*id) : -1;
    for (const int changed : {before, after}) {
        if (changed < 0)
            continue;
        m_cards[changed].selected = m_cards[changed].asset.id == id;
        emitRow(changed);
    }
}

int CreatorAssetGridModel::row(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].asset.id == id)
            return int(i);
    }
    return -1;
}

void CreatorAssetGridModel::requestThumbnail(int row)
{
    if (row < 0 || row >= m_cards.size())
        return;
    const CreatorLibraryAsset& asset = m_cards[row].asset;
    // Finished entries count as well, so a load that ended without a picture is not repeated on
    // each paint.
    if (m_thumbnails.contains(asset.id))
        return;
    auto request = std::make_shared<CreatorAssetThumbnails::Request>();
    // The entry must exist before the load starts, since finish() discards a result that has no
    // entry.
    m_thumbnails.insert(asset.id, Thumbnail{request, false, {}});
    ++m_loadsStarted;
    // Copied because the asset reference points into m_cards, which may be replaced before the
    // result arrives.
    const QUuid id = asset.id;
    loadThumbnail(this, asset, request, [this, id, request](const CreatorAssetThumbnails::Result& result) {
        finish(id, request, result);
    });
}

void CreatorAssetGridModel::cancelHidden(const std::function<bool(int row)>& visible)
{
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();) {
        // Finished thumbnails are kept when scrolled away. An unfinished one is dropped entirely,
        // so painting the card again starts a new load.
        if (!it->finished && !visible(row(it.key()))) {
            it->request->cancel();
            it = m_thumbnails.erase(it);
        } else {
            ++it;
        }
    }
}

int CreatorAssetGridModel::loadsWaiting() const
{
    int waiting = 0;
    for (const Thumbnail& thumbnail : m_thumbnails)
        waiting += thumbnail.finished ? 0 : 1;
    return waiting;
}

QPixmap CreatorAssetGridModel::scaledThumbnail(int row, QSize size, qreal pixelRatio) const
{
    if (row < 0 || row >= m_cards.size() || !m_cards[row].thumbnail)
        return {};
    const auto found = m_thumbnails.constFind(m_cards[row].asset.id);
    if (found == m_thumbnails.cend())
        return {};
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    const QImage& image = *m_cards[row].thumbnail;
    // Fits the image into device pixels: an area of 136 by 92 at ratio 2 is 272 by 184, and a 1920
    // by 1080 image becomes 272 by 153.
    const QSize fitted = image.size().scaled(pixels, Qt::KeepAspectRatio);
    // One scaled pixmap is kept per asset, so the smooth scaling is repeated only when the fitted
    // size changes.
    if (found->scaled.isNull() || found->scaled.size() != fitted) {
        found->scaled = QPixmap::fromImage(image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        found->scaled.setDevicePixelRatio(pixelRatio);
    }
    return found->scaled;
}

void CreatorAssetGridModel::finish(const QUuid& id, const std::shared_ptr<CreatorAssetThumbnails::Request>& request,
                                   const CreatorAssetThumbnails::Result& result)
{
    const auto found = m_thumbnails.find(id);
    // After a cancel and a new request the same id has another request object, so a late result of
    // the old load is ignored. The callback keeps its request alive, so the address can't be
    // reused and match by accident.
    if (found == m_thumbnails.end() || found->request != request)
        return;
    found->finished = true;
    found->request.reset();
    const int at = row(id);
    if (at < 0)
        return;
    m_cards[at].thumbnail = result.image;
    // This flag makes the card show the unavailable symbol and text in place of its kind.
    m_cards[at].unavailable = result.missing;
    emitRow(at);
}

void CreatorAssetGridModel::emitRow(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}
