/*
 * Checks the fake that stands in for the desktop when pages are opened or files revealed. Requests
 * are recorded in order and answered through coroutine tasks, either soon after the call, when the
 * test releases them, or not at all. An empty answer means success and a string is the failure to
 * show.
 */
#include "base/DesktopServices.h"

#include <gtest/gtest.h>

TEST(FakeDesktopServicesTest, RecordsAndAnswersLaterWithTheSetFailure)
{
    FakeDesktopServices services;
    const QUrl page(QStringLiteral("https://example.com/upload"));
    const QUrl broken(QStringLiteral("https://example.com/broken"));
    services.failOpening(broken, QStringLiteral("No application could open the page."));

    auto answer = services.openUrl(page);
    // The answer must not be there on return, so callers are tested against a reply that comes
    // later.
    EXPECT_FALSE(answer.isReady());
    EXPECT_EQ(QCoro::waitFor(answer), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(services.openUrl(broken)), QStringLiteral("No application could open the page."));
    QCoro::waitFor(services.revealFiles({QUrl::fromLocalFile("/tmp/a.mp4")}));

    // The request that failed is recorded as well.
    EXPECT_EQ(services.opened(), (QList<QUrl>{page, broken}));
    EXPECT_EQ(services.revealed(), (QList<QList<QUrl>>{{QUrl::fromLocalFile("/tmp/a.mp4")}}));
}

TEST(FakeDesktopServicesTest, HoldsAnswersUntilReleasedOrForever)
{
    FakeDesktopServices services;
    QObject context; // goes before the fake, which finishes what it never answered as it goes
    const QUrl page(QStringLiteral("https://example.com/upload"));
    services.setAnswering(FakeDesktopServices::Answering::later);
    // The outer optional tells whether an answer has come and the inner one holds its failure, so
    // success is a set value that contains nothullopt.
    std::optional<std::optional<QString>> answer;
    QCoro::connect(services.openUrl(page), &context, [&answer](std::optional<QString> failure) {
        answer = failure;
    });
    EXPECT_EQ(services.heldRequests(), 1);
    EXPECT_FALSE(answer);
    services.answerHeld();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);

    services.setAnswering(FakeDesktopServices::Answering::never);
    bool revealed = false;
    QCoro::connect(services.revealFiles({QUrl::fromLocalFile("/tmp/a.mp4")}), &context,
                   [&revealed] { revealed = true; });
    // Releasing held answers has no effect on a request made under never, though that request is
    // still recorded.
    services.answerHeld();
    EXPECT_FALSE(revealed);
    EXPECT_EQ(services.revealed().size(), 1);
}
