#pragma once

#include "inspector/ColorControlSection.h"

#include "base/EditorBinding.h"
#include "model/VideoColorWheels.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>

class DisclosureGroup;
class EffectSlider;
class QButtonGroup;
class QLabel;
class QPushButton;
class QToolButton;
class TonalAdjustmentBoard;
class WheelControl;

// The editor of a colour-wheels slot's whole grade: sliders, the four tint wheels or a tonal
// board, the white balance group and, where the host gives one, the automatic white balance action.
// Every change writes the whole grade back through the binding; the host calls refresh() when
// the grade changes elsewhere.
class ColorWheelsEditor final : public QWidget {
    Q_OBJECT
public:
    ColorWheelsEditor(EditorBinding<VideoColorWheels> value, std::function<void()> autoWhiteBalance, bool isAnalyzing,
                      QWidget* parent = nullptr);

    // View state, never stored in the grade.
    ColorControlSection section() const { return m_section; }
    void setSection(ColorControlSection section);
    bool balanceExpanded() const;
    void setBalanceExpanded(bool expanded);

    bool isAnalyzing() const { return m_isAnalyzing; }
    void setIsAnalyzing(bool analyzing);

    // The wheel of one tonal range: read from the grade, written back into it.
    EditorBinding<VideoColorWheel> wheel(VideoTonalRange range);

    // Reads the grade again.
    void refresh();

    // The slider with that label, or null.
    EffectSlider* slider(const QString& label) const;
    DisclosureGroup* lightGroup() const { return m_light; }
    DisclosureGroup* balanceGroup() const { return m_balance; }
    // Null without an automatic white balance action.
    QPushButton* autoBalanceButton() const { return m_autoBalance; }
    QToolButton* balanceResetButton() const { return m_balanceReset; }
    QPushButton* sectionButton(ColorControlSection section) const;
    WheelControl* wheelControl(VideoTonalRange range) const;
    TonalAdjustmentBoard* board(ColorControlSection section) const;
    QWidget* wheelsPage() const { return m_wheels; }
    QPushButton* resetAllButton() const { return m_resetAll; }

private:
    EffectSlider* addSlider(const QString& label, double VideoColorWheels::*field, double lower, double upper);
    EffectSlider* addWheelSlider(const QString& label, VideoTonalRange range, double VideoColorWheel::*field,
                                 double lower, double upper);
    // A slider over the grade's field that `field` picks, writing the whole grade.
    EffectSlider* addGradeSlider(const QString& label, std::function<double&(VideoColorWheels&)> field, double lower,
                                 double upper);
    void showSection();

    EditorBinding<VideoColorWheels> m_value; // the host's binding
    EditorBinding<VideoColorWheels> m_edited; // writes through it, then reads every control again
    std::function<void()> m_autoWhiteBalance;
    bool m_isAnalyzing;
    ColorControlSection m_section = ColorControlSection::color;

    QList<EffectSlider*> m_sliders;
    DisclosureGroup* m_light = nullptr;
    DisclosureGroup* m_balance = nullptr;
    QPushButton* m_autoBalance = nullptr;
    QToolButton* m_balanceReset = nullptr;
    QButtonGroup* m_sections = nullptr;
    QWidget* m_wheels = nullptr;
    QMap<VideoTonalRange, WheelControl*> m_wheelControls;
    TonalAdjustmentBoard* m_saturationBoard = nullptr;
    TonalAdjustmentBoard* m_exposureBoard = nullptr;
    QPushButton* m_resetAll = nullptr;
    bool m_refreshing = false;
};

// The editor for the rack's colour-wheels slot panel.
QWidget* makeColorWheelsEditor(EditorBinding<VideoColorWheels> value, std::function<void()> autoWhiteBalance,
                               bool isAnalyzing, QWidget* parent);
