#pragma once

#include "base/EditorBinding.h"
#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class InspectorAdjustable;
class QPushButton;
class QVBoxLayout;
class VideoTimelineEditorSession;

// The placement rows of a title or graphic in the output being edited: its sliders, a line of
// "Reset position" and "Reset rotation", then what the page adds below. The rows are made anew
// only when the output changes.
class OverlayPlacementRows final : public QWidget {
    Q_OBJECT
public:
    struct Slider {
        QString label;
        EditorBinding<double> value;
        double minimum;
        double maximum;
    };

    OverlayPlacementRows(VideoTimelineEditorSession& session, const VideoTimelineSelection& item, int spacing,
                         QWidget* parent = nullptr);

    // Takes away the rows of another output; false while they already show this one.
    bool clearFor(const std::optional<QString>& profileID);
    // Adds the sliders and the reset line for the output.
    void build(const QString& profileID, const QList<Slider>& sliders);

    QVBoxLayout* stack() const { return m_stack; }
    QList<InspectorAdjustable*> sliders() const { return m_sliders; }
    QPushButton* resetPositionButton() const { return m_resetPosition; }
    QPushButton* resetRotationButton() const { return m_resetRotation; }

private:
    VideoTimelineEditorSession& m_session;
    const VideoTimelineSelection m_item;
    QVBoxLayout* m_stack;
    bool m_built = false;
    std::optional<QString> m_profile;
    QList<InspectorAdjustable*> m_sliders;
    QPushButton* m_resetPosition = nullptr;
    QPushButton* m_resetRotation = nullptr;
};
