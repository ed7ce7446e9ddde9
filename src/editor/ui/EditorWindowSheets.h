#pragma once

#include "inspector/ui/EditorPanel.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class CreatorExportReview;
class VideoTimelineEditorSession;

// Shows the editor window's sheets and panels that EditorSheets does not: destinations, import
// settings, "My overlays", the export review, media, captions, speed and voiceover. Each shows
// while its flag is set, is closed when the flag clears (the "My overlays" panel is hidden and keeps
// its content), and clears its flag when the user closes it.
class EditorWindowSheets final : public QObject {
    Q_OBJECT
public:
    // The contents; an empty one gives an empty area.
    using Content = std::function<QWidget*(QWidget* parent)>;
    struct Contents {
        Content destinations;
        Content importSettings;
        Content assetLibrary;
        Content media;
        Content captions;
        Content voiceover;
    };
    EditorWindowSheets(VideoTimelineEditorSession& session, QWidget* host, Contents contents);
    ~EditorWindowSheets() override;

    // The shown window of a flag by its name ("destinations", "importSettings", "assetLibrary",
    // "exportReview", "media", "captions", "speed", "voice"); null while it is not shown.
    QWidget* shown(const QString& name) const;
    CreatorExportReview* exportReview() const;
    EditorPanel& overlaysPanel() const { return *m_overlays; }

private:
    struct Presentation {
        QString name;
        std::function<bool()> wanted;
        std::function<QWidget*()> make; // a dialog or a panel, not yet shown
        std::function<void()> clear;
        QPointer<QWidget> window;
    };
    void add(QString name, std::function<bool()> wanted, std::function<QWidget*()> make, std::function<void()> clear);
    void sync();
    QWidget* contentOf(const Content& content) const;

    VideoTimelineEditorSession& m_session;
    QPointer<QWidget> m_host;
    Contents m_contents;
    QList<Presentation> m_presentations;
    QPointer<EditorPanel> m_overlays;
    bool m_syncing = false;
};
