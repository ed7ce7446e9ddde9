/*
 * Checks how composition tracks keep their segment lists through insertion, scaling, removal and
 * copying. Two media files, generated once by Sources and reached through sources(), supply the
 * material. An edit takes a range of source time and a target position, and the track answers with
 * segments whose source and target ranges the tests compare exactly. Stretches of a track without
 * media are segments too, marked empty, so a track's segments join without holes. The last tests
 * cover refused insertions and copying from one track into another.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include "platform/media/MediaComposition.h"
#include "platform/media/MediaError.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaFixtures;

namespace {

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

MediaTimeRange span(double start, double duration)
{
    return {sec(start), sec(duration)};
}

// A 6 s, 30 fps picture-only movie and a 2 s stereo sound file.
struct Sources {
    // Declared before the two paths, because members are initialised in this order and both
    // initialisers call folder.filePath().
    QTemporaryDir folder;
    QString video = folder.filePath("clip.mp4");
    QString sound = folder.filePath("sound.wav");

    Sources()
    {
        VideoSpec spec;
        spec.width = 64;
        spec.height = 32;
        // 180 frames at 30 fps make the 6 s that the range checks below count on; 96000 frames at
        // 48000 Hz make the 2 s of sound.
        spec.frames = 180;
        writeVideo(video, spec);
        writeAudioFile(sound, AudioFileType::wav, 48000, 2, constant(96000, {0.1f, 0.2f}));
    }
};

Sources& sources()
{
    // Built on the first call and shared by the tests that follow, so a test may read these files
    // but must not change or delete them.
    static Sources shared;
    return shared;
}

} // namespace

TEST(MediaComposition, ChoosesPositiveDistinctIdsAndRefusesOnesInUse)
{
    MediaComposition composition;
    QSet<qint32> ids;
    // Even values of i add video and odd ones audio, giving three video tracks and two audio
    // tracks.
    for (int i = 0; i < 5; ++i) {
        MediaCompositionTrack* track = composition.addTrack(i % 2 ? MediaTrackKind::audio : MediaTrackKind::video);
        ASSERT_NE(track, nullptr);
        EXPECT_GT(track->trackID(), 0);
        ids.insert(track->trackID());
    }
    EXPECT_EQ(ids.size(), 5);

    ASSERT_NE(composition.addTrack(MediaTrackKind::video, 40), nullptr);
    EXPECT_EQ(composition.addTrack(MediaTrackKind::audio, 40), nullptr);
    // A QSet has no fixed order, so this ID may belong to either kind of track. It is refused in
    // both cases because IDs are unique across the whole composition.
    EXPECT_EQ(composition.addTrack(MediaTrackKind::video, *ids.begin()), nullptr);
    EXPECT_EQ(composition.addTrack(MediaTrackKind::video, -3), nullptr);
    EXPECT_EQ(composition.addTrack(MediaTrackKind::other), nullptr);
    MediaCompositionTrack* next = composition.addTrack(MediaTrackKind::video);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(ids.contains(next->trackID()));
    EXPECT_NE(next->trackID(), 40);
    // Three from the loop, the one with ID 40 and the one just added; the refused calls left no
    // track behind.
    EXPECT_EQ(composition.tracks(MediaTrackKind::video).size(), 5);
    EXPECT_EQ(composition.tracks(MediaTrackKind::audio).size(), 2);

    EXPECT_TRUE(composition.removeTrack(40));
    EXPECT_FALSE(composition.removeTrack(40));
    EXPECT_EQ(composition.track(40), nullptr);
    // Removal frees the ID, and a track of the other kind may take it.
    EXPECT_NE(composition.addTrack(MediaTrackKind::audio, 40), nullptr);
}

TEST(MediaComposition, ScaledRangeMapsTargetTimesToSourceTimes)
{
    auto composition = MediaComposition::create();
    MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
    // Speed 2: 4 s of source from 1 s, placed at 10 s and squeezed to 2 s.
    track->insertTimeRange(span(1, 4), sources().video, 0, sec(10));
    track->scaleTimeRange(span(10, 4), sec(2));

    // The track ended at 14 s before scaling. Squeezing 10–14 to 2 s brings the end to 12 s.
    EXPECT_EQ(composition->duration(), sec(12));
    ASSERT_EQ(track->segments().size(), 2);
    // Inserting at 10 s into an empty track fills 0–10 with an empty segment, so the media comes
    // second.
    EXPECT_TRUE(track->segments()[0].isEmpty());
    EXPECT_EQ(track->segments()[0].target, span(0, 10));
    EXPECT_EQ(track->segments()[1].target, span(10, 2));
    EXPECT_EQ(track->segments()[1].source, span(1, 4));

    const MediaCompositionSegment* segment = track->segmentAt(sec(11));
    ASSERT_NE(segment, nullptr);
    // One second into the target at speed 2 is two seconds into the source: 1 + (11 − 10) × 4 / 2
    // = 3.
    EXPECT_EQ(segment->sourceTime(sec(11)), sec(3));
    EXPECT_EQ(segment->sourceTime(sec(10)), sec(1));
    ASSERT_NE(track->segmentAt(sec(5)), nullptr);
    EXPECT_TRUE(track->segmentAt(sec(5))->isEmpty());
    // A segment's target range excludes its end, so the end of the track belongs to no segment.
    EXPECT_EQ(track->segmentAt(sec(12)), nullptr);
}

TEST(MediaComposition, MappingIsExactBeyondSixtyFourBitProducts)
{
    MediaCompositionSegment segment;
    segment.path = QStringLiteral("x.mov");
    segment.target = {MediaTime{1000}, MediaTime{4'000'000'000'000}};
    segment.source = {MediaTime{7}, MediaTime{6'000'000'000'000}};
    // 3e12 × 6e12 overflows 64 bits; the answer is exactly 4.5e12 past the source start.
    EXPECT_EQ(segment.sourceTime(MediaTime{1000 + 3'000'000'000'000}), MediaTime{7 + 4'500'000'000'000});
    // A third of a tick rounds down.
    segment.target = {MediaTime{0}, MediaTime{3}};
    segment.source = {MediaTime{0}, MediaTime{1}};
    // 2 × 1 / 3 is less than one whole tick, so the result stays at 0; rounding to the nearest
    // would give 1.
    EXPECT_EQ(segment.sourceTime(MediaTime{2}), MediaTime{0});
}

TEST(MediaComposition, InsertingInsideSplitsAndMovesLaterSegments)
{
    MediaComposition composition;
    MediaCompositionTrack* track = composition.addTrack(MediaTrackKind::video);
    track->insertTimeRange(span(0, 4), sources().video, 0, sec(0));
    // Lands inside the first segment and splits it: source 0–1 stays at 0, and source 1–4 moves to
    // 2 s.
    track->insertTimeRange(span(5, 1), sources().video, 0, sec(1));
    // Falls exactly on the boundary at 2 s, so nothing is split and only the last segment moves,
    // to 2.5 s.
    track->insertEmptyTimeRange(span(2, 0.5));

    const QList<MediaCompositionSegment>& segments = track->segments();
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(segments[0].source, span(0, 1));
    EXPECT_EQ(segments[0].target, span(0, 1));
    EXPECT_EQ(segments[1].source, span(5, 1));
    EXPECT_EQ(segments[1].target, span(1, 1));
    EXPECT_TRUE(segments[2].isEmpty());
    EXPECT_EQ(segments[2].target, span(2, 0.5));
    EXPECT_EQ(segments[3].source, span(1, 3));
    EXPECT_EQ(segments[3].target, span(2.5, 3));
    EXPECT_EQ(track->end(), sec(5.5));

    // Removes 1.5–3.5: the second half of the 5–6 s piece, the whole empty segment and the first
    // second of the last piece. What is left of that piece, source 2–4, closes up to 1.5 s.
    track->removeTimeRange(span(1.5, 2));
    ASSERT_EQ(track->segments().size(), 3);
    EXPECT_EQ(track->segments()[1].source, span(5, 0.5));
    EXPECT_EQ(track->segments()[2].source, span(2, 2));
    EXPECT_EQ(track->segments()[2].target, span(1.5, 2));
    EXPECT_EQ(track->end(), sec(3.5));
}

TEST(MediaComposition, LengthEditsAtTheEndReachEveryTrack)
{
    auto composition = MediaComposition::create();
    MediaCompositionTrack* video = composition->addTrack(MediaTrackKind::video);
    MediaCompositionTrack* audio = composition->addTrack(MediaTrackKind::audio);
    MediaCompositionTrack* unused = composition->addTrack(MediaTrackKind::audio);
    video->insertTimeRange(span(0, 5), sources().video, 0, sec(1));
    audio->insertTimeRange(span(0, 2), sources().sound, 0, sec(0));
    // The composition lasts as long as its longest track: a 1 s gap and 5 s of video, against 2 s
    // of sound.
    ASSERT_EQ(composition->duration(), sec(6));

    // Shorter: the part from the target on is cut from every track.
    composition->removeTimeRange(MediaTimeRange::fromStartEnd(sec(1.5), composition->duration()));
    EXPECT_EQ(composition->duration(), sec(1.5));
    EXPECT_EQ(video->end(), sec(1.5));
    EXPECT_EQ(audio->end(), sec(1.5));
    // The 1 s gap uses up most of the 1.5 s that remain, which leaves half a second of the clip.
    EXPECT_EQ(video->segments().last().source, span(0, 0.5));

    // Longer: every track reaches exactly the target, the empty one too.
    const MediaTime target = sec(9.25);
    composition->insertEmptyTimeRange(MediaTimeRange::fromStartEnd(composition->duration(), target));
    EXPECT_EQ(composition->duration(), target);
    for (const MediaCompositionTrack* track : composition->tracks())
        EXPECT_EQ(track->end(), target) << track->trackID();
    // This track had no segments and ended at 0, before the inserted range begins, yet it must be
    // filled from its start.
    EXPECT_TRUE(unused->segments().first().isEmpty());
    EXPECT_EQ(audio->segments().size(), 2);
}

TEST(MediaComposition, CopyIsASnapshot)
{
    auto composition = MediaComposition::create();
    MediaCompositionTrack* video = composition->addTrack(MediaTrackKind::video, 7);
    video->insertTimeRange(span(0, 2), sources().video, 0, sec(0));
    // Taken between two edits. The later ones, a longer video track and an added audio track, must
    // not show in it.
    const std::shared_ptr<const MediaComposition> snapshot = composition->copy();
    video->insertTimeRange(span(2, 2), sources().video, 0, sec(2));
    composition->addTrack(MediaTrackKind::audio);

    EXPECT_EQ(snapshot->duration(), sec(2));
    EXPECT_EQ(snapshot->tracks().size(), 1);
    ASSERT_NE(snapshot->track(7), nullptr);
    EXPECT_EQ(snapshot->track(7)->segments().size(), 1);
}

TEST(MediaComposition, RefusedInsertionsThrowAndChangeNothing)
{
    MediaComposition composition;
    MediaCompositionTrack* video = composition.addTrack(MediaTrackKind::video);
    MediaCompositionTrack* audio = composition.addTrack(MediaTrackKind::audio);
    const QString missing = sources().folder.filePath("missing.mov");
    // One insertion that must be refused; each differs from a valid one in a single respect, given
    // by its name.
    struct Case {
        const char* name;
        MediaCompositionTrack* track;
        MediaTimeRange range;
        QString path;
        int sourceTrack;
    };
    const QList<Case> cases = {
        {"not a file", video, span(0, 1), missing, 0},
        {"no audio in a picture-only movie", audio, span(0, 1), sources().video, 0},
        {"no second track", video, span(0, 1), sources().video, 1},
        {"starts after the end", video, span(6.5, 1), sources().video, 0},
        {"negative start", video, {MediaTime{-1}, sec(1)}, sources().video, 0},
    };
    for (const Case& c : cases) {
        // The helper yields "<no failure>" when the call throws nothing, so any other text means a
        // MediaError was raised.
        EXPECT_NE(failureMessage<MediaError>([&] { c.track->insertTimeRange(c.range, c.path, c.sourceTrack, sec(1)); }),
                  "<no failure>")
            << c.name;
        // The target was 1 s, so this also shows that a refused insertion does not leave the empty
        // lead-in 0–1 behind.
        EXPECT_TRUE(c.track->segments().isEmpty()) << c.name;
    }
    // A range running past the end is kept (the readers hold the last frame there).
    video->insertTimeRange(span(5, 3), sources().video, 0, sec(0));
    // The source range 5–8 passes the 6 s end, but only a start beyond the end is refused, so the
    // full 3 s are placed.
    EXPECT_EQ(video->end(), sec(3));
}

TEST(MediaComposition, InsertingPartOfAnotherTrackCopiesItsSegmentsAsTheyAre)
{
    MediaComposition source;
    MediaCompositionTrack* from = source.addTrack(MediaTrackKind::audio);
    from->insertTimeRange(span(0, 2), sources().sound, 0, sec(1)); // empty 0–1, sound 1–3
    from->scaleTimeRange(span(1, 2), sec(4));                      // the sound now plays slower, 1–5

    MediaComposition composition;
    MediaCompositionTrack* track = composition.addTrack(MediaTrackKind::audio);
    track->insertTimeRange(span(0, 1), sources().sound, 0, sec(0));
    // From 0.5 s to past the source's end, inside the track: what follows moves later.
    track->insertTimeRange(span(0.5, 6), *from, sec(0.5));

    const QList<MediaCompositionSegment>& segments = track->segments();
    // The window 0.5–6.5 of the other track yields 0.5 s of gap, 4 s of scaled sound and 1.5 s
    // past its end. Together with the two halves of the split first segment that makes five.
    ASSERT_EQ(segments.size(), 5);
    EXPECT_EQ(segments[0].source, span(0, 0.5));
    EXPECT_EQ(segments[0].target, span(0, 0.5));
    EXPECT_TRUE(segments[1].isEmpty());
    EXPECT_EQ(segments[1].target, span(0.5, 0.5));
    EXPECT_EQ(segments[2].path, sources().sound);
    EXPECT_EQ(segments[2].source, span(0, 2));
    EXPECT_EQ(segments[2].target, span(1, 4)); // still scaled
    EXPECT_TRUE(segments[3].isEmpty());        // past the source's end
    EXPECT_EQ(segments[3].target, span(5, 1.5));
    EXPECT_EQ(segments[4].source, span(0.5, 0.5));
    // The second half of the split segment moves later by the full 6 s of the window, from 0.5 to
    // 6.5, including the part that had no source.
    EXPECT_EQ(segments[4].target, span(6.5, 0.5));
    EXPECT_EQ(track->end(), sec(7));

    MediaCompositionTrack* video = composition.addTrack(MediaTrackKind::video);
    // Kinds must match: segments of an audio track are refused by a video track, which stays
    // empty.
    EXPECT_NE(failureMessage<MediaError>([&] { video->insertTimeRange(span(0, 1), *from, sec(0)); }), "<no failure>");
    EXPECT_TRUE(video->segments().isEmpty());
}
