/*
 * Covers how the store reads, validates and writes its plan file, from loading through commit to
 * recovery after a failed or interrupted write. Most tests seed a file through a first store,
 * change the file, its folder or the clock, and then check three things together: the lists in
 * memory, the bytes on disk and the error shown. A store remembers the bytes it last read or wrote
 * and refuses to commit when the file differs from them, so the order of opening a store and
 * touching the file decides what a test proves. The validation tests need no file and call the
 * static check directly.
 */
#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/AppPaths.h"

#include "../support/FileAge.h"
#include "../support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

// Expected texts are compared in full, so they have to match the store's wording exactly.
const QString changedOutside =
    QStringLiteral("The plan file changed outside this window. Reopen the Manager to load it before saving more changes.");
const QString otherVersion = QStringLiteral(
    "These plans were saved by a different app version. The original file is preserved; this version cannot change it.");
// Ends with a space because the store appends the cause to it.
const QString unreadable =
    QStringLiteral("Your content plans could not be read. The original file is preserved and saving is disabled. ");
// Commits on a read-only store give this message, which then replaces the one from loading in
// error().
const QString savingDisabled = QStringLiteral("Saving is disabled to preserve an unreadable or newer plan file.");

// Exposes the write path that the store operations use.
class TestStore : public ContentStore {
public:
    using ContentStore::ContentStore;
    using ContentStore::commit;
    using ContentStore::validate;

    // The message commit throws, or nothing when it succeeds.
    std::optional<QString> tryCommit(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts)
    {
        // Catches the wider error type, so failed file writes are returned as well as refused
        // states. Anything else escapes and fails the test.
        try {
            commit(campaigns, posts);
        } catch (const UserFacingError& error) {
            return error.message();
        }
        return std::nullopt;
    }
};

// Runs the check alone, with no store and no file, and returns the first message it raises, or
// nothing for a valid state. Only ContentError is caught here.
std::optional<QString> validationMessage(const QList<ContentCampaign>& campaigns, const QList<ContentPost>& posts)
{
    try {
        TestStore::validate(campaigns, posts);
    } catch (const ContentError& error) {
        return error.message();
    }
    return std::nullopt;
}

// Each call makes a plan with a new id, so two plans clash only where a test copies the id or the
// source key.
ContentCampaign plan(const QString& title = QStringLiteral("Spring single"))
{
    return ContentCampaign{.title = title, .notes = QStringLiteral("Notes")};
}

// Valid as it stands when its plan is in the list, so a test can break one field and know which
// rule answers.
ContentPost post(const ContentCampaign& campaign, const QString& title = QStringLiteral("Teaser"))
{
    ContentPost value{.campaignID = campaign.id, .title = title};
    value.plannedDay = QStringLiteral("2025-03-14");
    value.kind = ContentKind::video;
    value.destinations = {ContentDestination::tikTok, ContentDestination::youtube};
    return value;
}

// A file that cannot be opened is recorded as a failure and reads as empty; the test goes on.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Makes the folder too, so a test can place a file before any store has written one. A failed
// ASSERT here ends only this helper, not the calling test. The bytes are complete on disk once the
// local QFile is destroyed on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class ContentStoreFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QUrl url() const { return QUrl::fromLocalFile(path); }

    // A store that has written one plan with one post to the file.
    std::unique_ptr<TestStore> seededStore()
    {
        auto store = std::make_unique<TestStore>(url(), clock);
        const ContentCampaign campaign = plan();
        // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(store->tryCommit({campaign}, {post(campaign)}), std::nullopt);
        return store;
    }

    // Must stay above path, whose initializer already uses the folder.
    QTemporaryDir dir;
    // Neither of the two folders in this path exists when a test begins.
    QString path = dir.filePath(QStringLiteral("Accounts/ABC/content-plan-v1.json"));
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
};

} // namespace

TEST_F(ContentStoreFile, WithoutAFileTheStoreIsEmptyAndTheFirstCommitCreatesIt)
{
    TestStore store(url(), clock);
    EXPECT_TRUE(store.campaigns().isEmpty());
    EXPECT_TRUE(store.posts().isEmpty());
    EXPECT_EQ(store.error(), std::nullopt);
    // A missing file is the normal start and not an error, so the store stays writable.
    EXPECT_FALSE(store.readOnly());
    EXPECT_EQ(store.fileURL(), url());

    ContentCampaign campaign = plan();
    campaign.song = ContentSongReference{std::nullopt, QStringLiteral("Tidelines"), QStringLiteral("2025-04-01")};
    ContentPost first = post(campaign, QStringLiteral("First"));
    first.posted = {{QStringLiteral("tikTok"), ContentPublication{clock.now(), QStringLiteral("https://www.tiktok.com/@me/video/1")}}};
    const ContentPost second = post(campaign, QStringLiteral("Second"));
    ASSERT_EQ(store.tryCommit({campaign}, {first, second}), std::nullopt);
    // The values come back exactly as given, without a revision. commit does not stamp them; that
    // is left to the operations built on it.
    EXPECT_EQ(store.campaigns(), QList<ContentCampaign>{campaign});
    EXPECT_EQ(store.posts(), (QList<ContentPost>{first, second}));

    // Folders are created; keys are sorted at every level.
    const QByteArray bytes = readBytes(path);
    const Json json = Json::parse(bytes.toStdString());
    EXPECT_EQ(json.at("schemaVersion"), 1);
    EXPECT_LT(bytes.indexOf("\"campaigns\""), bytes.indexOf("\"posts\""));
    EXPECT_LT(bytes.indexOf("\"posts\""), bytes.indexOf("\"schemaVersion\""));
    // Searching from the campaigns key finds the plan's own keys first, since the posts come later
    // in the file.
    const qsizetype planStart = bytes.indexOf("\"campaigns\"");
    EXPECT_LT(bytes.indexOf("\"id\"", planStart), bytes.indexOf("\"notes\"", planStart));
    EXPECT_LT(bytes.indexOf("\"notes\"", planStart), bytes.indexOf("\"song\"", planStart));
    EXPECT_LT(bytes.indexOf("\"song\"", planStart), bytes.indexOf("\"title\"", planStart));

    // A new store reads back the same state in file order.
    const ContentStore reloaded(url(), clock);
    // Opened on the same file while the first store still exists. Reading alone changes nothing
    // for either of them.
    EXPECT_FALSE(reloaded.readOnly());
    EXPECT_EQ(reloaded.error(), std::nullopt);
    EXPECT_EQ(reloaded.campaigns(), store.campaigns());
    EXPECT_EQ(reloaded.posts(), store.posts());
}

TEST_F(ContentStoreFile, AnotherSchemaVersionMakesTheStoreReadOnlyAndTheFileIsNeverWritten)
{
    const ContentCampaign campaign = plan();
    // The store is dropped at once; only the file it wrote is needed.
    seededStore();
    const QByteArray valid = readBytes(path);
    // One version above and one below the supported 1: the rule is equality, not a maximum.
    for (const int version : {2, 0}) {
        QByteArray bytes = valid;
        // Only the number changes, so the version is the sole reason for the refusal.
        bytes.replace("\"schemaVersion\": 1", QByteArray("\"schemaVersion\": ") + QByteArray::number(version));
        // Guards the textual replacement: if the spacing in the file ever changed, nothing would
        // be replaced and the test would run on a valid file.
        ASSERT_NE(bytes, valid);
        writeBytes(path, bytes);

        TestStore store(url(), clock);
        EXPECT_TRUE(store.readOnly()) << version;
        EXPECT_EQ(store.error(), otherVersion) << version;
        // Empty even though the rest of the file decodes.
        EXPECT_TRUE(store.campaigns().isEmpty());
        EXPECT_TRUE(store.posts().isEmpty());

        // The state offered is valid, so the refusal comes from the read-only mode. Its message
        // takes the place of the one from loading.
        EXPECT_EQ(store.tryCommit({campaign}, {}), savingDisabled);
        EXPECT_EQ(store.error(), savingDisabled);
        EXPECT_TRUE(store.campaigns().isEmpty());
        EXPECT_EQ(readBytes(path), bytes);
    }

    // The version is read before anything else of the file.
    writeBytes(path, R"({"schemaVersion": 3, "posts": 7})");
    // With posts being a number the file could not be decoded, yet the error still speaks of the
    // version. Old code can thus recognise a newer file whose layout it does not know.
    const ContentStore newer(url(), clock);
    EXPECT_EQ(newer.error(), otherVersion);
}

TEST_F(ContentStoreFile, AnUnreadableFileMakesTheStoreReadOnlyWithTheCause)
{
    seededStore();
    Json orphanJson = Json::parse(readBytes(path).toStdString());
    // Points the post to an id that no plan has. The JSON and the types stay valid, so only the
    // validation after decoding can object.
    orphanJson["posts"][0]["campaignID"] = "00000000-0000-4000-8000-000000000001";
    const QByteArray orphan = StoredJson::serialize(orphanJson);

    // The cases run from missing keys and a version of the wrong type, through cut-off JSON and a
    // wrong top level, to a file that decodes but breaks a rule.
    const struct {
        QByteArray bytes;
        QString causeEnd; // the end of the cause after the common sentence
    } cases[] = {
        {R"({"campaigns": [], "posts": []})", QStringLiteral("“schemaVersion” is missing.")},
        {R"({"schemaVersion": 1, "campaigns": []})", QStringLiteral("“posts” is missing.")},
        {R"({"schemaVersion": "1", "campaigns": [], "posts": []})", QStringLiteral("should be a whole number.")},
        {"{\"schemaVersion\": 1,", QStringLiteral("is not valid JSON.")},
        {R"([1])", QStringLiteral("should be an object.")},
        // Only fault: a post of a plan that does not exist.
        {orphan, QStringLiteral("Choose an existing plan for this post.")},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        TestStore store(url(), clock);
        EXPECT_TRUE(store.readOnly()) << c.bytes.toStdString();
        // Ends the test here if there is no error, because the next lines dereference it.
        ASSERT_TRUE(store.error().has_value());
        EXPECT_TRUE(store.error()->startsWith(unreadable)) << store.error()->toStdString();
        EXPECT_TRUE(store.error()->endsWith(c.causeEnd)) << store.error()->toStdString();
        EXPECT_TRUE(store.campaigns().isEmpty());
        EXPECT_TRUE(store.posts().isEmpty());
        // An empty state passes validation, so it is the read-only mode that protects the file
        // here.
        EXPECT_EQ(store.tryCommit({}, {}), savingDisabled);
        EXPECT_EQ(readBytes(path), c.bytes);
    }
    writeBytes(path, orphan);
    // The loop checks only how the message begins and ends; this comparison shows that nothing
    // stands between the two.
    EXPECT_EQ(ContentStore(url(), clock).error(), unreadable + QStringLiteral("Choose an existing plan for this post."));

    // A folder where the file should be cannot be read either.
    QFile::remove(path);
    // Something exists at the path but cannot be read as a file. This must not be taken for a
    // missing file, which would leave the store writable.
    ASSERT_TRUE(QDir().mkpath(path));
    const ContentStore folder(url(), clock);
    EXPECT_TRUE(folder.readOnly());
    ASSERT_TRUE(folder.error().has_value());
    EXPECT_TRUE(folder.error()->startsWith(unreadable));
}

// Pins the order of the rules as well as their texts. With several rules broken at once, the
// message shows which check runs first, so moving a check in the store makes a step fail.
TEST(ContentStoreValidation, EveryCheckRunsInItsOrderWithItsMessage)
{
    // A state that breaks every rule; each step repairs the rule reported and expects the next.
    ContentCampaign a = plan(QStringLiteral("A"));
    // A title of only white space counts as empty.
    ContentCampaign b = plan(QStringLiteral(" \n"));
    ContentCampaign c = plan(QStringLiteral("C"));
    ContentCampaign duplicate = plan(QStringLiteral("D"));
    // Shares its id with the first plan, which is the first fault to be reported.
    duplicate.id = a.id;
    // Two faults in one song: a blank title, reported first, and 30 February, which has the right
    // form but is no real date.
    a.song = ContentSongReference{std::nullopt, QStringLiteral("  "), QStringLiteral("2025-02-30")};
    // A blank key clashes with no other plan but is still refused, with the same message as a
    // repeated one.
    c.sourceKey = QStringLiteral("   ");

    ContentPost first = post(a, QStringLiteral("\t"));
    first.campaignID = QUuid::createUuid();
    // Months and days need two digits: "2025-2-3" is refused, while the repaired "2025-02-03"
    // passes.
    first.plannedDay = QStringLiteral("2025-2-3");
    first.destinations = {ContentDestination::tikTok, ContentDestination::tikTok};
    const ContentAttachment variant{.name = QStringLiteral("Wide.mp4")};
    // The repeated variant is not caught by the repeat check. It surfaces with the platform video
    // message, and only the step after that deals with the unknown id in the mapping.
    first.videoVariants = QList<ContentAttachment>{variant, variant};
    first.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("tikTok"), QUuid::createUuid()}};
    // The YouTube record has no link and its platform is not chosen; the TikTok record is chosen
    // but has a plain HTTP link. They break two different rules, with the offer date checked
    // between them.
    first.posted = {{QStringLiteral("youtube"), ContentPublication{}},
                    {QStringLiteral("tikTok"), ContentPublication{{}, QStringLiteral("http://www.tiktok.com/@me/video/1")}}};
    first.offerCheckedDay = QStringLiteral("tomorrow");
    ContentPost second = post(a, QStringLiteral("Second"));
    second.id = first.id;

    // Each entry pairs the message expected now with the repair that removes its cause. The
    // lambdas work on the locals above by reference.
    const std::pair<QString, std::function<void()>> steps[] = {
        {QStringLiteral("The plan contains duplicate identifiers."), [&] { duplicate.id = QUuid::createUuid(); }},
        {QStringLiteral("The plan contains duplicate identifiers."), [&] { second.id = QUuid::createUuid(); }},
        {QStringLiteral("This starter plan is already in your calendar. Open its existing copy to keep your edits."),
         [&] { c.sourceKey.reset(); }},
        // Every plan title is checked before any song.
        {QStringLiteral("Give the plan a name before saving."), [&] { b.title = QStringLiteral("B"); }},
        {QStringLiteral("Give the song a working title."), [&] { a.song->title = QStringLiteral("Tidelines"); }},
        {QStringLiteral("Choose a valid target release date."), [&] { a.song->targetReleaseDay = QStringLiteral("2025-02-28"); }},
        {QStringLiteral("Choose an existing plan for this post."), [&] { first.campaignID = a.id; }},
        {QStringLiteral("Give the post a title before saving."), [&] { first.title = QStringLiteral("First"); }},
        {QStringLiteral("Choose a valid planned date."), [&] { first.plannedDay = QStringLiteral("2025-02-03"); }},
        {QStringLiteral("A post cannot repeat a destination or attachment identifier."),
         [&] { first.destinations = {ContentDestination::tikTok}; }},
        {QStringLiteral("A platform video refers to an unavailable export. Choose its video again."),
         [&] { first.videoVariants = QList<ContentAttachment>{variant}; }},
        {QStringLiteral("A platform video refers to an unavailable export. Choose its video again."),
         [&] { first.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("tikTok"), variant.id}}; }},
        // A record without a link still needs its platform chosen.
        {QStringLiteral("A posting record refers to an unselected destination."),
         [&] { first.posted.remove(QStringLiteral("youtube")); }},
        {QStringLiteral("The offer confirmation date is invalid."), [&] { first.offerCheckedDay = QStringLiteral("2025-03-01"); }},
        {QStringLiteral("A saved posting link does not match its social platform."),
         [&] { first.posted[QStringLiteral("tikTok")].url = QStringLiteral("https://www.tiktok.com/@me/video/1"); }},
    };
    for (const auto& [message, repair] : steps) {
        // The lists are built anew from the locals in each round, so the next check sees the
        // repair that was just made.
        EXPECT_EQ(validationMessage({a, b, c, duplicate}, {first, second}), message);
        repair();
    }
    // With the last repair done the state is valid, so no fault was left over that the steps did
    // not name.
    EXPECT_EQ(validationMessage({a, b, c, duplicate}, {first, second}), std::nullopt);
}

TEST(ContentStoreValidation, PostsAreCheckedOneAfterAnother)
{
    const ContentCampaign campaign = plan();
    ContentPost badLink = post(campaign);
    // A link on the wrong platform breaks the last rule for a post, and the unknown plan below
    // breaks the first one.
    badLink.posted = {{QStringLiteral("tikTok"), ContentPublication{{}, QStringLiteral("https://www.instagram.com/p/1")}}};
    ContentPost noPlan = post(campaign);
    noPlan.campaignID = QUuid::createUuid();
    // The two orders give different messages. If one rule ran over all posts before the next rule,
    // the unknown plan would be reported both times.
    EXPECT_EQ(validationMessage({campaign}, {badLink, noPlan}),
              QStringLiteral("A saved posting link does not match its social platform."));
    EXPECT_EQ(validationMessage({campaign}, {noPlan, badLink}), QStringLiteral("Choose an existing plan for this post."));
    // No posts and no plans is a valid state.
    EXPECT_EQ(validationMessage({}, {}), std::nullopt);
}

TEST(ContentStoreValidation, EdgesOfTheIndividualChecks)
{
    const ContentCampaign campaign = plan();
    const auto withKeys = [](std::optional<QString> first, std::optional<QString> second) {
        ContentCampaign one = plan(QStringLiteral("One"));
        ContentCampaign two = plan(QStringLiteral("Two"));
        one.sourceKey = std::move(first);
        two.sourceKey = std::move(second);
        return validationMessage({one, two}, {});
    };
    const QString starter =
        QStringLiteral("This starter plan is already in your calendar. Open its existing copy to keep your edits.");
    // Keys are compared untrimmed; plans without a key never clash.
    EXPECT_EQ(withKeys(QStringLiteral("launch"), QStringLiteral(" launch")), std::nullopt);
    EXPECT_EQ(withKeys(QStringLiteral("launch"), QStringLiteral("launch")), starter);
    EXPECT_EQ(withKeys(std::nullopt, std::nullopt), std::nullopt);
    // An empty key is refused although "launch" is not repeated. Having no key and having an empty
    // one are different things.
    EXPECT_EQ(withKeys(QStringLiteral("launch"), QStringLiteral("")), starter);

    ContentCampaign namedSong = plan();
    // The song needs a title, but its target day may be absent.
    namedSong.song = ContentSongReference{std::nullopt, QStringLiteral("Working title"), std::nullopt};
    EXPECT_EQ(validationMessage({namedSong}, {}), std::nullopt);

    // Shared attachment ids repeat inside one post only.
    const ContentAttachment media{.name = QStringLiteral("Clip.mp4")};
    ContentPost repeatedMedia = post(campaign);
    // The same attachment twice in one list of one post is refused. Two posts may share it, as the
    // next case shows.
    repeatedMedia.attachments = {media, media};
    EXPECT_EQ(validationMessage({campaign}, {repeatedMedia}),
              QStringLiteral("A post cannot repeat a destination or attachment identifier."));
    ContentPost one = post(campaign);
    one.attachments = {media};
    ContentPost other = post(campaign);
    other.attachments = {media};
    EXPECT_EQ(validationMessage({campaign}, {one, other}), std::nullopt);

    // An empty mapping needs no variants.
    ContentPost emptyMapping = post(campaign);
    // The mapping is present but empty and videoVariants is not set, which is valid: only entries
    // need a matching variant.
    emptyMapping.platformVideoIDs = QMap<QString, QUuid>{};
    EXPECT_EQ(validationMessage({campaign}, {emptyMapping}), std::nullopt);

    const QString badLink = QStringLiteral("A saved posting link does not match its social platform.");
    // The scheme may be in capitals and the default port may be written out, but another port, a
    // user name, or a host that merely ends in the platform's name is refused. An empty link is
    // refused too, although a record may have no link at all.
    const struct {
        ContentDestination platform;
        QString link;
        bool accepted;
    } links[] = {
        {ContentDestination::youtube, QStringLiteral("https://youtu.be/abc"), true},
        {ContentDestination::youtube, QStringLiteral("HTTPS://m.youtube.com/watch?v=abc"), true},
        {ContentDestination::tikTok, QStringLiteral("https://www.tiktok.com:443/@me/video/1"), true},
        {ContentDestination::tikTok, QStringLiteral("https://www.tiktok.com:8443/@me/video/1"), false},
        {ContentDestination::tikTok, QStringLiteral("https://eviltiktok.com/@me"), false},
        {ContentDestination::tikTok, QStringLiteral("https://me@www.tiktok.com/@me"), false},
        {ContentDestination::tikTok, QStringLiteral("not a link"), false},
        {ContentDestination::tikTok, QStringLiteral(""), false},
    };
    for (const auto& l : links) {
        ContentPost linked = post(campaign);
        // Only the link's own platform is chosen and recorded, so no rule but the one for links
        // can fail.
        linked.destinations = {l.platform};
        linked.posted = {{rawValue(l.platform), ContentPublication{{}, l.link}}};
        EXPECT_EQ(validationMessage({campaign}, {linked}), l.accepted ? std::nullopt : std::optional(badLink))
            << l.link.toStdString();
    }
}

TEST_F(ContentStoreFile, AnInvalidStateIsRefusedAndChangesNothing)
{
    auto store = seededStore();
    const QByteArray bytes = readBytes(path);
    const auto campaigns = store->campaigns();
    const auto posts = store->posts();

    ContentPost untitled = post(campaigns.first(), QStringLiteral("  "));
    try {
        // The two existing lists are valid; the added post with its blank title is the only fault.
        store->commit(campaigns, posts + QList<ContentPost>{untitled});
        // Reached only if nothing was thrown. FAIL leaves the test, so the checks below never run
        // on a store that was changed.
        FAIL() << "the commit went through";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Give the post a title before saving."));
    }
    // The message is both thrown to the caller and kept for display.
    EXPECT_EQ(store->error(), QStringLiteral("Give the post a title before saving."));
    EXPECT_EQ(store->campaigns(), campaigns);
    EXPECT_EQ(store->posts(), posts);
    EXPECT_EQ(readBytes(path), bytes);
    // A refused state is the caller's mistake and says nothing against the file, so the store can
    // still save.
    EXPECT_FALSE(store->readOnly());
}

TEST_F(ContentStoreFile, EveryChangeOnDiskSinceTheLastReadOrWriteRefusesTheCommit)
{
    const ContentCampaign extra = plan(QStringLiteral("Extra"));

    // The file changed by one white-space byte.
    {
        auto store = seededStore();
        const auto campaigns = store->campaigns();
        const auto posts = store->posts();
        // A line break at the end does not alter what the JSON means. The refusal shows that bytes
        // are compared, not decoded content.
        const QByteArray edited = readBytes(path) + "\n";
        writeBytes(path, edited);
        EXPECT_EQ(store->tryCommit(campaigns + QList<ContentCampaign>{extra}, posts), changedOutside);
        EXPECT_EQ(store->error(), changedOutside);
        EXPECT_EQ(store->campaigns(), campaigns);
        EXPECT_EQ(store->posts(), posts);
        EXPECT_EQ(readBytes(path), edited);
        // Still writable, but every later commit is refused too.
        EXPECT_FALSE(store->readOnly());
        // Offers the lists the store already holds. The refusal does not depend on what is saved
        // and lasts while the file differs.
        EXPECT_EQ(store->tryCommit(campaigns, posts), changedOutside);
    }

    // The file vanished: it is not recreated.
    {
        auto store = seededStore();
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(store->tryCommit({extra}, {}), changedOutside);
        EXPECT_EQ(store->error(), changedOutside);
        // Writing the file again would undo a deletion made elsewhere, so a missing file also
        // counts as a change.
        EXPECT_FALSE(QFile::exists(path));
    }

    // The file appeared after a store without a file was made.
    {
        // Opened while there is no file, so the store expects to find none when it commits.
        TestStore store(url(), clock);
        // A valid file with nothing in it, so neither its content nor a loss of plans can be the
        // reason for the refusal.
        const QByteArray written = R"({"schemaVersion": 1, "campaigns": [], "posts": []})";
        writeBytes(path, written);
        EXPECT_EQ(store.tryCommit({extra}, {}), changedOutside);
        EXPECT_EQ(store.error(), changedOutside);
        EXPECT_TRUE(store.campaigns().isEmpty());
        EXPECT_EQ(readBytes(path), written);
    }

    // Two stores on one file: the second cannot commit after the first wrote.
    {
        ASSERT_TRUE(QFile::remove(path));
        auto first = seededStore();
        // Reads the same bytes that the first store wrote; from here on both expect the same file.
        TestStore second(url(), clock);
        EXPECT_EQ(second.campaigns(), first->campaigns());
        const QByteArray before = readBytes(path);
        EXPECT_EQ(first->tryCommit(first->campaigns() + QList<ContentCampaign>{extra}, first->posts()), std::nullopt);
        EXPECT_NE(readBytes(path), before);
        // The second store still remembers the earlier bytes. Without the comparison it would
        // write over the extra plan.
        EXPECT_EQ(second.tryCommit(second.campaigns(), {}), changedOutside);
        // The first store can go on, because the file is still the one from its own last write.
        EXPECT_EQ(first->tryCommit(first->campaigns(), {}), std::nullopt);
    }
}

TEST_F(ContentStoreFile, TheSameBytesWrittenAgainByAnotherProgramAreNoChange)
{
    auto store = seededStore();
    const QByteArray bytes = readBytes(path);
    // Removing and writing the file again makes a new one with other metadata. The commit still
    // passes, so content alone decides and a time stamp does not count.
    ASSERT_TRUE(QFile::remove(path));
    writeBytes(path, bytes);
    EXPECT_EQ(store->tryCommit(store->campaigns(), {}), std::nullopt);
    EXPECT_TRUE(store->posts().isEmpty());
}

TEST_F(ContentStoreFile, PublishedChangesAndTheErrorClearedBySuccess)
{
    TestStore store(url(), clock);
    // Collects the signals in the order they arrive, so the order is checked along with the set.
    QStringList announced;
    QObject::connect(&store, &ContentStore::campaignsChanged, [&] { announced << QStringLiteral("campaigns"); });
    QObject::connect(&store, &ContentStore::postsChanged, [&] { announced << QStringLiteral("posts"); });
    QObject::connect(&store, &ContentStore::errorChanged, [&] { announced << QStringLiteral("error"); });

    const ContentCampaign campaign = plan();
    EXPECT_EQ(store.tryCommit({plan(QStringLiteral(""))}, {}), QStringLiteral("Give the plan a name before saving."));
    EXPECT_EQ(store.error(), QStringLiteral("Give the plan a name before saving."));
    // A refused commit announces the error alone, since neither list changed.
    EXPECT_EQ(announced, QStringList{QStringLiteral("error")});

    announced.clear();
    ASSERT_EQ(store.tryCommit({campaign}, {post(campaign)}), std::nullopt);
    EXPECT_EQ(store.error(), std::nullopt);
    // The lists are announced before the error is cleared. The error signal appears only because
    // the refusal above had left a message to clear.
    EXPECT_EQ(announced, (QStringList{QStringLiteral("campaigns"), QStringLiteral("posts"), QStringLiteral("error")}));

    // Only what changed is announced.
    announced.clear();
    // The plan is the same and there is no error left to clear, so the posts are the only change.
    ASSERT_EQ(store.tryCommit({campaign}, {}), std::nullopt);
    EXPECT_EQ(announced, QStringList{QStringLiteral("posts")});
}

TEST_F(ContentStoreFile, AProcessKilledBeforeTheRenameLeavesThePreviousFileWhole)
{
    auto store = seededStore();
    const QByteArray previous = readBytes(path);
    // A valid but empty plan, so a file that had been replaced after all could not be mistaken for
    // the previous one.
    const QByteArray replacement = StoredJson::serialize(Json{{"schemaVersion", 1}, {"campaigns", Json::array()}, {"posts", Json::array()}});

    // A writer that has written every byte of the new file but dies before renaming it. The
    // child is forked here, so it writes to this test's file.
    GTEST_FLAG_SET(death_test_style, "fast");
    // QSaveFile writes to a temporary file and renames it only in commit(), which the child never
    // calls. SIGKILL cannot be handled, so no destructor tidies up. A failed write ends in exit
    // code 1, which does not satisfy the expected signal and fails the test.
    EXPECT_EXIT(
        {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(replacement) != replacement.size() || !file.flush())
                std::_Exit(1);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(readBytes(path), previous);

    // A half-written temporary file left beside the plan file by such a death changes nothing.
    writeBytes(path + QStringLiteral(".Xy12Ab"), replacement.left(replacement.size() / 2));
    // Only the plan file itself is read. The cut-off JSON beside it neither makes the store
    // read-only nor gets into the lists.
    const ContentStore reloaded(url(), clock);
    EXPECT_FALSE(reloaded.readOnly());
    EXPECT_EQ(reloaded.campaigns(), store->campaigns());
    EXPECT_EQ(reloaded.posts(), store->posts());
    // The bytes on disk are still the ones the store wrote, so it may go on saving.
    EXPECT_EQ(store->tryCommit(store->campaigns(), {}), std::nullopt);
}

TEST_F(ContentStoreFile, OpeningRemovesOnlyOldLeftoversOfItsOwnSaves)
{
    auto store = seededStore();
    const QString folder = QFileInfo(path).absolutePath();
    // Writes a copy of the plan file under the given name, sets its age in seconds and returns its
    // path. As the content is the same for all, only name and age can decide which one is removed.
    const auto leftover = [&](const QString& name, qint64 age) {
        const QString at = QDir(folder).filePath(name);
        writeBytes(at, readBytes(path));
        // Comes after the writing, which would set the time to now again.
        setModifiedSecondsAgo(at, age);
        return at;
    };
    // Three cases: the plan file's name with a suffix and two minutes old, the same pattern but
    // five seconds old, and an old file under another name. Only the first may go, since a fresh
    // one could belong to a save still under way.
    const QString old = leftover(QStringLiteral("content-plan-v1.json.qWeRtY"), 120);
    const QString fresh = leftover(QStringLiteral("content-plan-v1.json.AsDfGh"), 5);
    const QString other = leftover(QStringLiteral("notes.json.qWeRtY"), 120);

    // Opening the store does the removal; no commit is needed.
    const ContentStore reopened(url(), clock);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(reopened.posts(), store->posts());
}

TEST_F(ContentStoreFile, AWriteThatFailsPartWayLeavesThePreviousFileAndState)
{
    auto store = seededStore();
    const QByteArray previous = readBytes(path);
    const auto campaigns = store->campaigns();
    const auto posts = store->posts();
    QList<ContentCampaign> bigger = campaigns;
    // Twenty more plans, each with its own id, take the new file well past the limit set below.
    for (int i = 0; i < 20; ++i)
        bigger.append(plan(QStringLiteral("Plan %1").arg(i)));

    // Files may not grow past a few bytes, so the temporary file cannot be written whole.
    std::optional<QString> message;
    {
        // The limit applies only within this block, so the later commit can write the file in
        // full.
        FileSizeLimit limit(256);
        // Without this check a limit that could not be set would let the commit succeed and hide
        // what is tested.
        ASSERT_TRUE(limit.active());
        message = store->tryCommit(bigger, posts);
    }

    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(store->error(), message);
    EXPECT_EQ(readBytes(path), previous);
    // The lists in memory change only after the write has succeeded, so after a failure they still
    // match the file.
    EXPECT_EQ(store->campaigns(), campaigns);
    EXPECT_EQ(store->posts(), posts);
    // The plan file stands alone in the folder, so the half-written temporary file was removed.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("content-plan-v1.json")});

    // The saved bytes were kept, so the next commit goes through and clears the error.
    EXPECT_EQ(store->tryCommit(bigger, posts), std::nullopt);
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(store->campaigns(), bigger);
}

TEST_F(ContentStoreFile, AFolderThatCannotBeMadeFailsTheCommit)
{
    // A plain file sits where the account folder should be.
    writeBytes(dir.filePath(QStringLiteral("Accounts/ABC")), "not a folder");
    TestStore store(url(), clock);
    // There is no file to read, so opening succeeds like a first start. The blocked folder shows
    // only when something is saved.
    EXPECT_FALSE(store.readOnly());
    const ContentCampaign campaign = plan();
    const std::optional<QString> message = store.tryCommit({campaign}, {});
    // The wording is left open; what counts is that the failure is thrown, kept in error() and
    // leaves the lists empty.
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(store.error(), message);
    EXPECT_TRUE(store.campaigns().isEmpty());
}

TEST_F(ContentStoreFile, TodayAndTheOfferComeFromTheInjectedClock)
{
    // 03:00 UTC on 2 January is still 1 January in Chicago.
    clock.set(QDateTime(QDate(2025, 1, 2), QTime(3, 0), QTimeZone::utc()));
    // Chicago is six hours behind UTC in January, so the clock's 03:00 is 21:00 on the day before.
    const ContentStore store(url(), clock);
    EXPECT_EQ(store.today(), QStringLiteral("2025-01-01"));

    const ContentCampaign campaign = plan();
    // Without a dependency the stored day does not matter. With one it must equal today: both 2
    // January, which is already the date in UTC, and 31 December fail.
    const struct {
        bool dependent;
        std::optional<QString> checked;
        bool expected;
    } cases[] = {
        {false, std::nullopt, true},
        {false, QStringLiteral("2024-12-01"), true},
        {true, std::nullopt, false},
        {true, QStringLiteral("2025-01-01"), true},
        {true, QStringLiteral("2025-01-02"), false},
        {true, QStringLiteral("2024-12-31"), false},
    };
    for (const auto& c : cases) {
        ContentPost value = post(campaign);
        value.offerDependent = c.dependent;
        value.offerCheckedDay = c.checked;
        EXPECT_EQ(store.isOfferChecked(value), c.expected) << c.dependent << " " << c.checked.value_or("-").toStdString();
    }
    // Now 01:00 on 2 January in Chicago. The same store gives another answer, so it asks the clock
    // each time and keeps no day from when it was opened.
    clock.set(QDateTime(QDate(2025, 1, 2), QTime(7, 0), QTimeZone::utc()));
    ContentPost checkedYesterday = post(campaign);
    checkedYesterday.offerDependent = true;
    checkedYesterday.offerCheckedDay = QStringLiteral("2025-01-01");
    EXPECT_FALSE(store.isOfferChecked(checkedYesterday));
}

TEST_F(ContentStoreFile, PostLookupAndTheDefaultLocation)
{
    auto store = seededStore();
    const ContentPost stored = store->posts().first();
    EXPECT_EQ(store->post(stored.id), stored);
    // An unknown id gives an empty result and no error; the operations that need the post turn
    // this into a message.
    EXPECT_EQ(store->post(QUuid::createUuid()), std::nullopt);

    // Builds the expected path from the application support folder, so the test does not depend on
    // the account that runs it.
    EXPECT_EQ(ContentStore::defaultFileURL().toLocalFile(),
              QDir(AppPaths::applicationSupport()).filePath(QStringLiteral("com.vellumtide.manager.business/content-plan-v1.json")));
}
