#pragma once

#include "model/REDRawSettings.h"

#include "base/EditorBinding.h"

#include <QWidget>

class DoubleSlider;
class NumberField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The panel that develops one RED clip: camera or manual ISO and white balance, exposure, the
// output note, tone map and highlight roll-off. It holds nothing but the binding: every change
// writes the whole settings value back, and refresh() reads it again.
class REDSettingsEditor final : public QWidget {
    Q_OBJECT
public:
    explicit REDSettingsEditor(EditorBinding<REDRawSettings> settings, QWidget* parent = nullptr);

    // Reads the binding again (after a change made elsewhere).
    void refresh();

    // ---- parts, for tests ----
    QCheckBox* cameraToggle() const { return m_camera; }
    QWidget* manualRow() const { return m_manual; }
    NumberField* isoField() const { return m_iso; }
    NumberField* kelvinField() const { return m_kelvin; }
    QWidget* tintRow() const { return m_tintRow; }
    DoubleSlider* tintSlider() const { return m_tint; }
    QLabel* tintReadout() const { return m_tintValue; }
    DoubleSlider* exposureSlider() const { return m_exposure; }
    QLabel* exposureReadout() const { return m_exposureValue; }
    QLabel* outputWarning() const { return m_warning; }
    QPushButton* rec709Button() const { return m_rec709; }
    QWidget* toneMapRow() const { return m_toneMapRow; }
    QComboBox* toneMapPicker() const { return m_toneMap; }
    QWidget* rollOffRow() const { return m_rollOffRow; }
    QComboBox* rollOffPicker() const { return m_rollOff; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // One labelled slider row: the title 65 wide, the slider, the value 42 wide.
    QWidget* labeledSlider(const QString& title, double minimum, double maximum, double REDRawSettings::*field,
                           DoubleSlider*& slider, QLabel*& readout);
    QWidget* picker(const QString& title, const QList<int>& codes, QString (*label)(int), int REDRawSettings::*field,
                    QComboBox*& box);
    void change(const std::function<void(REDRawSettings&)>& edit);

    EditorBinding<REDRawSettings> m_settings;
    QCheckBox* m_camera = nullptr;
    QWidget* m_manual = nullptr;
    NumberField* m_iso = nullptr;
    NumberField* m_kelvin = nullptr;
    QWidget* m_tintRow = nullptr;
    DoubleSlider* m_tint = nullptr;
    QLabel* m_tintValue = nullptr;
    DoubleSlider* m_exposure = nullptr;
    QLabel* m_exposureValue = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_rec709 = nullptr;
    QWidget* m_toneMapRow = nullptr;
    QComboBox* m_toneMap = nullptr;
    QWidget* m_rollOffRow = nullptr;
    QComboBox* m_rollOff = nullptr;
};
