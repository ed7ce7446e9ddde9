#pragma once

#include "motion/CreatorMotionElement.h"

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/CreatorMotionRecordingMode.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDestination.h"
#include "model/VideoTitleTrack.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct VideoDesign;

// One recording take: the poses an artist gives one element during playback, at most one sample per
// frame step, with everything the take depends on fixed at its start. It answers what the previews
// show during the take and turns the samples into movement keys when kept. A plain value: a copy is
// an independent take, and nothing in it refers to a project. Failures throw VideoEditorError.
class CreatorMotionRecording {
public:
    // Timeline seconds from a press to its release.
    struct TouchRange {
        double lower = 0;
        double upper = 0;
        bool operator==(const TouchRange&) const = default;
    };

    static constexpr double maximumSeconds = 60;

    // Starts a take at the time on the item as the output shows it.
    CreatorMotionRecording(const VideoDesign& design, const CreatorMotionItem& item, const QString& profileID,
                           double startTime, CreatorMotionRecordingMode mode);

    // Feeds the pose at the playback time; true once the take is finished (its end reached or full).
    bool record(double time, const CreatorMotionPose& value);
    // The artist grabs (true) or releases the element; true once the take is finished.
    bool setManipulating(bool manipulating, double time);

    // The pose a preview of the destination shows for the item (the recorded element without one).
    CreatorMotionPose previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                  const std::optional<CreatorMotionItem>& item = std::nullopt) const;
    // The take's own pose for a pose the artist set in a preview of the destination for the item.
    CreatorMotionPose activePose(const CreatorMotionPose& pose, VideoDestination destination,
                                 const std::optional<CreatorMotionItem>& item = std::nullopt) const;
    // The project as it looks at the time during the take, the pose taken as the latest one.
    VideoDesign previewDesign(const std::optional<CreatorMotionPose>& pose, double time, const VideoDesign& design) const;
    // The ranges within which the pose may move at the time, as the preview of the destination for
    // the item sees them (the take's own destination and element without them).
    CreatorMotionLimits limits(double time, const std::optional<VideoDestination>& destination,
                               const std::optional<CreatorMotionItem>& item, const VideoDesign& design) const;
    // The project with the take's movement written as keys; the take does not change.
    VideoDesign committed(const VideoDesign& design) const;

    const CreatorMotionItem& item() const { return m_item; }
    const QSet<CreatorMotionItem>& items() const { return m_items; }
    const QHash<CreatorMotionItem, CreatorMotionElement>& groupValues() const { return m_groupValues; }
    const QList<VideoTitleTrack>& baselineTracks() const { return m_baselineTracks; }
    const QSet<QString>& baselineHidden() const { return m_baselineHidden; }
    const QString& profileID() const { return m_profileID; }
    double startTime() const { return m_startTime; }
    double endTime() const { return m_endTime; }
    const QSet<VideoDestination>& targets() const { return m_targets; }
    const CreatorMotionPose& initialPose() const { return m_initialPose; }
    CreatorMotionRecordingMode mode() const { return m_mode; }
    const CreatorMotionElement& baseline() const { return m_baseline; }
    const QSet<VideoDestination>& destinations() const { return m_destinations; }
    const QSet<VideoDestination>& unlinked() const { return m_unlinked; }
    const QHash<VideoDestination, CreatorMotionElement>& targetValues() const { return m_targetValues; }
    VideoDestination destination() const { return m_destination; }
    double step() const { return m_step; }
    int capacity() const { return m_capacity; }

    double lastObservedTime() const { return m_lastObservedTime; }
    std::optional<double> touchStart() const { return m_touchStart; }
    const QList<TouchRange>& touchRanges() const { return m_touchRanges; }

    bool manipulating() const { return m_manipulating; }
    void setManipulatingFlag(bool manipulating) { m_manipulating = manipulating; }
    const CreatorMotionPose& pose() const { return m_pose; }
    void setPose(const CreatorMotionPose& pose) { m_pose = pose; }
    const QList<TitleMotionKeyframe>& samples() const { return m_samples; }
    void setSamples(QList<TitleMotionKeyframe> samples) { m_samples = std::move(samples); }
    double lastTime() const { return m_lastTime; }
    void setLastTime(double time) { m_lastTime = time; }

private:
    double fraction(double time) const;
    // The most samples the take may hold now: in touch mode every touch after the first keeps room
    // for the two keys that pin its range at commit.
    int sampleRoom() const;
    // The destination's pose on its path at the start of the take, at the time.
    CreatorMotionPose originalPose(VideoDestination destination, double time) const;
    // The pose from which the destination's preview moves.
    CreatorMotionPose origin(VideoDestination destination) const;
    QList<TouchRange> replacedRanges() const;

    CreatorMotionItem m_item;
    QSet<CreatorMotionItem> m_items;
    QHash<CreatorMotionItem, CreatorMotionElement> m_groupValues;
    QList<VideoTitleTrack> m_baselineTracks;
    QSet<QString> m_baselineHidden;
    QString m_profileID;
    double m_startTime = 0;
    double m_endTime = 0;
    QSet<VideoDestination> m_targets;
    CreatorMotionPose m_initialPose;
    CreatorMotionRecordingMode m_mode = CreatorMotionRecordingMode::overwrite;
    CreatorMotionElement m_baseline;
    QSet<VideoDestination> m_destinations;
    QSet<VideoDestination> m_unlinked;
    QHash<VideoDestination, CreatorMotionElement> m_targetValues;
    VideoDestination m_destination{};
    double m_step = 1;
    int m_capacity = 0;

    double m_lastObservedTime = 0;
    std::optional<double> m_touchStart;
    QList<TouchRange> m_touchRanges;
    bool m_manipulating = false;
    CreatorMotionPose m_pose;
    QList<TitleMotionKeyframe> m_samples;
    double m_lastTime = 0;
};
