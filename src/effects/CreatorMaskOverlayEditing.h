#pragma once

#include "effects/CreatorMaskGeometry.h"
#include "model/CreatorMaskConfiguration.h"

#include <QList>
#include <QObject>

#include <optional>

// The editing behind the drawn-mask overlay over a clip's preview: shows the outline of a polygon mask,
// draws a new outline point by point, drags vertices, adds a vertex on an edge and removes the selected
// one. Positions are view coordinates (y down) in the overlay; timestamps are seconds.
class CreatorMaskOverlayEditing final : public QObject {
    Q_OBJECT
public:
    // How far a press may lie from a vertex or an edge to reach it.
    static constexpr double reach = 9;
    // How close to the first draft point a click closes the outline.
    static constexpr double closeDistance = 10;
    // Clicks closer than this to the last draft point add nothing.
    static constexpr double minimumStep = 2;
    // A drag publishes at most this often.
    static constexpr double publishInterval = 1.0 / 30;

    enum class Key { complete, remove, cancel };

    // A vertex handle as drawn: the selected vertex is white, the others cyan.
    struct Handle {
        Geometry::Point center;
        double diameter = 8;
        bool selected = false;
    };

    // What the overlay paints; empty points mean nothing is drawn.
    struct Outline {
        QList<Geometry::Point> points;
        std::optional<Geometry::Point> hover; // the open end of the rubber band while drawing
        bool closed = true;
        bool dashed = false;
        QList<Handle> handles;
    };

    explicit CreatorMaskOverlayEditing(QObject* parent = nullptr);

    const std::optional<CreatorMaskConfiguration>& configuration() const { return m_configuration; }
    void setConfiguration(const std::optional<CreatorMaskConfiguration>& configuration);
    const CreatorMaskGeometry& geometry() const { return m_geometry; }
    void setGeometry(const CreatorMaskGeometry& geometry);
    bool isDrawing() const { return m_drawing; }
    // A different value empties the draft and clears the hover position.
    void setDrawing(bool drawing);

    const QList<CreatorMaskPoint>& draft() const { return m_draft; }
    std::optional<Geometry::Point> hover() const { return m_hover; }
    std::optional<qsizetype> selected() const { return m_selected; }
    const std::optional<CreatorMaskConfiguration>& dragOriginal() const { return m_dragOriginal; }
    const std::optional<CreatorMaskConfiguration>& dragValue() const { return m_dragValue; }
    double lastUpdate() const { return m_lastUpdate; }
    bool isDragging() const { return m_dragOriginal.has_value(); }

    // Index of the outline's point within reach of the location, the nearest and first of equals.
    std::optional<qsizetype> nearestVertex(Geometry::Point location) const;
    // Index of the starting point of the edge within reach of the location.
    std::optional<qsizetype> nearestEdge(Geometry::Point location) const;
    // Whether a press at the location is the overlay's; all others belong to the views beneath.
    bool catches(Geometry::Point location, Geometry::Size bounds) const;
    // Whether any press could be caught: while drawing, or with a polygon outline over a valid geometry.
    bool catchesAny() const;

    void pointerMoved(Geometry::Point location);
    void pressed(Geometry::Point location, int clickCount, bool option);
    void dragged(Geometry::Point location, double timestamp);
    void released(Geometry::Point location, double timestamp);
    // False when the key is not the overlay's (Return while not drawing).
    bool keyPressed(Key key);

    // Restores a drag in progress, then stops drawing.
    void cancel();
    void cancelDrawing();
    // Forgets the drag and the selection without restoring anything.
    void discardInteraction();
    void completeDrawing();
    void commit(const CreatorMaskConfiguration& configuration);
    void finishDrag(bool cancel);

    Outline outline() const;

signals:
    void changed(const std::optional<CreatorMaskConfiguration>& configuration);
    void drawingChanged(bool drawing);
    void editingChanged(bool editing);
    // A click or key that could not do anything.
    void beep();
    void redrawRequested();

private:
    struct Mapped {
        qsizetype index = 0;
        Geometry::Point view;
    };
    // The shown outline's points that map into the view, with their indices in the outline.
    QList<Mapped> mappedOutline() const;
    bool polygon() const;
    void publish(const std::optional<CreatorMaskConfiguration>& configuration);

    std::optional<CreatorMaskConfiguration> m_configuration;
    CreatorMaskGeometry m_geometry;
    bool m_drawing = false;
    QList<CreatorMaskPoint> m_draft;
    std::optional<Geometry::Point> m_hover;
    std::optional<qsizetype> m_selected;
    std::optional<CreatorMaskConfiguration> m_dragOriginal;
    std::optional<CreatorMaskConfiguration> m_dragValue;
    double m_lastUpdate = 0;
};
