/*
 * Looks up titles and graphics by ID and builds the bindings through which controls read and write
 * clip, title and graphic settings. Edits share one path: copy the design, change the copy, then
 * hand the whole copy to setDesign. The layout bindings keep IDs instead of references and search
 * the design again on each read and write. When the element is gone, a read therefore yields a
 * default layout and a write does nothing.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "timeline/VideoTimelineEditing.h"

#include "base/EditorTextBuffers.h"

namespace {

// Tries the profile's own layout first, then the one under the shared key, then a
// default-constructed Layout. With entries for "a" and the shared key, profile "a" gets its own
// and profile "b" gets the shared one.
template <typename Layout, typename Element>
Layout layoutIn(const Element& element, const QString& profileID)
{
    if (const auto own = element.layouts.constFind(profileID); own != element.layouts.cend())
        return *own;
    if (const auto shared = element.layouts.constFind(QString(VideoTextLayout::sharedKey));
        shared != element.layouts.cend())
        return *shared;
    return Layout{};
}

} // namespace

std::optional<VideoTitle> VideoTimelineEditorSession::storedTitle(const QUuid& id) const
{
    for (const VideoTitle& title : design().titles)
        if (title.id == id)
            return title;
    return std::nullopt;
}

std::optional<VideoGraphic> VideoTimelineEditorSession::storedGraphic(const QUuid& id) const
{
    for (const VideoGraphic& graphic : design().graphics)
        if (graphic.id == id)
            return graphic;
    return std::nullopt;
}

// Call this after the clip's own raw settings are in the design, because it copies whatever the
// clip holds at that moment. It writes only when the companion is an audio clip that is still
// linked; an unlinked pair keeps separate settings.
void VideoTimelineEditorSession::copyRawToCompanion(const QUuid& clipID)
{
    // Read from the design the first write left, after the change pipeline.
    VideoDesign next = design();
    const VideoTimelineSelection item = VideoTimelineSelection::video(clipID);
    const std::optional<VideoTimelineSelection> partner = VideoTimelineEditing::companion(item, next);
    if (!partner || partner->kind != VideoTimelineSelection::Kind::audio || !VideoTimelineEditing::isLinked(item, next))
        return;
    const auto clip = std::find_if(next.clips.cbegin(), next.clips.cend(),
                                   [&clipID](const VideoClip& each) { return each.id == clipID; });
    if (clip == next.clips.cend())
        return;
    for (VideoAudioClip& sound : next.audio) {
        if (sound.id == partner->id) {
            sound.raw = clip->raw;
            setDesign(next);
            return;
        }
    }
}

EditorBinding<REDRawSettings> VideoTimelineEditorSession::rawSettings(const QUuid& clipID)
{
    return video(clipID, &VideoClip::raw);
}

EditorBinding<double> VideoTimelineEditorSession::textLayout(const QUuid& titleID, const QString& profileID,
                                                             double VideoTextLayout::*key)
{
    // The title is resolved for the profile's destination before its layout is looked up, so
    // reader and writer both work from the resolved title and not from the stored one.
    const auto current = [this, titleID, profileID]() -> std::optional<VideoTextLayout> {
        const std::optional<VideoTitle> title = storedTitle(titleID);
        if (!title)
            return std::nullopt;
        return layoutIn<VideoTextLayout>(title->resolved(design().destination(profileID)), profileID);
    };
    return {[current, key] { return current().value_or(VideoTextLayout{}).*key; },
            [this, current, titleID, profileID, key](const double value) {
                // Starts from the same layout the reader shows and replaces one field, so the
                // other fields are passed on with their current values.
                std::optional<VideoTextLayout> layout = current();
                if (!layout)
                    return;
                (*layout).*key = value;
                VideoDesign next = design();
                next.setTitleGroupLayout(titleID, *layout, profileID);
                setDesign(next);
            }};
}

EditorBinding<VideoGraphicLayout> VideoTimelineEditorSession::graphicLayout(const QUuid& graphicID,
                                                                            const QString& profileID)
{
    const auto resolved = [this, graphicID, profileID]() -> std::optional<VideoGraphic> {
        const std::optional<VideoGraphic> graphic = storedGraphic(graphicID);
        if (!graphic)
            return std::nullopt;
        return graphic->resolved(design().destination(profileID));
    };
    return {[resolved, profileID] {
                const std::optional<VideoGraphic> graphic = resolved();
                return graphic ? layoutIn<VideoGraphicLayout>(*graphic, profileID) : VideoGraphicLayout{};
            },
            [this, resolved, graphicID, profileID](const VideoGraphicLayout& layout) {
                const std::optional<VideoGraphic> graphic = resolved();
                if (!graphic)
                    return;
                // The map comes from the resolved graphic and gains or replaces one entry, so
                // layouts held for other profiles are carried along in the write.
                QMap<QString, VideoGraphicLayout> layouts = graphic->layouts;
                layouts.insert(profileID, layout);
                VideoDesign next = design();
                next.setGraphic(graphicID, &VideoGraphic::layouts, layouts, profileID);
                setDesign(next);
            }};
}

void VideoTimelineEditorSession::deleteSelectedOverlay()
{
    if (locked() || previewManipulating() || !selection())
        return;
    // A title being typed is committed before it goes.
    EditorTextBuffers::flushAll();
    // Read again after the flush, which can commit pending text and so change state; the check at
    // the top no longer vouches for the selection.
    const Selection item = selection();
    if (!item)
        return;
    VideoDesign next = design();
    const bool removed = next.deleteTimelineOverlay(*item, editedProfileID());
    setDesign(next);
    // The selection is dropped only if an overlay really went; otherwise the item stays selected.
    if (removed)
        setSelection(std::nullopt);
}
