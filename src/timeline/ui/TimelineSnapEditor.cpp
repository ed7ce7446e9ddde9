/*
 * Edits the snap settings through a binding and keeps no copy of them. Each handler reads the
 * current settings, changes one part and stores the result, then sync() fills the controls from
 * what is stored. Text that cannot be read as a number is therefore replaced by the stored value.
 */
#include "timeline/ui/TimelineSnapEditor.h"

#include "timeline/TimelineSnapEditing.h"

#include "ui/AppStyle.h"

#include "base/EnumRaw.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text format stops Qt from reading a label's text as rich text.
QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QHBoxLayout* row(QVBoxLayout* stack)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(AppStyle::Spacing::small);
    stack->addLayout(line);
    return line;
}

} // namespace

TimelineSnapEditor::TimelineSnapEditor(TimelineBinding<TimelineSnapSettings> settings, double playhead,
                                       QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_playhead(playhead)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(AppStyle::Spacing::medium);
    stack->addWidget(AppStyle::styledLabel(tr("Tempo & snapping"), AppStyle::TextStyle::headline, this));

    QHBoxLayout* modeRow = row(stack);
    modeRow->addWidget(plainLabel(tr("Mode")));
    m_mode = new QComboBox;
    m_mode->setAccessibleName(tr("Mode"));
    // Items are added in allCases order because sync() selects a row by caseIndex() and the
    // handler below turns a row back into a mode.
    for (TimelineSnapMode mode : allCases<TimelineSnapMode>())
        m_mode->addItem(rawValue(mode), int(caseIndex(mode)));
    modeRow->addWidget(m_mode, 1);

    QHBoxLayout* tempoRow = row(stack);
    tempoRow->addWidget(plainLabel(tr("Tempo")));
    m_tempo = new QLineEdit;
    m_tempo->setPlaceholderText(tr("BPM"));
    m_tempo->setAccessibleName(tr("Tempo"));
    m_tempo->setFixedWidth(70);
    tempoRow->addWidget(m_tempo);
    tempoRow->addWidget(plainLabel(tr("BPM")));
    tempoRow->addStretch(1);

    QHBoxLayout* gridRow = row(stack);
    gridRow->addWidget(plainLabel(tr("Grid")));
    m_grid = new QComboBox;
    m_grid->setAccessibleName(tr("Grid"));
    // The step count travels as item data, so the stored subdivision is found by value and does
    // not depend on the order of the choices.
    for (const auto& [title, steps] : TimelineSnapEditing::gridChoices())
        m_grid->addItem(title, steps);
    gridRow->addWidget(m_grid, 1);

    QHBoxLayout* offsetRow = row(stack);
    offsetRow->addWidget(plainLabel(tr("First beat")));
    m_offset = new QLineEdit;
    m_offset->setPlaceholderText(tr("Offset"));
    m_offset->setAccessibleName(tr("First beat"));
    m_offset->setFixedWidth(80);
    offsetRow->addWidget(m_offset);
    offsetRow->addWidget(plainLabel(tr("seconds")));
    offsetRow->addStretch(1);

    m_firstBeat = new QPushButton(tr("Set first beat at playhead"));
    stack->addWidget(m_firstBeat, 0, Qt::AlignLeft);

    QLabel* caption = AppStyle::styledLabel(
        tr("Align the first beat with your song. Cuts, moves and trims snap to the nearest video frame on the grid. "
           "This does not change playback speed or automatically detect tempo."),
        AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(caption);
    stack->addWidget(caption);

    // `activated` fires for a user's choice only. The setCurrentIndex() calls in sync() do not
    // trigger it, so refreshing the controls writes nothing.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        TimelineSnapSettings next = m_settings.get();
        // A row outside the list keeps the current mode.
        next.mode = allCases<TimelineSnapMode>().value(index, next.mode);
        write(next);
    });
    connect(m_grid, &QComboBox::activated, this, [this](int index) {
        TimelineSnapSettings next = m_settings.get();
        next.subdivision = m_grid->itemData(index).toInt();
        write(next);
    });
    // This runs on Return and when the field loses focus, not on every keystroke, so a half-typed
    // tempo is not stored.
    connect(m_tempo, &QLineEdit::editingFinished, this, [this] {
        if (const auto tempo = TimelineSnapEditing::parsedNumber(m_tempo->text()))
            write(TimelineSnapEditing::withTempo(m_settings.get(), *tempo));
        // write() has already refreshed the fields when the number was accepted. This call is for
        // rejected text, which would otherwise stay in the field.
        sync();
    });
    connect(m_offset, &QLineEdit::editingFinished, this, [this] {
        if (const auto offset = TimelineSnapEditing::parsedNumber(m_offset->text()))
            write(TimelineSnapEditing::withOffset(m_settings.get(), *offset));
        sync();
    });
    connect(m_firstBeat, &QPushButton::clicked, this, [this] {
        // The binding is changed directly here, bypassing write(), so the fields need their own
        // refresh. m_playhead does not follow later playback.
        TimelineSnapEditing::setFirstBeatAtPlayhead(m_settings, m_playhead);
        sync();
    });
    sync();
}

void TimelineSnapEditor::write(const TimelineSnapSettings& settings)
{
    // Equal settings are not stored again, which spares the binding a write without effect. The
    // refresh still runs, so text such as "120.0" returns to its usual form.
    if (settings != m_settings.get())
        m_settings.set(settings);
    sync();
}

void TimelineSnapEditor::sync()
{
    const TimelineSnapSettings settings = m_settings.get();
    m_mode->setCurrentIndex(int(caseIndex(settings.mode)));
    // findData() gives -1 for a subdivision that is not among the choices, which leaves the picker
    // without a selection.
    m_grid->setCurrentIndex(m_grid->findData(settings.subdivision));
    m_tempo->setText(TimelineSnapEditing::numberText(TimelineSnapEditing::shownTempo(settings), 3));
    m_offset->setText(TimelineSnapEditing::numberText(TimelineSnapEditing::shownOffset(settings), 3));
}
