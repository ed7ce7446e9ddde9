#pragma once

#include "model/ReframeKeyframe.h"

#include <QList>
#include <QString>

// What an auto reframe run made: one key per analysed sample, in time order, and the sentence
// saying how the run ended.
struct AutoReframeResult {
    QList<ReframeKeyframe> keys;
    QString notice;

    bool operator==(const AutoReframeResult&) const = default;
};
