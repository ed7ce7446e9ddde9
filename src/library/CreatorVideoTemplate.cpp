/*
 * Holds the built-in table of looks and turns one entry into a video design of text lines over a
 * full-frame rectangle. Every piece runs from 0 to the shared length and has one layout, stored
 * under the shared key. The id source is passed on in a fixed order of headline, background,
 * subtitle and credit, so changing that order changes which piece gets which id from a predictable
 * source.
 */
#include "library/CreatorVideoTemplate.h"

#include "model/VideoGraphic.h"
#include "model/VideoTitle.h"

namespace {

// Centred at 0.5, a line this wide leaves 0.07 of the frame free on either side (0.5 - 0.43).
constexpr double lineWidth = 0.86;

VideoTitle line(const QString& text, const QString& font, double size, const QString& color, double y,
                UuidSource& uuids)
{
    VideoTitle title;
    title.id = uuids.make();
    title.text = text;
    title.font = font;
    title.size = size;
    title.color = color;
    title.backdrop = false;
    title.start = 0;
    title.end = CreatorVideoTemplate::length;
    title.layouts.insert(VideoTextLayout::sharedKey, VideoTextLayout{0.5, y, lineWidth, 0});
    return title;
}

} // namespace

const QList<CreatorVideoTemplate>& CreatorVideoTemplate::all()
{
    const QString dot = QStringLiteral(" \u00B7 ");
    // Built once, on the first call, so the returned reference stays valid for later callers. The
    // values are matched to the struct's fields by position: two swapped strings, such as text
    // colour and background, would still compile.
    static const QList<CreatorVideoTemplate> templates{
        {QStringLiteral("album-teaser"), QStringLiteral("Album teaser"), QStringLiteral("THE NEW ALBUM"),
         QStringLiteral("FFF0CF"), QStringLiteral("20172C"), QStringLiteral("BebasNeue-Regular"), 126, 0.3,
         QStringLiteral("YOUR ARTIST NAME"), QStringLiteral("COMING SOON") + dot + QStringLiteral("YOUR RELEASE DATE")},
        {QStringLiteral("bold-orange"), QStringLiteral("Bold orange"), QStringLiteral("TURN IT UP"),
         QStringLiteral("FF851B"), QStringLiteral("141414"), QStringLiteral("Anton-Regular"), 150, 0.42, {}, {}},
        {QStringLiteral("release-pink"), QStringLiteral("Release announcement"), QStringLiteral("OUT NOW"),
         QStringLiteral("F33E9F"), QStringLiteral("17102B"), QStringLiteral("HelveticaNeue-Bold"), 140, 0.35, {}, {}},
        {QStringLiteral("lyric-cream"), QStringLiteral("Lyric spotlight"), QStringLiteral("Your words here"),
         QStringLiteral("FFF3D9"), QStringLiteral("20313A"), QStringLiteral("Georgia-Bold"), 100, 0.5, {}, {}},
        {QStringLiteral("studio-blue"), QStringLiteral("Studio session"), QStringLiteral("IN THE STUDIO"),
         QStringLiteral("5FD5FF"), QStringLiteral("101B2B"), QStringLiteral("HelveticaNeue-Bold"), 110, 0.75, {}, {}},
        {QStringLiteral("cinema-credits"), QStringLiteral("Cinematic credits"), QStringLiteral("AFTER HOURS"),
         QStringLiteral("FFF4DE"), QStringLiteral("14191D"), QStringLiteral("BebasNeue-Regular"), 132, 0.42,
         QStringLiteral("A FILM BY YOUR NAME"), QStringLiteral("NEW MUSIC") + dot + QStringLiteral("OUT NOW")},
        {QStringLiteral("cinema-minimal"), QStringLiteral("Minimal premiere"), QStringLiteral("THE NEXT CHAPTER"),
         QStringLiteral("FFFFFF"), QStringLiteral("151515"), lineFont, 80, 0.44, QStringLiteral("YOUR ARTIST NAME"),
         QStringLiteral("WATCH THE FULL VIDEO")},
        {QStringLiteral("cinema-poster"), QStringLiteral("Bold music poster"), QStringLiteral("TURN IT LOUD"),
         QStringLiteral("FF8B42"), QStringLiteral("101010"), QStringLiteral("Anton-Regular"), 128, 0.4,
         QStringLiteral("YOUR NEW SINGLE"), QStringLiteral("AVAILABLE EVERYWHERE")},
    };
    return templates;
}

VideoDesign CreatorVideoTemplate::design(UuidSource& uuids) const
{
    VideoDesign design;
    design.titles = {line(headline, font, size, color, y, uuids)};

    VideoGraphic backdrop(uuids);
    backdrop.color = background;
    backdrop.start = 0;
    backdrop.end = length;
    backdrop.opacity = 1;
    // Centre 0.5, 0.5 with size 1 by 1 covers the whole frame.
    backdrop.layouts.insert(VideoTextLayout::sharedKey, VideoGraphicLayout{0.5, 0.5, 1, 1, 0});
    design.graphics = {backdrop};

    if (!subtitle.isEmpty()) {
        // The offsets are added to the headline's y: "album-teaser" at 0.3 puts its subtitle at
        // 0.43 and its credit at 0.5. The subtitle alone decides whether both lines exist, so a
        // credit set without a subtitle is not shown, and "bold-orange" yields just its headline.
        design.titles.append(line(subtitle, lineFont, 34, color, y + 0.13, uuids));
        // The credit line stays even without text, for the artist to fill in.
        design.titles.append(line(credit, lineFont, 23, color, y + 0.2, uuids));
    }
    return design;
}
