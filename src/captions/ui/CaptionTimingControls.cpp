/*
 * Shows the selected caption and sends each edit to the workspace state. Handlers change the state
 * only; its captionsChanged, selectionChanged and viewChanged signals run refresh(), which writes
 * the current values back into the widgets. Text and animation edits go to the caption whose id
 * refresh() last stored in m_caption, while shifts and nudges leave the choice of target to the
 * state. Because data flows both ways, refresh() must not set off the handlers again.
 */
#include "captions/ui/CaptionTimingControls.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "model/CaptionStyle.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    return label;
}

QToolButton* nudgeButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, 12));
    // The button shows only an icon, so the help text doubles as its name for screen readers.
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The hint and the content pane share one column, and refresh() shows exactly one of them. All
// widgets must exist before the closing refresh() call, which uses them without null checks.
CaptionTimingControls::CaptionTimingControls(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new QLabel(QStringLiteral("Generate or import captions to edit their timing here."), this);
    m_empty->setTextFormat(Qt::PlainText);
    AppStyle::setSecondary(m_empty);
    column->addWidget(m_empty);

    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    column->addWidget(m_content);

    m_text = new QLineEdit(m_content);
    m_text->setPlaceholderText(QStringLiteral("Caption text"));
    m_text->setAccessibleName(QStringLiteral("Caption text"));
    // textEdited is emitted for the user's edits but not for setText(), so refresh() can replace
    // the text without writing it back to the state.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_caption)
            m_state.setCaptionText(*m_caption, text);
    });
    content->addWidget(m_text);

    auto* timing = new QHBoxLayout;
    timing->setSpacing(8);
    m_wholeTrack = new QCheckBox(QStringLiteral("Shift whole caption track"), m_content);
    // Unlike textEdited, toggled is also emitted when code changes the box, hence the signal
    // blocker in refresh().
    connect(m_wholeTrack, &QCheckBox::toggled, this, [this](bool on) { m_state.setWholeTrack(on); });
    timing->addWidget(m_wholeTrack);
    m_earlier = new QPushButton(QStringLiteral("Earlier 1f"), m_content);
    // The frame length is read at each click, so a later change of it is followed; a negative
    // amount means earlier.
    connect(m_earlier, &QPushButton::clicked, this, [this] { m_state.shift(-m_state.frame()); });
    timing->addWidget(m_earlier);
    m_later = new QPushButton(QStringLiteral("Later 1f"), m_content);
    connect(m_later, &QPushButton::clicked, this, [this] { m_state.shift(m_state.frame()); });
    timing->addWidget(m_later);
    timing->addStretch(1);
    m_animation = new QToolButton(m_content);
    m_animation->setText(QStringLiteral("Animation · this caption"));
    m_animation->setPopupMode(QToolButton::InstantPopup);
    m_animation->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu() takes no ownership, so the button is made the menu's parent and deletes it.
    m_animationMenu = new QMenu(m_animation);
    for (const CaptionStyle style : allCases<CaptionStyle>()) {
        QAction* action = m_animationMenu->addAction(rawValue(style));
        // The style is fixed per action, but m_caption is read when the action triggers, so this
        // one menu serves whichever caption is selected then.
        connect(action, &QAction::triggered, this, [this, style] {
            if (m_caption)
                m_state.setCaptionStyle(*m_caption, style);
        });
    }
    m_animation->setMenu(m_animationMenu);
    timing->addWidget(m_animation);
    content->addLayout(timing);

    m_wordRow = new QWidget(m_content);
    auto* word = new QHBoxLayout(m_wordRow);
    word->setContentsMargins(0, 0, 0, 0);
    word->setSpacing(10);
    m_word = new QLabel(m_wordRow);
    // Words come from the caption text, so something like "<b>" must show as typed and not be read
    // as markup.
    m_word->setTextFormat(Qt::PlainText);
    QFont semibold = AppStyle::font(AppStyle::TextStyle::body);
    semibold.setWeight(QFont::DemiBold);
    m_word->setFont(semibold);
    // A fixed width keeps the nudge groups in place as words change; refresh() shortens longer
    // words to fit it.
    m_word->setFixedWidth(110);
    word->addWidget(m_word);
    m_start = makeNudge(QStringLiteral("Start"), CaptionTimingEdit::start, m_wordRow);
    m_end = makeNudge(QStringLiteral("End"), CaptionTimingEdit::end, m_wordRow);
    m_move = makeNudge(QStringLiteral("Move"), CaptionTimingEdit::move, m_wordRow);
    // makeNudge() only creates the widgets with the row as parent; they get their positions here,
    // with the value between its two buttons.
    for (const Nudge* group : {&m_start, &m_end, &m_move}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(group->label);
        row->addWidget(group->earlier);
        row->addWidget(group->value);
        row->addWidget(group->later);
        word->addLayout(row);
    }
    word->addStretch(1);
    content->addWidget(m_wordRow);

    m_note = captionLabel(
        QStringLiteral("Correct words here. If the word count changes, word timing is estimated again—adjust it below."),
        m_content);
    AppStyle::setSecondary(m_note);
    m_note->setWordWrap(true);
    content->addWidget(m_note);

    connect(&state, &CaptionTimingWorkspaceState::captionsChanged, this, &CaptionTimingControls::refresh);
    connect(&state, &CaptionTimingWorkspaceState::selectionChanged, this, &CaptionTimingControls::refresh);
    connect(&state, &CaptionTimingWorkspaceState::viewChanged, this, &CaptionTimingControls::refresh);
    refresh();
}

// Both buttons call adjust() with the same edge and opposite one-frame amounts. The returned
// struct holds plain pointers; `parent` owns the widgets.
CaptionTimingControls::Nudge CaptionTimingControls::makeNudge(const QString& label, CaptionTimingEdit edge,
                                                              QWidget* parent)
{
    Nudge group;
    group.label = captionLabel(label, parent);
    group.earlier = nudgeButton(QStringLiteral("minus"), label + QStringLiteral(" earlier by one frame"), parent);
    connect(group.earlier, &QToolButton::clicked, this, [this, edge] { m_state.adjust(edge, -m_state.frame()); });
    group.value = new QLabel(parent);
    QFont digits = AppStyle::font(AppStyle::TextStyle::caption);
    digits.setStyleHint(QFont::Monospace);
    group.value->setFont(digits);
    group.value->setFixedWidth(52);
    group.value->setAlignment(Qt::AlignCenter);
    group.later = nudgeButton(QStringLiteral("plus"), label + QStringLiteral(" later by one frame"), parent);
    connect(group.later, &QToolButton::clicked, this, [this, edge] { m_state.adjust(edge, m_state.frame()); });
    return group;
}

const CaptionTimingControls::Nudge& CaptionTimingControls::nudge(CaptionTimingEdit edge) const
{
    switch (edge) {
    case CaptionTimingEdit::start: return m_start;
    case CaptionTimingEdit::end: return m_end;
    // Move leaves the switch and takes the final return, which also gives the compiler a result
    // for every path.
    case CaptionTimingEdit::move: break;
    }
    return m_move;
}

void CaptionTimingControls::refresh()
{
    const std::optional<VideoTitle> title = m_state.title();
    m_empty->setVisible(!title);
    m_content->setVisible(bool(title));
    // Stored before the early return, so that without a title the id is cleared and the text and
    // animation handlers do nothing.
    m_caption = title ? std::optional(title->id) : std::nullopt;
    if (!title)
        return;
    // The field keeps what is typed into it; it only takes a text that differs, cursor kept.
    if (m_text->text() != title->text) {
        // setText() sends the cursor to the end, so its position is saved first. It is limited to
        // the new length: a cursor at 12 lands at 8 in a text of 8 characters.
        const int cursor = m_text->cursorPosition();
        m_text->setText(title->text);
        m_text->setCursorPosition(std::min(cursor, int(title->text.size())));
    }
    if (m_wholeTrack->isChecked() != m_state.wholeTrack()) {
        // Without the blocker setChecked() would emit toggled and call setWholeTrack() from within
        // a refresh.
        const QSignalBlocker quiet(m_wholeTrack);
        m_wholeTrack->setChecked(m_state.wholeTrack());
    }
    const std::optional<CaptionTimingWorkspaceState::Word> word = m_state.selectedWord();
    m_wordRow->setVisible(bool(word));
    // The labels keep the previous word's values here, unseen because their row has just been
    // hidden.
    if (!word)
        return;
    // Cut to the label's fixed width with an ellipsis; the tooltip carries the full word.
    m_word->setText(m_word->fontMetrics().elidedText(word->text, Qt::ElideRight, m_word->width()));
    m_word->setToolTip(word->text);
    m_start.value->setText(QString::asprintf("%.3f", word->start));
    m_end.value->setText(QString::asprintf("%.3f", word->end));
    // A move is shown by the word's start, so this equals the Start value: a word from 1.5 to 2
    // reads 1.500, 2.000 and 1.500.
    m_move.value->setText(QString::asprintf("%.3f", word->start));
}
