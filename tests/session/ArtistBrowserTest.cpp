#include "ArtistStandIn.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

class ArtistBrowserTest : public ::testing::Test {
protected:
    ArtistStandIn standIn;
};

} // namespace

TEST_F(ArtistBrowserTest, OnlyServicePagesOtherThanLoginAndCookiesAnnounceSessionChanges)
{
    int signInChanges = 0;
    ArtistBrowser signIn(standIn.setup());
    // The constructor has already begun loading the login page. Callback and spy are in place
    // before nextLoad waits, so the end of that load is not missed.
    signIn.onSessionChange = [&] { ++signInChanges; };
    QSignalSpy signInLoads(&signIn.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(signInLoads), true);
    EXPECT_EQ(signIn.page().url(), standIn.url("/login"));
    EXPECT_EQ(signInChanges, 0);

    signIn.open(QStringLiteral("/dashboard"));
    ASSERT_EQ(ArtistStandIn::nextLoad(signInLoads), true);
    EXPECT_EQ(signInChanges, 1);

    // The music browser starts blank, announces nothing of its own, and shares the cookie store.
    ArtistBrowser music(standIn.setup(), std::nullopt);
    EXPECT_TRUE(music.page().url().isEmpty());
    QSignalSpy musicLoads(&music.page(), &QWebEnginePage::loadFinished);
    // The first path lacks its leading slash and the second starts with two, which a URL reads as
    // a host name. Both are ignored, so the one load awaited below belongs to the third call.
    music.open(QStringLiteral("dashboard/songs"));
    music.open(QStringLiteral("//127.0.0.1/dashboard/songs"));
    music.open(QStringLiteral("/dashboard/songs?sort=title&x=1"));
    ASSERT_EQ(ArtistStandIn::nextLoad(musicLoads), true);
    EXPECT_EQ(music.page().url(), standIn.url("/dashboard/songs?sort=title&x=1"));
    EXPECT_EQ(signInChanges, 1);

    music.open(QStringLiteral("/login?cookie=1"));
    ASSERT_EQ(ArtistStandIn::nextLoad(musicLoads), true);
    // The login page itself announces nothing, as seen above, so this change comes from the cookie
    // it sets. The page was loaded in the other browser, and the news arrives through the shared
    // store, possibly after the load has finished.
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return signInChanges == 2; }));
    const auto cookies = standIn.store->cookies();
    ASSERT_EQ(cookies.size(), 1);
    EXPECT_EQ(cookies.first().name(), QByteArray("vt_session"));
    EXPECT_EQ(cookies.first().value(), QByteArray("signed-in"));

    // Only the one page request of each load reached the service; the ignored paths asked nothing.
    const QStringList expected{"GET /login", "GET /dashboard", "GET /dashboard/songs?sort=title&x=1",
                               "GET /login?cookie=1"};
    EXPECT_EQ(standIn.https.requests(), expected);
    EXPECT_EQ(signInChanges, 2);
    EXPECT_TRUE(standIn.desktop->opened().isEmpty());

    // Removing the cookies is a change too, and empties the mirror.
    standIn.store->profile().cookieStore()->deleteAllCookies();
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return signInChanges == 3; }));
    EXPECT_TRUE(standIn.store->cookies().isEmpty());
}

TEST_F(ArtistBrowserTest, APageThatDoesNotAnswerInTimeIsStopped)
{
    EXPECT_EQ(ArtistBrowser::Setup().loadTimeLimit, 60'000);
    ArtistBrowser::Setup setup = standIn.setup();
    setup.loadTimeLimit = 300;
    int changes = 0;
    ArtistBrowser browser(setup, std::nullopt);
    browser.onSessionChange = [&] { ++changes; };
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    // Started before open(), so the measured time includes the whole limit. Five percent off 300
    // ms gives the 285 ms accepted below.
    QElapsedTimer clock;
    clock.start();
    browser.open(QStringLiteral("/dashboard/held"));
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), false);
    // The limit's timer is a coarse one, which may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 285);
    // The service still holds the request unanswered, so the load was ended by the browser.
    EXPECT_TRUE(standIn.holding());
    // The address is a service page other than login, yet a load that failed announces nothing.
    EXPECT_EQ(changes, 0);

    // The next page loads as usual.
    browser.open(QStringLiteral("/dashboard"));
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    EXPECT_EQ(browser.page().url(), standIn.url("/dashboard"));
    EXPECT_EQ(standIn.https.requests(), QStringList{"GET /dashboard"});
    EXPECT_EQ(changes, 1);
}

TEST(ArtistWebsiteDataStoreTest, TheApplicationsStoreLivesInTheApplicationDataFolder)
{
    EXPECT_TRUE(ArtistWebsiteDataStore::standardFolder().endsWith(
        QStringLiteral("/com.vellumtide.manager.artist/WebData")));
    EXPECT_TRUE(ArtistWebsiteDataStore::standardFolder().startsWith(AppPaths::applicationSupport()));
}

TEST_F(ArtistBrowserTest, AnUntrustedCertificateIsNeverAccepted)
{
    auto setup = standIn.setup();
    // The service is the same as in the other tests. Without its certificate in the list the
    // connection fails before a request is sent, which leaves the record empty.
    setup.service.trustedCertificates.clear();
    ArtistBrowser browser(setup);
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    EXPECT_EQ(ArtistStandIn::nextLoad(loads), false);
    EXPECT_TRUE(standIn.https.requests().isEmpty());
}

TEST_F(ArtistBrowserTest, LinksLeaveOnlyForTheDefaultBrowserAndFramesStayWithTheChallenge)
{
    const std::string challenge = standIn.https.otherOrigin().toString().toStdString();
    const std::string plain = "http://localhost:" + std::to_string(standIn.https.port());
    // The path /auth/forgot-password appears twice: as a link it goes to the default browser,
    // while in a frame it loads in place.
    standIn.serve("/dashboard/links",
                  ArtistStandIn::page("Links", "<a id=outside href='https://elsewhere.test/page'>outside</a>"
                                               "<a id=forgot href='/auth/forgot-password'>forgot</a>"
                                               "<a id=pay href='https://checkout.pay.test/c/session'>pay</a>"
                                               "<a id=plain href='" + plain + "/dashboard'>plain</a>"
                                               "<a id=blank target=_blank href='/dashboard/new'>blank</a>"
                                               "<form id=form method=post action='https://elsewhere.test/form'>"
                                               "<input name=a value=b></form>"
                                               "<iframe src='" + challenge + "/challenge'></iframe>"
                                               "<iframe src='https://elsewhere.test/frame'></iframe>"
                                               "<iframe src='/auth/forgot-password?in=frame'></iframe>"));
    // Needed before the browser exists, as its first page already requests the challenge frame
    // from the second origin.
    ASSERT_TRUE(standIn.acceptChallengeCertificate());
    ArtistBrowser browser(standIn.setup(), QStringLiteral("/dashboard/links"));
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    // The challenge frame and the internal frame loaded; the outside frame asked nothing of anyone.
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] {
        return standIn.https.requests().contains("GET /challenge") &&
               standIn.https.requests().contains("GET /auth/forgot-password?in=frame");
    }));
    EXPECT_TRUE(standIn.desktop->opened().isEmpty());

    const auto click = [&](const char* id) {
        ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.getElementById('%1').click()").arg(id));
    };
    // Compares the whole list in order, so one address too many fails just as a missing one does.
    const auto handedOff = [&](const QList<QUrl>& expected) {
        return ArtistStandIn::waitUntil([&] { return standIn.desktop->opened() == expected; });
    };
    QList<QUrl> opened{QUrl("https://elsewhere.test/page")};
    click("outside");
    EXPECT_TRUE(handedOff(opened));
    opened.append(standIn.url("/auth/forgot-password"));
    click("forgot");
    EXPECT_TRUE(handedOff(opened));
    opened.append(QUrl("https://checkout.pay.test/c/session"));
    click("pay");
    EXPECT_TRUE(handedOff(opened));

    // Without a user gesture the blank target opens nothing; a link to http and a form to an outside
    // site are cancelled without opening anything: a later link shows they were decided first.
    click("blank");
    click("plain");
    ArtistStandIn::evaluate(browser.page(), QStringLiteral("document.getElementById('form').submit()"));
    opened.append(QUrl("https://elsewhere.test/page"));
    // The list must end as outside, forgot, pay, outside. Anything opened by the three steps
    // before would stand ahead of the last entry and break the comparison.
    click("outside");
    EXPECT_TRUE(handedOff(opened));
    EXPECT_EQ(standIn.desktop->opened(), opened);
    EXPECT_EQ(browser.page().url(), standIn.url("/dashboard/links"));
    EXPECT_FALSE(standIn.https.requests().contains("GET /dashboard/new"));
}

TEST_F(ArtistBrowserTest, ConfirmationsComeOnlyFromServicePagesAndAreCut)
{
    // The test evaluates script in the outer page, which cannot read a frame of another origin.
    // The frame therefore posts its answer as a message, and the listener keeps it in
    // window.frameAnswer.
    standIn.serve("/dashboard/confirm",
                  ArtistStandIn::page("Confirm", "<script>window.addEventListener('message', e => window.frameAnswer = e.data);"
                                                 "</script><iframe src='" +
                                                     standIn.https.otherOrigin().toString().toStdString() +
                                                     "/challenge/confirm'></iframe>"));
    // With the prompt set to answer true, the frame's false has to come from a refusal made
    // without the prompt.
    standIn.prompts->confirmAnswer = true;
    ASSERT_TRUE(standIn.acceptChallengeCertificate());
    ArtistBrowser browser(standIn.setup(), QStringLiteral("/dashboard/confirm"));
    QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    // The frame of another origin is answered false without asking the artist.
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] {
        return ArtistStandIn::evaluate(browser.page(), QStringLiteral("window.frameAnswer || ''")).toString() ==
               QLatin1String("answer:false");
    }));
    EXPECT_TRUE(standIn.prompts->confirmations.isEmpty());

    // 5,000 user-perceived characters, each an e with a combining accent: the first 2,048 are shown.
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("confirm('e\\u0301'.repeat(5000))")), QVariant(true));
    ASSERT_EQ(standIn.prompts->confirmations.size(), 1);
    // The e and its accent are two UTF-16 units, so 2,048 characters are 4,096 units. Counting
    // units instead would have left 1,024 characters.
    EXPECT_EQ(standIn.prompts->confirmations.first(), QString::fromUtf8("e\u0301").repeated(2048));

    standIn.prompts->confirmAnswer = false;
    EXPECT_EQ(ArtistStandIn::evaluate(browser.page(), QStringLiteral("confirm('Delete the album?')")), QVariant(false));
    EXPECT_EQ(standIn.prompts->confirmations.last(), QStringLiteral("Delete the album?"));
}

TEST_F(ArtistBrowserTest, PagesCannotDownloadFiles)
{
    // The spy watches the profile, which belongs to the store, so it can be set up before the
    // browser starts the load that turns into a download.
    QSignalSpy requested(&standIn.store->profile(), &QWebEngineProfile::downloadRequested);
    ArtistBrowser browser(standIn.setup(), QStringLiteral("/dashboard/export.bin"));
    ASSERT_TRUE(requested.wait(ArtistStandIn::waitMs));
    auto* download = requested.first().at(0).value<QWebEngineDownloadRequest*>();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->state(), QWebEngineDownloadRequest::DownloadCancelled);
    EXPECT_FALSE(QFile::exists(QDir(download->downloadDirectory()).filePath(download->downloadFileName())));
}
