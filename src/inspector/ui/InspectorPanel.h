#pragma once

#include "inspector/InspectorPage.h"

#include <QHash>
#include <QWidget>

#include <functional>

class InspectorFrame;
class InspectorPanel;
class InspectorPanelState;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class VideoTimelineEditorSession;

inline size_t qHash(InspectorPageKind kind, size_t seed = 0) noexcept
{
    return ::qHash(int(kind), seed);
}

// The pages by kind: each makes the content of its page for the panel's current page. A kind
// without an entry shows an empty column.
using InspectorPageFactory = std::function<QWidget*(InspectorPanel& panel, QWidget* parent)>;
using InspectorPageTable = QHash<InspectorPageKind, InspectorPageFactory>;

// The editor's inspector column: the header with "Inspector · " and the page's word and a close
// button, the navigation row ("Clip", "Tracks", "Format", "Audio mixer"), a divider, and the
// scrolling frame holding the page the selection picks, or the prompt. A page is made anew when
// its kind or element changes; otherwise its controls re-read their bindings.
class InspectorPanel final : public QWidget {
    Q_OBJECT
public:
    InspectorPanel(VideoTimelineEditorSession& session, InspectorPageTable pages, QWidget* parent = nullptr);

    VideoTimelineEditorSession& session() const;
    InspectorPanelState& state() const { return *m_state; }

    // ---- parts, for tests ----
    QLabel* header() const { return m_header; }
    QToolButton* closeButton() const { return m_close; }
    QWidget* navigation() const { return m_navigation; }
    QPushButton* clipButton() const { return m_clip; }
    QPushButton* tracksButton() const { return m_tracks; }
    QMenu* tracksMenu() const { return m_tracksMenu; }
    QPushButton* formatButton() const { return m_format; }
    QPushButton* mixerButton() const { return m_mixer; }
    InspectorFrame* frame() const { return m_frame; }
    // The current page's content, below any button that leads to its track.
    QWidget* page() const { return m_page; }
    // "Graphics track effects →" or "Title track effects →" on those pages.
    QPushButton* trackEffectsButton() const { return m_trackEffects; }

private:
    void rebuildPage();
    QWidget* buildPrompt(QWidget* parent);
    void fillTracksMenu();
    void sync();

    InspectorPanelState* m_state;
    InspectorPageTable m_pages;
    QLabel* m_header = nullptr;
    QToolButton* m_close = nullptr;
    QWidget* m_navigation = nullptr;
    QPushButton* m_clip = nullptr;
    QPushButton* m_tracks = nullptr;
    QMenu* m_tracksMenu = nullptr;
    QPushButton* m_format = nullptr;
    QPushButton* m_mixer = nullptr;
    InspectorFrame* m_frame = nullptr;
    QWidget* m_holder = nullptr;
    QWidget* m_page = nullptr;
    QPushButton* m_trackEffects = nullptr;
};
