/*
 * Builds the plan sheet and keeps its widgets in step with a ContentCampaignEditorState, which
 * holds the draft. An edit travels from a widget's signal to a setter of the state, and the
 * state's changed signal brings the result back through refresh. Because refresh writes into the
 * same widgets that report edits, it compares values or blocks signals where a write could come
 * back as an edit. The sheet ends either through the save button, once the state reports a
 * successful save, or through reject, which asks the state first.
 */
#include "planner/ui/ContentCampaignEditor.h"

#include "planner/ui/ContentSheet.h"
#include "planner/ui/ContentTextEditor.h"
#include "ui/AppStyle.h"

#include "planner/ContentCampaignEditorState.h"
#include "planner/ContentStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using AppStyle::styledLabel;

ContentCampaignEditor::ContentCampaignEditor(ContentStore& store, const ContentCampaign& original,
                                             std::function<void(const ContentCampaign&)> onSave, QWidget* parent)
    : QDialog(parent)
    , m_state(std::make_unique<ContentCampaignEditorState>(store, original, std::move(onSave)))
{
    // The connections below use this plain pointer; m_state keeps the object alive until the sheet
    // itself is destroyed.
    ContentCampaignEditorState* state = m_state.get();
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    m_heading = styledLabel({}, AppStyle::TextStyle::title2, this);
    layout->addWidget(m_heading);

    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Plan name"));
    m_name->setAccessibleName(QStringLiteral("Plan name"));
    layout->addWidget(m_name);
    // textEdited fires for typing but not for setText, so refresh can fill the field without
    // reporting an edit.
    connect(m_name, &QLineEdit::textEdited, state, &ContentCampaignEditorState::setTitle);

    m_song = new QWidget(this);
    auto* song = new QVBoxLayout(m_song);
    song->setContentsMargins(0, 0, 0, 0);
    song->setSpacing(10);
    auto* songRow = new QHBoxLayout;
    songRow->setSpacing(6);
    songRow->addWidget(ContentSheet::symbol(QStringLiteral("music.note"), 16, AppStyle::colors().text, m_song));
    m_songTitle = styledLabel({}, AppStyle::TextStyle::headline, m_song);
    songRow->addWidget(m_songTitle, 1);
    song->addLayout(songRow);
    m_releaseToggle = new QCheckBox(QStringLiteral("Target release date"), m_song);
    song->addWidget(m_releaseToggle);
    // Unlike textEdited above, toggled also fires when code changes the box, which is why refresh
    // blocks its signals.
    connect(m_releaseToggle, &QCheckBox::toggled, state, &ContentCampaignEditorState::setReleaseTargetOn);
    m_releaseRow = new QWidget(m_song);
    auto* release = new QHBoxLayout(m_releaseRow);
    release->setContentsMargins(0, 0, 0, 0);
    release->addWidget(styledLabel(QStringLiteral("Release target"), AppStyle::TextStyle::body, m_releaseRow));
    m_releasePicker = new QDateEdit(m_releaseRow);
    m_releasePicker->setCalendarPopup(true);
    m_releasePicker->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    m_releasePicker->setAccessibleName(QStringLiteral("Release target"));
    release->addWidget(m_releasePicker);
    release->addStretch(1);
    song->addWidget(m_releaseRow);
    connect(m_releasePicker, &QDateEdit::dateChanged, state, &ContentCampaignEditorState::setReleaseTarget);
    QLabel* availability = styledLabel(
        QStringLiteral("This date belongs to your content plan. Change the song's availability in My music."),
        AppStyle::TextStyle::caption, m_song);
    AppStyle::setSecondary(availability);
    song->addWidget(availability);
    layout->addWidget(m_song);

    layout->addWidget(styledLabel(QStringLiteral("Your plan"), AppStyle::TextStyle::headline, this));
    QLabel* invitation = styledLabel(QStringLiteral("Goals, ideas, release dates, talking points—write it your way."),
                               AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(invitation);
    layout->addWidget(invitation);
    m_notes = new ContentTextEditor(QStringLiteral("Plan notes"), 256, this);
    layout->addWidget(m_notes);
    connect(m_notes, &ContentTextEditor::edited, state, &ContentCampaignEditorState::setNotes);

    m_error = ContentSheet::errorLabel(this);
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a dialog take Return when focused unless autoDefault is off; with it off,
    // Return still reaches the default button while Cancel has the focus.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ContentCampaignEditor::reject);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    m_save = new QPushButton(QStringLiteral("Save plan"), this);
    m_save->setProperty("accent", true);
    m_save->setDefault(true);
    // When save returns false the sheet stays open with the draft intact.
    connect(m_save, &QPushButton::clicked, this, [this, state] {
        if (state->save())
            accept();
    });
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // Comes after all widgets exist, because refresh writes to each of them; the direct call fills
    // them for the first time.
    connect(state, &ContentCampaignEditorState::changed, this, &ContentCampaignEditor::refresh);
    refresh();
}

// Defined here, where ContentCampaignEditorState is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
ContentCampaignEditor::~ContentCampaignEditor() = default;

void ContentCampaignEditor::refresh()
{
    const ContentCampaignEditorState& state = *m_state;
    const ContentCampaign& draft = state.draft();
    m_heading->setText(state.heading());
    // setText moves the cursor to the end, so a field that already matches is left alone. Someone
    // turning "Sping" into "Spring" keeps the cursor after the "r".
    if (m_name->text() != draft.title)
        m_name->setText(draft.title);
    m_song->setVisible(state.hasSong());
    m_songTitle->setText(draft.song ? draft.song->title : QString());
    {
        // Without the blocker a changed check mark would call setReleaseTargetOn in the middle of
        // this refresh.
        const QSignalBlocker quiet(m_releaseToggle);
        m_releaseToggle->setChecked(state.hasReleaseTarget());
    }
    m_releaseRow->setVisible(state.hasReleaseTarget());
    // With no target the hidden picker keeps its last date. An equal date is not written again,
    // and a new one is set silently so that it does not return as a user's choice.
    if (state.hasReleaseTarget() && m_releasePicker->date() != state.releaseTarget()) {
        const QSignalBlocker quiet(m_releasePicker);
        m_releasePicker->setDate(state.releaseTarget());
    }
    m_notes->setText(draft.notes);
    ContentSheet::showError(m_error, state.error().value_or(QString()));
    m_save->setEnabled(state.canSave());
    // The song section, the release row and the error can appear or vanish, so the height is
    // fitted again; the width stays fixed.
    adjustSize();
}

void ContentCampaignEditor::reject()
{
    // A second Escape while the question is up must not stack another one; the QPointer becomes
    // null again once the box is deleted.
    if (m_question)
        return;
    // True means the sheet may close at once. The base class's reject is called because this
    // override would only ask again.
    if (m_state->cancel()) {
        QDialog::reject();
        return;
    }
    ContentCampaignEditorState* state = m_state.get();
    m_question = ContentSheet::askToDiscard(
        this, discardTitle(), [this] { QDialog::reject(); }, [state] { state->keepEditing(); });
}

// QDialog's own handler would call reject; it is not called here, so closing the window does not
// act as Cancel.
void ContentCampaignEditor::closeEvent(QCloseEvent* event)
{
    ContentSheet::refuseClose(event);
}
