#pragma once

#include "timeline/EditorTool.h"
#include "timeline/TimelineBlockSpec.h"
#include "timeline/TimelineOverlayLayout.h"

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <optional>

class VideoTimelineViewState;

// The specs of every block the lanes draw, kept from one update to the next. An update places
// every block again (cheap lookups), but derives the labels, links and captions of an item again
// only when the records they are read from changed, and reports which blocks differ, so the lanes
// rebuild and repaint only those.
class TimelineBlockSpecs {
public:
    struct Changes {
        QSet<VideoTimelineSelection> changed; // new or different specs
        QList<VideoTimelineSelection> removed;
    };

    // Brings the specs up to date with the state's project, layout, zoom, selection and tool.
    Changes update(VideoTimelineViewState& state);
    // The blocks back to front: the selected track's lane above the others, the selected block
    // above its neighbours.
    const QList<TimelineBlockSpec>& specs() const { return m_specs; }
    // Forgets everything, so the next update derives every block again.
    void clear();

private:
    // What an item's label, links and captions were derived from, and what they came to.
    struct Facts {
        std::optional<VideoTitle> title;
        std::optional<VideoGraphic> graphic;
        std::optional<VideoClip> clip;
        std::optional<VideoAudioClip> sound;
        std::optional<VideoClip> partnerClip;
        std::optional<VideoAudioClip> partnerSound;
        QList<VideoTitle> captions;
        QString name;

        QString label;
        bool frameHold = false;
        std::optional<VideoTimelineSelection> companion;
        bool linked = false;
        bool captionsExist = false;
        bool captionsVisible = false;
    };

    // What every block reads besides its own records and place: while it holds, a block whose
    // place and records are unchanged keeps its spec as it is.
    struct Shared {
        double pixelsPerSecond = 0;
        EditorTool tool = EditorTool::select;
        bool showThumbnails = true;
        bool captions = false;
        std::optional<VideoTimelineSelection> selection;
        QSet<VideoTimelineSelection> effective;
        QSet<VideoTimelineSelection> expanded;
        QList<TimelineOverlayLayout::Row> rows;
        QList<VideoTimelineTrack> videoTracks;
        QList<VideoTimelineTrack> audioTracks;
        QList<double> heights;
        bool operator==(const Shared&) const = default;
    };

    // The lists the last update read, to tell cheaply which kinds of items kept theirs.
    struct Lists {
        QList<VideoClip> clips;
        QList<VideoAudioClip> audio;
        QList<VideoTitle> titles;
        QList<VideoGraphic> graphics;
        QList<TitleTimelineLane> titleLanes;
        QList<QList<VideoGraphic>> graphicLanes;
        quint64 signalGeneration = 0;
    };

    std::optional<Shared> m_shared;
    Lists m_lists;
    // Each kind's specs in placing order (titles, graphics, clips, audio clips), before stacking.
    std::array<QList<TimelineBlockSpec>, 4> m_placed;
    QList<TimelineBlockSpec> m_specs;
    QHash<VideoTimelineSelection, qsizetype> m_index; // into m_specs
    QHash<VideoTimelineSelection, Facts> m_facts;
    // The project without its items and the output: the facts hold while these do.
    std::optional<VideoDesign> m_rest;
    std::optional<QString> m_profileID;
};
