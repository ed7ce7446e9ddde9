/*
 * Feeds SRT text through CaptionSRT in both directions and compares the cues, the written text and
 * the error sentences. Accepted input is checked against CaptionCue lists in start, end, text
 * order. Refused input goes through failure, which turns the thrown VideoEditorError into its
 * sentence, with a table of Refused rows supplying the files. The size limit is tested on a real
 * file in a temporary folder, because readFile takes a path.
 */
#include "captions/CaptionSRT.h"

#include "model/VideoEditorError.h"

#include "../support/FailureMessage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString failure(const QByteArray& data)
{
    return failureMessage<VideoEditorError>([&] { CaptionSRT::parse(data); });
}

QString timingFailure(int line)
{
    return QStringLiteral("Invalid caption timing near line %1. Use HH:MM:SS,mmm --> HH:MM:SS,mmm.").arg(line);
}

const QString limits = QStringLiteral("Use up to 1,000 captions with 1–2,000 characters each.");

// Start seconds wrap at 60 to stay valid, so cue 60 starts at 00:00:00 again and large counts
// repeat their start times.
QByteArray cues(int count, const QString& text = QStringLiteral("Hi"))
{
    QString file;
    for (int i = 0; i < count; ++i)
        file += QStringLiteral("00:00:%1,000 --> 00:00:%1,500\n%2\n\n").arg(i % 60, 2, 10, QChar(u'0')).arg(text);
    return file.toUtf8();
}

} // namespace

TEST(CaptionSRT, ReadsLineEndsMarksTagsAndMissingNumbers)
{
    // The byte order mark has a literal of its own: a hex escape swallows every hex digit after
    // it, so the "1" of the cue number would otherwise join \xBF.
    const QByteArray file = "\xEF\xBB\xBF"
                            "1\r\n00:00:01,500 --> 00:00:03,000\r\n<i>Hello</i> there\r\n  second line \r\n\r\n"
                            "\r00:00:00,250 --> 0:0:1.5\rFirst {\\an8}\r"
                            "\r+7\n01:02:03 --> 01:02:04.25\n<b\n>Bold</b>\xEF\xBB\xBF<>\n";
    // Sorted by start, so the file's second cue comes first. Fractions are decimal, with comma or
    // dot: "0:0:1.5" is 1.5 s, and 01:02:03 is 3600 + 120 + 3 = 3723 s. Spaces around a line stay,
    // a tag may span a line break, and "<>" is text, not a tag.
    const QList<CaptionCue> expected{
        {0.25, 1.5, QStringLiteral("First {\\an8}")},
        {1.5, 3, QStringLiteral("Hello there\n  second line ")},
        {3723, 3724.25, QStringLiteral("Bold<>")},
    };
    EXPECT_EQ(CaptionSRT::parse(file), expected);
    // Compared exactly, so the parsed end must be the same double as the literal 59.999. The text
    // also ends without a line break.
    EXPECT_EQ(CaptionSRT::parse("00:00:58,000 --> 00:00:59,999\nx")[0].end, 59.999);
}

TEST(CaptionSRT, EqualStartsKeepFileOrder)
{
    const QList<CaptionCue> read = CaptionSRT::parse("00:00:02,000 --> 00:00:03,000\nB\n\n"
                                                     "00:00:01,000 --> 00:00:02,000\nA\n\n"
                                                     "00:00:02,000 --> 00:00:02,500\nC\n");
    // C ends before B but stays after it, so the end time does not break ties. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(read, (QList<CaptionCue>{{1, 2, "A"}, {2, 3, "B"}, {2, 2.5, "C"}}));
}

struct Refused {
    const char* name;
    QByteArray file;
    QString sentence;
};

void PrintTo(const Refused& refused, std::ostream* out)
{
    *out << refused.name;
}

class CaptionSRTRefuses : public testing::TestWithParam<Refused> {};

TEST_P(CaptionSRTRefuses, WithTheSentenceOfTheFault)
{
    EXPECT_EQ(failure(GetParam().file), GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CaptionSRTRefuses,
    testing::Values(
        Refused{"NotUtf8", "00:00:01,000 --> 00:00:02,000\n\xC3(\n", "Choose a UTF-8 SRT file smaller than 2 MB."},
        Refused{"TooLarge", QByteArray(2'000'001, '\n'), "Choose a UTF-8 SRT file smaller than 2 MB."},
        Refused{"MarkAndBlankLines", "\xEF\xBB\xBF\n  \n\t\r\n", "This SRT file contains no captions."},
        Refused{"Empty", "", "This SRT file contains no captions."},
        Refused{"OnlyCuesBlankOnceTagsAreGone", "00:00:01,000 --> 00:00:02,000\n<b> </b>\n\n00:00:03,000 --> 00:00:04,000\n<i\n>\t\n",
                "This SRT file contains no captions."},
        Refused{"NumberIsLastLine", "00:00:01,000 --> 00:00:02,000\nA\n\n2", "A caption is missing its time range."},
        Refused{"NumberWithLetter", "\n\n1a\n00:00:01,000 --> 00:00:02,000\nA\n", timingFailure(3)},
        Refused{"EndEqualsStart", "1\n00:00:01,000 --> 00:00:01,000\nA\n", timingFailure(2)},
        Refused{"EndBeforeStart", "00:00:02,000 --> 00:00:01,000\nA\n", timingFailure(1)},
        Refused{"Hour24", "24:00:00,000 --> 24:00:01,000\nA\n", timingFailure(1)},
        Refused{"Minute60", "00:60:00,000 --> 00:60:01,000\nA\n", timingFailure(1)},
        Refused{"Second60", "00:00:60,000 --> 00:00:61,000\nA\n", timingFailure(1)},
        Refused{"NegativeHour", "-1:00:00,000 --> 00:00:01,000\nA\n", timingFailure(1)},
        Refused{"PositionSettings", "00:00:01,000 --> 00:00:02,000 X1:10\nA\n", timingFailure(1)},
        Refused{"SpaceInsideField", "00:00: 01,000 --> 00:00:02,000\nA\n", timingFailure(1)},
        Refused{"TwoFields", "00:01,000 --> 00:02,000\nA\n", timingFailure(1)},
        Refused{"TwoArrows", "00:00:01,000 --> 00:00:02,000 --> 00:00:03,000\nA\n", timingFailure(1)},
        Refused{"NumberThenBlank", "1\n\n00:00:01,000 --> 00:00:02,000\nA\n", timingFailure(2)},
        Refused{"NoText", "00:00:01,000 --> 00:00:02,000\n\nA\n", limits},
        Refused{"OnlyTags", "00:00:01,000 --> 00:00:02,000\n<i></i>\n", limits},
        Refused{"TooManyCues", cues(1001), limits},
        Refused{"TooLongText", cues(1, QString(2001, u'é')), limits},
        Refused{"TooManyGraphemes", cues(1, QString(2001, u'e').replace(u'e', QStringLiteral("e\u0301"))), limits}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(CaptionSRT, LimitsAreInclusive)
{
    // These cues share 60 start times, so repeated and overlapping cues must be accepted.
    EXPECT_EQ(CaptionSRT::parse(cues(1000)).size(), 1000);
    // Characters are user-perceived: a letter with a combining accent counts once.
    const QString accented = QString(2000, u'e').replace(u'e', QStringLiteral("e\u0301"));
    EXPECT_EQ(CaptionSRT::parse(cues(1, accented))[0].text, accented);
}

TEST(CaptionSRT, EncodeSortsNumbersAndRoundsMilliseconds)
{
    // Times below zero are written as zero. 0.0625 s is exactly 62.5 ms and rounds up to 063,
    // 1.2344 s rounds down to 01,234, and 0.0009765625 s becomes 1 ms.
    const QList<CaptionCue> cues{{3661.5, 3662, "Later"}, {-1, 0.0009765625, "First\nline"}, {0.0625, 1.2344, "Mid"}};
    EXPECT_EQ(CaptionSRT::encode(cues), "1\n00:00:00,000 --> 00:00:00,001\nFirst\nline\n\n"
                                        "2\n00:00:00,063 --> 00:00:01,234\nMid\n\n"
                                        "3\n01:01:01,500 --> 01:01:02,000\nLater\n");

    const QList<CaptionCue> exact{{12.25, 13, "B"}, {1, 2.5, "A & B"}, {1, 1.75, "C"}};
    EXPECT_EQ(CaptionSRT::parse(CaptionSRT::encode(exact).toUtf8()),
              (QList<CaptionCue>{{1, 2.5, "A & B"}, {1, 1.75, "C"}, {12.25, 13, "B"}}));
}

TEST(CaptionSRT, KeepsOnlyTheLinesLeftOnceTagsAreRemoved)
{
    // Lines holding nothing but tags or blanks vanish, so the first cue reads "Hello" without
    // breaks around it. The tab before "two" survives because that line still has text.
    const QByteArray file = "00:00:01,000 --> 00:00:02,000\n<font color=\"#ffff00\">\nHello\n</font>\n\n"
                            "00:00:03,000 --> 00:00:04,000\n<i> </i>\nOne\n<b>\ttwo</b>\n\n"
                            "00:00:05,000 --> 00:00:06,000\n<b> </b>\n";
    // A cue that is blank once its tags are gone keeps its blank text: it makes no caption.
    EXPECT_EQ(CaptionSRT::parse(file),
              (QList<CaptionCue>{{1, 2, "Hello"}, {3, 4, "One\n\ttwo"}, {5, 6, " "}}));
}

TEST(CaptionSRT, ACueShorterThanOneFrameLastsOneFrame)
{
    const QByteArray file = "00:00:01,000 --> 00:00:01.00002\nBlink\n\n00:00:02,000 --> 00:00:02,050\nLong enough\n";
    const QList<CaptionCue> read = CaptionSRT::parse(file, 1.0 / 30);
    ASSERT_EQ(read.size(), 2);
    // Blink lasts 20 microseconds and is stretched to 1/30 s; the second cue lasts 50 ms, more
    // than a frame, and keeps its end.
    EXPECT_DOUBLE_EQ(read[0].end, 1 + 1.0 / 30);
    EXPECT_EQ(read[1].end, 2.05);
    // Without a frame the cue keeps its own end.
    EXPECT_EQ(CaptionSRT::parse(file)[0].end, 1.00002);
}

// What encode writes, parse reads back: once for what parse read from a file, and for cues made
// elsewhere that a file cannot hold as they are.
TEST(CaptionSRT, WhatEncodeWritesParseReadsBack)
{
    const double frame = 1.0 / 30;
    const QByteArray files[] = {
        "00:00:01,000 --> 00:00:02,000\n<font color=\"#ffff00\">\nHello\n</font>\n",
        "00:00:01,000 --> 00:00:01.00002\nBlink\n",
        "00:00:00,000 --> 00:00:00,001\nAt the start\n\n23:59:59,990 --> 23:59:59,999\nAt the end\n",
        "2\n00:00:05,000 --> 00:00:06,000\n  spaced  \n<b\n>Bold</b>\n\n1\n00:00:01,000 --> 00:00:09,000\nUnder\n",
    };
    // Times read back within half a millisecond, the rounding of the file.
    const auto expectSame = [](const QList<CaptionCue>& read, const QList<CaptionCue>& expected) {
        // ASSERT leaves only this lambda, so a size mismatch skips the indexing below while the
        // loop over the files goes on.
        ASSERT_EQ(read.size(), expected.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].text, expected[i].text);
            EXPECT_NEAR(read[i].start, expected[i].start, 0.0005) << expected[i].text.toStdString();
            EXPECT_NEAR(read[i].end, expected[i].end, 0.0005) << expected[i].text.toStdString();
        }
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QList<CaptionCue> read = CaptionSRT::parse(file, frame);
        // The same frame is needed on both readings: Blink's end of 1.0333 is written as 1.033,
        // which is again shorter than a frame and is stretched back.
        expectSame(CaptionSRT::parse(CaptionSRT::encode(read).toUtf8(), frame), read);
    }

    const QList<CaptionCue> made{
        {1.00001, 1.00003, "Twenty microseconds"},
        {2, 3, "\nHello\n"},
        {4, 5, "Lines\r\n\r\napart"},
        {6, 7, "<i></i>"},
        {8, 8, "No time"},
        {90000, 90001, "Past a day"},
    };
    // Start and end that round to the same millisecond are written 1 ms apart. Blank lines inside
    // a text are dropped, as they would end the cue, and the cue with nothing but tags is left
    // out. 90000 s is 25 hours, so that cue is held to the last millisecond before 24:00:00.
    expectSame(CaptionSRT::parse(CaptionSRT::encode(made).toUtf8()), {{1, 1.001, "Twenty microseconds"},
                                                                     {2, 3, "Hello"},
                                                                     {4, 5, "Lines\napart"},
                                                                     {8, 8.001, "No time"},
                                                                     {86399.998, 86399.999, "Past a day"}});
}

TEST(CaptionSRT, ReadFileStopsPastTheSizeLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("captions.srt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("00:00:01,000 --> 00:00:02,000\nHi\n");
    // The file stays open for the later writes, so its buffer must reach the disk before readFile
    // opens the path itself.
    file.flush();
    EXPECT_EQ(CaptionSRT::readFile(path), (QList<CaptionCue>{{1, 2, "Hi"}}));

    // Blank lines up to the limit still read; one byte more, or a file of gigabytes, is refused.
    file.write(QByteArray(CaptionSRT::maximumBytes - file.size(), '\n'));
    file.flush();
    EXPECT_EQ(CaptionSRT::readFile(path).size(), 1);
    file.write("\n");
    file.flush();
    const auto read = [&] { return failureMessage<VideoEditorError>([&] { CaptionSRT::readFile(path); }); };
    EXPECT_EQ(read(), "Choose a UTF-8 SRT file smaller than 2 MB.");
    // The cast comes before the shift because 3 << 30 is 3,221,225,472, too large for a 32-bit
    // int.
    ASSERT_TRUE(file.resize(qint64(3) << 30)); // sparse
    EXPECT_EQ(read(), "Choose a UTF-8 SRT file smaller than 2 MB.");
    EXPECT_EQ(failureMessage<VideoEditorError>([&] { CaptionSRT::readFile(folder.filePath("missing.srt")); }),
              "The caption file could not be opened.");
}
