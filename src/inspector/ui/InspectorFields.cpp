/*
 * Builds the labelled controls the inspector pages share and keeps them in step with an
 * EditorBinding or the editor session. For fields and sliders, a user's action runs from the inner
 * widget's signal to the binding, and refresh() then brings the stored value back, so the control
 * shows what was kept rather than what was entered. Number fields pass each commit through a rule
 * first; sliders write directly. The output picker and the delete button call the session and
 * leave their own update to a later refresh(). Every control also reads its first value during
 * construction.
 */
#include "inspector/ui/InspectorFields.h"

#include "inspector/InspectorFormats.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"
#include "ui/SymbolIcons.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldWidth = 72;

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps a label that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    return label;
}

// The monospaced caption readout in the secondary colour.
QLabel* readoutLabel(QWidget* parent)
{
    QLabel* label = captionLabel({}, parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font brings its own size, so the caption's pixel size is put on it to
    // match the label beside it.
    font.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AppStyle::setSecondary(label);
    return label;
}

// The minimum sets how many decimals are kept: position fields pass 2 for exactly two, seconds
// fields 0 for up to two.
NumberField* numberField(const QString& label, int minimumDigits, QWidget* parent)
{
    auto* field = new NumberField(parent);
    field->setFractionDigits(minimumDigits, 2);
    field->setFixedWidth(fieldWidth);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    return field;
}

// A row: the label, room, and the readout; the slider below.
QLabel* sliderColumn(QWidget* host, const QString& label, DoubleSlider* slider, int spacing)
{
    // The column installs itself as the host's layout, so the host must not have one yet. The
    // caller gets the readout back to fill it on refresh.
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* row = new QHBoxLayout;
    row->addWidget(captionLabel(label, host));
    row->addStretch(1);
    QLabel* readout = readoutLabel(host);
    row->addWidget(readout);
    column->addLayout(row);
    slider->setAccessibleName(label);
    column->addWidget(slider);
    return readout;
}

} // namespace

// ---- number fields ----

InspectorNumberControl::InspectorNumberControl(EditorBinding<double> value, QWidget* parent)
    : InspectorControl(parent), m_value(std::move(value))
{
}

// A subclass calls this from its constructor, once its field exists. Until then m_field is null,
// and refresh() uses it without a check.
NumberField* InspectorNumberControl::bind(NumberField* field, Rule rule)
{
    m_field = field;
    connect(m_field, &NumberField::committed, this, [this, rule](double typed) {
        // A rule may answer with no value, and then nothing is written. In a position field, a
        // typed 1.5 is held to 1, and that is what the binding receives.
        if (const std::optional<double> value = rule(typed))
            m_value.setValue(*value);
        // Runs after a refused number too, so the stored value replaces the typed one.
        refresh();
    });
    refresh();
    return field;
}

void InspectorNumberControl::refresh()
{
    m_field->setValue(m_value.value());
}

InspectorPositionField::InspectorPositionField(const QString& label, EditorBinding<double> value, QWidget* parent)
    : InspectorNumberControl(std::move(value), parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* title = captionLabel(label, this);
    row->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    NumberField* field = numberField(label, 2, this);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(bind(field, &InspectorFormats::positionValue));
}

InspectorSecondsField::InspectorSecondsField(const QString& label, EditorBinding<double> value, QWidget* parent)
    : InspectorNumberControl(std::move(value), parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(captionLabel(label, this));
    row->addStretch(1);
    row->addWidget(bind(numberField(label, 0, this), &InspectorFormats::secondsValue));
    m_unit = captionLabel(InspectorFormats::secondsUnit, this);
    AppStyle::setSecondary(m_unit);
    m_unit->setFixedWidth(18);
    m_unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_unit);
}

// ---- sliders ----

InspectorSliderControl::InspectorSliderControl(const QString& label, EditorBinding<double> value, double minimum,
                                               double maximum, int spacing, Text text, QWidget* parent)
    : InspectorControl(parent), m_value(std::move(value)), m_text(text), m_slider(new DoubleSlider(this))
{
    // The range is set before refresh() puts in the first value, so that value meets this
    // control's limits and not the slider's defaults.
    m_slider->setRange(minimum, maximum);
    m_readout = sliderColumn(this, label, m_slider, spacing);
    // The value is read back after the write, so slider and readout both follow a binding that
    // changes what it is given.
    connect(m_slider, &DoubleSlider::moved, this, [this](double moved) {
        m_value.setValue(moved);
        refresh();
    });
    // Needs m_readout, which sliderColumn() has returned above.
    refresh();
}

void InspectorSliderControl::refresh()
{
    const double value = m_value.value();
    m_readout->setText(m_text(value));
    m_slider->setValue(value);
}

// Text is a plain function pointer, so the lambda passed for it must stay without captures.
InspectorAdjustable::InspectorAdjustable(const QString& label, EditorBinding<double> value, double minimum,
                                         double maximum, QWidget* parent)
    : InspectorSliderControl(label, std::move(value), minimum, maximum, 5,
                             [](double shown) { return InspectorFormats::adjustableText(shown); }, parent)
{
}

InspectorGainControl::InspectorGainControl(const QString& label, EditorBinding<double> value, QWidget* parent)
    : InspectorSliderControl(label, std::move(value), 0, InspectorFormats::maximumGain, 6, &InspectorFormats::gainText,
                             parent)
{
}

// ---- output picker ----

InspectorOutputSelector::InspectorOutputSelector(VideoTimelineEditorSession& session, QWidget* parent)
    : InspectorControl(parent), m_session(session)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(captionLabel(QStringLiteral("Format"), this));
    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(QStringLiteral("Format"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(m_picker, 1);
    // The activated signal is sent for a user's choice and not for changes made in code, so
    // refresh() can set the index without writing a profile id.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        m_session.setProfileID(m_picker->itemData(index).toString());
    });
    refresh();
}

void InspectorOutputSelector::refresh()
{
    const QList<VideoOutputProfile> profiles = m_session.outputPickerOptions();
    QStringList ids;
    QStringList entries;
    for (const VideoOutputProfile& profile : profiles) {
        ids << profile.id();
        entries << InspectorFormats::outputEntry(profile);
    }
    // Reads back what the picker holds now, to rebuild it only when something differs; an
    // unchanged list is left alone.
    QStringList shown;
    QStringList shownIDs;
    for (int i = 0; i < m_picker->count(); ++i) {
        shown << m_picker->itemText(i);
        shownIDs << m_picker->itemData(i).toString();
    }
    // Both lists count: a profile can change its text under the same id, and two profiles can
    // share a text but not an id.
    if (shown != entries || shownIDs != ids) {
        // Clearing and filling move the current index, which would send change signals to
        // listeners outside.
        const QSignalBlocker quiet(m_picker);
        m_picker->clear();
        for (qsizetype i = 0; i < ids.size(); ++i)
            m_picker->addItem(entries[i], ids[i]);
    }
    // Set on every refresh, because filling an empty picker makes its first entry current.
    const std::optional<QString> current = m_session.outputPickerSelection();
    {
        const QSignalBlocker quiet(m_picker);
        // Without a selection, or with an id that is not in the list, the index is -1 and the
        // picker shows no choice.
        m_picker->setCurrentIndex(current ? int(ids.indexOf(*current)) : -1);
    }
    creatorHelp(m_picker, InspectorFormats::outputHelp(m_session.profile()));
}

// ---- overlay deletion ----

InspectorDeleteOverlayButton::InspectorDeleteOverlayButton(VideoTimelineEditorSession& session, QWidget* parent)
    : InspectorControl(parent), m_session(session)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(SymbolIcons::icon(QStringLiteral("trash"), 12, AppStyle::colors().destructive), {}, this);
    m_button->setProperty("destructive", true);
    AppStyle::setTextStyle(m_button, AppStyle::TextStyle::caption);
    row->addWidget(m_button, 0, Qt::AlignLeft);
    // Acts on whatever the session has selected at the click; the button keeps no id of its own.
    connect(m_button, &QPushButton::clicked, this, [this] { m_session.deleteSelectedOverlay(); });
    refresh();
}

void InspectorDeleteOverlayButton::refresh()
{
    // The title depends on the design and on the output being edited, and either can change while
    // the button exists.
    m_button->setText(InspectorFormats::deleteOverlayTitle(m_session.design(), m_session.editedProfileID()));
}

// ---- the pages' names ----

namespace InspectorFields {

// As with the other functions here, the parent owns the new control; with a null parent the caller
// does.
InspectorPositionField* positionField(const QString& label, EditorBinding<double> value, QWidget* parent)
{
    return new InspectorPositionField(label, std::move(value), parent);
}

InspectorSecondsField* numeric(const QString& label, EditorBinding<double> value, QWidget* parent)
{
    return new InspectorSecondsField(label, std::move(value), parent);
}

InspectorAdjustable* adjustable(const QString& label, EditorBinding<double> value, double minimum, double maximum,
                                QWidget* parent)
{
    return new InspectorAdjustable(label, std::move(value), minimum, maximum, parent);
}

InspectorGainControl* gainControl(const QString& label, EditorBinding<double> value, QWidget* parent)
{
    return new InspectorGainControl(label, std::move(value), parent);
}

InspectorOutputSelector* outputSelector(VideoTimelineEditorSession& session, QWidget* parent)
{
    return new InspectorOutputSelector(session, parent);
}

InspectorDeleteOverlayButton* deleteOverlayButton(VideoTimelineEditorSession& session, QWidget* parent)
{
    return new InspectorDeleteOverlayButton(session, parent);
}

} // namespace InspectorFields
