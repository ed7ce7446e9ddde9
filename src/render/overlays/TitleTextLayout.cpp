/*
 * Lays a title out once, so that measuring and drawing use the same lines. `make` sizes the font
 * for the frame, swaps line breaks for separators of equal length, colours the character runs and
 * wraps the lines; from their height it derives the box and how many lines fit. `lineRanges` and
 * `draw` then read that stored layout, and character indexes hold for the original text
 * throughout.
 */
#include "TitleTextLayout.h"

#include "render/overlays/VideoTextRaster.h"

#include "platform/scene3d/FontResolver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

QTextCharFormat foreground(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    return format;
}

// Where the word with this index lies in the text; none past the last word.
std::optional<std::pair<int, int>> wordRange(const QString& text, int index)
{
    if (index < 0)
        return std::nullopt;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    // Counts runs of non-space characters, punctuation included: in "Hi big cat", index 1 gives
    // start 3, length 3.
    int current = 0;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext(); ++current) {
        const QRegularExpressionMatch match = it.next();
        if (current == index)
            return std::pair{static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength())};
    }
    return std::nullopt;
}

} // namespace

std::optional<TitleTextLayout> TitleTextLayout::make(const VideoTitle& title, Geometry::Size size,
                                                     const VideoTextLayout& layout, std::optional<int> highlight,
                                                     bool highlightOnly)
{
    if (title.text.isEmpty() || !(size.width > 0) || !(size.height > 0) || !std::isfinite(layout.x)
        || !std::isfinite(layout.y) || !std::isfinite(layout.width) || !std::isfinite(layout.rotation)
        || !std::isfinite(size.width) || !std::isfinite(size.height))
        return std::nullopt;
    // Fonts need a QGuiApplication; a plain QCoreApplication is not enough.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;

    TitleTextLayout result;
    // 1 for both 1920 × 1080 and 1080 × 1920, 2 for 3840 × 2160.
    result.m_scale = std::min(size.width, size.height) / 1080;
    result.m_pixelSize = title.size * result.m_scale;

    // Points are pixels here: the size is given for the device the layout measures with.
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    result.m_font = FontResolver::resolve(title.font).value_or(QGuiApplication::font());
    // Converts pixels to points: at 96 dpi, 48 pixels are 36 points. The floor of 0.01 is there
    // because Qt rejects a point size of zero or less.
    result.m_font.setPointSizeF(std::max(result.m_pixelSize, 0.01) * 72.0 / device.logicalDpiY());
    result.m_font.setHintingPreference(QFont::PreferNoHinting);

    // Text layout breaks lines only at line separators; the same length keeps every index.
    QString lines = title.text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QChar c = lines.at(i);
        // In a "\r\n" pair only the "\n" is replaced, so the pair breaks the line once.
        if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator
            || (c == QLatin1Char('\r') && (i + 1 == lines.size() || lines.at(i + 1) != QLatin1Char('\n'))))
            lines[i] = QChar::LineSeparator;
    }
    // Copies of the result share this layout. It keeps a pointer to `device`, which is static and
    // so outlives it.
    auto text = std::make_shared<QTextLayout>(lines, result.m_font, &device);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setTextOption(option);

    const QColor base = highlightOnly ? QColor(Qt::transparent) : VideoTextRaster::hex(title.color);
    const int length = static_cast<int>(title.text.size());
    QList<QTextLayout::FormatRange> formats;
    const std::optional<std::pair<int, int>> word = highlight ? wordRange(title.text, *highlight) : std::nullopt;
    // An index past the last word leaves the whole text in the base colour. Otherwise up to three
    // runs cover the text without gaps: for word 1 of "Hi big cat", 0 to 3, 3 to 6 and 6 to 10.
    if (word) {
        const auto [start, count] = *word;
        if (start > 0)
            formats.append({0, start, foreground(base)});
        formats.append({start, count, foreground(QColor::fromRgba(highlightColor))});
        if (start + count < length)
            formats.append({start + count, length - start - count, foreground(base)});
    } else {
        formats.append({0, length, foreground(base)});
    }
    text->setFormats(formats);

    // The width is a fraction of the frame held to 0.1 ... 1: 0.05 of a 1920-wide frame gives 192
    // pixels.
    const double boxWidth = std::max(size.width * std::clamp(layout.width, 0.1, 1.0), 20 * result.m_scale);
    // Lines are laid out to the box width; a text taller than the frame gets a box as tall as the frame.
    double suggested = 0;
    // Lines can be created only between `beginLayout` and `endLayout`; an invalid line marks the
    // end of the text.
    text->beginLayout();
    for (double y = 0;;) {
        QTextLine line = text->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(boxWidth);
        line.setPosition({0, y});
        y += line.height();
        suggested = y;
    }
    text->endLayout();

    // The rounded-up text height plus a scaled allowance of 8: at scale 1, 100.3 gives 109.
    const double boxHeight = std::min(std::ceil(suggested) + 8 * result.m_scale, size.height);
    // `layout.x` and `layout.y` place the box's centre, as fractions of the frame.
    result.m_box = QRectF(size.width * layout.x - boxWidth / 2, size.height * layout.y - boxHeight / 2, boxWidth,
                          boxHeight);
    // Counts whole lines from the top: in a box 1080 high with lines of 200, five fit and the
    // sixth would end at 1200.
    for (int i = 0; i < text->lineCount(); ++i) {
        const QTextLine line = text->lineAt(i);
        if (line.y() + line.height() > boxHeight)
            break;
        result.m_drawnLines = i + 1;
    }
    result.m_layout = std::move(text);
    return result;
}

QList<std::pair<int, int>> TitleTextLayout::lineRanges() const
{
    QList<std::pair<int, int>> ranges;
    for (int i = 0; i < m_drawnLines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        ranges.append({line.textStart(), line.textLength()});
    }
    return ranges;
}

void TitleTextLayout::draw(QPainter& painter) const
{
    // Line positions are relative to the box. Drawing line by line leaves out those past
    // `m_drawnLines`, and rotation is left to the painter.
    for (int i = 0; i < m_drawnLines; ++i)
        m_layout->lineAt(i).draw(&painter, m_box.topLeft());
}
