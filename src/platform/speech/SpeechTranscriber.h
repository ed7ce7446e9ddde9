#pragma once

#include "platform/speech/SpeechResult.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

// One recognition pass over audio (SpeechAudio's format). Each analyze() call makes its own
// decoder and frees it before returning, on every path.
class SpeechModule {
public:
    using Delivery = std::function<void(const SpeechResult&)>;

    virtual ~SpeechModule() = default;

    // Runs the samples through to the end, handing over each final result in order. Blocks; a
    // stop, looked at between blocks of about 0.1 s, ends it with CancellationError.
    virtual void analyze(const std::vector<std::int16_t>& samples, const Delivery& deliver, std::stop_token stop) = 0;
};

// The language-model search: one result per utterance, whose runs are its words (timed) with
// single spaces between them. Fillers are dropped; words keep the dictionary's lower case.
class SpeechTranscriber : public SpeechModule {
public:
    // `locale` must be one SpeechModel::supportedLocale() gave.
    explicit SpeechTranscriber(QString locale);

    QString locale() const { return m_locale; }
    void analyze(const std::vector<std::int16_t>& samples, const Delivery& deliver, std::stop_token stop) override;
    // The final results of the last analyze(), in order.
    const QList<SpeechResult>& results() const { return m_results; }

private:
    QString m_locale;
    QList<SpeechResult> m_results;
};

// Word timing by forced alignment: each utterance of a first pass is decoded again over its own
// stretch of audio against a grammar of exactly its words in order. An utterance whose grammar
// finds no path gives no result.
class DictationTranscriber : public SpeechModule {
public:
    DictationTranscriber(QString locale, QList<SpeechResult> utterances);

    // The locale equivalent to a speech locale, or nothing.
    static std::optional<QString> supportedLocale(const QString& equivalentTo);

    QString locale() const { return m_locale; }
    void analyze(const std::vector<std::int16_t>& samples, const Delivery& deliver, std::stop_token stop) override;

private:
    QString m_locale;
    QList<SpeechResult> m_utterances;
};

// The number of recogniser decoders alive in this process.
int liveSpeechDecoders();
