#include "FuzzTarget.h"

#include "editor/VideoExportVersions.h"
#include "model/VideoDesign.h"

#include <QDir>

// A creation folder's export index, read as an export decides what each output does.
VT_FUZZ_TARGET(export_records)
{
    const QString folder = FuzzTarget::freshFolder(QStringLiteral("export-records"));
    FuzzTarget::writeFile(VideoExportVersions::indexURL(folder), data);
    static const VideoDesign design = VideoDesign::hookTemplate(QStringLiteral("Hook"));
    for (const VideoExportDecision& decision : VideoExportVersions::decisions(design, folder)) {
        decision.unchangedURL();
        decision.status();
    }
    VideoExportVersions::records(folder);
}
