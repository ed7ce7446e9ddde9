#include "FuzzTarget.h"

#include "graphics/GraphicImageFile.h"
#include "graphics/GraphicRenderer.h"

#include <QDir>
#include <QUrl>

// A picture file as the import checks it (at most 100 pixels) and as an image layer decodes its
// frames.
VT_FUZZ_TARGET(pictures)
{
    const QString path = QDir(FuzzTarget::freshFolder(QStringLiteral("pictures"))).filePath(QStringLiteral("input"));
    FuzzTarget::writeFile(path, data);
    GraphicRenderer::image(QUrl::fromLocalFile(path), 100, false);

    GraphicImageFile file(path);
    if (!file.isImage())
        return;
    const qsizetype frames = file.frameDelays().size();
    file.frame(0, 1024);
    if (frames > 1)
        file.frame(int(frames - 1), 64);
}
