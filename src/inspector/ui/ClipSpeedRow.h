#pragma once

#include "inspector/ui/InspectorFields.h"

#include <functional>

class QPushButton;
class VideoTimelineEditorSession;

// `speedControl`: "Speed" with its symbol and a button reading the speed and the timeline length
// ("100% · 4.00s") that opens the speed sheet.
class ClipSpeedRow final : public InspectorControl {
    Q_OBJECT
public:
    // The clip's current speed factor and timeline length in seconds.
    struct Timing {
        double speed = 1;
        double duration = 0;
    };
    ClipSpeedRow(VideoTimelineEditorSession& session, std::function<Timing()> timing, QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }
    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    std::function<Timing()> m_timing;
    QPushButton* m_button;
};
