#pragma once

#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The movement path of the chosen element as drawn over one output's preview: which keys get a
// handle, where they stand, which one is active, and how a handle's click or drag turns into a
// selection or a new pose. The view paints from it and feeds it the pointer.
class CreatorMotionPathOverlayModel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype allShownLimit = 160; // up to this many keys every key is shown
    static constexpr qsizetype sampledCount = 150;  // above it, about this many are sampled
    static constexpr double activeTolerance = 0.0005;
    static constexpr double activeDiameter = 11;
    static constexpr double diameter = 8;
    static constexpr double ringWidth = 1.5;
    static constexpr double padding = 6;      // around each handle: the area that takes the pointer
    static constexpr double dragMinimum = 2;  // a shorter movement is a click
    static constexpr double positionLimit = 2;

    explicit CreatorMotionPathOverlayModel(QObject* parent = nullptr);

    void setKeys(const QList<TitleMotionKeyframe>& keys);
    // The element's layout position in fractions of the output's width and height.
    void setOrigin(QPointF origin);
    // The size of the preview covered, in points.
    void setSize(QSizeF size);
    // The playhead's fraction of the element's span.
    void setActiveFraction(double fraction);

    const QList<TitleMotionKeyframe>& keys() const { return m_keys; }
    QPointF origin() const { return m_origin; }
    QSizeF size() const { return m_size; }
    double activeFraction() const { return m_activeFraction; }
    const std::optional<TitleMotionKeyframe>& draft() const { return m_draft; }
    std::optional<int> dragging() const { return m_dragging; }

    // The indices of the keys that get a handle, ascending.
    const QList<int>& indices() const { return m_indices; }
    static QList<int> shownIndices(const QList<TitleMotionKeyframe>& keys, double activeFraction);

    // The key drawn for index i: the draft while it is being dragged, else the stored key.
    TitleMotionKeyframe key(int i) const;
    QPointF point(int i) const;
    bool isActive(int i) const;
    double handleDiameter(int i) const;
    // The handle with its padding: the square that takes the pointer.
    QRectF handleRect(int i) const;
    // The shown handle under p; where handles overlap the later one, which lies on top.
    std::optional<int> handleAt(QPointF p) const;

    // The pointer. press() tells whether p is on a handle; the move and release that follow make
    // it a click (under the drag minimum) or a drag.
    bool press(QPointF p);
    void move(QPointF p);
    void release(QPointF p);
    bool pressed() const { return m_pressed.has_value(); }
    // The pointer was lost (its release never came): a drag ends where it last was.
    void cancel();

    // A drag of handle i by the whole translation from its start.
    void update(int i, QPointF translation, bool finished);

signals:
    void changed(int index, const CreatorMotionPose& pose, bool finished);
    void select(int index);
    // Something drawn changed: the keys shown, their places or the active handle.
    void appearanceChanged();

private:
    void refreshIndices();

    QList<TitleMotionKeyframe> m_keys;
    QPointF m_origin;
    QSizeF m_size;
    double m_activeFraction = 0;
    std::optional<TitleMotionKeyframe> m_draft;
    std::optional<int> m_dragging;
    QList<int> m_indices;

    struct Press {
        int index;
        QPointF start;
        bool dragged;
        QPointF translation;
    };
    std::optional<Press> m_pressed;
};
