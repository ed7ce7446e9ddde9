/*
 * Exercises the store's saving, recording, moving, duplicating and deleting operations against a
 * real plan file in a temporary folder. Each test starts with one stored plan and a clock that
 * stands still until the test advances it; small helpers build a draft, save it and read the
 * stored copy back, so the assertions look at what the store holds and not at what was handed in.
 * A save gives the stored item a new revision, and an edit must carry the revision that is stored
 * at that moment, so a test reads the item again before changing it a second time. Refusals are
 * checked by their exact message.
 */
#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = ContentDestination;

// The refusal texts are compared word for word, so rewording one in the store means changing it
// here too.
const QString postGone = QStringLiteral("The post no longer exists.");
const QString stalePost =
    QStringLiteral("This post changed while the editor was open. Reopen it to load the latest version before saving.");
const QString frozenPost = QStringLiteral(
    "This post has publishing records. Duplicate it to create a revised post and preserve its history.");
// Unlike the texts above, this one is not thrown: it is expected as the unavailableReason of an
// attachment whose file was removed.
const QString exportRemoved = QStringLiteral("Export removed. Re-export or attach a replacement video before posting.");

class ContentStoreOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was never made.
        ASSERT_TRUE(dir.isValid());
        // The Account folder does not exist at this point. The first save has to create it along
        // with the file.
        store = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
        campaign = ContentCampaign{.title = QStringLiteral("Spring single"), .notes = {}};
        store->saveCampaign(campaign);
        // Reads the plan back because the local copy has no revision. Tests that pass campaign to
        // saveCampaign again depend on having the stored one.
        campaign = store->campaigns().first();
    }

    QString planPath() const { return dir.filePath(QStringLiteral("Account/content-plan-v1.json")); }

    // Builds an unsaved post that belongs to the fixture's plan and has no revision. The planned
    // day, 10 March, lies four days before the clock's 14 March, so a move to today shows. With
    // the two default platforms, one record leaves the post unfinished.
    ContentPost draft(const QString& title = QStringLiteral("Teaser"), QList<D> destinations = {D::tikTok, D::youtube})
    {
        ContentPost post{.campaignID = campaign.id, .title = title};
        post.plannedDay = QStringLiteral("2025-03-10");
        post.kind = ContentKind::video;
        post.destinations = std::move(destinations);
        return post;
    }

    // Saves a new draft and returns it as stored.
    ContentPost saved(const ContentPost& post)
    {
        store->savePost(post);
        // Reached only when savePost did not throw. The optional is dereferenced unchecked, so the
        // post must be stored under its own id.
        return *store->post(post.id);
    }

    // Returns a copy, so a test can keep it as a snapshot and compare it after later operations.
    // The id must be known to the store.
    ContentPost stored(const QUuid& id) const { return *store->post(id); }

    // A reference to a new non-empty file in the test folder.
    ContentAttachment media(const QString& name)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
        // Closing first puts the bytes on disk before the reference to the file is made.
        file.close();
        return ContentAttachment::make(QUrl::fromLocalFile(file.fileName()));
    }

    // Gives the raw file for checks that nothing was written. A save that touches a post would
    // change its revision, and with it these bytes.
    QByteArray planBytes() const
    {
        QFile file(planPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Members are destroyed in reverse order, so the store declared below goes away before the
    // clock it reads and before the folder that holds its file.
    QTemporaryDir dir;
    // Thursday 14 March 2025, 10:00 in Chicago.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
    std::unique_ptr<ContentStore> store;
    ContentCampaign campaign;
};

} // namespace

TEST_F(ContentStoreOperations, NewDraftsAreAppendedOnceAndCannotCarryHistory)
{
    // White space at both ends, the line break included, is trimmed on saving: the stored title is
    // "Teaser".
    ContentPost post = draft(QStringLiteral("  Teaser \n"));
    post.offerDependent = true;
    // This is the clock's own day, and it is dropped all the same. A new draft cannot bring a
    // confirmation along; that takes checkOffer on the stored post.
    post.offerCheckedDay = QStringLiteral("2025-03-14");
    store->savePost(post);

    const ContentPost first = stored(post.id);
    EXPECT_EQ(first.title, QStringLiteral("Teaser"));
    EXPECT_TRUE(first.revision.has_value());
    EXPECT_EQ(first.offerCheckedDay, std::nullopt);
    EXPECT_EQ(store->posts().size(), 1);

    // The same value again still carries no revision, but the stored post has one now.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(post); }), stalePost);

    ContentPost removed = draft();
    // A revision on an id the store does not know means that the editor had opened a stored post.
    // The store therefore reports a removal and does not append the post as a new draft.
    removed.revision = QUuid::createUuid();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(removed); }),
              QStringLiteral("This post was removed while its editor was open. Create a new draft instead."));

    ContentPost withHistory = draft();
    // The record names a chosen platform and has a valid date, so the only thing wrong is that a
    // new draft has a record at all.
    withHistory.posted.insert(QStringLiteral("tikTok"), ContentPublication{clock.now(), std::nullopt});
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(withHistory); }),
              QStringLiteral("New drafts cannot inherit publishing records. Mark destinations after publishing."));

    // Refusals before the commit leave the store's error alone and the list unchanged.
    EXPECT_EQ(store->error(), std::nullopt);
    // Comparing with the snapshot covers the revision too, so none of the three refusals can have
    // rewritten the first post.
    EXPECT_EQ(store->posts(), QList<ContentPost>{first});
}

TEST_F(ContentStoreOperations, EditsReplaceTheStoredPostAndWithdrawTheOfferConfirmation)
{
    ContentPost post = draft();
    post.offerDependent = true;
    post = saved(post);
    // The confirmation is written to the stored post under the clock's day, which gives the post a
    // new revision. The local copy is stale from here on.
    store->checkOffer(post.id, true);
    const ContentPost confirmed = stored(post.id);
    ASSERT_EQ(confirmed.offerCheckedDay, QStringLiteral("2025-03-14"));

    // Saving unchanged keeps the confirmation; a different day from the editor does not count.
    ContentPost otherDay = confirmed;
    // The editor's day is ignored both as a change and as a value: 14 March stays stored although
    // the editor sent 1 March.
    otherDay.offerCheckedDay = QStringLiteral("2025-03-01");
    store->savePost(otherDay);
    const ContentPost kept = stored(post.id);
    EXPECT_EQ(kept.offerCheckedDay, QStringLiteral("2025-03-14"));
    // Even a save that changes nothing takes a new revision, so an editor opened before it becomes
    // stale.
    EXPECT_NE(kept.revision, confirmed.revision);
    EXPECT_TRUE(store->isOfferChecked(kept));

    // Any other change withdraws it.
    ContentPost edited = kept;
    // Starts from kept, not from confirmed, whose revision the save above replaced. With the older
    // copy this would end in the stale message.
    edited.notes = QStringLiteral("Shoot at dusk");
    store->savePost(edited);
    EXPECT_EQ(stored(post.id).offerCheckedDay, std::nullopt);
    EXPECT_EQ(stored(post.id).notes, QStringLiteral("Shoot at dusk"));
    EXPECT_EQ(store->posts().size(), 1);

    // The editor's old copy is now stale.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(kept); }), stalePost);
}

TEST_F(ContentStoreOperations, PostsWithPublishingRecordsAreFrozen)
{
    const ContentPost post = saved(draft());
    // Only one of the two chosen platforms is recorded. A single record is enough to freeze the
    // post.
    store->markPosted(post.id, D::tikTok, true, QStringLiteral("https://www.tiktok.com/@artist/video/1"));
    const ContentPost published = stored(post.id);

    // Unchanged (but for a trailing space in the title) is allowed and gets a new revision.
    ContentPost unchanged = published;
    // The comparison runs on the trimmed title, so "Teaser " still counts as "Teaser" and the save
    // passes.
    unchanged.title += QLatin1Char(' ');
    store->savePost(unchanged);
    const ContentPost resaved = stored(post.id);
    EXPECT_NE(resaved.revision, published.revision);
    EXPECT_EQ(resaved.posted, published.posted);

    // Built from the latest stored copy, so the revision matches and the refusal can come only
    // from the changed title.
    ContentPost retitled = resaved;
    retitled.title = QStringLiteral("Teaser v2");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(retitled); }), frozenPost);

    // An editor whose records differ from the stored ones is refused before anything else.
    ContentPost otherRecords = resaved;
    otherRecords.posted.clear();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(otherRecords); }),
              QStringLiteral("Posting records changed while this editor was open. Reopen the post before saving."));
    // Here the platform is the same and only the link differs, so the records are compared by
    // content and not just by their keys.
    otherRecords = resaved;
    otherRecords.posted[QStringLiteral("tikTok")].url = QStringLiteral("https://www.tiktok.com/@artist/video/2");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->savePost(otherRecords); }),
              QStringLiteral("Posting records changed while this editor was open. Reopen the post before saving."));

    // Equality includes the revision, which shows that none of the three refused saves wrote
    // anything.
    EXPECT_EQ(stored(post.id), resaved);
}

TEST_F(ContentStoreOperations, SavingPlans)
{
    EXPECT_TRUE(campaign.revision.has_value());

    ContentCampaign edited = campaign;
    edited.title = QStringLiteral(" Summer single ");
    // The stored plan has no source key, and the save must leave it so while it accepts the new
    // title.
    edited.sourceKey = QStringLiteral("starter-summer");
    store->saveCampaign(edited);
    const ContentCampaign after = store->campaigns().first();
    EXPECT_EQ(after.title, QStringLiteral("Summer single"));
    EXPECT_EQ(after.sourceKey, std::nullopt); // editors cannot change the source key
    EXPECT_NE(after.revision, campaign.revision);

    // campaign is still the snapshot from SetUp, whose revision was replaced by the save above.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaign(campaign); }),
              QStringLiteral("This plan changed while the editor was open. Reopen it to load the latest version before "
                             "saving."));
    ContentCampaign gone{.title = QStringLiteral("Gone"), .notes = {}};
    // The revision marks this as an edit of a stored plan, while its id was never stored. Without
    // the revision it would be saved as a new plan.
    gone.revision = QUuid::createUuid();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaign(gone); }),
              QStringLiteral("This plan no longer exists. Create a new plan instead."));

    // A new plan keeps the source key it was given.
    ContentCampaign starter{.title = QStringLiteral("Starter"), .notes = {}};
    starter.sourceKey = QStringLiteral("starter-1");
    store->saveCampaign(starter);
    EXPECT_EQ(store->campaigns().last().sourceKey, QStringLiteral("starter-1"));
}

TEST_F(ContentStoreOperations, PlansWithStarterDraftsAreSavedTogetherOrNotAtAll)
{
    ContentCampaign plan{.title = QStringLiteral(" Tidelines "), .notes = {}};
    plan.sourceKey = QStringLiteral("song-tidelines");
    // The posts can refer to the plan before it is saved, because its id is set when the value is
    // created.
    ContentPost first{.campaignID = plan.id, .title = QStringLiteral(" Story ")};
    first.plannedDay = QStringLiteral("2025-03-20");
    // Like a single new draft, an imported one loses its confirmation day; this is checked after
    // the import below.
    first.offerCheckedDay = QStringLiteral("2025-03-14");
    ContentPost second{.campaignID = plan.id, .title = QStringLiteral("Artwork")};
    second.plannedDay = QStringLiteral("2025-03-22");

    const QString refusedPosts =
        QStringLiteral("Starter posts must be new drafts belonging to the new plan, without publishing history.");
    // Each of the three variants breaks one condition: the wrong plan, a revision, or a publishing
    // record. The last one also chooses Instagram, so that its record fits a selected platform.
    ContentPost foreign = second;
    foreign.campaignID = campaign.id;
    ContentPost revised = second;
    revised.revision = QUuid::createUuid();
    ContentPost recorded = second;
    recorded.destinations = {D::instagram};
    recorded.posted.insert(QStringLiteral("instagram"), ContentPublication{clock.now(), std::nullopt});
    // The first post is valid in each round, so one bad entry has to refuse the whole list.
    for (const ContentPost& bad : {foreign, revised, recorded})
        EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaignWithPosts(plan, {first, bad}); }),
                  refusedPosts);
    // An import counts as aimed at an existing plan in two cases: the id is already stored, as
    // here, or the plan carries a revision, as below, even when its id is unknown.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaignWithPosts(campaign, {}); }),
              QStringLiteral("A starter import must create a new plan. Existing plans are preserved."));
    ContentCampaign withRevision = plan;
    withRevision.revision = QUuid::createUuid();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaignWithPosts(withRevision, {}); }),
              QStringLiteral("A starter import must create a new plan. Existing plans are preserved."));
    // Still only the fixture's plan. The refused imports left no plan behind.
    EXPECT_EQ(store->campaigns().size(), 1);

    store->saveCampaignWithPosts(plan, {first, second});
    ASSERT_EQ(store->campaigns().size(), 2);
    EXPECT_EQ(store->campaigns().last().title, QStringLiteral("Tidelines"));
    EXPECT_TRUE(store->campaigns().last().revision.has_value());
    ASSERT_EQ(store->posts().size(), 2);
    EXPECT_EQ(store->posts()[0].title, QStringLiteral("Story"));
    EXPECT_EQ(store->posts()[0].offerCheckedDay, std::nullopt);
    // The posts keep their order and the ids they came with. Only the revision is added.
    EXPECT_EQ(store->posts()[1].id, second.id);
    EXPECT_TRUE(store->posts()[1].revision.has_value());

    // The same starter again is refused by the store's validation, which also shows the message.
    ContentCampaign again{.title = QStringLiteral("Tidelines"), .notes = {}};
    // The plan has a new id, so the clash is on the source key alone.
    again.sourceKey = plan.sourceKey;
    const QString duplicateStarter =
        QStringLiteral("This starter plan is already in your calendar. Open its existing copy to keep your edits.");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->saveCampaignWithPosts(again, {}); }), duplicateStarter);
    // This refusal comes from the validation inside the commit and is therefore also kept in
    // error(). The refusals before a commit are only thrown.
    EXPECT_EQ(store->error(), duplicateStarter);
    EXPECT_EQ(store->campaigns().size(), 2);
}

TEST_F(ContentStoreOperations, DuplicatingAndDeletingPosts)
{
    ContentPost post = draft();
    // Set by hand so that the copy can be checked for it; a post that was never moved has no such
    // day.
    post.originalPlannedDay = QStringLiteral("2025-03-01");
    post.offerDependent = true;
    post.platformCaptions = QMap<QString, QString>{{QStringLiteral("tikTok"), QStringLiteral("#newmusic")}};
    post = saved(post);
    // Gives the original a record, which the copy must not inherit and which later blocks deleting
    // the original.
    store->markPosted(post.id, D::tikTok, true);
    const ContentPost original = stored(post.id);

    const ContentPost copy = store->duplicatePost(post.id);
    EXPECT_NE(copy.id, post.id);
    EXPECT_EQ(copy.title, QStringLiteral("Teaser (copy)"));
    EXPECT_TRUE(copy.posted.isEmpty());
    EXPECT_TRUE(copy.revision.has_value());
    EXPECT_EQ(copy.originalPlannedDay, original.originalPlannedDay);
    EXPECT_EQ(copy.plannedDay, original.plannedDay);
    EXPECT_EQ(copy.platformCaptions, original.platformCaptions);
    EXPECT_TRUE(copy.offerDependent);
    // The returned value is the stored one, revision included, so a caller can open it for editing
    // without reading it again.
    EXPECT_EQ(store->posts().last(), copy);

    // The suffix is added to the whole title and not counted up.
    const ContentPost copyOfCopy = store->duplicatePost(copy.id);
    EXPECT_EQ(copyOfCopy.title, QStringLiteral("Teaser (copy) (copy)"));
    EXPECT_EQ(store->posts().size(), 3);

    EXPECT_EQ(failureMessage<ContentError>([&] { store->deletePost(post.id); }),
              QStringLiteral("This post now has publishing records. Its history is preserved; clear an incorrect "
                             "posting record before deleting the draft."));
    // The copy has no record, so it can go, while the original above could not.
    store->deletePost(copy.id);
    EXPECT_EQ(store->post(copy.id), std::nullopt);
    EXPECT_EQ(store->posts().size(), 2);

    const QUuid unknown = QUuid::createUuid();
    // With an unknown id all four operations give the same message, and markPosted reports it
    // although the platform itself would be fine.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->duplicatePost(unknown); }), postGone);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deletePost(unknown); }), postGone);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->markPosted(unknown, D::tikTok, true); }), postGone);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->checkOffer(unknown, true); }), postGone);
}

TEST_F(ContentStoreOperations, RecordingAgainKeepsTheDateAndAnEmptyLinkKeepsTheStoredOne)
{
    const ContentPost post = saved(draft());
    // The link is stored trimmed and the date is the clock's time.
    store->markPosted(post.id, D::youtube, true, QStringLiteral("  https://youtu.be/abc  "));
    const ContentPublication first = stored(post.id).posted.value(QStringLiteral("youtube"));
    EXPECT_EQ(first.date, clock.now());
    EXPECT_EQ(first.url, QStringLiteral("https://youtu.be/abc"));

    // Moves the clock on by an hour, so a record whose date was overwritten would no longer equal
    // the first one.
    clock.advance(3600);
    const auto before = stored(post.id).revision;
    // A link of only spaces counts as none after trimming. It neither clears the stored link nor
    // is refused as a bad one, but the post still gets a new revision.
    store->markPosted(post.id, D::youtube, true, QStringLiteral("   "));
    EXPECT_EQ(stored(post.id).posted.value(QStringLiteral("youtube")), first);
    EXPECT_NE(stored(post.id).revision, before);
    store->markPosted(post.id, D::youtube, true, std::nullopt);
    EXPECT_EQ(stored(post.id).posted.value(QStringLiteral("youtube")), first);

    store->markPosted(post.id, D::youtube, true, QStringLiteral("https://www.youtube.com/shorts/xyz"));
    const ContentPublication relinked = stored(post.id).posted.value(QStringLiteral("youtube"));
    // Only the link is replaced. The date still tells when the post was first recorded.
    EXPECT_EQ(relinked.date, first.date);
    EXPECT_EQ(relinked.url, QStringLiteral("https://www.youtube.com/shorts/xyz"));

    // Clearing a platform without a record still saves a new revision.
    const auto beforeClear = stored(post.id).revision;
    store->markPosted(post.id, D::tikTok, false);
    EXPECT_NE(stored(post.id).revision, beforeClear);
    store->markPosted(post.id, D::youtube, false);
    EXPECT_TRUE(stored(post.id).posted.isEmpty());
}

TEST_F(ContentStoreOperations, LinksAreCheckedBeforeTheyAreStored)
{
    const ContentPost post = saved(draft(QStringLiteral("Teaser"), {D::tikTok, D::youtube}));
    // Each link has its own reason for refusal: plain HTTP, a user name, a port other than the
    // default, another platform's host (twice), a host that merely ends in the platform's name,
    // and text that is no link.
    const struct {
        D destination;
        const char* link;
    } refused[] = {
        {D::youtube, "http://www.youtube.com/watch?v=1"},
        {D::youtube, "https://user@www.youtube.com/watch?v=1"},
        {D::youtube, "https://www.youtube.com:8443/watch?v=1"},
        {D::youtube, "https://www.instagram.com/p/1"},
        {D::tikTok, "https://youtu.be/abc"},
        {D::tikTok, "https://nottiktok.com/@artist"},
        {D::tikTok, "not a link"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(failureMessage<ContentError>(
                      [&] { store->markPosted(post.id, c.destination, true, QString::fromUtf8(c.link)); }),
                  QStringLiteral("Use an HTTPS post link from ") + label(c.destination)
                      + QStringLiteral(", without embedded sign-in details."))
            << c.link;
    }
    // The post still has its first revision, so the checks run before anything is committed.
    EXPECT_EQ(stored(post.id), post);
    EXPECT_EQ(store->error(), std::nullopt);

    // Instagram is not among the two chosen platforms. No link is passed, so the refusal cannot be
    // about the link.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->markPosted(post.id, D::instagram, true); }),
              QStringLiteral("Choose this destination in the draft before recording a post there."));
    ContentPost idea = draft(QStringLiteral("Idea"));
    // TikTok is chosen in this draft, so the refusal below is due to the kind alone.
    idea.kind = ContentKind::idea;
    idea = saved(idea);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->markPosted(idea.id, D::tikTok, true); }),
              QStringLiteral("Choose a video or image format before recording a published post."));
    // Clearing on an idea post is allowed.
    store->markPosted(idea.id, D::tikTok, false);
}

TEST_F(ContentStoreOperations, TheLastPlatformMovesThePlannedDayToTheLatestRecord)
{
    const ContentPost post = saved(draft()); // planned 2025-03-10
    store->markPosted(post.id, D::tikTok, true);
    // YouTube is still open after the first record, so the planned day stays.
    EXPECT_EQ(stored(post.id).plannedDay, QStringLiteral("2025-03-10"));
    EXPECT_EQ(stored(post.id).originalPlannedDay, std::nullopt);

    // The record made now completes both platforms. Its day, 16 March, becomes the planned day,
    // and 10 March moves to originalPlannedDay, which was empty.
    clock.advance(2 * 86400); // 16 March
    store->markPosted(post.id, D::youtube, true);
    EXPECT_EQ(stored(post.id).plannedDay, QStringLiteral("2025-03-16"));
    EXPECT_EQ(stored(post.id).originalPlannedDay, QStringLiteral("2025-03-10"));

    // Clearing never moves the days back.
    store->markPosted(post.id, D::youtube, false);
    EXPECT_EQ(stored(post.id).plannedDay, QStringLiteral("2025-03-16"));

    // A post that was moved before keeps its first planned day.
    ContentPost moved = draft(QStringLiteral("Moved"), {D::instagram});
    // With a single platform the first record also completes the post. The earlier original day
    // must survive, so 10 March is not written over 1 February.
    moved.originalPlannedDay = QStringLiteral("2025-02-01");
    moved = saved(moved);
    clock.advance(86400); // 17 March, 10:00 in Chicago
    store->markPosted(moved.id, D::instagram, true);
    EXPECT_EQ(stored(moved.id).plannedDay, QStringLiteral("2025-03-17"));
    EXPECT_EQ(stored(moved.id).originalPlannedDay, QStringLiteral("2025-02-01"));
}

TEST_F(ContentStoreOperations, MovingToTodayAndConfirmingTheOffer)
{
    ContentPost post = draft(QStringLiteral("No platforms yet"), {});
    post = saved(post);
    // A post without platforms counts as unfinished, so it can be moved.
    store->movePostToToday(post.id);
    EXPECT_EQ(stored(post.id).plannedDay, QStringLiteral("2025-03-14"));
    EXPECT_EQ(stored(post.id).originalPlannedDay, QStringLiteral("2025-03-10"));
    clock.advance(86400);
    // The second move changes only the planned day. The original day is filled once and stays 10
    // March, not 14 March.
    store->movePostToToday(post.id);
    EXPECT_EQ(stored(post.id).plannedDay, QStringLiteral("2025-03-15"));
    EXPECT_EQ(stored(post.id).originalPlannedDay, QStringLiteral("2025-03-10"));

    const ContentPost finished = saved(draft(QStringLiteral("Finished"), {D::tikTok}));
    store->markPosted(finished.id, D::tikTok, true);
    const QString unfinishedOnly = QStringLiteral("Only unfinished posts can be moved to today.");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->movePostToToday(finished.id); }), unfinishedOnly);
    // An unknown id gets the same message here, unlike the other operations, which say that the
    // post no longer exists.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->movePostToToday(QUuid::createUuid()); }), unfinishedOnly);

    // Only offer-dependent posts keep a confirmation.
    store->checkOffer(post.id, true);
    // The call does not throw for a post without an offer; it just stores no day.
    EXPECT_EQ(stored(post.id).offerCheckedDay, std::nullopt);
    ContentPost promo = draft(QStringLiteral("Promo"));
    promo.offerDependent = true;
    promo = saved(promo);
    EXPECT_FALSE(store->isOfferChecked(promo));
    store->checkOffer(promo.id, true);
    EXPECT_EQ(stored(promo.id).offerCheckedDay, QStringLiteral("2025-03-15"));
    EXPECT_TRUE(store->isOfferChecked(stored(promo.id)));
    // A confirmation holds for its own day only. The stored day is still 15 March, but today is
    // now 16 March, so the offer has to be checked again.
    clock.advance(86400);
    EXPECT_FALSE(store->isOfferChecked(stored(promo.id)));
    store->checkOffer(promo.id, false);
    EXPECT_EQ(stored(promo.id).offerCheckedDay, std::nullopt);
}

TEST_F(ContentStoreOperations, RemovedExportsAreMarkedWhereverTheyAreUsed)
{
    const ContentAttachment exportFile = media(QStringLiteral("Export.mp4"));
    const ContentAttachment other = media(QStringLiteral("Other.mp4"));

    ContentPost post = draft();
    // The same export is used as an attachment, as a video variant and as the chosen YouTube
    // video, while the second file must stay untouched.
    post.attachments = {exportFile};
    post.videoVariants = QList<ContentAttachment>{exportFile, other};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), exportFile.id}};
    post = saved(post);
    ContentPost unrelated = draft(QStringLiteral("Unrelated"));
    unrelated.attachments = {other};
    unrelated = saved(unrelated);

    // A file no post uses writes nothing.
    const QByteArray before = planBytes();
    store->markExportRemoved(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Nobody.mp4"))));
    EXPECT_EQ(planBytes(), before);

    // The file is named through a symbolic link to its folder.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("Linked"))));
    // The path differs from the stored one as text and matches only once the link and the dot are
    // resolved.
    store->markExportRemoved(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Linked/./Export.mp4"))));

    const ContentPost marked = stored(post.id);
    EXPECT_EQ(marked.attachments.first().unavailableReason, exportRemoved);
    EXPECT_EQ(marked.videoVariants->at(0).unavailableReason, exportRemoved);
    EXPECT_EQ(marked.videoVariants->at(1).unavailableReason, std::nullopt);
    EXPECT_NE(marked.revision, post.revision);
    // Equal including the revision: a post that does not use the file is not saved again.
    EXPECT_EQ(stored(unrelated.id), unrelated);
    EXPECT_EQ(marked.status(QStringLiteral("2025-03-01")), QStringLiteral("Draft"));
}

TEST_F(ContentStoreOperations, AFailedCommitChangesNothingAndShowsItsMessage)
{
    const ContentPost post = saved(draft());
    QFile file(planPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // One added space leaves the JSON valid, but the bytes no longer match what the store last
    // wrote.
    file.write(" ");
    file.close();

    const QString changedOutside = QStringLiteral(
        "The plan file changed outside this window. Reopen the Manager to load it before saving more changes.");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->markPosted(post.id, D::tikTok, true); }), changedOutside);
    EXPECT_EQ(store->error(), changedOutside);
    // The record was not kept in memory either, so the list still agrees with the last successful
    // save.
    EXPECT_EQ(stored(post.id), post);
}
