/*
 * Paints a title into an overlay raster along one of two paths. Flat lettering is drawn on its own
 * layer, recoloured by the gradient, passed through the treatment and then painted over the
 * backdrop, with one rotation for both. 3D lettering comes as a finished picture from another
 * renderer and is painted into a padded text box. Both paths take their measurements from
 * TitleTextLayout, as does bounds(), and when that gives no layout the title yields nothing.
 */
#include "VideoTextRaster.h"

#include "render/overlays/OverlayPainting.h"
#include "render/overlays/TitleTextLayout.h"
#include "render/overlays/VideoTextTreatmentRenderer.h"

#include "effects/Creator3DTextRenderer.h"
#include "model/VideoEditorError.h"

#include "platform/image/ImageConversion.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace VideoTextRaster {

namespace {

// The scale a treatment works at.
double treatmentScale(const VideoTitle& title, double s)
{
    // Outlines thicken with the lettering: size 144 doubles the scale, while 72 and below leave it
    // at s. The treatment is dereferenced unchecked, so it must be set.
    return *title.treatment == VideoTextTreatment::outline ? s * std::max(title.size / 72, 1.0) : s;
}

QRectF backdropRect(const QRectF& box, double s)
{
    // At scale 2 a 100 × 40 box grows to 156 × 76.
    return box.adjusted(-14 * s, -9 * s, 14 * s, 9 * s);
}

// The dark rounded backdrop; nothing for an empty rectangle.
void paintBackdrop(QPainter& painter, const QRectF& rect, double s)
{
    if (rect.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.66f));
    painter.drawRoundedRect(rect, 10 * s, 10 * s);
}

// The text (with gradient, highlight and treatment) unrotated, on its own layer.
OverlayPainting::Layer textLayer(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                 const TitleTextLayout& text, std::optional<int> highlight)
{
    const double s = text.scale();
    const double k = title.treatment ? treatmentScale(title, s) : 0;
    // Glyph ink may reach a little beyond the line boxes; treatments spread further.
    const double margin = std::ceil(0.25 * text.pixelSize()) + 2
        + (title.treatment ? VideoTextTreatmentRenderer::spread(*title.treatment, k) : 0);
    // The layer covers the text's surroundings instead of the whole frame. With a pixel size of 40
    // and no treatment the margin is 10 + 2 = 12 pixels.
    const QRect area = OverlayPainting::coveredPixels(
        text.box(), QSize(static_cast<int>(size.width), static_cast<int>(size.height)), margin);
    OverlayPainting::Layer result{QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft()};
    // An empty area or a failed allocation gives an empty layer, which draws nothing; flatImage
    // can still paint the backdrop.
    if (area.isEmpty() || result.image.isNull())
        return {};
    // A new QImage has uninitialised pixels, so they must be cleared before anything is blended
    // onto them.
    result.image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // treatment reads it.
        QPainter painter(&result.image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The text is laid out in frame coordinates; this shifts them to the layer's own origin.
        painter.translate(-area.topLeft());
        text.draw(painter);
        if (title.gradient) {
            const QRectF& box = text.box();
            const double phi = std::isfinite(title.gradient->angle) ? title.gradient->angle * M_PI / 180 : 0;
            // Angle 0 runs from the left edge to the right one. At 90 degrees a box 40 high gives
            // dy = 20, so the gradient starts 20 below the centre and ends 20 above it.
            const double dx = std::cos(phi) * box.width() / 2, dy = std::sin(phi) * box.height() / 2;
            // y grows downwards here: the angle turns towards the top of the frame.
            QLinearGradient gradient(box.center() + QPointF(-dx, dy), box.center() + QPointF(dx, -dy));
            gradient.setColorAt(0, hex(title.gradient->first));
            gradient.setColorAt(1, hex(title.gradient->second));
            // SourceIn keeps the alpha already drawn and replaces the colour, so the gradient
            // appears only inside the glyphs. The mode must be set back before more text is drawn.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRectF(area), gradient);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The gradient has also covered the highlighted word, so that word is drawn again on
            // top.
            if (highlight)
                if (const std::optional<TitleTextLayout> word = TitleTextLayout::make(title, size, layout, highlight, true))
                    word->draw(painter);
        }
    }
    if (title.treatment) {
        const FrameImage treated
            = VideoTextTreatmentRenderer::render(*title.treatment, ImageConversion::fromQImage(result.image), k);
        // The crop brings the treated picture back to the layer's size, so the layer's origin
        // still fits it. If the conversion gives nothing, the untreated text stays.
        QImage image = ImageConversion::toQImage(treated.cropped({0, 0, area.width(), area.height()}));
        if (!image.isNull())
            result.image = std::move(image);
    }
    return result;
}

std::optional<OverlayRaster> flatImage(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                       std::optional<int> highlight)
{
    const std::optional<TitleTextLayout> text = TitleTextLayout::make(title, size, layout, highlight, false);
    if (!text)
        return std::nullopt;
    const QRectF& box = text->box();
    const OverlayPainting::Layer layer = textLayer(title, size, layout, *text, highlight);
    const QRectF backdrop = title.backdrop ? backdropRect(box, text->scale()) : QRectF();
    // The painted area joins backdrop and layer because glyph margins or a treatment may reach
    // past the backdrop. Without a backdrop the empty rectangle adds nothing to the union.
    return OverlayPainting::paint(size, box.center(), layout.rotation, backdrop.united(layer.rect()),
                                  [&](QPainter& painter) {
                                      paintBackdrop(painter, backdrop, text->scale());
                                      painter.drawImage(layer.origin, layer.image);
                                  });
}

std::optional<OverlayRaster> threeDImage(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout)
{
    if (title.isCaption.value_or(false))
        throw VideoEditorError(QString::fromUtf8(threeDCaptionMessage));
    const std::optional<TitleTextLayout> text = TitleTextLayout::make(title, size, layout);
    if (!text)
        return std::nullopt;
    Creator3DTextConfiguration configuration = *title.threeD;
    // The title's own colour replaces the configuration's front colour, passed on without its "#".
    configuration.frontColor = QString(title.color).remove(QLatin1Char('#'));

    const double s = text->scale();
    // Room for the extrusion: scale 1, size 100 and depth 0.5 give 30 pixels on each side. Depths
    // under 0.08 count as 0.08, and the margin is at least 4.
    const double m = std::max(std::max(configuration.depth, 0.08) * s * title.size * 0.6, 4.0);
    const QRectF box = text->box().adjusted(-m, -m, m, m);

    QStringList lines;
    // The breaks are taken from the measured layout, so the 3D text wraps as the box was measured;
    // trimming drops the spaces left at a break.
    for (const auto& [start, length] : text->lineRanges())
        lines.append(title.text.mid(start, length).trimmed());
    const QImage rendered = Creator3DTextRenderer::render(
        lines.join(QLatin1Char('\n')), title.font, configuration,
        {std::max(std::ceil(box.width()), 16.0), std::max(std::ceil(box.height()), 16.0)});

    return OverlayPainting::paint(size, box.center(), layout.rotation, box, [&](QPainter& painter) {
        // The backdrop here fills the padded box itself instead of using the flat path's margins.
        if (title.backdrop)
            paintBackdrop(painter, box, s);
        painter.drawImage(box, rendered);
    });
}

} // namespace

// "#1A2B3C" gives 26, 43, 60. Short forms are not expanded: "FFF" is the number 0x000FFF and gives
// 0, 15, 255. A minus sign is accepted before zeros only, so "-00" is black and "-1" is white.
QColor hex(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1Char('-')) && digits.size() > 1
             && std::all_of(digits.cbegin() + 1, digits.cend(), [](QChar c) { return c == QLatin1Char('0'); }))
        digits = QStringLiteral("0");
    // The digits are checked one by one because toULongLong would also accept forms such as a "0x"
    // prefix.
    bool ok = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c.unicode() < 128 && std::isxdigit(static_cast<unsigned char>(c.toLatin1()));
    });
    // A number too large for 64 bits clears `ok` and so ends as white; with eight digits the top
    // byte is ignored.
    const quint64 value = ok ? digits.toULongLong(&ok, 16) : 0;
    if (!ok)
        return QColor(255, 255, 255);
    return QColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>(value & 0xFF));
}

std::optional<Geometry::Rect> bounds(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout)
{
    const std::optional<TitleTextLayout> text = TitleTextLayout::make(title, size, layout);
    if (!text)
        return std::nullopt;
    const QRectF box = title.backdrop ? backdropRect(text->box(), text->scale()) : text->box();
    return Geometry::Rect{{box.x(), box.y()}, {box.width(), box.height()}};
}

std::optional<OverlayRaster> renderedImage(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                           std::optional<int> highlight)
{
    // 3D takes precedence over the flat styles, and the highlight is dropped because threeDImage
    // refuses captions.
    if (title.threeD)
        return threeDImage(title, size, layout);
    return flatImage(title, size, layout, highlight);
}

std::optional<OverlayRaster> image(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                   std::optional<int> highlight)
{
    try {
        // A caller that needs the reason for a failure must use renderedImage, since here it looks
        // the same as a title with nothing to draw.
        return renderedImage(title, size, layout, highlight);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace VideoTextRaster
