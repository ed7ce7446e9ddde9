/*
 * Checks the edits that act on whole tracks: hiding and showing them, deleting the graphics track
 * and changing the mixer order. Each test changes a VideoDesign in place and reads the flags, the
 * set of hidden overlays or the track order back from it.
 */
#include "timeline/VideoTimelineTracks.h"

#include "TimelineTestProject.h"

#include "base/StoredJson.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;

namespace {

VideoTimelineTrack track(int n, VideoTrackKind kind)
{
    return VideoTimelineTrack(uid(n), QStringLiteral("Track %1").arg(n), kind);
}

// Visibility is toggled by text key, so one set can name real tracks by id and overlays by a word
// such as "graphics".
QString key(int n)
{
    return StoredJson::uuidText(uid(n));
}

QList<QUuid> trackIDs(const VideoDesign& design)
{
    QList<QUuid> ids;
    for (const VideoTimelineTrack& track : design.tracks)
        ids.append(track.id);
    return ids;
}

} // namespace

// The first call finds the video track shown, so everything named is hidden; for audio that means
// muted, and its hidden flag stays false. The second call finds all of them hidden and shows them
// again.
TEST(VideoTimelineTracks, ToggleHidesUnlessAllAreHiddenThenShowsAll)
{
    VideoDesign design;
    design.tracks = {track(1, VideoTrackKind::video), track(2, VideoTrackKind::audio)};
    design.tracks[1].muted = true;

    VideoTimelineEditing::toggleTrackVisibility({key(1), key(2)}, design);
    EXPECT_TRUE(design.tracks[0].hidden);
    EXPECT_TRUE(design.tracks[1].muted);
    EXPECT_FALSE(design.tracks[1].hidden);

    VideoTimelineEditing::toggleTrackVisibility({key(1), key(2)}, design);
    EXPECT_FALSE(design.tracks[0].hidden);
    EXPECT_FALSE(design.tracks[1].muted);

    // A muted audio track counts as hidden; a hidden flag on an audio track does not.
    design.tracks[1].hidden = true;
    VideoTimelineEditing::toggleTrackVisibility({key(2)}, design);
    EXPECT_TRUE(design.tracks[1].muted);

    const VideoDesign before = design;
    VideoTimelineEditing::toggleTrackVisibility({}, design);
    EXPECT_EQ(design, before);
}

TEST(VideoTimelineTracks, ToggleOverlayKeysUsesTheHiddenSet)
{
    VideoDesign design;
    const QSet<QString> keys{QStringLiteral("graphics"), QStringLiteral("compact-shared")};
    VideoTimelineEditing::toggleTrackVisibility(keys, design);
    EXPECT_EQ(design.hiddenOverlayTracks, keys);
    VideoTimelineEditing::toggleTrackVisibility(keys, design);
    EXPECT_TRUE(design.hiddenOverlayTracks.isEmpty());

    // Mixed with a shown video track, an already hidden overlay stays hidden.
    design.hiddenOverlayTracks = {QStringLiteral("graphics")};
    VideoTimelineEditing::toggleTrackVisibility({QStringLiteral("graphics"), StoredJson::uuidText(VideoTimelineTrack::primaryVideoID)}, design);
    EXPECT_TRUE(design.hiddenOverlayTracks.contains(QStringLiteral("graphics")));
    // A new design already has tracks, the first being the primary video track. It was shown, so
    // the call hides everything named instead of flipping each entry.
    EXPECT_TRUE(design.tracks[0].hidden);
}

// Deleting the track also clears its effects and its entry in the hidden set, so neither would
// carry over to graphics added later. The other overlay key, the title and the design's two
// starting tracks remain.
TEST(VideoTimelineTracks, DeleteGraphicsTrackRemovesGraphicsOnly)
{
    VideoDesign design;
    design.graphics = {graphic(1, 0, 2), graphic(2, 1, 3)};
    design.titles = {title(3, 0, 1)};
    design.graphicsTrackEffects = VideoVisualEffects{};
    design.hiddenOverlayTracks = {QStringLiteral("graphics"), QStringLiteral("compact-shared")};
    VideoTimelineEditing::deleteGraphicsTrack(design);
    EXPECT_TRUE(design.graphics.isEmpty());
    EXPECT_FALSE(design.graphicsTrackEffects.has_value());
    EXPECT_EQ(design.hiddenOverlayTracks, QSet<QString>{QStringLiteral("compact-shared")});
    EXPECT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.tracks.size(), 2);
}

// The moved track takes the target's place and those between shift by one; it is not a swap. Video
// sits in slots 0, 2 and 4, so moving 1 onto 5 turns the order 1, 3, 5 into 3, 5, 1 in those same
// slots, while audio tracks 2 and 4 stay put.
TEST(VideoTimelineTracks, MoveMixerTrackReordersWithinItsKind)
{
    VideoDesign design;
    design.tracks = {track(1, VideoTrackKind::video), track(2, VideoTrackKind::audio), track(3, VideoTrackKind::video),
                     track(4, VideoTrackKind::audio), track(5, VideoTrackKind::video)};
    const VideoDesign start = design;

    EXPECT_TRUE(VideoTimelineEditing::moveMixerTrack(uid(1), uid(5), design));
    EXPECT_EQ(trackIDs(design), (QList<QUuid>{uid(3), uid(2), uid(5), uid(4), uid(1)}));

    design = start;
    EXPECT_TRUE(VideoTimelineEditing::moveMixerTrack(uid(5), uid(1), design));
    EXPECT_EQ(trackIDs(design), (QList<QUuid>{uid(5), uid(2), uid(1), uid(4), uid(3)}));

    design = start;
    EXPECT_TRUE(VideoTimelineEditing::moveMixerTrack(uid(4), uid(2), design));
    EXPECT_EQ(trackIDs(design), (QList<QUuid>{uid(1), uid(4), uid(3), uid(2), uid(5)}));

    struct Refusal {
        const char* name;
        QUuid id;
        QUuid target;
    };
    for (const Refusal& r : {Refusal{"same id", uid(1), uid(1)}, Refusal{"other kind", uid(1), uid(2)},
                             Refusal{"missing track", uid(9), uid(1)}, Refusal{"missing target", uid(1), uid(9)}}) {
        design = start;
        EXPECT_FALSE(VideoTimelineEditing::moveMixerTrack(r.id, r.target, design)) << r.name;
        EXPECT_EQ(design, start) << r.name;
    }
    VideoDesign empty;
    // The starting tracks have to be removed first, or the list would not be empty.
    empty.tracks.clear();
    EXPECT_FALSE(VideoTimelineEditing::moveMixerTrack(uid(1), uid(2), empty));
}
