/*
 * Turns named SVG files into icons tinted to given colours. A name is looked up in a fixed table,
 * its file is read once, and each tint is drawn at two scales into a cached QIcon. The caches are
 * unguarded static tables, so calls belong on the GUI thread.
 */
#include "SymbolIcons.h"

#include "base/AppPaths.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace SymbolIcons {

namespace {

// Symbol name to the icon's file under icons/.
const QMap<QString, QString>& table()
{
    static const QMap<QString, QString> entries{
#include "SymbolIconTable.inc"
    };
    return entries;
}

// The SVG text of a mapped symbol, read once; empty when the file cannot be read.
const QByteArray& source(const QString& name)
{
    static QHash<QString, QByteArray> sources;
    auto found = sources.find(name);
    if (found == sources.end()) {
        QFile file(filePath(name));
        found = sources.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *found;
}

// The set draws with "currentColor"; the tint takes its place.
QPixmap render(const QByteArray& svg, int size, qreal scale, const QColor& tint)
{
    QByteArray tinted = svg;
    // HexRgb leaves out the alpha, which is applied as painter opacity below: black at half alpha
    // is drawn as #000000 at about 0.5.
    tinted.replace("currentColor", tint.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(tinted);
    const int pixels = qRound(size * scale);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(tint.alphaF());
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // A size of 16 at scale 2 is drawn on 32 by 32 pixels; the ratio makes it count as 16 again in
    // layouts. It is set last, so the painting above works in plain pixels.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon tinted(const QString& name, int size, const QColor& normal, const QColor& disabled, const QColor& selected)
{
    if (!table().contains(name))
        return {};
    static QHash<QString, QIcon> cache;
    // The key holds every input that changes the picture, so a new palette colour leads to a new
    // icon instead of an old one from the cache.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(name)
                            .arg(size)
                            .arg(normal.rgba())
                            .arg(disabled.rgba())
                            .arg(selected.rgba());
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QIcon result;
    const QByteArray& svg = source(name);
    // A size of zero or less, or an unreadable or invalid file, leaves the icon null, and that
    // result is cached too.
    if (size > 0 && !svg.isEmpty() && QSvgRenderer(svg).isValid()) {
        for (const qreal scale : {1.0, 2.0}) {
            result.addPixmap(render(svg, size, scale, normal), QIcon::Normal);
            result.addPixmap(render(svg, size, scale, disabled), QIcon::Disabled);
            result.addPixmap(render(svg, size, scale, selected), QIcon::Selected);
        }
    }
    cache.insert(key, result);
    return result;
}

} // namespace

QStringList names()
{
    return table().keys();
}

QString filePath(const QString& name)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return {};
    return AppPaths::resources() + QStringLiteral("/icons/") + *found;
}

// The palette is read at the time of the call. An icon already handed out keeps its colours when
// the palette changes, so it has to be requested again.
QIcon icon(const QString& name, int size)
{
    const QPalette palette = QGuiApplication::palette();
    return tinted(name, size, palette.color(QPalette::Active, QPalette::WindowText),
                  palette.color(QPalette::Disabled, QPalette::WindowText),
                  palette.color(QPalette::Active, QPalette::HighlightedText));
}

QIcon icon(const QString& name, int size, const QColor& tint)
{
    // One tint serves the three modes, so a disabled control's icon is not dimmed.
    return tinted(name, size, tint, tint, tint);
}

} // namespace SymbolIcons
