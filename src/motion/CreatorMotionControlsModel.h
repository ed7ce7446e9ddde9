#pragma once

#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The arithmetic of the scale and rotation sliders: each row's range, where its slider stands and
// the pose a slider move hands on.
namespace CreatorMotionControlsModel {

enum class Component { scale, rotation };

struct Row {
    QString label;
    Component component = Component::scale;
    CreatorMotionLimits::Range range;
    bool operator==(const Row&) const = default;

    // A collapsed range: the value is fixed by linked limits and the row shows no slider.
    bool fixed() const { return !(range.lowerBound < range.upperBound); }
};

// "Scale" and "Rotation": the limits' ranges, or 0.1…5 and −180…180 without limits.
QList<Row> rows(const std::optional<CreatorMotionLimits>& limits);

double component(const CreatorMotionPose& pose, Component component);
// The shown component held within the row's range.
double sliderValue(const CreatorMotionPose& shown, const Row& row);
// The shown pose with the row's component set to `value`, passed through `inputPose` when given.
CreatorMotionPose written(const CreatorMotionPose& shown, Component component, double value,
                          const std::function<CreatorMotionPose(const CreatorMotionPose&)>& inputPose = {});
// The component as shown beside the slider, not held within the range: "%.2f".
QString valueText(const CreatorMotionPose& shown, Component component);

} // namespace CreatorMotionControlsModel
