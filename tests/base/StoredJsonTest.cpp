/*
 * Checks how records are stored as JSON: what is written, what is accepted back, and how refusals
 * are worded. Swatch and Node stand for stored records; their toJson and fromJson go through
 * JsonWriter and JsonReader, which the encode and decode calls reach through the record type. The
 * rest covers single values such as doubles, floats and dates, a bound on nesting, and writing to
 * a file.
 */
#include "base/StoredJson.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

enum class Shade { light, dark };

// Has one field for each kind of value the tests need: text, whole number, double, optional id,
// list, set, map and bytes. The defaulted comparison covers all of them, so a round trip that
// loses a field fails.
struct Swatch {
    QString name;
    int count = 0;
    double weight = 0;
    std::optional<QUuid> owner;
    QList<Shade> shades;
    QSet<Shade> favourites;
    QMap<QString, quint32> sizes;
    QByteArray data;
    bool operator==(const Swatch&) const = default;

    static Swatch fromJson(const JsonReader& r)
    {
        Swatch s;
        // No default is given, so a missing name is an error; the other keys may be left out.
        s.name = r.read<QString>("name");
        s.count = r.read<int>("count", 0);
        // Differs from the member's own 0, so a test can tell that the reader's default was used.
        s.weight = r.read<double>("weight", 1.5);
        s.owner = r.readOptional<QUuid>("owner");
        s.shades = r.read<QList<Shade>>("shades", {});
        s.favourites = r.read<QSet<Shade>>("favourites", {});
        s.sizes = r.read<QMap<QString, quint32>>("sizes", {});
        s.data = r.read<QByteArray>("data", {});
        return s;
    }
    Json toJson() const
    {
        JsonWriter w;
        // An owner without a value is left out.
        w.put("name", name).put("count", count).put("weight", weight).putIfPresent("owner", owner);
        w.put("shades", shades).put("favourites", favourites).put("sizes", sizes).put("data", data);
        return w.take();
    }
};

// A record that can hold itself, to check the depth bound.
struct Node {
    // QList can be named here while Node is still incomplete, which lets the record nest without a
    // pointer.
    std::optional<QList<Node>> children;
    bool operator==(const Node&) const = default;
    static Node fromJson(const JsonReader& r) { return {r.readOptional<QList<Node>>("children")}; }
    Json toJson() const
    {
        JsonWriter w;
        w.putIfPresent("children", children);
        return w.take();
    }
};

} // namespace

template <>
struct EnumTable<Shade> {
    // These texts are what the JSON holds. They are matched exactly, so "dark mode" is refused
    // where "Dark Mode" is read.
    static constexpr std::array<EnumEntry<Shade>, 2> entries{{{Shade::light, "Light"}, {Shade::dark, "Dark Mode"}}};
};

TEST(StoredJson, RoundTripsARecordWithSortedKeysAndUpperCaseUuids)
{
    Swatch swatch;
    swatch.name = QStringLiteral("Sky · blue");
    swatch.count = -3;
    swatch.weight = 0.1;
    swatch.owner = QUuid::fromString(QStringLiteral("{6f1c8a2e-0b7d-4c1a-9e2f-3a4b5c6d7e8f}"));
    swatch.shades = {Shade::dark, Shade::light, Shade::dark};
    swatch.favourites = {Shade::dark, Shade::light};
    swatch.sizes = {{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}};
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    swatch.data = QByteArray("\x00\x01\xff", 3);

    const QByteArray text = StoredJson::encode(swatch);
    EXPECT_TRUE(text.contains("\"owner\": \"6F1C8A2E-0B7D-4C1A-9E2F-3A4B5C6D7E8F\"")) << text.constData();
    // A QSet has no order of its own, so a fixed order of its values keeps the text the same from
    // one save to the next. Light comes first although Dark Mode was added first and sorts first
    // by letter.
    EXPECT_TRUE(text.contains("\"favourites\": [\n    \"Light\",\n    \"Dark Mode\"\n  ]")) << text.constData();
    EXPECT_TRUE(text.contains("\"weight\": 0.1")) << text.constData();
    // toJson puts name first, but the keys come out in alphabetical order.
    EXPECT_LT(text.indexOf("\"count\""), text.indexOf("\"data\""));
    EXPECT_LT(text.indexOf("\"shades\""), text.indexOf("\"sizes\""));
    EXPECT_EQ(StoredJson::decode<Swatch>(text), swatch);
}

TEST(StoredJson, MissingAndNullOptionalKeysTakeTheirDefaults)
{
    // A null counts as a missing key where a default exists, and keys the record does not know are
    // skipped.
    for (const char* text : {R"({"name": "x"})", R"({"name": "x", "count": null, "owner": null, "unknown": [1]})"}) {
        const Swatch s = StoredJson::decode<Swatch>(text);
        EXPECT_EQ(s.count, 0);
        EXPECT_EQ(s.weight, 1.5);
        EXPECT_FALSE(s.owner.has_value());
    }
}

TEST(StoredJson, ReadsUuidsInEitherCase)
{
    const Swatch s = StoredJson::decode<Swatch>(R"({"name": "x", "owner": "6f1c8a2e-0b7d-4c1a-9e2f-3a4b5c6d7e8f"})");
    EXPECT_EQ(StoredJson::uuidText(*s.owner), QStringLiteral("6F1C8A2E-0B7D-4C1A-9E2F-3A4B5C6D7E8F"));
}

TEST(StoredJson, RejectsWrongTypesWithASentenceNamingTheKey)
{
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each text breaks one rule, and the message names the place, as in “sizes.a” for a map key or
    // “shades[1]” for the second list entry. 3000000000 is refused because it is above the largest
    // int, 2147483647. Base64 must be in its exact form: "AR==" would give the same byte as
    // "AQ==", but its unused bits are not zero.
    const Case cases[] = {
        {R"({})", "“name” is missing"},
        {R"({"name": 5})", "“name” should be text"},
        {R"({"name": "x", "count": 1.5})", "“count” should be a whole number"},
        {R"({"name": "x", "count": "1"})", "“count” should be a whole number"},
        {R"({"name": "x", "count": 3000000000})", "“count” should be a whole number"},
        {R"({"name": "x", "sizes": {"a": -1}})", "“sizes.a” should be a whole number of at least 0"},
        {R"({"name": "x", "weight": true})", "“weight” should be a number"},
        {R"({"name": "x", "owner": "{6f1c8a2e-0b7d-4c1a-9e2f-3a4b5c6d7e8f}"})", "“owner” should be a UUID"},
        {R"({"name": "x", "owner": "not-a-uuid"})", "“owner” should be a UUID"},
        {R"({"name": "x", "shades": ["Light", "dark mode"]})", "“shades[1]” has an unknown value “dark mode”"},
        {R"({"name": "x", "shades": "Light"})", "“shades” should be a list"},
        {R"({"name": "x", "data": "AQ="})", "“data” should be Base64 data"},
        {R"({"name": "x", "data": "AQ=="})", nullptr},
        {R"({"name": "x", "data": "AR=="})", "“data” should be Base64 data"},
        {R"({"name": "x", "data": "A Q=="})", "“data” should be Base64 data"},
        {R"([])", "the document should be an object"},
        {R"({"name": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A null fragment marks the one text that has to be read without an error.
        if (!c.fragment) {
            EXPECT_NO_THROW(StoredJson::decode<Swatch>(c.json));
            continue;
        }
        try {
            StoredJson::decode<Swatch>(c.json);
            // Records the failure and goes on, so the remaining cases are still tried.
            ADD_FAILURE() << "read did not fail";
        } catch (const JsonError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.fragment))) << error.message().toStdString();
            EXPECT_TRUE(error.message().endsWith(QLatin1Char('.')));
        }
    }
}

TEST(StoredJson, WholeFloatsCountAsIntegers)
{
    // 2.0 has no fraction and fits an int, whereas 1.5 is refused above.
    EXPECT_EQ(StoredJson::decode<Swatch>(R"({"name": "x", "count": 2.0})").count, 2);
}

TEST(StoredJson, RefusesToWriteNonFiniteNumbers)
{
    Swatch swatch;
    // JSON has no form for infinity or NaN, so encoding throws instead of writing text that could
    // not be read back.
    swatch.weight = std::numeric_limits<double>::infinity();
    EXPECT_THROW(StoredJson::encode(swatch), JsonError);
    swatch.weight = std::nan("");
    EXPECT_THROW(StoredJson::encode(swatch), JsonError);
}

TEST(StoredJson, DoublesAreWrittenShortestAndReadBackExactly)
{
    for (double value : {0.1, 1.0 / 3.0, 1e-5, 123456789.125, 2.5e300, -0.0}) {
        const QByteArray text = StoredJson::serialize(StoredJson::toJson(value));
        // Compared exactly, since the written digits must be enough to give back the same double.
        EXPECT_EQ(StoredJson::decode<double>(text), value) << text.constData();
    }
    EXPECT_EQ(StoredJson::serialize(StoredJson::toJson(0.1)), QByteArray("0.1"));
}

TEST(StoredJson, DatesAreSecondsSinceTwoThousandOne)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("2001-01-02T00:00:01.5Z"), Qt::ISODateWithMs);
    // One day is 86400 seconds, and 1.5 more make 86401.5.
    EXPECT_EQ(StoredJson::toJson(date), Json(86401.5));
    EXPECT_EQ(StoredJson::fromJson<QDateTime>(Json(86401.5)), date);
    // Dates before the start of 2001 are negative numbers: -1 is the last second of 2000.
    EXPECT_EQ(StoredJson::fromJson<QDateTime>(Json(-1)).toString(Qt::ISODate), QStringLiteral("2000-12-31T23:59:59Z"));
}

TEST(StoredJson, NestingIsBounded)
{
    std::string deep = R"({"children": [)";
    std::string close = "]}";
    std::string text;
    // Each round opens an object and a list, so 200 rounds nest 400 deep. The same number is
    // closed below, which makes the text valid JSON that can fail for its depth alone.
    for (int i = 0; i < 200; ++i)
        text += deep;
    text += "{}";
    for (int i = 0; i < 200; ++i)
        text += close;
    try {
        StoredJson::decode<Node>(QByteArray::fromStdString(text));
        FAIL() << "deep nesting was accepted";
    } catch (const JsonError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nested too deeply")));
    }
    EXPECT_NO_THROW(StoredJson::decode<Node>(R"({"children": [{"children": []}]})"));
}

TEST(StoredJson, WritesFilesAtomicallyAfterCreatingTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/data.json"));
    // Neither a nor b exists yet, so the write has to make both folders.
    StoredJson::writeFile(path, Json{{"z", 1}, {"a", Json::array()}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\n  \"a\": [],\n  \"z\": 1\n}"));
    // No other file may be left beside the finished one, such as a temporary file used for
    // writing.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{QStringLiteral("data.json")});
}

TEST(StoredJson, FloatsOutsideTheirRangeDoNotRead)
{
    EXPECT_EQ(StoredJson::fromJson<float>(Json(0.5)), 0.5f);
    // The largest float is about 3.4e38, so this still fits; 1e39 below would become infinity and
    // is refused.
    EXPECT_EQ(StoredJson::fromJson<float>(Json(-3e38)), -3e38f);
    EXPECT_THROW(StoredJson::fromJson<float>(Json(1e39)), JsonError);
    EXPECT_THROW(StoredJson::fromJson<float>(Json(-1e300)), JsonError);
}
