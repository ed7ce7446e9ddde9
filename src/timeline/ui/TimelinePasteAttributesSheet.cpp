/*
 * Builds the dialog once from the attributes the state holds as copied and writes every tick
 * straight back to the state, so the checkboxes keep no choice of their own. Paste tells the state
 * to apply its choices and then accepts, while Cancel only rejects. Both ways end in `finished`,
 * where the state learns that the sheet is closed.
 */
#include "timeline/ui/TimelinePasteAttributesSheet.h"

#include "timeline/VideoTimelineViewState.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TimelinePasteAttributesSheet::TimelinePasteAttributesSheet(VideoTimelineViewState& state, QWidget* parent)
    : QDialog(parent), m_state(state)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Paste Attributes"));
    setFixedWidth(sheetWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    auto* title = new QLabel(tr("Paste Attributes"));
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    auto* message = new QLabel(QStringLiteral("Apply to %1 selected clip(s). Cuts and positions stay the same.")
                                   .arg(state.pasteTargets().size()));
    message->setWordWrap(true);
    AppStyle::setSecondary(message);
    column->addWidget(message);

    // With nothing copied the set stays empty and the sheet shows no toggles at all.
    const QSet<ClipAttribute> available =
        state.copiedAttributes() ? state.copiedAttributes()->available() : QSet<ClipAttribute>{};
    for (ClipAttribute attribute : allCases<ClipAttribute>()) {
        if (!available.contains(attribute))
            continue;
        // Qt reads a single & in a checkbox text as a shortcut marker, so "A & B" is passed as "A
        // && B" to appear as written.
        auto* toggle = new QCheckBox(rawValue(attribute).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The tick is set before the signal is connected, so showing the stored choice does not
        // write it back.
        toggle->setChecked(state.pasteChoices().contains(attribute));
        connect(toggle, &QCheckBox::toggled, this, [this, attribute](bool on) {
            m_state.setPasteChoice(attribute, on);
            sync();
        });
        m_toggles.insert(attribute, toggle);
        column->addWidget(toggle);
    }

    auto* note = new QLabel(tr("Source channels copy only between clips from the same media file."));
    note->setWordWrap(true);
    AppStyle::setTextStyle(note, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(note);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(tr("Cancel"));
    m_paste = new QPushButton(tr("Paste"));
    m_paste->setProperty("accent", true);
    m_paste->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_paste);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The paste must come before accept(), because accept() emits `finished` and that handler
    // closes the paste in the state.
    connect(m_paste, &QPushButton::clicked, this, [this] {
        m_state.applyPaste();
        accept();
    });
    // `finished` follows both accept and reject, Escape included, so closePaste() needs no call in
    // the button handlers.
    connect(this, &QDialog::finished, this, [this] { m_state.closePaste(); });
    sync();
}

void TimelinePasteAttributesSheet::sync()
{
    m_paste->setEnabled(!m_state.pasteChoices().isEmpty());
}
