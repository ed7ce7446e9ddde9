/*
 * Walks the sheet that starts a post, from what to post, through how to start, to the list of
 * projects, by clicking its rows as a user would. The fixture opens the sheet over a shown window
 * and records its callbacks: drafts reported ready, the editor being left, and creations started
 * or opened. File dialogs answer from a queue that a test fills before the click. Leaving the
 * editor happens during the click, while starting or opening a creation follows later from the
 * event loop, so tests that trigger one wait for it before they end.
 */
#include "planner/ui/ContentChoiceRow.h"
#include "planner/ui/ContentPostStart.h"

#include "planner/ContentError.h"

#include "import/MediaContentType.h"

#include "library/CreationLibraryFixture.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

// The stores, the clock, the campaign and the path helpers come from the library fixture; this
// class adds the window, the fake dialogs and the records.
class ContentPostStartView : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        // The base goes first because the tests build sheets on the stores it provides. The window
        // must be on screen before a sheet opens as modal to it.
        CreationLibraryTest::SetUp();
        window.resize(800, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A draft that no store has seen yet: saving it is the sheet's job, so a test can tell from
    // the content store whether that happened.
    ContentPost freshDraft() const
    {
        ContentPost draft{.campaignID = campaign.id};
        draft.plannedDay = QStringLiteral("2025-03-20");
        draft.kind = ContentKind::video;
        return draft;
    }

    // A null store means the fixture's own; tests pass another one to see the sheet over a store
    // that cannot be used. The media flag opens the sheet for a post whose details must be kept.
    std::unique_ptr<ContentPostStart> open(const ContentPost& draft, bool media, CreationStore* creations = nullptr,
                                           ContentStore* plans = nullptr)
    {
        CreationActions actions{
            .startCreation = [this](CreationKind kind, const std::optional<QUuid>& postID) { started.append({kind, postID}); },
            .openCreation = [this](const QUuid& id) { opened.append(id); },
        };
        ContentPostStartState::Setup setup{
            .draft = draft,
            .preservePostDetails = media,
            .ready =
                [this](const ContentPost& post) {
                    // Recorded before the refusal is thrown, so a refused draft still counts in
                    // the list.
                    readied.append(post);
                    if (refusal)
                        throw ContentError(*refusal);
                },
            .leaveEditor = [this] { ++left; },
            .actions = actions,
            .fileDialogs = dialogs,
        };
        // The sheet has a parent window and a unique_ptr at once. That works because the pointer
        // is a local of the test: it deletes the sheet first, which takes it off the window's list
        // of children before the window is destroyed.
        auto sheet = std::make_unique<ContentPostStart>(plans ? *plans : *content, creations ? *creations : *store,
                                                        std::move(setup), &window);
        sheet->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    static QStringList rowTitles(const ContentPostStart& sheet)
    {
        QStringList titles;
        for (const ContentChoiceRow* row : sheet.choiceRows())
            titles.append(row->title());
        return titles;
    }

    // Finds the row by its title and lets the event loop run once after the click, so the next
    // step is in place when this returns. An unknown title is recorded as a failure without
    // stopping the test.
    static void click(ContentPostStart& sheet, const QString& title)
    {
        for (ContentChoiceRow* row : sheet.choiceRows()) {
            if (row->title() == title) {
                QTest::mouseClick(row, Qt::LeftButton);
                QCoreApplication::processEvents();
                // Leaves at once, since the click may have moved the sheet to another step and
                // replaced the rows this loop walks over.
                return;
            }
        }
        ADD_FAILURE() << "no row " << title.toStdString();
    }

    // No format is passed to save(), so the suffix decides: "Third.jpg" becomes a JPEG and
    // "Second.png" a PNG.
    QUrl picture(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(168, 85, 247));
        QDir().mkpath(path(QStringLiteral("Media")));
        EXPECT_TRUE(image.save(path(QStringLiteral("Media/") + name)));
        return QUrl::fromLocalFile(path(QStringLiteral("Media/") + name));
    }

    QUrl movie(const QString& name)
    {
        QDir().mkpath(path(QStringLiteral("Media")));
        MediaFixtures::writeMovie(path(QStringLiteral("Media/") + name), {}, 3);
        return QUrl::fromLocalFile(path(QStringLiteral("Media/") + name));
    }

    QWidget window;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    QList<std::pair<CreationKind, std::optional<QUuid>>> started;
    QList<QUuid> opened;
    QList<ContentPost> readied;
    // While set, the ready callback throws an error with this text.
    std::optional<QString> refusal;
    int left = 0;
};

TEST_F(ContentPostStartView, WalksWhatHowAndProjectsAndBackAndOnlyItsButtonsCloseIt)
{
    CreationProject archived(QStringLiteral("Old art"), CreationKind::graphic, clock);
    // An archived graphic project sits in the store, so the empty project list further down shows
    // that archived ones are left out.
    archived.archived = true;
    store->save(archived);
    auto sheet = open(freshDraft(), false);
    ContentPostStartState& state = sheet->state();
    EXPECT_EQ(sheet->width(), 560);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("What are you posting?"));
    EXPECT_TRUE(sheet->backButton()->isHidden());
    EXPECT_EQ(rowTitles(*sheet), (QStringList{"Video", "Graphic / Photo"}));
    saveScreen(*sheet, QStringLiteral("what"));

    click(*sheet, QStringLiteral("Video"));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("How would you like to start?"));
    EXPECT_EQ(rowTitles(*sheet),
              (QStringList{"Add a video to post", "Continue editing a project", "Create a new video project"}));
    EXPECT_EQ(state.draft().kind, ContentKind::video);
    // The kind picks the platforms of a fresh draft: video goes to every platform, while graphics,
    // below, go to Instagram and Facebook.
    EXPECT_EQ(state.draft().destinations, allCases<D>());
    saveScreen(*sheet, QStringLiteral("how"));

    // Going back and choosing the other kind must replace the kind and the platforms of the first
    // choice, not add to them.
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    click(*sheet, QStringLiteral("Graphic / Photo"));
    EXPECT_EQ(state.draft().kind, ContentKind::images);
    EXPECT_EQ(state.draft().destinations, (QList<D>{D::instagram, D::facebook}));
    EXPECT_EQ(rowTitles(*sheet),
              (QStringList{"Add a photo or graphic", "Continue editing a project", "Create a new graphic"}));

    click(*sheet, QStringLiteral("Continue editing a project"));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Continue a project"));
    // The empty list and the label that explains it belong together; the label names the chosen
    // kind.
    EXPECT_TRUE(rowTitles(*sheet).isEmpty());
    EXPECT_TRUE(sheet->noProjectsLabel()->isVisible());
    EXPECT_EQ(sheet->noProjectsLabel()->text(), QStringLiteral("No saved graphic projects yet. Go back to create one."));
    saveScreen(*sheet, QStringLiteral("projects"));

    // Back undoes one step at a time: from the projects to how, and from there to what.
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    EXPECT_EQ(state.step(), ContentPostStartState::Step::how);
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    EXPECT_EQ(state.step(), ContentPostStartState::Step::what);

    // Both the Escape key and a plain close() are refused; the sheet goes away through its Cancel
    // button.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    sheet->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    // Cancelling leaves no trace: no draft is reported, the editor is not left, and the post was
    // not saved along the way.
    EXPECT_TRUE(readied.isEmpty());
    EXPECT_EQ(left, 0);
    EXPECT_EQ(content->post(state.draft().id), std::nullopt);
}

TEST_F(ContentPostStartView, MediaModeStartsAtHowAndNeverChangesThePlatforms)
{
    ContentPost post = freshDraft();
    post.title = QStringLiteral("Teaser");
    post.destinations = {D::youtube};
    // Saved and read back, so the sheet starts from the stored post with its title and its single
    // platform.
    content->savePost(post);
    auto sheet = open(*content->post(post.id), true);
    EXPECT_EQ(sheet->state().step(), ContentPostStartState::Step::how);
    EXPECT_EQ(rowTitles(*sheet).first(), QStringLiteral("Add a video to post"));
    // Back still leads to the choice of kind here, although the sheet opened one step later. The
    // new kind is taken over, but YouTube stays instead of giving way to the platforms a fresh
    // graphic would get.
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    click(*sheet, QStringLiteral("Graphic / Photo"));
    EXPECT_EQ(sheet->state().draft().kind, ContentKind::images);
    EXPECT_EQ(sheet->state().draft().destinations, QList<D>{D::youtube});
}

TEST_F(ContentPostStartView, AttachingPicksFilesThroughThePanelAndReportsTheDraft)
{
    auto sheet = open(freshDraft(), false);
    click(*sheet, QStringLiteral("Graphic / Photo"));
    // The answer has to be queued before the click that asks for it. A cancelled dialog reports
    // nothing and leaves the sheet on the same step.
    dialogs->enqueueCancel();
    click(*sheet, QStringLiteral("Add a photo or graphic"));
    EXPECT_TRUE(readied.isEmpty());

    dialogs->enqueue({picture(QStringLiteral("First.cover.png")), picture(QStringLiteral("Second.png")),
                      picture(QStringLiteral("Third.jpg"))});
    click(*sheet, QStringLiteral("Add a photo or graphic"));
    // The cancelled dialog counts as well, so this is the second request.
    ASSERT_EQ(dialogs->asked().size(), 2);
    const FileDialogRequest& request = dialogs->asked().last().request;
    EXPECT_EQ(request.title, QStringLiteral("Choose a graphic or photo"));
    EXPECT_TRUE(request.multipleSelection);
    EXPECT_EQ(request.nameFilters, MediaContentTypes::nameFilters({MediaContentType::image}));
    ASSERT_EQ(readied.size(), 1);
    // An untitled draft is named after the first file with its last suffix removed:
    // "First.cover.png" gives "First.cover", keeping the inner dot.
    EXPECT_EQ(readied.first().title, QStringLiteral("First.cover"));
    EXPECT_EQ(readied.first().attachments.size(), 3);
    EXPECT_EQ(readied.first().attachments.last().name, QStringLiteral("Third.jpg"));

    // A refusal of the opener shows in the sheet, which keeps the media and stays open.
    refusal = QStringLiteral("The media library is read-only.");
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    click(*sheet, QStringLiteral("Video"));
    dialogs->enqueue({movie(QStringLiteral("Clip.mov"))});
    click(*sheet, QStringLiteral("Add a video to post"));
    // A post takes several pictures but one video, so the panel allows a single file here.
    EXPECT_FALSE(dialogs->asked().last().request.multipleSelection);
    EXPECT_EQ(dialogs->asked().last().request.title, QStringLiteral("Choose a finished video"));
    EXPECT_EQ(dialogs->asked().last().request.nameFilters, MediaContentTypes::nameFilters({MediaContentType::movie}));
    ASSERT_EQ(readied.size(), 2);
    // The title given by the earlier pictures stays, as the draft is no longer untitled, while the
    // three pictures themselves are replaced by the movie.
    EXPECT_EQ(readied.last().title, QStringLiteral("First.cover"));
    EXPECT_EQ(readied.last().attachments.first().name, QStringLiteral("Clip.mov"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->errorLabel()->isVisible());
    EXPECT_EQ(sheet->errorLabel()->text(), QStringLiteral("The media library is read-only."));
    EXPECT_EQ(sheet->state().draft().attachments.first().name, QStringLiteral("Clip.mov"));
    saveScreen(*sheet, QStringLiteral("refused"));

    // A file that cannot be attached leaves the draft as it was.
    writeBytes(path(QStringLiteral("Media/Empty.mp4")), {});
    // The refusal is still set, yet the message below is about the file: the check of the file
    // comes before the ready callback, so the count of reported drafts stays at two and the clip
    // is kept.
    dialogs->enqueue({QUrl::fromLocalFile(path(QStringLiteral("Media/Empty.mp4")))});
    click(*sheet, QStringLiteral("Add a video to post"));
    EXPECT_EQ(sheet->errorLabel()->text(),
              QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer."));
    EXPECT_EQ(readied.size(), 2);
    EXPECT_EQ(sheet->state().draft().attachments.first().name, QStringLiteral("Clip.mov"));
}

TEST_F(ContentPostStartView, CreatingSavesTheDraftClosesAndStartsTheCreationLater)
{
    auto sheet = open(freshDraft(), false);
    const QUuid postID = sheet->state().draft().id;
    click(*sheet, QStringLiteral("Graphic / Photo"));
    click(*sheet, QStringLiteral("Create a new graphic"));
    // By the time the click returns, the post is saved, the sheet closed and the editor left once.
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(left, 1);
    ASSERT_TRUE(content->post(postID));
    // An untitled draft gets a title from the kind of creation.
    EXPECT_EQ(content->post(postID)->title, QStringLiteral("New graphic post"));
    EXPECT_EQ(content->post(postID)->destinations, (QList<D>{D::instagram, D::facebook}));
    // The creation must not start inside the click: the list is still empty here and fills during
    // the wait below. What starts carries the id of the saved post, so the two can be linked.
    EXPECT_TRUE(started.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started, (QList<std::pair<CreationKind, std::optional<QUuid>>>{{CreationKind::graphic, postID}}));

    // A titled post keeps its title.
    ContentPost titled = freshDraft();
    titled.title = QStringLiteral("Teaser");
    auto second = open(titled, false);
    click(*second, QStringLiteral("Video"));
    click(*second, QStringLiteral("Create a new video project"));
    EXPECT_EQ(content->post(titled.id)->title, QStringLiteral("Teaser"));
    // The hand-over runs after the sheet is gone; it must end before the fixture does.
    ASSERT_TRUE(waitUntil([&] { return started.size() == 2; }));
}

TEST_F(ContentPostStartView, ContinuingAProjectLinksThePostOnceAndOpensTheProjectLater)
{
    CreationProject older(QStringLiteral("Older cut"), CreationKind::video, clock);
    older = store->save(older);
    // One day between the two saves gives them different dates, which the order of the list
    // depends on.
    clock.advance(86400);
    CreationProject youtube(QStringLiteral("Long form"), CreationKind::video, clock);
    // One platform instead of all, to show that the post takes its platforms from the project
    // picked and not from the kind.
    youtube.video.destinations = {VideoDestination::youtube};
    youtube = store->save(youtube);

    auto sheet = open(freshDraft(), false);
    const QUuid postID = sheet->state().draft().id;
    click(*sheet, QStringLiteral("Video"));
    click(*sheet, QStringLiteral("Continue editing a project"));
    // The project saved last comes first.
    EXPECT_EQ(rowTitles(*sheet), (QStringList{"Long form", "Older cut"}));
    EXPECT_EQ(sheet->choiceRows().first()->detail(), ContentPostStartState::projectDetail(youtube.updated));
    EXPECT_FALSE(sheet->noProjectsLabel()->isVisible());
    saveScreen(*sheet);
    click(*sheet, QStringLiteral("Long form"));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(left, 1);
    // The untitled post takes the project's title as well as its platforms, and the project in
    // turn records the post's id.
    EXPECT_EQ(content->post(postID)->title, QStringLiteral("Long form"));
    EXPECT_EQ(content->post(postID)->destinations, QList<D>{D::youtube});
    EXPECT_EQ(store->project(youtube.id)->linkedPostIDs, QList<QUuid>{postID});
    // Opening the project is handed over in the same late way as starting one, after the sheet has
    // closed.
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUuid>{youtube.id});

    // A project already linked to the post is not saved again; media mode keeps the platforms.
    const std::optional<QUuid> revision = store->project(youtube.id)->revision;
    // The sheet now starts from the post stored by the first round, which the project already
    // lists as linked.
    auto again = open(*content->post(postID), true);
    click(*again, QStringLiteral("Continue editing a project"));
    click(*again, QStringLiteral("Long form"));
    EXPECT_FALSE(again->isVisible());
    // A save would give the project a new revision, so an equal one proves that nothing was
    // written.
    EXPECT_EQ(store->project(youtube.id)->revision, revision);
    EXPECT_EQ(content->post(postID)->destinations, QList<D>{D::youtube});
    // The hand-over runs after the sheet is gone; it must end before the fixture does.
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.last(), youtube.id);
}

TEST_F(ContentPostStartView, TheProjectListTakesItsRowsHeightUpToItsLimit)
{
    // The store keeps its projects between the rounds: one in the first, then twelve more, which
    // makes the 13 rows expected in the second.
    for (const int count : {1, 12}) {
        for (int index = 0; index < count; ++index) {
            CreationProject project(QStringLiteral("Cut %1 of %2").arg(index + 1).arg(count), CreationKind::video, clock);
            store->save(project);
        }
        auto sheet = open(freshDraft(), false);
        click(*sheet, QStringLiteral("Video"));
        click(*sheet, QStringLiteral("Continue editing a project"));
        // The list must have its final size before heights and scroll range are measured.
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->choiceRows().size(), count == 1 ? 1 : 13);
        QScrollArea* list = sheet->projectScroll();
        const QStringList faults = layoutFaults(*sheet);
        EXPECT_EQ(faults, QStringList()) << faults.join(QLatin1Char('\n')).toStdString();
        if (count == 1) {
            EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << "one project needs no scroll bar";
            EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "the list shows its row whole";
            // With one project the list is as tall as its content, with neither a gap below the
            // row nor a part cut off.
            EXPECT_EQ(list->height(), list->widget()->height());
        } else {
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
            // Thirteen rows need more than the limit, so the height stops there and the rest is
            // reached by scrolling.
            EXPECT_EQ(list->height(), ContentPostStart::projectListMaximumHeight);
            EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
        }
        saveScreen(*sheet, QString::number(count));
        // Closes the sheet through its button before the next round opens another one on the same
        // window.
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    }
}

TEST_F(ContentPostStartView, ReadOnlyStoresDisableEveryChoice)
{
    // Here the creation library is the one that cannot be written, while the plan is in order; the
    // second half turns this round. Either store alone is enough to disable the rows.
    auto broken = brokenLibrary(QStringLiteral("Broken"));
    auto sheet = open(freshDraft(), false, broken.get());
    ASSERT_FALSE(sheet->choiceRows().isEmpty());
    for (const ContentChoiceRow* row : sheet->choiceRows())
        EXPECT_FALSE(row->isEnabled());
    saveScreen(*sheet);

    breakPlanFile();
    // Built after the file was damaged, so this store meets the damage when it reads the plan. It
    // is declared before the sheet and therefore outlives it.
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    auto other = open(freshDraft(), true, store.get(), &unreadable);
    for (const ContentChoiceRow* row : other->choiceRows())
        EXPECT_FALSE(row->isEnabled());
}

// Needs no stores: locale and time zone are passed in, so the result does not depend on the
// settings of the machine. The same day reads "Mar 14, 2025" in American English and "14.03.2025"
// in German.
TEST(ContentPostStartDates, ProjectDatesUseTheAbbreviatedStyleOfTheLocale)
{
    const QDateTime updated(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc());
    EXPECT_EQ(ContentPostStartState::projectDetail(updated, QStringLiteral("en_US"), QTimeZone::utc()),
              QStringLiteral("Continue editing \u00b7 Mar 14, 2025"));
    EXPECT_EQ(ContentPostStartState::projectDetail(updated, QStringLiteral("de_DE"), QTimeZone::utc()),
              QStringLiteral("Continue editing \u00b7 14.03.2025"));
}

// Media chosen in the post editor: the stored post's media stay in the library before the draft
// is saved, and a refusal there saves nothing.
TEST_F(ContentPostStartView, SavingAnEditorDraftWithNewMediaKeepsTheStoredMediaFirst)
{
    const ContentAttachment stored = ContentAttachment::make(picture(QStringLiteral("Stored.png")));
    ContentPost post = draft(ContentKind::images, {stored});
    ContentPost edited = post;
    // Changes the copy in memory; the store still holds the post with its first picture.
    edited.replacePostMedia({ContentAttachment::make(picture(QStringLiteral("Chosen.png")))});

    auto broken = brokenLibrary(QStringLiteral("Broken"));
    // The state works without a sheet here, and its callbacks are left unset.
    ContentPostStartState refusing(*content, *broken, {.draft = edited, .preservePostDetails = true});
    refusing.create(CreationKind::graphic);
    EXPECT_EQ(refusing.error(), QStringLiteral("The media library is read-only."));
    // Comparing the whole post shows that the refusal came before any part of the edited draft was
    // written.
    EXPECT_EQ(*content->post(post.id), post);

    ContentPostStartState state(*content, *store, {.draft = edited, .preservePostDetails = true});
    bool dismissed = false;
    // Without a sheet to close, the signal is what tells that the creation went through; the error
    // text explains a failure.
    QObject::connect(&state, &ContentPostStartState::dismissRequested, [&] { dismissed = true; });
    state.create(CreationKind::graphic);
    EXPECT_TRUE(dismissed) << state.error().value_or(QString()).toStdString();
    ASSERT_EQ(store->savedExports().size(), 1);
    // The picture kept in the library is the one being replaced, not the newly chosen one, which
    // lives on in the post.
    EXPECT_EQ(store->savedExports().first().file.id, stored.id);
    EXPECT_EQ(content->post(post.id)->attachments, edited.attachments);

    // Unchanged media keep nothing more.
    ContentPostStartState unchanged(*content, *store, {.draft = *content->post(post.id), .preservePostDetails = true});
    // The draft equals the stored post, so no media would be lost and the library still holds the
    // one entry from before.
    unchanged.create(CreationKind::graphic);
    EXPECT_EQ(store->savedExports().size(), 1);
}

} // namespace
