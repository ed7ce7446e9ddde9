/*
 * Lays out text styles as a grid of painted cells and fills in their preview images once these
 * have been rendered. The model holds the styles, the images and the selected name, and the
 * delegate paints from its roles, so a cell without an image shows the style name in its own font.
 * Cell height comes from the delegate's size hint and feeds both the grid size and the height the
 * widget asks for, so these must agree. Rendering starts at the first show event and runs as a
 * coroutine that may outlive the widget.
 */
#include "inspector/ui/CreatorTextStyleGallery.h"

#include "inspector/TextStyleGalleryModel.h"
#include "inspector/ui/GalleryGrid.h"

#include "platform/text/FontRegistry.h"
#include "ui/AppStyle.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

constexpr int margin = 5;
constexpr int gap = 4;
constexpr int rowSpacing = 8;

// Draws one cell: the rounded backdrop and outline, the preview or the name in its own font,
// then the name in the caption font.
class StyleCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppStyle::Colors& colors = AppStyle::colors();
        const bool selected = index.data(TextStyleGalleryModel::SelectedRole).toBool();
        // The inset leaves room for the outline: a selected cell's pen is 2 wide and centred on
        // the path, so 1 falls outside it. The 1 above and 1 below are the 2 that sizeHint() adds.
        const QRectF cell = QRectF(option.rect).adjusted(2, 1, -2, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(cell, 6, 6);
        painter->fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.09));
        QColor outline = colors.text;
        if (selected) {
            outline = colors.accent;
        } else {
            outline.setAlphaF(0.15);
        }
        painter->setPen(QPen(outline, selected ? 2 : 1));
        painter->drawPath(shape);

        const QRectF inner = cell.adjusted(margin, margin, -margin, -margin);
        const QRectF preview(inner.left(), inner.top(), inner.width(), CreatorTextStyleGallery::previewHeight);
        const QImage image = index.data(TextStyleGalleryModel::PreviewRole).value<QImage>();
        const QString name = index.data(Qt::DisplayRole).toString();
        if (!image.isNull()) {
            // Fits the whole image without distortion. In a cell 135 wide the preview area is 121
            // by 62, so a 270 by 124 image is drawn at about 121 by 56, centred.
            QSizeF size = QSizeF(image.size()).scaled(preview.size(), Qt::KeepAspectRatio);
            const QRectF target(preview.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, image);
        } else {
            painter->setFont(fallbackFont(index.data(TextStyleGalleryModel::FontNameRole).toString()));
            painter->setPen(colors.text);
            painter->drawText(preview, Qt::AlignCenter | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(name, Qt::ElideRight, int(preview.width())));
        }
        const QFont caption = AppStyle::font(AppStyle::TextStyle::caption);
        painter->setFont(caption);
        painter->setPen(colors.text);
        const QRectF label(inner.left(), preview.bottom() + gap, inner.width(), QFontMetricsF(caption).height());
        painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                          QFontMetrics(caption).elidedText(name, Qt::ElideRight, int(label.width())));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const int caption = QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height();
        // The height must match what paint() uses: 2 + 10 + 62 + 4 = 78, plus the caption's line
        // height. A change to the painted layout has to be made here too, or the caption is cut
        // off.
        return {CreatorTextStyleGallery::minimumCellWidth,
                2 + 2 * margin + CreatorTextStyleGallery::previewHeight + gap + caption};
    }

private:
    // The style's own face at 20 points, made once per name.
    QFont fallbackFont(const QString& name) const
    {
        // Painting is const and runs often, hence the mutable cache kept for the delegate's
        // lifetime.
        auto found = m_fonts.constFind(name);
        if (found != m_fonts.cend())
            return *found;
        // A name the registry can't supply gets the default font, which is cached under that name
        // as well.
        QFont font = FontRegistry::shared().font(name).value_or(QFont());
        font.setPointSizeF(20);
        m_fonts.insert(name, font);
        return font;
    }
    mutable QHash<QString, QFont> m_fonts;
};

} // namespace

// Static with parameters taken by value, so the coroutine frame owns what it needs after a
// suspension. Using `this` instead would dangle if the gallery were destroyed during rendering.
QCoro::Task<void> CreatorTextStyleGallery::adoptPreviews(QPointer<CreatorTextStyleGallery> gallery, CreatorTextStyleGallery::Renderer renderer,
                                std::stop_token stop)
{
    std::optional<TextStyleGalleryRenderer::Images> images = co_await renderer(stop);
    // The pointer covers a gallery already gone, the token one whose destructor is still running.
    // Without a result the flag below is still cleared and the cells keep their names.
    if (!gallery || stop.stop_requested())
        co_return;
    gallery->m_rendering = false;
    if (images)
        gallery->m_model->setImages(std::move(*images));
}

CreatorTextStyleGallery::CreatorTextStyleGallery(std::optional<QString> selected,
                                                 std::function<void(const VideoProjectStyle&)> choose, QWidget* parent)
    : QListView(parent), m_model(new TextStyleGalleryModel(this)), m_choose(std::move(choose)),
      m_renderer(&TextStyleGalleryRenderer::run)
{
    m_model->setSelected(selected);
    setModel(m_model);
    setItemDelegate(new StyleCellDelegate(this));
    setUpGalleryGrid(*this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A click only reports the style; the selection mark moves through setSelected().
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_choose)
            m_choose(m_model->styles().value(index.row()));
    });
    // Comes after the model and delegate are set, since cellHeight() asks both.
    placeCells();
}

CreatorTextStyleGallery::~CreatorTextStyleGallery()
{
    m_stop.request_stop();
}

void CreatorTextStyleGallery::setSelected(const std::optional<QString>& name)
{
    m_model->setSelected(name);
}

int CreatorTextStyleGallery::columns(int width) const
{
    // 400 gives 2 columns and 405 gives 3; anything narrower than one cell still gives 1, which
    // keeps the divisions by this result valid.
    return std::max(1, width / minimumCellWidth);
}

int CreatorTextStyleGallery::cellHeight() const
{
    // The delegate ignores the index, so this also works for an empty model.
    return itemDelegate()->sizeHint(QStyleOptionViewItem(), m_model->index(0)).height();
}

QRect CreatorTextStyleGallery::cellRect(int row) const
{
    return visualRect(m_model->index(row));
}

int CreatorTextStyleGallery::heightForWidth(int width) const
{
    const int count = m_model->rowCount();
    // Rounds up: ten styles in 3 columns need (10 + 2) / 3 = 4 rows.
    const int rows = (count + columns(width) - 1) / columns(width);
    return rows * (cellHeight() + rowSpacing);
}

QSize CreatorTextStyleGallery::sizeHint() const
{
    const int width = 3 * minimumCellWidth;
    return {width, heightForWidth(width)};
}

void CreatorTextStyleGallery::placeCells()
{
    const int width = std::max(minimumCellWidth, viewport()->width());
    // Adaptive columns: as many as fit, sharing the width; centred by the equal share.
    setGridSize(QSize(width / columns(width), cellHeight() + rowSpacing));
}

void CreatorTextStyleGallery::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeCells();
    const int wanted = heightForWidth(width());
    // Writing just a changed height keeps the layout from being set off again by each resize.
    if (minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

void CreatorTextStyleGallery::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (m_started || !m_renderer)
        return;
    // Both flags are set before the call because the coroutine runs at once up to its first
    // suspension; a renderer that finishes immediately would otherwise have its cleared
    // m_rendering overwritten.
    m_started = true;
    m_rendering = true;
    adoptPreviews(QPointer<CreatorTextStyleGallery>(this), m_renderer, m_stop.get_token());
}
