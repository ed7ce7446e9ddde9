/*
 * Declares the color step, which stores its widgets but no session: the bindings in the sliders
 * and the reset handler carry that link.
 */
#pragma once

#include <QWidget>

class GuidedEditorSession;
class GuidedSlider;
class QPushButton;

// Step 5: brightness, contrast and saturation of the whole picture, and their reset.
class GuidedColorControls final : public QWidget {
    Q_OBJECT
public:
    explicit GuidedColorControls(GuidedEditorSession& session, QWidget* parent = nullptr);

    // Call it when the design changes other than through these sliders, so that they show the
    // current values.
    void refresh();

    GuidedSlider* brightness() const { return m_brightness; }
    GuidedSlider* contrast() const { return m_contrast; }
    GuidedSlider* saturation() const { return m_saturation; }
    QPushButton* resetButton() const { return m_reset; }

private:
    GuidedSlider* m_brightness;
    GuidedSlider* m_contrast;
    GuidedSlider* m_saturation;
    QPushButton* m_reset;
};
