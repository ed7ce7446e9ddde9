/*
 * Turns byte counts into a capped fraction and a label whose percentage is cut, not rounded: 999
 * of 1000 bytes shows 99%.
 */
#include "MediaImportProgress.h"

#include <algorithm>
#include <cmath>

double MediaImportProgress::fraction() const
{
    if (totalBytes <= 0)
        return 0;
    return std::min(1.0, double(completedBytes) / double(totalBytes));
}

QString MediaImportProgress::label() const
{
    const int percent = totalBytes < 1 ? 0 : int(std::trunc(fraction() * 100));
    return QStringLiteral("Copying ") + fileName + QStringLiteral(" \u00b7 ") + QString::number(percent) + QLatin1Char('%');
}
