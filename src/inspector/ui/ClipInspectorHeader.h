#pragma once

#include "inspector/ui/InspectorFields.h"

#include "model/VideoTimelineSelection.h"

class QLabel;
class QPushButton;
class VideoTimelineEditorSession;

// The rows both clip pages open with: the file name, "RED RAW Controls…" (a video clip on a RED
// file), "This clip" with "Track effects →", the missing-source notice, the video & audio link
// (only with a companion) and the clip settings link. Whether the source can be found is asked
// once when the row is made and once per design change.
class ClipInspectorHeader final : public InspectorControl {
    Q_OBJECT
public:
    ClipInspectorHeader(VideoTimelineEditorSession& session, const VideoTimelineSelection& item,
                        QWidget* parent = nullptr);

    QLabel* fileName() const { return m_fileName; }
    QPushButton* rawButton() const { return m_raw; }
    QPushButton* trackEffectsButton() const { return m_trackEffects; }
    QLabel* missingMedia() const { return m_missing; }
    QPushButton* linkButton() const { return m_link; }
    QPushButton* settingsLinkButton() const { return m_settingsLink; }
    void refresh() override;

private:
    struct Shown {
        QString name;
        bool red = false;
        std::optional<QUuid> trackID;
    };
    Shown shown() const;
    void checkSource();

    VideoTimelineEditorSession& m_session;
    VideoTimelineSelection m_item;
    QLabel* m_fileName;
    QPushButton* m_raw = nullptr;
    QPushButton* m_trackEffects;
    QLabel* m_missing;
    QPushButton* m_link;
    QPushButton* m_settingsLink;
    bool m_linkShownLinked = false;
    bool m_settingsShownLinked = false;
};
