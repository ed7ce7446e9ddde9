/*
 * Turns a pose into two slider rows and a slider move back into a pose. Only the slider position
 * is held within the row's range; the written value and the text take the number as it is.
 */
#include "motion/CreatorMotionControlsModel.h"

#include <algorithm>

namespace CreatorMotionControlsModel {

QList<Row> rows(const std::optional<CreatorMotionLimits>& limits)
{
    return {
        Row{QStringLiteral("Scale"), Component::scale, limits ? limits->scale : CreatorMotionLimits::Range{0.1, 5}},
        Row{QStringLiteral("Rotation"), Component::rotation,
            limits ? limits->rotation : CreatorMotionLimits::Range{-180, 180}},
    };
}

double component(const CreatorMotionPose& pose, Component component)
{
    return component == Component::scale ? pose.scale : pose.rotation;
}

double sliderValue(const CreatorMotionPose& shown, const Row& row)
{
    // With a range of 0.1 to 5, a pose scale of 7 puts the slider at 5.
    return std::min(std::max(component(shown, row.component), row.range.lowerBound), row.range.upperBound);
}

CreatorMotionPose written(const CreatorMotionPose& shown, Component component, double value,
                          const std::function<CreatorMotionPose(const CreatorMotionPose&)>& inputPose)
{
    CreatorMotionPose pose = shown;
    (component == Component::scale ? pose.scale : pose.rotation) = value;
    // The callback gets the whole pose with the new value already in it, and its result replaces
    // that pose.
    return inputPose ? inputPose(pose) : pose;
}

QString valueText(const CreatorMotionPose& shown, Component which)
{
    return QString::asprintf("%.2f", component(shown, which));
}

} // namespace CreatorMotionControlsModel
