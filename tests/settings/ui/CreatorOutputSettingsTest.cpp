/*
 * Exercises the block of pickers that edits one destination's output settings, together with the
 * size estimate it shows. The block reads and writes a whole VideoDesign through a binding, so a
 * choice made in a picker arrives as a new design whose overrides hold an entry for that
 * destination. Expected values come from the settings before the choice with one field changed,
 * which also shows that the other fields stay as they were.
 */
#include "settings/ui/CreatorOutputSettings.h"

#include "support/ScreenGrab.h"

#include "PickerInput.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTest>

namespace {

using D = VideoDestination;

// A design of `seconds` seconds over one clip.
VideoDesign designOf(double seconds)
{
    VideoDesign design;
    // Zero seconds gives a design with no clips at all, which is how the empty estimate is
    // reached.
    if (seconds > 0) {
        VideoClip clip;
        clip.id = QUuid::createUuid();
        clip.sourceDuration = seconds;
        // With the in point left at its default, an out point at the full source length makes
        // duration() equal `seconds`, as the 60-second test asserts.
        clip.outPoint = seconds;
        design.clips.append(clip);
    }
    return design;
}

QString estimateText(const CreatorOutputSettings& block)
{
    // Finds the line by its wording, so if the block shows no estimate an empty string comes back
    // and the comparison fails.
    for (const QLabel* label : block.findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("estimated")))
            return label->text();
    }
    return {};
}

TEST(CreatorOutputSettingsTest, OffersTheShapesSizesRatesAndQualities)
{
    VideoDesign design = designOf(60);
    CreatorOutputSettings block(bindTo(design), D::tikTok);
    EXPECT_EQ(items(block.shapePicker()), QStringList({"9:16", "16:9", "1:1", "4:5", "4:3"}));
    EXPECT_EQ(items(block.resolutionPicker()), QStringList({"720p", "1080p", "2160p · 4K"}));
    EXPECT_EQ(items(block.ratePicker()), QStringList({"24 fps", "30 fps", "60 fps"}));
    EXPECT_EQ(items(block.qualityPicker()), QStringList({"Standard", "High"}));
    EXPECT_EQ(block.shapePicker()->currentText(), rawValue(design.settings(D::tikTok).aspect));
    saveScreenInEachAppearance([&design] {
        auto view = std::make_unique<CreatorOutputSettings>(bindTo(design), D::tikTok);
        view->resize(360, view->sizeHint().height());
        return view;
    });
}

TEST(CreatorOutputSettingsTest, EstimatesTheFileSize)
{
    const VideoProfileSettings portrait; // 9:16, 1080, 30 fps, high
    EXPECT_EQ(CreatorOutputChoice::estimateLine(portrait, 60), QStringLiteral("1080 × 1920 · estimated 67 MB"));
    EXPECT_EQ(CreatorOutputChoice::estimateLine(portrait, 0), QStringLiteral("1080 × 1920 · estimated 0 MB"));

    VideoDesign empty = designOf(0);
    // An override fixes the settings, so the figure does not hang on what the destination would
    // get by default.
    empty.overrides.insert(rawValue(D::tikTok), portrait);
    CreatorOutputSettings emptyBlock(bindTo(empty), D::tikTok);
    EXPECT_EQ(estimateText(emptyBlock), QStringLiteral("1080 × 1920 · estimated 0 MB"));

    VideoDesign minute = designOf(60);
    minute.overrides.insert(rawValue(D::tikTok), portrait);
    CreatorOutputSettings block(bindTo(minute), D::tikTok);
    // Guards the figure below: 67 MB is the estimate for 60 seconds, so the design must last
    // exactly that.
    ASSERT_EQ(minute.duration(), 60);
    EXPECT_EQ(estimateText(block), QStringLiteral("1080 × 1920 · estimated 67 MB"));
}

TEST(CreatorOutputSettingsTest, AChoiceOverridesThatDestinationOnly)
{
    struct Case {
        const char* picker;
        const char* item;
        std::function<void(VideoProfileSettings&)> expected;
    };
    const QList<Case> cases{
        {"Shape", "1:1", [](VideoProfileSettings& s) { s.aspect = VideoAspect::square; }},
        {"Resolution", "2160p · 4K", [](VideoProfileSettings& s) { s.shortEdge = 2160; }},
        {"Frame rate", "60 fps", [](VideoProfileSettings& s) { s.fps = 60; }},
        {"Encoding quality", "Standard", [](VideoProfileSettings& s) { s.quality = VideoQuality::standard; }},
        {"Encoding quality", "High", [](VideoProfileSettings& s) { s.quality = VideoQuality::high; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " " + c.item);
        VideoDesign design = designOf(30);
        // The timeline is set to 720 and 24 before the copy is taken, so the expected settings
        // start from the design's own state.
        design.timelineShortEdge = 720;
        design.timelineFPS = 24;
        const VideoDesign before = design;
        int writes = 0;
        EditorBinding<VideoDesign> binding{[&design] { return design; }, [&](const VideoDesign& next) {
                                              ++writes;
                                              design = next;
                                          }};
        CreatorOutputSettings block(binding, D::instagramReels);
        QComboBox* picker = nullptr;
        for (QComboBox* candidate : block.findChildren<QComboBox*>()) {
            // Pickers are found by accessible name, so this also pins the names a screen reader
            // gets.
            if (candidate->accessibleName() == QLatin1String(c.picker))
                picker = candidate;
        }
        ASSERT_NE(picker, nullptr);
        choose(picker, QString::fromUtf8(c.item));

        EXPECT_EQ(writes, 1);
        VideoProfileSettings expected = before.settings(D::instagramReels);
        c.expected(expected);
        // The choice creates the only override; a write that touched more destinations would list
        // more keys here.
        ASSERT_EQ(design.overrides.keys(), QStringList({rawValue(D::instagramReels)}));
        EXPECT_EQ(design.overrides.value(rawValue(D::instagramReels)), expected);
        EXPECT_EQ(design.settings(D::tikTok), before.settings(D::tikTok));
        EXPECT_EQ(design.settings(D::youtubeShorts), before.settings(D::youtubeShorts));
        EXPECT_EQ(picker->currentText(), QString::fromUtf8(c.item));
        EXPECT_EQ(estimateText(block), CreatorOutputChoice::estimateLine(expected, 30));
    }
}

TEST(CreatorOutputSettingsTest, FollowsLayoutsOfOutputsWhoseKeysChange)
{
    VideoDesign design = designOf(10);
    const VideoDesign before = design;
    const VideoDesign written = CreatorOutputChoice::withSetting(
        before, D::youtubeShorts, [](VideoProfileSettings& settings) { settings.fps = 60; });
    VideoDesign expected = before;
    VideoProfileSettings settings = before.settings(D::youtubeShorts);
    settings.fps = 60;
    expected.overrides.insert(rawValue(D::youtubeShorts), settings);
    // Changing a setting can change the key an output's layouts are stored under, so they are
    // remapped against the design from before the change.
    expected.remapOutputLayouts(before);
    EXPECT_EQ(written, expected);
}

} // namespace
