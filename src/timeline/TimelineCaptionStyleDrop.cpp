/*
 * Reads the first dropped text as a caption style through parse and passes it to apply for the
 * given titles; both steps are replaceable functions whose defaults forward to CaptionStyles.
 */
#include "timeline/TimelineCaptionStyleDrop.h"

#include "model/CaptionStyles.h"

std::optional<CaptionStyle> TimelineCaptionStyleDrop::defaultParse(const QString& payload)
{
    return CaptionStyles::fromDrag(payload);
}

void TimelineCaptionStyleDrop::defaultApply(VideoDesign& design, CaptionStyle style, const QSet<QUuid>& titleIDs,
                                            const std::optional<QString>& profileID)
{
    CaptionStyles::applyTitleStyle(design, style, titleIDs, profileID);
}

bool TimelineCaptionStyleDrop::drop(VideoDesign& design, const QStringList& texts, const QSet<QUuid>& titleIDs,
                                    const std::optional<QString>& profileID) const
{
    // Calling an empty std::function throws, so both are tested before either runs.
    if (texts.isEmpty() || !parse || !apply)
        return false;
    const std::optional<CaptionStyle> style = parse(texts.first());
    if (!style)
        return false;
    apply(design, *style, titleIDs, profileID);
    return true;
}
