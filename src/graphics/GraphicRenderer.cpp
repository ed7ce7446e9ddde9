/*
 * Draws a design onto a painter and turns that drawing into an exported picture file. exportImage
 * calls bitmap, which calls draw in strict mode, then encode, and finally moves the bytes into
 * place on disk. draw first has decodePictures load the pictures through image, in parallel when
 * there are several, and then paints the layers in list order, so later ones cover earlier ones.
 * Preview pictures live in one process-wide cache, which strict drawing bypasses. Both passes over
 * the layers have to make the same skip decisions, because pictures are matched by layer index.
 */
#include "GraphicRenderer.h"

#include "graphics/GraphicError.h"
#include "graphics/GraphicImageFile.h"

#include "platform/image/ImageAllocation.h"
#include "platform/scene3d/FontResolver.h"

#include "base/LruCache.h"
#include "base/NumberText.h"
#include "base/ScopeExit.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTextLayout>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace GraphicRenderer {

namespace {

// Seconds between 1970-01-01 and 2001-01-01 UTC.
constexpr double referenceDateOffset = 978'307'200;

LruCache<QString, QImage>& previewImages()
{
    // Built on first use; C++ runs this initialisation once even when several pool threads from
    // decodePictures arrive together.
    static LruCache<QString, QImage> cache(previewImageCountLimit, previewImageCostLimit);
    return cache;
}

} // namespace

QString previewKey(const QString& path, int maxPixels)
{
    const std::optional<double> modified = GraphicImageFile::modificationTime(path);
    const std::optional<qint64> size = GraphicImageFile::fileSize(path);
    // Date and size are part of the key, so a file replaced on disk misses its old entry and is
    // decoded again. Each maxPixels value gets an entry of its own.
    return path + QLatin1Char('|') + QString::number(maxPixels) + QLatin1Char('|')
        + NumberText::format(modified ? *modified - referenceDateOffset : 0.0) + QLatin1Char('|')
        + QString::number(size.value_or(0));
}

std::optional<QImage> image(const QUrl& url, int maxPixels, bool cachePreview)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    QString key;
    if (cachePreview) {
        // The key is taken before decoding. If the file changes in between, the picture is stored
        // under the old date and size, and the next lookup misses instead of finding a stale
        // entry.
        key = previewKey(path, maxPixels);
        if (std::optional<QImage> cached = previewImages().object(key))
            return cached;
    }
    GraphicImageFile file(path);
    QImage decoded = file.frame(0, maxPixels);
    // Failures are not cached, so a file that becomes readable later is picked up by the next
    // call.
    if (decoded.isNull())
        return std::nullopt;
    // Widening to qint64 before multiplying keeps the cost from overflowing int. A 1024 × 1024
    // picture costs 4,194,304 bytes, so 16 of them reach the cost limit.
    if (cachePreview)
        previewImages().insert(key, decoded, qint64(decoded.width()) * decoded.height() * 4);
    return decoded;
}

Geometry::Rect imageRect(const Geometry::Size& image, const Geometry::Rect& target, GraphicImageFit fit)
{
    // Written as a negated comparison so that NaN sizes are rejected along with zero and negative
    // ones.
    if (!(image.width > 0) || !(image.height > 0))
        return {};
    const double sx = target.size.width / image.width;
    const double sy = target.size.height / image.height;
    // A 400 × 200 image in a 100 × 100 box at the origin has ratios 0.25 and 0.5. Fit takes 0.25
    // and gives 100 × 50 at y 25; fill takes 0.5 and gives 200 × 100 at x -50, which the caller
    // has to clip.
    const double scale = fit == GraphicImageFit::fit ? std::min(sx, sy) : std::max(sx, sy);
    const Geometry::Size drawn{image.width * scale, image.height * scale};
    return {{target.midX() - drawn.width / 2, target.midY() - drawn.height / 2}, drawn};
}

namespace {

const QString fallbackFamily = QStringLiteral("DejaVu Sans");
const QColor systemRed(255, 59, 48);

QRectF toQRect(const Geometry::Rect& rect)
{
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

// A font of `pixels` pixels per em on the painter's device.
QFont sizedFont(QFont font, double pixels, const QPainter& painter)
{
    const int dpi = painter.device()->logicalDpiY();
    // Inverts Qt's points-to-pixels conversion: 24 pixels at 96 dpi become 18 points. Point sizes
    // may be fractional, while setPixelSize takes whole numbers only.
    font.setPointSizeF(pixels * 72.0 / (dpi > 0 ? dpi : 72));
    return font;
}

// The face by PostScript name, else the bold fallback.
QFont layerFont(const QString& name)
{
    if (std::optional<QFont> found = FontResolver::resolve(name))
        return *found;
    QFont fallback(fallbackFamily);
    fallback.setWeight(QFont::Bold);
    return fallback;
}

Qt::Alignment textAlignment(GraphicAlignment alignment)
{
    switch (alignment) {
    case GraphicAlignment::left:
        return Qt::AlignLeft;
    case GraphicAlignment::center:
        return Qt::AlignHCenter;
    case GraphicAlignment::right:
        return Qt::AlignRight;
    }
    return Qt::AlignHCenter;
}

// Words wrapped to the box width (a word wider than the box broken anywhere), each line aligned,
// from the top edge down, cut off at the box.
void drawText(QPainter& painter, QString text, const QFont& font, const QColor& color, const QRectF& box,
              Qt::Alignment alignment)
{
    // QTextLayout breaks lines at the Unicode line separator, not at "\n". The pair "\r\n" is
    // replaced first, otherwise it would turn into two breaks.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    // Measuring against the painter's device uses the same dpi that sizedFont converted for.
    QTextLayout layout(text, font, painter.device());
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines below the box would be clipped away, so they are not laid out.
    for (double y = 0; y < box.height();) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Set before height() is read, so the step to the next line includes the font's leading.
        line.setLeadingIncluded(true);
        line.setLineWidth(box.width());
        line.setPosition({0, y});
        // A line is laid out if its top lies inside the box: with 40-pixel lines in a box 100
        // high, lines start at 0, 40 and 80, and the clip cuts the third.
        y += line.height();
    }
    layout.endLayout();
    // The clip and pen stay changed on return, so callers wrap this in save and restore.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(color);
    layout.draw(&painter, box.topLeft());
}

// Shared by decodePictures and draw, so both stop at the same layer.
bool isFinite(const GraphicLayer& layer, const GraphicLayout& placement)
{
    for (double value : {placement.x, placement.y, placement.width, placement.height, placement.rotation,
                         layer.opacity, layer.fontSize})
        if (!std::isfinite(value))
            return false;
    return true;
}

// The pictures of the image layers that will be drawn, by layer index, decoded side by side (a
// file used by several layers once). Layers without a picture have none.
QList<std::optional<QImage>> decodePictures(const GraphicDesign& design, const Geometry::Size& size, int maxPixels,
                                            bool cachePreview)
{
    QList<QUrl> urls;
    // Index into urls for each layer, -1 for none. If layers 0 and 2 use file A and layer 1 uses
    // file B, urls is {A, B} and this is {0, 1, 0}.
    QList<qsizetype> fileOfLayer(design.layers.size(), -1);
    for (qsizetype i = 0; i < design.layers.size(); ++i) {
        const GraphicLayer& layer = design.layers[i];
        if (!layer.visible)
            continue;
        const GraphicLayout placement = layer.placement(design.format);
        if (!isFinite(layer, placement))
            break; // drawing stops here
        // These skips mirror the ones in draw. A layer skipped here but drawn there would be
        // reported as a missing image.
        if (layer.kind != GraphicLayerKind::image || !layer.asset || placement.rect(size).isEmpty())
            continue;
        if (const std::optional<QUrl> url = layer.asset->resolve()) {
            fileOfLayer[i] = urls.indexOf(*url);
            if (fileOfLayer[i] < 0) {
                fileOfLayer[i] = urls.size();
                urls.append(*url);
            }
        }
    }
    const auto load = [maxPixels, cachePreview](const QUrl& url) { return image(url, maxPixels, cachePreview); };
    QList<std::optional<QImage>> decoded;
    if (urls.size() == 1)
        decoded.append(load(urls.front()));
    else if (urls.size() > 1)
        decoded = QtConcurrent::blockingMapped<QList<std::optional<QImage>>>(urls, load);
    QList<std::optional<QImage>> pictures(design.layers.size());
    for (qsizetype i = 0; i < design.layers.size(); ++i)
        if (fileOfLayer[i] >= 0)
            pictures[i] = decoded[fileOfLayer[i]];
    return pictures;
}

// A translucent red box reading "Relink image", in place of a picture that cannot be shown.
void drawPlaceholder(QPainter& painter, const QRectF& box)
{
    painter.save();
    ScopeExit restore([&painter] { painter.restore(); });
    QColor fill = systemRed;
    fill.setAlphaF(0.15f);
    painter.fillRect(box, fill);
    drawText(painter, QStringLiteral("Relink image"), sizedFont(QFont(fallbackFamily), 12, painter), systemRed,
             box.adjusted(8, 8, -8, -8), Qt::AlignLeft);
}

} // namespace

void draw(QPainter& painter, const GraphicDesign& design, const Geometry::Size& size, bool strict)
{
    if (!painter.isActive())
        throw GraphicError(QStringLiteral("Drawing context is unavailable."));
    painter.save();
    // Runs on exceptions too, so a failing layer still leaves the caller's painter state as it
    // was.
    ScopeExit restore([&painter] { painter.restore(); });

    const QRectF canvas(0, 0, size.width, size.height);
    painter.setClipRect(canvas, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(canvas, design.background.toQColor());

    // One bound for the whole canvas rather than one per layer lets layers that share a file share
    // a single decode.
    const int maxPixels = static_cast<int>(std::max(size.width, size.height));
    // On a canvas with a short side of 540 the scale is 0.5, so a font size of 90 is drawn at 45
    // pixels. The text case below never goes under 4 pixels.
    const double textScale = std::min(size.width, size.height) / 1080.0;
    const QList<std::optional<QImage>> pictures = decodePictures(design, size, maxPixels, !strict);

    for (qsizetype index = 0; index < design.layers.size(); ++index) {
        const GraphicLayer& layer = design.layers[index];
        if (!layer.visible)
            continue;
        const GraphicLayout placement = layer.placement(design.format);
        // Hidden layers are skipped before this check, so their numbers cannot make drawing fail.
        if (!isFinite(layer, placement))
            throw GraphicError(QStringLiteral("A layer contains invalid dimensions."));
        const QRectF box = toQRect(placement.rect(size));
        if (box.isEmpty())
            continue;

        // Only noted inside the block and acted on after it, once the layer's own painter state
        // has been restored.
        bool missing = false;
        {
            painter.save();
            ScopeExit restoreLayer([&painter] { painter.restore(); });
            // Moving the origin to the box's centre before rotating makes the layer turn about
            // that centre; the local box is therefore centred on (0, 0).
            painter.translate(box.center());
            painter.rotate(placement.rotation);
            painter.setOpacity(std::clamp(layer.opacity, 0.0, 1.0));
            const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
            switch (layer.kind) {
            case GraphicLayerKind::rectangle:
                painter.fillRect(local, layer.color.toQColor());
                break;
            case GraphicLayerKind::ellipse:
                painter.setPen(Qt::NoPen);
                painter.setBrush(layer.color.toQColor());
                painter.drawEllipse(local);
                break;
            case GraphicLayerKind::text:
                drawText(painter, layer.text,
                         sizedFont(layerFont(layer.fontName), std::max(textScale * layer.fontSize, 4.0), painter),
                         layer.color.toQColor(), local, textAlignment(layer.alignment));
                break;
            case GraphicLayerKind::image: {
                const std::optional<QImage>& picture = pictures[index];
                if (!picture) {
                    missing = true;
                    break;
                }
                const Geometry::Rect target{{local.x(), local.y()}, {local.width(), local.height()}};
                // Crops what a filled picture extends beyond the box. Being set after the
                // rotation, the clip turns with the layer.
                painter.setClipRect(local, Qt::IntersectClip);
                painter.drawImage(toQRect(imageRect({double(picture->width()), double(picture->height())}, target,
                                                    layer.imageFit)),
                                  *picture);
                break;
            }
            }
        }
        if (missing) {
            if (strict)
                throw GraphicError(QStringLiteral("Relink the missing or unreadable image: %1.")
                                       .arg(layer.asset ? layer.asset->name : QStringLiteral("Photo")));
            // Drawn in canvas coordinates with the layer's transform gone, so the placeholder
            // ignores its rotation and opacity.
            drawPlaceholder(painter, box);
        }
    }
}

QImage bitmap(const GraphicDesign& design)
{
    const Geometry::Size pixels = size(design.format);
    QImage image = ImageAllocation::image({static_cast<int>(pixels.width), static_cast<int>(pixels.height)},
                                          QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw GraphicError(QStringLiteral("Could not allocate the export image."));
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!painter.isActive())
        throw GraphicError(QStringLiteral("Could not allocate the export image."));
    draw(painter, design, pixels, true);
    // Finishes painting before the image is handed on. If draw throws instead, the painter,
    // declared after the image, is destroyed before it.
    painter.end();
    return image;
}

QByteArray encode(const QImage& image, bool jpeg)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (jpeg)
        writer.setQuality(94);
    // The checks run left to right: the buffer must be open before the writer uses it, and bytes
    // is filled only by the write.
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(image) || bytes.isEmpty())
        throw GraphicError(QStringLiteral("The image encoder did not return a file."));
    return bytes;
}

QString exportImage(const GraphicDesign& design, const QString& directory, bool jpeg, UuidSource& uuids)
{
    const QDir folder(directory);
    const QString name = QStringLiteral("Graphic-%1-%2.%3")
                             .arg(rawValue(design.format),
                                  uuids.make().toString(QUuid::WithoutBraces).toUpper().left(8),
                                  jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    // Always throws, so the code after a call to it needs no return.
    const auto fail = [&name] {
        throw UserFacingError(
            QStringLiteral("“%1” could not be saved. Check that the disk has space and the folder can be written to.")
                .arg(name));
    };
    if (!QDir().mkpath(directory))
        fail();

    // Rendering and encoding finish before the temporary file is created, so an error in either
    // leaves no file to clear up.
    const QByteArray bytes = encode(bitmap(design), jpeg);
    const QString target = folder.absoluteFilePath(name);
    const QString temporary = folder.absoluteFilePath(
        QStringLiteral(".graphic-export-%1.tmp").arg(uuids.make().toString(QUuid::WithoutBraces).toUpper()));
    // Declared before the file object, so on failure the file is closed first and then removed;
    // Windows refuses to delete an open file. After a successful rename nothing is left under this
    // name.
    ScopeExit removeTemporary([&temporary] { QFile::remove(temporary); });
    QFile file(temporary);
    // Unbuffered, so a write the disk cuts short shows in the count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size())
        fail();
    file.close();
    // The error is read after close, so a failure while closing counts too. QFile::rename does not
    // overwrite, so an existing file with the target name makes the export fail and stays
    // untouched.
    if (file.error() != QFileDevice::NoError || !QFile::rename(temporary, target))
        fail();
    return target;
}

} // namespace GraphicRenderer
