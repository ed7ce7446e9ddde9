/*
 * Builds three angle rows, a line of preset buttons and a full reset over one shared configuration
 * binding. Each control writes through the binding and then calls sync, which reads all three
 * angles back into the fields. Nothing here watches the binding, so a change made elsewhere shows
 * up at the next sync.
 */
#include "effects/ui/Creator3DOrientationAnglesEditor.h"

#include "model/Creator3DOrientation.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/NumberField.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLabel* dot(const QColor& color, QWidget* parent)
{
    QPixmap pixmap(5, 5);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 5, 5));
    // Painting ends before the label takes the pixmap.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(5, 5);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    return label;
}

} // namespace

// The member pointer selects which angle the binding reads and writes, so one function serves all
// three rows. With limits of -85 and 85, writing 120 stores 85.
EditorBinding<double> Creator3DOrientationAnglesEditor::angleBinding(
    EditorBinding<Creator3DTextConfiguration> configuration, double Creator3DTextConfiguration::*key, double minimum,
    double maximum)
{
    return {[configuration, key] { return configuration.value().*key; },
            [configuration, key, minimum, maximum](const double value) {
                // std::clamp would pass NaN through, because its comparisons with NaN are false.
                // Infinity is dropped as well rather than stored as a limit.
                if (!std::isfinite(value))
                    return;
                // The configuration is read at the moment of writing and written back whole, so
                // changes made to other members since the binding was created are kept.
                Creator3DTextConfiguration next = configuration.value();
                next.*key = std::clamp(value, minimum, maximum);
                configuration.setValue(next);
            }};
}

Creator3DOrientationAnglesEditor::Creator3DOrientationAnglesEditor(
    EditorBinding<Creator3DTextConfiguration> configuration, QWidget* parent)
    : QWidget(parent), m_configuration(std::move(configuration))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* note = caption(QStringLiteral("Drag the 3D control in the preview, or enter exact angles here."), this);
    note->setWordWrap(true);
    AppStyle::setSecondary(note);
    column->addWidget(note);

    struct Row {
        QString label;
        QColor color;
        double Creator3DTextConfiguration::*key;
        double range;
        QString accessibility;
    };
    // The order must match the Axis enum, because field and resetButton use its values as indexes.
    // Turn and tilt stop at 85 degrees, short of the 90 at which a flat title is seen edge-on,
    // while roll covers half a turn each way.
    const Row rows[3] = {
        {QStringLiteral("Turn · Y"), QColor(52, 199, 89), &Creator3DTextConfiguration::yaw, 85,
         QStringLiteral("3D turn degrees")},
        {QStringLiteral("Tilt · X"), QColor(255, 59, 48), &Creator3DTextConfiguration::pitch, 85,
         QStringLiteral("3D tilt degrees")},
        {QStringLiteral("Roll · Z"), QColor(10, 132, 255), &Creator3DTextConfiguration::roll, 180,
         QStringLiteral("3D roll degrees")},
    };
    for (int axis = 0; axis < 3; ++axis) {
        const Row& row = rows[axis];
        m_angles[axis] = angleBinding(m_configuration, row.key, -row.range, row.range);
        auto* line = new QHBoxLayout;
        line->setSpacing(7);
        line->addWidget(dot(row.color, this));
        QLabel* label = caption(row.label, this);
        label->setFixedWidth(64);
        line->addWidget(label);
        auto* field = new NumberField(this);
        field->setFractionDigits(0, 1);
        field->setPlaceholderText(QStringLiteral("0"));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(62);
        field->setAccessibleName(row.accessibility);
        AppStyle::setTextStyle(field, AppStyle::TextStyle::caption);
        // The handlers below run long after this loop pass has ended, so each captures its own
        // copy of the binding.
        const EditorBinding<double> angle = m_angles[axis];
        connect(field, &NumberField::committed, this, [this, angle](double value) {
            angle.setValue(value);
            // Reading back replaces the typed number with the stored one: after 120 is entered for
            // the turn, the field shows 85. A rejected value gives way to the angle that was there
            // before.
            sync();
        });
        m_fields[axis] = field;
        line->addWidget(field);
        QLabel* degrees = caption(QStringLiteral("°"), this);
        AppStyle::setSecondary(degrees);
        line->addWidget(degrees);
        line->addStretch(1);
        line->addSpacing(4);
        auto* reset = new QToolButton(this);
        reset->setAutoRaise(true);
        reset->setIcon(SymbolIcons::icon(QStringLiteral("arrow.counterclockwise"), 12));
        reset->setAccessibleName(QStringLiteral("Reset ") + row.accessibility);
        creatorHelp(reset, QStringLiteral("Reset ") + row.label);
        connect(reset, &QToolButton::clicked, this, [this, angle] {
            // Zero lies inside the range of each row, so the clamp leaves it as it is.
            angle.setValue(0);
            sync();
        });
        m_resets[axis] = reset;
        line->addWidget(reset);
        column->addLayout(line);
    }

    auto* presets = new QHBoxLayout;
    presets->setSpacing(12);
    presets->addStretch(1);
    for (const Creator3DOrientation::Preset preset : Creator3DOrientation::presets()) {
        auto* button = new QPushButton(Creator3DOrientation::title(preset), this);
        button->setFlat(true);
        AppStyle::setTextStyle(button, AppStyle::TextStyle::caption);
        connect(button, &QPushButton::clicked, this, [this, preset] {
            // The preset is applied to the configuration as it is at the click, so earlier edits
            // are the starting point, not the state at construction.
            m_configuration.setValue(Creator3DOrientation::orientation(preset).applying(m_configuration.value()));
            sync();
        });
        // Buttons are kept in the order of presets(), which is the order presetButton counts in;
        // an index outside the list gives null there.
        m_presets.append(button);
        presets->addWidget(button);
    }
    presets->addStretch(1);
    column->addLayout(presets);

    m_resetOrientation = new QPushButton(QStringLiteral("Reset orientation"), this);
    AppStyle::setTextStyle(m_resetOrientation, AppStyle::TextStyle::caption);
    connect(m_resetOrientation, &QPushButton::clicked, this, [this] {
        // All three angles go through Creator3DOrientation in a single write, where the row resets
        // go through their own clamped bindings.
        m_configuration.setValue(Creator3DOrientation(0, 0, 0).applying(m_configuration.value()));
        sync();
    });
    column->addWidget(m_resetOrientation, 0, Qt::AlignHCenter);
    // This has to come after the loop above, since sync uses all three field pointers.
    sync();
}

void Creator3DOrientationAnglesEditor::sync()
{
    for (int axis = 0; axis < 3; ++axis)
        m_fields[axis]->setValue(m_angles[axis].value());
}
