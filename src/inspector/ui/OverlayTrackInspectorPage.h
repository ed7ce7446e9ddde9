#pragma once

#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorPanel.h"

#include <functional>
#include <optional>

class QLabel;
class VideoEffectRack;
class VideoTimelineEditorSession;

// The caption style menu of a title lane on the overlay page: made for the session, the lane's id and
// the output's profile id; none leaves the place empty.
using CaptionTrackStyleMenuFactory = std::function<QWidget*(VideoTimelineEditorSession& session, const QString& laneID,
                                                            const std::optional<QString>& profileID, QWidget* parent)>;

// The page of a title lane or the graphics track: its heading, the lane's caption style menu and the
// track's overlay effect rack.
class OverlayTrackInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    OverlayTrackInspectorPage(VideoTimelineEditorSession& session, const QString& key,
                              const CaptionTrackStyleMenuFactory& styleMenu = {}, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    // The style menu's place; it holds the menu only for a lane of the current output.
    QWidget* styleMenuPlace() const { return m_stylePlace; }
    VideoEffectRack* rack() const { return m_rack; }

    // Its entry in the panel's table.
    static void registerPage(InspectorPageTable& pages, CaptionTrackStyleMenuFactory styleMenu = {});

    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    QString m_key;
    QLabel* m_heading;
    QWidget* m_stylePlace;
    VideoEffectRack* m_rack;
};

