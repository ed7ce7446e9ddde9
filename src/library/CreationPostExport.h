#pragma once

#include "library/CreationProject.h"

#include "planner/ContentDestination.h"
#include "planner/ContentPost.h"

#include "model/VideoDesign.h"

#include "base/Clock.h"

#include <QList>
#include <QUrl>
#include <QUuid>

// A video creation's exports in the planner's terms: the platforms its destinations reach, and a
// new post draft carrying one video per output.
namespace CreationPostExport {

// The post platforms of the design's destinations, each once, in order of first appearance.
QList<ContentDestination> destinations(const VideoDesign& design);

// A new draft with one video per output profile of the creation's video, the files given in
// profile order; each platform posts the file of the first profile that serves it. Nothing is
// saved. Throws ContentError unless there is exactly one usable file per profile.
ContentPost draft(const CreationProject& project, const QList<QUrl>& urls, const QUuid& campaignID,
                  const Clock& clock = Clock::system());

} // namespace CreationPostExport
