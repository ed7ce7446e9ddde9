#pragma once

#include "model/VideoDesign.h"
#include "model/VideoMediaReference.h"

#include <QList>
#include <QString>
#include <QUuid>

// What the project media sheet lists: the source of every video clip, then of every audio clip
// that belongs to no video clip (a clip's own sound is relinked through its video clip).
namespace ProjectMediaList {

inline const QString title = QStringLiteral("Project media");
inline const QString note =
    QStringLiteral("Your footage stays local. Inspect stored or referenced files here; relinking updates the "
                   "selected clip and its linked audio.");
inline const QString footnote =
    QStringLiteral("Sizes describe the referenced file. Segmented RED media may include additional files on disk. "
                   "Existing exports are managed in Exports.");

struct Row {
    QUuid clipID;
    bool audio = false; // an audio clip's row, else a video clip's
    VideoMediaReference source;

    bool operator==(const Row&) const = default;
};

// In project order: the video clips, then the free audio clips.
QList<Row> rows(const VideoDesign& design);

} // namespace ProjectMediaList
