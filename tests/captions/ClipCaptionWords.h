#pragma once

#include "captions/CaptionCue.h"

#include <QList>
#include <QStringList>

// Eight words of speech, 0.3 s each with short gaps, and a pause after the fifth.
inline QList<CaptionCue> spokenWords()
{
    const QStringList texts = {"thank", "you", "for", "listening", "tonight", "see", "you", "tomorrow"};
    QList<CaptionCue> words;
    double at = 0.2;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        words.append({at, at + 0.3, texts[i]});
        at += i == 4 ? 1.2 : 0.35;
    }
    return words;
}
