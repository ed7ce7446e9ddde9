#pragma once

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include "base/Pasteboard.h"
#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// Copied timeline items: a copy of the whole project whose clips, audio clips, titles and graphics
// hold only the copied items. Everything else (tracks, title tracks, outputs, styles) is the source
// project's, so a paste into another project brings the tracks its items sit on.
struct TimelineClipboard {
    VideoDesign contents;

    // The only pasteboard type the clipboard writes or reads.
    static const QString& pasteType();
    // Clipboard data is written by any program; larger payloads are refused unread.
    static constexpr qsizetype maximumPayloadBytes = 64 * 1024 * 1024;

    explicit TimelineClipboard(VideoDesign contents) : contents(std::move(contents)) {}
    // The expanded selection (linked partners and title pieces) with every item field kept.
    TimelineClipboard(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design);

    bool operator==(const TimelineClipboard&) const = default;

    // Every element of the contents.
    QSet<VideoTimelineSelection> items() const;

    // Replaces the pasteboard's contents with this clipboard. Without items, or when the contents
    // cannot be encoded, the pasteboard keeps what it held.
    void write(Pasteboard& pasteboard) const;
    // The clipboard on the pasteboard; none when it holds none or its data is refused (too large or
    // unreadable), the sentence saying why then going to refusal when given.
    static std::optional<TimelineClipboard> read(const Pasteboard& pasteboard, QString* refusal = nullptr);

    // Inserts fresh copies of the items so that the earliest starts at max(time, 0), keeping their
    // spacing. Copies get new ids, new piece links and caption sequences, lose attribute groups
    // and keep companions and caption sources only within the pasted items. Tracks and title tracks
    // the items use and the project lacks are appended; a clip whose track is missing or of the
    // other kind goes to the first track of its kind. Returns the new items; a time that is not
    // finite, or no items, changes nothing.
    QSet<VideoTimelineSelection> paste(double time, VideoDesign& design, UuidSource& uuids = UuidSource::system()) const;

    // The payload: one object with the key "contents".
    static TimelineClipboard fromJson(const JsonReader& reader);
    Json toJson() const;
    // Compact UTF-8 JSON of the payload; throws JsonError when the contents cannot be encoded.
    QByteArray encode() const;
    // Reads a payload with the project's reader and its checks; throws VideoEditorError with a
    // sentence for the user when the data is too large or cannot be read.
    static TimelineClipboard decode(const QByteArray& payload);
};
