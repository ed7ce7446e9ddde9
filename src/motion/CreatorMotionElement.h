#pragma once

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoClip.h"
#include "model/VideoDestination.h"
#include "model/VideoFraming.h"
#include "model/VideoGraphic.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoTitle.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

struct VideoDesign;

// A title, a graphic or a clip's framing seen as one moving element: a span on the timeline, a
// movement path over it (fractions of the span), an on/off flag, a form per destination and a way
// to write a new path for one destination back into the project. A clip's framing keys (source
// seconds) are read as path keys and written back as framing keys.
class CreatorMotionElement {
public:
    // A clip with the project's outputs as they were when the element was made, standing for the
    // output of `destination` (the first output without one).
    struct Video {
        VideoClip clip;
        QList<VideoOutputProfile> profiles;
        std::optional<VideoDestination> destination;

        bool operator==(const Video&) const = default;
    };
    using Payload = std::variant<VideoTitle, VideoGraphic, Video>;

    // What an empty path does to a clip's keys outside its used source range.
    enum class OutsideKeys {
        dropWithEmptyPath, // an empty path clears every key of the output
        keep,              // they always stay
    };

    explicit CreatorMotionElement(Payload payload) : m_payload(std::move(payload)) {}

    // The item's element; none when it is missing, or a clip that is frozen or has no forward speed.
    static std::optional<CreatorMotionElement> make(const CreatorMotionItem& item, const VideoDesign& design);

    bool operator==(const CreatorMotionElement&) const = default;

    const Payload& payload() const { return m_payload; }

    // The span in timeline seconds.
    double start() const;
    double end() const;

    // A clip's framing in the output it stands for; none for titles, graphics and a project without outputs.
    std::optional<VideoFraming> videoFrame() const;
    // The stored path of a title or graphic; a clip's framing keys inside its used range as path keys.
    std::optional<QList<TitleMotionKeyframe>> path() const;
    // Titles and graphics: motionEnabled, absent counting as on. Clips: the framing's reframeEnabled.
    bool enabled() const;
    std::optional<QSet<VideoDestination>> scope() const;

    // The first of a clip element's outputs that serves the destination.
    std::optional<VideoOutputProfile> servingProfile(VideoDestination destination) const;

    // The element as the destination shows it.
    CreatorMotionElement resolved(VideoDestination destination) const;
    // The pose at a fraction of the span; the rest pose when the movement is off or unreadable.
    CreatorMotionPose pose(double fraction) const;

    // Writes the path with the flag as the item's movement in the destination: a title's or
    // graphic's variant for it, or the clip's framing keys in the first output serving it. Called on
    // the element resolved for that destination. A missing item or unserved destination changes
    // nothing; a refused write throws VideoEditorError and changes nothing.
    void write(const QList<TitleMotionKeyframe>& path, bool enabled, VideoDestination destination,
               const CreatorMotionItem& item, VideoDesign& design,
               OutsideKeys outside = OutsideKeys::dropWithEmptyPath) const;

    // Makes the item stand still at the pose in the destination at the timeline time: a title or
    // graphic gets a two-key path holding it, a clip's framing in the first output serving the
    // destination is fixed at the pose with its keys off. Called on the element resolved for that
    // destination; a refused framing throws its VideoEditorError and changes nothing.
    void writeStill(const CreatorMotionPose& pose, double time, VideoDestination destination,
                    const CreatorMotionItem& item, VideoDesign& design) const;

    // The destinations an edit of the item made while showing the output reaches: those its edits
    // reach, within the element's scope and title track scope, in which the item is visible.
    // Throws VideoEditorError when the output has no destination or the item is not visible in it.
    QSet<VideoDestination> targets(const CreatorMotionItem& item, const QString& profileID,
                                   const VideoDesign& design) const;

private:
    Payload m_payload;
};
