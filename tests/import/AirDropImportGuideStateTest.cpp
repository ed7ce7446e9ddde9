/*
 * Checks how the import guide asks the desktop to open Downloads and turns the answer into an
 * error message. The answer comes back through a coroutine, so tests use desktops that reply on a
 * later turn, on demand or not at all, and compare `openError()` before and after.
 */
#include "ImportTestSupport.h"

#include "import/AirDropImportGuideState.h"
#include "import/MediaImportStorageChoice.h"

#include "base/DesktopServices.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using ImportTest::Folder;

namespace {

// The guide shows this text for a failed opening and does not pass on the reason the desktop
// gives.
const QString noDownloads = QStringLiteral("Could not open Downloads. You can still choose received files below.");

class AirDropImportGuideStateTest : public ::testing::Test {
protected:
    // With `later`, answers are held until `answerHeld()`, so a test decides what happens between
    // request and answer.
    AirDropImportGuideStateTest() { desktop->setAnswering(FakeDesktopServices::Answering::later); }

    std::unique_ptr<AirDropImportGuideState> make()
    {
        return std::make_unique<AirDropImportGuideState>(desktop, downloads);
    }

    // `downloads` is built from `folder`, and members are initialised in the order of declaration,
    // so `folder` must stay first.
    Folder folder;
    const QUrl downloads = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Downloads")));
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
};

// Answers each opening with the next scripted answer (absent: opened), on a later turn.
class ScriptedDesktop final : public DesktopServices {
public:
    QCoro::Task<std::optional<QString>> openUrl(QUrl location) override
    {
        opened.append(location);
        // The answer is taken at the time of the request, before the suspension, so requests that
        // overlap still get their answers in order.
        const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
        // Even a wait of zero suspends until the event loop runs again, so the caller gets control
        // back before the answer.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++answered;
        co_return answer;
    }
    QCoro::Task<> revealFiles(QList<QUrl>) override { co_return; }

    QList<std::optional<QString>> answers;
    QList<QUrl> opened;
    int answered = 0;
};

// Each step asks the desktop to open Downloads; its answer arrives before the next step.
TEST_F(AirDropImportGuideStateTest, TheMessageFollowsTheLastOpening)
{
    struct Case {
        const char* name;
        QList<bool> opens; // whether each opening succeeds
        std::optional<QString> message;
        // Counts changes of the message, not openings. "failed, then opened" goes from none to the
        // text and back to none, which makes 2; "opened, then failed" changes only at the second
        // step, which makes 1.
        int changes;
    };
    const QList<Case> cases{
        {"opened", {true}, std::nullopt, 0},
        {"failed", {false}, noDownloads, 1},
        {"failed twice", {false, false}, noDownloads, 1},
        {"failed, then opened", {false, true}, std::nullopt, 2},
        {"opened, then failed", {true, false}, noDownloads, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto scripted = std::make_shared<ScriptedDesktop>();
        AirDropImportGuideState state(scripted, downloads);
        int changes = 0;
        QObject::connect(&state, &AirDropImportGuideState::changed, [&changes] { ++changes; });
        for (const bool opens : each.opens) {
            const std::optional<QString> before = state.openError();
            scripted->answers.append(opens ? std::nullopt
                                           : std::optional(QStringLiteral("No application could open it.")));
            const int answered = scripted->answered;
            state.openDownloads();
            EXPECT_EQ(state.openError(), before); // the answer never comes inside the call
            ASSERT_TRUE(waitUntil([&] { return scripted->answered > answered; }));
            // `answered` goes up just before the coroutine returns its answer. Running the pending
            // events once more lets the guide take the answer in before its error is read.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(state.openError(), each.message);
        EXPECT_EQ(changes, each.changes); // a repeated message is not announced again
        EXPECT_EQ(scripted->opened, QList<QUrl>(each.opens.size(), downloads));
    }
}

TEST_F(AirDropImportGuideStateTest, AnswersAfterTheGuideHasGoneAreDropped)
{
    auto state = make();
    desktop->failOpening(downloads, QStringLiteral("No application could open it."));
    state->openDownloads();
    // The guide goes while its request is still open. The failing answer released next would set a
    // message, so it must not reach the destroyed object.
    state.reset();
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened().size(), 1);

    // A request that is never answered leaves nothing behind when the desktop goes.
    desktop->setAnswering(FakeDesktopServices::Answering::never);
    state = make();
    state->openDownloads();
    // Nothing is released in this mode, so the guide goes on without an error although its request
    // is still open.
    desktop->answerHeld();
    EXPECT_EQ(state->openError(), std::nullopt);
    state.reset();
    desktop.reset();
}

TEST(AirDropImportGuideStateDefaults, OpensTheDownloadsFolderOfThePanel)
{
    auto desktop = std::make_shared<FakeDesktopServices>();
    desktop->setAnswering(FakeDesktopServices::Answering::later);
    // No folder is passed, so the guide falls back on its default, which must be the same
    // directory the import panel uses.
    AirDropImportGuideState state(desktop);
    state.openDownloads();
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened(), QList<QUrl>{MediaImportPanel::downloadsDirectory()});
}

} // namespace
