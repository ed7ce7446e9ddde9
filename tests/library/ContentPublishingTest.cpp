#include "library/ContentPublishing.h"

#include "library/ContentPostDetailState.h"

#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"
#include "base/Pasteboard.h"

#include "support/EventLoopWait.h"

#include <QDir>
#include <QDirIterator>

#include <memory>

namespace {

using D = ContentDestination;
namespace P = ContentPublishing;

// Takes nothing: reading back finds nothing.
class RefusingPasteboard final : public Pasteboard {
public:
    std::optional<QByteArray> data(const QString&) const override { return std::nullopt; }
    // Returns nothing to the caller, so a refused copy shows only when data() is read afterwards.
    void replaceContents(const QString&, const QByteArray&) override {}
};

// One video post on a real plan store, its packages built under a Downloads folder that does not
// exist yet, with a fake desktop and an in-memory pasteboard.
class ContentPublishingTest : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        CreationLibraryTest::SetUp();
        // The seams share these objects with the fixture, so a test can script and inspect exactly
        // what the run used.
        seams.desktop = desktop;
        seams.pasteboard = pasteboard;
        seams.downloads = path(QStringLiteral("Downloads"));
    }

    void TearDown() override
    {
        // Lets pending time-outs and answers end before the stores go.
        waitUntil([this] { return !state || (!state->preparing() && state->opening().isEmpty()); });
        // Dropped before the base tear-down because it was built on *content and *store. The wait
        // above ignores its result, so running out of time there does not itself fail the test.
        state.reset();
        CreationLibraryTest::TearDown();
    }

    // A video post for the platforms; `own` gives platforms their own caption.
    ContentPostDetailState& open(const QList<D>& destinations, const QMap<D, QString>& own = {})
    {
        ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Teaser")};
        post.plannedDay = QStringLiteral("2025-03-20");
        post.kind = ContentKind::video;
        post.destinations = destinations;
        post.attachments = {ContentAttachment::make(writeMedia(QStringLiteral("Media/clip.mp4")))};
        post.caption = QStringLiteral("Out Friday");
        // A platform listed in `own` gets its text and stops following the shared caption; the
        // others keep "Out Friday".
        for (auto [destination, text] : own.asKeyValueRange()) {
            post.setCaption(text, destination);
            post.followCaption(false, destination);
        }
        content->savePost(post);
        // Built from the post as read back from the store, so the state starts from the saved
        // version. The returned reference is good until `state` is reset or open() is called
        // again.
        state = std::make_shared<ContentPostDetailState>(*content, *store, *content->post(post.id), clock, trash);
        return *state;
    }

    // Only starts the work. The order of the list matters: the first platform's caption is the one
    // that lands on the pasteboard. The seams are passed on every call, so a test can change them
    // between runs.
    void run(const QList<D>& destinations) { P::preparePublishing(state, destinations, seams); }

    // An accepted run is already preparing when run() returns, so waiting on this cannot succeed
    // before the work has begun.
    bool settled() const { return !state->preparing() && state->opening().isEmpty(); }

    // Absent and empty text both come back as an empty string, so tests that need "never written"
    // ask the pasteboard itself. It reads the fixture's own pasteboard, even when the seams hold
    // another.
    QString caption() const { return QString::fromUtf8(pasteboard->data(QStringLiteral("text/plain")).value_or("")); }

    // Gives an empty string for a platform that has no status yet.
    QString status(D destination) const { return state->statuses().value(rawValue(destination)); }

    QString exports() const { return QDir(seams.downloads).filePath(QStringLiteral("Vellumtide Exports")); }

    // Bare file names without their folders, so the same name in three platform folders appears
    // three times. A missing export folder gives an empty list.
    QStringList packaged() const
    {
        QStringList files;
        for (QDirIterator it(exports(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files.append(QFileInfo(it.next()).fileName());
        // Directory iteration has no fixed order, so sorting is what makes the list comparable.
        files.sort();
        return files;
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    // Each test gets a fresh fixture, so a shortened time-out or swapped pasteboard does not reach
    // the next one.
    P::Seams seams;
    std::shared_ptr<ContentPostDetailState> state;
};

// Posting needs every destination ticked and the media still on disk: 2 of 3 ticks is not enough,
// and taking one back withdraws the permission.
TEST_F(ContentPublishingTest, LaunchpadRules)
{
    ContentPostDetailState& detail = open({D::tikTok, D::youtube, D::instagram});
    detail.startPosting();
    EXPECT_EQ(P::accountsCounter(detail), QStringLiteral("0 / 3 accounts checked"));
    EXPECT_FALSE(P::canPost(detail));
    P::setAccountChecked(detail, D::tikTok, true);
    EXPECT_EQ(P::accountsCounter(detail), QStringLiteral("1 / 3 accounts checked"));
    P::setAccountChecked(detail, D::youtube, true);
    EXPECT_FALSE(P::canPost(detail));
    P::setAccountChecked(detail, D::instagram, true);
    EXPECT_TRUE(P::canPost(detail));
    P::setAccountChecked(detail, D::youtube, false);
    EXPECT_FALSE(P::canPost(detail));
    // All three are ticked again, so the missing file is the only thing left that can make the
    // next check fail.
    P::setAccountChecked(detail, D::youtube, true);

    // A file gone from disk disables it on the next evaluation; reopening clears every tick.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Media/clip.mp4"))));
    EXPECT_FALSE(P::canPost(detail));
    detail.startPosting();
    EXPECT_TRUE(detail.checkedAccounts().isEmpty());

    // Platform names appear in the order given, joined by commas.
    EXPECT_EQ(P::confirmationMessage({D::tikTok, D::youtube}),
              QStringLiteral("The app will open TikTok, YouTube and reveal the matching files. You will finish "
                             "publishing there."));
}

TEST_F(ContentPublishingTest, SharedPagesOpenOnceAndEveryPlatformFollowsItsRequest)
{
    ContentPostDetailState& detail = open({D::tikTok, D::instagram, D::facebook});
    // Held answers keep the opening phase in place long enough to inspect it.
    desktop->setAnswering(FakeDesktopServices::Answering::later);
    run({D::tikTok, D::instagram, D::facebook});
    EXPECT_TRUE(detail.preparing());
    ASSERT_TRUE(waitUntil([&] { return !detail.opening().isEmpty(); }));

    EXPECT_FALSE(detail.preparing());
    EXPECT_EQ(detail.feedback(), P::captionCopied());
    EXPECT_EQ(caption(), QStringLiteral("Out Friday"));
    // Three platforms give two requests, since Instagram and Facebook have the same publisher
    // address.
    EXPECT_EQ(desktop->opened(), (QList<QUrl>{publisherURL(D::tikTok), publisherURL(D::instagram)}));
    EXPECT_EQ(publisherURL(D::instagram), publisherURL(D::facebook));
    for (D destination : {D::tikTok, D::instagram, D::facebook})
        EXPECT_EQ(status(destination), P::openingStatus());
    // Platforms on one page carry the same request ID, which lets a single answer settle both,
    // while TikTok's page has its own.
    const QMap<QString, QUuid>& ids = detail.openingIDs();
    EXPECT_EQ(ids.value(QStringLiteral("instagram")), ids.value(QStringLiteral("facebook")));
    EXPECT_NE(ids.value(QStringLiteral("instagram")), ids.value(QStringLiteral("tikTok")));

    // The package: one folder per platform with the copy and its caption, all revealed.
    EXPECT_EQ(packaged(), (QStringList{QStringLiteral("01-clip.mp4"), QStringLiteral("01-clip.mp4"),
                                       QStringLiteral("01-clip.mp4"), QStringLiteral("Caption.txt"),
                                       QStringLiteral("Caption.txt"), QStringLiteral("Caption.txt")}));
    // One reveal call carries all three copies, rather than one call per platform.
    ASSERT_EQ(desktop->revealed().size(), 1);
    EXPECT_EQ(desktop->revealed().first().size(), 3);
    for (const QUrl& copy : desktop->revealed().first())
        EXPECT_TRUE(copy.toLocalFile().startsWith(exports())) << copy.toString().toStdString();

    desktop->answerHeld();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    for (D destination : {D::tikTok, D::instagram, D::facebook})
        EXPECT_EQ(status(destination), P::openedStatus());
    // The line about the copied caption gives way to this one once the pages have answered.
    EXPECT_EQ(detail.feedback(), P::filesPrepared());
}

TEST_F(ContentPublishingTest, FailuresAndTimeOutsStayWithTheirPage)
{
    ContentPostDetailState& detail = open({D::youtube, D::tikTok}, {{D::tikTok, QStringLiteral("Dance take")}});
    // The failure is tied to the address, so YouTube's page still opens normally.
    desktop->failOpening(publisherURL(D::tikTok), QStringLiteral("No browser is set up."));
    run({D::youtube, D::tikTok});
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(status(D::tikTok), QStringLiteral("Could not open: No browser is set up."));
    EXPECT_EQ(status(D::youtube), P::openedStatus());
    // YouTube is first in this run, so the shared caption is copied and not TikTok's own.
    EXPECT_EQ(caption(), QStringLiteral("Out Friday"));
    // One page failing does not stop the run from reporting the files as prepared.
    EXPECT_EQ(detail.feedback(), P::filesPrepared());

    // No answer in time: the time-out speaks for the page and leaves the status line; a late
    // answer changes no platform but says the files are ready.
    seams.timeout = std::chrono::milliseconds(20);
    desktop->setAnswering(FakeDesktopServices::Answering::later);
    // The order is now reversed, so "Dance take" is copied. As the captions differ between
    // platforms, the feedback names TikTok and points to each Caption.txt.
    run({D::tikTok, D::youtube});
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(status(D::tikTok), P::timedOutStatus());
    EXPECT_EQ(status(D::youtube), P::timedOutStatus());
    EXPECT_EQ(caption(), QStringLiteral("Dance take"));
    EXPECT_EQ(detail.feedback(),
              QStringLiteral("TikTok caption copied. Each platform folder has its own Caption.txt; use the matching "
                             "caption when posting."));
    desktop->answerHeld();
    ASSERT_TRUE(waitUntil([&] { return detail.feedback() == P::filesPrepared(); }));
    // The time-out has already settled this platform, so the late answer leaves its status as it
    // was.
    EXPECT_EQ(status(D::tikTok), P::timedOutStatus());
}

struct Refusal {
    const char* name;
    // Puts the state into the condition to be refused; an empty function leaves the opened post as
    // it is.
    std::function<void(ContentPostDetailState&)> arrange;
    QList<D> destinations;
    // No value means the request is dropped silently.
    std::optional<QString> feedback;
};

class RunRefusals : public ContentPublishingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RunRefusals, EndBeforeAnythingIsOpened)
{
    ContentPostDetailState& detail = open({D::tikTok, D::youtube});
    bool everPrepared = false;
    // Watches every change, so a brief spell of preparing is caught even if it is over by the time
    // the run returns.
    QObject::connect(&detail, &ContentPostDetailState::changed, [&] { everPrepared |= detail.preparing(); });
    if (GetParam().arrange)
        GetParam().arrange(detail);
    // Taken after arrange, which may itself alter statuses, so the comparison covers the run
    // alone.
    const QMap<QString, QString> statuses = detail.statuses();
    // Arranging can raise the flag itself. In the WhilePreparing row preparing() stays true, so
    // any change signalled during the run would raise it again.
    everPrepared = false;
    run(GetParam().destinations);
    EXPECT_FALSE(everPrepared);
    EXPECT_EQ(detail.feedback(), GetParam().feedback);
    EXPECT_FALSE(QFileInfo::exists(exports()));
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_EQ(detail.statuses(), statuses);
    // TearDown waits until nothing is being prepared or opened, and the WhilePreparing row set
    // this by hand with no run to clear it.
    detail.setPreparing(false);
    detail.leave();
}

// Empty or busy requests are dropped without a word, while a foreign or repeated platform gets a
// sentence. The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    ContentPublishing, RunRefusals,
    ::testing::Values(
        Refusal{"NoPlatforms", {}, {}, std::nullopt},
        Refusal{"WhilePreparing", [](ContentPostDetailState& s) { s.setPreparing(true); }, {D::tikTok}, std::nullopt},
        Refusal{"WhileOpening", [](ContentPostDetailState& s) { s.startOpening(D::youtube, QUuid::createUuid()); },
                {D::tikTok}, std::nullopt},
        Refusal{"PlatformNotOfThePost", {}, {D::snapchat},
                QStringLiteral("Choose one or more of this post's destinations before preparing publishers.")},
        Refusal{"RepeatedPlatform", {}, {D::tikTok, D::tikTok},
                QStringLiteral("Choose one or more of this post's destinations before preparing publishers.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentPublishingTest, AChangedPostKeepsItsPackageAndOpensNothing)
{
    ContentPostDetailState& detail = open({D::tikTok});
    run({D::tikTok});
    // Shows that the edit below lands while the run is under way, after the request was accepted
    // but before the pages would be opened.
    ASSERT_TRUE(detail.preparing());
    ContentPost edited = *content->post(detail.post().id);
    edited.title = QStringLiteral("Teaser v2");
    content->savePost(edited);
    ASSERT_TRUE(waitUntil([&] { return !detail.preparing(); }));
    EXPECT_EQ(detail.feedback(), P::postChanged());
    // The package is written all the same and stays on disk; only the copying and opening are
    // given up.
    EXPECT_TRUE(packaged().contains(QStringLiteral("Caption.txt")));
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_FALSE(pasteboard->data(QStringLiteral("text/plain")));
}

TEST_F(ContentPublishingTest, APackageThatCannotBeWrittenSaysWhyAndCopiesNothing)
{
    ContentPostDetailState& detail = open({D::tikTok});
    // Downloads is a file: no folder can be made below it.
    writeBytes(seams.downloads, "not a folder");
    run({D::tikTok});
    ASSERT_TRUE(waitUntil([&] { return !detail.preparing(); }));
    // Stops the test here if there is no feedback, because the next line dereferences it.
    ASSERT_TRUE(detail.feedback());
    EXPECT_FALSE(detail.feedback()->isEmpty());
    EXPECT_FALSE(pasteboard->data(QStringLiteral("text/plain")));
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_TRUE(detail.opening().isEmpty());
}

TEST_F(ContentPublishingTest, RefusalsOfTheHandOverLeaveThePasteboardAndPagesAlone)
{
    ContentPostDetailState& detail = open({D::tikTok, D::youtube});
    // Gives the state the stored post, so the two agree and the refusal below comes from the
    // platform list.
    detail.setPost(*content->post(detail.post().id));

    // The re-check comes before the pasteboard is touched.
    pasteboard->replaceContents(QStringLiteral("text/plain"), "kept");
    // Calls the second stage directly, without a package. Snapchat is not one of the post's
    // destinations, and that refuses the whole list, TikTok included.
    P::openPublishers(state, {D::tikTok, D::snapchat}, {}, seams);
    EXPECT_EQ(detail.feedback(),
              QStringLiteral("Choose one or more of this post's destinations before preparing publishers."));
    EXPECT_EQ(caption(), QStringLiteral("kept"));

    // Swapped in the seams only. The copy is verified before anything visible happens, so a
    // refused caption means no page, no revealed files and no statuses.
    seams.pasteboard = std::make_shared<RefusingPasteboard>();
    run({D::tikTok, D::youtube});
    ASSERT_TRUE(waitUntil([&] { return !detail.preparing(); }));
    EXPECT_EQ(detail.feedback(), P::captionRefused());
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_TRUE(desktop->revealed().isEmpty());
    EXPECT_TRUE(detail.statuses().isEmpty());
}

struct OfferCase {
    const char* name;
    QUrl address;
    FakeDesktopServices::Answering answering;
    std::optional<QString> failure; // the desktop's sentence
    QString feedback;
    // Whether the desktop should receive the request at all; false when the address is turned down
    // beforehand.
    bool asked;
};

class OfferAnswers : public ContentPublishingTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferAnswers, TheFirstAnswerWins)
{
    const OfferCase& c = GetParam();
    ContentPostDetailState& detail = open({D::tikTok});
    seams.timeout = std::chrono::milliseconds(30);
    desktop->setAnswering(c.answering);
    if (c.failure)
        desktop->failOpening(c.address, *c.failure);
    P::openOffer(state, c.address, seams);
    // The ID is set as soon as the call returns, even for an immediate answer or a refused
    // address, so the outcome is delivered later in each row.
    ASSERT_TRUE(detail.offerOpeningID());
    // Pending: a second request is not made.
    P::openOffer(state, c.address, seams);
    EXPECT_EQ(desktop->opened().size(), c.asked ? 1 : 0);
    ASSERT_TRUE(waitUntil([&] { return !detail.offerOpeningID(); }));
    EXPECT_EQ(detail.feedback(), c.feedback);

    // Whatever comes later, the answer stands.
    detail.setFeedback(std::nullopt);
    desktop->answerHeld();
    // The condition never holds, so this waits its full time, well beyond the 30 ms time-out.
    waitUntil([] { return false; }, 0.1); // past the time-out
    EXPECT_EQ(detail.feedback(), std::nullopt);
    EXPECT_EQ(detail.offerOpeningID(), std::nullopt);
}

const QUrl offerPage(QStringLiteral("https://vellumtide.com/pass"));

// Late and Never both end in the time-out; they differ in whether answerHeld() then has an answer
// to release. The plain http row fails without reaching the desktop, yet reports through the same
// feedback line.
INSTANTIATE_TEST_SUITE_P(
    ContentPublishing, OfferAnswers,
    ::testing::Values(
        OfferCase{"Opened", offerPage, FakeDesktopServices::Answering::now, std::nullopt, P::offerOpened(), true},
        OfferCase{"Refused", offerPage, FakeDesktopServices::Answering::now, QStringLiteral("No browser is set up."),
                  QStringLiteral("Could not open the offer page: No browser is set up."), true},
        OfferCase{"Late", offerPage, FakeDesktopServices::Answering::later, std::nullopt, P::offerTimedOut(), true},
        OfferCase{"Never", offerPage, FakeDesktopServices::Answering::never, std::nullopt, P::offerTimedOut(), true},
        OfferCase{"NotHttps", QUrl(QStringLiteral("http://vellumtide.com/pass")), FakeDesktopServices::Answering::now,
                  std::nullopt, QStringLiteral("Could not open the offer page: Only secure web addresses are opened."),
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
