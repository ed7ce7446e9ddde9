#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "model/TimelineSnapSettings.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

// The "Tempo & snapping" editor: snap mode, tempo, grid and the first beat of the project's snap
// settings, every accepted entry written through the binding at once. The playhead is the one
// current when the editor was built.
class TimelineSnapEditor final : public QWidget {
    Q_OBJECT
public:
    TimelineSnapEditor(TimelineBinding<TimelineSnapSettings> settings, double playhead, QWidget* parent = nullptr);

    QComboBox* modePicker() const { return m_mode; }
    QLineEdit* tempoField() const { return m_tempo; }
    QComboBox* gridPicker() const { return m_grid; }
    QLineEdit* offsetField() const { return m_offset; }
    QPushButton* firstBeatButton() const { return m_firstBeat; }

    // Shows the stored settings again.
    void sync();

private:
    void write(const TimelineSnapSettings& settings);

    TimelineBinding<TimelineSnapSettings> m_settings;
    double m_playhead;
    QComboBox* m_mode;
    QLineEdit* m_tempo;
    QComboBox* m_grid;
    QLineEdit* m_offset;
    QPushButton* m_firstBeat;
};
