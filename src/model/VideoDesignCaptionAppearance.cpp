// Setting one appearance property on a caption, or on every caption of its sequence.

#include "VideoDesign.h"

#include <algorithm>

QList<QUuid> VideoDesign::captionAppearanceTargets(const QUuid& titleID, bool styling, bool wholeSequence) const
{
    const auto found = std::find_if(titles.cbegin(), titles.cend(), [&](const VideoTitle& title) { return title.id == titleID; });
    if (found == titles.cend())
        return {};
    if (!wholeSequence || !styling || found->isCaption != true)
        return {titleID};

    // The sequence: captions with the same sequence id, or without one, on the same title track.
    QList<QUuid> ids;
    for (auto title = titles.cbegin(); title != titles.cend(); ++title) {
        if (title->isCaption != true)
            continue;
        const bool sameSequence = found->captionSequenceID
            ? title->captionSequenceID == found->captionSequenceID
            : found->titleTrackID && title->titleTrackID == found->titleTrackID;
        if (title == found || sameSequence)
            ids.append(title->id);
    }
    return ids;
}
