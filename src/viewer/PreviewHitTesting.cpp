#include "viewer/PreviewHitTesting.h"

#include "model/VideoDesign.h"

namespace PreviewHitTesting {

bool formatIsAffected(const VideoDesign& design, const QString& profileID, const QString& editedID)
{
    if (profileID == editedID)
        return true;
    if (design.localEditDestination(editedID))
        return false;
    return !design.localEditDestination(profileID);
}

} // namespace PreviewHitTesting
