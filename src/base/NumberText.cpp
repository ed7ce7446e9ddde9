/*
 * Prints doubles in two ways: a locale-independent form rebuilt from the digits and exponent of
 * std::to_chars, and a rounded form for display in a locale. The first depends only on the value,
 * so equal text can stand for equal numbers.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

QString format(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+17".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);

    std::string sign;
    // The sign is set aside so that only digits are rearranged below. Negative zero keeps it and
    // prints "-0.0".
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const auto ePos = text.find('e');
    const std::string mantissa = text.substr(0, ePos);
    // 1234.5 arrives as "1.2345e+03", which gives the digits "12345" and the exponent 3.
    const int exponent = std::stoi(text.substr(ePos + 1));
    std::string digits;
    for (char ch : mantissa) {
        if (ch != '.')
            digits.push_back(ch);
    }

    std::string out;
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            // 0.00012 has exponent -4 and digits "12", so three zeros go between the point and the
            // digits.
            out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            // No digits are left for the fraction: 30 has the digit "3" and exponent 1, so one
            // zero and ".0" follow.
            out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        // Pads the exponent to at least two digits, as in "1e-05".
        if (magnitude < 10)
            out += "0";
        out += std::to_string(magnitude);
    }
    return QString::fromStdString(sign + out);
}

QString localized(double value, int minimumDigits, int maximumDigits, const QLocale& locale)
{
    // The maximum is fixed first, since std::clamp needs its lower bound not to exceed its upper
    // one.
    maximumDigits = std::max(maximumDigits, 0);
    minimumDigits = std::clamp(minimumDigits, 0, maximumDigits);
    if (!std::isfinite(value))
        return locale.toString(value, 'f', maximumDigits);
    const double scale = std::pow(10.0, maximumDigits);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // no "-0.00" for a small negative number
    if (minimumDigits == maximumDigits)
        return locale.toString(rounded, 'f', maximumDigits);
    const QString shortest = locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(locale.decimalPoint());
    const qsizetype digits = point < 0 ? 0 : shortest.size() - point - locale.decimalPoint().size();
    if (digits >= minimumDigits && digits <= maximumDigits)
        return shortest;
    // Reached when the shortest text has too few or too many digits: 2 with 1 to 2 digits has
    // none, so it becomes "2.0".
    return locale.toString(rounded, 'f', std::clamp(int(digits), minimumDigits, maximumDigits));
}

} // namespace NumberText
