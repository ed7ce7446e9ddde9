/*
 * Builds a column of controls over one bound settings value and keeps the two in step. An edit in
 * a control goes through change(), which copies the value, alters a field, writes the copy back
 * and calls refresh(). The Rec.709 button writes a whole new value and refreshes by itself.
 * refresh() loads the controls from the binding and decides which rows are visible, so the
 * constructor calls it last, once the widgets it touches exist.
 */
#include "red/ui/REDSettingsEditor.h"

#include "red/REDSettingsRules.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* text(const QString& words, AppStyle::TextStyle style, QWidget* parent)
{
    return AppStyle::styledLabel(words, style, parent);
}

QLabel* secondaryText(const QString& words, AppStyle::TextStyle style, QWidget* parent)
{
    QLabel* label = text(words, style, parent);
    AppStyle::setSecondary(label);
    return label;
}

// Passing the host to the layout's constructor installs the layout there, so the host owns it and
// the widgets added later become its children. The zero margins keep nested rows flush with the
// outer stack.
QHBoxLayout* row(QWidget* host)
{
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The field shows no decimals, but committed() still delivers a double, so the handlers convert it
// before storing.
NumberField* integerField(const QString& name, QWidget* parent)
{
    auto* field = new NumberField(parent);
    field->setFractionDigits(0, 0);
    field->setAccessibleName(name);
    field->setPlaceholderText(name);
    return field;
}

} // namespace

REDSettingsEditor::REDSettingsEditor(EditorBinding<REDRawSettings> settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* header = new QWidget(this);
    QHBoxLayout* headerRow = row(header);
    headerRow->setSpacing(6);
    // QFont::pixelSize() is -1 for a font sized in points, so the style's fonts must be sized in
    // pixels, here and for the slider read-outs.
    const int symbolSize = AppStyle::font(AppStyle::TextStyle::headline).pixelSize();
    auto* symbol = new QLabel(header);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("camera.aperture"), symbolSize).pixmap(symbolSize, symbolSize));
    headerRow->addWidget(symbol);
    headerRow->addWidget(text(QStringLiteral("RED RAW"), AppStyle::TextStyle::headline, header));
    headerRow->addStretch(1);
    stack->addWidget(header);
    stack->addWidget(secondaryText(QStringLiteral("Native RED SDK · on-demand local playback"),
                                   AppStyle::TextStyle::caption, this));

    m_camera = new QCheckBox(QStringLiteral("Use camera ISO and white balance"), this);
    // toggled() also fires when code changes the check state, which is why refresh() blocks this
    // box's signals. Unblocked, a value read from the binding would come back as an edit.
    connect(m_camera, &QCheckBox::toggled, this,
            [this](bool on) { change([on](REDRawSettings& s) { s.useCameraWhiteBalance = on; }); });
    stack->addWidget(m_camera);

    // ISO and kelvin share one host so that a single setVisible() hides both. The tint row is a
    // separate widget and has to be switched along with it.
    m_manual = new QWidget(this);
    QHBoxLayout* manual = row(m_manual);
    manual->addWidget(new QLabel(QStringLiteral("ISO"), m_manual));
    m_iso = integerField(QStringLiteral("ISO"), m_manual);
    manual->addWidget(m_iso);
    manual->addWidget(new QLabel(QStringLiteral("Kelvin"), m_manual));
    m_kelvin = integerField(QStringLiteral("Kelvin"), m_manual);
    manual->addWidget(m_kelvin);
    connect(m_iso, &NumberField::committed, this, [this](double typed) {
        // The number is converted in the capture, before the settings are copied. The refresh() at
        // the end of change() then puts the stored ISO back into the field, so the field shows
        // what the binding holds, not what was typed.
        change([value = REDSettingsRules::typedInteger(typed)](REDRawSettings& s) { s.iso = value; });
    });
    connect(m_kelvin, &NumberField::committed, this, [this](double typed) {
        change([value = REDSettingsRules::typedInteger(typed)](REDRawSettings& s) { s.kelvin = value; });
    });
    stack->addWidget(m_manual);

    // The last two arguments are outputs: the call fills in the slider and read-out members that
    // refresh() uses later.
    m_tintRow = labeledSlider(QStringLiteral("Tint"), -100, 100, &REDRawSettings::tint, m_tint, m_tintValue);
    stack->addWidget(m_tintRow);
    stack->addWidget(labeledSlider(QStringLiteral("Exposure"), -8, 8, &REDRawSettings::exposure, m_exposure,
                                   m_exposureValue));

    stack->addWidget(text(QStringLiteral("IPP2 → Rec.709 output"), AppStyle::TextStyle::callout, this));
    m_warning = text(QStringLiteral("This video editor currently delivers Rec.709. Convert the RAW output setting "
                                    "before rendering."),
                     AppStyle::TextStyle::caption, this);
    m_warning->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    stack->addWidget(m_warning);
    m_rec709 = new QPushButton(QStringLiteral("Use Rec.709 output"), this);
    connect(m_rec709, &QPushButton::clicked, this, [this] {
        // This rule turns one whole settings value into another, so it does not go through
        // change(). The refresh() after it is therefore needed to update the warning, this button
        // and the pickers.
        m_settings.setValue(REDSettingsRules::usingRec709(m_settings.value()));
        refresh();
    });
    stack->addWidget(m_rec709, 0, Qt::AlignLeft);

    m_toneMapRow = picker(QStringLiteral("Tone map"), {0, 1, 2, 3}, &REDRawSettings::toneMapLabel,
                          &REDRawSettings::toneMap, m_toneMap);
    stack->addWidget(m_toneMapRow);
    m_rollOffRow = picker(QStringLiteral("Highlight roll-off"), {0, 1, 2, 3, 4}, &REDRawSettings::rollOffLabel,
                          &REDRawSettings::rollOff, m_rollOff);
    stack->addWidget(m_rollOffRow);

    stack->addWidget(secondaryText(QStringLiteral("RAW changes rebuild the local preview. Final rendering decodes the "
                                                  "original at full resolution with these same settings."),
                                   AppStyle::TextStyle::caption, this));
    refresh();
}

// Serves any double member of the settings: the member pointer says which one the slider edits.
// The handler keeps its own copy of that pointer, since the parameters are gone when the slider
// moves.
QWidget* REDSettingsEditor::labeledSlider(const QString& title, double minimum, double maximum,
                                          double REDRawSettings::*field, DoubleSlider*& slider, QLabel*& readout)
{
    auto* host = new QWidget(this);
    QHBoxLayout* layout = row(host);
    auto* name = new QLabel(title, host);
    name->setFixedWidth(65);
    layout->addWidget(name);
    slider = new DoubleSlider(host);
    slider->setRange(minimum, maximum);
    slider->setAccessibleName(title);
    layout->addWidget(slider, 1);
    readout = new QLabel(host);
    // Digits of equal width, aligned right in a fixed column, keep the number from jittering
    // during a drag.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::body).pixelSize());
    readout->setFont(digits);
    readout->setFixedWidth(42);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(readout);
    connect(slider, &DoubleSlider::moved, this,
            [this, field](double value) { change([field, value](REDRawSettings& s) { s.*field = value; }); });
    return host;
}

QWidget* REDSettingsEditor::picker(const QString& title, const QList<int>& codes, QString (*label)(int),
                                   int REDRawSettings::*field, QComboBox*& box)
{
    auto* host = new QWidget(this);
    QHBoxLayout* layout = row(host);
    layout->addWidget(new QLabel(title, host));
    box = new QComboBox(host);
    box->setAccessibleName(title);
    // The code travels as item data beside its label, so what gets stored does not depend on an
    // item's position in the list.
    for (const int code : codes)
        box->addItem(label(code), code);
    layout->addWidget(box);
    layout->addStretch(1);
    QComboBox* picked = box;
    // activated() reports a choice by the user and not setCurrentIndex() from code, so refresh()
    // cannot start an edit here.
    connect(box, &QComboBox::activated, this, [this, picked, field](int index) {
        const int code = picked->itemData(index).toInt();
        change([field, code](REDRawSettings& s) { s.*field = code; });
    });
    return host;
}

// Starts from the binding's present value, not from what the controls show, so fields changed
// elsewhere survive. Dragging exposure to 1.5, for instance, rewrites exposure and carries the ISO
// over as it stands in the binding.
void REDSettingsEditor::change(const std::function<void(REDRawSettings&)>& edit)
{
    REDRawSettings next = m_settings.value();
    edit(next);
    // The write must come before refresh(), which reads the binding again and would otherwise put
    // the old value back into the controls.
    m_settings.setValue(next);
    refresh();
}

// Works from one copy of the settings, so the values and the visible rows agree with each other.
// Hidden rows are loaded too and are already right when they appear.
void REDSettingsEditor::refresh()
{
    const REDRawSettings s = m_settings.value();
    {
        const QSignalBlocker quiet(m_camera);
        m_camera->setChecked(s.useCameraWhiteBalance);
    }
    const bool manual = REDSettingsRules::manualWhiteBalanceShown(s);
    m_manual->setVisible(manual);
    m_tintRow->setVisible(manual);
    m_iso->setValue(s.iso);
    m_kelvin->setValue(s.kelvin);
    m_tint->setValue(s.tint);
    m_tintValue->setText(REDSettingsRules::readout(s.tint));
    m_exposure->setValue(s.exposure);
    m_exposureValue->setText(REDSettingsRules::readout(s.exposure));
    const bool warning = REDSettingsRules::outputWarningShown(s);
    m_warning->setVisible(warning);
    m_rec709->setVisible(warning);
    const bool pickers = REDSettingsRules::pickersShown(s);
    m_toneMapRow->setVisible(pickers);
    m_rollOffRow->setVisible(pickers);
    {
        const QSignalBlocker quiet(m_toneMap);
        // findData() gives -1 for a code that is not in the list, and the box then shows no
        // choice. A stored tone map of 7 would leave it blank, with the setting itself untouched.
        m_toneMap->setCurrentIndex(m_toneMap->findData(s.toneMap));
    }
    {
        const QSignalBlocker quiet(m_rollOff);
        m_rollOff->setCurrentIndex(m_rollOff->findData(s.rollOff));
    }
}

void REDSettingsEditor::changeEvent(QEvent* event)
{
    // The read-outs and fields follow a change of the locale.
    if (event->type() == QEvent::LocaleChange)
        refresh();
    // The base class still has to see the event, including the kinds not handled here.
    QWidget::changeEvent(event);
}
