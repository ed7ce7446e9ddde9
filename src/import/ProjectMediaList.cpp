/*
 * Builds the rows in two passes over the design, taking over each listed clip's id and source and
 * skipping audio with a companionVideoID.
 */
#include "import/ProjectMediaList.h"

namespace ProjectMediaList {

QList<Row> rows(const VideoDesign& design)
{
    QList<Row> listed;
    for (const VideoClip& clip : design.clips)
        listed.append({clip.id, false, clip.source});
    for (const VideoAudioClip& clip : design.audio)
        if (!clip.companionVideoID)
            listed.append({clip.id, true, clip.source});
    return listed;
}

} // namespace ProjectMediaList
