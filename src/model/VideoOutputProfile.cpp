#include "VideoOutputProfile.h"

#include <QStringList>

QString VideoOutputProfile::id() const
{
    const QString key = settings.key();
    return variant ? key + QLatin1Char('-') + *variant : key;
}

QString VideoOutputProfile::label() const
{
    QStringList names;
    for (VideoDestination destination : destinations)
        names.append(displayName(destination));
    return rawValue(settings.aspect) + QStringLiteral(" · ") + names.join(QStringLiteral(", "));
}
