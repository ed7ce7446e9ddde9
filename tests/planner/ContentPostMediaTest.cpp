/*
 * These tests cover how a post picks the media and caption for each platform, how its status is
 * derived, and how edits to its media change both. Most of them create real files in a temporary
 * folder, because a post's status depends on whether its files still exist. Media is then compared
 * by attachment id, so two references to one file count as different. Several fields are optional
 * containers, and the tests tell an absent one from an empty one, so code that changes a post must
 * keep that difference.
 */
#include "planner/ContentPost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

class ContentPostMedia : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A reference to a new non-empty file in the test folder.
    ContentAttachment media(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT is needed here because the ASSERT macros return void and this helper returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
        // Closing flushes the bytes, so the file has its content on disk before a reference to it
        // is made.
        file.close();
        return ContentAttachment::make(QUrl::fromLocalFile(path));
    }

    void remove(const QString& name) { ASSERT_TRUE(QFile::remove(dir.filePath(name))); }

    // With at least one destination and media that exists, the result reads "Ready to post" on its
    // planned day. The status tests take this as their starting point and change one thing at a
    // time.
    static ContentPost videoPost(QList<D> destinations, QList<ContentAttachment> attachments)
    {
        ContentPost post{.campaignID = QUuid::createUuid(), .title = QStringLiteral("Teaser")};
        post.kind = ContentKind::video;
        post.plannedDay = QStringLiteral("2024-05-01");
        post.destinations = std::move(destinations);
        post.attachments = std::move(attachments);
        return post;
    }

    // Keeps the order of the list, so comparisons against the result also check the order of the
    // attachments.
    static QList<QUuid> ids(const QList<ContentAttachment>& files)
    {
        QList<QUuid> result;
        for (const ContentAttachment& file : files)
            result.append(file.id);
        return result;
    }

    // GoogleTest builds a new fixture for each test, so file names can repeat between tests. The
    // folder and its files are deleted with the fixture.
    QTemporaryDir dir;
};

} // namespace

// Each of the four platforms takes another path through the lookup: no mapping, a valid mapping, a
// mapping to an unknown id, and detached.
TEST_F(ContentPostMedia, MediaOfOnePlatform)
{
    const ContentAttachment shared = media(QStringLiteral("Shared.mp4"));
    const ContentAttachment wide = media(QStringLiteral("Wide.mp4"));
    ContentPost post = videoPost({D::tikTok, D::youtube, D::facebook, D::snapchat}, {shared});
    post.videoVariants = QList<ContentAttachment>{wide};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id},
                                                 {QStringLiteral("facebook"), QUuid::createUuid()}};
    // A detached platform shows nothing at all. It must not fall back to the shared media as an
    // unmapped one does.
    post.detachedMediaDestinations = QSet<QString>{QStringLiteral("snapchat")};

    EXPECT_EQ(ids(post.attachmentsFor(D::tikTok)), QList<QUuid>{shared.id});
    EXPECT_EQ(ids(post.attachmentsFor(D::youtube)), QList<QUuid>{wide.id});
    // A mapping to a variant that does not exist falls back to the shared media.
    EXPECT_EQ(ids(post.attachmentsFor(D::facebook)), QList<QUuid>{shared.id});
    EXPECT_TRUE(post.attachmentsFor(D::snapchat).isEmpty());
    // Without a platform the answer is the shared media, whatever the mappings and the detached
    // set hold.
    EXPECT_EQ(ids(post.attachmentsFor(std::nullopt)), QList<QUuid>{shared.id});

    // Only video posts deviate per platform.
    post.kind = ContentKind::images;
    // The mappings and the detached set are still filled from above. If the kind were not
    // considered, YouTube would still return the wide video and Snapchat nothing.
    for (const D destination : allCases<D>())
        EXPECT_EQ(ids(post.attachmentsFor(destination)), QList<QUuid>{shared.id}) << rawValue(destination).toStdString();
}

// The rows below fix this order: records for all destinations give "Posted", records for some give
// "Partly posted", a day after the planned one gives "Not posted", a missing destination or medium
// gives "Draft", and what is left is "Ready to post".
TEST_F(ContentPostMedia, StatusFollowsItsPrecedence)
{
    const ContentAttachment clip = media(QStringLiteral("Clip.mp4"));
    const ContentPost ready = videoPost({D::tikTok, D::instagram}, {clip});
    // The cases differ in which platforms have a record, not in what it contains, so one record
    // serves them all.
    const ContentPublication record{QDateTime::fromSecsSinceEpoch(1'714'000'000, QTimeZone::utc()), std::nullopt};

    // One of the two destinations has a record. The fully posted variant is copied from this one
    // and adds the second.
    ContentPost partly = ready;
    partly.posted = {{QStringLiteral("tikTok"), record}};
    ContentPost posted = partly;
    posted.posted.insert(QStringLiteral("instagram"), record);
    // Records decide before any media: a fully posted post without media is still posted.
    ContentPost postedWithoutMedia = posted;
    postedWithoutMedia.attachments.clear();
    // The media stays in place, so the lack of a destination is the sole reason for the draft
    // status.
    ContentPost noDestinations = ready;
    noDestinations.destinations.clear();
    ContentPost detachedOne = ready;
    // TikTok still has the clip. One destination without media is enough to make the whole post a
    // draft.
    detachedOne.detachedMediaDestinations = QSet<QString>{QStringLiteral("instagram")};

    // The planned day is 2024-05-01 in each row. The day before which a post counts as late is
    // therefore exclusive: 2024-05-01 is still ready, 2024-05-02 is not posted.
    const struct {
        const char* name;
        ContentPost post;
        QString day;
        QString status;
    } cases[] = {
        {"ready on its day", ready, QStringLiteral("2024-05-01"), QStringLiteral("Ready to post")},
        {"ready before its day", ready, QStringLiteral("2024-04-01"), QStringLiteral("Ready to post")},
        {"past its day", ready, QStringLiteral("2024-05-02"), QStringLiteral("Not posted")},
        {"partly posted early", partly, QStringLiteral("2024-04-01"), QStringLiteral("Partly posted")},
        {"partly posted late", partly, QStringLiteral("2025-01-01"), QStringLiteral("Partly posted")},
        {"posted late", posted, QStringLiteral("2025-01-01"), QStringLiteral("Posted")},
        {"posted without media", postedWithoutMedia, QStringLiteral("2024-05-01"), QStringLiteral("Posted")},
        {"no destinations", noDestinations, QStringLiteral("2024-05-01"), QStringLiteral("Draft")},
        {"no destinations late", noDestinations, QStringLiteral("2024-05-02"), QStringLiteral("Not posted")},
        {"a platform without media", detachedOne, QStringLiteral("2024-05-01"), QStringLiteral("Draft")},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.post.status(c.day), c.status) << c.name;

    EXPECT_TRUE(posted.isFullyPosted());
    EXPECT_FALSE(partly.isFullyPosted());
    // With no destinations, a plain check that each destination has a record would hold trivially.
    // The result must still be false, even with a record left for a platform that is no longer
    // chosen.
    ContentPost emptyPosted = noDestinations;
    emptyPosted.posted = {{QStringLiteral("tikTok"), record}};
    EXPECT_FALSE(emptyPosted.isFullyPosted());
}

TEST_F(ContentPostMedia, OneMissingFileMakesTheWholePostADraft)
{
    const ContentAttachment shared = media(QStringLiteral("Shared.mp4"));
    const ContentAttachment wide = media(QStringLiteral("Wide.mp4"));
    ContentPost post = videoPost({D::tikTok, D::youtube}, {shared});
    post.videoVariants = QList<ContentAttachment>{wide};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id}};
    EXPECT_EQ(post.status(QStringLiteral("2024-05-01")), QStringLiteral("Ready to post"));

    // The post itself is not touched between the two status calls, so the status must look at the
    // disk each time. TikTok's shared file still exists; only YouTube's variant is gone.
    remove(QStringLiteral("Wide.mp4"));
    EXPECT_EQ(post.status(QStringLiteral("2024-05-01")), QStringLiteral("Draft"));

    ContentPost unavailable = videoPost({D::tikTok}, {shared});
    // Shared.mp4 is still on disk here, so the stored reason alone must make the attachment
    // unusable.
    unavailable.attachments.first().unavailableReason = QStringLiteral("The export was removed.");
    EXPECT_EQ(unavailable.status(QStringLiteral("2024-05-01")), QStringLiteral("Draft"));
}

TEST_F(ContentPostMedia, ReplacingTheMediaReturnsEveryPlatformToIt)
{
    const ContentAttachment wide = media(QStringLiteral("Wide.mp4"));
    const ContentAttachment next = media(QStringLiteral("Next.mp4"));
    // The post starts without shared media, with YouTube on its own variant and TikTok detached,
    // so each kind of override is present before the replacement.
    ContentPost post = videoPost({D::tikTok, D::youtube}, {});
    post.videoVariants = QList<ContentAttachment>{wide};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id}};
    post.detachedMediaDestinations = QSet<QString>{QStringLiteral("tikTok")};

    // All overrides must go along with the old media. A mapping left behind would keep YouTube on
    // the wide video, and a detached entry left behind would keep TikTok empty. The fields become
    // absent, not empty.
    post.replacePostMedia({next});
    EXPECT_EQ(ids(post.attachments), QList<QUuid>{next.id});
    EXPECT_EQ(post.videoVariants, std::nullopt);
    EXPECT_EQ(post.platformVideoIDs, std::nullopt);
    EXPECT_EQ(post.detachedMediaDestinations, std::nullopt);
}

TEST_F(ContentPostMedia, DetachingAFileLeavesThePlatformsThatShowedItWithoutMedia)
{
    const ContentAttachment clip = media(QStringLiteral("Clip.mp4"));
    const ContentAttachment cover = media(QStringLiteral("Cover.png"));
    const ContentAttachment wide = media(QStringLiteral("Wide.mp4"));
    // The same file under another id, as a variant.
    ContentAttachment clipAgain = ContentAttachment::make(*clip.resolvedURL());
    // TikTok and Instagram show the clip as shared media, Facebook shows the same file through a
    // variant, and YouTube shows another file.
    ContentPost post = videoPost({D::tikTok, D::instagram, D::youtube, D::facebook}, {clip, cover});
    post.videoVariants = QList<ContentAttachment>{wide, clipAgain};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id},
                                                 {QStringLiteral("facebook"), clipAgain.id}};

    post.detachMedia(clip);
    // The cover stays in the shared media, so without these entries the three platforms would fall
    // back to showing the cover alone. Facebook is listed although its variant has another id,
    // because that variant resolves to the same file.
    EXPECT_EQ(post.detachedMediaDestinations,
              (QSet<QString>{QStringLiteral("tikTok"), QStringLiteral("instagram"), QStringLiteral("facebook")}));
    EXPECT_EQ(ids(post.attachments), QList<QUuid>{cover.id});
    EXPECT_EQ(ids(post.videoVariants.value()), QList<QUuid>{wide.id});
    // The mapping of Facebook goes together with its variant, so no mapping points to an id that
    // is gone.
    EXPECT_EQ(post.platformVideoIDs, (QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id}}));
    EXPECT_TRUE(post.attachmentsFor(D::tikTok).isEmpty());
    EXPECT_TRUE(post.attachmentsFor(D::instagram).isEmpty());
    EXPECT_TRUE(post.attachmentsFor(D::facebook).isEmpty());
    // The platform with its own unrelated video keeps it.
    EXPECT_EQ(ids(post.attachmentsFor(D::youtube)), QList<QUuid>{wide.id});
}

TEST_F(ContentPostMedia, DetachingAFileThatNoLongerResolvesMatchesByIdOnly)
{
    const ContentAttachment clip = media(QStringLiteral("Clip.mp4"));
    // This has to happen while the file exists, since the resolved URL is dereferenced. Both
    // references point to one file and differ just in their id.
    const ContentAttachment clipAgain = ContentAttachment::make(*clip.resolvedURL());
    ContentPost post = videoPost({D::tikTok}, {clip, clipAgain});
    remove(QStringLiteral("Clip.mp4"));

    post.detachMedia(clip);
    // With the file deleted, the two references can't be matched by location, so the second one
    // stays. In the test above, where the file exists, such a second reference is removed too.
    EXPECT_EQ(ids(post.attachments), QList<QUuid>{clipAgain.id});
    EXPECT_EQ(post.detachedMediaDestinations, QSet<QString>{QStringLiteral("tikTok")});
}

TEST_F(ContentPostMedia, DetachingCreatesTheDetachedSetOnlyForVideoPosts)
{
    const ContentAttachment clip = media(QStringLiteral("Clip.mp4"));
    const ContentAttachment elsewhere = media(QStringLiteral("Elsewhere.mp4"));

    ContentPost shownNowhere = videoPost({D::tikTok}, {clip});
    shownNowhere.detachMedia(elsewhere);
    // The set is now present but empty, which is not equal to an absent one. No platform showed
    // the file, so none is detached.
    EXPECT_EQ(shownNowhere.detachedMediaDestinations, QSet<QString>{});
    EXPECT_EQ(ids(shownNowhere.attachments), QList<QUuid>{clip.id});

    ContentPost images = videoPost({D::instagram}, {clip, elsewhere});
    images.kind = ContentKind::images;
    // This id belongs to no variant. Detaching clears such mappings as well and leaves an empty
    // map, not an absent one.
    images.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("instagram"), QUuid::createUuid()}};
    images.detachMedia(clip);
    // Only video posts deviate per platform, so a post of another kind gets no detached set.
    EXPECT_EQ(images.detachedMediaDestinations, std::nullopt);
    EXPECT_EQ(ids(images.attachments), QList<QUuid>{elsewhere.id});
    // Without variants no mapping can stay.
    EXPECT_EQ(images.platformVideoIDs, (QMap<QString, QUuid>{}));
}

TEST_F(ContentPostMedia, TakingOverAnotherPostsMedia)
{
    const ContentAttachment old = media(QStringLiteral("Old.mp4"));
    const ContentAttachment wide = media(QStringLiteral("Wide.mp4"));
    const ContentAttachment fresh = media(QStringLiteral("Fresh.mp4"));

    // TikTok and Instagram are in both posts; YouTube (own video) and Facebook (shared media)
    // only here; Snapchat is detached here and not in the other post.
    ContentPost post = videoPost({D::tikTok, D::instagram, D::youtube, D::facebook, D::snapchat}, {old});
    post.videoVariants = QList<ContentAttachment>{wide};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id}};
    post.detachedMediaDestinations = QSet<QString>{QStringLiteral("instagram"), QStringLiteral("snapchat")};
    const ContentPost other = videoPost({D::tikTok, D::instagram}, {fresh});

    // Platforms in both posts take over the new media; the others must keep showing what they
    // showed before. Facebook had no mapping and used the shared file, which is about to be
    // replaced, so that old file becomes a variant and Facebook is mapped to it.
    post.attachExportMedia(other);
    EXPECT_EQ(ids(post.attachments), QList<QUuid>{fresh.id});
    // Instagram leaves the set because the other post supplies its media. Snapchat is not in the
    // other post and stays detached.
    EXPECT_EQ(post.detachedMediaDestinations, QSet<QString>{QStringLiteral("snapchat")});
    // The variant list starts from the other post's shared media.
    EXPECT_EQ(ids(post.videoVariants.value()), (QList<QUuid>{fresh.id, wide.id, old.id}));
    // TikTok and Instagram need no entry, as they fall back to the new shared file.
    EXPECT_EQ(post.platformVideoIDs, (QMap<QString, QUuid>{{QStringLiteral("youtube"), wide.id},
                                                           {QStringLiteral("facebook"), old.id}}));
    EXPECT_EQ(ids(post.attachmentsFor(D::tikTok)), QList<QUuid>{fresh.id});
    EXPECT_EQ(ids(post.attachmentsFor(D::instagram)), QList<QUuid>{fresh.id});
    EXPECT_EQ(ids(post.attachmentsFor(D::youtube)), QList<QUuid>{wide.id});
    EXPECT_EQ(ids(post.attachmentsFor(D::facebook)), QList<QUuid>{old.id});
    EXPECT_TRUE(post.attachmentsFor(D::snapchat).isEmpty());
}

TEST_F(ContentPostMedia, TakingOverMediaKeepsTheOtherPostsVariantsAndSkipsKnownIds)
{
    const ContentAttachment shared = media(QStringLiteral("Shared.mp4"));
    const ContentAttachment tall = media(QStringLiteral("Tall.mp4"));
    ContentPost post = videoPost({D::tikTok, D::youtube}, {shared});
    // Both posts hold the shared file under the same id, and the other post also lists it among
    // its variants. This sets up the duplicate that must not appear in the result.
    ContentPost other = videoPost({D::tikTok}, {shared});
    other.videoVariants = QList<ContentAttachment>{shared, tall};
    other.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("tikTok"), tall.id}};

    post.attachExportMedia(other);
    // YouTube keeps the shared file, which is among the variants already.
    EXPECT_EQ(ids(post.videoVariants.value()), (QList<QUuid>{shared.id, tall.id}));
    // TikTok's mapping comes from the other post. YouTube is only in this post, so it is pinned to
    // the file it showed before.
    EXPECT_EQ(post.platformVideoIDs, (QMap<QString, QUuid>{{QStringLiteral("tikTok"), tall.id},
                                                           {QStringLiteral("youtube"), shared.id}}));
    EXPECT_EQ(post.detachedMediaDestinations, std::nullopt);

    // A post of another kind only copies.
    ContentPost images = videoPost({D::instagram, D::facebook}, {shared});
    images.kind = ContentKind::images;
    const ContentPost fromInstagram = videoPost({D::instagram}, {tall});
    // Facebook is missing from the other post, yet its old file is not kept for it. An image post
    // has one set of media for all platforms.
    images.attachExportMedia(fromInstagram);
    EXPECT_EQ(ids(images.attachments), QList<QUuid>{tall.id});
    EXPECT_EQ(images.videoVariants, std::nullopt);
    EXPECT_EQ(images.platformVideoIDs, std::nullopt);

    // With every platform shared nothing is remembered: absent stays absent.
    ContentPost same = videoPost({D::tikTok}, {shared});
    // The other post's additional platform makes no difference. Only platforms of this post that
    // the other one lacks would need their old media kept.
    same.attachExportMedia(videoPost({D::tikTok, D::youtube}, {tall}));
    EXPECT_EQ(same.videoVariants, std::nullopt);
    EXPECT_EQ(same.platformVideoIDs, std::nullopt);
}

// Two fields work together: the set of independent platforms decides whether a platform deviates,
// and the map keeps its text. No files are involved, so this test needs no fixture.
TEST(ContentPostCaptions, AnIndependentCaptionGetsItsOwnTextBack)
{
    ContentPost post{.campaignID = QUuid::createUuid(), .title = QStringLiteral("Teaser")};
    post.caption = QStringLiteral("Out Friday");
    EXPECT_TRUE(post.followsCaption(D::tikTok));
    EXPECT_EQ(post.captionFor(D::tikTok), QStringLiteral("Out Friday"));

    // A stored text is unused while the platform follows the shared caption.
    post.setCaption(QStringLiteral("Unused"), D::youtube);
    EXPECT_EQ(post.captionFor(D::youtube), QStringLiteral("Out Friday"));
    EXPECT_EQ(post.independentCaptions, std::nullopt);
    // Drops the stored YouTube text, so that the comparison of the whole map at the end finds
    // TikTok's entry alone.
    post.platformCaptions.reset();

    // Nothing is stored for TikTok yet, so its own text starts as the shared caption.
    post.followCaption(false, D::tikTok);
    EXPECT_FALSE(post.followsCaption(D::tikTok));
    EXPECT_EQ(post.captionFor(D::tikTok), QStringLiteral("Out Friday"));
    post.setCaption(QStringLiteral("TikTok only #newmusic"), D::tikTok);
    // The shared caption changes after TikTok became independent. Instagram follows the change,
    // TikTok keeps its own text.
    post.caption = QStringLiteral("Out this Friday");
    EXPECT_EQ(post.captionFor(D::tikTok), QStringLiteral("TikTok only #newmusic"));
    EXPECT_EQ(post.captionFor(D::instagram), QStringLiteral("Out this Friday"));

    post.followCaption(true, D::tikTok);
    EXPECT_TRUE(post.followsCaption(D::tikTok));
    EXPECT_EQ(post.captionFor(D::tikTok), QStringLiteral("Out this Friday"));
    // Following again empties the set but does not make it absent. The stored text is kept for the
    // next switch.
    EXPECT_EQ(post.independentCaptions, QSet<QString>{});

    // Independent again: its own text, not a fresh copy of the shared one.
    post.followCaption(false, D::tikTok);
    EXPECT_EQ(post.captionFor(D::tikTok), QStringLiteral("TikTok only #newmusic"));
    EXPECT_EQ(post.independentCaptions, QSet<QString>{QStringLiteral("tikTok")});
    EXPECT_EQ(post.platformCaptions, (QMap<QString, QString>{{QStringLiteral("tikTok"), QStringLiteral("TikTok only #newmusic")}}));

    // Following while nothing is independent leaves the absent set absent.
    ContentPost plain{.campaignID = QUuid::createUuid()};
    plain.followCaption(true, D::snapchat);
    EXPECT_EQ(plain.independentCaptions, std::nullopt);
}
