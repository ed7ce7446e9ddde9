/*
 * Pins the stored form of the library's records: the creation kind, an export, a creation and the
 * index that holds them. Values go through StoredJson to JSON and back and must come out equal.
 * The tests then edit the JSON by hand, dropping keys or changing values, to show what a reader
 * tolerates and what it refuses. The index tests add the schema version, which decides the lists
 * that are read and the keys that must be present. Nothing here opens a library folder.
 */
#include "library/CreationExport.h"
#include "library/CreationIndex.h"
#include "library/CreationKind.h"
#include "library/CreationProject.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QDateTime noon = QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc());

// The bookmark is made-up bytes that differ by name. That is enough here, because these tests
// compare and store attachments without resolving them.
ContentAttachment attachment(const QString& name)
{
    ContentAttachment file;
    file.name = name;
    file.bookmark = QByteArray("bookmark of ") + name.toUtf8();
    return file;
}

CreationProject creation(const QString& title, CreationKind kind = CreationKind::video)
{
    const FakeClock clock{noon};
    CreationProject project(title, kind, clock);
    // One export with no managed flag, so a round trip of a creation also covers a nested record
    // that has an absent optional field.
    project.exports = {CreationExport{QUuid::createUuid(), noon, attachment(QStringLiteral("Video-tikTok-1.mp4")), {}}};
    return project;
}

// Tells whether the JSON reads as an index. The check runs inside the try block, but a failed
// expectation in it does not throw: it fails the test by itself while this still returns true. An
// exception of another type is not caught and fails the test.
bool decodes(const Json& json, const std::function<void(const CreationIndex&)>& check = {})
{
    try {
        const CreationIndex index = StoredJson::fromJson<CreationIndex>(json);
        if (check)
            check(index);
        return true;
    } catch (const UserFacingError&) {
        return false;
    }
}

} // namespace

TEST(CreationKind, RawValuesLabelsAndIcons)
{
    EXPECT_EQ(allCases<CreationKind>(), (QList<CreationKind>{CreationKind::graphic, CreationKind::video}));
    EXPECT_EQ(rawValue(CreationKind::graphic), QStringLiteral("graphic"));
    EXPECT_EQ(label(CreationKind::video), QStringLiteral("Video"));
    EXPECT_EQ(icon(CreationKind::graphic), QStringLiteral("photo.artframe"));
    EXPECT_EQ(icon(CreationKind::video), QStringLiteral("film"));
    // The lookup respects case: "Video" is the label, while the stored value is "video".
    EXPECT_EQ(fromRaw<CreationKind>(QStringLiteral("Video")), std::nullopt);
}

TEST(CreationExport, AnAbsentFlagIsNotFalse)
{
    CreationExport unflagged{QUuid::createUuid(), noon, attachment(QStringLiteral("a.mp4")), std::nullopt};
    // A copy keeps the id, date and file, so the flag is the only thing that can make the two
    // differ.
    CreationExport takenOver = unflagged;
    takenOver.isManagedExport = false;
    EXPECT_NE(unflagged, takenOver);

    const Json withoutFlag = StoredJson::toJson(unflagged);
    EXPECT_FALSE(withoutFlag.contains("isManagedExport"));
    EXPECT_EQ(StoredJson::fromJson<CreationExport>(withoutFlag), unflagged);

    const Json withFalse = StoredJson::toJson(takenOver);
    EXPECT_EQ(withFalse.at("isManagedExport"), false);
    EXPECT_EQ(StoredJson::fromJson<CreationExport>(withFalse), takenOver);

    // A null is read like a missing key and gives the unflagged export back, although this JSON
    // came from one whose flag was false.
    Json nullFlag = withFalse;
    nullFlag["isManagedExport"] = nullptr;
    EXPECT_EQ(StoredJson::fromJson<CreationExport>(nullFlag), unflagged);

    // Defaults of a new export: a new id, now, no flag.
    CreationExport made;
    made.file = attachment(QStringLiteral("b.mp4"));
    EXPECT_NE(made.id, unflagged.id);
    EXPECT_FALSE(made.isManagedExport.has_value());
    // This export was made without a clock, so its date comes from real time. The five seconds
    // leave room for a slow run.
    EXPECT_LE(std::abs(made.created.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(CreationProject, ANewCreationCarriesBothDesigns)
{
    const FakeClock clock{noon};
    const CreationProject graphic(QStringLiteral("  Cover  "), CreationKind::graphic, clock);
    EXPECT_EQ(graphic.title, QStringLiteral("  Cover  ")); // trimmed only when saved
    EXPECT_EQ(graphic.created, noon);
    EXPECT_EQ(graphic.updated, noon);
    EXPECT_FALSE(graphic.revision.has_value());
    EXPECT_TRUE(graphic.linkedPostIDs.isEmpty());
    EXPECT_FALSE(graphic.archived);
    EXPECT_TRUE(graphic.notes.isEmpty());
    EXPECT_TRUE(graphic.exports.isEmpty());
    EXPECT_EQ(graphic.video, VideoDesign());
    ASSERT_EQ(graphic.graphic.layers.size(), 3);
    EXPECT_EQ(graphic.graphic.layers[1].text, QStringLiteral("Your next release"));

    const CreationProject video(QStringLiteral("Teaser"), CreationKind::video, clock);
    EXPECT_EQ(video.kind, CreationKind::video);
    // A video creation also starts with the three graphic layers, just as the graphic one above
    // holds a default video design.
    EXPECT_EQ(video.graphic.layers.size(), 3);
    EXPECT_EQ(video.video.tracks.size(), 2);
    EXPECT_NE(video.id, graphic.id);
}

TEST(CreationProject, RoundTripsAndReadsRevisionAsOptional)
{
    CreationProject project = creation(QStringLiteral("Teaser"));
    project.revision = QUuid::createUuid();
    project.linkedPostIDs = {QUuid::createUuid()};
    project.archived = true;
    project.notes = QStringLiteral("Cut on the downbeat");
    project.video.timelineFPS = 24;
    const Json json = StoredJson::toJson(project);
    EXPECT_EQ(StoredJson::fromJson<CreationProject>(json), project);
    EXPECT_EQ(json.at("kind"), "video");
    EXPECT_EQ(json.at("revision"), StoredJson::uuidText(*project.revision).toStdString());

    // A creation without a revision is written without the key, and a null in its place reads as
    // the same state.
    project.revision.reset();
    const Json unsaved = StoredJson::toJson(project);
    EXPECT_FALSE(unsaved.contains("revision"));
    Json nullRevision = unsaved;
    nullRevision["revision"] = nullptr;
    EXPECT_EQ(StoredJson::fromJson<CreationProject>(nullRevision), project);
}

TEST(CreationProject, RequiredKeysAndKnownKinds)
{
    const Json good = StoredJson::toJson(creation(QStringLiteral("Teaser")));
    const auto reads = [](const Json& json) {
        return failureMessage([&] { StoredJson::fromJson<CreationProject>(json); }) == QStringLiteral("<no failure>");
    };
    // Proves that the untouched JSON reads. Otherwise the refusals below could come from a broken
    // starting point and not from the change under test.
    ASSERT_TRUE(reads(good));
    // The revision is left out of this list on purpose, because it is the one optional key of a
    // creation.
    for (const char* key : {"id", "title", "kind", "created", "updated", "linkedPostIDs", "archived", "notes", "graphic",
                            "video", "exports"}) {
        Json json = good;
        json.erase(key);
        EXPECT_FALSE(reads(json)) << key;
    }
    // The three values try a wrong case, an unknown word and an empty text. None of them falls
    // back to a default kind.
    for (const char* kind : {"Graphic", "photo", ""}) {
        Json json = good;
        json["kind"] = kind;
        EXPECT_FALSE(reads(json)) << kind;
    }
    // A gap deep inside a design or an export makes the whole creation unreadable; the damaged
    // part is not skipped.
    Json badGraphic = good;
    badGraphic["graphic"].erase("importedFonts");
    EXPECT_FALSE(reads(badGraphic));
    Json badExport = good;
    badExport["exports"][0].erase("file");
    EXPECT_FALSE(reads(badExport));
    // The project document's keys are all optional.
    Json emptyVideo = good;
    emptyVideo["video"] = Json::object();
    EXPECT_TRUE(reads(emptyVideo));
}

TEST(CreationIndex, WritesAllFourKeysSorted)
{
    const Json empty = StoredJson::toJson(CreationIndex{});
    // Empty lists are written as empty arrays. Leaving them out would give a file that the version
    // 3 reader refuses, as the next test shows.
    EXPECT_EQ(empty, (Json{{"schemaVersion", 3},
                           {"projects", Json::array()},
                           {"deletedProjectIDs", Json::array()},
                           {"savedExports", Json::array()}}));

    CreationIndex index;
    index.projects = {creation(QStringLiteral("B")), creation(QStringLiteral("A"))};
    index.deletedProjectIDs = {QUuid::createUuid(), QUuid::createUuid()};
    index.savedExports = {CreationExport{QUuid::createUuid(), noon, attachment(QStringLiteral("s.png")), false}};
    const QByteArray bytes = StoredJson::encode(index);
    EXPECT_LT(bytes.indexOf("\"deletedProjectIDs\""), bytes.indexOf("\"projects\""));
    EXPECT_LT(bytes.indexOf("\"projects\""), bytes.indexOf("\"savedExports\""));
    EXPECT_LT(bytes.lastIndexOf("\"savedExports\""), bytes.indexOf("\"schemaVersion\""));
    // Keys of the embedded designs are sorted too; the list order is kept.
    const qsizetype graphic = bytes.indexOf("\"graphic\"");
    EXPECT_LT(bytes.indexOf("\"background\"", graphic), bytes.indexOf("\"destinations\"", graphic));
    // B was put in the list before A and stays there, so the sorting applies to keys and never to
    // the creations.
    EXPECT_LT(bytes.indexOf("\"title\": \"B\""), bytes.indexOf("\"title\": \"A\""));
    EXPECT_EQ(StoredJson::decode<CreationIndex>(bytes), index);
}

TEST(CreationIndex, ReadsWhatEachVersionHolds)
{
    CreationIndex full;
    full.projects = {creation(QStringLiteral("Teaser"))};
    full.deletedProjectIDs = {QUuid::createUuid()};
    full.savedExports = {CreationExport{QUuid::createUuid(), noon, attachment(QStringLiteral("s.png")), {}}};
    const Json written = StoredJson::toJson(full);
    // Builds the cases from one written index, changing only the number and the named keys, so a
    // different result can only come from those.
    const auto version = [&](int number, std::initializer_list<const char*> without = {}) {
        Json json = written;
        json["schemaVersion"] = number;
        for (const char* key : without)
            json.erase(key);
        return json;
    };

    // Version 1: only the creations, whatever else the file holds.
    EXPECT_TRUE(decodes(version(1), [&](const CreationIndex& index) {
        EXPECT_EQ(index.projects, full.projects);
        EXPECT_TRUE(index.deletedProjectIDs.isEmpty());
        EXPECT_TRUE(index.savedExports.isEmpty());
    }));
    EXPECT_TRUE(decodes(version(1, {"deletedProjectIDs", "savedExports"})));
    // Version 2 (and 0 or below): the deletion record, never the saved media.
    for (int number : {2, 0, -4}) {
        EXPECT_TRUE(decodes(version(number), [&](const CreationIndex& index) {
            EXPECT_EQ(index.deletedProjectIDs, full.deletedProjectIDs);
            EXPECT_TRUE(index.savedExports.isEmpty());
        })) << number;
        EXPECT_TRUE(decodes(version(number, {"savedExports"}))) << number;
        // Only the number 1 excuses a missing deletion record. The lower numbers 0 and -4 demand
        // it just as 2 does.
        EXPECT_FALSE(decodes(version(number, {"deletedProjectIDs"}))) << number;
    }
    // Version 3 and above: both.
    for (int number : {3, 7}) {
        EXPECT_TRUE(decodes(version(number), [&](const CreationIndex& index) { EXPECT_EQ(index, [&] {
            // The number that was read is kept: 7 comes back as 7 and is not lowered to 3, so the
            // expected index has to take it over.
            CreationIndex expected = full;
            expected.schemaVersion = number;
            return expected;
        }()); })) << number;
        EXPECT_FALSE(decodes(version(number, {"savedExports"}))) << number;
        EXPECT_FALSE(decodes(version(number, {"deletedProjectIDs"}))) << number;
    }
    EXPECT_FALSE(decodes(version(3, {"projects"})));
    // Unknown keys are ignored both at the top and inside a creation, so additions alone do not
    // make an index unreadable.
    Json unknownKeys = version(3);
    unknownKeys["later"] = Json{{"x", 1}};
    unknownKeys["projects"][0]["later"] = true;
    EXPECT_TRUE(decodes(unknownKeys));
    // The version must be a number. The text "3" is refused and not converted.
    Json textVersion = version(3);
    textVersion["schemaVersion"] = "3";
    EXPECT_FALSE(decodes(textVersion));
}
