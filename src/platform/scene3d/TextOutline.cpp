#include "TextOutline.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTransform>

namespace TextOutline {

QPainterPath path(const QString& text, const QFont& font)
{
    // Line breaks as the platform counts them; CR LF is one break.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    const QFontMetricsF metrics(font);
    QPainterPath result;
    double baseline = 0;
    for (const QString& line : text.split(breaks)) {
        if (!line.isEmpty()) {
            const double width = metrics.horizontalAdvance(line);
            result.addText(QPointF(-width / 2, baseline), font, line);
        }
        baseline += metrics.lineSpacing();
    }
    // Text space has y down.
    return QTransform::fromScale(1, -1).map(result);
}

} // namespace TextOutline
