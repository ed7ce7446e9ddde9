#pragma once

#include "inspector/TextStyleGalleryRenderer.h"
#include "model/VideoProjectStyle.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <optional>
#include <stop_token>

class TextStyleGalleryModel;

// The grid of the ten starter text styles: cells at least 135 wide, each its preview (or the
// name in the style's font until every preview is ready) over the name. A click hands the style
// to `choose`. The previews render once the gallery is first shown; destroying it stops them.
class CreatorTextStyleGallery final : public QListView {
    Q_OBJECT
public:
    using Renderer = std::function<QCoro::Task<std::optional<TextStyleGalleryRenderer::Images>>(std::stop_token)>;

    static constexpr int minimumCellWidth = 135;
    static constexpr int previewHeight = 62;

    CreatorTextStyleGallery(std::optional<QString> selected, std::function<void(const VideoProjectStyle&)> choose,
                            QWidget* parent = nullptr);
    ~CreatorTextStyleGallery() override;

    TextStyleGalleryModel* styles() const { return m_model; }
    void setSelected(const std::optional<QString>& name);
    // Before the first showing; the starters' renderer by default.
    void setRenderer(Renderer renderer) { m_renderer = std::move(renderer); }
    bool rendering() const { return m_rendering; }
    // The cell rectangle of a style, in viewport coordinates.
    QRect cellRect(int row) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<void> adoptPreviews(QPointer<CreatorTextStyleGallery> gallery, Renderer renderer,
                                           std::stop_token stop);
    int columns(int width) const;
    int cellHeight() const;
    void placeCells();

    TextStyleGalleryModel* m_model;
    std::function<void(const VideoProjectStyle&)> m_choose;
    Renderer m_renderer;
    std::stop_source m_stop;
    bool m_started = false;
    bool m_rendering = false;
};
