#pragma once

#include "library/CreatorSignatureStyles.h"

#include <QString>

// Renders the preview files of a signature style through the export path: its design planned for
// its first output at a preview size, encoded as "<id>.mp4", and the movie's frame at the style's
// preview time saved as "<id>.png". Blocks. Throws the export's failure; a failed file is removed.
namespace CreatorStyleRender {

inline constexpr int shortEdge = 720;

void render(const CreatorSignatureStyles::SignatureStyle& style, const QString& folder);

} // namespace CreatorStyleRender
