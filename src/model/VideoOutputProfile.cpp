/*
 * Builds an output's identifier and its readable labels from its settings, variant and
 * destinations.
 */
#include "VideoOutputProfile.h"

#include <QStringList>

QString VideoOutputProfile::id() const
{
    const QString key = settings.key();
    // The variant keeps outputs with equal settings apart, which matters wherever framings or
    // layouts are stored by this id.
    return variant ? key + QLatin1Char('-') + *variant : key;
}

QString VideoOutputProfile::destinationNames() const
{
    QStringList names;
    for (VideoDestination destination : destinations)
        names.append(displayName(destination));
    return names.join(QStringLiteral(", "));
}

QString VideoOutputProfile::label() const
{
    return rawValue(settings.aspect) + QStringLiteral(" · ") + destinationNames();
}
