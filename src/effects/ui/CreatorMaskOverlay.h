#pragma once

#include "effects/CreatorMaskOverlayEditing.h"

#include <QWidget>

#include <optional>

// The transparent layer over a clip's preview that draws its mask outline with vertex handles and edits
// it: draws a new outline point by point, drags vertices, Alt-click on an edge adds a vertex, Delete
// removes the selected one, Return completes, Escape cancels. Presses it does not handle reach the
// widgets beneath it.
class CreatorMaskOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit CreatorMaskOverlay(QWidget* parent = nullptr);
    // Tears down like dismantle().
    ~CreatorMaskOverlay() override;

    static QString accessibleNameText();
    static QString helpText();

    const std::optional<CreatorMaskConfiguration>& configuration() const { return m_editing->configuration(); }
    void setConfiguration(const std::optional<CreatorMaskConfiguration>& configuration);
    // The preview positions of the source's corners; QWidget's own setGeometry stays available.
    const CreatorMaskGeometry& maskGeometry() const { return m_editing->geometry(); }
    void setGeometry(const CreatorMaskGeometry& geometry);
    using QWidget::setGeometry;
    bool isDrawing() const { return m_editing->isDrawing(); }
    // A different value forgets the draft.
    void setDrawing(bool drawing);

    void discardInteraction();
    void cancelDrawing();
    // Forgets a drag in progress and stops drawing; the host calls it when it removes the overlay.
    void dismantle();

    const CreatorMaskOverlayEditing& editing() const { return *m_editing; }

signals:
    // A new mask for the clip.
    void changed(const std::optional<CreatorMaskConfiguration>& configuration);
    void drawingChanged(bool drawing);
    // True before and false after every change the user makes; a whole drag is one change.
    void editingChanged(bool editing);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);
    // Follows the editing: which presses reach the overlay, the cursor and a repaint.
    void refresh();

    CreatorMaskOverlayEditing* m_editing;
};
