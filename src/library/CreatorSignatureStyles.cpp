/*
 * Builds an editable video design from a style id: one title track, a linked title for each line
 * of text and one coloured bar. presets() lists the styles on offer, while lookOf() holds their
 * texts, positions and timings, and make() joins the two by id. pop() and rise() supply the
 * keyframes for titles that move. Ids are drawn from the given source in a fixed order (track,
 * link, titles, bar), so reordering those steps changes which id each part gets.
 */
#include "library/CreatorSignatureStyles.h"

#include "model/VideoGraphic.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextTreatment.h"
#include "model/VideoTitle.h"

#include <algorithm>
#include <optional>

namespace CreatorSignatureStyles {

namespace {

const QString lines = QStringLiteral("DMSans-9ptRegular_Regular");
const QString anton = QStringLiteral("Anton-Regular");
const QString bebas = QStringLiteral("BebasNeue-Regular");
const QString paper = QStringLiteral("F5F1E8");

enum class Motion { none, pop, rise };

// Filled by position in lookOf(), so the order of the fields matters: a new field belongs at the
// end, or every row has to change.
struct Piece {
    QString text;
    QString font;
    double size = 0;
    QString color;
    double start = 0;
    double y = 0;
    double width = 0.88;
    Motion motion = Motion::none;
    double amount = 0; // the pop's direction or the rise's distance
    std::optional<VideoTextGradient> gradient{};
    std::optional<VideoTextTreatment> treatment{};
};

struct Bar {
    QString color;
    double start = 0;
    double y = 0;
    double width = 0;
};

// One end serves all pieces and the bar, so they start at different times but leave together.
struct Look {
    QList<Piece> pieces;
    double end = 0;
    Bar bar;
};

// An id that matches neither test gets the last look, so there is always something to build.
Look lookOf(const QString& id)
{
    if (id == QStringLiteral("hit-different")) {
        return {{{QStringLiteral("MAKE THEM STOP SCROLLING"), lines, 28, paper, 0.12, 0.265},
                 {QStringLiteral("HIT"), anton, 240, paper, 0.12, 0.385, 0.88, Motion::pop, -1},
                 {QStringLiteral("DIFFERENT."), anton, 176, QStringLiteral("DFFF46"), 0.42, 0.51, 0.94, Motion::pop, 1},
                 {QStringLiteral("YOUR NEXT RELEASE"), lines, 34, paper, 0.9, 0.68, 0.88, Motion::rise, 0.016}},
                5,
                {QStringLiteral("DFFF46"), 0.75, 0.635, 0.13}};
    }
    const QString gold = QStringLiteral("D9B47A");
    if (id == QStringLiteral("after-hours")) {
        return {{{QStringLiteral("A  N E W  C H A P T E R"), lines, 28, gold, 0.12, 0.25},
                 {QStringLiteral("AFTER"), bebas, 220, paper, 0.35, 0.38, 0.88, Motion::rise, 0.035},
                 {QStringLiteral("HOURS"), bebas, 220, gold, 0.65, 0.49, 0.88, Motion::rise, 0.035,
                  VideoTextGradient{QStringLiteral("FFF2D5"), QStringLiteral("BA874A"), 90}},
                 {QStringLiteral("YOUR ARTIST NAME"), lines, 36, paper, 1.1, 0.64, 0.88, Motion::rise, 0.012},
                 {QStringLiteral("NEW SINGLE  /  COMING SOON"), lines, 25, gold, 1.4, 0.735}},
                6,
                {gold, 1.2, 0.695, 0.24}};
    }
    const QString pink = QStringLiteral("FF579D");
    return {{{QStringLiteral("IN THE"), bebas, 66, paper, 0.1, 0.205},
             {QStringLiteral("SPOTLIGHT"), anton, 184, paper, 0.25, 0.295, 0.94, Motion::rise, 0.025, std::nullopt,
              VideoTextTreatment::outline},
             {QStringLiteral("YOUR NAME"), anton, 90, pink, 0.7, 0.705, 0.88, Motion::rise, 0.02},
             {QStringLiteral("NEW SINGLE  /  OUT NOW"), lines, 29, paper, 1.0, 0.78}},
            5,
            {pink, 0.65, 0.65, 0.12}};
}

} // namespace

VideoDesign SignatureStyle::design(UuidSource& uuids) const
{
    return make(id, uuids);
}

const QList<SignatureStyle>& presets()
{
    // Ids, accent colours and the 5, 6 and 5 appear again in lookOf() with nothing tying them
    // together, so a change here does not reach the design. The title does, as the name of the
    // track.
    static const QList<SignatureStyle> styles{
        {QStringLiteral("hit-different"), QStringLiteral("Hit Different"),
         QStringLiteral("A bold two-beat hook with a quick pop and lime accent."), QStringLiteral("DFFF46"), 5, 1.6},
        {QStringLiteral("after-hours"), QStringLiteral("After Hours"),
         QStringLiteral("A cinematic release teaser with warm gold and a slow reveal."), QStringLiteral("D9B47A"), 6,
         2.6},
        {QStringLiteral("artist-spotlight"), QStringLiteral("Artist Spotlight"),
         QStringLiteral("An outline headline with open space for your performance."), QStringLiteral("FF579D"), 5, 1.8},
    };
    return styles;
}

VideoDesign make(const QString& id, UuidSource& uuids)
{
    VideoDesign design;
    const QString trackID = design.addTitleTrack(std::nullopt, std::nullopt, uuids);
    const QList<SignatureStyle>& styles = presets();
    const auto preset = std::find_if(styles.begin(), styles.end(), [&](const SignatureStyle& s) { return s.id == id; });
    for (VideoTitleTrack& track : design.titleTracks) {
        // An unknown id still gives a full design: the last look of lookOf() under the fallback
        // track name.
        if (track.id == trackID)
            track.name = preset != styles.end() ? preset->title : fallbackTrackName();
    }
    // One link id is shared by all the titles, marking them as pieces of one group; the bar is not
    // given it.
    const QUuid link = uuids.make();

    const Look look = lookOf(id);
    for (const Piece& piece : look.pieces) {
        VideoTitle title;
        title.id = uuids.make();
        title.text = piece.text;
        title.font = piece.font;
        title.size = piece.size;
        title.color = piece.color;
        title.start = piece.start;
        title.end = look.end;
        title.backdrop = false;
        title.titleTrackID = trackID;
        title.pieceLinkID = link;
        title.layouts.insert(VideoTextLayout::sharedKey, VideoTextLayout{0.5, piece.y, piece.width, 0});
        // Motion runs over the title's own time on screen, not the whole design. "HIT" starts at
        // 0.12 and ends at 5, so its length is 4.88.
        const double length = look.end - piece.start;
        if (piece.motion == Motion::none) {
            title.motionEnabled = false;
        } else {
            title.motionPath = piece.motion == Motion::pop ? pop(length, piece.amount) : rise(length, piece.amount);
            title.motionEnabled = true;
        }
        title.gradient = piece.gradient;
        title.treatment = piece.treatment;
        design.titles.append(title);
    }

    VideoGraphic bar(uuids);
    bar.color = look.bar.color;
    bar.start = look.bar.start;
    bar.end = look.end;
    bar.opacity = 1;
    // The bar uses the same shared layout key and the same 0.5 as the titles, so only its height,
    // width and colour differ by look.
    bar.layouts.insert(VideoTextLayout::sharedKey, VideoGraphicLayout{0.5, look.bar.y, look.bar.width, 0.0025, 0});
    design.graphics = {bar};
    return design;
}

// Keyframe times are fractions of the title's length, so dividing by duration keeps the pop
// equally quick for any length: with 4.88 the overshoot comes at 0.15 / 4.88, about 0.031.
// Direction flips the second and fifth values: -1 starts at -0.1 and -3, swings to 0.009 and 0.6,
// then rests. The last two keyframes are equal, which holds the title still to its end. Duration
// must exceed 0.3 to keep the times in order below 1.
QList<TitleMotionKeyframe> pop(double duration, double direction)
{
    const double s = direction;
    return {{0, 0.1 * s, 0.025, 0.82, 3 * s},
            {0.15 / duration, -0.009 * s, -0.004, 1.035, -0.6 * s},
            {0.3 / duration, 0, 0, 1, 0},
            {1, 0, 0, 1, 0}};
}

// Works in fractions like pop(), but needs a duration above 0.7; the shortest rising title here
// has 4.1. "AFTER" lasts 5.65 and starts 0.035 away: at about 0.057 of its time 0.0063 is left,
// and at about 0.124 it is at rest. The first stretch covers 82% of the distance, so the title
// slows down as it settles.
QList<TitleMotionKeyframe> rise(double duration, double distance)
{
    return {{0, 0, distance, 0.97, 0},
            {0.32 / duration, 0, 0.18 * distance, 0.997, 0},
            {0.7 / duration, 0, 0, 1, 0},
            {1, 0, 0, 1, 0}};
}

} // namespace CreatorSignatureStyles
