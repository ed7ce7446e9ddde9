#include "FuzzTarget.h"

#include "model/VideoDesign.h"
#include "platform/pasteboard/SystemPasteboard.h"
#include "timeline/TimelineCaptionStyleDrop.h"
#include "timeline/TimelineClipboard.h"

#include <QSet>
#include <QStringList>

// What another program may leave on the clipboard: the timeline's paste type, read and pasted as
// the timeline pastes it, and dropped text read as a caption style.
VT_FUZZ_TARGET(clipboard)
{
    SystemPasteboard pasteboard;
    pasteboard.replaceContents(TimelineClipboard::pasteType(), data);
    QString refusal;
    if (const std::optional<TimelineClipboard> clipboard = TimelineClipboard::read(pasteboard, &refusal)) {
        VideoDesign design = VideoDesign::hookTemplate(QStringLiteral("Paste"));
        clipboard->paste(1.5, design);
        VideoDesign into = clipboard->contents;
        clipboard->paste(0, into);
    }

    const QString text = QString::fromUtf8(data);
    TimelineCaptionStyleDrop::defaultParse(text);
    VideoDesign design = VideoDesign::hookTemplate(QStringLiteral("Drop"));
    QSet<QUuid> titles;
    for (const VideoTitle& title : design.titles)
        titles.insert(title.id);
    TimelineCaptionStyleDrop().drop(design, {text}, titles, std::nullopt);
}
