/*
 * Tests the color table from its three entrances: text given to parse(), a file given to
 * importFile(), and saved JSON. Parsing turns rows of three numbers into little-endian RGBA floats
 * with alpha 1, and importFile() adds checks on the file's name and size before handing the bytes
 * on. A table read back from JSON is checked again for name, dimension, byte count and values,
 * because the project stores the data itself. Nearly all cases compare the exact message, so the
 * order of checks is part of what is tested. Small builders make the input, usually for a cube of
 * size 2 with 8 rows and 128 bytes.
 */
#include "model/VideoCubeLUT.h"
#include "model/VideoEffectError.h"
#include "model/VideoEffectSlot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// invalidLUT covers several causes in a finished table: its name, its dimension and its byte
// count. Bad numbers inside the data have the separate invalidValues text.
const QString invalidLUT = QStringLiteral("The saved LUT is invalid. Import the original .cube file again.");
const QString invalidValues = QStringLiteral("The saved LUT contains invalid color values.");
const QString headers = QStringLiteral("LUT headers must appear once, before color values.");
const QString sizeMessage = QStringLiteral("Use a 3D LUT with a size from 2 to 64.");
const QString domainHeader = QStringLiteral("Invalid LUT domain header.");
const QString customDomain = QStringLiteral("This LUT uses a custom input domain. Use a normalized 0–1 3D .cube LUT.");
const QString only3D =
    QStringLiteral("Only a 3D .cube LUT is supported; 1D LUTs, shapers and extra directives cannot be imported.");
const QString moreRows = QStringLiteral("The LUT has more color rows than its declared size.");
const QString badValue = QStringLiteral("The LUT contains an invalid or out-of-range color value.");
const QString incomplete = QStringLiteral("The LUT is incomplete: its color row count does not match its size.");
// encoding is what the parser says about empty, oversized or undecodable text, while fileSize
// comes from importFile() before the content is parsed.
const QString encoding = QStringLiteral("The LUT must be a UTF-8 .cube file no larger than 20 MB.");
const QString fileSize = QStringLiteral("Choose a .cube file no larger than 20 MB.");
const QString notCube = QStringLiteral("Choose a local .cube LUT file.");

// Ends each row with a line feed, so results can be joined to headers or to further rows without
// extra separators.
QByteArray rows(int count, const char* row = "0 0 0")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(row) + '\n';
    return text;
}

// An identity-like table of size 2: red fastest, then green, then blue.
QByteArray sizeTwo()
{
    // The channels use different steps (red 1, green 0.5, blue 0.25), so swapped channels or a
    // wrong axis order change the result. The first rows are "0 0 0", "1 0 0" and "0 0.5 0".
    QByteArray text = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                text += QByteArray::number(r) + ' ' + QByteArray::number(g * 0.5) + ' ' + QByteArray::number(b * 0.25) + '\n';
    return text;
}

// Writes four bytes per value in little-endian order whatever the host uses. The buffer may start
// uninitialized because the loop fills it completely.
QByteArray floatBytes(const QList<float>& values)
{
    QByteArray data(values.size() * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < values.size(); ++i)
        qToLittleEndian<float>(values[i], data.data() + i * 4);
    return data;
}

// The inverse of floatBytes. One to three bytes left at the end are ignored, so a caller that
// cares about the length must check it separately.
QList<float> floats(const QByteArray& data)
{
    QList<float> values;
    for (qsizetype i = 0; i + 4 <= data.size(); i += 4)
        values.append(qFromLittleEndian<float>(data.constData() + i));
    return values;
}

// Entries of (0, 0, 0, 1) for a cube of the given size.
QList<float> blackEntries(int dimension)
{
    // Gives dimension³ entries of four floats: size 2 makes 8 entries, 32 floats and 128 bytes.
    QList<float> values;
    for (int i = 0; i < dimension * dimension * dimension; ++i)
        values << 0.f << 0.f << 0.f << 1.f;
    return values;
}

// Builds the saved form by hand, so tests can pair a dimension with data that does not fit it. The
// 64-bit dimension leaves room for values far beyond the permitted 64.
Json lutJson(const QString& name, qint64 dimension, const QByteArray& data)
{
    return Json{{"name", name.toStdString()}, {"dimension", dimension}, {"cubeData", data.toBase64().toStdString()}};
}

VideoCubeLUT readLUT(const Json& json)
{
    return StoredJson::fromJson<VideoCubeLUT>(json);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when it goes out of scope, so the bytes are written out before the caller
    // imports the path. EXPECT is used because ASSERT works just in functions that return void.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(VideoCubeLUT, ParsesRowsIntoLittleEndianRGBAFloats)
{
    const VideoCubeLUT table = VideoCubeLUT::parse(sizeTwo(), QStringLiteral("Night Drive"));
    EXPECT_EQ(table.name(), QStringLiteral("Night Drive"));
    EXPECT_EQ(table.dimension(), 2);
    // 2 * 2 * 2 entries of 16 bytes make 128. A wrong size stops the test before the floats are
    // compared.
    ASSERT_EQ(table.cubeData().size(), 128);
    const QList<float> values = floats(table.cubeData());
    // One group of four per input row, in the order of the file: red runs fastest, then green,
    // then blue, and alpha 1 is added to each.
    const QList<float> expected = {0, 0, 0, 1,   1, 0, 0, 1,   0, 0.5, 0, 1,   1, 0.5, 0, 1,
                                   0, 0, 0.25, 1, 1, 0, 0.25, 1, 0, 0.5, 0.25, 1, 1, 0.5, 0.25, 1};
    EXPECT_EQ(values, expected);
    // Bytes are little-endian: 1.0f is 00 00 80 3F.
    EXPECT_EQ(table.cubeData().mid(12, 4), QByteArray::fromHex("0000803f"));

    // With no title and no fallback argument, the table gets a standard name.
    EXPECT_EQ(VideoCubeLUT::parse(sizeTwo()).name(), QStringLiteral("Imported LUT"));
    // 20 * 1024 * 1024 bytes, shown to users as 20 MB.
    EXPECT_EQ(VideoCubeLUT::maximumFileBytes, 20'971'520);
    EXPECT_EQ(VideoCubeLUT::maximumDimension, 64);
}

TEST(VideoCubeLUT, ParserRulesAndMessages)
{
    const QByteArray size2 = "LUT_3D_SIZE 2\n";
    // The text is given whole and the message is the expected first failure. Most cases are a
    // valid size 2 table with one thing changed, so the message points at that change.
    struct Case {
        const char* name;
        QByteArray text;
        QString message; // empty: parses
    };
    // The number of tokens is judged before their values: "0 0" and the single word "bad" get
    // only3D, while "red 0 0" has three tokens and gets badValue. The same test comes before the
    // row count, so a broken ninth line is not reported as one row too many. A size header that
    // follows a row fails on the row, since rows need a size first. Domain headers may stand on
    // either side of the size and are compared as numbers, so 1e0 and -0 pass, but they must
    // precede the rows.
    const Case cases[] = {
        {"plain", size2 + rows(8), {}},
        {"comments and blank lines", "# made by hand\n\n  \t\n" + size2 + "# rows\n" + rows(8, "0 0 0 # black"), {}},
        {"tabs between tokens", "LUT_3D_SIZE\t2\n" + rows(8, "0\t0 \t 0"), {}},
        {"domain headers in any order", "DOMAIN_MAX 1 1.0 1e0\n" + size2 + "DOMAIN_MIN 0 0 -0\n" + rows(8), {}},
        {"domain max 2", "DOMAIN_MAX 1 1 2\n" + size2 + rows(8), customDomain},
        {"domain min text", "DOMAIN_MIN 0 0 zero\n" + size2 + rows(8), customDomain},
        {"domain twice", "DOMAIN_MIN 0 0 0\nDOMAIN_MIN 0 0 0\n" + size2 + rows(8), domainHeader},
        {"domain with two values", "DOMAIN_MAX 1 1\n" + size2 + rows(8), domainHeader},
        {"domain after rows", size2 + rows(1) + "DOMAIN_MIN 0 0 0\n" + rows(7), domainHeader},
        {"size 65", "LUT_3D_SIZE 65\n" + rows(8), sizeMessage},
        {"size 1", "LUT_3D_SIZE 1\n" + rows(1), sizeMessage},
        {"size twice", size2 + size2 + rows(8), sizeMessage},
        {"size with extra token", "LUT_3D_SIZE 2 2\n" + rows(8), sizeMessage},
        {"size not a number", "LUT_3D_SIZE two\n" + rows(8), sizeMessage},
        {"size fraction", "LUT_3D_SIZE 2.0\n" + rows(8), sizeMessage},
        {"size after rows", rows(1) + size2, only3D},
        {"lower-case keyword", "lut_3d_size 2\n" + rows(8), only3D},
        {"one-dimensional size", "LUT_1D_SIZE 16\n" + size2 + rows(8), only3D},
        {"row of two numbers", size2 + rows(7) + "0 0\n", only3D},
        {"row of four numbers", size2 + rows(7) + "0 0 0 1\n", only3D},
        {"row before size", rows(1) + size2 + rows(7), only3D},
        {"nan", size2 + rows(7) + "0 nan 0\n", badValue},
        {"17", size2 + rows(7) + "17 0 0\n", badValue},
        {"-16.5", size2 + rows(7) + "0 -16.5 0\n", badValue},
        {"inf", size2 + rows(7) + "0 0 inf\n", badValue},
        {"comma decimal", size2 + rows(7) + "0,5 0 0\n", badValue},
        {"word", size2 + rows(7) + "red 0 0\n", badValue},
        {"limits 16", size2 + rows(7) + "16 -16 +0.5\n", {}},
        {"seven rows", size2 + rows(7), incomplete},
        {"nine rows", size2 + rows(9), moreRows},
        {"ninth row broken", size2 + rows(8) + "bad\n", only3D},
        {"no size", "# nothing\n", incomplete},
        {"title after row", size2 + rows(1) + "TITLE \"Night\"\n" + rows(7), headers},
        {"title twice", "TITLE \"A\"\nTITLE \"B\"\n" + size2 + rows(8), headers},
        {"empty title twice", "TITLE \"\"\nTITLE \"B\"\n" + size2 + rows(8), headers},
        {"unquoted title", "TITLE Night\n" + size2 + rows(8), QStringLiteral("The LUT title must be quoted.")},
        {"unclosed title", "TITLE \"Night\n" + size2 + rows(8), QStringLiteral("The LUT title must be quoted.")},
        {"text after title", "TITLE \"Night\" Drive\n" + size2 + rows(8), QStringLiteral("Unexpected text after the LUT title.")},
        {"space-only line of 1025 bytes", size2 + QByteArray(1025, ' ') + '\n' + rows(8), QStringLiteral("A LUT line is too long.")},
        {"line of 1024 bytes", size2 + "# " + QByteArray(1022, 'x') + '\n' + rows(8), {}},
        {"multibyte line of 1024 bytes", size2 + "# " + QString(511, QChar(0xE9)).toUtf8() + '\n' + rows(8), {}},
        {"multibyte line of 1025 bytes", size2 + "#  " + QString(511, QChar(0xE9)).toUtf8() + '\n' + rows(8),
         QStringLiteral("A LUT line is too long.")},
        {"three-byte line of 1024 bytes", size2 + "#" + QByteArray("\u20ac").repeated(341) + '\n' + rows(8), {}},
        {"three-byte line of 1025 bytes", size2 + "# " + QByteArray("\u20ac").repeated(341) + '\n' + rows(8),
         QStringLiteral("A LUT line is too long.")},
        {"four-byte line of 1024 bytes", size2 + "#abc" + QByteArray("\U0001F600").repeated(255) + '\n' + rows(8), {}},
        {"four-byte line of 1025 bytes", size2 + "#abcd" + QByteArray("\U0001F600").repeated(255) + '\n' + rows(8),
         QStringLiteral("A LUT line is too long.")},
        {"empty", QByteArray(), encoding},
        {"invalid UTF-8", size2 + "# \xff\n" + rows(8), encoding},
        {"truncated UTF-8", size2 + rows(8) + "# \xc3", encoding},
        {"encoded surrogate", size2 + rows(8) + "# \xed\xa0\x80", encoding},
    };
    // Line length is counted in UTF-8 bytes without the line end, and 1024 is the limit: "# " plus
    // 511 two-byte characters gives 2 + 1022 = 1024, and one more space is too many. The length is
    // tested before blank lines are skipped, so 1025 spaces fail. Decoding covers the whole text,
    // which is why a bad byte inside a comment is refused too. The sequence ED A0 80 encodes a
    // surrogate, which UTF-8 forbids.
    for (const Case& c : cases) {
        const QString outcome = failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse(c.text, QStringLiteral("file")); });
        EXPECT_EQ(outcome, c.message.isEmpty() ? QStringLiteral("<no failure>") : c.message) << c.name;
    }
}

TEST(VideoCubeLUT, TitlesLineEndsAndLimits)
{
    // The rows are equal and the headers vary, so the named cases below must produce the same cube
    // bytes as the plain table.
    const QByteArray body = "LUT_3D_SIZE 2\n" + rows(8, "0.25 0.5 1");
    const VideoCubeLUT plain = VideoCubeLUT::parse(body, QStringLiteral("file"));

    struct Named {
        QByteArray text;
        const char* name;
    };
    // A # inside the quotes belongs to the title, and one after the closing quote starts a
    // comment. An empty title falls back to the given name. A leading byte order mark is skipped,
    // and CRLF or a lone CR ends a line just as LF does.
    const Named named[] = {
        {"TITLE \"Night\"\n" + body, "Night"},
        {"  TITLE   \"Night # one\"  # comment\n" + body, "Night # one"},
        {"TITLE \"\"\n" + body, "file"},
        {"\xef\xbb\xbfTITLE \"Night\"\r\n" + QByteArray(body).replace("\n", "\r\n"), "Night"},
        {QByteArray(body).replace("\n", "\r"), "file"},
        {"\xef\xbb\xbf" + body, "file"},
    };
    for (const Named& n : named) {
        const VideoCubeLUT table = VideoCubeLUT::parse(n.text, QStringLiteral("file"));
        EXPECT_EQ(table.name(), QString::fromUtf8(n.name));
        EXPECT_EQ(table.cubeData(), plain.cubeData());
    }

    // The title becomes the name and passes the stored table's name rules.
    EXPECT_EQ(VideoCubeLUT::parse("TITLE \"" + QByteArray(240, 'n') + "\"\n" + body).name().size(), 240);
    // A title of 240 characters passes and 241 fails. The text itself parses, so the message is
    // the one for an invalid table and not a title error.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse("TITLE \"" + QByteArray(241, 'n') + "\"\n" + body); }), invalidLUT);
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse("TITLE \"Night\xe2\x80\x8b\"\n" + body); }), invalidLUT); // U+200B is Cf
    // The fallback name goes through the same rules as a title, and a control character is
    // refused.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse(body, QStringLiteral("bell\a")); }), invalidLUT);

    // At most 262,656 lines, counted with empty lines.
    QByteArray longest = body + QByteArray(262'656 - 10, '\n');
    // The body has 9 line feeds and 262,646 are added, which makes 262,655. The empty piece after
    // the last one counts as a line too, giving 262,656.
    ASSERT_EQ(longest.count('\n') + 1, 262'656);
    EXPECT_EQ(VideoCubeLUT::parse(longest).cubeData(), plain.cubeData());
    // One more line feed is one line too many, even though the extra lines hold nothing.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse(longest + '\n'); }), QStringLiteral("The LUT contains too many lines."));

    // At most 20 MiB of input.
    const QByteArray padding = "#" + QByteArray(998, 'p') + '\n'; // 1000 bytes a line
    // Comment lines bring the text up to the byte limit without changing the table. At 1000 bytes
    // a line they stay below the line length limit, and about 21,000 of them stay far below the
    // line count limit, so the size rule is tested alone.
    QByteArray largest = body;
    while (largest.size() + padding.size() <= VideoCubeLUT::maximumFileBytes)
        largest += padding;
    // Fills the gap that is too small for another full line. The body is 102 bytes, so 20,971,418
    // bytes remain; after 20,971 full lines the last comment takes 418 bytes, the # included.
    largest += '#' + QByteArray(VideoCubeLUT::maximumFileBytes - largest.size() - 1, 'p');
    ASSERT_EQ(largest.size(), VideoCubeLUT::maximumFileBytes);
    EXPECT_EQ(VideoCubeLUT::parse(largest).cubeData(), plain.cubeData());
    // A single extra byte is over the limit. The parser checks this itself and does not rely on
    // importFile().
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::parse(largest + '\n'); }), encoding);

    // The largest cube.
    QByteArray biggest = "LUT_3D_SIZE 64\n";
    // 64³ is 262,144 rows, which fits within the line limit together with the header. The result
    // takes 262,144 * 16 = 4,194,304 bytes.
    for (int i = 0; i < 64 * 64 * 64; ++i)
        biggest += "0.5 0.25 1\n";
    const VideoCubeLUT large = VideoCubeLUT::parse(biggest);
    EXPECT_EQ(large.dimension(), 64);
    EXPECT_EQ(large.cubeData().size(), 64 * 64 * 64 * 16);
}

TEST(VideoCubeLUT, ImportsLocalCubeFiles)
{
    // The folder and the files in it are removed when the test ends.
    QTemporaryDir dir;
    const QByteArray body = sizeTwo();
    // The suffix is matched without regard to case, and just the last one is removed, so
    // "my.look.Cube" becomes "my.look". A file called ".cube" has nothing before the suffix and is
    // refused. The content has no title, so the name must come from the file.
    const struct {
        const char* fileName;
        QString expected; // name of the table, or the failure
    } cases[] = {
        {"Night Drive.cube", QStringLiteral("Night Drive")},
        {"GRADE.CUBE", QStringLiteral("GRADE")},
        {"my.look.Cube", QStringLiteral("my.look")},
        {"look.txt", notCube},
        {"cube", notCube},
        {".cube", notCube},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(dir.filePath(QString::fromUtf8(c.fileName)), body);
        QString outcome;
        // Success and failure both end up in outcome, as the table's name or the error's message,
        // so one comparison serves both kinds of case.
        try {
            outcome = VideoCubeLUT::importFile(QUrl::fromLocalFile(path)).name();
        } catch (const VideoEffectError& error) {
            outcome = error.message();
        }
        EXPECT_EQ(outcome, c.expected) << c.fileName;
    }
    // A web address is refused even with the right suffix, with the same message as a wrong file
    // type.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { VideoCubeLUT::importFile(QUrl(QStringLiteral("https://example.com/look.cube"))); }), notCube);

    const QString empty = writeFile(dir.filePath(QStringLiteral("empty.cube")), QByteArray());
    // The parser would report empty text with the encoding message. Getting fileSize shows that
    // the file is measured before it is parsed.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::importFile(QUrl::fromLocalFile(empty)); }), fileSize);
    // The folder carries a valid suffix, so it passes the name check and has to be caught by the
    // next one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.cube")));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::importFile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder.cube")))); }),
              fileSize);

    QFile huge(dir.filePath(QStringLiteral("huge.cube")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing sets the length without the test having to build 20 MB of content. One byte over
    // the limit is enough.
    ASSERT_TRUE(huge.resize(VideoCubeLUT::maximumFileBytes + 1));
    huge.close();
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::importFile(QUrl::fromLocalFile(huge.fileName())); }), fileSize);

    const QString missing = failureMessage<VideoEffectError>([&] { VideoCubeLUT::importFile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.cube")))); });
    // Just the start of the message is compared, so the text that follows the file name is left
    // open.
    EXPECT_TRUE(missing.startsWith(QStringLiteral("“gone.cube” could not be read"))) << missing.toStdString();

    const QString broken = writeFile(dir.filePath(QStringLiteral("broken.cube")), "LUT_3D_SIZE 2\n" + rows(7));
    // Parser errors pass through importFile() unchanged, so users see the actual cause.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoCubeLUT::importFile(QUrl::fromLocalFile(broken)); }), incomplete);
}

TEST(VideoCubeLUT, StoredTableChecks)
{
    const VideoCubeLUT table = VideoCubeLUT::parse(sizeTwo(), QStringLiteral("Night"));
    const Json written = table.toJson();
    // The saved form has three keys, with the floats as Base64 text. Comparing it with a
    // hand-built object fixes the format independently of the reader.
    EXPECT_EQ(written, lutJson(QStringLiteral("Night"), 2, table.cubeData()));
    EXPECT_EQ(readLUT(written), table);

    // Entries are four floats long, so index 5 is the green of the second entry and index 7 below
    // is its alpha. Color values may reach 16 either way, while alpha has to be 1.
    QList<float> seventeen = blackEntries(2);
    seventeen[5] = 17;
    QList<float> halfAlpha = blackEntries(2);
    halfAlpha[7] = 0.5f;
    QList<float> notANumber = blackEntries(2);
    notANumber[0] = std::numeric_limits<float>::quiet_NaN();
    QList<float> edges = blackEntries(2);
    edges[0] = 16;
    edges[1] = -16;

    struct Case {
        const char* name;
        Json json;
        QString message; // empty: reads
    };
    // For dimension 65 the data has the matching size, so the range rule alone refuses it. The
    // huge dimension cubed would not fit in 64 bits, so the range must be tested before any size
    // is computed from it. Data of 127, 128 and 129 bytes all give 172 Base64 characters, which
    // means the text length cannot tell them apart and the decoded size has to be checked as well.
    // An "e" with a combining accent counts as one character of the 240.
    const Case cases[] = {
        {"dimension 2 with 128 bytes", lutJson(QStringLiteral("a"), 2, floatBytes(blackEntries(2))), {}},
        {"values at ±16", lutJson(QStringLiteral("a"), 2, floatBytes(edges)), {}},
        {"dimension 64", lutJson(QStringLiteral("a"), 64, floatBytes(blackEntries(64))), {}},
        {"dimension 65", lutJson(QStringLiteral("a"), 65, floatBytes(blackEntries(65))), invalidLUT},
        {"dimension 1", lutJson(QStringLiteral("a"), 1, floatBytes(blackEntries(1))), invalidLUT},
        {"huge dimension", lutJson(QStringLiteral("a"), 1'000'000'000'000, QByteArray()), invalidLUT},
        {"64 bytes for dimension 2", lutJson(QStringLiteral("a"), 2, floatBytes(blackEntries(2)).left(64)), invalidLUT},
        {"129 bytes for dimension 2", lutJson(QStringLiteral("a"), 2, floatBytes(blackEntries(2)) + 'x'), invalidLUT},
        {"127 bytes for dimension 2", lutJson(QStringLiteral("a"), 2, floatBytes(blackEntries(2)).left(127)), invalidLUT},
        {"dimension 3 data for dimension 2", lutJson(QStringLiteral("a"), 2, floatBytes(blackEntries(3))), invalidLUT},
        {"empty name", lutJson(QString(), 2, floatBytes(blackEntries(2))), invalidLUT},
        {"240 characters", lutJson(QString(240, QLatin1Char('n')), 2, floatBytes(blackEntries(2))), {}},
        {"240 combined characters", lutJson(QStringLiteral("e\u0301").repeated(240), 2, floatBytes(blackEntries(2))), {}},
        {"241 characters", lutJson(QString(241, QLatin1Char('n')), 2, floatBytes(blackEntries(2))), invalidLUT},
        {"control character", lutJson(QStringLiteral("a\tb"), 2, floatBytes(blackEntries(2))), invalidLUT},
        {"format character", lutJson(QStringLiteral("a\uFEFF"), 2, floatBytes(blackEntries(2))), invalidLUT},
        {"value 17", lutJson(QStringLiteral("a"), 2, floatBytes(seventeen)), invalidValues},
        {"alpha 0.5", lutJson(QStringLiteral("a"), 2, floatBytes(halfAlpha)), invalidValues},
        {"NaN", lutJson(QStringLiteral("a"), 2, floatBytes(notANumber)), invalidValues},
        // The text's length is checked against the dimension before it is decoded.
        {"undecodable text of the wrong length", Json{{"name", "a"}, {"dimension", 2}, {"cubeData", "!!!!"}}, invalidLUT},
    };
    for (const Case& c : cases) {
        const QString outcome = failureMessage<VideoEffectError>([&] { readLUT(c.json); });
        EXPECT_EQ(outcome, c.message.isEmpty() ? QStringLiteral("<no failure>") : c.message) << c.name;
    }

    // A saved table has no defaults: the lack of any one key fails the read as JsonError, not as
    // an invalid LUT.
    for (const char* key : {"name", "dimension", "cubeData"}) {
        Json missing = written;
        missing.erase(key);
        EXPECT_THROW(readLUT(missing), JsonError) << key;
    }
    Json badText = written;
    // 128 bytes take 43 groups of four Base64 characters, which is 172. This text passes the
    // length check, so the failure comes from decoding and has the other error type.
    badText["cubeData"] = std::string(172, '!'); // the right length, not Base64
    EXPECT_THROW(readLUT(badText), JsonError);
    Json fraction = written;
    // A fractional dimension is a type error and is not cut down to 2.
    fraction["dimension"] = 2.5;
    EXPECT_THROW(readLUT(fraction), JsonError);

    // A LUT slot keeps its table in the project.
    const VideoEffectSlot slot(table);
    // A slot built from a table takes the LUT kind and full strength without further setup.
    EXPECT_EQ(slot.kind, VideoEffectKind::lut);
    EXPECT_EQ(slot.amount, 1);
    EXPECT_NO_THROW(slot.validated(true));
    const Json stored = slot.toJson();
    // The slot embeds the same object the table writes by itself, so the project does not depend
    // on the imported file.
    EXPECT_EQ(stored["lut"], written);
    EXPECT_EQ(StoredJson::fromJson<VideoEffectSlot>(stored), slot);
    Json altered = stored;
    // Changes the nested data behind the slot's back, with one alpha at 0.5. Reading the slot must
    // run the table's own checks, and their message must come through unchanged.
    altered["lut"]["cubeData"] = floatBytes(halfAlpha).toBase64().toStdString();
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { StoredJson::fromJson<VideoEffectSlot>(altered); }), invalidValues);
}
