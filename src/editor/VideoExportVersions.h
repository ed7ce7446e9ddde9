#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include "base/StoredJson.h"

#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// One exported file as the creation's export index remembers it.
struct VideoExportRecord {
    QString key;         // output key of the output the file was made for
    QString fingerprint; // 64 lower-case hex characters
    QString path;        // absolute path of the file
    qint64 bytes = 0;    // size when recorded, at least 1
    double modified = 0; // content modification time when recorded, seconds since 2001-01-01 UTC

    bool operator==(const VideoExportRecord&) const = default;

    // The file while it is still the regular file of exactly `bytes` (> 0) and `modified` that was
    // recorded; else none.
    std::optional<QUrl> reusableURL() const;

    // All five keys required.
    static VideoExportRecord fromJson(const JsonReader& reader);
    Json toJson() const;
};

// What an export does with one output: its fingerprint now and the record it follows, if any.
struct VideoExportDecision {
    QString fingerprint;
    std::optional<VideoExportRecord> previous;

    bool operator==(const VideoExportDecision&) const = default;

    // The previous file when it was made from equal inputs and is still intact.
    std::optional<QUrl> unchangedURL() const;
    // "Unchanged", "New" or "Updating".
    QString status() const;
};

// The export index "export-versions.json" of a creation folder and the fingerprints of outputs.
// No state between calls; every operation may run on any thread.
namespace VideoExportVersions {

// `directory` with "export-versions.json" appended.
QString indexURL(const QString& directory);
// The index by output key; empty when missing, unreadable or not decodable.
QMap<QString, VideoExportRecord> records(const QString& directory);
// The raw values of the profile's destinations in character-code order, joined by "|".
QString key(const VideoOutputProfile& profile);
// SHA-256 of everything the output's file is made from. Throws missing media and unreadable file
// attributes.
QString fingerprint(const VideoDesign& design, const VideoOutputProfile& profile);
// One decision per profile of the design, by profile id; throws the first fingerprint failure.
QMap<QString, VideoExportDecision> decisions(const VideoDesign& design, const QString& directory);
// Stores the finished file for the profile's output key and rewrites the index. Throws
// VideoEditorError "The export could not be verified." (index untouched) unless the file is a
// non-empty regular file with a modification time.
void record(const QUrl& url, const VideoOutputProfile& profile, const QString& fingerprint,
            const QString& directory);

// The build version in the engine text; "tests" until the program sets it.
void setBuildVersion(const QString& version);
// The version of this build as CMake generated it; the program's main passes it to setBuildVersion.
QString programBuildVersion();
// "export-v1-" and the build version.
QString engine();

} // namespace VideoExportVersions
