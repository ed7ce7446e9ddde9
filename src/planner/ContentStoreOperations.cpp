// The operations that change plans and posts; every one ends in commit().

#include "ContentStore.h"

#include "planner/ContentDates.h"
#include "planner/ContentError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>


namespace {

// Ends the calling operation by throwing a ContentError. The operations below call it while their
// edits are still in local copies, so a refusal leaves m_campaigns and m_posts as they were. Being
// [[noreturn]], it also lets a caller use an index or optional right after the check without an
// else.
[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

const char* const postGone = "The post no longer exists.";

// A revision is a random id that is only compared for equality. It says whether a copy is current,
// not which of two copies is newer.
QUuid newRevision()
{
    return QUuid::createUuid();
}

// Returns the position of the first match, or -1 when there is none, so callers must test for a
// negative result before indexing.
qsizetype indexOfPost(const QList<ContentPost>& posts, const QUuid& id)
{
    for (qsizetype index = 0; index < posts.size(); ++index) {
        if (posts[index].id == id)
            return index;
    }
    return -1;
}

qsizetype indexOfCampaign(const QList<ContentCampaign>& campaigns, const QUuid& id)
{
    for (qsizetype index = 0; index < campaigns.size(); ++index) {
        if (campaigns[index].id == id)
            return index;
    }
    return -1;
}

// The path with symbolic links resolved; a path that does not exist is only made standard.
QString normalisedPath(const QString& path)
{
    // canonicalFilePath() is empty for a missing file, the usual case once an export is deleted.
    // The fallback still turns "/a/../b.mp4" into "/b.mp4", but leaves symbolic links in the path
    // unresolved.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

} // namespace

// Adds a new plan or replaces a stored one, using the revision as an optimistic lock. The argument
// is not updated with the new revision, so a caller has to read the plan again before saving it a
// second time, or the second save is refused.
void ContentStore::saveCampaign(const ContentCampaign& campaign)
{
    ContentCampaign saved = campaign;
    saved.title = saved.title.trimmed();
    QList<ContentCampaign> campaigns = m_campaigns;

    const qsizetype index = indexOfCampaign(campaigns, saved.id);
    if (index < 0) {
        // A revision is given out on saving, so a plan that carries one but is not in the list was
        // stored earlier and has since gone. Appending it would bring a removed plan back.
        if (saved.revision)
            refuse("This plan no longer exists. Create a new plan instead.");
        saved.revision = newRevision();
        campaigns.append(saved);
    } else {
        const ContentCampaign& stored = campaigns[index];
        if (saved.revision != stored.revision)
            refuse("This plan changed while the editor was open. Reopen it to load the latest version before saving.");
        // Editors cannot change which starter plan a plan came from.
        saved.sourceKey = stored.sourceKey;
        // The revision changes only after the comparison above, and makes other copies taken
        // before this save stale.
        saved.revision = newRevision();
        campaigns[index] = saved;
    }
    commit(campaigns, m_posts);
}

// Checks the plan and the whole list of posts before building anything, then stores both with a
// single commit(), so the plan is not handed over without its posts. An empty list of posts is
// accepted and adds the plan alone.
void ContentStore::saveCampaignWithPosts(const ContentCampaign& campaign, const QList<ContentPost>& posts)
{
    if (campaign.revision || indexOfCampaign(m_campaigns, campaign.id) >= 0)
        refuse("A starter import must create a new plan. Existing plans are preserved.");
    for (const ContentPost& post : posts) {
        if (post.campaignID != campaign.id || post.revision || !post.posted.isEmpty())
            refuse("Starter posts must be new drafts belonging to the new plan, without publishing history.");
    }

    ContentCampaign savedCampaign = campaign;
    savedCampaign.title = savedCampaign.title.trimmed();
    savedCampaign.revision = newRevision();
    QList<ContentCampaign> campaigns = m_campaigns;
    campaigns.append(savedCampaign);

    QList<ContentPost> allPosts = m_posts;
    // Taken by value because the loop changes each post, while the caller's list stays as it is.
    for (ContentPost post : posts) {
        post.title = post.title.trimmed();
        post.offerCheckedDay.reset();
        post.revision = newRevision();
        allPosts.append(post);
    }
    commit(campaigns, allPosts);
}

// Adds a new draft or replaces a stored post. The checks run from general to specific: the
// revision first, then the posting records, then whether a post with records was edited at all.
void ContentStore::savePost(const ContentPost& post)
{
    ContentPost saved = post;
    saved.title = saved.title.trimmed();
    QList<ContentPost> posts = m_posts;

    const qsizetype index = indexOfPost(posts, saved.id);
    if (index < 0) {
        if (saved.revision)
            refuse("This post was removed while its editor was open. Create a new draft instead.");
        if (!saved.posted.isEmpty())
            refuse("New drafts cannot inherit publishing records. Mark destinations after publishing.");
        saved.offerCheckedDay.reset();
        saved.revision = newRevision();
        posts.append(saved);
    } else {
        const ContentPost& stored = posts[index];
        if (saved.revision != stored.revision)
            refuse("This post changed while the editor was open. Reopen it to load the latest version before saving.");
        // markPosted() renews the revision, so a difference that gets past the check above lies in
        // the records of the passed post itself. This keeps savePost() from becoming a second way
        // to change them.
        if (saved.posted != stored.posted)
            refuse("Posting records changed while this editor was open. Reopen the post before saving.");
        // The offer confirmation is the store's; an editor's copy of it does not count as a change.
        saved.offerCheckedDay = stored.offerCheckedDay;
        // Compared after the trim and the offer day, and before the new revision is set, so that
        // only real edits count. With "Teaser" stored, saving " Teaser " with nothing else changed
        // is no edit: it passes even with publishing records and keeps the offer confirmation.
        const bool unchanged = saved == stored;
        if (!stored.posted.isEmpty() && !unchanged)
            refuse("This post has publishing records. Duplicate it to create a revised post and preserve its history.");
        // Any edit withdraws the day's offer confirmation.
        if (!unchanged)
            saved.offerCheckedDay.reset();
        // Renewed even when nothing was edited, so any other editor open on this post has to
        // reload.
        saved.revision = newRevision();
        posts[index] = saved;
    }
    commit(m_campaigns, posts);
}

// Goes through savePost(), which dictates the fields reset here: the new id keeps it from finding
// the original, and a leftover revision or publishing record would be refused for a new draft. The
// result is read back from the store because savePost() sets the revision on its own copy.
ContentPost ContentStore::duplicatePost(const QUuid& id)
{
    const auto original = post(id);
    if (!original)
        refuse(postGone);
    ContentPost copy = *original;
    copy.id = QUuid::createUuid();
    copy.title = original->title + QStringLiteral(" (copy)");
    copy.posted.clear();
    copy.offerCheckedDay.reset();
    copy.revision.reset();
    savePost(copy);
    return *post(copy.id);
}

// A post with even one publishing record is kept. The record has to be taken off with
// markPosted(..., false, ...) first.
void ContentStore::deletePost(const QUuid& id)
{
    QList<ContentPost> posts = m_posts;
    const qsizetype index = indexOfPost(posts, id);
    if (index < 0)
        refuse(postGone);
    if (!posts[index].posted.isEmpty())
        refuse("This post now has publishing records. Its history is preserved; clear an incorrect posting record "
               "before deleting the draft.");
    posts.removeAt(index);
    commit(m_campaigns, posts);
}

// Adds, updates or removes the record of one destination, keyed by its raw value. No revision is
// passed in: the change applies to the post as stored now, and the new revision makes open editors
// stale.
void ContentStore::markPosted(const QUuid& postID, ContentDestination destination, bool posted,
                              const std::optional<QString>& url)
{
    QList<ContentPost> posts = m_posts;
    const qsizetype index = indexOfPost(posts, postID);
    if (index < 0)
        refuse(postGone);
    ContentPost& post = posts[index];
    if (!post.destinations.contains(destination))
        refuse("Choose this destination in the draft before recording a post there.");

    const QString key = rawValue(destination);
    if (posted) {
        if (post.kind == ContentKind::idea)
            refuse("Choose a video or image format before recording a published post.");
        // Stays empty for a missing or blank link, which is allowed: a post can be recorded
        // without one.
        std::optional<QString> link;
        if (url && !url->trimmed().isEmpty()) {
            link = url->trimmed();
            // Strict parsing leaves a malformed link invalid instead of letting QUrl repair it, so
            // the check sees what was typed.
            if (!acceptsPostURL(destination, QUrl(*link, QUrl::StrictMode)))
                throw ContentError(QStringLiteral("Use an HTTPS post link from ") + label(destination)
                                   + QStringLiteral(", without embedded sign-in details."));
        }
        // The old record is read through this iterator before insert() below, which may invalidate
        // it.
        const auto existing = post.posted.constFind(key);
        ContentPublication record;
        if (existing != post.posted.cend()) {
            // Recording again never moves the date, and an empty link keeps the stored one.
            record.date = existing->date;
            record.url = link ? link : existing->url;
        } else {
            record.date = m_clock.now();
            record.url = link;
        }
        post.posted.insert(key, record);
    } else {
        post.posted.remove(key);
    }

    // Once the post is fully posted, its planned day becomes the day of the latest record. Planned
    // for 1 March and posted on 3 and 5 March, it moves to 5 March and keeps 1 March as the
    // original day. Removing a record later does not by itself move it back.
    if (post.isFullyPosted()) {
        QDateTime latest;
        for (const ContentPublication& record : std::as_const(post.posted)) {
            if (!latest.isValid() || record.date > latest)
                latest = record.date;
        }
        // Filled only when empty, so the first planned day survives later moves, including those
        // by movePostToToday().
        if (!post.originalPlannedDay)
            post.originalPlannedDay = post.plannedDay;
        post.plannedDay = ContentDates::day(latest);
    }
    post.revision = newRevision();
    commit(m_campaigns, posts);
}

// An unknown id and a fully posted post get the same refusal. A finished post must stay on the day
// markPosted() gave it.
void ContentStore::movePostToToday(const QUuid& id)
{
    QList<ContentPost> posts = m_posts;
    const qsizetype index = indexOfPost(posts, id);
    if (index < 0 || posts[index].isFullyPosted())
        refuse("Only unfinished posts can be moved to today.");
    ContentPost& post = posts[index];
    if (!post.originalPlannedDay)
        post.originalPlannedDay = post.plannedDay;
    post.plannedDay = today();
    post.revision = newRevision();
    commit(m_campaigns, posts);
}

// Stores today as the day of confirmation rather than a plain flag. Passing true for a post that
// does not depend on an offer clears the day, just as false does.
void ContentStore::checkOffer(const QUuid& postID, bool checked)
{
    QList<ContentPost> posts = m_posts;
    const qsizetype index = indexOfPost(posts, postID);
    if (index < 0)
        refuse(postGone);
    ContentPost& post = posts[index];
    if (checked && post.offerDependent)
        post.offerCheckedDay = today();
    else
        post.offerCheckedDay.reset();
    post.revision = newRevision();
    commit(m_campaigns, posts);
}

// Flags the attachments and video variants that point to the removed file, in all posts, and
// commits once at the end. The references stay in their posts with a reason set, and nothing is
// committed when no post used the file.
void ContentStore::markExportRemoved(const QUrl& url)
{
    static const QString reason =
        QStringLiteral("Export removed. Re-export or attach a replacement video before posting.");
    if (!url.isLocalFile())
        return;
    const QString removed = normalisedPath(url.toLocalFile());

    QList<ContentPost> posts = m_posts;
    bool changed = false;
    for (ContentPost& post : posts) {
        QList<ContentAttachment> references = post.attachments;
        if (post.videoVariants)
            references += *post.videoVariants;
        // Gathers ids from both lists first, so a reference held as an attachment and as a variant
        // under the same id is marked in both places.
        QSet<QUuid> matching;
        for (const ContentAttachment& reference : std::as_const(references)) {
            const auto resolved = reference.resolvedURL();
            if (resolved && normalisedPath(resolved->toLocalFile()) == removed)
                matching.insert(reference.id);
        }
        if (matching.isEmpty())
            continue;

        const auto mark = [&](QList<ContentAttachment>& list) {
            for (ContentAttachment& reference : list) {
                if (matching.contains(reference.id))
                    reference.unavailableReason = reason;
            }
        };
        mark(post.attachments);
        if (post.videoVariants)
            mark(*post.videoVariants);
        // Makes open editors stale, so that saving one cannot put the reference back without its
        // reason.
        post.revision = newRevision();
        changed = true;
    }
    if (changed)
        commit(m_campaigns, posts);
}
