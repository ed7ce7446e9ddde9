/*
 * Checks how exported video files become a draft post. The first two tests cover only the mapping
 * from video destinations to posting platforms. The others build a creation, look at the output
 * profiles it yields, and hand draft one file per profile in the same order. Position is what ties
 * a file to its output, so the tests assert the profiles before they trust the order of the files.
 * The last test covers the refusals, which come as a ContentError with a message for the user.
 */
#include "library/CreationPostExport.h"

#include "planner/ContentError.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;
using V = VideoDestination;

// Shared by the cases in which the files do not amount to a complete export, whatever the reason.
const QString unfinished = QStringLiteral("Finish exporting every selected format before creating a post.");

VideoDesign designFor(const QList<VideoDestination>& destinations)
{
    VideoDesign design;
    design.destinations = destinations;
    return design;
}

class CreationPostDraft : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QUrl writeMedia(const QString& name)
    {
        // The few bytes matter, because draft refuses an empty file. The handle closes when it
        // leaves scope, so the content is on disk before a test uses the returned URL.
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("video");
        return QUrl::fromLocalFile(file.fileName());
    }

    // The creation stays in memory and is never saved, since draft works from the object it is
    // handed.
    CreationProject project(const QList<VideoDestination>& destinations)
    {
        CreationProject result(QStringLiteral("Spring teaser"), CreationKind::video, clock);
        result.video.destinations = destinations;
        return result;
    }

    QTemporaryDir dir;
    // Saturday 15 March 2025, 01:30 UTC: still Friday the 14th in Chicago.
    FakeClock clock{QDateTime(QDate(2025, 3, 15), QTime(1, 30), QTimeZone::utc())};
};

} // namespace

TEST(CreationPostExport, EachVideoDestinationMapsToItsPlatforms)
{
    const std::vector<std::pair<VideoDestination, QList<ContentDestination>>> table{
        {V::sharedVertical, {D::tikTok, D::instagram, D::youtube, D::facebook, D::snapchat}},
        {V::tikTok, {D::tikTok}},
        {V::instagramReels, {D::instagram}},
        {V::instagramFeed, {D::instagram}},
        {V::youtubeShorts, {D::youtube}},
        {V::youtube, {D::youtube}},
        {V::facebookReels, {D::facebook}},
        {V::facebookFeed, {D::facebook}},
        {V::snapchat, {D::snapchat}},
    };
    // Requires one row per destination, so a newly added one stops the test here until its
    // platforms are listed above.
    ASSERT_EQ(table.size(), allCases<VideoDestination>().size());
    for (const auto& [destination, platforms] : table) {
        SCOPED_TRACE(rawValue(destination).toStdString());
        EXPECT_EQ(CreationPostExport::destinations(designFor({destination})), platforms);
    }
}

TEST(CreationPostExport, PlatformsAppearOnceInTheOrderFirstReached)
{
    const std::vector<std::pair<QList<VideoDestination>, QList<ContentDestination>>> table{
        {{}, {}},
        {{V::instagramReels, V::instagramFeed}, {D::instagram}},
        {{V::snapchat, V::youtube, V::youtubeShorts, V::tikTok}, {D::snapchat, D::youtube, D::tikTok}},
        // The shared vertical output adds every platform not reached before it, in platform order.
        {{V::sharedVertical, V::youtube, V::snapchat}, {D::tikTok, D::instagram, D::youtube, D::facebook, D::snapchat}},
        {{V::youtube, V::facebookFeed, V::sharedVertical, V::tikTok},
         {D::youtube, D::facebook, D::tikTok, D::instagram, D::snapchat}},
    };
    for (const auto& [destinations, platforms] : table) {
        EXPECT_EQ(CreationPostExport::destinations(designFor(destinations)), platforms);
    }
}

TEST_F(CreationPostDraft, OneVideoPerOutputAndEachPlatformPostsTheFirstOutputServingIt)
{
    // TikTok and Instagram Reels share the vertical output; Instagram Feed has an output of its own.
    const CreationProject creation = project({V::instagramFeed, V::tikTok, V::instagramReels});
    // The destinations were chosen with the feed first, yet the vertical output leads the
    // profiles. The files below follow the order of the profiles, not the order of choice.
    const QList<VideoOutputProfile> profiles = creation.video.profiles();
    ASSERT_EQ(profiles.size(), 2);
    ASSERT_EQ(profiles.at(0).destinations, (QList<VideoDestination>{V::tikTok, V::instagramReels}));
    ASSERT_EQ(profiles.at(1).destinations, QList<VideoDestination>{V::instagramFeed});

    const QUuid plan = QUuid::createUuid();
    const QList<QUrl> urls{writeMedia(QStringLiteral("Vertical.mp4")), writeMedia(QStringLiteral("Feed.mp4"))};
    const ContentPost post = CreationPostExport::draft(creation, urls, plan, clock);

    ASSERT_TRUE(post.videoVariants);
    const QList<ContentAttachment>& variants = *post.videoVariants;
    ASSERT_EQ(variants.size(), 2);
    EXPECT_EQ(variants.at(0).resolvedURL(), urls.at(0));
    EXPECT_EQ(variants.at(1).resolvedURL(), urls.at(1));
    EXPECT_EQ(variants.at(0).mediaTitle, QStringLiteral("Spring teaser"));
    // The post attaches only the first output's file. Feed.mp4 is reached through videoVariants
    // alone.
    EXPECT_EQ(post.attachments, QList<ContentAttachment>{variants.first()});
    EXPECT_EQ(post.destinations, (QList<ContentDestination>{D::tikTok, D::instagram}));
    // Instagram is served twice, by Reels in output 0 and by the feed in output 1. The first
    // output serving a platform wins, so both platforms point at variant 0 and none at variant 1.
    EXPECT_EQ(post.platformVideoIDs, (QMap<QString, QUuid>{{QStringLiteral("tikTok"), variants.at(0).id},
                                                           {QStringLiteral("instagram"), variants.at(0).id}}));

    EXPECT_EQ(post.campaignID, plan);
    EXPECT_EQ(post.title, QStringLiteral("Spring teaser"));
    EXPECT_TRUE(post.caption.isEmpty());
    EXPECT_TRUE(post.script.isEmpty());
    EXPECT_TRUE(post.notes.isEmpty());
    // The planned day follows the local calendar: 01:30 UTC on the 15th is 20:30 on the 14th in
    // Chicago. A day taken from the UTC date would read 2025-03-15.
    EXPECT_EQ(post.plannedDay, QStringLiteral("2025-03-14"));
    EXPECT_EQ(post.kind, ContentKind::video);
    EXPECT_TRUE(post.posted.isEmpty());
    EXPECT_FALSE(post.offerDependent);
    EXPECT_EQ(post.offerCheckedDay, std::nullopt);
    EXPECT_EQ(post.revision, std::nullopt);
    EXPECT_EQ(post.platformCaptions, std::nullopt);
    // Drafting twice from the same input gives two posts with separate ids, not the same post
    // again.
    EXPECT_NE(CreationPostExport::draft(creation, urls, plan, clock).id, post.id);
}

TEST_F(CreationPostDraft, TheSharedVerticalOutputServesEveryPlatformBeforeLaterOutputs)
{
    // YouTube is chosen first and also has a wide output, but the shared vertical profile comes
    // ahead of it and already serves YouTube.
    const CreationProject creation = project({V::youtube, V::sharedVertical});
    const QList<VideoOutputProfile> profiles = creation.video.profiles();
    ASSERT_EQ(profiles.size(), 2);
    ASSERT_EQ(profiles.at(0).destinations, QList<VideoDestination>{V::sharedVertical});

    const ContentPost post = CreationPostExport::draft(
        creation, {writeMedia(QStringLiteral("Shared.mp4")), writeMedia(QStringLiteral("Wide.mp4"))},
        QUuid::createUuid(), clock);
    const QUuid shared = post.videoVariants->at(0).id;
    EXPECT_EQ(post.destinations, (QList<ContentDestination>{D::tikTok, D::instagram, D::youtube, D::facebook,
                                                            D::snapchat}));
    ASSERT_TRUE(post.platformVideoIDs);
    EXPECT_EQ(post.platformVideoIDs->size(), 5);
    for (const QUuid& id : *post.platformVideoIDs)
        EXPECT_EQ(id, shared);
    // The wide file stays on the post as a second variant even though no platform uses it.
    EXPECT_EQ(post.videoVariants->size(), 2);
}

TEST_F(CreationPostDraft, EveryOutputNeedsItsOwnUsableFile)
{
    // Three outputs: vertical, wide and feed.
    const CreationProject creation = project({V::tikTok, V::youtube, V::instagramFeed});
    ASSERT_EQ(creation.video.profiles().size(), 3);
    const QUrl good = writeMedia(QStringLiteral("A.mp4"));
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Missing.mp4")));

    // A count that does not fit is refused before any file is looked at.
    EXPECT_EQ(failureMessage<ContentError>([&] { CreationPostExport::draft(creation, {good, missing}, {}, clock); }),
              unfinished);
    EXPECT_EQ(failureMessage<ContentError>([&] { CreationPostExport::draft(creation, {}, {}, clock); }), unfinished);
    // No destinations and no files leave nothing unmatched, yet this is refused as well: a draft
    // needs at least one finished output.
    EXPECT_EQ(failureMessage<ContentError>([&] { CreationPostExport::draft(project({}), {}, {}, clock); }), unfinished);
    // Three files for three outputs pass the count, so the files themselves are now examined and
    // the missing one in the middle gives a different message.
    EXPECT_EQ(failureMessage<ContentError>([&] { CreationPostExport::draft(creation, {good, missing, good}, {}, clock); }),
              QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer."));
}
