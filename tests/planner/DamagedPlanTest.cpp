/*
 * Saves one fully filled plan through the store, then writes damaged copies of the resulting JSON
 * over the same file and opens a new store on each. A copy that loads has its posts run through
 * the status, offer, attachment and posting-file queries. A copy that does not load must leave the
 * store read-only, and its error is rethrown as a UserFacingError for the harness to judge. Good
 * JSON is therefore needed before any damage can be made from it.
 */
#include "planner/ContentStore.h"

#include "base/FileBookmark.h"

#include "support/DamagedInput.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The trailing space is part of the prefix: cutting off this many characters leaves text that
// starts at the first letter of the reader's sentence.
const QString unreadable =
    QStringLiteral("Your content plans could not be read. The original file is preserved and saving is disabled. ");

class WritableStore : public ContentStore {
public:
    using ContentStore::commit;
    using ContentStore::ContentStore;
};

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test still runs
// on. The bytes are flushed when file is destroyed on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

// The plan file is read through the store: a damaged file opens, or the store is read-only with
// its sentence followed by the reader's own sentence.
TEST(DamagedPlan, EveryDamagedCopyOpensOrIsRefusedWithASentence)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("content-plan-v1.json"));
    const QString media = dir.filePath(QStringLiteral("teaser.mp4"));
    writeBytes(media, QByteArray(16, 'x'));

    {
        // The block ends the store's life before the file is read back as the good copy.
        WritableStore store(QUrl::fromLocalFile(path));
        ContentCampaign campaign{.title = QStringLiteral("Spring single"), .notes = QStringLiteral("Notes")};
        campaign.song = ContentSongReference{QUuid::createUuid(), QStringLiteral("Tidelines"), QStringLiteral("2025-04-01")};
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser"), .caption = QStringLiteral("#new")};
        post.plannedDay = QStringLiteral("2025-03-14");
        post.kind = ContentKind::video;
        post.destinations = {ContentDestination::tikTok, ContentDestination::youtube};
        post.attachments = {ContentAttachment{.name = QStringLiteral("teaser.mp4"), .bookmark = FileBookmark::data(media)}};
        post.platformCaptions = QMap<QString, QString>{{QStringLiteral("tikTok"), QStringLiteral("#tt")}};
        post.independentCaptions = QSet<QString>{QStringLiteral("tikTok")};
        post.posted.insert(QStringLiteral("tikTok"), ContentPublication{.url = QStringLiteral("https://www.tiktok.com/@artist/video/1")});
        post.offerDependent = true;
        post.offerCheckedDay = QStringLiteral("2025-03-13");
        store.commit({campaign}, {post});
    }
    const Json good = Json::parse(readBytes(path).toStdString());

    const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), [&](const QByteArray& bytes) {
        writeBytes(path, bytes);
        const ContentStore store(QUrl::fromLocalFile(path));
        if (const auto& error = store.error()) {
            EXPECT_TRUE(store.readOnly());
            // Only the part after the fixed sentence is passed on, so the harness sees the
            // reader's own words and not the store's introduction.
            if (error->startsWith(unreadable))
                throw UserFacingError(error->mid(unreadable.size()));
            throw UserFacingError(*error);
        }
        // The results are thrown away; what counts is that these calls cope with odd values in a
        // copy that was accepted.
        for (const ContentPost& post : store.posts()) {
            (void)post.status(store.today());
            (void)post.isFullyPosted();
            (void)store.isOfferChecked(post);
            for (const ContentDestination destination : post.destinations) {
                (void)post.attachmentsFor(destination);
                // A refusal to hand out files concerns one post and destination, so it is caught
                // here and does not count as a refusal of the whole copy.
                try {
                    (void)store.postingFiles(post.id, destination);
                } catch (const UserFacingError& notReady) {
                    EXPECT_TRUE(notReady.message().endsWith(QLatin1Char('.'))) << notReady.message().toStdString();
                }
            }
        }
    });
    // Both counts must be above zero, or a store that took everything, or refused everything,
    // would pass.
    EXPECT_GT(outcome.accepted, 0);
    EXPECT_GT(outcome.refused, 0);
}
