#pragma once

#include <QString>

struct VideoDesign;

namespace PreviewHitTesting {

// Whether an edit made in the output `editedID` shows in the output `profileID`: always for the
// same output; never when the edited output keeps its edits to a destination of its own;
// otherwise exactly when the asked output does not keep its own either.
bool formatIsAffected(const VideoDesign& design, const QString& profileID, const QString& editedID);

} // namespace PreviewHitTesting
