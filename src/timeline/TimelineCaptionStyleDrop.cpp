#include "timeline/TimelineCaptionStyleDrop.h"

std::optional<CaptionStyle> TimelineCaptionStyleDrop::defaultParse(const QString&)
{
    return std::nullopt;
}

void TimelineCaptionStyleDrop::defaultApply(VideoDesign&, CaptionStyle, const QSet<QUuid>&,
                                            const std::optional<QString>&)
{
}

bool TimelineCaptionStyleDrop::drop(VideoDesign& design, const QStringList& texts, const QSet<QUuid>& titleIDs,
                                    const std::optional<QString>& profileID) const
{
    if (texts.isEmpty() || !parse || !apply)
        return false;
    const std::optional<CaptionStyle> style = parse(texts.first());
    if (!style)
        return false;
    apply(design, *style, titleIDs, profileID);
    return true;
}
