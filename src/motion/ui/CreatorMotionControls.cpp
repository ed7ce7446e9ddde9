/*
 * Shows two pose components as labelled sliders with a value text, or a notice in place of the
 * slider when the limits fix the component. The widget stores no pose: a drag reads the preview's
 * pose, combines it with the slider value and hands it to the changed callback. The preview's
 * poseChanged signal leads back to refresh, which updates both rows.
 */
#include "motion/ui/CreatorMotionControls.h"

#include "model/CreatorMotionPreview.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int labelWidth = 58;
constexpr int valueWidth = 48;

} // namespace

CreatorMotionControls::CreatorMotionControls(CreatorMotionPreview* preview, std::optional<CreatorMotionLimits> limits,
                                             std::function<void(const CreatorMotionPose&)> changed,
                                             std::function<void(bool)> onEditingChanged, PoseMap displayPose,
                                             PoseMap inputPose, QWidget* parent)
    : QWidget(parent), m_preview(preview), m_limits(std::move(limits)), m_changed(std::move(changed)),
      m_editingChanged(std::move(onEditingChanged)), m_displayPose(std::move(displayPose)),
      m_inputPose(std::move(inputPose))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Fixed-width digits keep the value from shifting sideways while it changes.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    const QList<CreatorMotionControlsModel::Row> rows = CreatorMotionControlsModel::rows(m_limits);
    // refresh pairs these widgets with the model's rows by index, so rows() must return at least
    // two entries in the same order for any limits.
    for (int index = 0; index < 2; ++index) {
        Row& made = m_rows[index];
        made.component = rows[index].component;
        auto* line = new QHBoxLayout;
        made.label = new QLabel(rows[index].label, this);
        AppStyle::setTextStyle(made.label, AppStyle::TextStyle::caption);
        made.label->setFixedWidth(labelWidth);
        made.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(made.label);

        made.slider = new DoubleSlider(this);
        made.slider->setAccessibleName(rows[index].label);
        line->addWidget(made.slider, 1);
        // Shares the slider's place with the same stretch; refresh shows exactly one of the two.
        made.fixed = new QLabel(QStringLiteral("Fixed by linked limits"), this);
        AppStyle::setTextStyle(made.fixed, AppStyle::TextStyle::caption);
        AppStyle::setSecondary(made.fixed);
        made.fixed->setAlignment(Qt::AlignCenter);
        line->addWidget(made.fixed, 1);

        made.value = new QLabel(this);
        made.value->setFont(digits);
        made.value->setFixedWidth(valueWidth);
        made.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(made.value);
        column->addLayout(line);

        // Captured by value, since this local is gone by the time the slider moves.
        const Component component = made.component;
        connect(made.slider, &DoubleSlider::moved, this, [this, component](double value) {
            // The pose is read at the moment of the drag, so changes made elsewhere since the last
            // one are carried along.
            if (m_changed)
                m_changed(CreatorMotionControlsModel::written(shownPose(), component, value, m_inputPose));
        });
        // Press and release bracket a drag, letting the owner treat all moves in between as one
        // edit.
        connect(made.slider, &QSlider::sliderPressed, this, [this] {
            if (m_editingChanged)
                m_editingChanged(true);
        });
        connect(made.slider, &QSlider::sliderReleased, this, [this] {
            if (m_editingChanged)
                m_editingChanged(false);
        });
    }
    // Without a preview the rows show the default pose, passed through the display mapping if
    // there is one.
    if (m_preview)
        connect(m_preview, &CreatorMotionPreview::poseChanged, this, &CreatorMotionControls::refresh);
    refresh();
}

void CreatorMotionControls::setLimits(const std::optional<CreatorMotionLimits>& limits)
{
    // Equal limits are ignored, so the owner can pass them often without a redraw.
    if (limits == m_limits)
        return;
    m_limits = limits;
    refresh();
}

CreatorMotionPose CreatorMotionControls::shownPose() const
{
    const CreatorMotionPose pose = m_preview ? m_preview->pose() : CreatorMotionPose();
    // The display mapping is optional; without it the preview's pose is shown as it is.
    return m_displayPose ? m_displayPose(pose) : pose;
}

void CreatorMotionControls::refresh()
{
    const CreatorMotionPose shown = shownPose();
    const QList<CreatorMotionControlsModel::Row> rows = CreatorMotionControlsModel::rows(m_limits);
    for (int index = 0; index < 2; ++index) {
        const CreatorMotionControlsModel::Row& model = rows[index];
        Row& view = m_rows[index];
        const bool fixed = model.fixed();
        view.slider->setVisible(!fixed);
        view.fixed->setVisible(fixed);
        // The range goes in before the value, because a Qt slider clamps a value to the range it
        // has at that time. A fixed row leaves its hidden slider alone until the limits open
        // again.
        if (!fixed) {
            view.slider->setRange(model.range.lowerBound, model.range.upperBound);
            view.slider->setValue(CreatorMotionControlsModel::sliderValue(shown, model));
        }
        // Set for fixed rows too, so the number stays readable when the slider is hidden.
        view.value->setText(CreatorMotionControlsModel::valueText(shown, model.component));
    }
}
