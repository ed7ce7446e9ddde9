#pragma once

#include "viewer/FootagePanGeometry.h"
#include "viewer/FormatEditTool.h"

#include "model/VideoFraming.h"

#include "base/Geometry.h"

#include <QWidget>

#include <functional>
#include <optional>

// The on-canvas framing editor: a transparent widget laid over one output's preview that draws the
// outline of the framed picture with its handles and moves, zooms, rotates, crops or distorts the
// framing under the mouse. It draws no picture. Not interactive, clicks fall through to the widgets
// below and the outline is drawn faded.
class FootagePanView : public QWidget {
    Q_OBJECT
public:
    explicit FootagePanView(QWidget* parent = nullptr);
    ~FootagePanView() override;

    const VideoFraming& value() const { return m_value; }
    void setValue(const VideoFraming& value);
    Geometry::Size sourceSize() const { return m_sourceSize; }
    void setSourceSize(Geometry::Size size);
    FormatEditTool mode() const { return m_mode; }
    void setMode(FormatEditTool mode);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

    // Called with every accepted framing of a drag.
    void setOnChange(std::function<void(const VideoFraming&)> onChange) { m_onChange = std::move(onChange); }
    // Called with true when a drag begins and false when it ends.
    void setOnEditing(std::function<void(bool)> onEditing) { m_onEditing = std::move(onEditing); }

    bool dragging() const { return m_drag.has_value(); }
    // Ends a running drag without a last step.
    void finish();
    // Sets the pointer shape for where the pointer is now.
    void refreshCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Geometry::Size viewSize() const;
    void step(const QPointF& at);
    void updateCursor(const QPointF& at);

    VideoFraming m_value;
    Geometry::Size m_sourceSize{1920, 1080};
    FormatEditTool m_mode = FormatEditTool::transform;
    bool m_interactive = true;
    std::function<void(const VideoFraming&)> m_onChange = [](const VideoFraming&) {};
    std::function<void(bool)> m_onEditing = [](bool) {};
    std::optional<FootagePanGeometry::Drag> m_drag;
};
