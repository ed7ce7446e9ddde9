#include "base/DesktopServices.h"

#include <gtest/gtest.h>

TEST(FakeDesktopServicesTest, RecordsAndAnswersLaterWithTheSetFailure)
{
    FakeDesktopServices services;
    const QUrl page(QStringLiteral("https://example.com/upload"));
    const QUrl broken(QStringLiteral("https://example.com/broken"));
    services.failOpening(broken, QStringLiteral("No application could open the page."));

    auto answer = services.openUrl(page);
    EXPECT_FALSE(answer.isReady());
    EXPECT_EQ(QCoro::waitFor(answer), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(services.openUrl(broken)), QStringLiteral("No application could open the page."));
    QCoro::waitFor(services.revealFiles({QUrl::fromLocalFile("/tmp/a.mp4")}));

    EXPECT_EQ(services.opened(), (QList<QUrl>{page, broken}));
    EXPECT_EQ(services.revealed(), (QList<QList<QUrl>>{{QUrl::fromLocalFile("/tmp/a.mp4")}}));
}
