/*
 * Checks the rules that decide which rows a clip inspector shows and what they say. Each test
 * builds its own clips, designs or files, passes them to ClipInspectorRows and compares the
 * answer, so no test needs another to run first. Where a project is needed it starts as a default
 * VideoDesign, and several expectations rely on the tracks and profiles that such a design already
 * holds.
 */
#include "inspector/ClipInspectorRows.h"

#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace TimelineTestProject;

TEST(ClipInspectorRows, SpeedAndFreezeTexts)
{
    EXPECT_EQ(ClipInspectorRows::speedText(1, 4), QStringLiteral("100% · 4.00s"));
    EXPECT_EQ(ClipInspectorRows::speedText(0.25, 16.004), QStringLiteral("25% · 16.00s"));
    // The half-way case rounds up: 0.125 has an exact binary value, so "0.13s" shows the rounding
    // rule and not a representation error.
    EXPECT_EQ(ClipInspectorRows::speedText(8, 0.125), QStringLiteral("800% · 0.13s"));
    // Explicit locales keep the expected decimal sign independent of the machine that runs the
    // test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ClipInspectorRows::freezeText(2, english), QStringLiteral("Freeze frame · 2.00s"));
    EXPECT_EQ(ClipInspectorRows::freezeText(0.5, german), QStringLiteral("Freeze frame · 0,50s"));
}

TEST(ClipInspectorRows, SeparateAudioWhileSoundIsOnAndNotKnownAbsent)
{
    struct Case {
        bool enabled;
        std::optional<bool> has;
        bool shown;
    };
    // All six combinations: an unknown sound state counts as present, so the row goes away only
    // when sound is switched off or known to be absent.
    for (const Case& c : {Case{true, std::nullopt, true}, Case{true, true, true}, Case{true, false, false},
                          Case{false, std::nullopt, false}, Case{false, true, false}, Case{false, false, false}}) {
        VideoClip clip;
        clip.sourceAudioEnabled = c.enabled;
        clip.hasSourceAudio = c.has;
        EXPECT_EQ(ClipInspectorRows::separateAudioShown(clip), c.shown) << c.enabled << " " << c.has.value_or(-1);
    }
}

TEST(ClipInspectorRows, HalvesAndProjectColour)
{
    EXPECT_TRUE(ClipInspectorRows::effectsHalfShown(QStringLiteral("Effects")));
    // The match is exact, so a different case or an empty name does not select the effects half.
    for (const QString& other : {QStringLiteral("Edit"), QString(), QStringLiteral("effects"), QStringLiteral("Audio")})
        EXPECT_FALSE(ClipInspectorRows::effectsHalfShown(other)) << other.toStdString();

    VideoDesign design;
    EXPECT_FALSE(ClipInspectorRows::projectColorShown(design));
    struct Case {
        // A member pointer lets one loop change a single field per fresh design, proving that each
        // field shows the row by itself.
        double VideoDesign::*field;
        double value;
    };
    for (const Case& c : {Case{&VideoDesign::brightness, -0.01}, Case{&VideoDesign::contrast, 1.5},
                          Case{&VideoDesign::saturation, 0}}) {
        VideoDesign changed;
        changed.*c.field = c.value;
        EXPECT_TRUE(ClipInspectorRows::projectColorShown(changed)) << c.value;
    }
}

TEST(ClipInspectorRows, SourceMissingAndCompanion)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mov"));
    VideoMediaReference source;
    source.path = path;
    // The folder is new and empty, so the path names nothing yet; the same reference must stop
    // being missing once the file exists.
    EXPECT_TRUE(ClipInspectorRows::sourceMissing(source));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_FALSE(ClipInspectorRows::sourceMissing(source));
    // A reference that was given no path counts as missing too.
    EXPECT_TRUE(ClipInspectorRows::sourceMissing(VideoMediaReference()));

    VideoDesign design;
    VideoClip video = clip(1, 0, 4);
    EXPECT_EQ(ClipInspectorRows::companionAudio(design, video), std::nullopt);
    video.companionAudioID = uid(2);
    EXPECT_EQ(ClipInspectorRows::companionAudio(design, video), std::nullopt) << "names no audio clip";
    // The wanted sound comes second, so taking the first audio clip instead of matching the ID
    // would fail.
    design.audio = {sound(3, 0, 0, 4), sound(2, 0, 0, 4)};
    // Stops the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(ClipInspectorRows::companionAudio(design, video));
    EXPECT_EQ(ClipInspectorRows::companionAudio(design, video)->id, uid(2));
}

TEST(ClipInspectorRows, FramingResetFollowsTheUnlinkedPlatforms)
{
    VideoDesign design;
    const QString output = design.profiles().first().id();
    const ClipInspectorRows::FramingReset linked{QStringLiteral("Reset linked framing"),
                                                 QStringLiteral("Framing follows the checked format links.")};
    EXPECT_EQ(ClipInspectorRows::framingReset(design, output), linked);
    EXPECT_EQ(ClipInspectorRows::framingReset(design, std::nullopt), linked);
    // The output ID was read before this change, so the same ID gives the linked texts first and
    // the unlinked ones now.
    design.unlinkedDestinations = {design.destinations.first()};
    EXPECT_EQ(ClipInspectorRows::framingReset(design, output),
              (ClipInspectorRows::FramingReset{QStringLiteral("Reset this format"),
                                               QStringLiteral("Unlinked: framing changes only this platform.")}));
}

TEST(ClipInspectorRows, TrackChoicesOfOneKindInProjectOrder)
{
    VideoDesign design;
    // Putting an audio track ahead of the default tracks tells project order apart from order of
    // creation.
    design.tracks.insert(0, VideoTimelineTrack(uid(9), QStringLiteral("Audio 0"), VideoTrackKind::audio));
    design.tracks.append(VideoTimelineTrack(uid(8), QStringLiteral("B-roll"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(uid(7), QStringLiteral("Music"), VideoTrackKind::audio));
    QStringList video;
    for (const auto& choice : ClipInspectorRows::trackChoices(design, VideoTrackKind::video))
        video << choice.name;
    QStringList audio;
    for (const auto& choice : ClipInspectorRows::trackChoices(design, VideoTrackKind::audio))
        audio << choice.name;
    EXPECT_EQ(video, (QStringList{"Video 1", "B-roll"}));
    EXPECT_EQ(audio, (QStringList{"Audio 0", "Audio 1", "Music"}));
    EXPECT_EQ(ClipInspectorRows::trackChoices(design, VideoTrackKind::video).last().id, uid(8));
}
