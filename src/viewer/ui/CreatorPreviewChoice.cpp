/*
 * Builds the sheet that asks which presentation a new video gets. A click on a row goes to
 * m_state, which holds the choice; its selectionChanged signal runs showSelection(), which sets
 * the row marks and the note. The create button hands the state's selection to the caller and
 * accepts, while cancelling goes through reject(). The constructor ends by measuring the finished
 * layout and fixing the sheet's size, so anything that adds height has to be in place before that.
 */
#include "CreatorPreviewChoice.h"

#include "viewer/CreatorPreviewChoiceState.h"
#include "viewer/ui/CreatorPreviewChoiceRow.h"

#include "ui/AppStyle.h"
#include "ui/SheetDimming.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int margin = 24;
constexpr int itemSpacing = 18;

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

CreatorPreviewChoice::CreatorPreviewChoice(std::function<void(CreatorPreviewPresentation)> onChoose,
                                           std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_onChoose(std::move(onChoose)), m_onCancel(std::move(onCancel)),
      m_state(new CreatorPreviewChoiceState(this)), m_dimming(SheetDimming::attach(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(CreatorPreviewChoiceState::heading());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(itemSpacing);

    auto* heading = wrappedLabel(CreatorPreviewChoiceState::heading(), this);
    QFont headingFont = AppStyle::font(AppStyle::TextStyle::title2);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);

    auto* subheading = wrappedLabel(CreatorPreviewChoiceState::subheading(), this);
    AppStyle::setSecondary(subheading);
    column->addWidget(subheading);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const CreatorPreviewPresentation presentation : allCases<CreatorPreviewPresentation>()) {
        auto* row = new CreatorPreviewChoiceRow(presentation, this);
        group->addButton(row);
        m_rows.append(row);
        column->addWidget(row);
        // setChecked() does not emit clicked, so showSelection() does not feed back into the
        // state.
        connect(row, &QAbstractButton::clicked, m_state, [this, presentation] { m_state->select(presentation); });
    }

    m_note = wrappedLabel(QString(), this);
    AppStyle::setTextStyle(m_note, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_note);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // With auto-default on, Cancel would become the default button on gaining focus and take
    // Return away from "Create video".
    m_cancel->setAutoDefault(false);
    m_create = new QPushButton(QStringLiteral("Create video"), this);
    m_create->setProperty("accent", true);
    m_create->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &CreatorPreviewChoice::reject);
    connect(m_create, &QPushButton::clicked, this, [this] {
        // The callback runs first, while the sheet is still open. accept() does not pass through
        // reject(), so m_onCancel is not called.
        if (m_onChoose)
            m_onChoose(m_state->selection());
        accept();
    });
    connect(m_state, &CreatorPreviewChoiceState::selectionChanged, this, &CreatorPreviewChoice::showSelection);

    ensurePolished(); // the style sheet's fonts decide the heights below

    // The note keeps the room of its longest text, so the sheet does not change height with the selection.
    const int noteWidth = sheetWidth - 2 * margin;
    int noteHeight = 0;
    for (const CreatorPreviewPresentation presentation : allCases<CreatorPreviewPresentation>()) {
        m_note->setText(CreatorPreviewChoiceState::note(presentation));
        // Measured at the inner width, 530 - 2 * 24 = 482; notes 16, 32 and 16 high would reserve
        // 32.
        noteHeight = std::max(noteHeight, m_note->heightForWidth(noteWidth));
    }
    m_note->setMinimumHeight(noteHeight);
    // Replaces the last measured note with the selected one and checks the initial row.
    showSelection();

    setFixedWidth(sheetWidth);
    // Comes last, because the layout's height for this width counts the rows and the note's
    // reserved minimum.
    setFixedHeight(heightForWidth(sheetWidth));
}

CreatorPreviewChoiceRow* CreatorPreviewChoice::row(CreatorPreviewPresentation presentation) const
{
    for (CreatorPreviewChoiceRow* row : m_rows) {
        if (row->presentation() == presentation)
            return row;
    }
    return nullptr;
}

QWidget* CreatorPreviewChoice::dimming() const
{
    return m_dimming->cover();
}

void CreatorPreviewChoice::showSelection()
{
    const CreatorPreviewPresentation selection = m_state->selection();
    // In an exclusive group the checked row cannot be unchecked directly; checking the selected
    // row clears the old one, so the result does not depend on the order of the rows.
    for (CreatorPreviewChoiceRow* row : m_rows)
        row->setChecked(row->presentation() == selection);
    m_note->setText(m_state->note());
}

// QDialog sends Escape and a window close through this virtual method, so the override catches
// them along with the button. The callback runs before the sheet is hidden.
void CreatorPreviewChoice::reject()
{
    if (m_onCancel)
        m_onCancel();
    QDialog::reject();
}
