#pragma once

#include "reframe/ReframeKeyframeEditing.h"

#include "model/VideoClip.h"
#include "model/VideoFraming.h"

#include "base/EditorBinding.h"
#include "base/UuidSource.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// The framing keyframe editor's state: the clip's framing for the output being edited (through a
// binding whose owner may refuse a value), the clip, the playhead and a seek action, plus the
// selected key. Every edit writes one whole framing to the binding and then reads it back.
class ReframeKeyframeEditorState final : public QObject {
    Q_OBJECT
public:
    ReframeKeyframeEditorState(EditorBinding<VideoFraming> frame, VideoClip clip,
                               std::function<void(double timelineTime)> seek,
                               UuidSource& uuids = UuidSource::system(), QObject* parent = nullptr);

    // Inputs from the inspector. A new clip value emits changed(); the playhead is only read by
    // "Add at playhead", so moving it emits nothing.
    void setClip(const VideoClip& clip);
    void setTimelineTime(double time);
    // Told when a slider drag starts (true) and ends (false), so the owner can make the drag one edit.
    void setTouchHandler(std::function<void(bool touching)> touch) { m_touch = std::move(touch); }
    // The framing changed elsewhere.
    void refresh();

    const VideoClip& clip() const { return m_clip; }
    double timelineTime() const { return m_timelineTime; }
    VideoFraming framing() const;
    QString title() const;
    bool following() const;
    QList<ReframeKeyframe> keys() const;
    QStringList keyLabels() const;
    std::optional<QUuid> selected() const { return m_selected; }
    // The selected key while it is listed.
    std::optional<ReframeKeyframe> key() const;
    // Position of key() among keys(), -1 without one.
    int selectedIndex() const;
    double keyTimeInClip() const;
    bool canDelete() const { return key().has_value(); }

    // Intents.
    void select(int index);
    void setFollowing(bool following);
    void addAtPlayhead();
    void deleteSelected();
    void setKeyTimeInClip(double value);
    void setKeyX(double value);
    void setKeyY(double value);
    void setKeyZoom(double value);
    void setKeyHold(bool hold);
    void touch(bool touching);

    static constexpr double zoomMinimum = 1;
    static constexpr double zoomMaximum = 3;

signals:
    void changed();

private:
    void write(const std::optional<VideoFraming>& next);

    EditorBinding<VideoFraming> m_frame;
    VideoClip m_clip;
    std::function<void(double)> m_seek;
    std::function<void(bool)> m_touch;
    UuidSource& m_uuids;
    double m_timelineTime = 0;
    std::optional<QUuid> m_selected;
};
