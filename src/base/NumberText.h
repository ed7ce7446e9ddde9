#pragma once

#include <QString>

// The text of a double as cache keys and fingerprints print it: the shortest digits that read
// back exactly, "30.0" for whole numbers, exponent form outside 1e-4 ..< 1e16 ("1e-05", "1.5e+20"),
// and "nan", "inf", "-inf" for non-finite values.
namespace NumberText {
QString format(double value);
}
