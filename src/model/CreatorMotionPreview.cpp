/*
 * Stores the pose before emitting poseChanged, so directly connected slots read the new one;
 * setting an equal pose emits too.
 */
#include "model/CreatorMotionPreview.h"

CreatorMotionPreview::CreatorMotionPreview(QObject* parent) : QObject(parent) {}

void CreatorMotionPreview::setPose(const CreatorMotionPose& pose)
{
    m_pose = pose;
    emit poseChanged();
}
