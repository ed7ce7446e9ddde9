/*
 * Builds a preview pane's value and derives an id from its settings and optional parts.
 */
#include "VideoPreviewGroup.h"

#include <utility>

VideoPreviewGroup::VideoPreviewGroup(VideoProfileSettings settings, QList<VideoDestination> destinations,
                                     std::optional<VideoDestination> paneDestination,
                                     std::optional<QString> combinedKey)
    : settings(settings), destinations(std::move(destinations)), paneDestination(paneDestination),
      combinedKey(std::move(combinedKey))
{
}

QString VideoPreviewGroup::id() const
{
    QString result = settings.key();
    // Membership anywhere in the list is enough; the shared destination need not lead.
    if (destinations.contains(VideoDestination::sharedVertical))
        result += QStringLiteral("-shared");
    // Each suffix has its own marker and a fixed order, so panes with equal settings stay
    // distinguishable by role.
    if (paneDestination)
        result += QStringLiteral("-pane-") + rawValue(*paneDestination);
    if (combinedKey)
        result += QStringLiteral("-combined-") + *combinedKey;
    return result;
}
