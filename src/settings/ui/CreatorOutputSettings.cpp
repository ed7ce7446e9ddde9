/*
 * Builds four pickers for one destination and keeps them in step with the design behind the
 * project binding. A user's choice runs the picker's write function on a changed copy of the
 * design, which is set back on the binding; reload() then reads the binding again and updates the
 * pickers and the estimate. The pickers have to be filled before the first reload(), because it
 * finds entries by the value stored with them.
 */
#include "settings/ui/CreatorOutputSettings.h"

#include "ui/AppStyle.h"
#include "model/TimelineSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

CreatorOutputSettings::CreatorOutputSettings(EditorBinding<VideoDesign> project, VideoDestination destination,
                                             QWidget* parent)
    : QWidget(parent), m_project(std::move(project)), m_destination(destination)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto* name = new QLabel(displayName(destination));
    name->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(name, AppStyle::TextStyle::headline);
    column->addWidget(name);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    column->addLayout(form);
    m_shape = addPicker(form, QStringLiteral("Shape"), [](VideoProfileSettings& settings, const QVariant& value) {
        settings.aspect = static_cast<VideoAspect>(value.toInt());
    });
    // Items carry the enum as an int, which the write function above casts back and reload()
    // searches for, so all three places must use the same conversion.
    for (const VideoAspect aspect : allCases<VideoAspect>())
        m_shape->addItem(rawValue(aspect), static_cast<int>(aspect));
    m_resolution = addPicker(form, QStringLiteral("Resolution"), [](VideoProfileSettings& settings, const QVariant& value) {
        settings.shortEdge = value.toInt();
    });
    m_resolution->addItem(QStringLiteral("720p"), 720);
    m_resolution->addItem(QStringLiteral("1080p"), 1080);
    m_resolution->addItem(QStringLiteral("2160p · 4K"), 2160);
    m_rate = addPicker(form, QStringLiteral("Frame rate"), [](VideoProfileSettings& settings, const QVariant& value) {
        settings.fps = value.toInt();
    });
    for (const int rate : TimelineSettings::rates)
        m_rate->addItem(QStringLiteral("%1 fps").arg(rate), rate);
    m_quality = addPicker(form, QStringLiteral("Encoding quality"), [](VideoProfileSettings& settings, const QVariant& value) {
        settings.quality = static_cast<VideoQuality>(value.toInt());
    });
    for (const VideoQuality quality : allCases<VideoQuality>())
        m_quality->addItem(rawValue(quality), static_cast<int>(quality));

    m_estimate = new QLabel;
    m_estimate->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_estimate, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_estimate);
    QFont digits = m_estimate->font();
    digits.setStyleHint(QFont::Monospace);
    m_estimate->setFont(digits);
    column->addWidget(m_estimate);
    reload();
}

QComboBox* CreatorOutputSettings::addPicker(QFormLayout* form, const QString& title,
                                            const std::function<void(VideoProfileSettings&, const QVariant&)>& write)
{
    auto* picker = new QComboBox;
    picker->setAccessibleName(title);
    form->addRow(title, picker);
    // `activated` comes from a user's choice and not from setCurrentIndex(), so reload() cannot
    // write to the project. `write` is captured by value because it is called long after
    // addPicker() has returned.
    connect(picker, &QComboBox::activated, this, [this, picker, write](int index) {
        if (!m_project)
            return;
        const QVariant value = picker->itemData(index);
        m_project.set(CreatorOutputChoice::withSetting(m_project.get(), m_destination,
                                                       [&](VideoProfileSettings& settings) { write(settings, value); }));
        // Shows what the design now holds rather than what was picked, should the two differ.
        reload();
    });
    return picker;
}

void CreatorOutputSettings::reload()
{
    if (!m_project)
        return;
    const VideoDesign design = m_project.get();
    const VideoProfileSettings settings = design.settings(m_destination);
    const auto select = [](QComboBox* picker, int value) {
        const QSignalBlocker blocker(picker);
        // findData() gives -1 for a value that is not offered, which leaves the picker blank: a
        // short edge of 1440 matches none of 720, 1080 and 2160. The design keeps its value until
        // the user picks another.
        picker->setCurrentIndex(picker->findData(value));
    };
    select(m_shape, static_cast<int>(settings.aspect));
    select(m_resolution, settings.shortEdge);
    select(m_rate, settings.fps);
    select(m_quality, static_cast<int>(settings.quality));
    // The estimate depends on the design's duration as well as these settings, so it also needs a
    // reload after the timeline's length changes.
    m_estimate->setText(CreatorOutputChoice::estimateLine(settings, design.duration()));
}
