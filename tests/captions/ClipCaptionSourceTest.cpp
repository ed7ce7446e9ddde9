/*
 * Checks how a timeline selection becomes a caption source and how recognised words become phrases
 * on the timeline. The first tests build a small design in memory, pass selections through
 * ClipCaptionSource::selected and compare the whole result or the sentence it fails with, so they
 * lean on the equality that a later test checks field by field. The table of phrasings then sends
 * words in source seconds through timelineCues and compares the cues in timeline seconds.
 */
#include "captions/ClipCaptionSource.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include "../support/FailureMessage.h"

#include <gtest/gtest.h>

namespace {

const QUuid videoID{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid soundID{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid companionID{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

VideoMediaReference media(const QString& path)
{
    VideoMediaReference reference;
    reference.path = path;
    return reference;
}

// A linked video clip playing source 10 s to 20 s from timeline 5 s at speed 2, its companion audio
// limited to one channel, and a voiceover with every channel.
VideoDesign clips()
{
    VideoDesign design;
    VideoClip clip;
    clip.id = videoID;
    clip.source = media(QStringLiteral("/media/interview.mov"));
    clip.inPoint = 10;
    clip.outPoint = 20;
    clip.position = 5;
    clip.speed = 2;
    clip.linkedAV = true;
    clip.companionAudioID = companionID;
    design.clips = {clip};

    VideoAudioClip companion;
    // In and out points, position and speed are left unset here, so the 10, 20, 5 and 2 expected
    // for the video selection come from the video clip, and the companion contributes just its
    // channels.
    companion.id = companionID;
    companion.source = clip.source;
    companion.linkedAV = true;
    companion.sourceChannels = QList<EmbeddedAudioChannel>{{0, 1}};
    VideoAudioClip voice;
    voice.id = soundID;
    voice.source = media(QStringLiteral("/media/voice.wav"));
    voice.inPoint = 1;
    voice.outPoint = 4;
    voice.position = 7;
    voice.speed = 0.5;
    design.audio = {companion, voice};
    return design;
}

} // namespace

TEST(ClipCaptionSource, SelectedReadsTheClipAndItsChannels)
{
    VideoDesign design = clips();
    const auto video = VideoTimelineSelection::video(videoID);
    EXPECT_EQ(ClipCaptionSource::selected(video, design),
              (ClipCaptionSource{video, media(QStringLiteral("/media/interview.mov")), 10, 20, 5, 2,
                                 QList<EmbeddedAudioChannel>{{0, 1}}}));
    const auto audio = VideoTimelineSelection::audio(soundID);
    // The voiceover sets no channel list, which arrives as nullopt: no limit, as opposed to an
    // empty list, which means no channel at all.
    EXPECT_EQ(ClipCaptionSource::selected(audio, design),
              (ClipCaptionSource{audio, media(QStringLiteral("/media/voice.wav")), 1, 4, 7, 0.5, std::nullopt}));

    // Channels come from the companion only while the clip is linked, and not once it is gone.
    design.clips[0].linkedAV = false;
    EXPECT_FALSE(ClipCaptionSource::selected(video, design).channels.has_value());
    design = clips();
    // Takes out the companion while the clip stays linked and still holds its ID, so the lookup
    // has to cope with an ID that matches nothing.
    design.audio.removeFirst();
    EXPECT_FALSE(ClipCaptionSource::selected(video, design).channels.has_value());
}

TEST(ClipCaptionSource, SelectedFailsWithTheSentenceOfItsCase)
{
    VideoDesign design = clips();
    // A freeze duration makes the clip a still, so it is refused with the same sentence as a video
    // ID that is not in the design.
    design.clips[0].freezeDuration = 2;
    const auto failure = [&](const VideoTimelineSelection& item) {
        return failureMessage<VideoEditorError>([&] { ClipCaptionSource::selected(item, design); });
    };
    const QUuid other{9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(failure(VideoTimelineSelection::audio(other)), "This audio clip is no longer in the timeline.");
    EXPECT_EQ(failure(VideoTimelineSelection::video(other)), "Choose a moving video or audio clip to caption.");
    EXPECT_EQ(failure(VideoTimelineSelection::video(videoID)), "Choose a moving video or audio clip to caption.");
    // The kind of the selection decides here, not the ID: videoID does belong to a clip in the
    // design, yet a title or graphic selection carrying it is refused.
    EXPECT_EQ(failure(VideoTimelineSelection::title(videoID)), "Select a video or audio clip first.");
    EXPECT_EQ(failure(VideoTimelineSelection::graphic(videoID)), "Select a video or audio clip first.");
}

TEST(ClipCaptionSource, EqualityCoversEveryField)
{
    const ClipCaptionSource base{VideoTimelineSelection::audio(soundID), media(QStringLiteral("/a.wav")), 1, 4, 7, 1,
                                 std::nullopt};
    // One copy per field, each differing from base in that field alone. A field added to
    // ClipCaptionSource needs another copy and another change here, or equality could ignore it
    // unnoticed.
    QList<ClipCaptionSource> changed(7, base);
    changed[0].item = VideoTimelineSelection::video(soundID);
    changed[1].media.path = QStringLiteral("/b.wav");
    changed[2].start = 1.5;
    changed[3].end = 4.5;
    changed[4].position = 8;
    changed[5].speed = 2;
    // An empty list must differ from base's nullopt, because the two mean no channels and no
    // limit.
    changed[6].channels = QList<EmbeddedAudioChannel>{};
    for (const ClipCaptionSource& source : changed)
        EXPECT_NE(source, base);
    ClipCaptionSource same = base;
    EXPECT_EQ(same, base);
    // The same two channels in another order count as a different source.
    same.channels = QList<EmbeddedAudioChannel>{{0, 0}, {0, 1}};
    ClipCaptionSource reordered = base;
    reordered.channels = QList<EmbeddedAudioChannel>{{0, 1}, {0, 0}};
    EXPECT_NE(same, reordered);
}

struct Phrasing {
    const char* name;
    QList<CaptionCue> words; // source seconds from the in point
    // Zero and negative counts act as one word per caption.
    int wordsPerCaption;
    double speed;
    QList<CaptionCue> expected; // timeline seconds
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Phrasing& phrasing, std::ostream* out)
{
    *out << phrasing.name;
}

class ClipCaptionPhrases : public testing::TestWithParam<Phrasing> {};

// A clip playing source 10 s to 20 s from timeline 5 s.
TEST_P(ClipCaptionPhrases, GroupWordsOnTheTimeline)
{
    const Phrasing& c = GetParam();
    // With these points a word at source second s from the in point lands at 5 + s / speed, and no
    // cue may pass 5 + 10 / speed.
    const ClipCaptionSource source{VideoTimelineSelection::audio(soundID), media(QStringLiteral("/a.wav")), 10, 20, 5,
                                   c.speed, std::nullopt};
    const QList<CaptionCue> phrases = source.timelineCues(c.words, c.wordsPerCaption);
    // Stops on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(phrases.size(), c.expected.size());
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        EXPECT_NEAR(phrases[i].start, c.expected[i].start, 1e-9) << i;
        EXPECT_NEAR(phrases[i].end, c.expected[i].end, 1e-9) << i;
        EXPECT_EQ(phrases[i].text, c.expected[i].text) << i;
    }
}

// Pauses break phrases in source seconds, while small gaps between cues close in timeline seconds.
// The 0.7 s pause at speed 4 lasts just 0.175 s on the timeline and still breaks; the 0.2 s gap at
// speed 2 becomes 0.1 s, so the first cue is stretched from 5.25 to 5.35. Words are joined by one
// space without trimming, hence the double spaces. A closing quote after the full stop hides the
// sentence end. A phrase that lies wholly before the in point is dropped, yet its full stop still
// keeps "gone." out of the next phrase.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipCaptionPhrases,
    testing::Values(
        Phrasing{"NoWords", {}, 4, 1, {}},
        Phrasing{"BlankAndUnusableWords",
                 {{0, 1, " \n"}, {1, 1, "same"}, {2, 1, "back"}, {std::nan(""), 1, "nan"}, {10, 11, "after"}},
                 4,
                 1,
                 {}},
        Phrasing{"LastWordEndsAtTheClipEnd", {{9, 9.5, "almost"}, {9.5, 12, " there "}}, 4, 2,
                 {{9.5, 10, "almost  there "}}},
        // Gaps of 0.12 and 0.125 timeline seconds; a word starting before the in point starts the phrase there.
        Phrasing{"GapsUpToTheLimitClose",
                 {{-0.5, 0, "a"}, {0.24, 1, "b"}, {1.25, 1.5, "c"}},
                 1,
                 2,
                 {{5, 5.12, "a"}, {5.12, 5.5, "b"}, {5.625, 5.75, "c"}}},
        Phrasing{"SourceGapCountsAtSpeed", {{0, 0.5, "a"}, {0.7, 1, "b"}}, 0, 2, {{5, 5.35, "a"}, {5.35, 5.5, "b"}}},
        Phrasing{"LongPauseBreaksAtAnySpeed", {{0, 0.5, "a"}, {1.2, 1.5, "b"}}, 4, 4, {{5, 5.125, "a"}, {5.3, 5.375, "b"}}},
        Phrasing{"ShortPauseKeepsThePhrase", {{0, 0.5, "a"}, {1.1, 1.5, "b"}}, 4, 1, {{5, 6.5, "a b"}}},
        Phrasing{"SentenceMarkEndsThePhrase",
                 {{0, 0.5, "Hi"}, {0.5, 1, "there."}, {1, 1.5, "Who?"}, {1.5, 2, "Me!"}, {2, 2.5, "yes "},
                  {2.5, 3, "\"ok.\""}, {3, 3.5, "no"}},
                 4,
                 1,
                 {{5, 6, "Hi there."}, {6, 6.5, "Who?"}, {6.5, 7, "Me!"}, {7, 8.5, "yes  \"ok.\" no"}}},
        Phrasing{"EveryNWords", {{0, 1, "a"}, {1, 2, "b"}, {2, 3, "c"}}, 2, 1, {{5, 7, "a b"}, {7, 8, "c"}}},
        Phrasing{"NegativeCountGivesOneWordEach", {{0, 1, "a"}, {1, 2, "b"}}, -3, 1, {{5, 6, "a"}, {6, 7, "b"}}},
        Phrasing{"SortedStablyByStart",
                 {{1, 1.5, "c"}, {0, 0.5, "a"}, {0, 0.4, "b"}},
                 7,
                 1,
                 {{5, 6.5, "a b c"}}},
        Phrasing{"CollapsedPhraseStillEnds",
                 {{-2, -1.5, "a"}, {-1.4, -1, "gone."}, {-0.9, 0.5, "next"}},
                 4,
                 1,
                 {{5, 5.5, "next"}}}),
    [](const testing::TestParamInfo<Phrasing>& info) { return std::string(info.param.name); });
