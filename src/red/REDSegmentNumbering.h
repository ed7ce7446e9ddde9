#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the camera numbers the segment files of one clip: "<clip name>_<number>", the number being
// exactly three characters that read as a base-10 integer ("001", "+02", "-07").
namespace REDSegmentNumbering {

struct Numbered {
    QString clipName; // the stem before the last "_"
    int number = 0;

    bool operator==(const Numbered&) const = default;
};

// The number of three characters, or nothing.
std::optional<int> number(const QString& text);

// The clip name and number of a file stem, or nothing when the stem is not numbered.
std::optional<Numbered> split(const QString& stem);

// The number of `stem` as a segment of `clipName`: the stem is the clip name (compared
// case-sensitively), "_" and a number.
std::optional<int> segmentOf(const QString& stem, const QString& clipName);

// The names in a folder listing that are R3D segment files of `clipName`, by number (listing
// order among equal numbers), or nothing unless they run 1, 2, 3 … without a gap.
std::optional<QStringList> completeSegments(const QStringList& names, const QString& clipName);

} // namespace REDSegmentNumbering
