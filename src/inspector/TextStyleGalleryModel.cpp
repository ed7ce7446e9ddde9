/*
 * Serves a fixed list of starter styles to a view and joins each row, by style name, with two
 * values that arrive later: the selected name and the map of preview images. The constructor fills
 * the style list and nothing here alters it afterwards, so no rows come or go and both setters
 * only announce new data for existing rows.
 */
#include "inspector/TextStyleGalleryModel.h"

TextStyleGalleryModel::TextStyleGalleryModel(QObject* parent)
    : QAbstractListModel(parent), m_styles(VideoProjectStyle::starters())
{
}

int TextStyleGalleryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children; the whole list hangs under the invalid
    // root index.
    return parent.isValid() ? 0 : int(m_styles.size());
}

QVariant TextStyleGalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_styles.size())
        return {};
    const VideoProjectStyle& style = m_styles[index.row()];
    const bool selected = m_selected == style.name;
    switch (role) {
    case Qt::DisplayRole: return style.name;
    case Qt::ToolTipRole: return help(selected);
    case Qt::AccessibleTextRole: return accessibilityLabel(style.name, selected);
    case SelectedRole: return selected;
    // A style without an entry in the map gives a null image.
    case PreviewRole: return m_images.value(style.name);
    case FontNameRole: return style.font;
    default: return {};
    }
}

void TextStyleGalleryModel::setSelected(const std::optional<QString>& name)
{
    if (m_selected == name)
        return;
    m_selected = name;
    // No role list is given, because the name decides the selected flag, the tool tip and the
    // accessible text, in the cell that loses the selection as well as the one that gains it. An
    // empty list has no first row to announce.
    if (!m_styles.isEmpty())
        emit dataChanged(index(0), index(int(m_styles.size()) - 1));
}

void TextStyleGalleryModel::setImages(TextStyleGalleryRenderer::Images images)
{
    m_images = std::move(images);
    if (!m_styles.isEmpty())
        emit dataChanged(index(0), index(int(m_styles.size()) - 1), {PreviewRole});
}

QString TextStyleGalleryModel::accessibilityLabel(const QString& name, bool selected)
{
    return (selected ? QStringLiteral("Turn off ") : QStringLiteral("Apply ")) + name + QStringLiteral(" text style");
}

QString TextStyleGalleryModel::help(bool selected)
{
    return selected ? QStringLiteral("Click again to restore the appearance underneath")
                    : QStringLiteral("Apply this style; click it again to turn it off");
}
