/*
 * Drives the saved media view with real clicks and keystrokes over files written by the fixture,
 * covering listing, search, attaching, trashing and the tab that hosts the view. Tests change the
 * store and content directly and expect the visible rows to follow. The rows are found by file
 * name through entry(), which pairs the view's widgets with its state by index. Openings of posts
 * land in the opened list, and trashed files in the fixture's trash, so both can be checked
 * afterwards.
 */
#include "library/ui/SavedMediaLibrary.h"

#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationWorkspace.h"

#include "library/CreationAttachState.h"
#include "library/CreationLibraryFixture.h"
#include "library/SavedMediaLibraryState.h"
#include "library/SelectionOwner.h"

#include "planner/ui/ContentPostMediaRow.h"

#include "base/DesktopServices.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// isHidden() is used rather than isVisible() so that labels count even when a parent is not on
// screen yet; only those explicitly hidden are left out. The search covers nested children too.
QStringList labelTexts(const QWidget& within)
{
    QStringList texts;
    for (const QLabel* label : within.findChildren<QLabel*>())
        if (!label->isHidden())
            texts.append(label->text());
    return texts;
}

} // namespace

class SavedMediaLibraryView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The view goes first because it uses the store, the content, the trash and a callback
        // capturing the fixture, all of which must outlive it.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Handling one event can post another, so a few rounds are run before the base class tears
        // down.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    // The method returns void because ASSERT_TRUE needs that, and a failure here leaves only this
    // helper, not the calling test.
    void show()
    {
        view = std::make_unique<SavedMediaLibrary>(*store, *content, [this](const QUuid& id) { opened.append(id); },
                                                   desktop);
        // The state keeps a plain pointer to the fixture's trash, set before the view is shown, so
        // the tests can read moves back from trash.trashed().
        view->state().trash = &trash;
        view->resize(900, 640);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The entry of the file with that name.
    QWidget* entry(const QString& fileName) const
    {
        // Rows already queued for deletion are destroyed before the lists are read, so the
        // returned widget is not one about to vanish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QWidget*> widgets = view->entries();
        const auto& entries = view->state().entries();
        // Widget and state entry at the same index must describe the same file. The loop stops at
        // the shorter list, and a name that is not listed, such as one filtered out by search,
        // gives null.
        for (qsizetype index = 0; index < entries.size() && index < widgets.size(); ++index)
            if (entries.at(index).file.file.name == fileName)
                return widgets.at(index);
        return nullptr;
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::unique_ptr<SavedMediaLibrary> view;
    QList<QUuid> opened;
};

TEST_F(SavedMediaLibraryView, ListsEachFileOnceWithItsPostsAndSearches)
{
    // The view is shown while the library is still empty, so everything added below must reach it
    // without reopening.
    show();
    EXPECT_TRUE(view->emptyLabel()->isVisible());
    EXPECT_EQ(view->emptyLabel()->text(), QStringLiteral("Your finished exports and post attachments appear here."));
    saveScreen(*view, QStringLiteral("empty"));

    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser cut.MP4")), project.id);
    ContentPost used = draft(ContentKind::video, {ContentAttachment::make(*made.file.resolvedURL())});
    used.title = QStringLiteral("Launch & tour");
    content->savePost(used);
    // Every destination is marked, which gives the link its "Posted" ending further down.
    for (const ContentDestination destination : used.destinations)
        content->markPosted(used.id, destination, true);
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Backstage.png")),
                                                               QStringLiteral("Backstage"));
    // The original is retained without being part of any post, so it covers the row for an
    // unattached file.
    store->retainMedia({original}, *content);
    EXPECT_FALSE(view->emptyLabel()->isVisible());
    // The export is both recorded for a project and attached to a post, yet counts once: one
    // export and one original make 2 rows, not 3.
    ASSERT_EQ(view->entries().size(), 2);

    QWidget* exported = entry(QStringLiteral("Teaser cut.MP4"));
    ASSERT_NE(exported, nullptr);
    QPushButton* link = exported->findChild<QPushButton*>(QStringLiteral("postLink"));
    ASSERT_NE(link, nullptr);
    // A single ampersand in button text marks a shortcut key, so a literal one has to be doubled.
    // "Launch && tour" is turned back into "Launch & tour" before comparing.
    EXPECT_EQ(QString(link->text()).replace(QStringLiteral("&&"), QStringLiteral("&")),
              QStringLiteral("Launch & tour · ") + content->post(used.id)->plannedDay + QStringLiteral(" · Posted"));
    QPushButton* trash = buttonNamed(*exported, QStringLiteral("Move to Trash"));
    ASSERT_NE(trash, nullptr);
    // An attached export keeps its button, disabled and with a reason, whereas the original below
    // has no such button at all.
    EXPECT_FALSE(trash->isEnabled());
    EXPECT_EQ(trash->toolTip(), QStringLiteral("Detach from posts first. Files used as project footage are protected."));
    QWidget* kept = entry(QStringLiteral("Backstage.png"));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(labelTexts(*kept).contains(QStringLiteral("Original · kept in place")));
    EXPECT_TRUE(labelTexts(*kept).contains(QStringLiteral("Not attached to a post")));
    EXPECT_EQ(buttonNamed(*kept, QStringLiteral("Move to Trash")), nullptr);
    QCoreApplication::processEvents();
    saveScreen(*view);

    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUuid>{used.id});

    // Lower-case "mp4" must find "Teaser cut.MP4", so search ignores case and covers the
    // extension; "Backstage.png" drops out.
    QTest::keyClicks(view->searchField(), QStringLiteral("mp4"));
    ASSERT_EQ(view->entries().size(), 1);
    EXPECT_NE(entry(QStringLiteral("Teaser cut.MP4")), nullptr);
    // Without clearing, the next keystrokes would extend the old text to "mp4nothing".
    view->searchField()->clear();
    QTest::keyClicks(view->searchField(), QStringLiteral("nothing"));
    EXPECT_TRUE(view->entries().isEmpty());
    EXPECT_TRUE(view->emptyLabel()->isVisible());
}

TEST_F(SavedMediaLibraryView, AttachingAndTrashingGoThroughTheSheetAndTheConfirmation)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    const CreationExport spare = recorded(writeMedia(QStringLiteral("Exports/Spare.mp4")), project.id);
    ContentPost post = draft();
    show();

    QTest::mouseClick(buttonNamed(*entry(QStringLiteral("Teaser.mp4")), QStringLiteral("Attach to a post…")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->attachSheet() && view->attachSheet()->isVisible(); }));
    CreationAttachSheet* sheet = view->attachSheet();
    // The sheet opens with no post chosen, so the key press below is what selects the draft.
    EXPECT_EQ(sheet->state().postID(), std::nullopt);
    sheet->postPicker()->setFocus();
    QTest::keyClick(sheet->postPicker(), Qt::Key_Down);
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->state().attachment());
    // Attaching also opens the post, through the same callback a post link uses.
    EXPECT_EQ(opened, QList<QUuid>{post.id});
    EXPECT_EQ(content->post(post.id)->attachments.first().resolvedURL(), made.file.resolvedURL());

    // The attached file is protected now; the spare one can go.
    EXPECT_FALSE(buttonNamed(*entry(QStringLiteral("Teaser.mp4")), QStringLiteral("Move to Trash"))->isEnabled());
    QWidget* spareEntry = entry(QStringLiteral("Spare.mp4"));
    ASSERT_NE(spareEntry, nullptr);
    QPushButton* trashButton = buttonNamed(*spareEntry, QStringLiteral("Move to Trash"));
    ASSERT_TRUE(trashButton->isEnabled());
    QTest::mouseClick(trashButton, Qt::LeftButton);
    // The dialog is available as soon as the click returns, so it cannot be running a blocking
    // loop of its own.
    ASSERT_NE(view->removalDialog(), nullptr);
    QMessageBox* box = view->removalDialog();
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Move this saved file to Trash?"));
    // The text names "Teaser", the title of the project the export was recorded for, and not the
    // file Spare.mp4.
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Teaser will be removed from Saved media and project export lists. Original footage is kept."));
    saveScreen(*box, QStringLiteral("confirmation"));
    QTest::mouseClick(buttonNamed(*box, QStringLiteral("Keep file")), Qt::LeftButton);
    // Declining must leave the file alone and also clear the target, so that the second attempt
    // starts from a fresh state.
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_FALSE(view->state().trashTarget());

    // The row is looked up again instead of reusing the earlier pointer, which would dangle if the
    // list had been rebuilt.
    QTest::mouseClick(buttonNamed(*entry(QStringLiteral("Spare.mp4")), QStringLiteral("Move to Trash")), Qt::LeftButton);
    QTest::mouseClick(buttonNamed(*view->removalDialog(), QStringLiteral("Move file to Trash")), Qt::LeftButton);
    // Comparing the whole list proves that exactly one file was moved and that the attached one
    // was not.
    EXPECT_EQ(trash.trashed(), QList<QUrl>{*spare.file.resolvedURL()});
    EXPECT_EQ(entry(QStringLiteral("Spare.mp4")), nullptr);
    EXPECT_FALSE(view->errorLabel()->isVisible());
}

TEST_F(SavedMediaLibraryView, TheCreateAreaBuildsTheTabAnewEachTimeItIsShown)
{
    // The owner is declared before the workspace that uses its selection, so it is destroyed after
    // it.
    SelectionOwner owner;
    CreationWorkspace workspace(*store, *content, owner.selection(), [](const QUuid&) {}, desktop,
                                CreationEditorSurfaces::standard());
    workspace.resize(1000, 700);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    // The tab's view does not exist until the tab is first chosen.
    EXPECT_EQ(workspace.savedMedia(), nullptr);
    QTest::mouseClick(workspace.tabButton(QStringLiteral("Saved media")), Qt::LeftButton);
    // A weak pointer is needed because the view is expected to be destroyed during the tab
    // switches, and the check below reads it afterwards.
    QPointer<SavedMediaLibrary> first = workspace.savedMedia();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    QTest::keyClicks(first->searchField(), QStringLiteral("teaser"));

    QTest::mouseClick(workspace.tabButton(QStringLiteral("Projects")), Qt::LeftButton);
    QTest::mouseClick(workspace.tabButton(QStringLiteral("Saved media")), Qt::LeftButton);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(workspace.savedMedia(), nullptr);
    // The "teaser" typed earlier is gone, which shows that the search text is not carried over to
    // the new view.
    EXPECT_TRUE(workspace.savedMedia()->searchField()->text().isEmpty());
    saveScreen(workspace);
}
