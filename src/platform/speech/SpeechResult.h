#pragma once

#include <QList>
#include <QString>

#include <optional>

// A span of the analysed audio, in seconds from its start.
struct SpeechTimeRange {
    double start = 0;
    double end = 0;

    bool operator==(const SpeechTimeRange&) const = default;
};

// A piece of a result's text, timed when it is a recognised word.
struct SpeechTextRun {
    QString text;
    std::optional<SpeechTimeRange> audioTimeRange;

    bool operator==(const SpeechTextRun&) const = default;
};

// What a recogniser reports for one stretch of speech.
struct SpeechResult {
    bool isFinal = true;
    QList<SpeechTextRun> runs; // the text, in order
    SpeechTimeRange range;     // the stretch of audio the result covers

    QString text() const
    {
        QString joined;
        for (const SpeechTextRun& run : runs)
            joined += run.text;
        return joined;
    }

    bool operator==(const SpeechResult&) const = default;
};
