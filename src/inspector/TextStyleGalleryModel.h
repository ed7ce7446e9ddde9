#pragma once

#include "inspector/TextStyleGalleryRenderer.h"
#include "model/VideoProjectStyle.h"

#include <QAbstractListModel>

#include <optional>

// The cells of the text style gallery: the ten starters in order, which one is in force (by name,
// case-sensitive), their previews once all are rendered, and each cell's texts.
class TextStyleGalleryModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SelectedRole = Qt::UserRole + 1, // bool
        PreviewRole,                     // QImage, null while the text stands in
        FontNameRole,                    // the style's font name
    };

    explicit TextStyleGalleryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the name; tool tip: the help; accessible text: the label.
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<VideoProjectStyle>& styles() const { return m_styles; }
    std::optional<QString> selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& name);
    const TextStyleGalleryRenderer::Images& images() const { return m_images; }
    // Adopts the whole map in one assignment.
    void setImages(TextStyleGalleryRenderer::Images images);

    // "Turn off <name> text style" or "Apply <name> text style".
    static QString accessibilityLabel(const QString& name, bool selected);
    static QString help(bool selected);

private:
    QList<VideoProjectStyle> m_styles;
    std::optional<QString> m_selected;
    TextStyleGalleryRenderer::Images m_images;
};
