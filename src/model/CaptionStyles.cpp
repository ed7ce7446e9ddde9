/*
 * Reads and edits caption looks inside a VideoDesign that the caller owns, keeping no state
 * between calls. Title track edits share one path: ids become indexes, the profile becomes a list
 * of destinations, and for each of these a resolved copy of the title is changed and stored as
 * that destination's variant. The track style queries resolve titles through the same profile
 * rule. Text presets go through VideoDesign::setTitle instead. Project styles use two containers
 * of the design: the chosen styles keyed by raw destination value, and the set of destinations
 * where the choice is bypassed.
 */
#include "CaptionStyles.h"

#include "model/VideoDesign.h"

#include <algorithm>

namespace {

// Shared by dragPayload and fromDrag, so the written and the parsed form stay the same.
const QString dragPrefix = QStringLiteral("vellumtide-caption-style:");

// Indexes of the titles whose id is in the set, in project order.
QList<qsizetype> selectedTitles(const VideoDesign& design, const QSet<QUuid>& titleIDs)
{
    QList<qsizetype> indexes;
    if (titleIDs.isEmpty())
        return indexes;
    // Walks the titles instead of the set because a QSet has no stable order, and callers that
    // take the first index depend on project order.
    for (qsizetype i = 0; i < design.titles.size(); ++i) {
        if (titleIDs.contains(design.titles[i].id))
            indexes.append(i);
    }
    return indexes;
}

std::optional<QString> editingProfile(const VideoDesign& design, const VideoTitle& title,
                                      const std::optional<QString>& profileID)
{
    // Both editedTitle and reachedDestinations pick the profile here, so reading a title and
    // writing to it agree on the output.
    return design.overlayProfileID(VideoTimelineSelection::title(title.id), profileID);
}

// Writes `change` of each reached destination's view of the title into that destination's variant.
void editVariants(VideoDesign& design, qsizetype index, const std::optional<QString>& profileID,
                  const std::function<void(VideoTitle&)>& change)
{
    // With no destination reached the title stays untouched; it does not even gain an empty
    // variants map.
    const QList<VideoDestination> reached = CaptionStyles::reachedDestinations(design, design.titles[index], profileID);
    if (reached.isEmpty())
        return;
    VideoTitle& title = design.titles[index];
    for (VideoDestination destination : reached) {
        // Each destination starts from its own resolved copy, so the result for one never carries
        // over to the next.
        VideoTitle variant = title.resolved(destination);
        change(variant);
        if (!title.variants)
            title.variants.emplace();
        // Replaces a variant already stored under this destination; the other destinations keep
        // theirs.
        title.variants->insert(rawValue(destination), std::move(variant));
    }
}

} // namespace

namespace CaptionStyles {

VideoTitle editedTitle(const VideoDesign& design, const VideoTitle& title, const std::optional<QString>& profileID)
{
    const std::optional<QString> profile = editingProfile(design, title, profileID);
    return title.resolved(profile ? design.destination(*profile) : std::nullopt);
}

QList<VideoDestination> reachedDestinations(const VideoDesign& design, const VideoTitle& title,
                                            const std::optional<QString>& profileID)
{
    // Starts from what the profile edits and only narrows from there. An absent scope leaves the
    // set as it is, while a present but empty one leaves nothing to edit.
    QSet<VideoDestination> reached = design.editingDestinations(editingProfile(design, title, profileID));
    if (title.destinationScope)
        reached.intersect(*title.destinationScope);
    if (title.titleTrackID) {
        const auto track = std::find_if(design.titleTracks.cbegin(), design.titleTracks.cend(),
                                        [&](const VideoTitleTrack& candidate) { return candidate.id == *title.titleTrackID; });
        // A track id that matches no track narrows nothing, just like a track without a scope.
        if (track != design.titleTracks.cend() && track->scope)
            reached.intersect(*track->scope);
    }
    QList<VideoDestination> ordered;
    // The project's list supplies the order the set lacks. A reached destination that the project
    // does not have drops out, and one listed twice is taken once.
    for (VideoDestination destination : design.destinations) {
        if (reached.contains(destination) && !ordered.contains(destination))
            ordered.append(destination);
    }
    return ordered;
}

PresetLook presetLook(CaptionStyle style)
{
    const QString anton = QStringLiteral("Anton-Regular");
    const QString white = QStringLiteral("FFFFFF");
    switch (style) {
    case CaptionStyle::clean:
        return {QStringLiteral("DMSans-9ptRegular_Regular"), 54, white};
    case CaptionStyle::highlight:
        return {anton, 54, white};
    case CaptionStyle::wordPop:
    case CaptionStyle::wordShake:
    case CaptionStyle::wordRise:
        // The styles that animate single words share the larger size below, 88 instead of 54.
        break;
    }
    return {anton, 88, white};
}

std::optional<CaptionStyle> appliedTrackCaptionStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs,
                                                     const std::optional<QString>& profileID)
{
    std::optional<CaptionStyle> common;
    for (qsizetype index : selectedTitles(design, titleIDs)) {
        const std::optional<CaptionStyle> applied = editedTitle(design, design.titles[index], profileID).appliedCaptionStyle;
        // One title without a style, or with another one than those before it, settles the answer
        // at once: Word Pop twice gives Word Pop, Word Pop then Clean gives none.
        if (!applied || (common && *common != *applied))
            return std::nullopt;
        common = applied;
    }
    return common;
}

void applyTitleStyle(VideoDesign& design, CaptionStyle style, const QSet<QUuid>& titleIDs,
                     const std::optional<QString>& profileID)
{
    // Decided once for the whole set before anything changes, since the edits below alter the very
    // styles it compares. A mixed set gives none, which never equals the style, so the first call
    // applies the preset everywhere.
    const bool takeOff = appliedTrackCaptionStyle(design, titleIDs, profileID) == style;
    const PresetLook look = presetLook(style);
    const auto change = [&](VideoTitle& variant) {
        // A variant without a baseline has no look to return to, so it takes the apply path below
        // even when the style is being taken off.
        if (takeOff && variant.captionStyleBaseline) {
            // The snapshot must come before the restore, which overwrites the styled look that
            // toggleTrackStyle later brings back. The baseline is dropped only after it has been
            // used, so the next preset records a fresh one.
            variant.rememberedTrackAppearance = VideoTitleAppearance::snapshot(variant);
            variant.captionStyleBaseline->restore(variant);
            variant.captionStyleBaseline.reset();
            variant.rememberedTrackCaptionStyle = style;
            variant.appliedCaptionStyle.reset();
            return;
        }
        // Only the first preset records a baseline. Going from Word Pop to Word Highlight and then
        // taking the style off returns to the look before Word Pop, not to Word Pop.
        if (!variant.captionStyleBaseline)
            variant.captionStyleBaseline = VideoTitleAppearance::snapshot(variant);
        variant.appliedCaptionStyle = style;
        variant.rememberedTrackCaptionStyle = style;
        variant.captionStyle = style;
        variant.isCaption = true;
        variant.threeD.reset();
        variant.font = look.font;
        variant.size = look.size;
        variant.color = look.color;
        variant.backdrop = false;
        // Detaches the variant from the project style and from its own text preset, the two other
        // ways this namespace styles a title.
        variant.followsProjectStyle = false;
        variant.textPreset.reset();
        variant.textPresetEnabled.reset();
    };
    for (qsizetype index : selectedTitles(design, titleIDs))
        editVariants(design, index, profileID, change);
}

QString dragPayload(CaptionStyle style)
{
    return dragPrefix + rawValue(style);
}

std::optional<CaptionStyle> fromDrag(const QString& text)
{
    // The text after the prefix has to be a raw value as dragPayload writes it:
    // "vellumtide-caption-style:Word Pop" gives wordPop.
    if (!text.startsWith(dragPrefix))
        return std::nullopt;
    return fromRaw<CaptionStyle>(text.mid(dragPrefix.size()));
}

std::optional<VideoProjectStyle> projectStyleChoice(const VideoDesign& design, const std::optional<QString>& profileID)
{
    if (!profileID)
        return std::nullopt;
    const std::optional<VideoDestination> destination = design.destination(*profileID);
    if (!destination)
        return std::nullopt;
    // Ignores the bypass marks, so a style that is switched off is still reported as the choice.
    const auto found = design.projectStyles.constFind(rawValue(*destination));
    if (found == design.projectStyles.cend())
        return std::nullopt;
    return *found;
}

void setProjectStyle(VideoDesign& design, const std::optional<VideoProjectStyle>& style,
                     const std::optional<QString>& profileID)
{
    const std::optional<VideoProjectStyle> copy = style; // the style may live in this project
    for (VideoDestination destination : design.editingDestinations(profileID)) {
        if (copy)
            design.projectStyles.insert(rawValue(destination), *copy);
        else
            design.projectStyles.remove(rawValue(destination));
        // Done when storing and when removing, so a mark left from an earlier style cannot keep a
        // new one switched off.
        design.bypassedProjectStyles.remove(destination);
    }
}

void setProjectStyleEnabled(VideoDesign& design, bool enabled, const std::optional<QString>& profileID)
{
    for (VideoDestination destination : design.editingDestinations(profileID)) {
        if (enabled)
            design.bypassedProjectStyles.remove(destination);
        else
            design.bypassedProjectStyles.insert(destination);
    }
}

void toggleProjectStyle(VideoDesign& design, const VideoProjectStyle& style, const std::optional<QString>& profileID)
{
    // The else branch needs no separate step to switch the style on, because setProjectStyle
    // clears the bypass itself.
    if (design.projectStyle(profileID) == style)
        setProjectStyleEnabled(design, false, profileID);
    else
        setProjectStyle(design, style, profileID);
}

void applyTextPreset(VideoDesign& design, const VideoProjectStyle& style, const QUuid& titleID,
                     const std::optional<QString>& profileID, bool wholeSequence)
{
    const auto found = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                    [&](const VideoTitle& title) { return title.id == titleID; });
    if (found == design.titles.cend())
        return;
    const VideoTitle seen = found->resolved(profileID ? design.destination(*profileID) : std::nullopt);
    // For the same style only a stored false counts as off, so an absent switch counts as on and
    // becomes false. A different style is always switched on.
    const bool enabled = seen.textPreset == style ? seen.textPresetEnabled == false : true;

    QList<QUuid> targets{titleID};
    // The switch value worked out from the named title goes to its whole sequence, so the members
    // end up alike even if they differed before. A title that is no caption or has no sequence
    // stays the only target.
    if (wholeSequence && found->isCaption == true && found->captionSequenceID) {
        targets.clear();
        for (const VideoTitle& title : std::as_const(design.titles)) {
            if (title.captionSequenceID == found->captionSequenceID)
                targets.append(title.id);
        }
    }
    const std::optional<VideoProjectStyle> preset = style; // the style may live in this project
    // Targets are held as ids, not as references, because setTitle changes the design while the
    // loop runs.
    for (const QUuid& id : targets) {
        design.setTitle(id, &VideoTitle::textPreset, preset, profileID);
        design.setTitle(id, &VideoTitle::textPresetEnabled, std::optional<bool>(enabled), profileID);
    }
}

bool hasTrackStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID)
{
    const QList<qsizetype> selected = selectedTitles(design, titleIDs);
    // One styled title is enough here, while appliedTrackCaptionStyle needs the same style on all.
    // A mixed set therefore counts as on, and toggleTrackStyle turns it off.
    return std::any_of(selected.cbegin(), selected.cend(), [&](qsizetype index) {
        return editedTitle(design, design.titles[index], profileID).appliedCaptionStyle.has_value();
    });
}

void editTrackText(VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID,
                   const std::function<void(VideoTitle&)>& edit)
{
    const auto change = [&](VideoTitle& variant) {
        // Has to run before the edit, or the baseline would already contain the change it is meant
        // to undo.
        if (!variant.captionStyleBaseline)
            variant.captionStyleBaseline = VideoTitleAppearance::snapshot(variant);
        // Calling an empty std::function throws, so a missing edit just marks the current look as
        // the track style.
        if (edit)
            edit(variant);
        // Read after the edit, which may have changed the animation. The fallback to Clean means
        // the variant always counts as styled afterwards.
        variant.appliedCaptionStyle = variant.captionStyle.value_or(CaptionStyle::clean);
        variant.followsProjectStyle = false;
        variant.textPreset.reset();
        variant.textPresetEnabled.reset();
        // Taken last so that it includes the edit; toggleTrackStyle rebuilds the look from it.
        variant.rememberedTrackAppearance = VideoTitleAppearance::snapshot(variant);
    };
    for (qsizetype index : selectedTitles(design, titleIDs))
        editVariants(design, index, profileID, change);
}

void toggleTrackStyle(VideoDesign& design, const QSet<QUuid>& titleIDs, const std::optional<QString>& profileID)
{
    // Settled once for the set, so all titles go the same way even when only some had a style.
    const bool on = hasTrackStyle(design, titleIDs, profileID);
    QList<QUuid> ids;
    for (qsizetype index : selectedTitles(design, titleIDs)) {
        if (!ids.contains(design.titles[index].id))
            ids.append(design.titles[index].id);
    }
    // Titles are toggled one at a time so that applyTitleStyle compares the style with this title
    // alone. With a set of differing styles the comparison would fail and the preset would be
    // applied instead of taken off.
    for (const QUuid& id : ids) {
        const QSet<QUuid> single{id};
        if (on) {
            if (const std::optional<CaptionStyle> style = appliedTrackCaptionStyle(design, single, profileID))
                applyTitleStyle(design, *style, single, profileID);
            continue;
        }
        // A first index exists because every id was taken from the design's own titles.
        const VideoTitle shown = editedTitle(design, design.titles[selectedTitles(design, single).first()], profileID);
        if (!shown.rememberedTrackAppearance) {
            applyTitleStyle(design, shown.rememberedTrackCaptionStyle.value_or(CaptionStyle::wordPop), single, profileID);
            continue;
        }
        editTrackText(design, single, profileID, [](VideoTitle& variant) {
            // The check above saw only the variant of the edited output. A variant of another
            // destination may remember nothing and then keeps its current look, though
            // editTrackText still marks it as styled.
            if (!variant.rememberedTrackAppearance)
                return;
            // Points into the variant being changed. It stays valid because editTrackText replaces
            // the remembered look only after this function returns.
            const VideoTitleAppearance& remembered = *variant.rememberedTrackAppearance;
            variant.font = remembered.font;
            variant.size = remembered.size;
            variant.color = remembered.color;
            variant.backdrop = remembered.backdrop;
            variant.gradient = remembered.gradient;
            variant.treatment = remembered.treatment;
            variant.threeD = remembered.threeD;
            variant.isCaption = remembered.isCaption;
            // editTrackText derives the applied style from this field, so restoring it also brings
            // the style back.
            variant.captionStyle = remembered.animation;
        });
    }
}

std::optional<CaptionStyle> rememberedTrackStyle(const VideoDesign& design, const QSet<QUuid>& titleIDs,
                                                 const std::optional<QString>& profileID)
{
    const QList<qsizetype> selected = selectedTitles(design, titleIDs);
    if (selected.isEmpty())
        return std::nullopt;
    const VideoTitle shown = editedTitle(design, design.titles[selected.first()], profileID);
    // The style in force wins; the remembered one matters once the style has been taken off.
    return shown.appliedCaptionStyle ? shown.appliedCaptionStyle : shown.rememberedTrackCaptionStyle;
}

} // namespace CaptionStyles
