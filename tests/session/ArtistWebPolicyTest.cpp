#include "session/ArtistBrowser.h"
#include "session/ArtistWebPolicy.h"

#include <gtest/gtest.h>

namespace {

ArtistServiceConfiguration service()
{
    ArtistServiceConfiguration made;
    made.origin = QUrl(QStringLiteral("https://vellumtide.test"));
    made.paymentHosts = {QStringLiteral("checkout.pay.test"), QStringLiteral("billing.pay.test"),
                         QStringLiteral("invoice.pay.test"), QStringLiteral("connect.pay.test")};
    made.challengeHost = QStringLiteral("challenge.test");
    return made;
}

QUrl url(const char* text)
{
    return QUrl(QString::fromUtf8(text));
}

const QUrl servicePage = url("https://vellumtide.test/dashboard");

struct UrlCase {
    const char* url;
    bool expected;
};

} // namespace

TEST(ArtistWebPolicyTest, TheThirteenPrefixesInOrder)
{
    const QStringList expected{"/login",     "/signup",  "/auth",     "/onboarding", "/browse",
                               "/notifications", "/dashboard", "/account", "/checkout", "/support",
                               "/legal",     "/terms",   "/privacy"};
    EXPECT_EQ(ArtistWebPolicy::internalPrefixes(), expected);
    for (const QString& prefix : expected) {
        EXPECT_TRUE(ArtistWebPolicy::internalPage(QUrl(QStringLiteral("https://vellumtide.test") + prefix), service()))
            << prefix.toStdString();
        EXPECT_TRUE(ArtistWebPolicy::internalPage(QUrl(QStringLiteral("https://vellumtide.test") + prefix + "/x"),
                                                  service()))
            << prefix.toStdString();
    }
}

TEST(ArtistWebPolicyTest, InternalPages)
{
    const UrlCase cases[] = {
        {"https://vellumtide.test/", true},
        {"https://vellumtide.test", false}, // empty path
        {"https://vellumtide.test/dashboard", true},
        {"https://vellumtide.test/dashboard/albums/new", true},
        {"https://vellumtide.test/dashboardx", false},
        {"https://vellumtide.test/dashboard.html", false},
        {"https://vellumtide.test/admin", false},
        {"https://vellumtide.test/logins/x", false},
        {"https://vellumtide.test/login?next=/admin#top", true},
        {"https://vellumtide.test/admin?next=/login", false},
        {"https://vellumtide.test/dashboard%2F..%2Fadmin", false},
        {"https://vellumtide.test:443/dashboard", true},
        {"https://vellumtide.test:8443/dashboard", false},
        {"https://artist@vellumtide.test/dashboard", false},
        {"https://artist:secret@vellumtide.test/dashboard", false},
        {"https://:secret@vellumtide.test/dashboard", false},
        {"http://vellumtide.test/dashboard", false},
        {"wss://vellumtide.test/dashboard", false},
        {"https://www.vellumtide.test/dashboard", false},
        {"https://vellumtide.test.evil.test/dashboard", false},
        {"/dashboard", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ArtistWebPolicy::internalPage(url(text), service()), expected) << text;
}

TEST(ArtistWebPolicyTest, AnExplicitPortMustBeTheConfiguredHttpsPort)
{
    auto local = service();
    local.origin = url("https://localhost:8443");
    local.httpsPort = 8443;
    EXPECT_TRUE(ArtistWebPolicy::internalPage(url("https://localhost:8443/login"), local));
    EXPECT_TRUE(ArtistWebPolicy::internalPage(url("https://localhost/login"), local));
    EXPECT_FALSE(ArtistWebPolicy::internalPage(url("https://localhost:443/login"), local));
}

TEST(ArtistWebPolicyTest, AccountHandoff)
{
    struct Case {
        const char* url;
        std::optional<QUrl> source;
        bool sourceIsMainFrame;
        bool targetIsMainFrame;
        bool expected;
    };
    const Case cases[] = {
        {"https://vellumtide.test/auth/forgot-password", servicePage, true, true, true},
        {"https://vellumtide.test:443/auth/forgot-password", servicePage, true, true, true},
        {"https://vellumtide.test/auth/forgot-password?email=a", servicePage, true, true, true},
        {"https://vellumtide.test/auth/forgot-password/", servicePage, true, true, false},
        {"https://vellumtide.test/auth/forgot", servicePage, true, true, false},
        {"https://vellumtide.test/auth/forgot-password", servicePage, false, true, false},
        {"https://vellumtide.test/auth/forgot-password", servicePage, true, false, false},
        {"https://vellumtide.test/auth/forgot-password", std::nullopt, true, true, false},
        {"https://vellumtide.test/auth/forgot-password", url("https://elsewhere.test/dashboard"), true, true, false},
        {"https://vellumtide.test/auth/forgot-password", url("https://vellumtide.test/admin"), true, true, false},
        {"http://vellumtide.test/auth/forgot-password", servicePage, true, true, false},
        {"https://vellumtide.test:8443/auth/forgot-password", servicePage, true, true, false},
        {"https://elsewhere.test/auth/forgot-password", servicePage, true, true, false},
        {"https://checkout.pay.test/c/session", servicePage, true, true, true},
        {"https://billing.pay.test/p/login", servicePage, true, true, true},
        {"https://invoice.pay.test/", servicePage, true, true, true},
        {"https://connect.pay.test/setup", servicePage, true, true, true},
        {"https://CHECKOUT.pay.test/c", servicePage, true, true, true}, // hosts are lower-cased when parsed
        {"https://pay.test/c", servicePage, true, true, false},
        {"https://evil.checkout.pay.test/c", servicePage, true, true, false},
        {"https://checkout.pay.test.evil.test/c", servicePage, true, true, false},
        {"https://checkout.pay.test:444/c", servicePage, true, true, false},
        {"https://user@checkout.pay.test/c", servicePage, true, true, false},
        {"http://checkout.pay.test/c", servicePage, true, true, false},
        {"https://checkout.pay.test/c", servicePage, true, false, false},
    };
    for (const auto& [text, source, sourceIsMainFrame, targetIsMainFrame, expected] : cases) {
        EXPECT_EQ(ArtistWebPolicy::allowsAccountHandoff(url(text), source, sourceIsMainFrame, targetIsMainFrame,
                                                        service()),
                  expected)
            << text << " from " << (source ? source->toString().toStdString() : "nothing") << " main "
            << sourceIsMainFrame << targetIsMainFrame;
    }
}

TEST(ArtistWebPolicyTest, PaymentHostsAreComparedExactly)
{
    auto configured = service();
    configured.paymentHosts[0] = QStringLiteral("Checkout.Pay.test");
    EXPECT_FALSE(ArtistWebPolicy::allowsAccountHandoff(url("https://checkout.pay.test/c"), servicePage, true, true,
                                                       configured));
}

TEST(ArtistWebPolicyTest, AccountDialogAndConfirmations)
{
    EXPECT_TRUE(ArtistWebPolicy::allowsAccountDialog(servicePage, true, service()));
    EXPECT_FALSE(ArtistWebPolicy::allowsAccountDialog(servicePage, false, service()));
    EXPECT_FALSE(ArtistWebPolicy::allowsAccountDialog(std::nullopt, true, service()));
    EXPECT_FALSE(ArtistWebPolicy::allowsAccountDialog(url("https://vellumtide.test/admin"), true, service()));

    const UrlCase origins[] = {
        {"https://vellumtide.test", true},
        {"https://vellumtide.test:443", true},
        {"https://vellumtide.test:8443", false},
        {"http://vellumtide.test", false},
        {"https://challenge.test", false},
        {"null", false},
        {"", false},
    };
    for (const auto& [text, expected] : origins)
        EXPECT_EQ(ArtistWebPolicy::allowsConfirmation(url(text), servicePage, service()), expected) << text;
    EXPECT_FALSE(ArtistWebPolicy::allowsConfirmation(url("https://vellumtide.test"),
                                                     url("https://vellumtide.test/admin"), service()));
    EXPECT_FALSE(ArtistWebPolicy::allowsConfirmation(url("https://vellumtide.test"), std::nullopt, service()));
}

TEST(ArtistWebPolicyTest, FileChoiceOnlyOnServicePages)
{
    EXPECT_TRUE(ArtistWebPolicy::allowsFileChoice(url("https://vellumtide.test/dashboard/songs/new"), service()));
    EXPECT_FALSE(ArtistWebPolicy::allowsFileChoice(url("https://elsewhere.test/dashboard"), service()));
    // Without an address the origin stands in, and its empty path is no page.
    EXPECT_FALSE(ArtistWebPolicy::allowsFileChoice(std::nullopt, service()));
}

TEST(ArtistWebPolicyTest, VerificationFrames)
{
    struct Case {
        const char* url;
        bool isMainFrame;
        bool expected;
    };
    const Case cases[] = {
        {"about:blank", false, true},
        {"about:blank#frame", false, true},
        {"about:srcdoc", false, true},
        {"about:srcdoc#x", false, true},
        {"about:blank", true, false},
        {"about:blank?x", false, false},
        {"about:blankx", false, false},
        {"about:config", false, false},
        {"about:", false, false},
        {"https://challenge.test/frame", false, true},
        {"https://challenge.test:443/frame", false, true},
        {"https://challenge.test/frame", true, false},
        {"https://challenge.test:8443/frame", false, false},
        {"https://user@challenge.test/frame", false, false},
        {"http://challenge.test/frame", false, false},
        {"https://www.challenge.test/frame", false, false},
        {"https://vellumtide.test/dashboard", false, false},
        {"data:text/html,x", false, false},
    };
    for (const auto& [text, isMainFrame, expected] : cases)
        EXPECT_EQ(ArtistWebPolicy::allowsVerificationFrame(url(text), isMainFrame, service()), expected)
            << text << (isMainFrame ? " main" : " sub");
}

TEST(ArtistWebPolicyTest, Navigations)
{
    using Decision = ArtistWebPolicy::Decision;
    const Decision load{.load = true, .openInBrowser = {}};
    const Decision cancel{};
    const auto browser = [](const char* text) { return Decision{.load = false, .openInBrowser = url(text)}; };
    struct Case {
        const char* url;
        bool followedLink;
        bool targetIsMainFrame;
        std::optional<QUrl> source;
        Decision expected;
    };
    const Case cases[] = {
        {"", true, true, servicePage, cancel},
        {"https://vellumtide.test/dashboard/songs", true, true, servicePage, load},
        {"https://vellumtide.test/login", false, true, std::nullopt, load},
        {"https://elsewhere.test/page", true, true, servicePage, browser("https://elsewhere.test/page")},
        {"https://elsewhere.test/page", false, true, servicePage, cancel}, // form, script, reload
        {"http://vellumtide.test/dashboard", true, true, servicePage, cancel},
        {"mailto:help@vellumtide.test", true, true, servicePage, cancel},
        {"https://vellumtide.test/auth/forgot-password", true, true, servicePage,
         browser("https://vellumtide.test/auth/forgot-password")},
        // not from a main-frame service page: an internal page that loads where it is aimed
        {"https://vellumtide.test/auth/forgot-password", true, false, servicePage, load},
        {"https://vellumtide.test/auth/forgot-password", true, true, std::nullopt, load},
        {"https://checkout.pay.test/c", false, true, servicePage, browser("https://checkout.pay.test/c")},
        {"https://checkout.pay.test/c", false, true, url("https://elsewhere.test/"), cancel},
        {"https://challenge.test/frame", false, false, servicePage, load},
        {"https://challenge.test/frame", false, true, servicePage, cancel},
        {"https://challenge.test/frame", true, true, servicePage, browser("https://challenge.test/frame")},
        {"about:blank#x", false, false, servicePage, load},
        {"about:blank", false, true, servicePage, cancel},
        {"https://vellumtide.test/admin", true, true, servicePage, browser("https://vellumtide.test/admin")},
    };
    for (const auto& [text, followedLink, targetIsMainFrame, source, expected] : cases) {
        const auto decision =
            ArtistWebPolicy::navigation(url(text), followedLink, targetIsMainFrame, source, true, service());
        EXPECT_EQ(decision.load, expected.load) << text;
        EXPECT_EQ(decision.openInBrowser, expected.openInBrowser) << text;
    }
}

TEST(ArtistWebPolicyTest, NewWindows)
{
    using Decision = ArtistWebPolicy::Decision;
    struct Case {
        const char* url;
        std::optional<QUrl> source;
        Decision expected;
    };
    const Case cases[] = {
        {"https://vellumtide.test/dashboard/songs", servicePage, {.load = true, .openInBrowser = {}}},
        {"https://elsewhere.test/x", servicePage, {.load = false, .openInBrowser = url("https://elsewhere.test/x")}},
        {"https://vellumtide.test/auth/forgot-password", servicePage,
         {.load = false, .openInBrowser = url("https://vellumtide.test/auth/forgot-password")}},
        {"https://vellumtide.test/auth/forgot-password", std::nullopt, {.load = true, .openInBrowser = {}}},
        {"https://checkout.pay.test/c", servicePage, {.load = false, .openInBrowser = url("https://checkout.pay.test/c")}},
        {"http://elsewhere.test/x", servicePage, {}},
        {"mailto:help@vellumtide.test", servicePage, {}},
        {"", servicePage, {}},
    };
    for (const auto& [text, source, expected] : cases) {
        const auto decision = ArtistWebPolicy::newWindow(url(text), source, true, service());
        EXPECT_EQ(decision.load, expected.load) << text;
        EXPECT_EQ(decision.openInBrowser, expected.openInBrowser) << text;
    }
}

TEST(ArtistWebPolicyTest, TheProductOriginIsHttpsWithAnEmptyPath)
{
    const QUrl origin = ArtistBrowser::origin();
    EXPECT_TRUE(origin.isValid());
    EXPECT_EQ(origin.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(origin.host().isEmpty());
    EXPECT_TRUE(origin.path().isEmpty());
    EXPECT_TRUE(origin.query().isEmpty());
    EXPECT_TRUE(origin.userInfo().isEmpty());
    EXPECT_TRUE(ArtistBrowser::internalPage(origin.resolved(url("/dashboard"))));
    EXPECT_FALSE(ArtistBrowser::internalPage(origin));
    EXPECT_TRUE(ArtistServiceConfiguration::product().trustedCertificates.isEmpty());
    EXPECT_EQ(ArtistServiceConfiguration::product().paymentHosts.size(), 4);
}
