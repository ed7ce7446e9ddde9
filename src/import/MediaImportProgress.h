#pragma once

#include <QString>

// How far a copy has come.
struct MediaImportProgress {
    QString fileName;
    qint64 completedBytes = 0;
    qint64 totalBytes = 0;

    bool operator==(const MediaImportProgress&) const = default;

    // 0 when the total is 0 or less, else completed over total, at most 1.
    double fraction() const;
    // "Copying <name> · <whole percent>%".
    QString label() const;
};
