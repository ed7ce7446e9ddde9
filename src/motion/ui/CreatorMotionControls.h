#pragma once

#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "motion/CreatorMotionControlsModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CreatorMotionPreview;
class DoubleSlider;
class QLabel;

// The "Scale" and "Rotation" sliders over the pose a preview holds. Each slider stays within its
// row's range; a user's move hands the whole edited pose to `changed`, a press and a release of a
// slider go to `onEditingChanged`. The view never changes the preview and writes nothing when the
// pose or the limits change from code.
class CreatorMotionControls final : public QWidget {
    Q_OBJECT
public:
    using Component = CreatorMotionControlsModel::Component;
    using PoseMap = std::function<CreatorMotionPose(const CreatorMotionPose&)>;

    CreatorMotionControls(CreatorMotionPreview* preview, std::optional<CreatorMotionLimits> limits,
                          std::function<void(const CreatorMotionPose&)> changed,
                          std::function<void(bool)> onEditingChanged, PoseMap displayPose = {}, PoseMap inputPose = {},
                          QWidget* parent = nullptr);

    // New ranges; the rows are updated in place.
    void setLimits(const std::optional<CreatorMotionLimits>& limits);
    const std::optional<CreatorMotionLimits>& limits() const { return m_limits; }
    // displayPose applied to the preview's pose.
    CreatorMotionPose shownPose() const;

    DoubleSlider* slider(Component component) const { return row(component).slider; }
    QLabel* fixedLabel(Component component) const { return row(component).fixed; }
    QLabel* valueLabel(Component component) const { return row(component).value; }

private:
    struct Row {
        Component component;
        QLabel* label = nullptr;
        DoubleSlider* slider = nullptr;
        QLabel* fixed = nullptr;
        QLabel* value = nullptr;
    };
    const Row& row(Component component) const { return component == Component::scale ? m_rows[0] : m_rows[1]; }
    void refresh();

    QPointer<CreatorMotionPreview> m_preview;
    std::optional<CreatorMotionLimits> m_limits;
    std::function<void(const CreatorMotionPose&)> m_changed;
    std::function<void(bool)> m_editingChanged;
    PoseMap m_displayPose;
    PoseMap m_inputPose;
    Row m_rows[2];
};
