/*
 * Drives the plan editor dialog with simulated keys and clicks and checks what reaches the screen,
 * the store and the save callback. The fixture writes one plan with a song to a store in a
 * temporary folder, and open() puts a dialog on a plan and waits until it is the active window,
 * since key events go to its fields. Saved plans land in two places, the store and the list filled
 * by the callback, and the tests compare both. The last test builds a second store on a damaged
 * file to see the dialog locked.
 */
#include "planner/ui/ContentCampaignEditor.h"
#include "planner/ui/ContentTextEditor.h"

#include "planner/ContentCampaignEditorState.h"
#include "planner/ContentStore.h"

#include "support/ScreenGrab.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Matches the label exactly and returns null when no button has it. The tests click the result
// straight away, so a changed label must be changed here too.
QAbstractButton* answer(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

class CampaignEditorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Runs after the check of dir, because the path of the plan file is built from it.
        store = std::make_unique<ContentStore>(QUrl::fromLocalFile(QDir(dir.path()).filePath("plan.json")), clock);
        ContentCampaign plan{.title = QStringLiteral("Northbound release"),
                             .notes = QStringLiteral("Teasers first, then the video."),
                             .song = ContentSongReference{.title = QStringLiteral("Northbound")}};
        store->saveCampaign(plan);
        // Reads the plan back instead of keeping the local one, so that later comparisons with the
        // store use the stored form.
        song = store->campaigns().first();
    }

    std::unique_ptr<ContentCampaignEditor> open(const ContentCampaign& plan)
    {
        // The callback records the plan as the editor hands it over, which can differ from what
        // the store keeps.
        auto editor = std::make_unique<ContentCampaignEditor>(
            *store, plan, [this](const ContentCampaign& plan) { saved.append(plan); });
        editor->open();
        editor->activateWindow();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor;
    }

    // Members are destroyed in reverse order, so the store goes before the clock and the folder it
    // was built on.
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(14, 0), QTimeZone::utc())};
    std::unique_ptr<ContentStore> store;
    ContentCampaign song;
    QList<ContentCampaign> saved;
};

} // namespace

TEST_F(CampaignEditorView, EscapeAsksBeforeDiscardingAndTheWindowCannotBeClosed)
{
    auto editor = open(song);
    EXPECT_EQ(editor->headingLabel()->text(), QStringLiteral("Edit plan"));
    EXPECT_EQ(editor->width(), ContentCampaignEditor::sheetWidth);
    EXPECT_EQ(editor->notesEditor()->accessibleName(), QStringLiteral("Plan notes"));
    EXPECT_GE(editor->notesEditor()->minimumHeight(), 256);
    EXPECT_EQ(editor->notesEditor()->toPlainText(), song.notes);

    // Closes at window level, as a title bar button would, rather than through the dialog's own
    // buttons.
    editor->windowHandle()->close();
    EXPECT_TRUE(editor->isVisible()) << "closing the window does nothing";
    QTest::keyClick(editor->nameField(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible()) << "unchanged: closes at once";

    // open() finishes before the assignment, so the new dialog is already active when the old one
    // is destroyed.
    editor = open(song);
    QTest::keyClicks(editor->nameField(), QStringLiteral(" 2"));
    QTest::keyClick(editor->nameField(), Qt::Key_Escape);
    ASSERT_TRUE(editor->discardQuestion());
    EXPECT_EQ(editor->discardQuestion()->text(), QStringLiteral("Discard these plan changes?"));
    saveScreen(*editor->discardQuestion(), QStringLiteral("question"));
    answer(editor->discardQuestion(), QStringLiteral("Keep editing"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Northbound release 2"));

    // The " 2" typed earlier is still in the field, so Cancel has a change to ask about, just as
    // Escape did.
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->discardQuestion());
    answer(editor->discardQuestion(), QStringLiteral("Discard changes"))->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    // Discarding must leave both places alone: the stored plan equals the one from SetUp and the
    // callback has not run.
    EXPECT_EQ(store->campaigns().first(), song);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(CampaignEditorView, ReturnSavesAndABlankNameShowsTheStoresSentenceInRed)
{
    auto editor = open(song);
    EXPECT_FALSE(editor->releaseToggle()->isChecked());
    EXPECT_FALSE(editor->releasePicker()->isVisible());
    // Clicks near the left edge, on the box itself. The default spot is the widget's centre, which
    // can lie beyond the label's text when the toggle is stretched.
    QTest::mouseClick(editor->releaseToggle(), Qt::LeftButton, {}, QPoint(8, editor->releaseToggle()->height() / 2));
    ASSERT_TRUE(editor->releasePicker()->isVisible());
    // Switching the release day on starts from the fake clock's day, and the draft gets it at
    // once, before any save.
    EXPECT_EQ(editor->releasePicker()->date(), QDate(2025, 3, 14));
    EXPECT_EQ(editor->state().draft().song->targetReleaseDay, QStringLiteral("2025-03-14"));
    editor->releasePicker()->setFocus();
    QTest::keyClick(editor->releasePicker(), Qt::Key_Up); // the month section is first: April
    EXPECT_EQ(editor->state().draft().song->targetReleaseDay, QStringLiteral("2025-04-14"));
    editor->notesEditor()->setFocus();
    // The text cursor starts at the beginning after the notes are loaded, so without this the
    // words would be typed in front.
    editor->notesEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->notesEditor(), QStringLiteral(" Tour dates."));

    editor->nameField()->selectAll();
    QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->errorLabel()->isVisible());
    EXPECT_EQ(editor->errorLabel()->text(), QStringLiteral("Give the plan a name before saving."));
    // Plain text keeps any markup in a message from being rendered.
    EXPECT_EQ(editor->errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(editor->errorLabel()->styleSheet().contains(AppStyle::colors().destructive.name()));
    saveScreen(*editor);

    QTest::keyClicks(editor->nameField(), QStringLiteral("Northbound "));
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // Exactly one entry shows that the refused attempt with the blank name did not reach the
    // callback.
    ASSERT_EQ(saved.size(), 1);
    // The trailing space shows the difference between the two results: the callback gets
    // "Northbound " as typed, while the store keeps "Northbound".
    EXPECT_EQ(saved.first().title, QStringLiteral("Northbound "));
    EXPECT_EQ(saved.first().notes, QStringLiteral("Teasers first, then the video. Tour dates."));
    EXPECT_EQ(store->campaigns().first().title, QStringLiteral("Northbound"));
    EXPECT_EQ(store->campaigns().first().song->targetReleaseDay, QStringLiteral("2025-04-14"));
}

TEST_F(CampaignEditorView, APlanWithoutASongAndAReadOnlyStore)
{
    // An empty plan has no song, which hides the song section and turns the heading into the one
    // for a new plan.
    auto editor = open(ContentCampaign{});
    EXPECT_EQ(editor->headingLabel()->text(), QStringLiteral("Create a plan"));
    EXPECT_EQ(editor->nameField()->placeholderText(), QStringLiteral("Plan name"));
    EXPECT_FALSE(editor->songSection()->isVisible());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    saveScreen(*editor, QStringLiteral("new"));

    const QString file = QDir(dir.path()).filePath("broken.json");
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A lone brace is not valid JSON, and a store opened on it is read-only. The file is closed
    // first so that the byte is on disk when the store reads it.
    broken.write("{");
    broken.close();
    ContentStore readOnly(QUrl::fromLocalFile(file), clock);
    // The plan comes from the other store; the dialog shows what it is given, even when its own
    // store could not be read.
    ContentCampaignEditor locked(readOnly, song, {});
    locked.open();
    EXPECT_FALSE(locked.saveButton()->isEnabled());
    EXPECT_TRUE(locked.songSection()->isVisible());
    EXPECT_EQ(locked.songLabel()->text(), QStringLiteral("Northbound"));
    QTest::keyClick(locked.nameField(), Qt::Key_Escape);
    EXPECT_FALSE(locked.isVisible());
}
