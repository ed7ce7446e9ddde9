#pragma once

#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "motion/CreatorMotionPathOverlayModel.h"

#include <QPointer>
#include <QWidget>

// The stored movement path of the chosen element drawn over one output's preview: a dashed line
// through its keys and a handle on each key shown. Clicking a handle selects its key, dragging it
// moves the key. Place it in the widget that holds the preview, over the preview: only the handles
// take the pointer, everything else reaches the widgets below. The line is drawn by a layer the
// overlay keeps just below itself in the same parent.
class CreatorMotionPathOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CreatorMotionPathOverlay(QWidget* parent = nullptr);
    ~CreatorMotionPathOverlay() override;

    void setKeys(const QList<TitleMotionKeyframe>& keys);
    void setOrigin(QPointF origin);
    void setActiveFraction(double fraction);

    const CreatorMotionPathOverlayModel& model() const { return m_model; }
    static QString helpText(int index);
    static QString accessibleText(int index);

signals:
    void changed(int index, const CreatorMotionPose& pose, bool finished);
    void select(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void followWithLine();

    CreatorMotionPathOverlayModel m_model;
    QPointer<QWidget> m_line;
};
