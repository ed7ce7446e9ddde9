#include "planner/ContentDestination.h"
#include "planner/ContentKind.h"

#include <gtest/gtest.h>

TEST(ContentDestination, CasesRawValuesAndLabels)
{
    EXPECT_EQ(allCases<ContentDestination>(),
              QList<ContentDestination>({ContentDestination::tikTok, ContentDestination::instagram,
                                         ContentDestination::youtube, ContentDestination::facebook,
                                         ContentDestination::snapchat}));
    const QStringList raw = {"tikTok", "instagram", "youtube", "facebook", "snapchat"};
    const QStringList labels = {"TikTok", "Instagram", "YouTube", "Facebook", "Snapchat"};
    const auto cases = allCases<ContentDestination>();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), raw[i]);
        EXPECT_EQ(label(cases[i]), labels[i]);
        EXPECT_EQ(fromRaw<ContentDestination>(raw[i]), cases[i]);
        const QUrl publisher = publisherURL(cases[i]);
        EXPECT_TRUE(publisher.isValid());
        EXPECT_EQ(publisher.scheme(), QStringLiteral("https"));
        EXPECT_FALSE(publisher.host().isEmpty());
    }
    EXPECT_EQ(fromRaw<ContentDestination>(QStringLiteral("TikTok")), std::nullopt);
    EXPECT_EQ(fromRaw<ContentDestination>(QStringLiteral("YouTube")), std::nullopt);
    EXPECT_EQ(publisherURL(ContentDestination::instagram), publisherURL(ContentDestination::facebook));
    EXPECT_EQ(acceptedPostHosts(ContentDestination::youtube).size(), 2);
    EXPECT_EQ(acceptedPostHosts(ContentDestination::facebook).size(), 2);
    EXPECT_EQ(acceptedPostHosts(ContentDestination::tikTok).size(), 1);
}

TEST(ContentKind, CasesRawValuesAndLabels)
{
    EXPECT_EQ(allCases<ContentKind>(), QList<ContentKind>({ContentKind::video, ContentKind::images, ContentKind::idea}));
    EXPECT_EQ(rawValue(ContentKind::images), QStringLiteral("images"));
    EXPECT_EQ(label(ContentKind::video), QStringLiteral("Video"));
    EXPECT_EQ(label(ContentKind::images), QStringLiteral("Images"));
    EXPECT_EQ(label(ContentKind::idea), QStringLiteral("Idea / script"));
    EXPECT_EQ(fromRaw<ContentKind>(QStringLiteral("Video")), std::nullopt);
}

TEST(ContentDestination, PostLinkCheck)
{
    using D = ContentDestination;
    struct Case {
        D destination;
        const char* link;
        bool accepted;
    };
    const Case cases[] = {
        {D::instagram, "https://instagram.com/p/abc", true},
        {D::instagram, "https://www.instagram.com/reel/abc/", true},
        {D::instagram, "https://a.b.instagram.com/p/abc", true},
        {D::instagram, "HTTPS://www.instagram.com/p/abc", true},
        {D::instagram, "https://WWW.Instagram.COM/p/abc", true},
        {D::instagram, "https://www.instagram.com:443/p/abc", true},
        {D::instagram, "https://www.instagram.com:8443/p/abc", false},
        {D::instagram, "https://www.instagram.com:80/p/abc", false},
        {D::instagram, "http://www.instagram.com/p/abc", false},
        {D::instagram, "ftp://www.instagram.com/p/abc", false},
        {D::instagram, "//www.instagram.com/p/abc", false},
        {D::instagram, "www.instagram.com/p/abc", false},
        {D::instagram, "https://notinstagram.com/p/abc", false},
        {D::instagram, "https://instagram.com.example.net/p/abc", false},
        {D::instagram, "https://user@www.instagram.com/p/abc", false},
        {D::instagram, "https://user:secret@www.instagram.com/p/abc", false},
        {D::instagram, "https://:secret@www.instagram.com/p/abc", false},
        {D::instagram, "https:///p/abc", false},
        {D::tikTok, "https://www.instagram.com/p/abc", false},
        {D::tikTok, "https://www.tiktok.com/@artist/video/1", true},
        {D::youtube, "https://www.youtube.com/shorts/abc", true},
        {D::youtube, "https://youtu.be/abc", true},
        {D::facebook, "https://youtu.be/abc", false},
        {D::tikTok, "https://youtu.be/abc", false},
        {D::facebook, "https://www.facebook.com/reel/1", true},
        {D::facebook, "https://fb.watch/abc/", true},
        {D::snapchat, "https://www.snapchat.com/spotlight/abc", true},
        {D::snapchat, "https://snapchat.com.evil.io/spotlight/abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(acceptsPostURL(c.destination, QUrl(QString::fromUtf8(c.link))), c.accepted)
            << rawValue(c.destination).toStdString() << " " << c.link;
    }
}
