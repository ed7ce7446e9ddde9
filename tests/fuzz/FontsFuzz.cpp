#include "FuzzTarget.h"

#include "platform/text/FontRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

// A font file as the font library takes it in: its faces named, the file registered, each face
// laid out and drawn as titles draw text, its glyph outlines taken as extruded titles take them,
// and the file forgotten once it is gone.
VT_FUZZ_TARGET(fonts)
{
    const QString path = QDir(FuzzTarget::freshFolder(QStringLiteral("fonts"))).filePath(QStringLiteral("input.ttf"));
    FuzzTarget::writeFile(path, data);
    FontRegistry registry;
    const QStringList names = registry.postScriptNames(path);
    if (names.isEmpty())
        return;
    registry.registerFile(path);
    QImage canvas(64, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    for (const QString& name : names.mid(0, 4)) {
        const std::optional<QFont> face = registry.font(name);
        if (!face)
            continue;
        QFont font = *face;
        font.setPixelSize(18);
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.drawText(canvas.rect(), Qt::AlignCenter, QStringLiteral("Ag fi ✓ 1"));
        painter.end();

        QTextLayout layout(QStringLiteral("Wave ÆØ"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            for (const quint32 glyph : run.glyphIndexes())
                raw.pathForGlyph(glyph);
        }
    }
    QFile::remove(path);
    for (const QString& name : names)
        registry.face(name);
}
