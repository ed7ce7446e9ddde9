#include "effects/Creator3DColorText.h"

#include <algorithm>
#include <cmath>

namespace Creator3DColorText {

QColor color(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    quint32 value = digits.toUInt(&ok, 16);
    // toUInt accepts a sign and surrounding blanks; the stored text is bare digits.
    const bool bare = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    });
    if (!ok || !bare)
        value = 0xFFFFFF;
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QString> text(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    // Extended components may fall outside 0…1; each is held to a byte so the text stays six digits.
    const auto byte = [](float component) { return std::clamp(int(std::lround(component * 255.0)), 0, 255); };
    return QString::asprintf("%02X%02X%02X", byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
}

} // namespace Creator3DColorText
