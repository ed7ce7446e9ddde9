#pragma once

#include "timeline/TimelineBlockSpec.h"

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include <QHash>
#include <QList>
#include <QSet>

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
        std::optional<VideoClip> clip;
        std::optional<VideoAudioClip> sound;
        std::optional<VideoClip> partnerClip;
        std::optional<VideoAudioClip> partnerSound;
        QList<VideoTitle> captions;
        QString title;

        QString label;
        bool frameHold = false;
        std::optional<VideoTimelineSelection> companion;
        bool linked = false;
        bool captionsExist = false;
        bool captionsVisible = false;
    };

    QList<TimelineBlockSpec> m_specs;
    QHash<VideoTimelineSelection, qsizetype> m_index; // into m_specs
    QHash<VideoTimelineSelection, Facts> m_facts;
    // The project without its items and the output: the facts hold while these do.
    std::optional<VideoDesign> m_rest;
    std::optional<QString> m_profileID;
};
