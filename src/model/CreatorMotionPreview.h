#pragma once

#include "model/CreatorMotionPose.h"

#include <QObject>

// Holds the pose that previews show while an element moves; the rest pose until set.
class CreatorMotionPreview final : public QObject {
    Q_OBJECT

public:
    explicit CreatorMotionPreview(QObject* parent = nullptr);

    const CreatorMotionPose& pose() const { return m_pose; }
    // Notifies observers with poseChanged.
    void setPose(const CreatorMotionPose& pose);

signals:
    void poseChanged();

private:
    CreatorMotionPose m_pose;
};
