/*
 * Covers the pure functions below the session, with no server or browser: the local file name made
 * from a song's title, the decoding of a page of songs, and the rules for cookies, service
 * addresses and download links. Most tests are tables whose rows differ in one detail from an
 * accepted value, so a failing row points at the rule that changed.
 */
#include "session/ArtistServiceError.h"
#include "session/ArtistServiceRequests.h"
#include "session/ArtistSong.h"

#include <QNetworkCookie>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The id is random because it has no part in the expected file names, which come from the title,
// the suffix and the extension.
ArtistSong titled(const QString& title)
{
    return {QUuid::createUuid(), title, std::nullopt};
}

// Returns the error code, or nullopt when the body decodes. An exception of another type is not
// caught, so it fails the calling test instead of passing for a decoding error.
std::optional<ArtistServiceError::Code> decodeFailure(const char* body)
{
    try {
        ArtistSongsPage::decode(QByteArray(body));
    } catch (const ArtistServiceError& error) {
        return error.code();
    }
    return std::nullopt;
}

} // namespace

// Each unwanted character becomes one hyphen, including the zero-width space and the tab. The
// newline is replaced before the ends are trimmed, which is why the fourth title keeps its hyphen
// and the space after it: trimming first would give Intro. A title made of dots and spaces has
// nothing left and falls back to Song.
TEST(ArtistSongTest, LocalFilenameCleansAndCutsTheTitle)
{
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        {QStringLiteral("Night/Drive: Live."), QStringLiteral("Night-Drive- Live-0C3F9A12.mp3")},
        {QStringLiteral(". . ..  "), QStringLiteral("Song-0C3F9A12.mp3")},
        {QString(), QStringLiteral("Song-0C3F9A12.mp3")},
        {QStringLiteral("a\\b\u200Bc\td"), QStringLiteral("a-b-c-d-0C3F9A12.mp3")},
        {QStringLiteral("\n Intro \u00A0"), QStringLiteral("- Intro-0C3F9A12.mp3")},
    };
    for (const auto& item : cases)
        EXPECT_EQ(titled(item.title).localFilename(QStringLiteral("mp3"), QStringLiteral("0C3F9A12")), item.expected)
            << item.title.toStdString();
}

// Two limits apply. The title is cut to 80 visible characters, and then further if the whole name
// would exceed 255 bytes of UTF-8.
TEST(ArtistSongTest, LocalFilenameKeepsEightyCharactersAndFitsTheFileSystem)
{
    const QString ending = QStringLiteral("-0C3F9A12.mp3");
    // 90 ASCII letters: the first 80 are kept.
    const QString ascii(90, QLatin1Char('x'));
    EXPECT_EQ(titled(ascii).localFilename(QStringLiteral("mp3"), QStringLiteral("0C3F9A12")),
              QString(80, QLatin1Char('x')) + ending);

    // Flags (two code points, 8 UTF-8 bytes each): 80 of them would be 640 bytes; the name is cut
    // between whole flags to fit 255 bytes.
    const QString family = QStringLiteral("\U0001F1EB\U0001F1F7");
    QString title;
    for (int index = 0; index < 90; ++index)
        title += family;
    // The ending takes 13 bytes, which leaves 242 for the title. At 8 bytes a flag, 30 flags fit
    // with 240 bytes, for a name of 253 bytes in all.
    const QString name = titled(title).localFilename(QStringLiteral("mp3"), QStringLiteral("0C3F9A12"));
    EXPECT_LE(name.toUtf8().size(), 255);
    ASSERT_TRUE(name.endsWith(ending));
    const QString base = name.chopped(ending.size());
    // A flag is four UTF-16 units long, so a remainder would mean the cut went through the middle
    // of one.
    EXPECT_EQ(base.size() % family.size(), 0);
    EXPECT_EQ(base, title.left(base.size()));
    // Guards against cutting too much: with less than one flag's worth of room left, no further
    // flag could have been kept. Here 253 is more than 247.
    EXPECT_GT(name.toUtf8().size(), 255 - family.toUtf8().size());
}

TEST(ArtistSongTest, LocalFilenameDrawsAnUpperCaseSuffixByDefault)
{
    const ArtistSong song = titled(QStringLiteral("Tune"));
    const QString first = song.localFilename(QStringLiteral("wav"));
    const QString second = song.localFilename(QStringLiteral("wav"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tune-[0-9A-F]{8}\\.wav$")).match(first).hasMatch()) << first.toStdString();
}

// Strict about the keys the program uses and lenient about the others: plays and extra are
// ignored, ids are read in either case, and a missing artist_name counts the same as null.
TEST(ArtistSongTest, PagesDecodeStrictly)
{
    const auto page = ArtistSongsPage::decode(
        R"({"songs": [{"id": "0c3f9a12-1111-4222-8333-444455556666", "title": "One", "artist_name": "Ann", "plays": 3},
                      {"id": "0C3F9A12-1111-4222-8333-444455556667", "title": "Two", "artist_name": null},
                      {"id": "0C3F9A12-1111-4222-8333-444455556668", "title": "Three"}],
            "hasMore": true, "extra": 1})");
    ASSERT_EQ(page.songs.size(), 3);
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.songs[0].id, QUuid(QStringLiteral("0C3F9A12-1111-4222-8333-444455556666")));
    EXPECT_EQ(page.songs[0].artist_name, QStringLiteral("Ann"));
    EXPECT_EQ(page.songs[1].artist_name, std::nullopt);
    EXPECT_EQ(page.songs[2].artist_name, std::nullopt);
    EXPECT_EQ(ArtistSongsPage::decode(R"({"songs": [], "hasMore": false})"), ArtistSongsPage{});

    // The bodies cover missing keys, wrong types, ids in other notations and text that is not a
    // page at all. A single bad entry rejects the whole page, as the row with the 4 after a good
    // song shows, so a partial list is never returned.
    const char* broken[] = {
        R"({"songs": []})",
        R"({"songs": [], "hasMore": "false"})",
        R"({"hasMore": false})",
        R"({"songs": {}, "hasMore": false})",
        R"({"songs": [{"id": "not-a-uuid", "title": "A"}], "hasMore": false})",
        R"({"songs": [{"id": "{0C3F9A12-1111-4222-8333-444455556666}", "title": "A"}], "hasMore": false})",
        R"({"songs": [{"id": "0C3F9A1211114222833344445555666600", "title": "A"}], "hasMore": false})",
        R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666", "title": null}], "hasMore": false})",
        R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666"}], "hasMore": false})",
        R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666", "title": "A", "artist_name": 3}], "hasMore": false})",
        R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666", "title": "A"}, 4], "hasMore": false})",
        R"([])",
        "<html>Sign in</html>",
    };
    for (const char* body : broken)
        EXPECT_EQ(decodeFailure(body), ArtistServiceError::Code::cannotDecodeContent) << body;
}

TEST(ArtistServiceRequestsTest, CookieRule)
{
    // One moment serves for both building and judging the cookies, so the result does not depend
    // on how long the test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QUrl url(QStringLiteral("https://app.vellumtide.com/api/desktop/library?page=0"));
    // The expiry is given in seconds from the passed time, so -10 is already past. Without a value
    // no date is set, which makes it a session cookie.
    const auto cookie = [](const char* domain, const char* path, std::optional<qint64> expiresIn,
                           const QDateTime& from) {
        QNetworkCookie made("name", "value");
        made.setDomain(QString::fromLatin1(domain));
        made.setPath(QString::fromLatin1(path));
        if (expiresIn)
            made.setExpirationDate(from.addSecs(*expiresIn));
        return made;
    };
    // A domain without a leading dot matches that host only; with the dot it also matches hosts
    // below it. The match has to begin at a dot in the host name, so .llumtide.com fails although
    // the host ends with the same letters.
    const struct {
        const char* domain;
        const char* path;
        std::optional<qint64> expiresIn;
        bool sent;
    } cases[] = {
        {"app.vellumtide.com", "/", std::nullopt, true},        // exact host, session cookie
        {".vellumtide.com", "/", std::nullopt, true},           // dot-prefixed parent
        {"vellumtide.com", "/", std::nullopt, false},           // parent without the dot
        {".app.vellumtide.com", "/", std::nullopt, true},       // dot form of the host itself
        {"pp.vellumtide.com", "/", std::nullopt, false},        // not a label boundary
        {".llumtide.com", "/", std::nullopt, false},
        {"other.com", "/", std::nullopt, false},
        {"app.vellumtide.com", "/account", std::nullopt, false}, // path elsewhere
        {"app.vellumtide.com", "/api/desktop", std::nullopt, true},
        {"app.vellumtide.com", "/", -10, false},                 // expired
        {"app.vellumtide.com", "/", 3600, true},                 // not yet expired
    };
    for (const auto& item : cases)
        EXPECT_EQ(ArtistServiceRequests::sendsCookie(cookie(item.domain, item.path, item.expiresIn, now), url, now),
                  item.sent)
            << item.domain << " " << item.path;

    // The filter must drop the middle cookie and keep the other two in the order given.
    const QList<QNetworkCookie> kept = ArtistServiceRequests::cookiesFor(
        {cookie(".vellumtide.com", "/", std::nullopt, now), cookie("vellumtide.com", "/", std::nullopt, now),
         cookie("app.vellumtide.com", "/api", std::nullopt, now)},
        url, now);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].domain(), QStringLiteral(".vellumtide.com"));
    EXPECT_EQ(kept[1].path(), QStringLiteral("/api"));
}

// The first path begins with two slashes, which URL resolution reads as a new host, so a check for
// a leading slash would let it through. The second keeps the host but changes the scheme, which
// leaves the origin as well.
TEST(ArtistServiceRequestsTest, ServiceUrlsStayOnTheOrigin)
{
    const QUrl origin(QStringLiteral("https://vellumtide.com"));
    EXPECT_EQ(ArtistServiceRequests::serviceUrl(QStringLiteral("/api/desktop/library?page=3"), origin),
              QUrl(QStringLiteral("https://vellumtide.com/api/desktop/library?page=3")));
    for (const char* path : {"//evil.example/api", "http://vellumtide.com/api", "https://evil.example/api"})
        EXPECT_EQ(ArtistServiceRequests::serviceUrl(QString::fromLatin1(path), origin), std::nullopt) << path;
}

// The accepted link comes back unchanged, with its upper-case extension and its query. The others
// are empty, relative, on the service's own host, not HTTPS or without a host. A user name and a
// password are each enough for a refusal, even when the other is absent.
TEST(ArtistServiceRequestsTest, DownloadLinksMustLeaveTheServiceOverHttps)
{
    const QUrl origin(QStringLiteral("https://vellumtide.com"));
    EXPECT_EQ(ArtistServiceRequests::downloadLocation("https://cdn.example/a/Song.MP3?sig=1", origin),
              QUrl(QStringLiteral("https://cdn.example/a/Song.MP3?sig=1")));
    for (const char* location : {"", "/storage/a.mp3", "storage/a.mp3", "https://vellumtide.com/a.mp3",
                                 "http://cdn.example/a.mp3", "https://user@cdn.example/a.mp3",
                                 "https://:secret@cdn.example/a.mp3", "https:///a.mp3", "ftp://cdn.example/a.mp3"})
        EXPECT_EQ(ArtistServiceRequests::downloadLocation(QByteArray(location), origin), std::nullopt) << location;
}
