#pragma once

#include "viewer/FramingDraft.h"

#include "model/VideoClip.h"
#include "model/VideoDesign.h"
#include "model/VideoFraming.h"

#include "base/Geometry.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ViewerHost;

// A two-way link between a framing control and one clip's framing in one output.
struct FramingBinding {
    std::function<VideoFraming()> get;
    std::function<void(const VideoFraming&)> set;
};

// The editor's single entry for reading and changing clip framings interactively. While a
// gesture runs (beginFraming ... endFraming) writes go to the draft and the controller's framing
// preview, and the project is written once at the end; outside a gesture writes reach the project
// at once. Owned by the editor screen, which outlives it. GUI thread only.
class FramingSession {
public:
    explicit FramingSession(ViewerHost& host);

    FramingDraft& draft() { return m_draft; }
    const std::optional<VideoClip>& framingOrigin() const { return m_origin; }
    bool cachedFraming() const { return m_cachedFraming; }

    // The clip on-canvas framing applies to at the playhead.
    std::optional<VideoClip> framingClip() const;
    // The same for a project, a playhead time and the selected video clip.
    static std::optional<VideoClip> framingClip(const VideoDesign& design, double time,
                                                const std::optional<QUuid>& selectedVideo);

    // The framing shown for a clip in one output; the draft stands in for its clip.
    VideoFraming resolvedFraming(const std::optional<VideoClip>& clip, const QString& profileID) const;
    // Sets a clip's framing for one output and carries it to the linked outputs. Invalid framings
    // and unknown clips change nothing.
    void applyFraming(const QUuid& clipID, const QString& profileID, const VideoFraming& framing);
    FramingBinding frameBinding(const QUuid& clipID, const QString& profileID);

    // Starts a gesture on one clip; ignored while one runs.
    void beginFraming(const QUuid& clipID, const QString& profileID);
    // Ends the gesture and writes its framings into the project.
    void endFraming();

    // The source picture's pixel size as the output's preview composes the clip; 1920 × 1080
    // when the preview does not say.
    Geometry::Size framingSourceSize(const QUuid& clipID, const QString& profileID) const;

private:
    ViewerHost& m_host;
    FramingDraft m_draft;
    std::optional<VideoClip> m_origin;
    bool m_cachedFraming = false;
};
