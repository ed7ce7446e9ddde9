#pragma once

#include "assets/CreatorAssetThumbnails.h"
#include "assets/CreatorLibraryAsset.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The cards of the overlay library grid: the listed assets, the selection and each card's
// thumbnail. A thumbnail is asked for when its card is first painted and kept per asset while the
// asset stays listed; a request still waiting is cancelled once its card has left the view.
class CreatorAssetGridModel final : public QAbstractListModel {
    Q_OBJECT
public:
    struct Card {
        CreatorLibraryAsset asset;
        QString kindLabel;
        bool selected = false;
        // Set once the thumbnail's load has finished.
        std::optional<QImage> thumbnail;
        bool unavailable = false;
    };

    explicit CreatorAssetGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Lists these assets; thumbnails of assets no longer listed are dropped.
    void setAssets(const QList<CreatorLibraryAsset>& assets);
    void setSelectedID(const std::optional<QUuid>& id);

    const Card& card(int row) const { return m_cards[row]; }
    int row(const QUuid& id) const;

    // Starts the card's thumbnail unless it has one or is loading it.
    void requestThumbnail(int row);
    // Cancels the waiting requests of cards that `visible` says are out of view; they are asked
    // again when painted.
    void cancelHidden(const std::function<bool(int row)>& visible);

    // The thumbnail drawn into `size`, scaled once per size.
    QPixmap scaledThumbnail(int row, QSize size, qreal pixelRatio) const;

    // Loads started so far, and loads whose result has not arrived yet.
    int loadsStarted() const { return m_loadsStarted; }
    int loadsWaiting() const;

private:
    struct Thumbnail {
        std::shared_ptr<CreatorAssetThumbnails::Request> request;
        bool finished = false;
        mutable QPixmap scaled;
    };

    void finish(const QUuid& id, const std::shared_ptr<CreatorAssetThumbnails::Request>& request,
                const CreatorAssetThumbnails::Result& result);
    void emitRow(int row);

    QList<Card> m_cards;
    QHash<QUuid, Thumbnail> m_thumbnails;
    std::optional<QUuid> m_selectedID;
    int m_loadsStarted = 0;
};
