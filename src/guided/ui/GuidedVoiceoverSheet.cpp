/*
 * Builds the dialog and wires it to the session, which holds all the state: the note text, the
 * folder for takes and the flag that says whether the sheet is shown. The panel's start, stop and
 * finished-take callbacks go straight to the session. Done and Escape only clear that flag; taking
 * the sheet down is left to whoever watches it.
 */
#include "guided/ui/GuidedVoiceoverSheet.h"

#include "guided/GuidedEditorSession.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

GuidedVoiceoverSheet::GuidedVoiceoverSheet(GuidedEditorSession& session, const GuidedVoiceoverPanelFactory& makePanel,
                                           QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Record a voiceover"));
    setFixedWidth(600);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* title = AppStyle::styledLabel(QStringLiteral("Record a voiceover"), AppStyle::TextStyle::title2, this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(title);
    m_note = AppStyle::styledLabel(m_session.voiceoverNote(), AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(m_note);
    column->addWidget(m_note);
    // The note is read again at each move of the playhead, so its text follows the playback.
    connect(&m_session.controller(), &VideoEditorControllerInterface::positionChanged, this,
            [this] { m_note->setText(m_session.voiceoverNote()); });
    if (makePanel) {
        // The guarded pointer turns null when the sheet is destroyed, so a callback that arrives
        // afterwards does nothing instead of using a dead object.
        const QPointer<GuidedVoiceoverSheet> self(this);
        m_panel = makePanel(
            m_session.recordingsDirectory(),
            [self](const QUrl& file) {
                if (self)
                    self->m_session.voiceoverRecorded(file);
            },
            [self] {
                if (self)
                    self->m_session.voiceoverStarted();
            },
            [self] {
                if (self)
                    self->m_session.voiceoverStopped();
            },
            this);
        // A factory may also return null; the sheet then has just the note and Done.
        if (m_panel)
            column->addWidget(m_panel);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, [this] { m_session.setShowVoice(false); });
    row->addWidget(m_done);
    column->addLayout(row);
    // Escape closes the sheet as Done does.
    connect(this, &QDialog::rejected, this, [this] { m_session.setShowVoice(false); });
}
