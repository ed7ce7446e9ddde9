/*
 * Turns video destinations into post platforms and builds a post from exported files. Both public
 * functions expand destinations through the same switch and keep a platform where it first
 * appears. In draft the profiles, the given files and the new attachments share one index, so
 * their order must agree.
 */
#include "CreationPostExport.h"

#include "planner/ContentDates.h"
#include "planner/ContentError.h"

namespace {

using P = ContentDestination;
using V = VideoDestination;

// The platforms a video destination is posted to; the shared vertical output serves them all.
QList<ContentDestination> platforms(VideoDestination destination)
{
    switch (destination) {
    case V::sharedVertical:
        return allCases<ContentDestination>();
    case V::tikTok:
        return {P::tikTok};
    case V::instagramReels:
    case V::instagramFeed:
        return {P::instagram};
    case V::youtubeShorts:
    case V::youtube:
        return {P::youtube};
    case V::facebookReels:
    case V::facebookFeed:
        return {P::facebook};
    case V::snapchat:
        return {P::snapchat};
    }
    return {};
}

} // namespace

namespace CreationPostExport {

QList<ContentDestination> destinations(const VideoDesign& design)
{
    QList<ContentDestination> result;
    // The destinations instagramReels, instagramFeed, tikTok give instagram, tikTok: the second
    // adds nothing new.
    for (VideoDestination destination : design.destinations) {
        for (ContentDestination platform : platforms(destination)) {
            if (!result.contains(platform))
                result.append(platform);
        }
    }
    return result;
}

ContentPost draft(const CreationProject& project, const QList<QUrl>& urls, const QUuid& campaignID, const Clock& clock)
{
    const QList<VideoOutputProfile> profiles = project.video.profiles();
    // Equal sizes make the shared index below valid, and refusing an empty list keeps
    // variants.first() valid. The order of the files cannot be checked here.
    if (urls.isEmpty() || urls.size() != profiles.size())
        throw ContentError(QStringLiteral("Finish exporting every selected format before creating a post."));

    QList<ContentAttachment> variants;
    for (const QUrl& url : urls)
        variants.append(ContentAttachment::make(url, project.title));

    QList<ContentDestination> postDestinations;
    QMap<QString, QUuid> platformVideoIDs;
    // If the first profile serves sharedVertical and the second youtube, the first file is chosen
    // for all platforms, YouTube included; the second file is still carried in videoVariants.
    for (qsizetype index = 0; index < profiles.size(); ++index) {
        for (VideoDestination destination : profiles.at(index).destinations) {
            for (ContentDestination platform : platforms(destination)) {
                if (!postDestinations.contains(platform))
                    postDestinations.append(platform);
                // The first profile that serves a platform provides its video.
                if (!platformVideoIDs.contains(rawValue(platform)))
                    platformVideoIDs.insert(rawValue(platform), variants.at(index).id);
            }
        }
    }

    ContentPost post;
    post.id = QUuid::createUuid();
    post.campaignID = campaignID;
    post.title = project.title;
    post.plannedDay = ContentDates::day(clock.now());
    post.kind = ContentKind::video;
    post.destinations = postDestinations;
    // The attachment is a copy of the first variant and has the same id, so an entry in
    // platformVideoIDs can match it in either list.
    post.attachments = {variants.first()};
    post.videoVariants = variants;
    post.platformVideoIDs = platformVideoIDs;
    return post;
}

} // namespace CreationPostExport
