/*
 * Exercises the store's choice of media for a posting run: which file URLs it returns, and which
 * message it gives when it refuses. The fixture builds a real store over a temporary folder, with
 * a fake clock and one saved campaign. Tests write small media files, save a post that refers to
 * them, then ask for files for one destination, for none in particular, or for several at once.
 * Refusals arrive as exceptions and are compared by their full text, so a change of wording in the
 * store has to be matched here.
 */
#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using D = ContentDestination;

const QString attachFirst = QStringLiteral("Attach your finished media first.");
// Expected in two situations: the offer was never confirmed, or it was confirmed on an earlier
// day.
const QString offerMessage = QStringLiteral("Check the current Harborlight Pass offer and confirm it is still open today "
                                            "before preparing this promo.");
// Covers both a wrong count and a wrong type: a movie plus a cover gets this text, and so does a
// cover alone.
const QString videoMessage =
    QStringLiteral("A video post needs one finished MP4, MOV, or M4V. A cover image is not a video.");
const QString imageMessage = QStringLiteral("An image post can only contain image files. Use a video post for movies.");
// One text for three bad requests: an empty list, a repeated destination, and a destination the
// post does not have.
const QString destinationsMessage =
    QStringLiteral("Choose one or more of this post's destinations before preparing publishers.");

class ContentPostingFiles : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
    // folder or store.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store can only be built once the folder's path is known, hence the pointer. It
        // follows the fixture's own clock, which is how a later advance() changes its answers.
        store = std::make_unique<ContentStore>(QUrl::fromLocalFile(dir.filePath(QStringLiteral("plan.json"))), clock);
        campaign = ContentCampaign{.title = QStringLiteral("Spring single"), .notes = {}};
        store->saveCampaign(campaign);
    }

    // Writes a real, non-empty file, because a reference to a missing or empty one is refused.
    // Calling it again with the same name overwrites the file.
    ContentAttachment media(const QString& name)
    {
        // Names may contain a folder, as in "Lost/Gone.mp4", and QFile does not create parent
        // folders when it opens a file.
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
        // Closing flushes the bytes, so the file already has its content when the reference is
        // made from it.
        file.close();
        return ContentAttachment::make(QUrl::fromLocalFile(file.fileName()));
    }

    // Dereferences without a check, so the reference must still resolve. Do not use it for a file
    // that a test has removed.
    QUrl urlOf(const ContentAttachment& reference) const { return *reference.resolvedURL(); }

    // Saves the post and returns its id.
    QUuid save(ContentKind kind, QList<D> destinations, QList<ContentAttachment> attachments,
               const std::function<void(ContentPost&)>& adjust = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser")};
        post.plannedDay = QStringLiteral("2025-03-14");
        post.kind = kind;
        post.destinations = std::move(destinations);
        post.attachments = std::move(attachments);
        // Runs last so that it can override the common fields. The default is an empty function,
        // and calling that would throw std::bad_function_call.
        if (adjust)
            adjust(post);
        store->savePost(post);
        return post.id;
    }

    // Drops the returned files, as the message alone matters here. Without a destination, the
    // store is asked about the post as a whole.
    QString refusal(const QUuid& id, std::optional<D> destination = std::nullopt) const
    {
        return failureMessage<ContentError>([&] { store->postingFiles(id, destination); });
    }

    // Members are destroyed in reverse order, so the store goes before the clock and the folder it
    // was built with. Keep it declared after both.
    QTemporaryDir dir;
    // Mid-afternoon UTC on the posts' planned day. Adding 86400 seconds gives 15:00 on 15 March, a
    // different day by date.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
    std::unique_ptr<ContentStore> store;
    ContentCampaign campaign;
};

} // namespace

TEST_F(ContentPostingFiles, ChecksRunInTheirOrder)
{
    EXPECT_EQ(refusal(QUuid::createUuid()), QStringLiteral("The post no longer exists."));

    // No destinations comes before the idea check, the idea check before the offer check, and the
    // offer check before the media checks.
    const QUuid bare = save(ContentKind::idea, {}, {});
    // This post is also an idea without media, so the message proves that the destination check
    // comes first.
    EXPECT_EQ(refusal(bare), QStringLiteral("Choose at least one destination first."));
    const auto promo = [](ContentPost& post) { post.offerDependent = true; };
    // Breaks three rules at once: it is an idea, its offer is unconfirmed and it has no media. The
    // format message has to win.
    const QUuid idea = save(ContentKind::idea, {D::tikTok}, {}, promo);
    EXPECT_EQ(refusal(idea),
              QStringLiteral("Choose a video or image format and attach its media before preparing publishers."));
    const QUuid unconfirmed = save(ContentKind::video, {D::tikTok}, {}, promo);
    EXPECT_EQ(refusal(unconfirmed, D::tikTok), offerMessage);
    // Confirming the offer removes one obstacle from the same post, which exposes the next one,
    // the missing media.
    store->checkOffer(unconfirmed, true);
    EXPECT_EQ(refusal(unconfirmed, D::tikTok), attachFirst);

    // The first reference that does not resolve names itself, or gives its unavailable reason.
    // (In a folder of its own, so that no later file takes over its identity.)
    ContentAttachment gone = media(QStringLiteral("Lost/Gone.mp4"));
    // The reference was made while the file existed, so it keeps its name, which the refusal below
    // quotes.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Lost/Gone.mp4"))));
    ContentAttachment removedExport = media(QStringLiteral("Export.mp4"));
    // Export.mp4 is still on disk. The reason alone makes the reference unusable, and its text
    // replaces the generic message.
    removedExport.unavailableReason = QStringLiteral("Export removed. Re-export or attach a replacement video before posting.");
    // Cover.png resolves and is passed over, so the second reference is the one named.
    EXPECT_EQ(refusal(save(ContentKind::images, {D::instagram}, {media(QStringLiteral("Cover.png")), gone})),
              QStringLiteral("Gone.mp4 is missing or empty. Attach the file again before preparing publishers."));
    EXPECT_EQ(refusal(save(ContentKind::video, {D::tikTok}, {removedExport, gone})), *removedExport.unavailableReason);

    // Resolved files must suit the kind.
    const ContentAttachment movie = media(QStringLiteral("Movie.MOV"));
    const ContentAttachment cover = media(QStringLiteral("Cover.jpg"));
    // A valid movie does not excuse the extra file beside it.
    EXPECT_EQ(refusal(save(ContentKind::video, {D::tikTok}, {movie, cover})), videoMessage);
    EXPECT_EQ(refusal(save(ContentKind::video, {D::tikTok}, {cover})), videoMessage);
    EXPECT_EQ(refusal(save(ContentKind::images, {D::instagram}, {cover, media(QStringLiteral("Clip.mp4"))})),
              imageMessage);

    // Accepted despite the upper-case extension: Movie.MOV counts as a video.
    EXPECT_EQ(store->postingFiles(save(ContentKind::video, {D::tikTok}, {movie}), D::tikTok), QList<QUrl>{urlOf(movie)});
    const ContentAttachment back = media(QStringLiteral("Back.webp"));
    // The URLs come back in attachment order, which later decides the numbering of the copies.
    EXPECT_EQ(store->postingFiles(save(ContentKind::images, {D::instagram}, {cover, back}), std::nullopt),
              (QList<QUrl>{urlOf(cover), urlOf(back)}));
    // The refusals above were thrown to the caller and left nothing behind in the store's own
    // error state.
    EXPECT_EQ(store->error(), std::nullopt);
}

TEST_F(ContentPostingFiles, AnOfferConfirmedYesterdayIsRefusedToday)
{
    const ContentAttachment movie = media(QStringLiteral("Promo.mp4"));
    const QUuid promo = save(ContentKind::video, {D::tikTok}, {movie}, [](ContentPost& post) { post.offerDependent = true; });
    store->checkOffer(promo, true);
    EXPECT_EQ(store->postingFiles(promo, D::tikTok), QList<QUrl>{urlOf(movie)});

    // Exactly one day passes and nothing in the post changes, so the refusal comes from the date
    // alone. Confirming again on the new day makes the same post usable.
    clock.advance(86400);
    EXPECT_EQ(refusal(promo, D::tikTok), offerMessage);
    store->checkOffer(promo, true);
    EXPECT_EQ(store->postingFiles(promo, D::tikTok), QList<QUrl>{urlOf(movie)});
}

TEST_F(ContentPostingFiles, EachPlatformGetsItsOwnMedia)
{
    const ContentAttachment shared = media(QStringLiteral("Vertical.mp4"));
    const ContentAttachment square = media(QStringLiteral("Square.mp4"));
    const QUuid id = save(ContentKind::video, {D::tikTok, D::instagram, D::youtube}, {shared}, [&](ContentPost& post) {
        // Instagram is pointed at the square variant by its id, TikTok is detached from the shared
        // media, and YouTube has no entry, so it falls back to the shared attachment.
        post.videoVariants = QList<ContentAttachment>{square};
        post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("instagram"), square.id}};
        post.detachedMediaDestinations = QSet<QString>{QStringLiteral("tikTok")};
    });

    EXPECT_EQ(store->postingFiles(id, D::instagram), QList<QUrl>{urlOf(square)});
    EXPECT_EQ(store->postingFiles(id, D::youtube), QList<QUrl>{urlOf(shared)});
    // Without a destination the shared attachment is used, and neither the variant nor the
    // detachment plays a part.
    EXPECT_EQ(store->postingFiles(id, std::nullopt), QList<QUrl>{urlOf(shared)});
    // A detached destination without a video of its own has nothing to post, even though the post
    // has an attachment.
    EXPECT_EQ(refusal(id, D::tikTok), attachFirst);

    // TikTok is left out of this request, so its lack of media does not matter. Keys are the
    // destinations' stored names.
    const QMap<QString, QList<QUrl>> files = store->postingFilesByDestination(id, {D::youtube, D::instagram});
    EXPECT_EQ(files, (QMap<QString, QList<QUrl>>{{QStringLiteral("youtube"), {urlOf(shared)}},
                                                 {QStringLiteral("instagram"), {urlOf(square)}}}));
    // The first platform's refusal is passed on unchanged.
    EXPECT_EQ(failureMessage<ContentError>(
                  [&] { store->postingFilesByDestination(id, {D::instagram, D::tikTok}); }),
              attachFirst);

    // In order: nothing requested, YouTube twice, and Facebook, which is not among this post's
    // three destinations.
    for (const QList<D>& requested : {QList<D>{}, QList<D>{D::youtube, D::youtube}, QList<D>{D::youtube, D::facebook}})
        EXPECT_EQ(failureMessage<ContentError>([&] { store->postingFilesByDestination(id, requested); }),
                  destinationsMessage);
    EXPECT_EQ(failureMessage<ContentError>(
                  [&] { store->postingFilesByDestination(QUuid::createUuid(), {D::youtube}); }),
              QStringLiteral("The post no longer exists."));
}

TEST_F(ContentPostingFiles, AReadOnlyStoreRefusesEveryPostingRun)
{
    const QString path = dir.filePath(QStringLiteral("newer.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Schema version 2 is what makes the store open this file read-only; the assertion below
    // confirms it before the refusal is tested.
    file.write(R"({"schemaVersion": 2, "campaigns": [], "posts": []})");
    file.close();

    const ContentStore readOnly(QUrl::fromLocalFile(path), clock);
    ASSERT_TRUE(readOnly.readOnly());
    // The id is unknown as well, so getting the recovery message shows that the read-only check
    // precedes the search for the post.
    EXPECT_EQ(failureMessage<ContentError>([&] { readOnly.postingFiles(QUuid::createUuid(), D::tikTok); }),
              QStringLiteral("The saved plans need recovery before a posting run can begin."));
}
