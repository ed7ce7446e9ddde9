#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class TimelineTrackReorder;

// The grip that reorders a title lane or a media track by dragging it up or down. Translations are
// taken from global positions, since the rows do not move under the pointer while it drags.
class TimelineTrackGrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumDrag = 4;

    TimelineTrackGrip(TimelineTrackReorder& reorder, const QString& key, bool isTitle, QWidget* parent = nullptr);
    ~TimelineTrackGrip() override;

    const QString& key() const { return m_key; }
    bool dragging() const { return m_dragging; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The gesture stopped without an end.
    void interrupt();
    void syncCursor();

    TimelineTrackReorder& m_reorder;
    QString m_key;
    bool m_isTitle;
    std::optional<QPointF> m_press;
    bool m_dragging = false;
};
