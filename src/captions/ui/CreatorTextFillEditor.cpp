/*
 * Edits a text fill that is either one solid colour or a two-colour gradient, depending on whether
 * the gradient binding holds a value. The two bindings are the only storage: the widgets read from
 * them in sync() and write through them. Changes to an existing gradient go through
 * editGradient(), while the check box creates or removes it.
 */
#include "captions/ui/CreatorTextFillEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The directions offered, by angle.
const QList<std::pair<QString, double>>& directions()
{
    // The angle is both the stored value and the key by which sync() finds the entry, so each one
    // must be unique.
    static const QList<std::pair<QString, double>> list{
        {QStringLiteral("Left to right"), 0}, {QStringLiteral("Bottom to top"), 90}, {QStringLiteral("Diagonal"), 45}};
    return list;
}

} // namespace

CreatorTextFillEditor::CreatorTextFillEditor(EditorBinding<QString> color,
                                             EditorBinding<std::optional<VideoTextGradient>> gradient, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_gradient(std::move(gradient))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    m_toggle = new QCheckBox(QStringLiteral("Gradient fill"), this);
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when the box is set from code. If the box already agrees with the
        // binding there is nothing to do, and an existing gradient is not overwritten with the
        // starting values.
        if (on == m_gradient.get().has_value())
            return;
        if (on)
            m_gradient.set(VideoTextGradient{m_color.get(), QStringLiteral("22D3EE"), 90});
        else
            m_gradient.set(std::nullopt);
        sync();
    });
    stack->addWidget(m_toggle);

    m_solid = new QWidget(this);
    auto* solid = new QHBoxLayout(m_solid);
    solid->setContentsMargins(0, 0, 0, 0);
    m_text = new CaptionColorSwatch(QStringLiteral("Text color"), m_color, m_solid);
    solid->addWidget(m_text);
    solid->addStretch(1);
    stack->addWidget(m_solid);

    m_twoColour = new QWidget(this);
    auto* twoColour = new QVBoxLayout(m_twoColour);
    twoColour->setContentsMargins(0, 0, 0, 0);
    twoColour->setSpacing(10);
    auto* pair = new QHBoxLayout;
    // Builds a binding to one colour of the gradient. Reading falls back to a default gradient
    // when there is none, since the hidden swatches are synced too; writing goes through
    // editGradient().
    const auto part = [this](QString VideoTextGradient::*field) -> EditorBinding<QString> {
        return {[this, field] { return m_gradient.get().value_or(VideoTextGradient{}).*field; },
                [this, field](const QString& text) { editGradient([&](VideoTextGradient& g) { g.*field = text; }); }};
    };
    m_first = new CaptionColorSwatch(QStringLiteral("First"), part(&VideoTextGradient::first), m_twoColour);
    m_second = new CaptionColorSwatch(QStringLiteral("Second"), part(&VideoTextGradient::second), m_twoColour);
    pair->addWidget(m_first);
    pair->addWidget(m_second);
    pair->addStretch(1);
    twoColour->addLayout(pair);
    auto* direction = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Direction"), m_twoColour);
    label->setTextFormat(Qt::PlainText);
    direction->addWidget(label);
    m_direction = new QComboBox(m_twoColour);
    m_direction->setAccessibleName(QStringLiteral("Direction"));
    for (const auto& [label, angle] : directions())
        m_direction->addItem(label, angle);
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        const double angle = m_direction->itemData(index).toDouble();
        editGradient([angle](VideoTextGradient& g) { g.angle = angle; });
    });
    direction->addWidget(m_direction);
    direction->addStretch(1);
    twoColour->addLayout(direction);
    stack->addWidget(m_twoColour);
    sync();
}

void CreatorTextFillEditor::setPicker(const CaptionColorSwatch::Picker& picker)
{
    for (CaptionColorSwatch* swatch : {m_text, m_first, m_second})
        swatch->setPicker(picker);
}

// Changes a copy and stores it whole, so the other fields keep their values. Without a gradient it
// does nothing, which means that only the check box can create one.
void CreatorTextFillEditor::editGradient(const std::function<void(VideoTextGradient&)>& change)
{
    std::optional<VideoTextGradient> gradient = m_gradient.get();
    if (!gradient)
        return;
    change(*gradient);
    m_gradient.set(gradient);
    sync();
}

void CreatorTextFillEditor::sync()
{
    const std::optional<VideoTextGradient> gradient = m_gradient.get();
    {
        // Blocks the toggled handler, which would otherwise run for a change that came from the
        // binding.
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(gradient.has_value());
    }
    m_solid->setVisible(!gradient);
    m_twoColour->setVisible(gradient.has_value());
    m_text->sync();
    m_first->sync();
    m_second->sync();
    const QSignalBlocker quiet(m_direction);
    // An angle outside the list, such as 30, selects nothing and is itself left unchanged.
    m_direction->setCurrentIndex(gradient ? m_direction->findData(gradient->angle) : -1);
}
