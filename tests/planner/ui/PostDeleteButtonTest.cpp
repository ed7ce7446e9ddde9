/*
 * Presses the delete button of a draft, answers the box it opens and checks what became of the
 * post, the saved exports and the trash. The button sits in a small window owned by the fixture
 * and works on the plan store, library and trash that the tests then inspect. The box does not
 * block the click that opens it, so a test fetches it from the button and presses a choice in
 * turn. A refused deletion comes back as an error on the button, with an alert of its own.
 */
#include "planner/ui/PostDeleteButton.h"

#include "library/CreationLibraryFixture.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

class PostDeleteButtonView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The window takes its button with it, and the deferred deletes run before the base class
        // tears down.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CreationLibraryTest::TearDown();
    }

    // The button of the post in a small window, shown.
    PostDeleteButton* show(const ContentPost& post, ContentStore& plans)
    {
        // Replaces the window of an earlier call and so destroys its button; a pointer from that
        // call must not be used again.
        window = std::make_unique<QWidget>();
        window->resize(120, 60);
        auto* button = new PostDeleteButton(plans, *store, post, trash, window.get());
        button->move(40, 20);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return button;
    }

    // Presses the button and answers the confirmation with the named button.
    void answer(PostDeleteButton* button, const QString& choice)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QMessageBox* box = button->confirmation();
        ASSERT_TRUE(box);
        QPushButton* chosen = buttonNamed(*box, choice);
        ASSERT_TRUE(chosen) << choice.toStdString();
        QTest::mouseClick(chosen, Qt::LeftButton);
    }

    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(PostDeleteButtonView, TheButtonIsOffForPublishedPostsAndReadOnlyPlans)
{
    const ContentPost post = draft();
    PostDeleteButton* button = show(post, *content);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->autoRaise());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Delete draft"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Delete Teaser"));
    EXPECT_FALSE(button->icon().isNull());
    saveScreen(*window);

    ContentPost published = post;
    // The record goes into a copy that is not saved, so the button is judged by the post it was
    // handed. An empty record under one destination is enough.
    published.posted.insert(QStringLiteral("tikTok"), ContentPublication{});
    EXPECT_FALSE(show(published, *content)->isEnabled());

    breakPlanFile();
    ContentStore readOnly(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(readOnly.readOnly());
    // The same draft as in the first check, so only the store makes the difference.
    EXPECT_FALSE(show(post, readOnly)->isEnabled());
}

TEST_F(PostDeleteButtonView, TheConfirmationOffersBothDeletionsAndKeepingTheDraft)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl unusedFile = writeMedia(QStringLiteral("Exports/Unused.mp4"));
    const CreationExport unused = recorded(unusedFile, project.id);
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Original.mov")));
    struct Case {
        QString choice;
        bool deleted;
        QList<QUrl> trashed;
    };
    // In this order, so that no earlier post still uses the export when it may be trashed.
    const Case cases[] = {
        {QStringLiteral("Delete draft · keep media"), true, {}},
        {QStringLiteral("Delete draft & trash unused exports"), true, {unusedFile}},
        {QStringLiteral("Keep draft"), false, {unusedFile}},
    };
    // The trash is shared by the cases, so the expected lists add up: the export trashed in the
    // second case is still listed in the third, where nothing is deleted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        const ContentPost post = draft(ContentKind::video, {unused.file, original});
        // Taken after the draft exists, so that keeping it can be shown to change nothing.
        const QList<CreationExport> savedBefore = store->savedExports();
        PostDeleteButton* button = show(post, *content);
        QTest::mouseClick(button, Qt::LeftButton);
        QMessageBox* box = button->confirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->text(), QStringLiteral("Delete this draft?"));
        EXPECT_EQ(box->informativeText(),
                  QStringLiteral("The draft will be removed. Original media and linked creations are kept."));
        EXPECT_EQ(box->buttons().size(), 3);
        if (c.deleted && c.trashed.isEmpty())
            saveScreen(*box, QStringLiteral("confirmation"));
        QTest::mouseClick(buttonNamed(*box, c.choice), Qt::LeftButton);
        EXPECT_FALSE(button->confirmation());
        EXPECT_EQ(content->post(post.id).has_value(), !c.deleted);
        // The original is attached too but is in no expected list: of the two files, only the
        // export may be trashed.
        EXPECT_EQ(trash.trashed(), c.trashed);
        EXPECT_FALSE(button->error());
        if (!c.deleted) {
            EXPECT_EQ(store->savedExports(), savedBefore);
        }
        // Deleting keeps every file of the post as saved media.
        if (c.deleted && c.trashed.isEmpty()) {
            // The draft held two files, the recorded export and the original, so two are saved.
            EXPECT_EQ(store->savedExports().size(), 2);
        }
    }
}

TEST_F(PostDeleteButtonView, APostChangedElsewhereStaysAndTheFailureShowsUntilOK)
{
    const ContentPost post = draft();
    ContentPost stale = post;
    // Same id but another title than the saved post, as if the button had been made before an edit
    // elsewhere.
    stale.title = QStringLiteral("Seen before an edit");
    PostDeleteButton* button = show(stale, *content);
    answer(button, QStringLiteral("Delete draft · keep media"));
    EXPECT_EQ(content->post(post.id), post);
    EXPECT_EQ(button->error(), QStringLiteral("This post changed. Reopen it before deleting."));
    QMessageBox* alert = button->errorAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Could not delete draft"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("This post changed. Reopen it before deleting."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("OK"));
    saveScreen(*alert, QStringLiteral("failure"));
    QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
    EXPECT_FALSE(button->error());
    EXPECT_FALSE(button->errorAlert());
    EXPECT_TRUE(trash.trashed().isEmpty());
}
