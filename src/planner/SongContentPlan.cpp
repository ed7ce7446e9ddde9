/*
 * Builds unsaved draft posts for a campaign, either one per attachment or three ideas spread over
 * five days. drafts() chooses the branch, draft() fills the fields both share, and addingDays()
 * works out the later days. Nothing here sets a revision or a publishing record, which
 * ContentStore::saveCampaignWithPosts() would refuse.
 */
#include "SongContentPlan.h"

#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"
#include "planner/IcuText.h"

#include "base/PathText.h"

namespace SongContentPlan {

namespace {

// Snapchat is never preselected.
QList<ContentDestination> destinationsFor(ContentKind kind)
{
    if (kind == ContentKind::video)
        return {ContentDestination::tikTok, ContentDestination::instagram, ContentDestination::youtube,
                ContentDestination::facebook};
    return {ContentDestination::instagram, ContentDestination::facebook};
}

ContentPost draft(const ContentCampaign& campaign, const QString& title, ContentKind kind, const QString& plannedDay)
{
    ContentPost post{.campaignID = campaign.id, .title = title};
    post.plannedDay = plannedDay;
    post.kind = kind;
    post.destinations = destinationsFor(kind);
    return post;
}

// The date `days` days later on the planner calendar; the date itself when the calendar cannot
// tell.
QDateTime addingDays(int days, const QDateTime& date)
{
    // Adds calendar days rather than blocks of 24 hours, so a clock change in between does not
    // shift the day. ICU calls do nothing once status holds a failure, which is why one check
    // after the last call is enough.
    auto planner = ContentCalendar::calendar();
    if (!planner)
        return date;
    UErrorCode status = U_ZERO_ERROR;
    planner->setTime(IcuText::toUDate(date), status);
    planner->add(UCAL_DATE, days, status);
    const UDate later = planner->getTime(status);
    if (U_FAILURE(status))
        return date;
    return IcuText::fromUDate(later);
}

} // namespace

QList<ContentPost> drafts(const ContentCampaign& campaign, const QString& starting,
                          const QList<ContentAttachment>& existing, bool createIdeas)
{
    QList<ContentPost> posts;
    if (!existing.isEmpty()) {
        for (const ContentAttachment& media : existing) {
            // Lower case makes "CLIP.MP4" and "clip.mp4" the same kind.
            const bool isVideo = ContentAttachment::videoExtensions().contains(PathText::extension(media.name).toLower());
            ContentPost post = draft(campaign, media.name, isVideo ? ContentKind::video : ContentKind::images, starting);
            post.attachments = {media};
            posts.append(post);
        }
        return posts;
    }
    if (!createIdeas)
        return posts;

    // Only the ideas need a real date to count from; the media drafts above take `starting` as
    // given.
    const auto start = ContentDates::parse(starting);
    if (!start)
        return posts;
    const QString song = campaign.song ? campaign.song->title : campaign.title;
    const struct {
        const char* ending;
        ContentKind kind;
        int offset;
    } ideas[] = {
        {" · song story", ContentKind::video, 0},
        {" · artwork post", ContentKind::images, 2},
        {" · performance clip", ContentKind::video, 4},
    };
    // Starting on 30 January, the offsets 0, 2 and 4 give 30 January, 1 February and 3 February.
    for (const auto& idea : ideas)
        posts.append(draft(campaign, song + QString::fromUtf8(idea.ending), idea.kind,
                           ContentDates::day(addingDays(idea.offset, *start))));
    return posts;
}

} // namespace SongContentPlan
