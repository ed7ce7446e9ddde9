/*
 * Keeps the settings of grouped clips in step by comparing two versions of a design. setLinked
 * changes only group ids and flags; cascade carries the values, given the design as it was before
 * an edit and as it is after. Video and audio clips run through the same templates, each over its
 * own list, so partners are looked for only within one list. Titles and graphics are left alone.
 */
#include "ClipAttributeLinks.h"

#include "VideoTimelineLookup.h"

#include "model/VideoDesign.h"

namespace ClipAttributeLinks {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

template <typename T>
bool takesPart(const T& element)
{
    // An absent flag counts as linked, so only an explicit false takes a grouped clip out.
    return element.attributeGroupID && element.attributesLinked.value_or(true);
}

// Steps shared by clips and audio clips; false when no element has the id.
template <typename T>
bool setLinkedIn(QList<T>& elements, bool linked, const QUuid& id, UuidSource& uuids)
{
    const qsizetype index = indexOf(elements, id);
    if (index < 0)
        return false;
    // Only a clip without a group regroups its file. One that kept its id after unlinking goes
    // straight to the flag below, and its partners' flags stay as they are.
    if (linked && !elements[index].attributeGroupID) {
        const QString path = elements[index].source.path;
        std::optional<QUuid> group;
        for (const T& element : std::as_const(elements)) {
            if (element.source.path == path && element.attributeGroupID) {
                group = element.attributeGroupID;
                break;
            }
        }
        if (!group)
            group = uuids.make();
        // This also takes in clips of the file that were unlinked. With three clips of one path,
        // the second in a group and the first being linked, all three end up linked in the
        // second's group.
        for (T& element : elements) {
            if (element.source.path == path) {
                element.attributeGroupID = group;
                element.attributesLinked = true;
            }
        }
    }
    elements[index].attributesLinked = linked;
    return true;
}

// Copies each field whose value differs between the two versions of a source.
template <typename T, typename CopyChanged>
void cascadeIn(const QList<T>& before, QList<T>& after, CopyChanged copyChanged)
{
    // Sources are read from a copy because the loop writes to partners in after; a value just
    // received is thus not mistaken for that partner's own edit.
    const QList<T> sources = after;
    for (const T& source : sources) {
        if (!takesPart(source))
            continue;
        const qsizetype earlier = indexOf(before, source.id);
        if (earlier < 0)
            continue;
        const T& previous = before[earlier];
        // Without this test, a clip that joins its group in the same change would push its edits
        // onto the others.
        if (previous.attributeGroupID != source.attributeGroupID || !previous.attributesLinked.value_or(true))
            continue;
        for (T& partner : after) {
            // Only the partner's present state counts, so a clip that has just joined can receive
            // changes though it passes none on.
            if (partner.id != source.id && partner.attributeGroupID == source.attributeGroupID && takesPart(partner))
                copyChanged(previous, source, partner);
        }
    }
}

template <typename V>
void copyIfChanged(const V& previous, const V& current, V& target)
{
    // If gain went from 1 to 0.5 and the fades did not change, a partner with gain 0.8 gets 0.5
    // and keeps its own fades.
    if (!(previous == current))
        target = current;
}

} // namespace

bool linked(const VideoTimelineSelection& item, const VideoDesign& design)
{
    switch (item.kind) {
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        return index >= 0 && takesPart(design.clips[index]);
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        return index >= 0 && takesPart(design.audio[index]);
    }
    case Kind::title:
    case Kind::graphic:
        return false;
    }
    return false;
}

void setLinked(bool linked, const VideoTimelineSelection& item, VideoDesign& design, UuidSource& uuids)
{
    switch (item.kind) {
    case Kind::video: {
        if (!setLinkedIn(design.clips, linked, item.id, uuids))
            return;
        // The index is valid here, as setLinkedIn has just found the id.
        const std::optional<QUuid> companion = design.clips[clipIndex(design, item.id)].companionAudioID;
        if (companion)
            setLinkedIn(design.audio, linked, *companion, uuids);
        return;
    }
    case Kind::audio:
        setLinkedIn(design.audio, linked, item.id, uuids);
        return;
    case Kind::title:
    case Kind::graphic:
        return;
    }
}

void cascade(const VideoDesign& before, VideoDesign& after)
{
    cascadeIn(before.clips, after.clips, [](const VideoClip& previous, const VideoClip& source, VideoClip& target) {
        copyIfChanged(previous.videoEffects, source.videoEffects, target.videoEffects);
        copyIfChanged(previous.raw, source.raw, target.raw);
        copyIfChanged(previous.frames, source.frames, target.frames);
        copyIfChanged(previous.opacity, source.opacity, target.opacity);
        copyIfChanged(previous.scale, source.scale, target.scale);
        copyIfChanged(previous.offsetX, source.offsetX, target.offsetX);
        copyIfChanged(previous.offsetY, source.offsetY, target.offsetY);
        copyIfChanged(previous.rotation, source.rotation, target.rotation);
    });
    cascadeIn(before.audio, after.audio,
              [](const VideoAudioClip& previous, const VideoAudioClip& source, VideoAudioClip& target) {
                  copyIfChanged(previous.audioEffects, source.audioEffects, target.audioEffects);
                  copyIfChanged(previous.sourceChannels, source.sourceChannels, target.sourceChannels);
                  copyIfChanged(previous.gain, source.gain, target.gain);
                  copyIfChanged(previous.fadeIn, source.fadeIn, target.fadeIn);
                  copyIfChanged(previous.fadeOut, source.fadeOut, target.fadeOut);
              });
}

} // namespace ClipAttributeLinks
