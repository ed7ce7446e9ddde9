/*
 * Checks how a plan is turned into draft posts and how the store takes them. With media, there is
 * one draft per file, in the order given, and the starting day is copied unparsed. Without media,
 * three song ideas are laid out from a starting day that must parse, provided the last argument
 * asks for them. The final test joins both halves: the store saves the ideas with their plan, but
 * refuses a media draft whose day does not exist.
 */
#include "planner/ContentError.h"
#include "planner/ContentStore.h"
#include "planner/SongContentPlan.h"

#include "support/FailureMessage.h"

#include <QFile>
#include <QTemporaryDir>


#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

// These lists are compared with QList equality, so the order of the platforms is checked as well
// as their presence.
const QList<D> videoPlatforms{D::tikTok, D::instagram, D::youtube, D::facebook};
const QList<D> imagePlatforms{D::instagram, D::facebook};

// The song gets a new random id on each call, so a test calls this once and keeps the plan for its
// comparisons.
ContentCampaign songPlan()
{
    ContentCampaign plan{.title = QStringLiteral("Launch plan"), .notes = {}};
    plan.song = ContentSongReference{QUuid::createUuid(), QStringLiteral("Tidelines"), std::nullopt};
    return plan;
}

// Every draft is a fresh post of the plan with nothing but its title, kind, day, platforms and media.
void expectBareDraft(const ContentPost& post, const ContentCampaign& plan)
{
    EXPECT_EQ(post.campaignID, plan.id);
    EXPECT_TRUE(post.caption.isEmpty());
    EXPECT_TRUE(post.script.isEmpty());
    EXPECT_TRUE(post.notes.isEmpty());
    EXPECT_TRUE(post.posted.isEmpty());
    EXPECT_FALSE(post.offerDependent);
    EXPECT_EQ(post.offerCheckedDay, std::nullopt);
    EXPECT_EQ(post.revision, std::nullopt);
    // Comparing with nullopt tells an absent value from an empty one: an optional holding an empty
    // map or set would fail here.
    EXPECT_EQ(post.videoVariants, std::nullopt);
    EXPECT_EQ(post.platformVideoIDs, std::nullopt);
    EXPECT_EQ(post.detachedMediaDestinations, std::nullopt);
    EXPECT_EQ(post.platformCaptions, std::nullopt);
    EXPECT_EQ(post.independentCaptions, std::nullopt);
    EXPECT_EQ(post.originalPlannedDay, std::nullopt);
    // Snapchat is in neither platform list, so no draft may pick it up by default.
    EXPECT_FALSE(post.destinations.contains(D::snapchat));
}

// Only the name is set, with no file behind it, so the kind of each draft has to come from the
// name alone.
ContentAttachment reference(const QString& name)
{
    ContentAttachment attachment;
    attachment.name = name;
    return attachment;
}

} // namespace

TEST(SongContentPlan, OneDraftPerMediaFileInOrder)
{
    const ContentCampaign plan = songPlan();
    const QList<ContentAttachment> media{reference(QStringLiteral("Teaser.MOV")), reference(QStringLiteral("Cover.png")),
                                         reference(QStringLiteral("Photo.heic")), reference(QStringLiteral("Notes.pdf"))};

    const QList<ContentPost> drafts = SongContentPlan::drafts(plan, QStringLiteral("2025-03-14"), media, true);
    // This must stop the test on a wrong count, because the loop below indexes expected, which has
    // four entries. It also shows that the true passed as last argument adds no ideas when media
    // is present.
    ASSERT_EQ(drafts.size(), 4);
    // The capitals in Teaser.MOV do not keep it from being a video. Notes.pdf is planned as images
    // just like the PNG and the HEIC file.
    const struct {
        ContentKind kind;
        QList<D> destinations;
    } expected[] = {{ContentKind::video, videoPlatforms},
                    {ContentKind::images, imagePlatforms},
                    {ContentKind::images, imagePlatforms},
                    {ContentKind::images, imagePlatforms}};
    for (qsizetype index = 0; index < drafts.size(); ++index) {
        const ContentPost& post = drafts[index];
        // The title is the whole file name, extension included.
        EXPECT_EQ(post.title, media[index].name);
        EXPECT_EQ(post.kind, expected[index].kind) << index;
        EXPECT_EQ(post.destinations, expected[index].destinations) << index;
        EXPECT_EQ(post.plannedDay, QStringLiteral("2025-03-14"));
        EXPECT_EQ(post.attachments, QList<ContentAttachment>{media[index]});
        expectBareDraft(post, plan);
    }
    EXPECT_NE(drafts[0].id, drafts[1].id);

    // With media the starting day is copied as it is, even when it is no day.
    const QList<ContentPost> unparsed = SongContentPlan::drafts(plan, QStringLiteral("soon"), {media[0]}, false);
    ASSERT_EQ(unparsed.size(), 1);
    EXPECT_EQ(unparsed.first().plannedDay, QStringLiteral("soon"));
}

TEST(SongContentPlan, ThreeIdeasAcrossTheFirstDays)
{
    const ContentCampaign plan = songPlan();
    // The ideas are two days apart: 30 March, then 30 + 2 = 1 April, since March has 31 days, then
    // 30 + 4 = 3 April.
    const QList<ContentPost> ideas = SongContentPlan::drafts(plan, QStringLiteral("2025-03-30"), {}, true);
    ASSERT_EQ(ideas.size(), 3);
    EXPECT_EQ(ideas[0].title, QStringLiteral("Tidelines · song story"));
    EXPECT_EQ(ideas[1].title, QStringLiteral("Tidelines · artwork post"));
    EXPECT_EQ(ideas[2].title, QStringLiteral("Tidelines · performance clip"));
    EXPECT_EQ(ideas[0].plannedDay, QStringLiteral("2025-03-30"));
    EXPECT_EQ(ideas[1].plannedDay, QStringLiteral("2025-04-01"));
    EXPECT_EQ(ideas[2].plannedDay, QStringLiteral("2025-04-03"));
    EXPECT_EQ(ideas[0].kind, ContentKind::video);
    EXPECT_EQ(ideas[1].kind, ContentKind::images);
    EXPECT_EQ(ideas[2].kind, ContentKind::video);
    EXPECT_EQ(ideas[0].destinations, videoPlatforms);
    EXPECT_EQ(ideas[1].destinations, imagePlatforms);
    for (const ContentPost& idea : ideas) {
        EXPECT_TRUE(idea.attachments.isEmpty());
        expectBareDraft(idea, plan);
    }

    // Across the change to daylight saving time (9 March 2025 in Chicago) and a year's end.
    const QList<ContentPost> spring = SongContentPlan::drafts(plan, QStringLiteral("2025-03-07"), {}, true);
    // The steps count calendar days, so the short day does not shift them: 7 + 2 = 9 and 7 + 4 =
    // 11.
    EXPECT_EQ(spring[1].plannedDay, QStringLiteral("2025-03-09"));
    EXPECT_EQ(spring[2].plannedDay, QStringLiteral("2025-03-11"));
    const QList<ContentPost> yearEnd = SongContentPlan::drafts(plan, QStringLiteral("2024-12-31"), {}, true);
    // Four days after 31 December 2024 is 4 January 2025, so month and year both roll over.
    EXPECT_EQ(yearEnd[2].plannedDay, QStringLiteral("2025-01-04"));

    // A plan without a song names its ideas after itself.
    ContentCampaign unnamed = plan;
    unnamed.song.reset();
    EXPECT_EQ(SongContentPlan::drafts(unnamed, QStringLiteral("2025-03-30"), {}, true).first().title,
              QStringLiteral("Launch plan · song story"));
}

TEST(SongContentPlan, NoDraftsWithoutMediaOrAValidStart)
{
    const ContentCampaign plan = songPlan();
    // The start is valid here; the false alone keeps the ideas away.
    EXPECT_TRUE(SongContentPlan::drafts(plan, QStringLiteral("2025-03-14"), {}, false).isEmpty());
    // In turn: a day February does not have, a month without its leading zero, an empty text, and
    // a day with a time attached. Ideas need a real day written exactly as yyyy-MM-dd, because the
    // later days are counted from it.
    for (const char* start : {"2025-02-30", "2025-3-14", "", "2025-03-14T00:00"})
        EXPECT_TRUE(SongContentPlan::drafts(plan, QString::fromUtf8(start), {}, true).isEmpty()) << start;
}

TEST(SongContentPlan, DraftsAreSavedWithTheirPlanByTheStore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared before the store that is given it, so it is destroyed after the store.
    FakeClock clock;
    ContentStore store(QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.json"))), clock);

    const ContentCampaign plan = songPlan();
    store.saveCampaignWithPosts(plan, SongContentPlan::drafts(plan, QStringLiteral("2025-03-14"), {}, true));
    EXPECT_EQ(store.posts().size(), 3);

    // Media drafts keep a starting day that is no day; the store refuses them.
    QFile file(dir.filePath(QStringLiteral("Teaser.mp4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("media");
    // Closing flushes the bytes, so the attachment below is made from a finished file.
    file.close();
    const ContentCampaign other{.title = QStringLiteral("Other"), .notes = {}};
    const QList<ContentPost> drafts = SongContentPlan::drafts(
        other, QStringLiteral("2025-02-30"), {ContentAttachment::make(QUrl::fromLocalFile(file.fileName()))}, false);
    // The draft itself is built without complaint, with 2025-02-30 as its day; the check happens
    // when the store is asked to save it.
    EXPECT_EQ(failureMessage<ContentError>([&] { store.saveCampaignWithPosts(other, drafts); }),
              QStringLiteral("Choose a valid planned date."));
    // Only the first plan is there: when a post is refused, the plan that came with it is not
    // saved either.
    EXPECT_EQ(store.campaigns().size(), 1);
}
