/*
 * Opens the exports, attach and linked posts panels from a CreationEditor and checks what they
 * offer and what they change in the stores. Questions the host asks go to a callback that records
 * them and returns a preset answer, so the panel tests meet no blocking message box. The last test
 * calls CreationAlerts::confirm() itself and presses the buttons of the real box from a timer. As
 * in the editor's tests, the editor must leave and be destroyed before the stores it refers to.
 */
#include "library/ui/CreationAlerts.h"
#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationExportLibrary.h"
#include "library/ui/CreationLinkedPosts.h"

#include "library/CreationAttachState.h"
#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Editors that are only a label: the panels are under test here.
class PlainSurfaces final : public CreationEditorSurfaces {
public:
    QWidget* videoEditor(const VideoEditorSetup&, QWidget* parent) override { return new QLabel(QStringLiteral("Video editor"), parent); }
    QWidget* graphicEditor(const GraphicEditorSetup&, QWidget* parent) override { return new QLabel(QStringLiteral("Graphic editor"), parent); }
};

// Counts a hidden button as absent, so a null result can mean either. The visible check also needs
// the surrounding panel to be on screen, so open the panel before searching it.
QPushButton* buttonNamed(const QWidget& within, const QString& text)
{
    for (QPushButton* button : within.findChildren<QPushButton*>())
        if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text && button->isVisible())
            return button;
    return nullptr;
}

// Collects the texts of labels that are on screen, so a message that exists but is hidden does not
// satisfy a check.
QStringList visibleTexts(const QWidget& within)
{
    QStringList texts;
    for (const QLabel* label : within.findChildren<QLabel*>())
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

void grab(QWidget& widget, const QString& name = {})
{
    QCoreApplication::processEvents();
    saveScreen(widget, name);
}

} // namespace

class CreationExportPanels : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The host ends its session while the editor and stores are alive. Deletions that were put
        // off are then sent, and a few turns of the event loop let late desktop answers arrive
        // before the base fixture is torn down.
        if (editor)
            editor->host().leave();
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    // The editor of the creation, with its alerts answered by `answer` through the seam.
    void show(const CreationProject& project)
    {
        editor = std::make_unique<CreationEditor>(*store, *content, project, false, desktop, surfaces);
        editor->host().openPost = [this](const QUuid& id) { opened.append(id); };
        // Moves to the Trash go to the fixture's fake, which lists the trashed files.
        editor->host().trash = &trash;
        // The answer is read when the question is asked, not when the callback is set, so a test
        // can change it between two clicks.
        editor->host().confirm = [this](const CreationConfirmation& question) {
            asked.append(question);
            return answer;
        };
        editor->resize(1000, 600);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Clicks the exports button and gives the panel one round of events to appear. The result may
    // be null, so check it before use.
    CreationExportLibrary* openExports()
    {
        QTest::mouseClick(editor->exportsButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        return editor->exportLibrary();
    }

    CreationProject withExports(const QStringList& names)
    {
        CreationProject project = creation(QStringLiteral("Teaser"));
        for (const QString& name : names) {
            // Writes a file and records it as an export of the creation. The clock then moves on,
            // so each name is newer than the one before: with A, B and C, C is the newest.
            recorded(writeMedia(QStringLiteral("Exports/") + name), project.id);
            clock.advance(60);
        }
        // Reads the creation again because the local copy was made before the exports were
        // recorded.
        return *store->project(project.id);
    }

    // The desktop and surfaces come before the editor so that they are destroyed after it.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    PlainSurfaces surfaces;
    std::unique_ptr<CreationEditor> editor;
    QList<QUuid> opened;
    QList<CreationConfirmation> asked;
    // Confirms by default. Set it to false before a click to decline.
    bool answer = true;
};

TEST_F(CreationExportPanels, TheExportsPanelListsNewestFirstAndOffersWhatEachFileAllows)
{
    const CreationProject project = withExports({QStringLiteral("A.mp4"), QStringLiteral("B.mp4"), QStringLiteral("C.mp4")});
    // The export stays recorded while its file is gone, which is what the missing row is about.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Exports/A.mp4"))));
    show(project);
    CreationExportLibrary* panel = openExports();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(730, 460));
    EXPECT_TRUE(visibleTexts(*panel).contains(QStringLiteral("Exports from this creation")));
    // The positions are gathered in the expected order, C, B, A. If they come out sorted, the
    // newest row is at the top.
    QList<int> tops;
    for (const QString& name : {QStringLiteral("C.mp4"), QStringLiteral("B.mp4"), QStringLiteral("A.mp4")}) {
        ASSERT_NE(panel->row(name), nullptr) << name.toStdString();
        tops.append(panel->row(name)->y());
    }
    EXPECT_TRUE(std::is_sorted(tops.cbegin(), tops.cend()));
    QWidget* missing = panel->row(QStringLiteral("A.mp4"));
    EXPECT_TRUE(visibleTexts(*missing).contains(QStringLiteral("File missing—export again")));
    // A missing file leaves nothing to play, show, attach or trash, so its row has no buttons.
    EXPECT_TRUE(missing->findChildren<QPushButton*>().isEmpty());
    EXPECT_FALSE(panel->emptyLabel()->isVisible());
    EXPECT_TRUE(panel->cleanupRow()->isVisible());
    // The cleanup row is shown as soon as there are exports, but its button stays disabled in this
    // state.
    EXPECT_FALSE(panel->cleanupButton()->isEnabled());
    grab(*panel);

    QWidget* newest = panel->row(QStringLiteral("C.mp4"));
    QTest::mouseClick(buttonNamed(*newest, QStringLiteral("Play")), Qt::LeftButton);
    QTest::mouseClick(buttonNamed(*newest, QStringLiteral("Show in file manager")), Qt::LeftButton);
    // The desktop calls arrive later than the clicks, so the test waits. One entry in each list
    // shows that Play did not reveal the file and that revealing did not open it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->opened().size() == 1 && desktop->revealed().size() == 1; }));
    EXPECT_EQ(desktop->opened().first(), QUrl::fromLocalFile(path(QStringLiteral("Exports/C.mp4"))));

    // Declined, then confirmed: the row goes, the panel stays.
    auto* trashButton = newest->findChild<QPushButton*>(QStringLiteral("trash"));
    EXPECT_EQ(trashButton->toolTip(), QStringLiteral("Move exported video to Trash; keep post drafts"));
    // Declining must still ask the question, but must leave the Trash empty.
    answer = false;
    QTest::mouseClick(trashButton, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().message, QStringLiteral("Move this export to Trash?"));
    EXPECT_TRUE(trash.trashed().isEmpty());
    answer = true;
    QTest::mouseClick(trashButton, Qt::LeftButton);
    // The removed row may still be waiting for deletion. Sending those events now makes the lookup
    // below see the panel as it will stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trash.trashed(), QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("Exports/C.mp4")))});
    EXPECT_EQ(panel->row(QStringLiteral("C.mp4")), nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Three exports less the trashed one leaves two. A.mp4 still counts although its file is
    // missing.
    EXPECT_EQ(editor->exportsButton()->text(), QStringLiteral("Exports (2)"));

    QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->host().showExports());
    // Passes whether the closed panel was destroyed or is just hidden.
    EXPECT_FALSE(editor->exportLibrary() && editor->exportLibrary()->isVisible());
}

TEST_F(CreationExportPanels, WithoutExportsThePanelSaysSoAndAReadOnlyPlanDisablesAttaching)
{
    show(creation(QStringLiteral("Empty")));
    CreationExportLibrary* panel = openExports();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->emptyLabel()->isVisible());
    EXPECT_EQ(panel->emptyLabel()->text(), QStringLiteral("Export from the editor first. Your finished files will appear here."));
    EXPECT_FALSE(panel->cleanupRow()->isVisible());
    grab(*panel, QStringLiteral("empty"));
    // The editor refers to the current content store, so it has to be gone before that store is
    // replaced below.
    editor->host().leave();
    editor.reset();

    const CreationProject project = withExports({QStringLiteral("Teaser.mp4")});
    breakPlanFile();
    // Reopens the plan from the broken file. The creation's exports are still listed, but they can
    // no longer be attached to a post.
    content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    show(project);
    panel = openExports();
    EXPECT_FALSE(buttonNamed(*panel->row(QStringLiteral("Teaser.mp4")), QStringLiteral("Attach to existing post…"))->isEnabled());
}

// Walks the whole path: pick a post that already has media, be refused, agree to replace it,
// attach, and land on the post. The sheet must also forget that agreement when another post is
// chosen.
TEST_F(CreationExportPanels, AttachingFromThePanelOpensTheSheetThenThePost)
{
    const CreationProject project = withExports({QStringLiteral("Teaser.mp4")});
    ContentPost later = draft(ContentKind::images, {ContentAttachment::make(writeMedia(QStringLiteral("Photos/One.png"))),
                                                    ContentAttachment::make(writeMedia(QStringLiteral("Photos/Two.png")))});
    later.title = QStringLiteral("Later");
    later.plannedDay = QStringLiteral("2025-03-02");
    // Saved before the other draft although its planned day is later. The picker must therefore
    // sort by day and not by the order of saving.
    content->savePost(later);
    ContentPost earlier = draft();
    earlier.title = QStringLiteral("Earlier");
    earlier.plannedDay = QStringLiteral("2025-02-28");
    content->savePost(earlier);
    show(project);
    CreationExportLibrary* panel = openExports();
    QTest::mouseClick(buttonNamed(*panel->row(QStringLiteral("Teaser.mp4")), QStringLiteral("Attach to existing post…")),
                      Qt::LeftButton);
    // The exports panel closes first and the sheet follows a little later, hence the wait.
    EXPECT_FALSE(editor->host().showExports());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->attachSheet() && editor->attachSheet()->isVisible(); }));
    CreationAttachSheet* sheet = editor->attachSheet();
    EXPECT_EQ(sheet->width(), 640);
    QComboBox* picker = sheet->postPicker();
    // Two drafts plus the "Choose a draft" entry. While that entry is selected there is no post,
    // so attaching is disabled.
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Choose a draft"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("2025-02-28 · Earlier"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("2025-03-02 · Later"));
    EXPECT_FALSE(sheet->attachButton()->isEnabled());
    EXPECT_FALSE(sheet->mediaHint()->isVisible());

    // Choosing by keyboard as a user would.
    picker->setFocus();
    // Two steps down go from index 0 past "Earlier" to "Later" at index 2, the post with two
    // images.
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(sheet->state().postID(), later.id);
    EXPECT_TRUE(sheet->mediaHint()->isVisible());
    EXPECT_EQ(sheet->mediaCount()->text(), QStringLiteral("This post already has 2 media file(s)."));
    // Without the replace choice the sheet stays open and explains why it refused.
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->errorLabel()->text(), QStringLiteral("This post already has media. Choose Replace existing media to "
                                                          "use this export, or choose another post."));
    sheet->replaceToggle()->click();
    EXPECT_TRUE(sheet->state().replace());
    grab(*sheet);
    // Moving to "Earlier" clears the replace choice. Going back to "Later" does not bring it back,
    // so the box has to be ticked again before attaching.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_FALSE(sheet->state().replace());
    QTest::keyClick(picker, Qt::Key_Down);
    sheet->replaceToggle()->click();
    QTest::mouseClick(sheet->attachButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->host().attachExport());
    // The two images are replaced by the one export, not joined by it, and the creation records
    // the link to the post.
    EXPECT_EQ(content->post(later.id)->attachments.size(), 1);
    EXPECT_EQ(store->project(project.id)->linkedPostIDs, QList<QUuid>{later.id});
    // The post is opened on a later turn, after the sheet has closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == QList<QUuid>{later.id}; }));
}

TEST_F(CreationExportPanels, TheLinkedPostsPanelNotesRemovedPostsAndOpensTheOthers)
{
    ContentPost kept = draft();
    kept.title = QStringLiteral("Kept post");
    content->savePost(kept);
    CreationProject project = creation(QStringLiteral("Teaser"));
    // The first ID matches no post and the second is a saved draft, which gives one row of each
    // sort, in the order of the links.
    project.linkedPostIDs = {QUuid::createUuid(), kept.id};
    project = store->save(project);
    show(project);
    QTest::mouseClick(editor->linksButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    CreationLinkedPosts* panel = editor->linkedPosts();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 650);
    const QList<QWidget*> rows = panel->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(visibleTexts(*rows.at(0)).contains(
        QStringLiteral("A previously linked post was removed. This creation is still available.")));
    // The removed post keeps its row and its note but has nothing to open.
    EXPECT_EQ(buttonNamed(*rows.at(0), QStringLiteral("Open post")), nullptr);
    EXPECT_FALSE(panel->emptyLabel()->isVisible());
    grab(*panel);

    QTest::mouseClick(buttonNamed(*rows.at(1), QStringLiteral("Open post")), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUuid>{kept.id});
    // Opening a post also closes the panel.
    EXPECT_FALSE(editor->host().showLinks());
}

TEST_F(CreationExportPanels, TheConfirmationKeepsByDefaultAndPerformsOnlyOnTheSecondButton)
{
    const CreationConfirmation question{QStringLiteral("Move this export to Trash?"), QStringLiteral("Teaser.mp4 will go."),
                                        QStringLiteral("Keep video"), QStringLiteral("Move to Trash")};
    QWidget parent;
    parent.show();
    // Each pair is the button to press and the result expected from it. The empty text stands for
    // the Escape key, which must count as keeping the video.
    for (const auto& [press, performed] : {std::pair{QStringLiteral("Keep video"), false},
                                           std::pair{QStringLiteral("Move to Trash"), true},
                                           std::pair{QString(), false}}) {
        // Set at the end of the timer callback. Without it, a callback that never ran or stopped
        // early would go unnoticed in the comparison below.
        bool checked = false;
        // confirm() blocks until the box is answered, so the press is queued beforehand and runs
        // inside the box's own event loop, when the box is the active modal widget.
        QTimer::singleShot(0, [&, press = press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            // Keeping is the default, so a hasty Enter does not move the file.
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Keep video"));
            EXPECT_EQ(box->text(), question.message);
            EXPECT_EQ(box->informativeText(), question.informative);
            checked = true;
            if (press.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            else
                buttonNamed(*box, press)->click();
        });
        EXPECT_EQ(CreationAlerts::confirm(&parent, question), performed) << press.toStdString();
        EXPECT_TRUE(checked);
    }
}
