#pragma once

#include "planner/ContentAttachment.h"
#include "planner/ContentCampaign.h"
#include "planner/ContentPost.h"

#include <QList>
#include <QString>

// The first posts of a new content plan for a song. Builds values only; the store checks and
// saves them with the plan.
namespace SongContentPlan {

// One draft per media reference, in order, planned on `starting` (video files become video
// posts, anything else an images post). Without media and with createIdeas, three idea drafts
// on the starting day and two and four days after it; none when `starting` is no valid day.
QList<ContentPost> drafts(const ContentCampaign& campaign, const QString& starting,
                          const QList<ContentAttachment>& existing, bool createIdeas);

} // namespace SongContentPlan
