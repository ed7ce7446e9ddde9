#include "editor/VideoTimelineEditorSession.h"

#include "timeline/ClipAttributeLinks.h"
#include "timeline/VideoTimelinePrimaryLane.h"

#include "model/CaptionAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

const QString graphicsKey = QStringLiteral("graphics");

} // namespace

std::optional<VideoTitle> VideoTimelineEditorSession::titleByID(const QUuid& id) const
{
    for (const VideoTitle& title : design().timelineTitles(editedProfileID()))
        if (title.id == id)
            return title;
    return std::nullopt;
}

std::optional<QString> VideoTimelineEditorSession::outputPickerSelection() const
{
    const std::optional<VideoOutputProfile> current = profile();
    return current ? std::optional<QString>(current->id()) : std::nullopt;
}

// ---- overlay track effects ----

EditorBinding<VideoVisualEffects> VideoTimelineEditorSession::overlayEffects(const QString& key)
{
    return {[this, key] {
                if (key == graphicsKey)
                    return design().graphicsTrackEffects.value_or(VideoVisualEffects{});
                for (const TitleTimelineLane& lane : design().titleTimelineLanes(editedProfileID())) {
                    if (lane.id != key)
                        continue;
                    const std::optional<VideoTitleTrack> track = design().titleTrackForLane(lane);
                    return track && track->effects ? *track->effects : VideoVisualEffects{};
                }
                return VideoVisualEffects{};
            },
            [this, key](const VideoVisualEffects& effects) {
                VideoDesign next = design();
                if (key == graphicsKey) {
                    next.graphicsTrackEffects = effects;
                    setDesign(next);
                    return;
                }
                next.materializeTitleTracks();
                setDesign(next);
                next = design();
                const auto track = std::find_if(next.titleTracks.begin(), next.titleTracks.end(),
                                                [&key](const VideoTitleTrack& t) { return t.id == key; });
                if (track == next.titleTracks.end())
                    return;
                track->effects = effects;
                setDesign(next);
            }};
}

// ---- graphic fill and project colour ----

std::optional<QString> VideoTimelineEditorSession::fillColorText(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    // Extended components may fall outside 0…1; each is held to a byte so the text stays six digits.
    const auto byte = [](float component) { return std::clamp(int(std::lround(component * 255.0)), 0, 255); };
    return QString::asprintf("%02X%02X%02X", byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
}

void VideoTimelineEditorSession::pickFillColor(const QUuid& graphicID, const QColor& color)
{
    if (const std::optional<QString> text = fillColorText(color))
        graphicValue(graphicID, &VideoGraphic::color).setValue(*text);
}

void VideoTimelineEditorSession::resetProjectColor()
{
    VideoDesign next = design();
    next.brightness = 0;
    setDesign(next);
    next = design();
    next.contrast = 1;
    setDesign(next);
    next = design();
    next.saturation = 1;
    setDesign(next);
}

void VideoTimelineEditorSession::resetFraming(const QUuid& clipID, const QString& profileID)
{
    if (m_framingCalls.apply)
        m_framingCalls.apply(clipID, profileID, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
}

// ---- link controls ----

VideoTimelineEditorSession::LinkControl VideoTimelineEditorSession::avLinkControl() const
{
    bool linked = false;
    if (const std::optional<VideoClip> clip = selectedVideo())
        linked = clip->linkedAV;
    else if (const std::optional<VideoAudioClip> audio = selectedAudio())
        linked = audio->linkedAV;
    if (linked)
        return {true, QStringLiteral("Linked video & audio"), QStringLiteral("link"),
                QStringLiteral("Unlink to edit either half independently")};
    return {false, QStringLiteral("Link video & audio"), QStringLiteral("link.badge.plus"),
            QStringLiteral("Link this pair at their current positions")};
}

void VideoTimelineEditorSession::toggleAVLink()
{
    if (!selection())
        return;
    VideoDesign next = design();
    VideoTimelineEditing::setLinked(!avLinkControl().linked, *selection(), next);
    setDesign(next);
}

VideoTimelineEditorSession::LinkControl VideoTimelineEditorSession::clipSettingsLinkControl() const
{
    const QString help = QStringLiteral("Share color, effects and source-channel edits with linked split clips. "
                                        "Timing stays independent. Relinking preserves existing settings until "
                                        "the next edit.");
    if (selection() && ClipAttributeLinks::linked(*selection(), design()))
        return {true, QStringLiteral("Clip settings linked"), QStringLiteral("link.circle.fill"), help};
    return {false, QStringLiteral("Link clip settings"), QStringLiteral("link.circle"), help};
}

void VideoTimelineEditorSession::toggleClipSettingsLink()
{
    if (!selection())
        return;
    VideoDesign next = design();
    ClipAttributeLinks::setLinked(!clipSettingsLinkControl().linked, *selection(), next);
    setDesign(next);
}

// ---- titles and captions ----

EditorBinding<std::optional<CaptionStyle>> VideoTimelineEditorSession::captionStyle(const QUuid& titleID)
{
    return titleValue(titleID, &VideoTitle::captionStyle);
}

EditorBinding<double> VideoTimelineEditorSession::captionWordTime(const QUuid& titleID, int index)
{
    return {[this, titleID, index] {
                const std::optional<VideoTitle> title = titleByID(titleID);
                if (!title)
                    return 0.0;
                const QList<CaptionWord> words = CaptionAnimation::words(*title);
                if (index < 0 || index >= words.size())
                    return 0.0;
                return words[index].start * (title->end - title->start);
            },
            [this, titleID, index](const double value) {
                const std::optional<VideoTitle> title = titleByID(titleID);
                if (!title || !std::isfinite(value) || !(title->end > title->start))
                    return;
                QList<CaptionWord> words = CaptionAnimation::words(*title);
                if (index < 0 || index >= words.size())
                    return;
                double fraction = value / (title->end - title->start);
                const double lower = index == 0 ? 0.0 : words[index - 1].start + 0.001;
                const double upper = index + 1 < words.size() ? words[index + 1].start - 0.001 : 0.999;
                fraction = std::max(std::min(fraction, upper), lower);
                words[index].start = fraction;
                words[index].end = std::max(words[index].end, fraction + 0.0001);
                titleValue(titleID, &VideoTitle::captionWords).setValue(words);
            }};
}

void VideoTimelineEditorSession::matchLinkedPositions(const QUuid& titleID)
{
    const std::optional<QString> current = editedProfileID();
    if (!current)
        return;
    VideoDesign next = design();
    next.matchLinkedTitlePositions(titleID, *current);
    setDesign(next);
}

void VideoTimelineEditorSession::chooseLane(const QString& key)
{
    selectTrackHeader(key);
    setSelectedTitleTrackID(key);
}
