/*
 * Builds the column of controls that edits a 3D title's configuration, which it reaches only
 * through a binding. The material, slider and side colour edits each read the whole configuration,
 * change one field and set it back, so changes made elsewhere in the meantime survive. Values
 * travel the other way in sync(), which reads the bindings again and refills the controls. Here
 * only the constructor and the reset button call it, so a host that changes the configuration
 * itself calls sync() to have it shown.
 */
#include "effects/ui/Creator3DTextEditor.h"

#include "effects/ui/Creator3DColorWell.h"
#include "effects/ui/Creator3DOrientationAnglesEditor.h"

#include "base/EnumRaw.h"
#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Word wrap lets a long caption grow in height instead of forcing the column wider.
QLabel* smallCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    label->setWordWrap(true);
    return label;
}

// Narrows the configuration binding to the one double named by the member pointer. Both functions
// hold copies of the binding and the pointer, so neither refers to the editor. Setting depth to
// 0.3 reads the current configuration, replaces depth and writes the whole configuration back.
EditorBinding<double> field(const EditorBinding<Creator3DTextConfiguration>& configuration,
                            double Creator3DTextConfiguration::*key)
{
    return {[configuration, key] { return configuration.value().*key; },
            [configuration, key](const double value) {
                Creator3DTextConfiguration next = configuration.value();
                next.*key = value;
                configuration.setValue(next);
            }};
}

} // namespace

// Rounding to an integer before formatting means -0.4 shows as "0°" without a minus sign. Nearby
// values can share a text: bevels of 0.030 and 0.034 both read "3%".
QString Creator3DTextEditor::valueText(double value, bool percentage)
{
    // lround takes halves away from zero.
    if (percentage)
        return QString::number(std::lround(value * 100)) + QLatin1Char('%');
    return QString::number(std::lround(value)) + QStringLiteral("°");
}

Creator3DTextEditor::Creator3DTextEditor(EditorBinding<Creator3DTextConfiguration> configuration,
                                         std::optional<EditorBinding<QString>> frontColor, QWidget* parent)
    : QWidget(parent), m_configuration(std::move(configuration)), m_frontColor(std::move(frontColor))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* materialRow = new QHBoxLayout;
    QLabel* materialLabel = new QLabel(QStringLiteral("Material"), this);
    materialRow->addWidget(materialLabel);
    m_material = new QComboBox(this);
    m_material->setAccessibleName(QStringLiteral("Material"));
    // The items follow the order of allCases, so a combo box index is also a position in that
    // list. The handler below and sync() both rely on this; sorting or filtering the items would
    // pick the wrong material.
    for (const auto material : allCases<Creator3DTextConfiguration::Material>())
        m_material->addItem(Creator3DTextConfiguration::title(material), rawValue(material));
    // activated is emitted only for the user's choice, so setCurrentIndex in sync() does not write
    // back through the binding.
    connect(m_material, &QComboBox::activated, this, [this](int index) {
        const auto material = allCases<Creator3DTextConfiguration::Material>().value(index);
        Creator3DTextConfiguration next = m_configuration.value();
        next.material = material;
        m_configuration.setValue(next);
    });
    materialRow->addWidget(m_material, 1);
    column->addLayout(materialRow);

    // A local copy, so the colour lambdas capture the binding by value and not the editor.
    const EditorBinding<Creator3DTextConfiguration> bound = m_configuration;
    // When a separate face colour is given, the configuration's own frontColor is neither read nor
    // written by the "Face" well.
    const EditorBinding<QString> face = m_frontColor
        ? *m_frontColor
        : EditorBinding<QString>{[bound] { return bound.value().frontColor; },
                                 [bound](const QString& text) {
                                     Creator3DTextConfiguration next = bound.value();
                                     next.frontColor = text;
                                     bound.setValue(next);
                                 }};
    const EditorBinding<QString> sides{[bound] { return bound.value().sideColor; },
                                       [bound](const QString& text) {
                                           Creator3DTextConfiguration next = bound.value();
                                           next.sideColor = text;
                                           bound.setValue(next);
                                       }};
    auto* colours = new QHBoxLayout;
    m_face = new Creator3DColorWell(QStringLiteral("Face"), face, this);
    m_sides = new Creator3DColorWell(QStringLiteral("Sides"), sides, this);
    colours->addWidget(m_face);
    colours->addWidget(m_sides);
    colours->addStretch(1);
    column->addLayout(colours);

    // The ranges are in the configuration's units and the last argument affects only the text:
    // depth runs from 0 to 0.8 and reads 0% to 80%.
    column->addWidget(sliderRow(depth, QStringLiteral("Depth"), &Creator3DTextConfiguration::depth, 0, 0.8, true));
    column->addWidget(sliderRow(bevel, QStringLiteral("Bevel"), &Creator3DTextConfiguration::bevel, 0, 0.08, true));

    m_orientation = new DisclosureGroup(QStringLiteral("Orientation"), this);
    m_orientation->content()->addSpacing(6);
    m_angles = new Creator3DOrientationAnglesEditor(m_configuration, m_orientation);
    m_orientation->content()->addWidget(m_angles);
    column->addWidget(m_orientation);

    m_lighting = new DisclosureGroup(QStringLiteral("Lighting"), this);
    m_lighting->content()->addSpacing(6);
    auto* lights = new QWidget(m_lighting);
    auto* lightColumn = new QVBoxLayout(lights);
    lightColumn->setContentsMargins(0, 0, 0, 0);
    lightColumn->setSpacing(8);
    lightColumn->addWidget(
        sliderRow(direction, QStringLiteral("Direction"), &Creator3DTextConfiguration::lightAzimuth, -180, 180, false));
    lightColumn->addWidget(
        sliderRow(height, QStringLiteral("Height"), &Creator3DTextConfiguration::lightElevation, -80, 80, false));
    // Intensities may exceed 1, so the key light's upper end of 3 reads 300%.
    lightColumn->addWidget(
        sliderRow(keyLight, QStringLiteral("Key light"), &Creator3DTextConfiguration::lightIntensity, 0, 3, true));
    lightColumn->addWidget(
        sliderRow(fill, QStringLiteral("Fill"), &Creator3DTextConfiguration::ambientIntensity, 0, 2, true));
    m_lighting->content()->addWidget(lights);
    column->addWidget(m_lighting);

    auto* resetLine = new QHBoxLayout;
    resetLine->addWidget(smallCaption(QStringLiteral("Real depth · solid face and side colors"), this), 1);
    resetLine->addSpacing(4);
    m_reset = new QPushButton(QStringLiteral("Reset 3D"), this);
    AppStyle::setTextStyle(m_reset, AppStyle::TextStyle::caption);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // This writes to the binding and not to the controls, so sync() follows to move them to
        // the defaults.
        m_configuration.setValue(Creator3DTextConfiguration());
        sync();
    });
    resetLine->addWidget(m_reset);
    column->addLayout(resetLine);
    column->addWidget(
        smallCaption(QStringLiteral("Turn 3D off to return to your flat title, including its gradient and outline style."),
                     this));
    // This has to come last: sync() uses the slider and label of every entry in m_rows, and they
    // are null until sliderRow has built that row.
    sync();
}

// Builds the widgets of one row and records them in m_rows[row], where sync() and the slider's
// handler find them. Each Row needs its own call, since a second one for the same value would
// replace the recorded pointers.
QWidget* Creator3DTextEditor::sliderRow(Row row, const QString& label, double Creator3DTextConfiguration::*key,
                                        double minimum, double maximum, bool percentage)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* name = new QLabel(label, line);
    AppStyle::setTextStyle(name, AppStyle::TextStyle::caption);
    // The fixed widths here and on the value label keep the sliders of neighbouring rows aligned,
    // whatever their texts.
    name->setFixedWidth(62);
    layout->addWidget(name);
    SliderRow& made = m_rows[row];
    made.binding = field(m_configuration, key);
    made.percentage = percentage;
    made.slider = new DoubleSlider(line);
    made.slider->setRange(minimum, maximum);
    made.slider->setAccessibleName(label);
    layout->addWidget(made.slider, 1);
    made.value = new QLabel(line);
    AppStyle::setTextStyle(made.value, AppStyle::TextStyle::caption);
    made.value->setFixedWidth(42);
    made.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(made.value);
    connect(made.slider, &DoubleSlider::moved, this, [this, row](double value) {
        const SliderRow& target = m_rows[row];
        target.binding.setValue(value);
        // The text comes from reading the binding back, so it shows what was stored even if the
        // setter adjusted the slider's value.
        target.value->setText(valueText(target.binding.value(), target.percentage));
    });
    return line;
}

void Creator3DTextEditor::sync()
{
    const Creator3DTextConfiguration configuration = m_configuration.value();
    // A material missing from the list gives index -1, which leaves the combo box without a
    // selection.
    m_material->setCurrentIndex(allCases<Creator3DTextConfiguration::Material>().indexOf(configuration.material));
    m_face->sync();
    m_sides->sync();
    for (const SliderRow& row : m_rows) {
        const double value = row.binding.value();
        row.slider->setValue(value);
        row.value->setText(valueText(value, row.percentage));
    }
    m_angles->sync();
}
