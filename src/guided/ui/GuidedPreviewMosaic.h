#pragma once

#include "model/VideoOutputProfile.h"

#include <QFrame>
#include <QList>
#include <QScrollArea>

class GuidedEditorSession;
class QLabel;
class QToolButton;
class TimelinePlayerSurface;

// One output's tile: its shape button, eye button, destinations, the preview fitted to the output's
// aspect (the player, or a placeholder) and its format line.
class GuidedPreviewTile final : public QFrame {
    Q_OBJECT
public:
    GuidedPreviewTile(GuidedEditorSession& session, QWidget* parent = nullptr);

    void showProfile(const VideoOutputProfile& profile, bool current);
    // Places the fitted preview inside the preview area.
    void layoutPreview();

    const QString& profileID() const { return m_profileID; }
    bool isCurrent() const { return m_current; }
    QToolButton* aspectButton() const { return m_aspect; }
    QToolButton* eyeButton() const { return m_eye; }
    QLabel* destinationsLabel() const { return m_destinations; }
    QLabel* detailLabel() const { return m_detail; }
    QWidget* previewFrame() const { return m_frame; }
    TimelinePlayerSurface* surface() const { return m_surface; }
    QLabel* placeholderText() const { return m_placeholderText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GuidedEditorSession& m_session;
    QString m_profileID;
    double m_ratio = 1;
    bool m_current = false;
    QToolButton* m_aspect;
    QToolButton* m_eye;
    QLabel* m_destinations;
    QWidget* m_area;
    QWidget* m_frame;
    TimelinePlayerSurface* m_surface;
    QWidget* m_placeholder;
    QLabel* m_placeholderIcon;
    QLabel* m_placeholderText;
    QLabel* m_detail;
};

// The tiles of every output side by side, sharing the width 12 points apart and scrolling once a
// tile would be narrower than 180 points.
class GuidedPreviewMosaic final : public QScrollArea {
    Q_OBJECT
public:
    explicit GuidedPreviewMosaic(GuidedEditorSession& session, QWidget* parent = nullptr);

    void refresh();

    const QList<GuidedPreviewTile*>& tiles() const { return m_tiles; }
    QLabel* emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    GuidedEditorSession& m_session;
    QWidget* m_row;
    QList<GuidedPreviewTile*> m_tiles;
    QLabel* m_empty;
};
