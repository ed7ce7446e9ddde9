#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QSlider;
class TimelineToolbarState;

// The timeline appearance popover's content: clip thumbnails, the overall track height with its
// presets, the reset of individual track sizes and the width of the track controls. The sliders
// and presets change only the stored settings, which every timeline follows.
class TimelineAppearanceEditor final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineAppearanceEditor(TimelineToolbarState& toolbar, QWidget* parent = nullptr);

    QCheckBox* thumbnailsToggle() const { return m_thumbnails; }
    QSlider* trackHeightSlider() const { return m_height; }
    // "Compact", "Comfortable" and "Large".
    QPushButton* preset(const QString& title) const;
    QPushButton* resetButton() const { return m_reset; }
    QSlider* headerWidthSlider() const { return m_headerWidth; }

    void sync();

private:
    TimelineToolbarState& m_toolbar;
    QCheckBox* m_thumbnails;
    QSlider* m_height;
    QList<QPushButton*> m_presets;
    QPushButton* m_reset;
    QSlider* m_headerWidth;
};
