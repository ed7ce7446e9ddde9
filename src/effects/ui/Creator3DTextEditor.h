#pragma once

#include "base/EditorBinding.h"
#include "model/Creator3DTextConfiguration.h"

#include <QString>
#include <QWidget>

#include <optional>

class Creator3DColorWell;
class Creator3DOrientationAnglesEditor;
class DisclosureGroup;
class DoubleSlider;
class QComboBox;
class QLabel;
class QPushButton;

// The settings of a title's 3D lettering: material, face and side colours, depth, bevel, the
// exact angles and the lighting (both sections collapsed at first) and "Reset 3D". Every control
// writes through the binding at once. With a separate face colour the "Face" picker edits that
// string, and "Reset 3D" leaves it alone.
class Creator3DTextEditor final : public QWidget {
    Q_OBJECT
public:
    Creator3DTextEditor(EditorBinding<Creator3DTextConfiguration> configuration,
                        std::optional<EditorBinding<QString>> frontColor = std::nullopt, QWidget* parent = nullptr);

    // A labelled slider row: caption label 62 wide, the slider, the value 42 wide.
    struct SliderRow {
        DoubleSlider* slider = nullptr;
        QLabel* value = nullptr;
        EditorBinding<double> binding;
        bool percentage = false;
    };
    enum Row { depth, bevel, direction, height, keyLight, fill };
    const SliderRow& row(Row row) const { return m_rows[row]; }
    // "20%" or "-35°": rounded half away from zero.
    static QString valueText(double value, bool percentage);

    QComboBox* material() const { return m_material; }
    Creator3DColorWell* faceColor() const { return m_face; }
    Creator3DColorWell* sideColor() const { return m_sides; }
    DisclosureGroup* orientationSection() const { return m_orientation; }
    DisclosureGroup* lightingSection() const { return m_lighting; }
    Creator3DOrientationAnglesEditor* anglesEditor() const { return m_angles; }
    QPushButton* resetButton() const { return m_reset; }

    // Shows the bound values again.
    void sync();

private:
    QWidget* sliderRow(Row row, const QString& label, double Creator3DTextConfiguration::*key, double minimum,
                       double maximum, bool percentage);

    EditorBinding<Creator3DTextConfiguration> m_configuration;
    std::optional<EditorBinding<QString>> m_frontColor;
    QComboBox* m_material = nullptr;
    Creator3DColorWell* m_face = nullptr;
    Creator3DColorWell* m_sides = nullptr;
    SliderRow m_rows[6];
    DisclosureGroup* m_orientation = nullptr;
    DisclosureGroup* m_lighting = nullptr;
    Creator3DOrientationAnglesEditor* m_angles = nullptr;
    QPushButton* m_reset = nullptr;
};
