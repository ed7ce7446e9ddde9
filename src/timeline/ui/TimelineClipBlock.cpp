/*
 * Computes the geometry, hit testing, texts and painting of one timeline block from its fields.
 * While a gesture is under way, the presentation in motion replaces the resting range, and
 * shownRange(), vertical() and copying() are where the other methods learn of it. frame() turns
 * this into a rectangle, from which partAt() finds the part under the pointer and paint() draws.
 * Cursor and help text build on partAt(), so they agree with what a click would hit. layOut()
 * places the content row for the drawing in artwork().
 */
#include "timeline/ui/TimelineClipBlock.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "timeline/TimelineThumbnail.h"
#include "timeline/TimelineTimecode.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double cornerRadius = 6;
constexpr double padding = 10;
constexpr double thumbnailWidth = 70;
constexpr double rowSpacing = 5;
constexpr double rowHeight = 14;
constexpr double linkButtonSize = 14;
constexpr double captionButtonSize = 24;
constexpr double badgeSize = 17;

QFont labelFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QFont durationFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(9);
    return font;
}

QString durationText(const VideoTimelineRange& range)
{
    // 12.34 seconds become "12.3s". The decimal sign is a dot in every locale, unlike in
    // accessibility().
    return QString::asprintf("%.1f", range.duration()) + QLatin1Char('s');
}

// Where the content row puts its pieces inside a block frame.
struct ContentLayout {
    QRectF thumbnail;
    QRectF symbol;
    QRectF label;
    QRectF compactLink; // empty when not shown
    QRectF duration;    // empty when not shown
    QRectF link;        // empty when not shown
};

// Works from left to right: thumbnail, symbol, label, with the duration below. For a block 200
// wide and 60 high at the origin, with no thumbnail or caption button, the text column starts at x
// 10, the label at 23, and the two rows at y 13.5 and 32.5.
ContentLayout layOut(const TimelineClipBlock& block, const QRectF& frame, const VideoTimelineRange& of,
                     bool thumbnail)
{
    ContentLayout layout;
    // The width comes from the range and not from the frame, which artwork() makes 2 pixels
    // narrower for overlays.
    const double w = block.width(of);
    double x = frame.left() + padding;
    const double middle = frame.center().y();
    if (thumbnail) {
        // Leaves 6 pixels above and below, up to a height of 58: a block of 60 gets 48, one of 90
        // gets 58.
        const double height = std::min(block.blockHeight - 12, 58.0);
        layout.thumbnail = QRectF(x, middle - height / 2, thumbnailWidth, height);
        x += thumbnailWidth + 6;
    }
    // The same limits as in durationShown(); keep the two in step.
    const bool secondRow = w > 75 && block.blockHeight > 38;
    const double columnHeight = secondRow ? 2 * rowHeight + rowSpacing : rowHeight;
    const double top = middle - columnHeight / 2;
    double right = frame.left() + w - padding;
    // Text stops short of the caption button.
    if (block.captionButtonShown())
        right = std::min(right, frame.left() + w - 10 - captionButtonSize - 4);

    layout.symbol = QRectF(x, top + (rowHeight - 9) / 2, 9, 9);
    const double labelLeft = x + 9 + 4;
    const bool compact = block.item.isOverlay() && block.hasCompanion && block.blockHeight <= 38;
    // A narrow block would give a negative room: at a width of 30 the text may end at 20 but
    // starts at 23, so the label gets 0. In the compact form, 18 pixels are set aside for the link
    // symbol and its gap.
    const double labelRoom = std::max(right - labelLeft - (compact ? 4 + linkButtonSize : 0), 0.0);
    const double labelWidth = std::min(QFontMetricsF(labelFont()).horizontalAdvance(block.label), labelRoom);
    layout.label = QRectF(labelLeft, top, labelWidth, rowHeight);
    if (compact)
        layout.compactLink = QRectF(labelLeft + labelWidth + 4, top, linkButtonSize, linkButtonSize);

    // The second row needs a height above 38 and the compact link one of 38 or less, so at most
    // one of the two link places is ever filled.
    if (secondRow) {
        const double y = top + rowHeight + rowSpacing;
        const double textWidth = QFontMetricsF(durationFont()).horizontalAdvance(durationText(of));
        layout.duration = QRectF(x, y, textWidth, rowHeight);
        if (block.hasCompanion)
            layout.link = QRectF(x + textWidth + rowSpacing, y, linkButtonSize, linkButtonSize);
    }
    return layout;
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& place, const QColor& tint)
{
    // The icon is requested at the height of its place, rounded up so that it is not enlarged from
    // a smaller size. An icon that comes back null is left out.
    const QIcon icon = SymbolIcons::icon(name, int(std::ceil(place.height())), tint);
    if (!icon.isNull())
        icon.paint(&painter, place.toAlignedRect());
}

} // namespace

VideoTimelineRange TimelineClipBlock::shownRange() const
{
    // motion and its presentation may both be null; the block then shows its resting range.
    if (motion && motion->presentation())
        return motion->presentation()->range;
    return range;
}

bool TimelineClipBlock::copying() const
{
    return motion && motion->presentation() && motion->presentation()->copying;
}

double TimelineClipBlock::vertical() const
{
    return motion && motion->presentation() ? motion->presentation()->vertical : 0;
}

double TimelineClipBlock::width(const VideoTimelineRange& of) const
{
    // The minimum keeps very short items visible and easy to grab. At 42 pixels per second, 0.2
    // seconds would be 8.4 pixels: an overlay keeps that, any other item is widened to 15.
    return std::max(pixelsPerSecond * of.duration(), item.isOverlay() ? 1.0 : 15.0);
}

QString TimelineClipBlock::thumbnailKey() const
{
    // Asks for the true width, without the minimum from width(). Written as a negated comparison
    // so that a width that is not a number also gives "off". It reads the resting range, so a trim
    // preview does not change the answer.
    if (!showThumbnails || item.kind != VideoTimelineSelection::Kind::video
        || !(pixelsPerSecond * range.duration() > 85))
        return QStringLiteral("off");
    // Whole tenths of a second keep the key steady under tiny changes: 3.21 and 3.27 both give 32.
    // A time that is not finite leaves this field empty, as converting it to an integer would be
    // undefined.
    const double tenths = std::trunc(sampleTime() * 10);
    return (source ? source->path : QString()) + QLatin1Char(':')
           + (std::isfinite(tenths) ? QString::number(qint64(tenths)) : QString()) + QLatin1Char(':')
           + TimelineThumbnail::rawKey(thumbnailRaw);
}

QRectF TimelineClipBlock::frame(const QPointF& origin) const
{
    // The origin is the block's resting place. With a range that starts at 2 and is shown at 3.5,
    // 40 pixels per second move the frame 60 pixels to the right.
    const double offset = (shownRange().position - range.position) * pixelsPerSecond;
    return QRectF(origin.x() + offset, origin.y() + vertical(), width(), blockHeight);
}

bool TimelineClipBlock::handleShown(VideoTimelineTrimEdge edge, bool hovering) const
{
    // The blade hides both handles, the speed tool only the start one.
    if (blade || (edge == VideoTimelineTrimEdge::start && speedTool))
        return false;
    // An overlay shows its handles only when selected or hovered and at least 18 pixels wide;
    // other items show them at any width.
    return !item.isOverlay() || (width() >= 18 && (selected || hovering));
}

QRectF TimelineClipBlock::handleRect(VideoTimelineTrimEdge edge, const QRectF& frame) const
{
    // A quarter of the block's width, kept between 3 and 9: a width of 20 gives 5, and 100 gives
    // 9. The middle of the block so stays free for dragging.
    const double w = std::min(std::max(width() * 0.25, 3.0), 9.0);
    const double x = edge == VideoTimelineTrimEdge::start ? frame.left() : frame.left() + width() - w;
    return QRectF(x, frame.top(), w, blockHeight);
}

QSizeF TimelineClipBlock::gripSize() const
{
    return item.isOverlay() ? QSizeF(2, 10) : QSizeF(3, 18);
}

bool TimelineClipBlock::captionButtonShown() const
{
    // Without a captionAction there is nothing to call, so the button is neither drawn nor hit.
    return !blade && !speedTool && width() > 44 && bool(captionAction);
}

QRectF TimelineClipBlock::captionButtonRect(const QRectF& frame) const
{
    // The margin of 10 and the button size are also used in layOut(), which ends the text 4 pixels
    // before the button. Change them together.
    const double right = frame.left() + width() - 10;
    return QRectF(right - captionButtonSize, frame.center().y() - captionButtonSize / 2, captionButtonSize,
                  captionButtonSize);
}

bool TimelineClipBlock::thumbnailShown(const QImage& thumbnail) const
{
    return showThumbnails && !thumbnail.isNull() && width() > 85;
}

bool TimelineClipBlock::durationShown() const
{
    return width() > 75 && blockHeight > 38;
}

QRectF TimelineClipBlock::linkButtonRect(const QRectF& frame) const
{
    // The thumbnail moves the text column; its place does not depend on the image.
    const ContentLayout layout = layOut(*this, frame, shownRange(), false);
    return layout.compactLink.isEmpty() ? layout.link : layout.compactLink;
}

// The tests run from the most specific part to the least, and the first hit wins. Handles count
// only while they are shown, which is why the hover state is passed in.
TimelineClipBlock::Part TimelineClipBlock::partAt(const QPointF& point, const QPointF& origin, bool hovering) const
{
    const QRectF block = frame(origin);
    const QRectF hit(block.left(), block.top(), width(), blockHeight);
    if (!hit.contains(point))
        return Part::none;
    // With the blade active the whole block is one cutting target, so no button or handle can take
    // the click.
    if (blade)
        return Part::bladeCatcher;
    if (captionButtonShown() && captionButtonRect(block).contains(point))
        return Part::captionButton;
    for (const VideoTimelineTrimEdge edge : {VideoTimelineTrimEdge::end, VideoTimelineTrimEdge::start})
        if (handleShown(edge, hovering) && handleRect(edge, block).contains(point))
            return edge == VideoTimelineTrimEdge::start ? Part::startHandle : Part::endHandle;
    if (hasCompanion) {
        const QRectF link = linkButtonRect(block);
        if (!link.isEmpty() && link.contains(point))
            return Part::linkButton;
    }
    return Part::body;
}

EditorToolCursor TimelineClipBlock::cursorAt(const QPointF& point, const QPointF& origin,
                                             const TimelineClipBlockState& state) const
{
    const Part part = partAt(point, origin, state.hovering);
    // Copying wins over every part. The speed tool then gives the trim cursor at any point, ahead
    // of the blade and of a running drag.
    if (copying())
        return EditorToolCursor::copy;
    if (part == Part::startHandle || part == Part::endHandle || speedTool)
        return EditorToolCursor::trim;
    if (blade)
        return EditorToolCursor::blade;
    if (state.interacting)
        return EditorToolCursor::closedHand;
    return EditorToolCursor::arrow;
}

QString TimelineClipBlock::helpAt(const QPointF& point, const QPointF& origin, bool hovering) const
{
    switch (partAt(point, origin, hovering)) {
    case Part::bladeCatcher: return QStringLiteral("Click here to cut the clip and linked audio");
    case Part::captionButton: return captionHelp();
    case Part::startHandle: return QStringLiteral("Drag to trim the start");
    case Part::endHandle: return QStringLiteral("Drag to trim the end");
    case Part::linkButton: return linkHelp();
    // The body and the space outside have no help; the result is an empty string.
    case Part::body:
    case Part::none: break;
    }
    return {};
}

QString TimelineClipBlock::captionSymbol() const
{
    // The filled symbol tells that captions exist. Whether they are visible is shown by the
    // button's colours in paint().
    return captionsExist ? QStringLiteral("captions.bubble.fill") : QStringLiteral("captions.bubble");
}

QString TimelineClipBlock::captionHelp() const
{
    return captionsExist ? QStringLiteral("Toggle this clip's captions. Text and timing stay saved; unlinked "
                                          "platforms stay unchanged.")
                         : QStringLiteral("Create captions from this audio clip");
}

QString TimelineClipBlock::captionLabel() const
{
    if (!captionsExist)
        return QStringLiteral("Caption this audio clip");
    return captionsVisible ? QStringLiteral("Hide this clip's captions") : QStringLiteral("Show this clip's captions");
}

QString TimelineClipBlock::linkSymbol() const
{
    // Low overlays use the plain symbol whatever linked says, the same one that artwork() draws in
    // the compact place.
    if (item.isOverlay() && blockHeight <= 38)
        return QStringLiteral("link");
    return linked ? QStringLiteral("link") : QStringLiteral("link.badge.plus");
}

QString TimelineClipBlock::linkHelp() const
{
    // For an overlay the text depends on the height alone; linked is read only for audio and
    // video.
    if (item.isOverlay())
        return blockHeight <= 38 ? QStringLiteral("Unlink title pieces to edit their timeline placement separately")
                                 : QStringLiteral("Unlink title pieces to move, copy or delete them separately");
    return linked ? QStringLiteral("Unlink audio and video")
                  : QStringLiteral("Relink audio and video, keeping current timing");
}

QString TimelineClipBlock::linkLabel() const
{
    if (item.isOverlay())
        return QStringLiteral("Unlink title pieces");
    return linked ? QStringLiteral("Unlink audio and video") : QStringLiteral("Relink audio and video");
}

TimelineClipBlock::Accessibility TimelineClipBlock::accessibility(const QString& label,
                                                                  const VideoTimelineSelection& item,
                                                                  const VideoTimelineRange& range, bool linked)
{
    QString value = QStringLiteral("Starts at ") + TimelineTimecode::timecode(range.position)
                    + QStringLiteral(", duration ") + QLocale().toString(range.duration(), 'f', 2)
                    + QStringLiteral(" seconds");
    if (linked)
        value += item.isOverlay() ? QStringLiteral(", linked title pieces") : QStringLiteral(", linked audio and video");
    return {label, value};
}

void TimelineClipBlock::artwork(QPainter& painter, const QRectF& frame, const VideoTimelineRange& of,
                                bool highlighted, const QImage& thumbnail) const
{
    const double w = width(of);
    // Overlays are drawn 2 pixels narrower than their frame, which leaves a gap before the next
    // one. At a width of 2 or less, 1 pixel still remains.
    const QRectF drawn(frame.left(), frame.top(), item.isOverlay() ? std::max(w - 2, 1.0) : w, blockHeight);
    const QPainterPath shape = roundedPath(drawn, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersects with the clip already set, so the caller's limits stay in force.
    painter.setClipRect(drawn, Qt::IntersectClip);

    QLinearGradient gradient(drawn.topLeft(), drawn.bottomLeft());
    QColor top = color.lighter(118), bottom = color;
    const double opacity = muted ? 0.25 : 0.8;
    top.setAlphaF(float(opacity));
    bottom.setAlphaF(float(opacity));
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(shape, gradient);

    // The rounded clip holds for the content only. It is dropped again before the outline, whose
    // smooth edge it would cut into.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    // Judged by the range passed in, so the copy left behind and the moving block each decide by
    // their own width.
    const bool showsThumbnail = showThumbnails && !thumbnail.isNull() && w > 85;
    const ContentLayout layout = layOut(*this, drawn, of, showsThumbnail);
    if (showsThumbnail) {
        painter.save();
        painter.setClipPath(roundedPath(layout.thumbnail, 3), Qt::IntersectClip);
        // Fills the frame, keeping the image's aspect.
        const QSizeF fill = QSizeF(thumbnail.size()).scaled(layout.thumbnail.size(), Qt::KeepAspectRatioByExpanding);
        // An image of 160 by 90 in a place of 70 by 48 is scaled to about 85 by 48. It is centred,
        // and the clip cuts off nearly 8 pixels on each side.
        QRectF target(QPointF(), fill);
        target.moveCenter(layout.thumbnail.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, thumbnail);
        painter.restore();
    }
    drawSymbol(painter, symbol, layout.symbol, Qt::white);
    painter.setPen(Qt::white);
    painter.setFont(labelFont());
    // The label's rectangle can be exactly as wide as its text; the extra half pixel keeps
    // rounding from shortening a label that fits.
    painter.drawText(layout.label, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(labelFont()).elidedText(label, Qt::ElideRight, layout.label.width() + 0.5));
    if (!layout.compactLink.isEmpty())
        drawSymbol(painter, QStringLiteral("link"), layout.compactLink.adjusted(2, 2, -2, -2), Qt::white);
    if (!layout.duration.isEmpty()) {
        QColor faint = Qt::white;
        faint.setAlphaF(0.8f);
        painter.setPen(faint);
        painter.setFont(durationFont());
        painter.drawText(layout.duration, Qt::AlignLeft | Qt::AlignVCenter, durationText(of));
        if (!layout.link.isEmpty())
            drawSymbol(painter, linkSymbol(), layout.link.adjusted(2, 2, -2, -2), Qt::white);
    }
    painter.restore();

    // The outline, inside the border.
    QColor line;
    double lineWidth = 1;
    // The block's own highlight goes before that of its companion, so a block with both gets the
    // white line.
    if (highlighted) {
        line = Qt::white;
        lineWidth = 2;
    } else if (companionSelected) {
        line = Qt::cyan;
        lineWidth = 2;
    } else if (item.isOverlay()) {
        line = QColor(0, 0, 0, int(std::lround(0.65 * 255)));
    } else {
        line = AppStyle::colors().text;
        line.setAlphaF(0.12f);
    }
    // A pen straddles its path, so half its width is taken off on every side. With a width of 2
    // the path moves in by 1 and the radius drops from 6 to 5, which keeps the corners parallel.
    const double inset = lineWidth / 2;
    painter.setPen(QPen(line, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(drawn.adjusted(inset, inset, -inset, -inset), cornerRadius - inset));
    painter.restore();
}

QRectF TimelineClipBlock::paintedRect(const QPointF& origin) const
{
    // Makes room for the copy badge, which sticks out by 5 pixels at the top right. The margin is
    // there even when nothing is copied.
    QRectF area = frame(origin).adjusted(0, -badgeSize, badgeSize, 0);
    // A copy also draws the block at its resting place, which may lie far from the moving frame.
    if (copying())
        area |= QRectF(origin.x(), origin.y(), width(range), blockHeight);
    return area;
}

// Paints from back to front: the copy left behind, the block, its grips, the caption button and
// the badge.
void TimelineClipBlock::paint(QPainter& painter, const QPointF& origin, const TimelineClipBlockState& state) const
{
    const QRectF block = frame(origin);
    if (copying()) {
        // The copy left behind at the starting place.
        painter.save();
        // Multiplied with the current opacity, so a caller that already paints at 0.5 gets 0.275
        // here.
        painter.setOpacity(painter.opacity() * 0.55);
        artwork(painter, QRectF(origin, QSizeF(width(range), blockHeight)), range, false, state.thumbnail);
        painter.restore();
    }
    artwork(painter, block, shownRange(), selected, state.thumbnail);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const VideoTimelineTrimEdge edge : {VideoTimelineTrimEdge::start, VideoTimelineTrimEdge::end}) {
        if (!handleShown(edge, state.hovering))
            continue;
        QRectF grip(QPointF(), gripSize());
        // The grip is narrower than the area that reacts to the pointer; it sits in the middle of
        // it.
        grip.moveCenter(handleRect(edge, block).center());
        QColor white = Qt::white;
        white.setAlphaF(selected ? 0.95f : 0.5f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        painter.drawRoundedRect(grip, 1, 1);
    }
    if (captionButtonShown()) {
        const QRectF face = captionButtonRect(block);
        // Visible captions give the accent colour with a full white symbol, hidden ones a dark
        // face with a fainter symbol.
        QColor background = captionsVisible ? AppStyle::colors().accent : QColor(0, 0, 0, int(std::lround(0.22 * 255)));
        QColor tint = Qt::white;
        if (!captionsVisible)
            tint.setAlphaF(0.65f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(face, 4, 4);
        drawSymbol(painter, captionSymbol(), face.adjusted(6, 6, -6, -6), tint);
    }
    if (copying()) {
        // White and green: a white disc behind the green symbol shows through its plus.
        const QRectF badge(block.left() + width() - badgeSize + 5, block.top() - 5, badgeSize, badgeSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(badge.adjusted(3, 3, -3, -3));
        drawSymbol(painter, QStringLiteral("plus.circle.fill"), badge, AppStyle::colors().success);
    }
    painter.restore();
}
