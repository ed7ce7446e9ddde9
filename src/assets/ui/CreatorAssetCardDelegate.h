#pragma once

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QUuid>

class CreatorAssetGridModel;

// Paints one overlay asset as a card: the thumbnail area (picture, kind symbol or the unavailable
// drive), the name on at most two lines and the kind line, on a rounded background that shows the
// selection. Painting a card asks the model for its thumbnail.
class CreatorAssetCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int inset = 7;
    static constexpr int rowSpacing = 5;
    static constexpr int thumbnailHeight = 92;
    static constexpr int cornerRadius = 8;

    CreatorAssetCardDelegate(CreatorAssetGridModel& model, QObject* parent = nullptr);

    // The width cards take; set by the grid from its column width.
    void setCardWidth(int width);
    int cardWidth() const { return m_cardWidth; }
    int cardHeight() const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The name's lines as drawn at the card's width: at most two, the second elided.
    QStringList nameLines(const QString& name) const;
    // The card's rectangle inside the grid cell.
    QRect cardRect(const QRect& cell) const;

private:
    CreatorAssetGridModel* m_model;
    QFont m_nameFont;
    QFont m_kindFont;
    int m_cardWidth = 150;
    mutable QHash<QString, QStringList> m_nameLines; // by name, at the current width
};
