#pragma once

#include "planner/ContentDestination.h"

#include "base/AppPaths.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <optional>

class ContentStore;

// Posting packages: per platform a folder of numbered copies of the post's media and its caption
// as "Caption.txt", ready to be dragged into a platform's web publisher. Every run gets a folder
// of its own under <root>/<post id>/<revision or "Draft">-<new id>/.
namespace ContentPostingPackage {

// Lays out one posting run and returns the copies, platform by platform in the given order. A
// platform without an entry in platformFiles gets `files`; one without an entry in
// platformCaptions gets `caption`. Nothing is created without destinations. Once the run folder
// exists, any failure removes it again before the error (a UserFacingError) is thrown.
QList<QUrl> prepare(const QList<QUrl>& files, const QList<ContentDestination>& destinations, const QUuid& postID,
                    const std::optional<QUuid>& revision, const QString& caption, const QString& root,
                    const QMap<QString, QString>& platformCaptions = {},
                    const QMap<QString, QList<QUrl>>& platformFiles = {});

// "Vellumtide Exports" in the downloads folder.
QString exportsRoot(const QString& downloads = AppPaths::downloads());

// Everything one posting run needs, as plain values that can travel to another thread.
struct Request {
    QList<QUrl> files; // the first platform's files
    QList<ContentDestination> destinations;
    QUuid postID;
    std::optional<QUuid> revision;
    QString caption; // the shared caption
    QString root;
    QMap<QString, QString> platformCaptions;
    QMap<QString, QList<QUrl>> platformFiles;

    bool operator==(const Request&) const = default;
};

// Checks the post's files for the chosen platforms through the store (throws its ContentError)
// and gathers the run: each platform's files and caption, rooted in exportsRoot(downloads).
Request request(const ContentStore& store, const QUuid& postID, const QList<ContentDestination>& destinations,
                const QString& downloads = AppPaths::downloads());

// Runs prepare() for the request on a worker thread and resumes on the awaiting thread with the
// copies, or rethrows the failure there.
QCoro::Task<QList<QUrl>> prepareInBackground(Request request);

} // namespace ContentPostingPackage
