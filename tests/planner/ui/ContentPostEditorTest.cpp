/*
 * Drives the real post editor dialog with mouse and keyboard events and checks what the user would
 * see. Input goes through the widgets into the editor's state, and the tests follow it back out
 * through labels, visibility, the draft, the content store and the callback. Keyboard input relies
 * on an active window, and clicks rely on the control being scrolled into view, which open() and
 * click() take care of. The last tests add the windows around the editor: the media chooser it
 * opens, the step into creating new media, and the planner that shows it as a sheet.
 */
#include "planner/ui/ContentChoiceRow.h"
#include "planner/ui/ContentPlannerView.h"
#include "planner/ui/ContentPostEditor.h"
#include "planner/ui/ContentPostEditorState.h"
#include "planner/ui/ContentPostStart.h"
#include "planner/ui/ContentTextEditor.h"

#include "base/FileDialogs.h"

#include "library/CreationLibraryFixture.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// Collects label texts first and button texts after them. isVisibleTo() asks whether a widget
// would show along with the given parent, so text scrolled out of view is included and text in
// hidden sections is not.
QStringList visibleTexts(const QWidget& within)
{
    QStringList texts;
    for (const QLabel* label : within.findChildren<QLabel*>())
        if (label->isVisibleTo(&within) && !label->text().isEmpty())
            texts.append(label->text());
    for (const QAbstractButton* button : within.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&within) && !button->text().isEmpty())
            texts.append(button->text());
    return texts;
}

// Finds a button by its exact text and returns null when there is none, so the wording used in the
// tests has to match the dialog's.
QAbstractButton* answer(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Flattens the rows into one list, three names for each in the order earlier, later, remove. Two
// rows give six names.
QStringList accessibleNames(const QList<ContentPostEditor::MediaRow>& rows)
{
    QStringList names;
    for (const ContentPostEditor::MediaRow& row : rows)
        names << row.earlier->accessibleName() << row.later->accessibleName() << row.remove->accessibleName();
    return names;
}

// Scrolls the form to the control, then clicks it; a check box on its box.
void click(ContentPostEditor& sheet, QWidget* control)
{
    sheet.form()->ensureWidgetVisible(control);
    // QTest clicks the centre of a widget when given a null point. A check box stretched across
    // the form may have nothing clickable there, so the click goes 8 pixels from the left edge, at
    // half height.
    const bool box = qobject_cast<QCheckBox*>(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, box ? QPoint(8, control->height() / 2) : QPoint());
}

// Returns the first choice with this title, or null when the chooser does not offer it.
ContentChoiceRow* row(const ContentPostStart& chooser, const QString& title)
{
    for (ContentChoiceRow* choice : chooser.choiceRows())
        if (choice->title() == title)
            return choice;
    return nullptr;
}

// Holds one open editor at a time together with the posts its callback has received.
class PostEditorView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // The editor refers to the fixture's stores, so it must go before the base class tears
        // them down. The explicit dispatch then destroys objects waiting in deleteLater(), which
        // would otherwise linger because no event loop runs between tests.
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CreationLibraryTest::TearDown();
    }

    // Opening another editor destroys the previous one, so a reference returned by an earlier call
    // must not be used afterwards. Prepared media are handed over before the dialog shows.
    ContentPostEditor& open(const ContentPost& post, bool exporting = false,
                            const std::optional<ContentPost>& prepared = std::nullopt)
    {
        editor = std::make_unique<ContentPostEditor>(*content, *store, post, exporting,
                                                     [this](const ContentPost& post) { saved.append(post); });
        if (prepared)
            editor->setPreparedMedia(prepared);
        editor->open();
        editor->activateWindow();
        // Focus and keyboard input depend on the window being active. EXPECT is used because the
        // fatal ASSERT form needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return *editor;
    }

    ContentAttachment file(const QString& relative) { return ContentAttachment::make(writeMedia(relative)); }

    // A stored video post with two shared files and two platform cuts.
    ContentPost videoPost()
    {
        ContentPost post = draft(ContentKind::video, {file(QStringLiteral("Clips/Teaser.mp4")),
                                                      file(QStringLiteral("Clips/Behind the scenes.mp4"))});
        post.caption = QStringLiteral("New single out Friday");
        // The order matters to the tests: Vertical comes first and is therefore what a picker
        // shows until something else is chosen, and Square is one step below it.
        post.videoVariants = QList<ContentAttachment>{file(QStringLiteral("Clips/Vertical.mp4")),
                                                      file(QStringLiteral("Clips/Square.mp4"))};
        // The variants were added after draft() had stored the post, so it is saved again and read
        // back. The editor then opens on the current stored version.
        content->savePost(post);
        return *content->post(post.id);
    }

    std::unique_ptr<ContentPostEditor> editor;
    // One entry per successful save, holding the draft as typed; an empty list proves that nothing
    // was saved.
    QList<ContentPost> saved;
};

} // namespace

TEST_F(PostEditorView, ShowsTheWholeFormOfAStoredVideoPost)
{
    // The post has attachments, variants and two platforms, so the optional sections of the form
    // show up together.
    ContentPostEditor& sheet = open(videoPost());
    EXPECT_EQ(sheet.size(), QSize(680, 710));
    const QStringList texts = visibleTexts(sheet);
    for (const QString& expected :
         {QStringLiteral("Edit draft"), QStringLiteral("LOCAL DRAFT"), QStringLiteral("Media"),
          QStringLiteral("Change media…"), QStringLiteral("Video for each platform"),
          QStringLiteral("Video / post title"), QStringLiteral("Where to post"), QStringLiteral("Shared caption"),
          QStringLiteral("TikTok follows shared caption"), QStringLiteral("Instagram follows shared caption"),
          QStringLiteral("Notes to yourself"), QStringLiteral("This post mentions a limited offer"),
          QStringLiteral("Nothing publishes when you save.")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    // The hint is for posts without media, and the offer note waits for its check box, so both
    // start hidden.
    EXPECT_FALSE(sheet.emptyMediaHint()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.offerNote()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.titleField()->placeholderText(), QStringLiteral("Title this video"));
    EXPECT_EQ(sheet.planPicker()->currentText(), QStringLiteral("Spring single"));
    EXPECT_EQ(sheet.dayPicker()->date(), QDate(2025, 3, 20));
    EXPECT_EQ(sheet.captionEditor()->accessibleName(), QStringLiteral("Post caption"));
    EXPECT_EQ(sheet.notesEditor()->accessibleName(), QStringLiteral("Post notes"));
    // No video has been picked for TikTok, so the picker shows the first variant, labelled with
    // the file's base name and its full name.
    EXPECT_EQ(sheet.platform(ContentDestination::tikTok).video->currentText(), QStringLiteral("Vertical · Vertical.mp4"));
    EXPECT_EQ(accessibleNames(sheet.mediaRows()),
              (QStringList{QStringLiteral("Move Teaser.mp4 earlier"), QStringLiteral("Move Teaser.mp4 later"),
                           QStringLiteral("Remove reference to Teaser.mp4"),
                           QStringLiteral("Move Behind the scenes.mp4 earlier"),
                           QStringLiteral("Move Behind the scenes.mp4 later"),
                           QStringLiteral("Remove reference to Behind the scenes.mp4")}));
    saveScreen(sheet);
    // The form is taller than the sheet, so a second picture is taken from the bottom end.
    sheet.form()->verticalScrollBar()->setValue(sheet.form()->verticalScrollBar()->maximum());
    saveScreen(sheet, QStringLiteral("scrolled"));

    click(sheet, sheet.offerToggle());
    EXPECT_TRUE(sheet.offerNote()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.offerNote()->text(),
              QStringLiteral("You will confirm the offer is still open on the day you prepare this post."));
    // The second format button stands for images. The variants are still in the draft, but the
    // video section hides because the kind no longer fits.
    click(sheet, sheet.formatButtons().at(1));
    EXPECT_EQ(sheet.titleHeading()->text(), QStringLiteral("Post title"));
    EXPECT_EQ(sheet.titleField()->placeholderText(), QStringLiteral("Give this post a title"));
    EXPECT_FALSE(sheet.videoSection()->isVisibleTo(&sheet));
}

TEST_F(PostEditorView, CancelClosesUnchangedDraftsAndAsksAboutChanges)
{
    const ContentPost post = videoPost();
    ContentPostEditor& sheet = open(post);
    // Closes the native window directly, as a window manager would. The dialog has to ignore this,
    // so that leaving always goes through the question about unsaved changes.
    sheet.windowHandle()->close();
    EXPECT_TRUE(sheet.isVisible()) << "closing the window does nothing";
    // The title is back to its old text when Escape arrives, so the comparison with the opened
    // post finds no difference.
    QTest::keyClicks(sheet.titleField(), QStringLiteral("!"));
    QTest::keyClick(sheet.titleField(), Qt::Key_Backspace);
    QTest::keyClick(sheet.titleField(), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible()) << "typed and deleted again: no question";

    ContentPostEditor& again = open(post);
    // Two clicks leave the same platforms ticked but move TikTok behind Instagram, and that new
    // order is enough to bring up the question.
    click(again, again.platformBox(ContentDestination::tikTok));
    click(again, again.platformBox(ContentDestination::tikTok));
    EXPECT_EQ(again.state().draft().destinations,
              (QList<ContentDestination>{ContentDestination::instagram, ContentDestination::tikTok}));
    QTest::keyClick(again.titleField(), Qt::Key_Escape);
    ASSERT_TRUE(again.discardQuestion());
    EXPECT_EQ(again.discardQuestion()->text(), QStringLiteral("Discard these draft changes?"));
    answer(again.discardQuestion(), QStringLiteral("Keep editing"))->click();
    // Lets the answered question finish closing before the Cancel button is tried.
    QCoreApplication::processEvents();
    EXPECT_TRUE(again.isVisible());
    // The Cancel button has to ask just as Escape did, and keeping the draft once must not
    // suppress the next question.
    QTest::mouseClick(again.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(again.discardQuestion());
    answer(again.discardQuestion(), QStringLiteral("Discard changes"))->click();
    EXPECT_FALSE(again.isVisible());
    // The entire post is compared, so a discarded change in any field would show up here.
    EXPECT_EQ(content->post(post.id), post);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(PostEditorView, CtrlSSavesTheDraftAsTypedOrShowsTheRefusal)
{
    const ContentPost post = videoPost();
    ContentPostEditor& sheet = open(post);
    sheet.titleField()->setFocus();
    // With the old title selected, typing replaces it rather than adding to it.
    sheet.titleField()->selectAll();
    QTest::keyClicks(sheet.titleField(), QStringLiteral("  Friday drop "));
    click(sheet, sheet.platformBox(ContentDestination::youtube));
    click(sheet, sheet.platformBox(ContentDestination::facebook));
    sheet.notesEditor()->setFocus();
    QTest::keyClicks(sheet.notesEditor(), QStringLiteral("Pin the comment."));
    // Changes the stored post behind the open editor's back. The sheet now holds an older version
    // than the store, and saving it would overwrite the newer one.
    content->markPosted(post.id, ContentDestination::tikTok, true);

    QTest::keyClick(sheet.titleField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sheet.isVisible());
    // The staleness check answers before the one for publishing records, although the post now has
    // such a record as well.
    EXPECT_EQ(sheet.errorLabel()->text(), QStringLiteral("This post changed while the editor was open. Reopen it to load "
                                                         "the latest version before saving."));
    EXPECT_TRUE(sheet.errorLabel()->isVisible());
    // Plain text keeps the label from interpreting anything in a message as markup.
    EXPECT_EQ(sheet.errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(saved.isEmpty());
    saveScreen(sheet, QStringLiteral("refused"));
    // Removes the publishing record again; left in place, it would make the next save fail for a
    // different reason. The post is then read afresh to pick up its current revision.
    content->markPosted(post.id, ContentDestination::tikTok, false);
    const ContentPost stored = *content->post(post.id);

    ContentPostEditor& fresh = open(stored);
    // Adds a trailing space to "Teaser". The callback should get "Teaser " and the store should
    // hold the trimmed "Teaser".
    QTest::keyClicks(fresh.titleField(), QStringLiteral(" "));
    click(fresh, fresh.platformBox(ContentDestination::youtube));
    QTest::keyClick(fresh.titleField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("Teaser "));
    EXPECT_EQ(saved.first().revision, stored.revision);
    EXPECT_EQ(content->post(post.id)->title, QStringLiteral("Teaser"));
    // A newly ticked platform goes to the end of the stored order.
    EXPECT_EQ(content->post(post.id)->destinations.last(), ContentDestination::youtube);
}

TEST_F(PostEditorView, PlatformCaptionsAndVideoPickersFollowTheTickOrder)
{
    ContentPostEditor& sheet = open(videoPost());
    // Snapchat is ticked before YouTube, and the caption blocks have to appear in that order below
    // the existing ones.
    click(sheet, sheet.platformBox(ContentDestination::snapchat));
    click(sheet, sheet.platformBox(ContentDestination::youtube));
    // Converts the block's corner to the sheet's coordinates, so that blocks can be compared
    // whatever container they sit in.
    const auto top = [&](ContentDestination destination) {
        return sheet.platform(destination).captionBlock->mapTo(&sheet, QPoint()).y();
    };
    // Qt applies layout changes through posted events; without this the positions could still be
    // those from before the ticks.
    QCoreApplication::processEvents();
    EXPECT_LT(top(ContentDestination::instagram), top(ContentDestination::snapchat));
    EXPECT_LT(top(ContentDestination::snapchat), top(ContentDestination::youtube));

    // This reference is used across unticking and ticking again, so the editor has to hide and
    // reuse a platform's widgets rather than delete them.
    const ContentPostEditor::PlatformParts& youtube = sheet.platform(ContentDestination::youtube);
    EXPECT_FALSE(youtube.caption->isVisibleTo(&sheet));
    // Clearing the "follows" box opens the platform's own caption field, filled with the shared
    // text as a starting point.
    click(sheet, youtube.follows);
    ASSERT_TRUE(youtube.caption->isVisibleTo(&sheet));
    EXPECT_EQ(youtube.caption->accessibleName(), QStringLiteral("YouTube caption"));
    EXPECT_EQ(youtube.caption->toPlainText(), QStringLiteral("New single out Friday"));
    youtube.caption->setFocus();
    // Moves the cursor behind the copied caption, so that the typed tag is appended.
    youtube.caption->moveCursor(QTextCursor::End);
    QTest::keyClicks(youtube.caption, QStringLiteral(" #shorts"));
    EXPECT_EQ(sheet.state().draft().captionFor(ContentDestination::youtube),
              QStringLiteral("New single out Friday #shorts"));

    // A video picked for YouTube; unticking hides the platform's parts and keeps its values.
    youtube.video->setFocus();
    // One step down from the default Vertical selects Square, which is the variant at index 1, and
    // this time the id is written to the draft.
    QTest::keyClick(youtube.video, Qt::Key_Down);
    EXPECT_EQ(youtube.video->currentText(), QStringLiteral("Square · Square.mp4"));
    EXPECT_EQ(sheet.state().draft().platformVideoIDs->value(QStringLiteral("youtube")),
              sheet.state().draft().videoVariants->at(1).id);
    click(sheet, sheet.platformBox(ContentDestination::youtube));
    EXPECT_FALSE(youtube.captionBlock->isVisibleTo(&sheet));
    EXPECT_FALSE(youtube.videoRow->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.state().draft().platformVideoIDs->contains(QStringLiteral("youtube")));
    click(sheet, sheet.platformBox(ContentDestination::youtube));
    // The field and the picker show the earlier values again, not the shared caption and the first
    // variant.
    EXPECT_EQ(youtube.caption->toPlainText(), QStringLiteral("New single out Friday #shorts"));
    EXPECT_EQ(youtube.video->currentText(), QStringLiteral("Square · Square.mp4"));
    // The blocks that have just reappeared need their layout before the form can scroll to the
    // right place.
    QCoreApplication::processEvents();
    sheet.form()->ensureWidgetVisible(youtube.caption);
    saveScreen(sheet);
}

TEST_F(PostEditorView, MediaRowsReorderRemoveAndMarkMissingFiles)
{
    const ContentAttachment first = file(QStringLiteral("Photos/First.png"));
    const ContentAttachment second = file(QStringLiteral("Photos/Second.png"));
    ContentPostEditor& sheet = open(draft(ContentKind::images, {first, second}));
    ASSERT_EQ(sheet.mediaRows().size(), 2);
    // The buttons that would move a file past either end are disabled; the first row cannot go
    // earlier, and the last cannot go later.
    EXPECT_FALSE(sheet.mediaRows().at(0).earlier->isEnabled());
    EXPECT_TRUE(sheet.mediaRows().at(0).later->isEnabled());
    EXPECT_TRUE(sheet.mediaRows().at(1).earlier->isEnabled());
    EXPECT_FALSE(sheet.mediaRows().at(1).later->isEnabled());

    click(sheet, sheet.mediaRows().at(0).later);
    // The rows are fetched again after the click instead of being held in a variable, since a
    // change of media changes the list.
    ASSERT_EQ(sheet.mediaRows().size(), 2);
    EXPECT_EQ(sheet.mediaRows().at(0).name->text(), QStringLiteral("Second.png"));
    EXPECT_EQ(sheet.state().draft().attachments, (QList<ContentAttachment>{second, first}));

    // First.png now sits in the second row, so that is the row expected to carry the warning.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Photos/First.png"))));
    // Deleting the file on disk goes through no setter. Rendering the sheet gives the rows a
    // chance to look at the file again before their symbols are read.
    sheet.grab();
    EXPECT_EQ(sheet.mediaRows().at(0).symbol->property("symbol"), QStringLiteral("doc"));
    EXPECT_EQ(sheet.mediaRows().at(1).symbol->property("symbol"), QStringLiteral("exclamationmark.triangle"));
    saveScreen(sheet, QStringLiteral("missing"));

    // Both clicks aim at row 0, because the remaining file moves up once the first is removed.
    click(sheet, sheet.mediaRows().at(0).remove);
    click(sheet, sheet.mediaRows().at(0).remove);
    EXPECT_TRUE(sheet.mediaRows().isEmpty());
    EXPECT_EQ(sheet.mediaButton()->text(), QStringLiteral("Choose media…"));
    EXPECT_EQ(sheet.emptyMediaHint()->text(), QStringLiteral("Attach images or keep this as an idea until it is ready."));
    EXPECT_TRUE(sheet.emptyMediaHint()->isVisibleTo(&sheet));
}

TEST_F(PostEditorView, ExportModeShowsTheStatusUntilTheMediaArrive)
{
    ContentPostEditor& sheet = open(draft(ContentKind::video), true);
    EXPECT_FALSE(sheet.mediaSection()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.exportStatusLabel()->text(), QStringLiteral("Exporting your video… You can write your post now."));
    EXPECT_EQ(sheet.exportStatusSymbol()->property("symbol"), QStringLiteral("film"));
    // Saving is blocked although the post has a title, because the exported video is still
    // missing.
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    for (const QPushButton* format : sheet.formatButtons())
        EXPECT_FALSE(format->isEnabled());
    sheet.setExportStatus(QStringLiteral("Exporting 1080×1920…"));
    EXPECT_EQ(sheet.exportStatusLabel()->text(), QStringLiteral("Exporting 1080×1920…"));
    // Texts stay editable during the export; "Teaser" becomes "Teaser cut" and has to survive the
    // arrival of the media.
    QTest::keyClicks(sheet.titleField(), QStringLiteral(" cut"));
    // The shortcut must respect the same block as the disabled button, so the sheet stays open.
    QTest::keyClick(sheet.titleField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sheet.isVisible());
    saveScreen(sheet, QStringLiteral("exporting"));

    // Starts from the current draft, so the prepared post differs from it only in its attachments.
    ContentPost prepared = sheet.state().draft();
    prepared.attachments = {file(QStringLiteral("Exports/Teaser.mp4"))};
    sheet.setPreparedMedia(prepared);
    EXPECT_EQ(sheet.exportStatusLabel()->text(), QStringLiteral("Your exported video is attached to this post."));
    EXPECT_EQ(sheet.exportStatusSymbol()->property("symbol"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    // The arrival of the media unlocks saving only. The media section stays hidden and the format
    // buttons stay disabled.
    EXPECT_FALSE(sheet.mediaSection()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.formatButtons().first()->isEnabled());
    saveScreen(sheet, QStringLiteral("attached"));
    QTest::keyClick(sheet.titleField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("Teaser cut"));
    EXPECT_EQ(content->post(saved.first().id)->attachments, prepared.attachments);

    // Media prepared before the sheet shows are attached at once.
    ContentPostEditor& late = open(draft(ContentKind::video), true, prepared);
    EXPECT_EQ(late.state().draft().attachments, prepared.attachments);
    EXPECT_EQ(late.exportStatusLabel()->text(), QStringLiteral("Your exported video is attached to this post."));
    EXPECT_TRUE(late.saveButton()->isEnabled());
}

TEST_F(PostEditorView, AReadOnlyStoreDisablesSavingAndTheMediaButton)
{
    breakPlanFile();
    // A second store opened on the damaged plan file comes up read-only, while the fixture's own
    // store is left alone.
    ContentStore readOnly(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(readOnly.readOnly());
    ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Idea")};
    // A day that cannot be parsed forces the date picker to fall back to the fixture's current
    // day.
    post.plannedDay = QStringLiteral("not a day");
    // Declared after the store it refers to, so it is destroyed before it. The callback can be
    // empty because nothing is saved here.
    ContentPostEditor sheet(readOnly, *store, post, false, {});
    sheet.open();
    EXPECT_EQ(sheet.headingLabel()->text(), QStringLiteral("New post"));
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    EXPECT_FALSE(sheet.mediaButton()->isEnabled());
    EXPECT_EQ(sheet.dayPicker()->date(), QDate(2025, 3, 14)) << "today in Chicago";
    // Showing the fallback date must not write it into the draft, which keeps its original text.
    EXPECT_EQ(sheet.state().draft().plannedDay, QStringLiteral("not a day"));
    // Escape closes without a question. If the picker had written 14 March into the draft, the
    // draft would count as changed and the sheet would stay open.
    QTest::keyClick(sheet.titleField(), Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(PostEditorView, ChangeMediaOpensTheChooserInMediaModeAndTakesItsDraft)
{
    const ContentAttachment cover = file(QStringLiteral("Photos/Cover.png"));
    ContentPost post = draft(ContentKind::images, {cover});
    ContentPostEditor& sheet = open(post);
    auto dialogs = std::make_shared<FakeFileDialogs>();
    const QUrl first = writeMedia(QStringLiteral("Photos/Stage.png"));
    const QUrl second = writeMedia(QStringLiteral("Photos/Crowd.jpg"));
    // Both files are queued as the answer to a single file dialog, so one click in the chooser
    // attaches two images.
    dialogs->enqueue({first, second});
    // Has to come before the media button is clicked; the chooser would otherwise not get the fake
    // dialogs.
    sheet.setChooserSupport({}, dialogs);

    click(sheet, sheet.mediaButton());
    ContentPostStart* chooser = sheet.mediaChooser();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    // In this mode the chooser replaces the media but keeps the rest of the post. An images post
    // starts it with the graphic kind.
    EXPECT_TRUE(chooser->state().preservePostDetails());
    EXPECT_EQ(chooser->state().kind(), CreationKind::graphic);
    saveScreen(*chooser, QStringLiteral("chooser"));
    ContentChoiceRow* attach = row(*chooser, QStringLiteral("Add a photo or graphic"));
    ASSERT_TRUE(attach);
    QTest::mouseClick(attach, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The chooser may already be gone or merely hidden; both count as closed.
    EXPECT_FALSE(sheet.mediaChooser() && sheet.mediaChooser()->isVisible());
    ASSERT_EQ(sheet.state().draft().attachments.size(), 2);
    // The chooser returns a whole draft, so this checks that the platforms came back with it
    // unchanged.
    EXPECT_EQ(sheet.state().draft().destinations, post.destinations);
    EXPECT_EQ(sheet.mediaRows().size(), 2);
    EXPECT_TRUE(sheet.isVisible());

    // The chooser took the activation, so the sheet has to get it back before the shortcut is
    // sent.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClick(sheet.titleField(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(sheet.errorLabel()->text(), QString());
    EXPECT_FALSE(sheet.isVisible());
    // Stage and Crowd replaced Cover in the draft, which is a media change, so the save keeps the
    // one original and not the new files.
    ASSERT_EQ(store->savedExports().size(), 1);
    EXPECT_EQ(store->savedExports().first().file.id, cover.id) << "the replaced file stays in the saved media";
}

TEST_F(PostEditorView, TheChooserLeavesTheEditorWhenItTakesTheArtistIntoCreate)
{
    ContentPostEditor& sheet = open(draft(ContentKind::video));
    // Records the kind and post id of each request to start a creation, in place of really opening
    // the create view.
    QList<std::pair<CreationKind, std::optional<QUuid>>> started;
    CreationActions actions;
    actions.startCreation = [&started](CreationKind kind, const std::optional<QUuid>& postID) {
        started.append({kind, postID});
    };
    sheet.setChooserSupport(actions, std::make_shared<FakeFileDialogs>());
    click(sheet, sheet.mediaButton());
    ASSERT_TRUE(sheet.mediaChooser());
    ContentChoiceRow* create = nullptr;
    for (ContentChoiceRow* choice : sheet.mediaChooser()->choiceRows())
        if (choice->title() == ContentPostStartState::createTitle(CreationKind::video))
            create = choice;
    ASSERT_TRUE(create);
    QTest::mouseClick(create, Qt::LeftButton);
    // Going off to create media ends the editor like a cancel: the result is Rejected and the
    // callback gets nothing.
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // The request may arrive only after the dialogs have closed, so the test waits for it instead
    // of expecting it right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started.first().first, CreationKind::video);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(PostEditorView, ThePlannerOpensBothEditorsAsSheets)
{
    QWidget window;
    // The window is the planner's parent and deletes it, so the raw pointer needs no cleanup.
    auto* planner = new ContentPlannerView(*content, *store, {}, std::make_shared<FakeFileDialogs>(), clock,
                                           UuidSource::system(), &window);
    window.resize(900, 600);
    window.show();
    const ContentPost post = draft();
    // Asking the planner's state for an edit is enough to make the view open the sheet.
    planner->state().editPost(post);
    ASSERT_TRUE(planner->postEditor());
    ContentPostEditor* postEditor = planner->postEditor();
    EXPECT_TRUE(postEditor->isVisible());
    QTest::keyClicks(postEditor->titleField(), QStringLiteral(" two"));
    QTest::mouseClick(postEditor->saveButton(), Qt::LeftButton);
    EXPECT_EQ(content->post(post.id)->title, QStringLiteral("Teaser two"));
    // Saving selects the post in the planner and clears the editing request, so the same post can
    // be opened again later.
    EXPECT_EQ(planner->state().selectedPostID(), post.id);
    EXPECT_EQ(planner->state().editingPost(), std::nullopt);

    planner->state().newPlan();
    ASSERT_TRUE(planner->campaignEditor());
    ContentCampaignEditor* planEditor = planner->campaignEditor();
    EXPECT_EQ(planEditor->headingLabel()->text(), QStringLiteral("Create a plan"));
    QTest::keyClicks(planEditor->nameField(), QStringLiteral("Autumn"));
    // Return in the name field confirms the plan editor, without a click on its button.
    QTest::keyClick(planEditor->nameField(), Qt::Key_Return);
    EXPECT_EQ(content->campaigns().last().title, QStringLiteral("Autumn"));
    // The planner switches to the plan that has just been created, which is the last one in the
    // store.
    EXPECT_EQ(planner->state().campaignID(), content->campaigns().last().id);
    EXPECT_EQ(planner->state().editingCampaign(), std::nullopt);
}
