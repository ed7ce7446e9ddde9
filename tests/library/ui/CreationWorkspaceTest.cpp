/*
 * Exercises the whole workspace: its tabs and cards, the notices above them, the sheets, the
 * deletion dialog and the change between tabs and editor. A test fills the store first, calls
 * show() to build the workspace over it, works with real clicks and keys, and then reads the
 * store, the view's state and the owner. The owner holds the id of the selected creation and is
 * shared by both sides: the workspace writes it when a creation opens, and a test can set it to
 * make the workspace follow. Closed sheets and editors are deleted later, so tests flush deletions
 * before they check that something is gone.
 */
#include "library/ui/CreationWorkspace.h"

#include "library/ui/AdaptiveGridLayout.h"
#include "library/ui/CreationCard.h"
#include "library/ui/CreationCover.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationLibrarySection.h"
#include "library/ui/ProjectVideoCover.h"

#include "library/CoverClipFixtures.h"
#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"
#include "library/ProjectVideoCoverLoader.h"
#include "library/SelectionOwner.h"

#include "viewer/CreatorPreviewChoiceState.h"
#include "viewer/ui/CreatorPreviewChoiceRow.h"

#include "base/DesktopServices.h"

#include "ui/AppStyle.h"

#include "support/AccessibilityAudit.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Keeps the event loop running while it waits, so results from background work can arrive. It
// returns as soon as the condition holds and gives false after 30 seconds.
bool eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 30'000);
}

// Sends the deferred deletions explicitly, since processEvents() leaves them waiting when it is
// called from a test body.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A button's text writes a literal ampersand as "&&", because a single one marks a shortcut; this
// gives the texts as a person reads them.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts.append(QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    return texts;
}

// Takes the text as displayed, with a single "&", and matches it whole. The result is null if the
// dialog has no such button.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
            return button;
    }
    return nullptr;
}

// Whether some pixel of the widget as drawn is close to the colour (text is anti-aliased).
bool drawsColour(QWidget& widget, const QColor& colour)
{
    const QImage drawn = widget.grab().toImage();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The three channel differences are added up and must stay below 24: (200, 100, 50)
            // against (190, 106, 45) gives 10 + 6 + 5 = 21 and counts as close.
            const QColor pixel = drawn.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 24)
                return true;
        }
    }
    return false;
}

// Keeps the order of the cards, so comparing the list checks the sorting and the filter at once.
QStringList cardTitles(const CreationLibrarySection& section)
{
    QStringList titles;
    for (const CreationCard* card : section.cards())
        titles.append(card->project().title);
    return titles;
}

} // namespace

// Gives a test a shown workspace over the base fixture's store, with a selection, a trash and
// desktop services that belong to the test.
class CreationWorkspaceView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The view was built on references to the store and the content, so it has to be gone
        // before the base fixture clears them.
        view.reset();
        flushDeletes();
        CreationLibraryTest::TearDown();
    }

    // Without an argument the workspace has no makers for its header sheets. Calling it again
    // builds the new workspace first and only then destroys the previous one.
    void show(CreationWorkspaceSheets sheets = {})
    {
        view = std::make_unique<CreationWorkspace>(
            *store, *content, owner.selection(), [this](const QUuid& id) { openedPosts.append(id); }, desktop,
            CreationEditorSurfaces::standard(), std::move(sheets));
        // Set before any click, so that deletions go to the fixture's trash, which can be told to
        // fail. The view holds a plain pointer to it.
        view->state().trash = &selectiveTrash;
        view->resize(1100, 760);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    CreationLibrarySection& library() const { return *view->librarySection(); }

    // Searches only the cards currently listed, so a creation that is filtered out gives null.
    // With equal titles the first card wins.
    CreationCard* card(const QString& title) const
    {
        for (CreationCard* each : library().cards())
            if (each->project().title == title)
                return each;
        return nullptr;
    }

    void grab(const QString& name = {})
    {
        // Lets pending layout and paint work finish before the picture is taken.
        QCoreApplication::processEvents();
        saveScreen(*view, name);
    }

    // A saved video whose clip is a short movie of the given size.
    CreationProject videoWithClip(const QString& title, int width, int height, double inPoint = 0)
    {
        // The title doubles as the file name, so it must be usable as one, and a second video of
        // the same title would write over the first one's clip.
        const QString file = path(title + QStringLiteral(".mp4"));
        CoverClips::write(file, width, height, 10, 20);
        CreationProject project = creation(title);
        project.video.clips = {CoverClips::clip(file, inPoint)};
        return store->save(project);
    }

    // A saved graphic whose last export is a picture of the colour.
    CreationProject graphicWithExport(const QString& title, const QColor& colour)
    {
        const CreationProject project = creation(title, CreationKind::graphic);
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(colour);
        const QString file = path(title + QStringLiteral(".png"));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(picture.save(file));
        return store->addExport(QUrl::fromLocalFile(file), project.id);
    }

    // A library whose index cannot be read but whose backup can.
    void breakWithBackup()
    {
        // Two saves come before the damage, and the recovery test finds the first creation again
        // from the backup.
        creation(QStringLiteral("Before the damage"));
        creation(QStringLiteral("After the backup"));
        // Replaces the store, so this has to run before show() hands the store to a workspace.
        store = brokenLibrary();
        ASSERT_TRUE(store->hasRecovery());
    }

    // The selection is shared with the view, which is declared last and therefore destroyed first.
    SelectionOwner owner;
    SelectiveTrash selectiveTrash;
    // Collects the ids of the posts the workspace asks to have opened.
    QList<QUuid> openedPosts;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::unique_ptr<CreationWorkspace> view;
};

TEST(AdaptiveGridLayoutTest, ColumnsFitTheWidthBetweenTheirBounds)
{
    // The columns are given as their count, their width and the space left of the first one, all
    // in whole pixels.
    const struct {
        int width;
        AdaptiveGridLayout::Columns columns;
    } cases[] = {
        {180, {1, 180, 0}},  // narrower than one column: one, as wide as there is room
        {220, {1, 220, 0}},
        {455, {1, 350, 52}}, // one column at most 350 wide, centred
        {456, {2, 220, 0}},
        {1052, {4, 251, 0}},
        {1500, {6, 236, 2}},
        {1600, {6, 253, 1}},
    };
    // Columns are 220 to 350 wide with gaps of 16, so two need 220 + 16 + 220 = 456 and 455 still
    // gives one, with (455 - 350) / 2 = 52 at its side. At 1500 six columns share 1500 - 80 =
    // 1420, which makes 236 each; the 4 pixels left over put 2 in front.
    for (const auto& each : cases)
        EXPECT_EQ(AdaptiveGridLayout::columns(each.width, 220, 350, 16), each.columns) << each.width;
}

TEST_F(CreationWorkspaceView, NothingOverlapsOrIsCutOffAtTheWindowsSizes)
{
    // One card with a picture and two without, with a minute between them so that their order is
    // fixed.
    graphicWithExport(QStringLiteral("Tour poster"), QColor(240, 160, 40));
    clock.advance(60);
    creation(QStringLiteral("Lyric card"), CreationKind::graphic);
    clock.advance(60);
    creation(QStringLiteral("Blank video"));
    show();
    // The area's share of the application window at its default and minimum sizes.
    for (const QSize size : {QSize(1145, 900), QSize(885, 640)}) {
        const QStringList faults = layoutFaultsAt(*view, size);
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // faults themselves.
        EXPECT_EQ(faults, QStringList()) << size.width() << "\n" << faults.join(QLatin1Char('\n')).toStdString();
        // The width names the picture, which keeps the two sizes apart.
        grab(QString::number(size.width()));
    }
}

TEST_F(CreationWorkspaceView, TheAreaShowsTheHeaderTabsAndCardsWithTheirCovers)
{
    // Created from oldest to newest with the clock moved on each time, because the cards are
    // expected in the reverse order.
    graphicWithExport(QStringLiteral("Tour poster"), QColor(240, 160, 40));
    clock.advance(60);
    creation(QStringLiteral("Lyric card"), CreationKind::graphic);
    clock.advance(60);
    const CreationProject video = videoWithClip(QStringLiteral("Spring teaser with a title long enough to wrap onto a "
                                                               "second line and then be cut short"),
                                                320, 180, 1.2);
    clock.advance(60);
    CreationProject blank = creation(QStringLiteral("Blank video"));
    show();

    EXPECT_FALSE(view->libraryNotice()->isVisible());
    EXPECT_FALSE(view->pendingEditsNotice()->isVisible());
    EXPECT_EQ(view->currentPage(), view->projectsPage());
    EXPECT_TRUE(view->tabButton(QStringLiteral("Projects"))->isChecked());
    for (const QString& tab : {QStringLiteral("Saved media"), QStringLiteral("Templates")})
        EXPECT_FALSE(view->tabButton(tab)->isChecked());
    EXPECT_EQ(view->importSettingsButton()->text(), QStringLiteral("Import settings"));
    // With a readable library the three buttons that make something are enabled.
    for (QPushButton* button : {view->newGraphicButton(), view->convertButton(), view->newVideoButton()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();

    // The creation edited last comes first.
    EXPECT_EQ(cardTitles(library()), (QStringList{blank.title, video.title, QStringLiteral("Lyric card"),
                                                  QStringLiteral("Tour poster")}));
    CreationCard* poster = card(QStringLiteral("Tour poster"));
    EXPECT_EQ(poster->summaryLabel()->text(), QStringLiteral("Graphic · 1 exports"));
    EXPECT_TRUE(poster->editedLabel()->text().startsWith(QStringLiteral("Edited ")));
    ASSERT_TRUE(poster->cover()->image());
    // The middle of the 120 by 90 picture that was exported.
    EXPECT_EQ(poster->cover()->image()->pixelColor(60, 45), QColor(240, 160, 40));
    // Without an export a graphic falls back to a symbol, and the symbol depends on the kind: a
    // video gets another one.
    EXPECT_TRUE(card(QStringLiteral("Lyric card"))->cover()->showsSymbol());
    EXPECT_EQ(card(QStringLiteral("Lyric card"))->cover()->symbol(), QStringLiteral("photo.artframe"));
    EXPECT_EQ(card(blank.title)->summaryLabel()->text(), QStringLiteral("Video · 0 exports"));
    EXPECT_EQ(card(blank.title)->cover()->symbol(), QStringLiteral("film"));

    // The video's cover is its clip's frame at the in point, made in the background.
    auto* cover = qobject_cast<ProjectVideoCover*>(card(video.title)->cover());
    // The cast gives null if the card made another kind of cover, and the loader is needed next.
    ASSERT_NE(cover, nullptr);
    // Both conditions are needed: the loader must have delivered and must not be busy with a
    // further run.
    ASSERT_TRUE(eventually([&] { return cover->loader().loaded() && !cover->loader().running(); }));
    ASSERT_TRUE(cover->image());
    EXPECT_EQ(cover->image()->size(), QSize(320, 180));
    // At ten frames a second the in point of 1.2 seconds is frame 12, so a cover taken from the
    // start of the clip would fail here.
    EXPECT_EQ(MediaFixtures::readIndex(*cover->image()), 12);
    // Checked after the wait, so the background work is shown not to have touched the video that
    // has no clip.
    EXPECT_TRUE(card(blank.title)->cover()->showsSymbol());

    // The title is cut to two lines; the full title is its tooltip.
    QLabel* title = card(video.title)->titleLabel();
    // One line break means two lines. The break and the ellipsis are part of the label's text, so
    // the uncut title has to be read from the tooltip.
    EXPECT_EQ(title->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(title->toolTip(), video.title);

    // Cards of one row share their top and width, 16 apart.
    const QList<CreationCard*>& cards = library().cards();
    // Fatal, because the next lines index the first two cards.
    ASSERT_GE(cards.size(), 2);
    EXPECT_EQ(cards[0]->geometry().top(), cards[1]->geometry().top());
    // right() is the last column inside a rectangle, so the gap is the difference less 1.
    EXPECT_EQ(cards[1]->geometry().left() - cards[0]->geometry().right() - 1, 16);
    EXPECT_GE(cards[0]->width(), 220);
    EXPECT_LE(cards[0]->width(), 350);
    grab(QStringLiteral("grid"));

    // Saving moves the creation to the front; its card stays the same widget.
    CreationCard* posterCard = card(QStringLiteral("Tour poster"));
    // The poster was the oldest; a later time and a save bring it to the front. Comparing pointers
    // shows that the list was reordered and the card not built anew.
    clock.advance(60);
    store->save(*store->project(poster->project().id));
    EXPECT_EQ(library().cards().first(), posterCard);

    // The last export gone from disk: the symbol.
    QFile::remove(path(QStringLiteral("Tour poster.png")));
    // Saved again once the file is gone, and the cover must then show the symbol instead of a
    // picture it can no longer read.
    clock.advance(60);
    store->save(*store->project(poster->project().id));
    EXPECT_TRUE(card(QStringLiteral("Tour poster"))->cover()->showsSymbol());

    // Narrower, the picker gives way first, then the buttons keep only their symbols.
    view->resize(900, 760);
    // At 900 wide the buttons still have their words; at 620 the text is empty and the tooltip has
    // to carry the name.
    EXPECT_EQ(view->newVideoButton()->text(), QStringLiteral("New video"));
    grab(QStringLiteral("medium"));
    view->resize(620, 760);
    EXPECT_TRUE(view->newVideoButton()->text().isEmpty());
    EXPECT_EQ(view->newVideoButton()->toolTip(), QStringLiteral("New video"));
    grab(QStringLiteral("narrow"));
}

TEST_F(CreationWorkspaceView, ANewGraphicOpensAtOnceAndBackReturnsToTheTabsAsTheyWere)
{
    creation(QStringLiteral("Spring teaser"));
    show();
    QTest::keyClicks(library().searchField(), QStringLiteral("untitled"));
    // The click is aimed at the box's indicator near its left edge; the middle of a stretched
    // check box may lie outside the part that reacts.
    QTest::mouseClick(library().archivedBox(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(view->state().showArchived());
    EXPECT_EQ(view->state().search(), QStringLiteral("untitled"));

    QTest::mouseClick(view->newGraphicButton(), Qt::LeftButton);
    ASSERT_EQ(store->projects().size(), 2);
    // The store lists the new graphic last, although the cards put the newest first.
    const CreationProject graphic = store->projects().last();
    EXPECT_EQ(graphic.title, QStringLiteral("Untitled graphic"));
    EXPECT_EQ(graphic.kind, CreationKind::graphic);
    // The workspace writes the new id into the shared selection, and the open editor must belong
    // to the same id.
    EXPECT_EQ(owner.id, graphic.id);
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_TRUE(view->editor()->isVisible());
    // The tabs are hidden while the editor shows, and the search and the check box are found
    // unchanged on return.
    EXPECT_FALSE(view->tabsPage()->isVisible());
    EXPECT_EQ(view->editor()->host().draft().id, graphic.id);
    grab(QStringLiteral("editor"));

    QTest::mouseClick(view->editor()->backButton(), Qt::LeftButton);
    // Going back clears the selection, and with it the editor.
    EXPECT_EQ(owner.id, std::nullopt);
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_TRUE(view->tabsPage()->isVisible());
    EXPECT_EQ(library().searchField()->text(), QStringLiteral("untitled"));
    EXPECT_TRUE(library().archivedBox()->isChecked());
    // The archived filter is still on and nothing is archived, hence the empty state and its
    // wording.
    EXPECT_TRUE(library().emptyState()->isVisible());
    EXPECT_EQ(library().emptyTitle()->text(), QStringLiteral("No archived creations"));
}

TEST_F(CreationWorkspaceView, ANewVideoIsSavedOnlyAfterThePresentationIsChosen)
{
    show();
    QTest::mouseClick(view->newVideoButton(), Qt::LeftButton);
    CreatorPreviewChoice* sheet = view->presentationSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The new video exists only in the state while the sheet is open, so cancelling leaves nothing
    // in the store to clean up.
    EXPECT_TRUE(view->state().pendingVideo());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    flushDeletes();
    EXPECT_FALSE(view->state().pendingVideo());
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_EQ(view->editor(), nullptr);

    QTest::mouseClick(view->newVideoButton(), Qt::LeftButton);
    sheet = view->presentationSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->row(CreatorPreviewPresentation::guided), Qt::LeftButton);
    // Fatal, as saving with another selection would make the checks below meaningless.
    ASSERT_EQ(sheet->state().selection(), CreatorPreviewPresentation::guided);
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_EQ(store->projects().size(), 1);
    const CreationProject saved = store->projects().first();
    EXPECT_EQ(saved.title, QStringLiteral("Untitled video"));
    // The choice made in the sheet must arrive in the saved video, and the guided one also sets
    // the guided canvas.
    EXPECT_EQ(saved.video.previewPresentation, CreatorPreviewPresentation::guided);
    EXPECT_TRUE(saved.video.guidedCanvas);
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->host().draft().id, saved.id);
}

TEST_F(CreationWorkspaceView, NoticesStayAboveTheTabsAndTheEditorUntilTheLibraryIsRecovered)
{
    breakWithBackup();
    // Retained before show(), so the notice has to be there from the start and not only after a
    // change. The project was not saved in this store.
    store->retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid());
    show();

    EXPECT_TRUE(view->libraryNotice()->isVisible());
    // Only the beginning is compared; what follows it in the label is left open.
    EXPECT_TRUE(view->libraryErrorLabel()->text().startsWith(
        QStringLiteral("Cannot open the creation library. Saving is disabled to preserve it. ")));
    EXPECT_TRUE(view->recoverButton()->isVisible());
    EXPECT_TRUE(view->pendingEditsNotice()->isVisible());
    EXPECT_EQ(view->pendingEditsNotice()->text(),
              QStringLiteral("Some edits need saving. Reopen their creation to retry; they are retained while this "
                             "app is open."));
    // Nothing new can be made while saving is disabled, but the import settings stay reachable.
    for (QPushButton* button : {view->newGraphicButton(), view->convertButton(), view->newVideoButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(view->importSettingsButton()->isEnabled());
    // Both notices are drawn in the warning colour, whatever the application's style sheet says.
    for (QLabel* notice : {view->libraryErrorLabel(), view->pendingEditsNotice()})
        EXPECT_TRUE(drawsColour(*notice, AppStyle::colors().warning)) << notice->text().toStdString();
    grab(QStringLiteral("tabs"));

    // One click clears the error, hides the notice and makes both creating and deleting possible
    // again, without the workspace being rebuilt.
    QTest::mouseClick(view->recoverButton(), Qt::LeftButton);
    EXPECT_EQ(view->state().error(), std::nullopt);
    EXPECT_FALSE(view->libraryNotice()->isVisible());
    for (QPushButton* button : {view->newGraphicButton(), view->convertButton(), view->newVideoButton()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    CreationCard* recovered = card(QStringLiteral("Before the damage"));
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(recovered->deleteButton()->isEnabled());
    EXPECT_TRUE(recovered->deleteAction()->isEnabled());

    // The kept edit's notice stays above the editor as well.
    QTest::mouseClick(recovered, Qt::LeftButton, {}, QPoint(recovered->width() / 2, recovered->height() - 10));
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_TRUE(view->pendingEditsNotice()->isVisible());
    // The two have different parents, so both positions are mapped to the workspace before they
    // are compared.
    EXPECT_LT(view->pendingEditsNotice()->mapTo(view.get(), QPoint()).y(),
              view->editor()->mapTo(view.get(), QPoint()).y());
    grab(QStringLiteral("editor"));
}

TEST_F(CreationWorkspaceView, ACardOpensItsCreationAndOnlyAsksForDeletion)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    // Stands alone, without a workspace, so just the card's own signals are seen. The name hides
    // the fixture's helper card() in this test.
    CreationCard card(project);
    // The card's height follows from its width, so it is asked for and not fixed here.
    card.resize(260, card.heightForWidth(260));
    card.show();
    QList<QUuid> opened;
    QList<CreationProject> asked;
    QObject::connect(&card, &CreationCard::openRequested, [&](const QUuid& id) { opened.append(id); });
    QObject::connect(&card, &CreationCard::deletionRequested, [&](const CreationProject& p) { asked.append(p); });

    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(40, card.height() - 12));
    EXPECT_EQ(opened, QList<QUuid>{project.id});
    QTest::mouseClick(card.deleteButton(), Qt::LeftButton);
    card.deleteAction()->trigger();
    // The button and the menu item ask once each, which gives the project twice.
    EXPECT_EQ(asked, (QList<CreationProject>{project, project}));
    // Still 1: the click on the delete button must not pass through to the card and open it.
    EXPECT_EQ(opened.size(), 1);
    // The card merely reports the wish; whoever listens does the deleting.
    EXPECT_TRUE(store->project(project.id));

    // A read-only library: both controls disabled, opening still possible.
    card.setDeletable(false);
    EXPECT_FALSE(card.deleteButton()->isEnabled());
    EXPECT_FALSE(card.deleteAction()->isEnabled());
    QTest::mouseClick(card.deleteButton(), Qt::LeftButton);
    card.deleteAction()->trigger();
    // Neither a click on a disabled button nor trigger() on a disabled action does anything, so
    // the count stays at 2.
    EXPECT_EQ(asked.size(), 2);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(40, card.height() - 12));
    EXPECT_EQ(opened.size(), 2);
    saveScreen(card);
}

TEST_F(CreationWorkspaceView, TheDeleteControlsAskAndTheDialogDeletes)
{
    const CreationProject kept = creation(QStringLiteral("Kept"));
    const CreationProject teaser = creation(QStringLiteral("Teaser"));
    owner.set(QUuid::createUuid()); // a selection the library does not hold keeps the tabs
    show();
    ASSERT_EQ(view->editor(), nullptr);
    // Remembered to show later that deleting a creation that is not selected leaves the selection
    // alone.
    const std::optional<QUuid> selection = owner.id;

    CreationCard* teaserCard = card(teaser.title);
    EXPECT_EQ(teaserCard->deleteButton()->toolTip(), QStringLiteral("Delete creation…"));
    EXPECT_EQ(teaserCard->deleteButton()->accessibleName(), QStringLiteral("Delete Teaser"));
    QTest::mouseClick(teaserCard->deleteButton(), Qt::LeftButton);
    QMessageBox* dialog = view->deletionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Opening the dialog has deleted nothing yet.
    EXPECT_TRUE(store->project(teaser.id));
    EXPECT_EQ(dialog->text(), QStringLiteral("Delete this creation?"));
    EXPECT_EQ(dialog->informativeText(),
              QStringLiteral("“Teaser” will be removed from Create. Its editable project cannot be restored. Choose "
                             "whether to keep files or move verified imported copies to Trash. Originals left in "
                             "place, recordings, exports, and copies used by other creations or posts are kept."));
    // No button offers to trash copies, because this creation has none; the next test has copies
    // and gets that choice.
    EXPECT_EQ(buttonTexts(*dialog).size(), 2);
    EXPECT_TRUE(buttonTexts(*dialog).contains(QStringLiteral("Delete creation · keep files")));
    EXPECT_TRUE(buttonTexts(*dialog).contains(QStringLiteral("Cancel")));
    saveScreen(*dialog);
    QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    flushDeletes();
    // Cancelling must also forget the target, or the state would still point at the creation.
    EXPECT_FALSE(view->state().deletionTarget());
    EXPECT_TRUE(store->project(teaser.id));

    // The context menu's item asks the same way.
    card(teaser.title)->deleteAction()->trigger();
    dialog = view->deletionDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Delete creation · keep files")), Qt::LeftButton);
    flushDeletes();
    EXPECT_FALSE(store->project(teaser.id));
    EXPECT_EQ(owner.id, selection);
    EXPECT_EQ(cardTitles(library()), QStringList{kept.title});
}

TEST_F(CreationWorkspaceView, APartlyFailedTrashIsReportedInTheAlert)
{
    // Two copied folders make the dialog offer to trash them.
    const CreationProject project =
        withCopies({copyFolder(QStringLiteral("clip-A")), copyFolder(QStringLiteral("clip-B"))});
    show();

    // Set after show(), as the view refers to this same object. Both moves fail, so both names
    // must be reported.
    selectiveTrash.failing = {QStringLiteral("clip-A"), QStringLiteral("clip-B")};
    QTest::mouseClick(card(project.title)->deleteButton(), Qt::LeftButton);
    QMessageBox* dialog = view->deletionDialog();
    ASSERT_NE(dialog, nullptr);
    QAbstractButton* trashCopies = buttonNamed(*dialog, QStringLiteral("Delete creation & trash copied media"));
    ASSERT_NE(trashCopies, nullptr);
    saveScreen(*dialog, QStringLiteral("copies"));
    QTest::mouseClick(trashCopies, Qt::LeftButton);
    flushDeletes();

    // The creation goes even though its copies could not be moved; the failure is a message and
    // does not undo the deletion.
    EXPECT_FALSE(store->project(project.id));
    QMessageBox* alert = view->errorAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    EXPECT_EQ(alert->text(), QStringLiteral("Could not finish"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("Creation deleted. Some copied media could not be moved to Trash and was kept: clip-A, "
                             "clip-B"));
    saveScreen(*alert, QStringLiteral("alert"));
    QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
    // Closing the alert is what clears the error from the state.
    EXPECT_EQ(view->state().error(), std::nullopt);
}

TEST_F(CreationWorkspaceView, SearchArchiveAndTheEmptyState)
{
    creation(QStringLiteral("spring teaser"));
    CreationProject archived = creation(QStringLiteral("Old tour cut"));
    // The flag is set on a copy, so it takes the save below to reach the library.
    archived.archived = true;
    store->save(archived);
    show();

    // Capitals find the lower-case title, so the search ignores case.
    QTest::keyClicks(library().searchField(), QStringLiteral("SPRING"));
    EXPECT_EQ(cardTitles(library()), QStringList{QStringLiteral("spring teaser")});
    EXPECT_FALSE(library().emptyState()->isVisible());
    // Typed after the text already there, which makes the search "SPRING x" and leaves no match.
    QTest::keyClicks(library().searchField(), QStringLiteral(" x"));
    EXPECT_TRUE(cardTitles(library()).isEmpty());
    EXPECT_TRUE(library().emptyState()->isVisible());
    EXPECT_EQ(library().emptyTitle()->text(), QStringLiteral("Your next idea starts here"));
    grab(QStringLiteral("empty"));

    library().searchField()->clear();
    QTest::mouseClick(library().archivedBox(), Qt::LeftButton, {}, QPoint(8, 8));
    // The box swaps the active creations for the archived ones and does not add them to the list.
    EXPECT_EQ(cardTitles(library()), QStringList{QStringLiteral("Old tour cut")});

    QTest::keyClicks(library().searchField(), QStringLiteral("spring"));
    // With the archived filter on, this wording is used even though it is the search that excludes
    // the one archived creation.
    EXPECT_EQ(library().emptyTitle()->text(), QStringLiteral("No archived creations"));
    QTest::mouseClick(library().browseButton(), Qt::LeftButton);
    // The empty state's button leads to the templates, and the state, the page and the checked tab
    // must agree.
    EXPECT_EQ(view->state().tab(), QStringLiteral("Templates"));
    EXPECT_EQ(view->currentPage(), view->templatesPage());
    EXPECT_TRUE(view->tabButton(QStringLiteral("Templates"))->isChecked());

    QTest::mouseClick(view->tabButton(QStringLiteral("Saved media")), Qt::LeftButton);
    EXPECT_EQ(view->currentPage(), view->savedMediaPage());
    QTest::mouseClick(view->tabButton(QStringLiteral("Projects")), Qt::LeftButton);
    EXPECT_EQ(view->currentPage(), view->projectsPage());
}

TEST_F(CreationWorkspaceView, OneEditorPerSelectedCreationAndTheOldOneLeavesFirst)
{
    const CreationProject first = creation(QStringLiteral("First"));
    const CreationProject second = creation(QStringLiteral("Second"));
    // Selected before the workspace exists, so it has to open the editor while it is being set up.
    owner.set(first.id);
    show();
    ASSERT_NE(view->editor(), nullptr);
    // A guarded pointer, so that the test can see when the old editor is really deleted.
    QPointer<CreationEditor> old = view->editor();
    old->nameField()->setFocus();
    QTest::keyClicks(old->nameField(), QStringLiteral(" edited"));
    // The edit is still waiting to be saved. That makes the check after the switch prove that
    // leaving writes it, and not that a timer was quick.
    ASSERT_TRUE(old->host().saveScheduled());

    // Another area opens the second creation: the first editor saves and goes.
    owner.set(second.id);
    EXPECT_EQ(store->project(first.id)->title, QStringLiteral("First edited"));
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_NE(view->editor(), old);
    EXPECT_EQ(view->editor()->host().draft().id, second.id);
    // The old editor is replaced at once but deleted later, so the null check needs the flush.
    flushDeletes();
    EXPECT_TRUE(old.isNull());

    // The same creation again keeps its editor; a deleted one shows the tabs with the selection kept.
    QPointer<CreationEditor> current = view->editor();
    // Setting an id that is already selected must not rebuild the editor, which could lose what is
    // being typed.
    owner.set(second.id);
    EXPECT_EQ(view->editor(), current);
    store->deleteProject(*store->project(second.id));
    // The selection still holds an id, but without a creation behind it there is nothing to edit,
    // so the tabs return.
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_TRUE(view->tabsPage()->isVisible());
    EXPECT_EQ(owner.id, second.id);
}

TEST_F(CreationWorkspaceView, TheHeaderSheetsOpenThroughTheirMakers)
{
    // Without makers the buttons open nothing.
    show();
    QTest::mouseClick(view->importSettingsButton(), Qt::LeftButton);
    QTest::mouseClick(view->convertButton(), Qt::LeftButton);
    EXPECT_EQ(view->importSettingsSheet(), nullptr);
    EXPECT_EQ(view->conversionSheet(), nullptr);
    // The flags must stay off too; otherwise the state would claim that a sheet is open when none
    // was made.
    EXPECT_FALSE(view->state().importSettingsVisible());
    EXPECT_FALSE(view->state().conversionVisible());

    // The makers below put the sheets' callbacks here, so the test can call them as a real sheet
    // would.
    std::function<void()> done;
    std::function<void(const QUuid&)> opened;
    CreationWorkspaceSheets sheets{
        .importSettings =
            [&](QWidget* parent, std::function<void()> onDone) {
                done = std::move(onDone);
                return new QDialog(parent);
            },
        .conversion =
            [&](QWidget* parent, CreationStore& library, std::function<void(const QUuid&)> report) {
                // Conversion must work on the very store the workspace shows, so the address is
                // compared.
                EXPECT_EQ(&library, store.get());
                opened = std::move(report);
                return new QDialog(parent);
            },
    };
    // Makers are handed over at construction, so a second workspace replaces the first.
    show(std::move(sheets));
    QTest::mouseClick(view->importSettingsButton(), Qt::LeftButton);
    ASSERT_NE(view->importSettingsSheet(), nullptr);
    EXPECT_TRUE(view->state().importSettingsVisible());
    // The sheet reports that it is done, and the workspace must take it down and reset its flag.
    done();
    flushDeletes();
    EXPECT_FALSE(view->state().importSettingsVisible());
    EXPECT_EQ(view->importSettingsSheet(), nullptr);

    QTest::mouseClick(view->convertButton(), Qt::LeftButton);
    ASSERT_NE(view->conversionSheet(), nullptr);
    EXPECT_TRUE(view->state().conversionVisible());
    const CreationProject converted = creation(QStringLiteral("Converted"));
    // The new creation is reported while the sheet is still open; the editor is looked for after
    // accept() has closed it.
    opened(converted.id);
    view->conversionSheet()->accept();
    EXPECT_FALSE(view->state().conversionVisible());
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->host().draft().id, converted.id);
}

// A screen reader meets Create's controls by name, its three tabs as a choice of one and the
// editor's name field and actions menu by theirs; the keyboard reaches every control of the tabs.
TEST_F(CreationWorkspaceView, AScreenReaderHearsEveryControlAndTheKeyboardReachesThem)
{
    creation(QStringLiteral("Spring teaser"));
    show();
    // Keyboard focus needs an active window, so the test waits for activation before the audit.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    for (const QString& tab : {CreationWorkspaceState::projectsTab(), CreationWorkspaceState::savedMediaTab(),
                               CreationWorkspaceState::templatesTab()}) {
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view->tabButton(tab));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::RadioButton) << tab.toStdString();
    }
    // The names listed are controls the audit expects to meet in the workspace; what it finds
    // wrong comes back as text, and an empty list passes.
    QStringList faults = AccessibilityAudit::audit(
        *view, QStringLiteral("Create"),
        {QStringLiteral("Find a creation"), QStringLiteral("Show archived"), CreationWorkspaceState::projectsTab(),
         CreationWorkspaceState::savedMediaTab(), CreationWorkspaceState::templatesTab()});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // The editor's header: the name field and the actions menu carry their names.
    QTest::mouseClick(view->newGraphicButton(), Qt::LeftButton);
    ASSERT_NE(view->editor(), nullptr);
    // Checks labels alone, unlike the audit of the tabs above.
    faults = AccessibilityAudit::missingLabels(*view->editor(), QStringLiteral("Create editor"),
                                               {QStringLiteral("Creation name"), QStringLiteral("More creation actions")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
