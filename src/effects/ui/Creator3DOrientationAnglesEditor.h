#pragma once

#include "base/EditorBinding.h"
#include "model/Creator3DTextConfiguration.h"

#include <QWidget>

class NumberField;
class QPushButton;
class QToolButton;

// The exact angles of a 3D title: turn, tilt and roll fields with their resets, the preset views
// and "Reset orientation". A field or reset writes only its angle, held to its row's range (the
// roll is clamped, not wrapped); presets and the reset go through the orientation's rules.
class Creator3DOrientationAnglesEditor final : public QWidget {
    Q_OBJECT
public:
    explicit Creator3DOrientationAnglesEditor(EditorBinding<Creator3DTextConfiguration> configuration,
                                              QWidget* parent = nullptr);

    enum Axis { turn, tilt, roll };
    NumberField* field(Axis axis) const { return m_fields[axis]; }
    QToolButton* resetButton(Axis axis) const { return m_resets[axis]; }
    QPushButton* presetButton(int index) const { return m_presets.value(index); }
    QPushButton* resetOrientationButton() const { return m_resetOrientation; }

    // The angle binding of a row: non-finite values are ignored, others clamped to the range.
    static EditorBinding<double> angleBinding(EditorBinding<Creator3DTextConfiguration> configuration,
                                              double Creator3DTextConfiguration::*key, double minimum, double maximum);

    void sync();

private:
    EditorBinding<Creator3DTextConfiguration> m_configuration;
    NumberField* m_fields[3] = {};
    QToolButton* m_resets[3] = {};
    EditorBinding<double> m_angles[3];
    QList<QPushButton*> m_presets;
    QPushButton* m_resetOrientation = nullptr;
};
