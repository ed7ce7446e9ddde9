/*
 * Checks how inspector fields turn numbers into text, how typed numbers are limited before they
 * are stored, and how outputs and the delete button are worded. Field texts follow the locale
 * passed in, whereas the gain text keeps one fixed format. The last two tests build output
 * profiles and a design, since their wording depends on which destinations an output serves.
 */
#include "inspector/InspectorFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(InspectorFormats, FieldTextsInTheLocale)
{
    struct Case {
        double value;
        QString position;
        QString seconds;
        QString adjustable;
    };
    // Position and adjustable texts keep two decimals. Seconds round to two as well but then drop
    // trailing zeros, so 2.5 stays "2.5" and 1.999 becomes "2".
    const QList<Case> cases{
        {0.25, QStringLiteral("0.25"), QStringLiteral("0.25"), QStringLiteral("0.25")},
        {-1, QStringLiteral("-1.00"), QStringLiteral("-1"), QStringLiteral("-1.00")},
        {2, QStringLiteral("2.00"), QStringLiteral("2"), QStringLiteral("2.00")},
        {2.5, QStringLiteral("2.50"), QStringLiteral("2.5"), QStringLiteral("2.50")},
        {2.257, QStringLiteral("2.26"), QStringLiteral("2.26"), QStringLiteral("2.26")},
        {0.5, QStringLiteral("0.50"), QStringLiteral("0.5"), QStringLiteral("0.50")},
        {1.999, QStringLiteral("2.00"), QStringLiteral("2"), QStringLiteral("2.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(InspectorFormats::positionText(c.value, english), c.position);
        EXPECT_EQ(InspectorFormats::secondsText(c.value, english), c.seconds);
        EXPECT_EQ(InspectorFormats::adjustableText(c.value, english), c.adjustable);
    }
    // Another locale's decimal comma.
    EXPECT_EQ(InspectorFormats::positionText(-0.5, german), QStringLiteral("-0,50"));
    EXPECT_EQ(InspectorFormats::secondsText(2.5, german), QStringLiteral("2,5"));
}

TEST(InspectorFormats, CommittedValues)
{
    struct Case {
        double typed;
        std::optional<double> position;
        std::optional<double> seconds;
    };
    // Positions are held to -1 through 1, while seconds have just a lower limit of 0 here: 1.7 is
    // cut to 1.0 as a position and kept as a time. Non-finite input gives no value, so there is
    // nothing to store.
    const QList<Case> cases{
        {1.7, 1.0, 1.7},
        {-3, -1.0, 0.0},
        {-2, -1.0, 0.0},
        {0.3, 0.3, 0.3},
        {notANumber, std::nullopt, std::nullopt},
        {infinity, std::nullopt, std::nullopt},
        {-infinity, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InspectorFormats::positionValue(c.typed), c.position);
        EXPECT_EQ(InspectorFormats::secondsValue(c.typed), c.seconds);
    }
}

TEST(InspectorFormats, GainReadsDecibels)
{
    struct Case {
        double gain;
        QString text;
    };
    // Decibels are 20 times the base-10 logarithm of the gain: 2 gives 6.02 and 3 gives 9.54.
    // Zero, negative and NaN gains have no finite logarithm and share the minus infinity text.
    const QList<Case> cases{
        {0, QStringLiteral("\u2212\u221E dB")},
        {-0.5, QStringLiteral("\u2212\u221E dB")},
        {notANumber, QStringLiteral("\u2212\u221E dB")},
        {1, QStringLiteral("+0.0 dB")},
        {2, QStringLiteral("+6.0 dB")},
        {0.5, QStringLiteral("-6.0 dB")},
        {3, QStringLiteral("+9.5 dB")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectorFormats::gainText(c.gain), c.text) << c.gain;
    // A fixed format: no locale's decimal comma.
    const QLocale before;
    // The default locale is shared by the whole process, so the saved one must be put back or
    // later tests would run with German formatting. The check in between is an EXPECT, which lets
    // the restore run even if it fails.
    QLocale::setDefault(german);
    EXPECT_EQ(InspectorFormats::gainText(0.5), QStringLiteral("-6.0 dB"));
    QLocale::setDefault(before);
}

TEST(InspectorFormats, OutputEntriesAndHelp)
{
    VideoProfileSettings vertical;
    vertical.aspect = VideoAspect::portrait;
    const VideoOutputProfile three(vertical, {VideoDestination::tikTok, VideoDestination::instagramReels,
                                              VideoDestination::youtubeShorts},
                                   QStringLiteral("shared"), false);
    VideoProfileSettings square;
    square.aspect = VideoAspect::square;
    const VideoOutputProfile one(square, {VideoDestination::instagramReels}, std::nullopt, false);
    EXPECT_EQ(InspectorFormats::outputEntry(three), QStringLiteral("9:16 · 3 destinations"));
    // A single destination takes the singular noun.
    EXPECT_EQ(InspectorFormats::outputEntry(one), QStringLiteral("1:1 · 1 destination"));
    EXPECT_EQ(InspectorFormats::outputHelp(std::nullopt), QStringLiteral("Select the output to adjust"));
    EXPECT_EQ(InspectorFormats::outputHelp(three), three.label());
}

TEST(InspectorFormats, DeleteButtonNamesALocallyEditedDestination)
{
    VideoDesign design;
    // This ID comes from a still fully linked design, so the title names no platform.
    const QString shared = design.profiles().first().id();
    EXPECT_EQ(InspectorFormats::deleteOverlayTitle(design, shared), QStringLiteral("Delete overlay"));
    EXPECT_EQ(InspectorFormats::deleteOverlayTitle(design, std::nullopt), QStringLiteral("Delete overlay"));

    // Unlinking gives the destination an output of its own. Its ID has to be looked up afterwards,
    // because the shared ID read above does not stand for it.
    design.setFormatLinked(false, VideoDestination::youtubeShorts);
    const QString local = design.servingProfileIDs().value(VideoDestination::youtubeShorts);
    ASSERT_FALSE(local.isEmpty());
    // Confirms the setup: the title can name a platform only if this ID leads back to a locally
    // edited destination.
    ASSERT_EQ(design.localEditDestination(local), VideoDestination::youtubeShorts);
    EXPECT_EQ(InspectorFormats::deleteOverlayTitle(design, local), QStringLiteral("Delete from YouTube Shorts"));
}
