#pragma once

#include "model/CaptionStyle.h"
#include "model/CaptionWord.h"
#include "model/Creator3DTextConfiguration.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDestination.h"
#include "model/VideoProjectStyle.h"
#include "model/VideoTextGradient.h"
#include "model/VideoTextLayout.h"
#include "model/VideoTextTreatment.h"
#include "model/VideoTitleAppearance.h"

#include "base/StoredJson.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Qt's test for == on containers of VideoTitle would recurse through the variants map before the
// defaulted comparison is known; it compares field by field. Declared before the struct, whose own
// members already ask.
struct VideoTitle;
template <>
struct QTypeTraits::has_operator_equal<VideoTitle> : std::true_type {};

// One block of text on the timeline: a free title or a caption. One title serves every output:
// it keeps a placement per output profile and may keep a whole replacement title per destination.
struct VideoTitle {
    std::optional<QUuid> pieceLinkID{}; // shared by linked pieces of one title
    std::optional<bool> isCaption{}; // absent counts as false
    std::optional<QUuid> captionSourceID{}; // the clip whose speech the caption came from
    std::optional<bool> captionHidden{};
    std::optional<CaptionStyle> rememberedTrackCaptionStyle{};
    std::optional<VideoTitleAppearance> rememberedTrackAppearance{};
    std::optional<QList<QString>> highlightContext{}; // the phrase around a one-word caption
    std::optional<int> highlightContextIndex{}; // this title's word in highlightContext
    std::optional<QUuid> captionSequenceID{}; // shared by captions added in one step
    std::optional<CaptionStyle> captionStyle{}; // absent or clean: no word animation
    std::optional<QList<CaptionWord>> captionWords{};
    std::optional<QList<TitleMotionKeyframe>> motionPath{};
    std::optional<bool> motionEnabled{}; // absent counts as true
    std::optional<VideoTextGradient> gradient{};
    std::optional<VideoTextTreatment> treatment{};
    std::optional<Creator3DTextConfiguration> threeD{};
    std::optional<bool> followsProjectStyle{}; // absent counts as true
    std::optional<VideoProjectStyle> textPreset{};
    std::optional<bool> textPresetEnabled{}; // absent counts as true
    std::optional<VideoTitleAppearance> captionStyleBaseline{};
    std::optional<CaptionStyle> appliedCaptionStyle{};
    std::optional<QString> titleTrackID{};
    std::optional<QSet<VideoDestination>> destinationScope{}; // absent: every destination
    // Replacements keyed by the destination's raw value. A variant holds no variants of its own.
    std::optional<QMap<QString, VideoTitle>> variants{};
    QUuid id = QUuid::createUuid();
    QString text = QStringLiteral("Your story starts here");
    double start = 0; // timeline seconds
    double end = 3;
    QString font = QStringLiteral("HelveticaNeue-Bold");
    double size = 72;
    QString color = QStringLiteral("FFFFFF");
    bool backdrop = false;
    QMap<QString, VideoTextLayout> layouts{}; // by output profile id or "shared"

    bool operator==(const VideoTitle&) const = default;

    // The title as the outputs of the destination show it: the destination's variant when there is
    // one, always with this title's id, timing, piece link and caption source and sequence, and
    // without variants.
    VideoTitle resolved(std::optional<VideoDestination> destination) const;

    // The placement for an output: its own entry, else "shared", else the default layout.
    VideoTextLayout layout(const QString& profileID) const;

    // Optional keys are read when present; "id", "text", "start", "end", "font", "size", "color",
    // "backdrop" and "layouts" are required. A variant that holds variants of its own fails.
    static VideoTitle fromJson(const JsonReader& reader);
    Json toJson() const;

private:
    static VideoTitle read(const JsonReader& reader, bool isVariant);
};
