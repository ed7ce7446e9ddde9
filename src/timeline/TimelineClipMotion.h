#pragma once

#include "timeline/VideoTimelineRange.h"

#include <QObject>

#include <optional>

// The live preview of one timeline item during a drag, trim or stretch. Each block observes the
// object of its own item, so only the dragged blocks redraw while the pointer moves.
class TimelineClipMotion : public QObject {
    Q_OBJECT

public:
    struct Presentation {
        VideoTimelineRange range; // where and how long the item would be
        double vertical = 0;      // block offset in points, towards another lane or track
        bool copying = false;     // the gesture copies instead of moving

        bool operator==(const Presentation&) const = default;
    };

    explicit TimelineClipMotion(QObject* parent = nullptr);

    // None while the item is not being previewed.
    const std::optional<Presentation>& presentation() const { return m_presentation; }
    // Emits presentationChanged when the value differs from the current one.
    void setPresentation(const std::optional<Presentation>& presentation);

signals:
    void presentationChanged();

private:
    std::optional<Presentation> m_presentation;
};
