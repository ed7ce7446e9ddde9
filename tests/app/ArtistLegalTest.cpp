/*
 * Checks how legal terms are read from a JSON file, hashed, and matched against a user's
 * acceptance record in a defaults store. Most tests write bytes into a temporary folder, load them
 * as a Terms value, and hand that value with a user and a store to accept and accepted. An
 * acceptance is tied to the digest of the file's bytes, so the tests vary the bytes, the user and
 * the stored record in turn. GoogleTest builds a new fixture for every test, so no acceptance
 * carries over to the next.
 */
#include "app/ArtistLegal.h"

#include "base/Clock.h"
#include "base/Hashing.h"
#include "base/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// The unknown key "extra" must not stop the document from decoding. The digest covers these exact
// bytes, line breaks and indentation included. Tests further down repeat the version, title and
// section texts as literals, so a change here has to be made there too.
const QByteArray validTerms = R"({
  "version": "3.1",
  "title": "Desktop terms",
  "sections": [{"title": "Use", "text": "Use it well."}],
  "privacySections": [{"title": "Data", "text": "Stays here."}],
  "extra": 7
})";

class ArtistLegalTest : public ::testing::Test {
protected:
    // A second call with the same name overwrites the first file, so a test that needs two
    // documents passes two names. The file closes when the function returns, which puts the bytes
    // on disk before a caller loads the path. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("desktop-legal.json"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    ArtistLegal::Terms terms(const QByteArray& bytes, const QString& name = QStringLiteral("desktop-legal.json"))
    {
        return ArtistLegal::load(write(bytes, name));
    }

    QTemporaryDir folder;
    MemoryUserDefaults defaults;
    // The 250 milliseconds are deliberate input: the stored acceptance time has whole seconds, so
    // 09:30:00.250 must come out as 09:30:00Z.
    FakeClock clock{QDateTime(QDate(2026, 5, 1), QTime(9, 30, 0, 250), QTimeZone::utc())};
    QUuid user = QUuid::createUuid();
};

TEST_F(ArtistLegalTest, TheShippedTermsLoadAndDigestTheirExactBytes)
{
    // ASSERT stops the test here if there is no installed file, because the next lines dereference
    // the optional.
    ASSERT_TRUE(ArtistLegal::resource());
    EXPECT_TRUE(ArtistLegal::resource()->toLocalFile().endsWith(QStringLiteral("share/vellumtide/Legal/desktop-legal.json")));
    QFile file(ArtistLegal::resource()->toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(ArtistLegal::data(), bytes);
    EXPECT_EQ(ArtistLegal::digest(), Hashing::sha256Hex(bytes));
    // A SHA-256 digest is 32 bytes, so its hexadecimal form has 64 characters. The next check
    // fixes the letters as lower case, which matters because digests are compared as text.
    EXPECT_EQ(ArtistLegal::digest().size(), 64);
    EXPECT_EQ(ArtistLegal::digest(), ArtistLegal::digest().toLower());
    ASSERT_TRUE(ArtistLegal::document());
    EXPECT_FALSE(ArtistLegal::document()->version.isEmpty());
    EXPECT_FALSE(ArtistLegal::document()->sections.isEmpty());
    EXPECT_FALSE(ArtistLegal::document()->privacySections.isEmpty());
    // Equal addresses show that both calls return a reference to one lasting object and not to
    // separate copies.
    EXPECT_EQ(&ArtistLegal::shipped(), &ArtistLegal::shipped());

    // The process-wide forms work on the shipped terms.
    EXPECT_FALSE(ArtistLegal::accepted(user, defaults));
    ArtistLegal::accept(user, defaults);
    EXPECT_TRUE(ArtistLegal::accepted(user, defaults));
    // The short form and the form that takes explicit terms must use the same record: what the
    // short accept wrote is found here through the explicit lookup.
    EXPECT_TRUE(ArtistLegal::accepted(ArtistLegal::shipped(), user, defaults));
}

TEST_F(ArtistLegalTest, ReadsEveryKeyOfAValidDocument)
{
    const ArtistLegal::Terms loaded = terms(validTerms);
    ASSERT_TRUE(loaded.document);
    const DesktopLegalDocument expected{
        .version = QStringLiteral("3.1"),
        .title = QStringLiteral("Desktop terms"),
        .sections = {{QStringLiteral("Use"), QStringLiteral("Use it well.")}},
        .privacySections = {{QStringLiteral("Data"), QStringLiteral("Stays here.")}},
    };
    EXPECT_EQ(*loaded.document, expected);
    // The optional compares equal to plain bytes only when it holds a value, so this also proves
    // that the data is present.
    EXPECT_EQ(loaded.data, validTerms);
    EXPECT_EQ(loaded.digest, Hashing::sha256Hex(validTerms));
}

// The flag decodes is the expected answer to three questions at once: whether a document results,
// whether accepting it writes a record, and whether that record then counts.
struct DecodingCase {
    const char* name;
    QByteArray json;
    bool decodes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodingCase. Failures then show the case name instead of a dump of the struct.
void PrintTo(const DecodingCase& each, std::ostream* out)
{
    *out << each.name;
}

class ArtistLegalDecodingTest : public ArtistLegalTest, public ::testing::WithParamInterface<DecodingCase> {};

TEST_P(ArtistLegalDecodingTest, OnlyACompleteDocumentOfTheRightTypesCanBeAccepted)
{
    const ArtistLegal::Terms loaded = terms(GetParam().json);
    ASSERT_TRUE(loaded.resource);
    ASSERT_TRUE(loaded.data);
    // Bytes that fail to decode still have a digest. The "malformed" case, for example, yields a
    // resource, data and a digest, but no document.
    EXPECT_EQ(loaded.digest, Hashing::sha256Hex(GetParam().json));
    EXPECT_EQ(loaded.document.has_value(), GetParam().decodes);

    // Accepting terms without a document must leave the store untouched. The key is checked as
    // well as the answer, because a useless record would also make accepted return false.
    ArtistLegal::accept(loaded, user, defaults, clock);
    EXPECT_EQ(defaults.contains(ArtistLegal::recordKey(user)), GetParam().decodes);
    EXPECT_EQ(ArtistLegal::accepted(loaded, user, defaults), GetParam().decodes);
}

// The rejected cases differ in how they break the format: a missing key, a wrong type, a null, a
// wrong top level or broken syntax. An empty list is valid, but a missing list is not, and the
// number 1 is not converted to the version "1". Case names become part of the test names, so they
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, ArtistLegalDecodingTest,
    ::testing::Values(
        DecodingCase{"complete", validTerms, true},
        DecodingCase{"emptyArrays", R"({"version":"1","title":"T","sections":[],"privacySections":[]})", true},
        DecodingCase{"missingPrivacySections", R"({"version":"1","title":"T","sections":[]})", false},
        DecodingCase{"sectionWithoutText",
                     R"({"version":"1","title":"T","sections":[{"title":"A"}],"privacySections":[]})", false},
        DecodingCase{"sectionTextNotAString",
                     R"({"version":"1","title":"T","sections":[],"privacySections":[{"title":"A","text":5}]})",
                     false},
        DecodingCase{"versionANumber", R"({"version":1,"title":"T","sections":[],"privacySections":[]})", false},
        DecodingCase{"nullTitle", R"({"version":"1","title":null,"sections":[],"privacySections":[]})", false},
        DecodingCase{"sectionsNotAList", R"({"version":"1","title":"T","sections":{},"privacySections":[]})", false},
        DecodingCase{"notAnObject", R"(["version","1"])", false},
        DecodingCase{"malformed", R"({"version":"1",)", false},
        DecodingCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtistLegalTest, AMissingFileHasNoBytesAndNoDigest)
{
    const ArtistLegal::Terms missing = ArtistLegal::load(folder.filePath(QStringLiteral("absent.json")));
    EXPECT_EQ(missing, ArtistLegal::Terms{});
    // A folder exists as a path but cannot be read as a file, so it must give the same default
    // Terms as an absent file.
    const ArtistLegal::Terms aFolder = ArtistLegal::load(folder.path());
    EXPECT_EQ(aFolder, ArtistLegal::Terms{});

    ArtistLegal::accept(missing, user, defaults, clock);
    EXPECT_FALSE(defaults.contains(ArtistLegal::recordKey(user)));
    EXPECT_FALSE(ArtistLegal::accepted(missing, user, defaults));
}

TEST_F(ArtistLegalTest, AcceptingStoresVersionDigestAndTimeUnderTheUpperCaseUuid)
{
    const ArtistLegal::Terms loaded = terms(validTerms);
    // The braces and lower-case letters are there to differ from the stored key, which has
    // upper-case letters and no braces. The key below is written out instead of built with
    // recordKey, so a change in the key format fails here. Such a change would leave existing
    // acceptances unfound.
    const QUuid lowerCaseLooking = QUuid(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
    ArtistLegal::accept(loaded, lowerCaseLooking, defaults, clock);

    const QVariant stored = defaults.value(QStringLiteral("desktop.legal.0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    // The type is checked first because toMap gives an empty map for a value it cannot convert,
    // which would hide what was really stored.
    ASSERT_EQ(stored.typeId(), QMetaType::QVariantMap);
    const QVariantMap expected{
        {QStringLiteral("version"), QStringLiteral("3.1")},
        {QStringLiteral("sha256"), Hashing::sha256Hex(validTerms)},
        {QStringLiteral("acceptedAt"), QStringLiteral("2026-05-01T09:30:00Z")},
    };
    // Comparing whole maps also rejects additional keys, so a new field in the record has to be
    // added to the expected map.
    EXPECT_EQ(stored.toMap(), expected);
    EXPECT_TRUE(ArtistLegal::accepted(loaded, lowerCaseLooking, defaults));
}

TEST_F(ArtistLegalTest, AnyChangedByteOfTheFileRevokesEveryAcceptance)
{
    const ArtistLegal::Terms first = terms(validTerms, QStringLiteral("first.json"));
    const QUuid other = QUuid::createUuid();
    ArtistLegal::accept(first, user, defaults, clock);
    ArtistLegal::accept(first, other, defaults, clock);

    // The same version label, one more space: a new digest.
    const ArtistLegal::Terms spaced = terms(validTerms + " ", QStringLiteral("spaced.json"));
    // Trailing white space is valid JSON, so this file still decodes, and to the same version. The
    // refusals below can therefore come only from the digest.
    ASSERT_TRUE(spaced.document);
    EXPECT_EQ(spaced.document->version, first.document->version);
    EXPECT_FALSE(ArtistLegal::accepted(spaced, user, defaults));
    EXPECT_FALSE(ArtistLegal::accepted(spaced, other, defaults));

    QByteArray relabelled = validTerms;
    // This changes the version from 3.1 to 3.2, so both the label and the digest differ from the
    // accepted record.
    relabelled.replace("3.1", "3.2");
    EXPECT_FALSE(ArtistLegal::accepted(terms(relabelled, QStringLiteral("relabelled.json")), user, defaults));

    // Accepting the new file counts for it and no longer for the old one.
    ArtistLegal::accept(spaced, user, defaults, clock);
    EXPECT_TRUE(ArtistLegal::accepted(spaced, user, defaults));
    EXPECT_FALSE(ArtistLegal::accepted(first, user, defaults));
    // Only the entry under the accepting user's key was replaced; the other user's record still
    // holds the first digest.
    EXPECT_TRUE(ArtistLegal::accepted(first, other, defaults));
}

TEST_F(ArtistLegalTest, AccountsAcceptIndependentlyAndAnAbsentUserNever)
{
    const ArtistLegal::Terms loaded = terms(validTerms);
    const QUuid other = QUuid::createUuid();
    ArtistLegal::accept(loaded, user, defaults, clock);
    EXPECT_TRUE(ArtistLegal::accepted(loaded, user, defaults));
    EXPECT_FALSE(ArtistLegal::accepted(loaded, other, defaults));
    // With no user there is no record to look up, so the answer is false although another account
    // has accepted the same terms.
    EXPECT_FALSE(ArtistLegal::accepted(loaded, std::nullopt, defaults));
}

TEST_F(ArtistLegalTest, ADamagedRecordDoesNotCountAndTheNextAcceptanceReplacesIt)
{
    const ArtistLegal::Terms loaded = terms(validTerms);
    // This has the shape of a record that accept writes. Most of the damaged variants change one
    // entry of it, so a failure points to that entry.
    const QVariantMap good{
        {QStringLiteral("version"), QStringLiteral("3.1")},
        {QStringLiteral("sha256"), loaded.digest},
        {QStringLiteral("acceptedAt"), QStringLiteral("2026-05-01T09:30:00Z")},
    };
    // Both helpers edit a copy, so good stays whole for the following variants.
    auto without = [&](const char* key) {
        QVariantMap record = good;
        record.remove(QString::fromLatin1(key));
        return QVariant(record);
    };
    auto with = [&](const char* key, const QVariant& value) {
        QVariantMap record = good;
        record.insert(QString::fromLatin1(key), value);
        return QVariant(record);
    };
    // Types count as well as values. The number 3.1 does not stand for the text "3.1", and the
    // right digest stored as a byte array is refused. The last entry is well formed but holds the
    // digest of other bytes.
    const QList<std::pair<const char*, QVariant>> damaged{
        {"not a dictionary", QVariant(QStringLiteral("3.1"))},
        {"a list", QVariant(QVariantList{QStringLiteral("3.1"), loaded.digest})},
        {"no version", without("version")},
        {"no digest", without("sha256")},
        {"version a number", with("version", 3.1)},
        {"digest as bytes", with("sha256", loaded.digest.toLatin1())},
        {"an earlier digest", with("sha256", Hashing::sha256Hex(QByteArray("earlier")))},
    };
    for (const auto& [name, record] : damaged) {
        // Each round overwrites the valid record left by the round before, so accept has to repair
        // this particular damage for the second check to pass.
        defaults.setValue(ArtistLegal::recordKey(user), record);
        EXPECT_FALSE(ArtistLegal::accepted(loaded, user, defaults)) << name;
        ArtistLegal::accept(loaded, user, defaults, clock);
        EXPECT_TRUE(ArtistLegal::accepted(loaded, user, defaults)) << name;
    }

    // The time of acceptance is never read.
    defaults.setValue(ArtistLegal::recordKey(user), without("acceptedAt"));
    EXPECT_TRUE(ArtistLegal::accepted(loaded, user, defaults));
}

TEST_F(ArtistLegalTest, AnAcceptanceSurvivesTheSettingsFile)
{
    const ArtistLegal::Terms loaded = terms(validTerms);
    const QString ini = folder.filePath(QStringLiteral("defaults.ini"));
    {
        // The block ends the life of the first store before another opens the same path, so the
        // acceptance has to come back through the file. The version and digest must return as
        // strings, since other types do not count.
        SettingsUserDefaults stored(ini);
        ArtistLegal::accept(loaded, user, stored, clock);
    }
    const SettingsUserDefaults reopened(ini);
    EXPECT_TRUE(ArtistLegal::accepted(loaded, user, reopened));
}

TEST_F(ArtistLegalTest, WebsitePagesSitOnTheGivenOrigin)
{
    // The explicit port shows that the whole origin is kept: :8443 must still stand before
    // /legal/desktop.
    const QUrl origin(QStringLiteral("https://terms.example.test:8443"));
    EXPECT_EQ(ArtistLegal::websitePage(origin, ArtistLegal::desktopTermsPath),
              QUrl(QStringLiteral("https://terms.example.test:8443/legal/desktop")));
    EXPECT_EQ(ArtistLegal::websitePage(QUrl(QStringLiteral("https://vellumtide.com")), ArtistLegal::privacyPolicyPath),
              QUrl(QStringLiteral("https://vellumtide.com/legal/privacy")));
}

} // namespace
