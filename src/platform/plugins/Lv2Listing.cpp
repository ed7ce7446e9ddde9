/*
 * Builds the message for an unreadable bundle, naming only the path's last component.
 */
#include "Lv2Listing.h"

#include <QFileInfo>

QString Lv2UnreadableBundle::messageFor(const QString& bundlePath)
{
    return QStringLiteral("The plug-in bundle \u201c%1\u201d could not be read. Its plug-ins are left out until it changes.")
        .arg(QFileInfo(bundlePath).fileName());
}
