/*
 * Builds the appearance controls and keeps them in step with the shared view settings and the
 * toolbar state. A control writes its value to TimelineViewSettings and never updates its
 * neighbours itself. The changed signals of the settings and of the toolbar both lead to sync(),
 * which reads everything back with the controls' signals blocked. The toolbar is held by reference
 * and must outlive this widget.
 */
#include "timeline/ui/TimelineAppearanceEditor.h"

#include "timeline/TimelineToolbarState.h"
#include "timeline/TimelineViewSettings.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* secondaryCaption(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

QSlider* settingSlider(int minimum, int maximum, const QString& name)
{
    // Created without a parent; adding it to the layout of a widget hands the ownership to that
    // widget.
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setAccessibleName(name);
    return slider;
}

} // namespace

TimelineAppearanceEditor::TimelineAppearanceEditor(TimelineToolbarState& toolbar, QWidget* parent)
    : QWidget(parent), m_toolbar(toolbar)
{
    TimelineViewSettings& settings = TimelineViewSettings::shared();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(AppStyle::Spacing::medium);
    stack->addWidget(AppStyle::styledLabel(tr("Timeline appearance"), AppStyle::TextStyle::headline, this));

    m_thumbnails = new QCheckBox(tr("Clip thumbnails"));
    stack->addWidget(m_thumbnails);
    stack->addWidget(secondaryCaption(
        tr("One cached still per video clip. Turn off for plain clips and lighter decoding."), this));

    stack->addWidget(AppStyle::styledLabel(tr("Track height"), AppStyle::TextStyle::caption, this));
    m_height = settingSlider(61, 160, tr("Track height"));
    stack->addWidget(m_height);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(AppStyle::Spacing::tight + 2);
    // The three heights lie inside the slider's range of 61 to 160, so the slider can show each
    // preset exactly.
    for (const auto& [title, height] : {std::pair{tr("Compact"), 61}, {tr("Comfortable"), 90}, {tr("Large"), 140}}) {
        auto* button = new QPushButton(title);
        AppStyle::setTextStyle(button, AppStyle::TextStyle::callout);
        // The height is copied into the lambda, as the loop variable is gone by the time of a
        // click. The button does not touch the slider, which follows through sync().
        connect(button, &QPushButton::clicked, this, [h = height] { TimelineViewSettings::shared().setTrackHeight(h); });
        presets->addWidget(button);
        m_presets.append(button);
    }
    stack->addLayout(presets);

    m_reset = new QPushButton(tr("Reset individual track sizes"));
    stack->addWidget(m_reset, 0, Qt::AlignLeft);
    stack->addWidget(secondaryCaption(
        tr("All tracks resize together. Drag a track’s lower edge to size it individually."), this));

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    stack->addWidget(divider);

    stack->addWidget(AppStyle::styledLabel(tr("Track controls width"), AppStyle::TextStyle::caption, this));
    m_headerWidth = settingSlider(190, 360, tr("Track controls width"));
    stack->addWidget(m_headerWidth);
    stack->addWidget(secondaryCaption(tr("Applies to every track in the workspace."), this));

    connect(m_thumbnails, &QCheckBox::toggled, this,
            [](bool on) { TimelineViewSettings::shared().setShowThumbnails(on); });
    connect(m_height, &QSlider::valueChanged, this,
            [](int height) { TimelineViewSettings::shared().setTrackHeight(height); });
    connect(m_headerWidth, &QSlider::valueChanged, this,
            [](int width) { TimelineViewSettings::shared().setTrackHeaderWidth(width); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_toolbar.resetTrackSizes(); });
    connect(&settings, &TimelineViewSettings::changed, this, &TimelineAppearanceEditor::sync);
    connect(&toolbar, &TimelineToolbarState::changed, this, &TimelineAppearanceEditor::sync);
    // Fills in the first values; until here the check box and sliders hold their Qt defaults, not
    // the stored settings.
    sync();
}

QPushButton* TimelineAppearanceEditor::preset(const QString& title) const
{
    // Compares with the text on the button, which is the translated title; the result is nullptr
    // when none matches.
    for (QPushButton* button : m_presets)
        if (button->text() == title)
            return button;
    return nullptr;
}

void TimelineAppearanceEditor::sync()
{
    const TimelineViewSettings& settings = TimelineViewSettings::shared();
    // Without the blockers, setting a control would send its value back into the settings. A
    // stored height of 90.4 shows as 90, and one of 200 stops at the slider's end, 160; neither
    // may overwrite what is stored. The blockers last until the end of the function.
    const QSignalBlocker thumbnails(m_thumbnails);
    const QSignalBlocker height(m_height);
    const QSignalBlocker width(m_headerWidth);
    m_thumbnails->setChecked(settings.showThumbnails());
    m_height->setValue(int(std::lround(settings.trackHeight())));
    m_headerWidth->setValue(int(std::lround(settings.trackHeaderWidth())));
    // The button depends on the toolbar's state and not on the settings, which is why the
    // toolbar's signal is connected to sync() too.
    m_reset->setEnabled(m_toolbar.canResetTrackSizes());
}
