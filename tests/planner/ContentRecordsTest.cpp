/*
 * Pins down the stored JSON form of posts, campaigns, publications and attachments, along with
 * their defaults and equality. Two sample posts carry most of the checks: one as JSON with just
 * the older keys, and one as a value with the optional fields filled in. Values are encoded and
 * decoded again to show that nothing is lost, and damaged copies of valid JSON show what decoding
 * refuses. The key names, the letter case of ids and the absence of unset keys are part of the
 * file format, so a failure here can mean that existing plans no longer read or write the same
 * way.
 */
#include "planner/ContentAttachment.h"
#include "planner/ContentCampaign.h"
#include "planner/ContentDates.h"
#include "planner/ContentPost.h"
#include "planner/ContentPublication.h"

#include <gtest/gtest.h>

namespace {

// The same id appears in lower case in olderPost(), which lets one test cover both reading that
// form and writing upper case.
const QUuid postID("6F0E1C1A-2B3C-4D5E-8F90-A1B2C3D4E5F6");
const QUuid planID("11111111-2222-4333-8444-555555555555");
const QUuid mediaID("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

// A post as files written before the newer fields existed hold it.
Json olderPost()
{
    // Holds the twelve required keys plus one that the decoder does not know. The fraction .25 is
    // exact in binary, so the date can be compared without rounding.
    return Json::parse(R"({
        "id": "6f0e1c1a-2b3c-4d5e-8f90-a1b2c3d4e5f6",
        "campaignID": "11111111-2222-4333-8444-555555555555",
        "title": "Teaser",
        "caption": "Out Friday",
        "script": "",
        "notes": "",
        "plannedDay": "2025-03-14",
        "kind": "video",
        "destinations": ["tikTok", "youtube"],
        "attachments": [{"id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", "name": "Teaser.mov", "bookmark": "AAEC"}],
        "posted": {"tikTok": {"date": 763650000.25, "url": "https://www.tiktok.com/@a/video/1"}},
        "offerDependent": false,
        "someFutureKey": 3
    })");
}

// Sets every optional field of a post, so that a field lost in coding makes the round trip
// unequal. When a post gains a field, set it here too.
ContentPost fullPost()
{
    ContentPost post{.id = postID, .campaignID = planID, .title = QStringLiteral("Launch")};
    post.caption = QStringLiteral("Shared caption");
    // The variant's id is the one that platformVideoIDs gives for YouTube, so the sample is
    // consistent in itself.
    post.videoVariants = QList<ContentAttachment>{{.id = mediaID, .name = QStringLiteral("Wide.mp4"), .bookmark = "xyz"}};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("youtube"), mediaID}};
    post.detachedMediaDestinations = QSet<QString>{QStringLiteral("snapchat")};
    post.platformCaptions = QMap<QString, QString>{{QStringLiteral("youtube"), QStringLiteral("Own")}};
    post.independentCaptions = QSet<QString>{QStringLiteral("youtube"), QStringLiteral("tikTok")};
    post.script = QStringLiteral("Line one\nLine two");
    post.notes = QStringLiteral("n");
    post.plannedDay = QStringLiteral("2025-03-14");
    post.originalPlannedDay = QStringLiteral("2025-03-10");
    post.kind = ContentKind::images;
    post.destinations = {ContentDestination::youtube, ContentDestination::tikTok};
    // The bookmark is left empty on purpose: the file is found by its bundled path, and the empty
    // value must still be written.
    ContentAttachment bundled{.name = QStringLiteral("Cover.png")};
    bundled.bundledPath = QStringLiteral("Covers/Cover.png");
    bundled.unavailableReason = QStringLiteral("The export was removed.");
    bundled.mediaTitle = QStringLiteral("Cover art");
    post.attachments = {bundled};
    // The milliseconds in this time test that fractions of a second survive coding.
    post.posted = {{QStringLiteral("youtube"),
                    ContentPublication{StoredJson::dateFromReferenceSeconds(763650123.456), QStringLiteral("https://youtu.be/x")}}};
    post.offerDependent = true;
    post.offerCheckedDay = QStringLiteral("2025-03-13");
    // Random on each call, so two calls never give equal posts. Tests that compare must start from
    // one stored value.
    post.revision = QUuid::createUuid();
    return post;
}

// Goes through the encoded form, not just the Json object, so text or bytes that do not survive
// writing are noticed too.
template <typename T>
T roundTrip(const T& value)
{
    return StoredJson::decode<T>(StoredJson::encode(value));
}

// Only a JsonError counts as a refusal. Another kind of exception escapes and fails the test,
// which keeps an unrelated fault from looking like correct strictness.
template <typename T>
bool decodes(const Json& json)
{
    try {
        StoredJson::fromJson<T>(json);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

TEST(ContentPost, OlderPostDecodesWithNewerFieldsAbsentAndWritesNoneOfThem)
{
    const ContentPost post = StoredJson::fromJson<ContentPost>(olderPost());
    EXPECT_EQ(post.id, postID);
    EXPECT_EQ(post.campaignID, planID);
    EXPECT_EQ(post.kind, ContentKind::video);
    EXPECT_EQ(post.destinations, QList<ContentDestination>({ContentDestination::tikTok, ContentDestination::youtube}));
    ASSERT_EQ(post.attachments.size(), 1);
    // The length is given because the first byte is zero; without it the QByteArray would end
    // there and be empty.
    EXPECT_EQ(post.attachments[0].bookmark, QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(post.posted.value(QStringLiteral("tikTok")).url, QStringLiteral("https://www.tiktok.com/@a/video/1"));
    // One check for all eight optional fields: if a single one holds a value, the whole expression
    // is true.
    EXPECT_FALSE(post.videoVariants || post.platformVideoIDs || post.detachedMediaDestinations || post.platformCaptions
                 || post.independentCaptions || post.originalPlannedDay || post.offerCheckedDay || post.revision);

    // Unset fields must be left out, not written as null or empty. The unknown key was accepted on
    // reading but is not carried over.
    const Json written = post.toJson();
    for (const char* key : {"videoVariants", "platformVideoIDs", "detachedMediaDestinations", "platformCaptions",
                            "independentCaptions", "originalPlannedDay", "offerCheckedDay", "revision", "someFutureKey"})
        EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_FALSE(written["attachments"][0].contains("bundledPath"));
    EXPECT_FALSE(written["attachments"][0].contains("mediaTitle"));
    // Read in lower case, written in upper case.
    EXPECT_EQ(written["id"], "6F0E1C1A-2B3C-4D5E-8F90-A1B2C3D4E5F6");
    EXPECT_EQ(written["posted"]["tikTok"]["date"], 763650000.25);
    EXPECT_EQ(StoredJson::fromJson<ContentPost>(written), post);
}

TEST(ContentPost, EveryFieldRoundTripsAndEachCountsForEquality)
{
    const ContentPost post = fullPost();
    const ContentPost back = roundTrip(post);
    EXPECT_EQ(back, post);

    const Json json = post.toJson();
    EXPECT_EQ(json["platformVideoIDs"]["youtube"], "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    // fullPost() lists YouTube first, but the array is written in sorted order. QSet has no fixed
    // order of its own, so without sorting the same post could give different text from one save
    // to the next.
    EXPECT_EQ(json["independentCaptions"], Json::parse(R"(["tikTok", "youtube"])"));
    EXPECT_EQ(json["attachments"][0]["unavailableReason"], "The export was removed.");
    // An empty bookmark is written as an empty string, because the key is required on reading.
    EXPECT_EQ(json["attachments"][0]["bookmark"], "");
    EXPECT_EQ(json["kind"], "images");

    // The copy is reset from the original before each change, so every inequality is due to a
    // single field.
    ContentPost changed = post;
    changed.revision = QUuid::createUuid();
    EXPECT_NE(changed, post);
    changed = post;
    // Having no revision differs from having some revision.
    changed.revision.reset();
    EXPECT_NE(changed, post);
    changed = post;
    changed.independentCaptions = QSet<QString>{};
    EXPECT_NE(changed, post); // an empty set is not nil
    changed = post;
    changed.destinations = {ContentDestination::tikTok, ContentDestination::youtube};
    EXPECT_NE(changed, post); // order counts
    changed = post;
    // One millisecond is enough to make two publications differ, so equality does not round to
    // whole seconds.
    changed.posted[QStringLiteral("youtube")].date = post.posted[QStringLiteral("youtube")].date.addMSecs(1);
    EXPECT_NE(changed, post);
}

TEST(ContentPost, RequiredKeysAndRawValuesAreStrict)
{
    // These twelve keys must be present and not null, even where an empty string or list would be
    // a valid value.
    for (const char* key : {"id", "campaignID", "title", "caption", "script", "notes", "plannedDay", "kind",
                            "destinations", "attachments", "posted", "offerDependent"}) {
        Json missing = olderPost();
        missing.erase(key);
        EXPECT_FALSE(decodes<ContentPost>(missing)) << "without " << key;
        Json null = olderPost();
        null[key] = nullptr;
        EXPECT_FALSE(decodes<ContentPost>(null)) << "null " << key;
    }
    // Raw values match by exact case, so "Video" fails where "video" passes, and one bad name
    // spoils a whole destination list. Types are not converted: 0 is not false. An optional key
    // may be absent, but if it is present with a malformed value, such as the revision "1234", the
    // post is refused.
    const std::pair<const char*, Json> wrong[] = {
        {"kind", "Video"},
        {"kind", "reel"},
        {"destinations", Json::parse(R"(["tikTok", "TikTok"])")},
        {"destinations", Json::parse(R"(["myspace"])")},
        {"offerDependent", 0},
        {"offerDependent", "false"},
        {"id", "not-a-uuid"},
        {"title", 5},
        {"posted", Json::array()},
        {"revision", "1234"},
        {"platformVideoIDs", Json::parse(R"({"youtube": "nope"})")},
        {"independentCaptions", "youtube"},
    };
    for (const auto& [key, value] : wrong) {
        Json json = olderPost();
        json[key] = value;
        EXPECT_FALSE(decodes<ContentPost>(json)) << key << " = " << value.dump();
    }
    // Optional keys that are null read as nil; content is not checked here.
    Json lenient = olderPost();
    // Null means unset for an optional key, whereas a required key refuses it.
    lenient["revision"] = nullptr;
    lenient["offerCheckedDay"] = "not a day";
    // An unknown platform is kept here because it is just a map key. The same name in
    // "destinations" is refused, since those entries must be known values.
    lenient["platformVideoIDs"] = Json::parse(R"({"myspace": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"})");
    const ContentPost post = StoredJson::fromJson<ContentPost>(lenient);
    EXPECT_FALSE(post.revision);
    EXPECT_EQ(post.offerCheckedDay, QStringLiteral("not a day"));
    EXPECT_EQ(post.platformVideoIDs->value(QStringLiteral("myspace")), mediaID);
}

TEST(ContentPost, DefaultsOfANewPost)
{
    // The day is taken before and after the post is made. If midnight UTC passes in between, the
    // default matches one of the two, and the test does not fail by chance.
    const QString today = ContentDates::day(QDateTime::currentDateTimeUtc());
    const ContentPost post{.campaignID = planID};
    const QString after = ContentDates::day(QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(post.id.isNull());
    // The default id is generated for each new object, not once for the type.
    EXPECT_NE(post.id, ContentPost{.campaignID = planID}.id);
    EXPECT_EQ(post.campaignID, planID);
    EXPECT_EQ(post.kind, ContentKind::idea);
    EXPECT_TRUE(post.plannedDay == today || post.plannedDay == after);
    EXPECT_TRUE(post.title.isEmpty() && post.caption.isEmpty() && post.script.isEmpty() && post.notes.isEmpty());
    EXPECT_TRUE(post.destinations.isEmpty() && post.attachments.isEmpty() && post.posted.isEmpty());
    EXPECT_FALSE(post.offerDependent);
    EXPECT_FALSE(post.offerCheckedDay || post.revision || post.videoVariants || post.platformVideoIDs
                 || post.detachedMediaDestinations || post.platformCaptions || post.independentCaptions
                 || post.originalPlannedDay);
}

TEST(ContentCampaign, CodingAndRequiredKeys)
{
    ContentCampaign plan{.id = planID, .title = QStringLiteral("Spring single")};
    EXPECT_EQ(plan.notes, QString());
    EXPECT_EQ(roundTrip(plan), plan);
    const Json bare = plan.toJson();
    // Revision, source key and song are unset and therefore absent, while the empty notes are
    // written.
    EXPECT_EQ(bare, Json::parse(R"({"id": "11111111-2222-4333-8444-555555555555", "title": "Spring single", "notes": ""})"));

    plan.revision = QUuid::createUuid();
    plan.sourceKey = QStringLiteral("starter.release");
    plan.song = ContentSongReference{QUuid::createUuid(), QStringLiteral("Glass"), QStringLiteral("2025-05-02")};
    EXPECT_EQ(roundTrip(plan), plan);
    // Differs from the plan's song only in the missing day, so it shows that the optional day
    // counts for equality, both alone and inside a campaign.
    const ContentSongReference withoutDay{plan.song->songID, plan.song->title, std::nullopt};
    EXPECT_NE(withoutDay, *plan.song);
    ContentCampaign other = plan;
    other.song = withoutDay;
    EXPECT_NE(other, plan);

    // A new campaign starts with empty notes, but decoding does not fill them in: the key must be
    // there.
    Json noNotes = bare;
    noNotes.erase("notes");
    EXPECT_FALSE(decodes<ContentCampaign>(noNotes));
    Json songWithoutTitle = bare;
    // The song is optional, yet a song without a title makes the whole campaign unreadable instead
    // of being dropped.
    songWithoutTitle["song"] = Json::parse(R"({"songID": "11111111-2222-4333-8444-555555555555"})");
    EXPECT_FALSE(decodes<ContentCampaign>(songWithoutTitle));

    // A song that is only named.
    const auto named = StoredJson::fromJson<ContentSongReference>(Json::parse(R"({"title": "Demo"})"));
    EXPECT_EQ(named, (ContentSongReference{std::nullopt, QStringLiteral("Demo"), std::nullopt}));
    EXPECT_EQ(named.toJson(), Json::parse(R"({"title": "Demo"})"));
}

TEST(ContentPublication, CodingKeepsTheDateExactlyAndTheLinkOptional)
{
    // Dates are stored as seconds from the start of 2001 in UTC, so 0 is that very moment, and the
    // link may be missing.
    const auto withoutLink = StoredJson::fromJson<ContentPublication>(Json::parse(R"({"date": 0})"));
    EXPECT_EQ(withoutLink.url, std::nullopt);
    EXPECT_EQ(withoutLink.date, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(withoutLink.toJson(), Json::parse(R"({"date": 0.0})"));
    // The reverse is not allowed: a link without a date is refused.
    EXPECT_FALSE(decodes<ContentPublication>(Json::parse(R"({"url": "https://youtu.be/x"})")));

    // The current time brings arbitrary milliseconds, which must survive the conversion to
    // fractional seconds and back. A conversion that cut off instead of rounding could lose one.
    const ContentPublication now{QDateTime::currentDateTimeUtc(), QStringLiteral("https://youtu.be/x")};
    EXPECT_EQ(roundTrip(now), now);
    EXPECT_EQ(roundTrip(now).date.toMSecsSinceEpoch(), now.date.toMSecsSinceEpoch());
}

TEST(ContentAttachment, CodingAndRequiredKeys)
{
    const ContentAttachment empty{.id = mediaID, .name = QStringLiteral("Clip.mov")};
    const Json json = empty.toJson();
    // The three required keys are written even when the bookmark is empty; the optional ones, such
    // as mediaTitle, do not appear.
    EXPECT_EQ(json, Json::parse(R"({"id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", "name": "Clip.mov", "bookmark": ""})"));
    const ContentAttachment back = StoredJson::fromJson<ContentAttachment>(json);
    EXPECT_EQ(back, empty);
    EXPECT_TRUE(back.bookmark.isEmpty());

    for (const char* key : {"id", "name", "bookmark"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_FALSE(decodes<ContentAttachment>(missing)) << key;
    }
    Json badBase64 = json;
    // The space and the exclamation mark are outside the Base64 alphabet. Decoding must refuse the
    // text, not skip those characters and keep a damaged bookmark.
    badBase64["bookmark"] = "not base64!";
    EXPECT_FALSE(decodes<ContentAttachment>(badBase64));
}
