#pragma once

#include "MediaFixtures.h"

#include "platform/media/MediaAudioReader.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Speech made with espeak-ng for the transcription tests: phrases spoken apart in one mono 48 kHz
// WAV file, with where each phrase sounds.
namespace SpokenSpeech {

inline constexpr int rate = 48000;
inline constexpr double lead = 0.5;  // silence before the first phrase
inline constexpr double pause = 2.0; // silence after each phrase

struct Phrase {
    QString text;
    QStringList distinctive; // words of which at least one must come back
    double start = 0;        // seconds in the file
    double end = 0;
};

struct Recording {
    QString path;
    QList<Phrase> phrases;
    double duration = 0;
};

// The two phrases the recogniser follows well.
inline QList<Phrase> standardPhrases()
{
    return {{QStringLiteral("thank you for listening"), {QStringLiteral("thank"), QStringLiteral("listening")}},
            {QStringLiteral("see you tomorrow"), {QStringLiteral("tomorrow")}}};
}

// Mono 48 kHz samples of espeak-ng speaking `text` in a voice this recogniser follows well; empty
// when that fails.
inline std::vector<float> spoken(const QString& text, const QString& folder)
{
    const QString path = folder + QStringLiteral("/phrase.wav");
    QProcess speaker;
    speaker.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us+m3"), QStringLiteral("-s"),
                                                QStringLiteral("130"), QStringLiteral("-w"), path, text});
    if (!speaker.waitForFinished(60000) || speaker.exitCode() != 0)
        return {};
    MediaAudioReader reader(path);
    std::vector<float> samples;
    if (!reader.selectTrack(0, 1))
        return {};
    MediaAudioBuffer buffer;
    while (reader.read(buffer))
        samples.insert(samples.end(), buffer.samples.begin(), buffer.samples.end());
    return samples;
}

inline void appendSilence(std::vector<float>& samples, double seconds)
{
    samples.insert(samples.end(), std::size_t(seconds * rate), 0.0f);
}

// The phrases spoken apart after the lead, written as "speech.wav" in the folder; none when
// espeak-ng fails.
inline std::optional<Recording> record(QList<Phrase> phrases, const QString& folder)
{
    std::vector<float> samples;
    appendSilence(samples, lead);
    for (Phrase& phrase : phrases) {
        const std::vector<float> speech = spoken(phrase.text, folder);
        if (speech.empty())
            return std::nullopt;
        phrase.start = double(samples.size()) / rate;
        samples.insert(samples.end(), speech.begin(), speech.end());
        phrase.end = double(samples.size()) / rate;
        appendSilence(samples, pause);
    }
    Recording recording;
    recording.path = folder + QStringLiteral("/speech.wav");
    MediaFixtures::writeAudioFile(recording.path, AudioFileType::wav, rate, 1, samples);
    recording.phrases = std::move(phrases);
    recording.duration = double(samples.size()) / rate;
    return recording;
}

} // namespace SpokenSpeech
