#pragma once

#include "inspector/InspectorPage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class VideoTimelineEditorSession;

// The inspector column without widgets: which page the selection picks, the header's word, whether
// the navigation row and its "Clip" button take input, and the column's actions. It follows the
// session's state and the design. GUI thread only; the session outlives it.
class InspectorPanelState : public QObject {
    Q_OBJECT
public:
    explicit InspectorPanelState(VideoTimelineEditorSession& session, QObject* parent = nullptr);

    VideoTimelineEditorSession& session() const { return m_session; }

    const InspectorPage& page() const { return m_page; }
    // The word after "Inspector · ": "2 tracks", "Track", "Graphic", "Clip", "Audio clip", "Text"
    // or "Inspector".
    const QString& inspectorTitle() const { return m_title; }
    QString header() const { return QStringLiteral("Inspector · ") + m_title; }
    // The row: not while a take records, is prepared or waits.
    bool navigationEnabled() const { return m_navigationEnabled; }
    // "Clip": the last inspected region still has a range.
    bool clipEnabled() const { return m_clipEnabled; }
    // The page takes input unless the editor is locked.
    bool contentEnabled() const { return m_contentEnabled; }

    // The page and header word the session's selection gives, first match winning.
    static InspectorPage pageFor(const VideoTimelineEditorSession& session);
    static QString titleFor(const VideoTimelineEditorSession& session);

    // ---- "Tracks" menu: the title lanes of the current output, "Graphics", then the tracks ----
    struct TrackEntry {
        enum class Kind { titleLane, graphics, track };
        Kind kind = Kind::track;
        QString label;
        QString key;
        bool operator==(const TrackEntry&) const = default;
    };
    QList<TrackEntry> trackEntries() const;
    void chooseTrack(const TrackEntry& entry);

    // ---- actions ----
    // The header's close button.
    void close();
    // "Clip": selects and reveals the last inspected region again.
    void showClip();
    // "Format": leaves the track pages and opens the destinations.
    void showFormat();
    // The row's "Audio mixer": back to the editing workspace with the mixer open.
    void openAudioMixer();
    // The prompt's "Open audio mixer".
    void openMixer();
    // "Graphics track effects →".
    void showGraphicsTrack();
    // "Title track effects →": writes the materialised title tracks, then shows the selected
    // title's track (none when the title is gone) and clears the selection.
    void showTitleTrack();

signals:
    // The page's kind or key changed: the page is made anew.
    void pageChanged();
    // Anything else changed: the same page re-reads its fields.
    void changed();
    // A new reveal: the column scrolls back to its top.
    void revealRequested();

private:
    static QString titleFor(const InspectorPage& page, qsizetype trackKeys);
    // The header word for the page and the rows' switches.
    void readRows(const InspectorPage& page);
    void update();

    VideoTimelineEditorSession& m_session;
    InspectorPage m_page;
    QString m_title;
    bool m_navigationEnabled = true;
    bool m_clipEnabled = false;
    bool m_contentEnabled = true;
    QUuid m_revealID;
};
