#pragma once

#include "model/CaptionStyle.h"
#include "model/VideoDestination.h"
#include "model/VideoProjectStyle.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct VideoDesign;
struct VideoTitle;

// Caption style presets, project text styles, a title's own text preset and title track styles.
// The operations change the project in place and never fail: ids that name no title are skipped.
// A profile id names the output being edited; none means no particular output. Per-destination
// looks are written into the titles' variants only, never into the shared titles.
namespace CaptionStyles {

// ---- the titles an edit reaches ----

// The title as the output it is edited in shows it (overlayProfileID with the preferred profile).
VideoTitle editedTitle(const VideoDesign& design, const VideoTitle& title, const std::optional<QString>& profileID);
// The destinations an edit of the title made in that output reaches, narrowed by the title's scope
// and by the scope of its title track, in the project's destination order.
QList<VideoDestination> reachedDestinations(const VideoDesign& design, const VideoTitle& title,
                                            const std::optional<QString>& profileID);

// ---- caption style presets ----

// The font, size and colour a preset gives.
struct PresetLook {
    QString font;
    double size = 0;
    QString color;
};
PresetLook presetLook(CaptionStyle style);

// The preset every title of the set carries as edited; none when they differ, one has none, or
// no title has one of the ids.
std::optional<CaptionStyle> appliedTrackCaptionStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs,
                                                     const std::optional<QString>& profileID);
// Applies the preset to every reached variant of the titles, keeping the look from before the
// first preset; when every title already carries it, takes it off and brings that look back.
void applyTitleStyle(VideoDesign& design, CaptionStyle style, const QSet<QUuid>& titleIDs,
                     const std::optional<QString>& profileID);

// Plain-text drag payload: "vellumtide-caption-style:" followed by the raw value.
QString dragPayload(CaptionStyle style);
// The style the payload names exactly, else none.
std::optional<CaptionStyle> fromDrag(const QString& text);

// ---- project text styles ----

// The style chosen for the output's destination, switched on or not.
std::optional<VideoProjectStyle> projectStyleChoice(const VideoDesign& design, const std::optional<QString>& profileID);
// Stores (or with none removes) the style for every destination the output's edits reach and
// switches it on there.
void setProjectStyle(VideoDesign& design, const std::optional<VideoProjectStyle>& style,
                     const std::optional<QString>& profileID);
// Switches the chosen styles on or off for those destinations, keeping them stored.
void setProjectStyleEnabled(VideoDesign& design, bool enabled, const std::optional<QString>& profileID);
// Switches the style off when it is the one in force, else sets it.
void toggleProjectStyle(VideoDesign& design, const VideoProjectStyle& style, const std::optional<QString>& profileID);

// Gives the title (or every title of its caption sequence) the style as its own preset, switched
// on; a style equal to the preset it already shows flips the switch instead.
void applyTextPreset(VideoDesign& design, const VideoProjectStyle& style, const QUuid& titleID,
                     const std::optional<QString>& profileID, bool wholeSequence);

// ---- title track styles ----

// Whether one title of the set, as edited, has a style in force.
bool hasTrackStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID);
// Applies the edit to every reached variant and marks the track style on, keeping the look from
// before the first styled change and remembering the look after this one.
void editTrackText(VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID,
                   const std::function<void(VideoTitle&)>& edit);
// Turns the track style off, or on again with the remembered look, else the remembered preset,
// else Word Pop.
void toggleTrackStyle(VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID);
// The style in force on the first title of the set, else the preset it remembers.
std::optional<CaptionStyle> rememberedTrackStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs,
                                                 const std::optional<QString>& profileID);

} // namespace CaptionStyles
