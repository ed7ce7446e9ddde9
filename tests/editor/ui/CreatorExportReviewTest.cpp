#include "editor/ui/CreatorExportReview.h"

#include "settings/ui/CreatorOutputSettings.h"
#include "editor/ui/VideoExportReviewThumbnail.h"
#include "support/AccessibilityAudit.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

using D = VideoDestination;
using Decisions = QMap<QString, VideoExportDecision>;

// A decision check the test controls: it counts its calls, can hold each call until released, and
// answers with the decisions or the failure set at the time of the call.
struct FakeCheck {
    // Atomic because pool threads use these two while the test thread reads or sets them.
    std::atomic_int calls = 0;
    std::atomic_bool holding = false;
    QSemaphore gate;
    // The answers are plain members, so a test changes them only before a check starts or after it
    // has ended.
    Decisions answer;
    QString failure;
    // When set, answers by the design checked instead of `answer`.
    std::function<Decisions(const VideoDesign&)> answerFor;

    CreatorExportReviewState::DecisionCheck function()
    {
        // The function keeps a pointer to this object, so the object has to outlive every check
        // that was started with it.
        return [this](const VideoDesign& design, const QString&) {
            ++calls;
            // Answer and failure are copied before the wait at the gate; what a test sets while
            // the call is held applies to later calls only.
            const Decisions decided = answerFor ? answerFor(design) : answer;
            const QString failed = failure;
            // Read once per call: setting `holding` to false does not free a call that already
            // waits, which needs a permit from the gate as well.
            if (holding)
                gate.acquire();
            // A thrown error is how a check fails; its text becomes the state's checkError.
            if (!failed.isEmpty())
                throw UserFacingError(failed);
            return decided;
        };
    }
};

// Visibility is judged relative to the view, so labels hidden inside it are left out whether or
// not the window itself is on screen.
QStringList texts(const QWidget& view, const QString& contains)
{
    QStringList found;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && label->text().contains(contains))
            found.append(label->text());
    }
    return found;
}

class CreatorExportReviewTest : public ::testing::Test {
protected:
    CreatorExportReviewTest()
    {
        // A real picture on disk serves as the clip's source, so the rows have something to load
        // as a thumbnail.
        picture = folder.filePath("source.png");
        QImage still(64, 36, QImage::Format_RGB32);
        still.fill(QColor(40, 120, 200));
        still.save(picture);
        project.clips.append(clipOf(picture, 30));
    }

    // A superseded check can still run on the pool and reads `check`: let every one end first.
    ~CreatorExportReviewTest() override
    {
        // The order matters. Clearing `holding` first stops later calls from waiting, the permits
        // then free those already at the gate, and only after that can waiting for the pool end.
        // This body runs before the members are destroyed, so `check` is still alive for the last
        // call.
        check.holding = false;
        check.gate.release(64);
        QThreadPool::globalInstance()->waitForDone();
    }

    static VideoClip clipOf(const QString& path, double seconds)
    {
        VideoClip clip;
        clip.id = QUuid::createUuid();
        clip.source = VideoMediaReference(QUrl::fromLocalFile(path));
        clip.sourceDuration = seconds;
        // The clip uses its source to the end: out point and source duration are equal.
        clip.outPoint = seconds;
        return clip;
    }

    // The default title contains markup so that the tests notice if it is altered on its way to a
    // button. The linked action is handed over in every case, so its button depends on the title
    // alone.
    std::unique_ptr<CreatorExportReview> open(std::optional<QString> title = QStringLiteral("Spring <b>single</b>"),
                                              bool allActions = true)
    {
        // The returned action outlives this call, so it refers to the list passed in, a fixture
        // member, and keeps its own copy of the name.
        const auto record = [](QList<std::pair<QString, VideoDesign>>& into, const QString& name) {
            return [&into, name](const VideoDesign& design) { into.append({name, design}); };
        };
        auto review = std::make_unique<CreatorExportReview>(
            project, folder.path(), bindTo(saveNewVersion), [this] { ++cancelled; },
            allActions ? record(received, "post") : CreatorExportReview::DesignAction{},
            record(received, "linked"),
            allActions ? record(received, "planned") : CreatorExportReview::DesignAction{}, title,
            record(received, "file"), nullptr, check.function());
        review->show();
        return review;
    }

    static bool waitForCheck(CreatorExportReview& review)
    {
        // qWaitFor keeps processing events while it waits, and returns false if the check is still
        // running at the timeout.
        return QTest::qWaitFor([&] { return !review.state().checking(); });
    }

    QList<QPushButton*> exportButtons(const CreatorExportReview& review) const
    {
        // The order is relied upon: pressing the buttons in this sequence must give linked,
        // planned, post, file in `received`. An entry is null when the sheet has no such button.
        return {review.linkedButton(), review.plannedButton(), review.createPostButton(), review.exportButton()};
    }

    QTemporaryDir folder;
    QString picture;
    VideoDesign project;
    // The sheet is bound to this flag and writes the user's choice into it.
    bool saveNewVersion = false;
    int cancelled = 0;
    QList<std::pair<QString, VideoDesign>> received;
    FakeCheck check;
};

TEST_F(CreatorExportReviewTest, ChecksBeforeAnyExportAndCancelsAtOnce)
{
    // Set before opening, because the first check starts together with the sheet.
    check.holding = true;
    auto review = open();
    EXPECT_EQ(review->size(), QSize(640, 680));
    EXPECT_EQ(review->windowModality(), Qt::WindowModal);
    const QStringList statuses = texts(*review, QStringLiteral("Checking…"));
    EXPECT_EQ(statuses.size(), project.profiles().size());
    for (QPushButton* button : exportButtons(*review)) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        // Clicks the disabled button anyway, to prove that no action gets through.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(received.isEmpty());
    saveScreen(*review);

    ASSERT_TRUE(review->cancelButton()->isEnabled());
    QTest::mouseClick(review->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(review->isVisible());
    // Lets the held check finish after the cancel and gives its result time to arrive. The state
    // still reads as checking, so the late result was dropped.
    check.gate.release();
    QTest::qWait(50);
    EXPECT_TRUE(review->state().checking()) << "a cancelled check changes nothing";
}

TEST_F(CreatorExportReviewTest, ShowsEveryOutputAndPassesTheDraftToEachAction)
{
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    const QList<VideoOutputProfile> profiles = project.profiles();
    const auto rows = review->state().rows();
    ASSERT_EQ(rows.size(), profiles.size());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        // No export has been recorded, so each output counts as new and shows the clip's source.
        EXPECT_EQ(rows[index].status, QStringLiteral("New"));
        EXPECT_EQ(rows[index].thumbnailCaption, QStringLiteral("Source"));
        EXPECT_EQ(rows[index].thumbnail, QUrl::fromLocalFile(picture));
    }
    // The comparison with a one-element list also proves that the summary appears just once. The
    // count takes the singular for 1, as in "1 file".
    EXPECT_EQ(texts(*review, QStringLiteral("Matching edits")),
              QStringList(QStringLiteral("%1 %2 · Matching edits and settings share an export. File sizes are estimates.")
                              .arg(profiles.size())
                              .arg(profiles.size() == 1 ? "file" : "files")));
    EXPECT_EQ(review->updateChoice()->text(), QStringLiteral("Update this post’s videos"));
    EXPECT_EQ(review->linkedButton()->text(), QStringLiteral("Update this post’s videos · Spring <b>single</b>"));
    EXPECT_FALSE(texts(*review, QStringLiteral("Reuse unchanged videos.")).isEmpty());

    const auto thumbnails = review->findChildren<VideoExportReviewThumbnail*>();
    ASSERT_FALSE(thumbnails.isEmpty());
    // Thumbnails load in the background, so each one is waited for.
    for (const auto* thumbnail : thumbnails)
        EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->image().has_value(); }));
    saveScreenInEachAppearance([this] {
        auto view = open();
        (void)waitForCheck(*view);
        for (const auto* thumbnail : view->findChildren<VideoExportReviewThumbnail*>())
            (void)QTest::qWaitFor([&] { return thumbnail->image().has_value(); });
        return view;
    });

    // The sheet stays open after an action, which allows all four buttons to be pressed in turn.
    for (QPushButton* button : exportButtons(*review)) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[0].first, QStringLiteral("linked"));
    EXPECT_EQ(received[1].first, QStringLiteral("planned"));
    EXPECT_EQ(received[2].first, QStringLiteral("post"));
    EXPECT_EQ(received[3].first, QStringLiteral("file"));
    // An untouched draft must reach each action equal to the project.
    for (const auto& [name, design] : received)
        EXPECT_EQ(design, project) << name.toStdString();
    EXPECT_EQ(cancelled, 0);
}

TEST_F(CreatorExportReviewTest, SavingANewVersionRelabelsWithoutACheck)
{
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    const int calls = check.calls;
    QTest::mouseClick(review->newVersionChoice(), Qt::LeftButton);
    EXPECT_TRUE(saveNewVersion);
    // The choice only changes how the decisions are worded, so the result at hand stays valid and
    // the exports stay enabled.
    EXPECT_EQ(check.calls, calls);
    EXPECT_FALSE(review->state().checking());
    for (const auto& row : review->state().rows())
        EXPECT_EQ(row.status, QStringLiteral("New version"));
    EXPECT_EQ(review->linkedButton()->text(), QStringLiteral("Save version to post · Spring <b>single</b>"));
    EXPECT_FALSE(texts(*review, QStringLiteral("Save a fresh set of files. Previous versions stay available.")).isEmpty());
    saveScreen(*review);

    QTest::mouseClick(review->updateChoice(), Qt::LeftButton);
    EXPECT_FALSE(saveNewVersion);
    // Going back restores the old status, which shows that the decisions were kept.
    EXPECT_EQ(review->state().rows().first().status, QStringLiteral("New"));
}

TEST_F(CreatorExportReviewTest, ASettingsChangeRechecksAndTravelsWithTheDraft)
{
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    QTest::mouseClick(review->changeSettingsToggle(), Qt::LeftButton);
    // There is one settings panel for each destination, not for each output.
    ASSERT_EQ(review->outputSettings().size(), project.destinations.size());
    CreatorOutputSettings* first = review->outputSettings().first();
    ASSERT_TRUE(first->isVisible());
    const int calls = check.calls;
    check.holding = true;
    QComboBox* rate = first->ratePicker();
    rate->setFocus();
    // Starts from 30 fps whatever the picker showed, so a single Down key reaches 60.
    rate->setCurrentIndex(rate->findText("30 fps"));
    QTest::keyClick(rate, Qt::Key_Down);
    ASSERT_EQ(rate->currentText(), QStringLiteral("60 fps"));
    EXPECT_TRUE(review->state().checking());
    EXPECT_FALSE(review->exportButton()->isEnabled());
    // One permit is enough for the one held check. `holding` is cleared first so that no further
    // call would wait.
    check.holding = false;
    check.gate.release();
    ASSERT_TRUE(waitForCheck(*review));
    // Leaves time for a surplus check to start, which the count below would then reveal.
    QTest::qWait(20);
    saveScreen(*review);
    EXPECT_EQ(check.calls, calls + 1);

    QTest::mouseClick(review->exportButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1);
    // The new rate belongs to the edited destination alone; the last one must keep the project's
    // settings.
    EXPECT_EQ(received[0].second.settings(project.destinations.first()).fps, 60);
    EXPECT_EQ(received[0].second.settings(project.destinations.last()), project.settings(project.destinations.last()));
    const auto rows = review->state().rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) {
        return row.summary.startsWith(QStringLiteral("Custom settings · About "));
    }));
}

TEST_F(CreatorExportReviewTest, AFailedCheckBlocksExportsUntilALaterOneSucceeds)
{
    check.failure = QStringLiteral("Missing media: <i>clip.mov</i>");
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    EXPECT_EQ(review->state().checkError(), check.failure);
    EXPECT_EQ(texts(*review, QStringLiteral("Missing media")), QStringList(check.failure));
    for (QPushButton* button : exportButtons(*review))
        EXPECT_FALSE(button->isEnabled());
    // Without decisions the rows fall back to "New" instead of staying on "Checking…".
    for (const auto& row : review->state().rows())
        EXPECT_EQ(row.status, QStringLiteral("New"));
    saveScreen(*review);

    // Clearing the failure does not start a check; the changed draft set below does, and its
    // success unlocks the exports.
    check.failure.clear();
    VideoDesign changed = review->state().draft();
    changed.overrides.insert(rawValue(D::tikTok), VideoProfileSettings{VideoAspect::portrait, 720, 30, VideoQuality::high});
    review->state().draftBinding().set(changed);
    ASSERT_TRUE(waitForCheck(*review));
    EXPECT_EQ(review->state().checkError(), std::nullopt);
    EXPECT_TRUE(texts(*review, QStringLiteral("Missing media")).isEmpty());
    for (QPushButton* button : exportButtons(*review))
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(CreatorExportReviewTest, ASupersededCheckIsDropped)
{
    VideoExportDecision stale;
    stale.fingerprint = QStringLiteral("stale");
    const Decisions first{{project.profiles().first().id(), stale}};
    // Only the original project gets the stale decision, so any entry in the final state would
    // have to come from the first check.
    check.answerFor = [this, first](const VideoDesign& design) { return design == project ? first : Decisions(); };
    check.holding = true;
    auto review = open();
    VideoDesign changed = project;
    changed.overrides.insert(rawValue(D::youtubeShorts), VideoProfileSettings{VideoAspect::portrait, 1080, 24, VideoQuality::high});
    // Starts a second check while the first is still held at the gate.
    review->state().setDraft(changed);
    // Frees both calls. They may finish in either order, so the outcome must not depend on which
    // one is last.
    check.gate.release(2);
    ASSERT_TRUE(waitForCheck(*review));
    // The newer check may have ended first; this gives the older one time to deliver its result
    // before the state is read.
    QTest::qWait(50);
    EXPECT_TRUE(review->state().decisions().isEmpty());
}

TEST_F(CreatorExportReviewTest, OnlyTheGivenActionsHaveButtons)
{
    auto withoutTitle = open(std::nullopt, true);
    // The linked action was passed in, but without a post title there is no button for it.
    EXPECT_EQ(withoutTitle->linkedButton(), nullptr);
    EXPECT_EQ(withoutTitle->updateChoice()->text(), QStringLiteral("Update existing videos"));
    EXPECT_NE(withoutTitle->plannedButton(), nullptr);
    EXPECT_EQ(withoutTitle->plannedButton()->text(), QStringLiteral("Export to planned post…"));
    // "&&" shows one ampersand on a button.
    EXPECT_EQ(withoutTitle->createPostButton()->text(), QStringLiteral("Export && Create Post"));

    auto fileOnly = open(std::nullopt, false);
    EXPECT_EQ(fileOnly->plannedButton(), nullptr);
    EXPECT_EQ(fileOnly->createPostButton(), nullptr);
    EXPECT_EQ(fileOnly->exportButton()->text(), QStringLiteral("Export file only"));
    ASSERT_TRUE(waitForCheck(*fileOnly));
    saveScreen(*fileOnly);
}

TEST_F(CreatorExportReviewTest, ReturnStartsNothingAndEscapeCancels)
{
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    // Qt makes push buttons in a QDialog auto-default unless told otherwise, and Return would then
    // press one. An export must not start that way.
    for (const QPushButton* button : review->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    }
    // Puts the focus on an export button, where a stray Return would be most likely to trigger it.
    review->exportButton()->setFocus();
    QTest::keyClick(review.get(), Qt::Key_Return);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(review->isVisible());
    QTest::keyClick(review.get(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(review->isVisible());
}

TEST_F(CreatorExportReviewTest, RowsTellRecommendedFromCustomSettings)
{
    VideoDesign design;
    design.destinations = {D::tikTok, D::youtube};
    design.clips.append(clipOf(picture, 30));
    // These values equal the recommended ones, so the row reads "Recommended" although an override
    // exists. The 2160 set for youtube differs and makes its row custom.
    design.overrides.insert(rawValue(D::tikTok), VideoProfileSettings{VideoAspect::portrait, 1080, 30, VideoQuality::high});
    design.overrides.insert(rawValue(D::youtube), VideoProfileSettings{VideoAspect::landscape, 2160, 30, VideoQuality::high});
    bool fresh = false;
    CreatorExportReviewState state(design, folder.path(), bindTo(fresh), check.function());
    const auto rows = state.rows();
    ASSERT_EQ(rows.size(), 2);
    const auto tikTok = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.destinations == "TikTok"; });
    const auto youtube = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.destinations == "YouTube"; });
    ASSERT_NE(tikTok, rows.end());
    ASSERT_NE(youtube, rows.end());
    EXPECT_EQ(tikTok->format, QStringLiteral("1080 × 1920 · 30 fps · MP4"));
    const VideoProfileSettings portrait = design.settings(D::tikTok);
    // The estimate is seconds times bits per second, divided by 8 for bytes and by 1e6 for MB,
    // then rounded. With a bitrate of 8,000,000, for example, 30 × 8,192,000 / 8 / 1e6 = 30.72
    // gives "31".
    EXPECT_EQ(tikTok->summary, QStringLiteral("Recommended · About %1 MB")
                                   .arg(QString::asprintf("%.0f", 30 * (portrait.bitrate() + 192000.0) / 8 / 1e6)));
    EXPECT_TRUE(youtube->summary.startsWith(QStringLiteral("Custom settings · About ")));
    EXPECT_EQ(youtube->format, QStringLiteral("3840 × 2160 · 30 fps · MP4"));
    // A row reads this way from the start, before any result has arrived.
    EXPECT_EQ(tikTok->status, QStringLiteral("Checking…"));

    design.clips.clear();
    CreatorExportReviewState noClip(design, folder.path(), bindTo(fresh), check.function());
    // With no clip there is no source to show, so the thumbnail is absent rather than an empty
    // URL.
    EXPECT_EQ(noClip.rows().first().thumbnail, std::nullopt);
    EXPECT_TRUE(noClip.summary().startsWith(QStringLiteral("2 files · ")));
    design.destinations = {D::tikTok};
    CreatorExportReviewState one(design, folder.path(), bindTo(fresh), check.function());
    EXPECT_TRUE(one.summary().startsWith(QStringLiteral("1 file · ")));
}

TEST_F(CreatorExportReviewTest, AReusableLastExportIsShownInPlaceOfTheSource)
{
    // A picture stands in for the exported video, so it can be shown as a thumbnail without
    // encoding anything.
    const QString exported = folder.filePath("Exports/last.png");
    QDir().mkpath(folder.filePath("Exports"));
    QImage frame(48, 48, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    ASSERT_TRUE(frame.save(exported, "PNG"));
    const VideoOutputProfile first = project.profiles().first();
    // Records the export with the fingerprint of the current design. The check finds the same
    // fingerprint and calls the output unchanged.
    VideoExportVersions::record(QUrl::fromLocalFile(exported), first,
                                VideoExportVersions::fingerprint(project, first), folder.path());

    // No check is passed in here, so the sheet uses its own and reads the record made above.
    auto review = std::make_unique<CreatorExportReview>(project, folder.path(), bindTo(saveNewVersion), [] {}, nullptr,
                                                        nullptr, nullptr, std::nullopt, [](const VideoDesign&) {});
    review->show();
    ASSERT_TRUE(waitForCheck(*review));
    ASSERT_EQ(review->state().checkError(), std::nullopt);
    const auto rows = review->state().rows();
    EXPECT_EQ(rows.first().status, QStringLiteral("Unchanged"));
    EXPECT_EQ(rows.first().thumbnailCaption, QStringLiteral("Last export"));
    EXPECT_EQ(rows.first().thumbnail, QUrl::fromLocalFile(exported));
    // Only the first output was recorded; any further ones still show the source.
    for (qsizetype index = 1; index < rows.size(); ++index)
        EXPECT_EQ(rows[index].thumbnailCaption, QStringLiteral("Source"));

    // A file changed since the export no longer stands for it.
    QFile::remove(exported);
    // The draft has not changed, so the check has to be started by hand to notice that the file is
    // gone.
    review->state().check();
    ASSERT_TRUE(waitForCheck(*review));
    EXPECT_EQ(review->state().rows().first().thumbnailCaption, QStringLiteral("Source"));
    // The record survives the file, so the output reads "Updating" and not "New".
    EXPECT_EQ(review->state().rows().first().status, QStringLiteral("Updating"));
}

TEST(VideoExportReviewThumbnailTest, ShowsTheFilmSymbolWithoutAStill)
{
    VideoExportReviewThumbnail none;
    EXPECT_EQ(none.size(), QSize(72, 64));
    EXPECT_FALSE(none.image());
    QTemporaryDir folder;
    const QString junk = folder.filePath("broken.mov");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name ends in .mov but the content cannot be decoded, which covers the failing load as
    // well as the absent URL above.
    file.write("not a movie");
    file.close();
    VideoExportReviewThumbnail broken(QUrl::fromLocalFile(junk));
    QTest::qWait(100);
    // Accepts either no image or a null one; the widget must merely not offer a usable picture.
    EXPECT_FALSE(broken.image() && !broken.image()->isNull());
    saveScreen(none);
}

} // namespace

// A screen reader hears the export behaviour as a choice of one, and every control by name; the
// keyboard reaches them all.
TEST_F(CreatorExportReviewTest, AScreenReaderHearsTheBehaviourAsOneChoiceAndTheKeyboardReachesAll)
{
    auto review = open();
    ASSERT_TRUE(waitForCheck(*review));
    review->activateWindow();
    // A widget in Qt has keyboard focus only while its window is active, so the window must be
    // active before the keyboard is tried.
    ASSERT_TRUE(QTest::qWaitForWindowActive(review.get()));
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(review.get());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->text(QAccessible::Name).isEmpty());
    QStringList choices;
    for (QPushButton* button : review->findChildren<QPushButton*>()) {
        // The property marks the buttons that form the choice between updating and saving a new
        // version. They are push buttons, so the radio role has to be reported separately for a
        // screen reader.
        if (button->property("sidebarRow").toBool()) {
            choices << button->text();
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::RadioButton)
                << button->text().toStdString();
        }
    }
    EXPECT_EQ(choices.size(), 2);
    // The audit is given the texts of the choice buttons, and its faults are joined into the
    // failure message so that each one can be read there.
    const QStringList faults = AccessibilityAudit::audit(*review, QStringLiteral("export sheet"), choices);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
