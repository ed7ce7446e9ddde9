/*
 * Builds the drag of a preview group and the card shown under the pointer. The destinations travel
 * as text, while the picture is painted from the group's aspect and destination names. Painting
 * measures both fonts first, because the card has a fixed width and a height that follows from the
 * text. Neither function keeps state between calls.
 */
#include "viewer/ui/PreviewDragCard.h"

#include "viewer/PreviewDragPayload.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace PreviewDragCard {

QPixmap paint(const VideoPreviewGroup& group, qreal devicePixelRatio)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    const QFont headline = AppStyle::font(AppStyle::TextStyle::headline);
    const QFont caption = AppStyle::font(AppStyle::TextStyle::caption);
    const QFontMetrics headlineMetrics(headline);
    const QFontMetrics captionMetrics(caption);

    QStringList names;
    for (const VideoDestination destination : group.destinations)
        names.append(displayName(destination));
    // Text width between the paddings: 190 - 2 * 14 = 162.
    const int inner = width - 2 * padding;
    const int iconSize = headlineMetrics.height();
    const QString aspect = rawValue(group.settings.aspect);
    const QString line = captionMetrics.elidedText(names.join(QStringLiteral(", ")), Qt::ElideRight, inner);
    // With line heights of 16 and 13 this gives 28 + 16 + 8 + 13 = 65.
    const int height = 2 * padding + headlineMetrics.height() + spacing + captionMetrics.height();

    // Allocated in device pixels, so a ratio of 2 makes it 380 wide; once the ratio is set, the
    // painter works in the logical 190.
    QPixmap pixmap(QSize(width, height) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // A pen is centred on its path, so insetting by half the outline keeps the whole stroke inside
    // the pixmap.
    const QRectF card = QRectF(0, 0, width, height).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    painter.setPen(QPen(colors.accent, outline));
    painter.setBrush(colors.window);
    painter.drawRoundedRect(card, radius, radius);

    painter.setFont(headline);
    painter.setPen(colors.text);
    const QRect headlineRect(padding, padding, inner, headlineMetrics.height());
    // Room for the symbol and its gap of 4 is held back, so a long aspect is cut short before it
    // can push the symbol out of the card.
    const QString headlineText = headlineMetrics.elidedText(aspect, Qt::ElideRight, inner - iconSize - 4);
    painter.drawText(headlineRect, Qt::AlignLeft | Qt::AlignVCenter, headlineText);
    const int iconX = padding + headlineMetrics.horizontalAdvance(headlineText) + 4;
    SymbolIcons::icon(QStringLiteral("aspectratio"), iconSize, colors.text)
        .paint(&painter, QRect(iconX, padding, iconSize, iconSize));

    painter.setFont(caption);
    painter.setPen(colors.secondaryText);
    painter.drawText(QRect(padding, headlineRect.bottom() + 1 + spacing, inner, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
    return pixmap;
}

QDrag* makeDrag(QObject* source, const VideoPreviewGroup& group, qreal devicePixelRatio)
{
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setText(PreviewDragPayload::encode(group.destinations));
    drag->setMimeData(data);
    const QPixmap card = paint(group, devicePixelRatio);
    drag->setPixmap(card);
    // The card's size is in device pixels but the hot spot is logical: at ratio 2, 380 / 4 = 95,
    // the middle of the 190.
    drag->setHotSpot(QPoint(card.width(), card.height()) / (2 * devicePixelRatio));
    return drag;
}

} // namespace PreviewDragCard
