#pragma once

#include "model/CreatorHookSession.h"
#include "model/CreatorPreviewPresentation.h"
#include "model/TitleTimelineLane.h"
#include "model/TimelineSnapSettings.h"
#include "model/VideoAudioClip.h"
#include "model/VideoAudioEffects.h"
#include "model/VideoClip.h"
#include "model/VideoDestination.h"
#include "model/VideoGraphic.h"
#include "model/VideoLookSettings.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoPreviewGroup.h"
#include "model/VideoProfileSettings.h"
#include "model/VideoProjectStyle.h"
#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"
#include "model/VideoTitle.h"
#include "model/VideoTitleTrack.h"
#include "model/VideoTrackKind.h"
#include "model/VideoVisualEffects.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <type_traits>

// The saved video edit: the timeline, the destinations it is edited for, their output settings and
// text styles, the master effects and mix, and the preview and snapping settings. A plain value;
// its lists, sets and maps share their data until written, so copies are cheap.
//
// The member initialisers are the values a read gives for missing keys; a new project made with
// VideoDesign() takes its timeline format and preview size from the user's preferences instead.
struct VideoDesign {
    std::optional<CreatorHookSession> hookSession;
    int timelineShortEdge = 1080; // pixels: 720, 1080 or 2160
    int timelineFPS = 30;         // 24, 30 or 60
    QList<VideoTitleTrack> titleTracks;
    QSet<QString> hiddenOverlayTracks; // title lane ids and "graphics"
    std::optional<VideoVisualEffects> graphicsTrackEffects;
    QList<VideoTimelineTrack> tracks{VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio()};
    QList<VideoClip> clips;
    QList<VideoTitle> titles;
    QList<VideoGraphic> graphics;
    QList<VideoAudioClip> audio;
    // Enabled destinations, in the order they were enabled.
    QList<VideoDestination> destinations{VideoDestination::tikTok, VideoDestination::instagramReels,
                                         VideoDestination::youtubeShorts};
    QSet<VideoDestination> combinedPreviewPlatforms;
    QList<VideoDestination> previewOrder;
    QMap<QString, VideoProfileSettings> overrides;   // by destination raw value
    QMap<QString, VideoProjectStyle> projectStyles; // by destination raw value
    QSet<VideoDestination> bypassedProjectStyles;
    VideoVisualEffects masterVideoEffects = VideoTimelineTrack::defaultVideoEffects();
    VideoAudioEffects masterAudioEffects;
    double masterGain = 1; // linear
    bool masterMuted = false;
    VideoLookSettings look;
    double sourceGain = 1; // linear, the clips' own sound
    bool duckMusic = true;
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
    int previewShortEdge = 540; // 360, 540 or 720
    CreatorPreviewPresentation previewPresentation = CreatorPreviewPresentation::multiformat;
    bool guidedCanvas = false;
    QSet<QString> hiddenPreviewProfiles; // output profile ids
    QSet<VideoDestination> separateDestinations;
    QSet<VideoDestination> unlinkedDestinations;
    bool magneticEnabled = false;
    TimelineSnapSettings snap;

    // A new project: the primary tracks, TikTok, Instagram Reels and YouTube Shorts, and the timeline
    // format and preview size of the user's preferences.
    VideoDesign();

    bool operator==(const VideoDesign&) const = default;

    // A new project holding one title with the text, in "Anton-Regular" from 0 to 3 s.
    static VideoDesign hookTemplate(const QString& text);

    // Every key is optional. A missing frame rate comes from the first destination's override (30
    // without one); clips stored without a position are laid end to end in list order.
    static VideoDesign fromJson(const JsonReader& reader);
    // Every field is written, empty ones included; hookSession and graphicsTrackEffects only when present.
    Json toJson() const;

    // Timeline length in seconds: the latest end of a clip, audio clip, title or graphic, at least 0.
    double duration() const;
    // The first track with the id, whatever its kind; else the primary track of the kind.
    VideoTimelineTrack track(const QUuid& id, VideoTrackKind kind) const;
    // Whether the track is heard after the mute and solo switches of every track.
    bool isAudible(const QUuid& id, VideoTrackKind kind) const;
    // The master level in 0...1: 0 when muted, else masterGain clamped (1 when not finite).
    double effectiveMasterGain() const;

    // ---- outputs ----

    // The destination's override, else its default aspect at the timeline format in high quality.
    VideoProfileSettings settings(VideoDestination destination) const;
    // The rendered outputs in destination order. Destinations with equal settings share one output,
    // except the shared vertical one ("shared") and separate ones (numbered by destination order).
    QList<VideoOutputProfile> profiles() const;
    // The first destination of the output with that id.
    std::optional<VideoDestination> destination(const QString& profileID) const;
    // The id of the first output serving each enabled destination.
    QMap<VideoDestination, QString> servingProfileIDs() const;
    // The destinations an edit made while showing the output reaches: the output's first destination
    // alone when it is unlinked, else every enabled destination that is not unlinked.
    QSet<VideoDestination> editingDestinations(const std::optional<QString>& profileID) const;

    // ---- media tracks and delivery ----

    // Removes the track with every clip on it and cuts links into the removed clips. The primary
    // tracks lose their clips but stay, since new clips and songs are placed on them.
    void deleteMediaTrack(const QUuid& trackID);
    // Warnings about the outputs shown before an export, in a fixed order; they never block.
    QList<QString> deliveryNotes() const;

    // ---- captions made from a clip ----

    // The source id that captions of the item are tied to: the mirroring audio clip of a linked
    // video clip, else the clip itself. Titles and graphics have none.
    std::optional<QUuid> captionSourceID(const VideoTimelineSelection& selection) const;
    // Every title made from the item, also through the other half of a mirrored linked pair.
    QSet<QUuid> sourceCaptionIDs(const VideoTimelineSelection& selection) const;
    // Those of them whose scope meets the destinations an edit in the output reaches.
    QSet<QUuid> sourceCaptionIDs(const VideoTimelineSelection& selection, const std::optional<QString>& profileID) const;
    // At least one of them is shown, not hidden, in the output.
    bool sourceCaptionsVisible(const VideoTimelineSelection& selection, const std::optional<QString>& profileID) const;
    // Hides all of them when one is shown, else shows all, for the destinations the output's edits reach.
    void toggleSourceCaptions(const VideoTimelineSelection& selection, const std::optional<QString>& profileID);

    // ---- overlay scopes and text styles ----

    // The title as the destination shows it, in its own text style when that is switched on (which
    // also drops the backdrop), else in the destination's project style unless the title opts out
    // or the destination bypasses it. Only font, colour, gradient, treatment and a caption's
    // animation change.
    VideoTitle styledTitle(const VideoTitle& title, std::optional<VideoDestination> destination) const;
    // The project style of the output's destination, unless that destination bypasses it.
    std::optional<VideoProjectStyle> projectStyle(const std::optional<QString>& profileID) const;
    // The effect chain of the explicit title track holding the title.
    std::optional<VideoVisualEffects> titleEffects(const QUuid& titleID) const;
    // The destination scope of the selected title or graphic; none for clips and unknown ids.
    std::optional<QSet<VideoDestination>> overlayScope(const VideoTimelineSelection& item) const;
    // The display names of a scope that leaves out an enabled destination, in destination order,
    // joined by ", "; otherwise empty.
    QString overlayScopeLabel(const VideoTimelineSelection& item) const;
    // The same for an overlay scope in hand.
    QString overlayScopeLabel(const std::optional<QSet<VideoDestination>>& scope) const;
    // The output in which the overlay is edited: the preferred one when the overlay shows there,
    // else the first output serving a destination of its scope. Unscoped overlays keep the preferred id.
    std::optional<QString> overlayProfileID(const VideoTimelineSelection& item,
                                            const std::optional<QString>& preferred) const;
    // The scope for an overlay made while editing the output: none when edits there reach every
    // enabled destination, else the destinations they reach.
    std::optional<QSet<VideoDestination>> newOverlayScope(const std::optional<QString>& profileID) const;

    // ---- destinations: enabling, variations and linking ----

    // Disabling parks the destination's settings in overrides and removes it. Enabling appends it;
    // a destination with nothing of its own is seeded from the reference output (framings, title
    // and graphic variants, project style), and is made separate when it would otherwise join
    // another output than the reference.
    void setDestination(VideoDestination destination, bool enabled, const std::optional<QString>& referenceProfileID);
    // Replaces the shared vertical destination by the platforms, each seeded from the shared vertical
    // output. False, and nothing changed, when the shared vertical destination is not enabled, no
    // platform is new, or no output serves it.
    bool makePlatformVariations(const QSet<VideoDestination>& platforms);
    // Linking lets the destination take shared edits again. Unlinking gives it an output of its own
    // with the framings and variants its own edits need.
    void setFormatLinked(bool linked, VideoDestination destination);

    // ---- title lanes ----

    // The titles as the timeline shows them, in list order: each resolved for the output in which
    // it is edited (overlayProfileID with the preferred id).
    QList<VideoTitle> timelineTitles(const std::optional<QString>& preferredProfileID) const;
    // The graphics resolved the same way, in list order.
    QList<VideoGraphic> timelineGraphics(const std::optional<QString>& preferredProfileID) const;
    // The title lanes: one per explicit track (plus "<track id>-layer-<n>" lanes for overlapping
    // titles), then implicit lanes "shared-<n>" and "<scope label>-<n>". Never empty: without
    // tracks it starts with "shared-0". Titles go into the first lane where they overlap nothing.
    QList<TitleTimelineLane> titleTimelineLanes(const std::optional<QString>& preferredProfileID) const;
    // The lanes collapsed: one per explicit track and one "compact-<scope label>" lane per scope
    // label of untracked titles, in order of first appearance; titles may overlap within a lane.
    QList<TitleTimelineLane> compactTitleLanes(const std::optional<QString>& profileID) const;
    // The track with the lane's id, else the track holding the lane's first title.
    std::optional<VideoTitleTrack> titleTrackForLane(const TitleTimelineLane& lane) const;
    // Turns the collapsed lanes into the explicit title tracks and puts every title on its lane's track.
    void materializeTitleTracks();
    // Before overlays are removed: titles keep their lanes as tracks and the graphics track its effects.
    void retainOverlayTracks();
    // Materializes the tracks, then adds "Titles <n>" after the track `after` (else at the end) and
    // gives the scope's destinations outputs of their own. Returns the new track's id.
    QString addTitleTrack(const std::optional<QSet<VideoDestination>>& scope, const std::optional<QString>& after,
                          UuidSource& uuids = UuidSource::system());
    // Every enabled destination of the set that is not yet separate becomes separate; its link stays.
    void prepareTitleDestinations(const QSet<VideoDestination>& destinations);
    // Materializes the tracks, then moves the track by `step` places, held within the list.
    void reorderTitleTrack(const QString& trackID, int step);
    // Prepares the destinations of every scoped title track.
    void ensureTitleTrackOutputs();

    // ---- visible overlays and deletion ----

    // The titles the output shows, in drawing order: not in a hidden lane, in scope, not hidden by
    // captionHidden; ordered by lane when explicit tracks exist; styled, cut to their source clip's
    // visible span and given their highlight phrases. A profile id that names no output shows
    // only unscoped titles without variants or project styles.
    QList<VideoTitle> visibleTitles(const QString& profileID) const;
    // The graphics the output shows, in list order and resolved for its destination; none when
    // the graphics track is hidden.
    QList<VideoGraphic> visibleGraphics(const QString& profileID) const;
    // Deletes the selected overlay from the output it is edited in, or entirely when it shows in no
    // enabled destination. False when nothing was found.
    bool deleteTimelineOverlay(const VideoTimelineSelection& item, const std::optional<QString>& preferred);
    // Removes the overlay from one destination (an absent scope counting as all nine destinations),
    // or entirely without one. An overlay left with no destination is removed. False when the
    // selection names no title or graphic.
    bool deleteOverlay(const VideoTimelineSelection& item, std::optional<VideoDestination> only);
    // Removes the overlay from the destinations an edit in the output reaches (an absent scope
    // counting as the enabled destinations). An overlay left with no destination is removed.
    bool deleteOverlay(const VideoTimelineSelection& item, const std::optional<QString>& profileID);

    // ---- preview groups ----

    // One pane per output format: enabled destinations with equal settings share one, except the
    // shared vertical destination.
    QList<VideoPreviewGroup> previewGroups() const;
    // One pane per destination in the artist's order; combined linked destinations that render
    // the same picture share a pane.
    QList<VideoPreviewGroup> workspaceGroups() const;
    // Whether the two destinations render the same picture: same settings, no clip scoped to one
    // of them only, and equal framings, titles and graphics in their outputs.
    bool matchingPreview(VideoDestination a, VideoDestination b) const;
    // Whether a file exported for `rendered` serves `other` unchanged: equal aspect, short edge,
    // frame rate and quality, destinations on both, the same project style in force, and matching
    // previews of their first destinations.
    bool canReuseExport(const VideoOutputProfile& rendered, const VideoOutputProfile& other) const;
    // Links or unlinks the destination's format and lets it be combined in the workspace when linked.
    void setPreviewLinked(bool linked, VideoDestination destination);
    // Moves the pane of the destinations to the place of the target's pane and stores the pane
    // order. False when no pane has exactly these destinations, none serves the target, or it is the same.
    bool movePreview(const QList<VideoDestination>& destinations, VideoDestination onto);
    // The destination whose own variants an edit in the output changes: its first destination
    // when that is unlinked.
    std::optional<VideoDestination> localEditDestination(const std::optional<QString>& profileID) const;

    // ---- keyed setters ----

    // Sets one property of the title for the destinations an edit in the output reaches (the
    // output's unlinked destination, else every linked one; a caption's scope and the scope of its
    // track narrow them, while a scoped free title grows its scope to hold them). Timing is written
    // into the title itself. A placement edit under the output's id moves every reached destination
    // by the same offset in its own output. An appearance property of a title that a text style
    // governs in a reached destination detaches those destinations from their style. Any other edit
    // changes the title itself, keeps unreached destinations as they looked in variants of their
    // own, and reaches the variants of reached destinations (except for placements). Nothing
    // changes when no destination is reached or the id names no title.
    template <typename T>
    void setTitle(const QUuid& titleID, T VideoTitle::*key, const std::type_identity_t<T>& value,
                  const std::optional<QString>& profileID);
    // The same for a graphic, without narrowing and without styles.
    template <typename T>
    void setGraphic(const QUuid& graphicID, T VideoGraphic::*key, const std::type_identity_t<T>& value,
                    const std::optional<QString>& profileID);

private:
    // What a keyed edit writes and which kind of property it names.
    template <typename Element, typename Layouts>
    struct KeyedEdit {
        std::function<void(Element&)> write;
        bool timing = false;
        const Layouts* layouts = nullptr; // set when the key is the placement map
        bool appearance = false;
    };
    using TitleEdit = KeyedEdit<VideoTitle, QMap<QString, VideoTextLayout>>;
    using GraphicEdit = KeyedEdit<VideoGraphic, QMap<QString, VideoGraphicLayout>>;
    void editTitle(const QUuid& titleID, const TitleEdit& edit, const std::optional<QString>& profileID);
    void editGraphic(const QUuid& graphicID, const GraphicEdit& edit, const std::optional<QString>& profileID);

public:
    // ---- title groups ----

    // Moves, resizes and turns the title's group of linked pieces as placed in the output: every
    // piece, in every destination the edit reaches within its scopes, moves by the same offset and
    // turn in the output serving that destination, and its width scales by one ratio that keeps
    // every width within 0.1 to 1 (or not at all when none can). A title alone goes to setTitle.
    void setTitleGroupLayout(const QUuid& anchorID, const VideoTextLayout& layout, const QString& profileID);
    // A size change scales the group's sizes by one ratio keeping them within 12 to 240; a font or
    // colour change reaches every piece; anything else, a title alone, or a caption edited with its
    // whole sequence goes to setCaptionAppearance for the title.
    template <typename T>
    void setTitleGroupAppearance(const QUuid& anchorID, T VideoTitle::*key, const std::type_identity_t<T>& value,
                                 const std::optional<QString>& profileID, bool wholeSequence);

private:
    // One place a group edit lands: a title by its index, a destination and the output serving it.
    struct TitleGroupTarget {
        qsizetype index = 0;
        VideoDestination destination = VideoDestination::tikTok;
        QString profileID;
    };
    // The ids of the title's linked pieces in list order: the title alone without a link, none for
    // an unknown id.
    QList<QUuid> titleGroupMembers(const QUuid& titleID) const;
    // The pieces an appearance edit of the title spreads over: empty when the edit goes to the
    // title alone.
    QList<QUuid> titleGroupSpread(const QUuid& anchorID, bool wholeSequence) const;
    QList<TitleGroupTarget> titleGroupTargets(const QList<QUuid>& memberIDs, const std::optional<QString>& profileID) const;
    // The requested scale held within the range that keeps every value within the limits; 1 when
    // no single ratio can.
    static double titleGroupRatio(double scale, const QList<double>& values, double lower, double upper);
    void resizeTitleGroup(const QUuid& anchorID, const QList<QUuid>& memberIDs, double size,
                          const std::optional<QString>& profileID);

public:
    // ---- caption appearance ----

    // Sets the property through setTitle on the title, or, for a caption edited with its whole
    // sequence and a styling property (caption style, font, size, colour, gradient, treatment,
    // backdrop), on every caption of its sequence in list order: those with its sequence id, or
    // without one, those on its title track.
    template <typename T>
    void setCaptionAppearance(const QUuid& titleID, T VideoTitle::*key, const std::type_identity_t<T>& value,
                              const std::optional<QString>& profileID, bool wholeSequence);

private:
    template <typename T>
    static bool captionStylingKey(T VideoTitle::*key);
    QList<QUuid> captionAppearanceTargets(const QUuid& titleID, bool styling, bool wholeSequence) const;

public:
    // ---- title insertion and transfer ----

    // Materializes the tracks, then appends a default 3-second title on the track at the time (0 for
    // a negative or non-finite time), in the track's scope. None when no track has the id.
    std::optional<QUuid> insertTitle(const QString& trackID, double time, UuidSource& uuids = UuidSource::system());
    // Inserts copies of the templates at the time, keeping their offsets from the earliest start
    // (each at least 0.1 s long), on the preferred track when it has the scope new overlays of the
    // output get, else the first track with that scope, else a new track. Two or more templates
    // share a new piece link. Returns the new ids in template order.
    QList<QUuid> insertTitleTemplate(const QList<VideoTitle>& templates, double time,
                                     const std::optional<QString>& profileID,
                                     const std::optional<QString>& preferredTrack,
                                     UuidSource& uuids = UuidSource::system());
    // Moves the title to the track, or appends a copy there with a new id, no piece link and a new
    // caption sequence. On a track of another scope the title keeps one look (that of the output
    // it is edited in) and one placement for every output, without variants or piece link.
    std::optional<QUuid> transferTitle(const QUuid& titleID, const QString& trackID, bool copy,
                                       const std::optional<QString>& profileID,
                                       UuidSource& uuids = UuidSource::system());
    // Transfers the selected title with its linked pieces; the moved or copied pieces share a new
    // piece link, and copies of one caption sequence a new sequence.
    QSet<VideoTimelineSelection> transferTitlePieces(const VideoTimelineSelection& selection, const QString& trackID,
                                                     bool copy, const std::optional<QString>& profileID,
                                                     UuidSource& uuids = UuidSource::system());
    // Adds a track with the scope after the track, with its effects and a copy of each of its titles;
    // linked pieces and caption sequences are linked anew among the copies. None for an unknown track.
    std::optional<QString> duplicateTitleTrack(const QString& trackID,
                                               const std::optional<QSet<VideoDestination>>& scope,
                                               const std::optional<QString>& profileID,
                                               UuidSource& uuids = UuidSource::system());

    // ---- placement reset ----

    // Puts the selected title or graphic back to its default position (or only clears its turn)
    // in every destination an edit in the output reaches, within its scope and its track's scope.
    // Written into per-destination variants only.
    void resetOverlayPlacement(const VideoTimelineSelection& item, const QString& profileID, bool rotationOnly);
    // Copies the title's position in the output to every destination an edit there reaches within
    // its scope; each keeps its own width and turn. Written into per-destination variants only.
    void matchLinkedTitlePositions(const QUuid& titleID, const QString& profileID);

    // ---- output remapping and timeline settings ----

    // Sets the timeline format and writes it into the settings of every enabled destination, then
    // carries the per-output data over to the new output ids. Unsupported values change nothing.
    void setTimelineSettings(int shortEdge, int fps);
    // Copies every framing, title and graphic placement (variants included) stored for an output of
    // the earlier project to the output now serving the same first destination, and hides the new
    // outputs serving a destination whose earlier output was hidden.
    void remapOutputLayouts(const VideoDesign& earlier);

private:
    struct StoredDefaults {};
    explicit VideoDesign(StoredDefaults) {}
};

#include "model/VideoDesignSetters.h"
#include "model/VideoDesignTitleGroups.h"
#include "model/VideoDesignCaptionAppearance.h"
