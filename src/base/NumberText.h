#pragma once

#include <QLocale>
#include <QString>

// The text of a double as cache keys and fingerprints print it: the shortest digits that read
// back exactly, "30.0" for whole numbers, exponent form outside 1e-4 ..< 1e16 ("1e-05", "1.5e+20"),
// and "nan", "inf", "-inf" for non-finite values.
namespace NumberText {
QString format(double value);
// The value in the locale with at least `minimumDigits` and at most `maximumDigits` fraction
// digits, rounded to the last one: 2, 2.5 and 2.26 for 0 to 2 digits, 0.50 for exactly 2.
QString localized(double value, int minimumDigits, int maximumDigits, const QLocale& locale = QLocale());
}
