/*
 * Edits one colour grade through sliders, colour wheels and two tonal boards that all work on the
 * same value. The value lives behind the binding m_value; the controls keep reading it from there,
 * and an edit goes out through m_edited, which writes it and then refreshes every control. That
 * matters because several controls show the same number, such as a range's exposure in the light
 * group and on its wheel's data. A segmented picker decides whether the wheels, the saturation
 * board or the exposure board is visible; the hidden ones stay alive and are refreshed too.
 */
#include "inspector/ui/ColorWheelsEditor.h"

#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/TonalAdjustmentBoard.h"
#include "inspector/ui/WheelControl.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ColorWheelsEditor::ColorWheelsEditor(EditorBinding<VideoColorWheels> value, std::function<void()> autoWhiteBalance,
                                     bool isAnalyzing, QWidget* parent)
    : QWidget(parent)
    , m_value(std::move(value))
    , m_autoWhiteBalance(std::move(autoWhiteBalance))
    , m_isAnalyzing(isAnalyzing)
{
    // Set before any control is made, since the controls and boards below are built on it. Reads
    // go straight through to m_value; a write is followed by refresh(), so an edit in one control
    // shows in the others. Writing to m_value directly would leave them showing old numbers.
    m_edited = {[this] { return m_value.value(); },
                [this](const VideoColorWheels& next) {
                    m_value.setValue(next);
                    refresh();
                }};

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QLabel(QStringLiteral("ADJUSTMENTS"), this);
    AppStyle::setTextStyle(heading, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(heading);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(heading);

    column->addWidget(
        addWheelSlider(QStringLiteral("Exposure · stops"), VideoTonalRange::master, &VideoColorWheel::exposure, -2, 2));
    column->addWidget(addSlider(QStringLiteral("Contrast"), &VideoColorWheels::contrast, 0.5, 1.5));
    column->addWidget(
        addWheelSlider(QStringLiteral("Saturation"), VideoTonalRange::master, &VideoColorWheel::saturation, 0, 2));

    m_light = new DisclosureGroup(QStringLiteral("Light · brightness, shadows & highlights"), this);
    m_light->content()->addWidget(addSlider(QStringLiteral("Brightness"), &VideoColorWheels::brightness, -1, 1));
    m_light->content()->addWidget(addSlider(QStringLiteral("Black point"), &VideoColorWheels::blackPoint, -1, 1));
    // These three sliders edit the exposure of a single tonal range, while the exposure slider at
    // the top edits that of the master range: same field, different wheel.
    m_light->content()->addWidget(
        addWheelSlider(QStringLiteral("Shadows · stops"), VideoTonalRange::shadows, &VideoColorWheel::exposure, -2, 2));
    m_light->content()->addWidget(addWheelSlider(QStringLiteral("Midtones · stops"), VideoTonalRange::midtones,
                                                 &VideoColorWheel::exposure, -2, 2));
    m_light->content()->addWidget(addWheelSlider(QStringLiteral("Highlights · stops"), VideoTonalRange::highlights,
                                                 &VideoColorWheel::exposure, -2, 2));
    column->addWidget(m_light);

    m_balance = new DisclosureGroup(QStringLiteral("White balance"), this);
    m_balance->content()->addWidget(
        addSlider(QStringLiteral("Temperature · cool / warm"), &VideoColorWheels::temperature, -1, 1));
    m_balance->content()->addWidget(
        addSlider(QStringLiteral("Tint · magenta / green"), &VideoColorWheels::tint, -1, 1));
    column->addWidget(m_balance);
    // The long light title fits the rack panel's narrowest scroll column in the callout size.
    for (DisclosureGroup* group : {m_light, m_balance})
        AppStyle::setTextStyle(group->header(), AppStyle::TextStyle::callout);

    // Without a callback the whole row is left out and neither button is made. refresh() tests for
    // the first button before it touches either.
    if (m_autoWhiteBalance) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_autoBalance = new QPushButton(this);
        m_autoBalance->setIcon(SymbolIcons::icon(QStringLiteral("eyedropper.halffull"), 14));
        AppStyle::setTextStyle(m_autoBalance, AppStyle::TextStyle::caption);
        connect(m_autoBalance, &QPushButton::clicked, this, [this] {
            if (!m_isAnalyzing && m_autoWhiteBalance)
                m_autoWhiteBalance();
        });
        row->addWidget(m_autoBalance, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_balanceReset = new QToolButton(this);
        m_balanceReset->setIcon(SymbolIcons::icon(QStringLiteral("arrow.counterclockwise"), 14));
        m_balanceReset->setAutoRaise(true);
        m_balanceReset->setAccessibleName(QStringLiteral("Reset automatic white balance"));
        creatorHelp(m_balanceReset, QStringLiteral("Reset automatic white balance"));
        connect(m_balanceReset, &QToolButton::clicked, this, [this] {
            // Replaces only the automatic correction in a copy of the grade; the temperature and
            // tint set by hand stay as they are.
            VideoColorWheels next = m_edited.value();
            next.whiteBalance = VideoWhiteBalanceCorrection();
            m_edited.setValue(next);
        });
        row->addWidget(m_balanceReset, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto* picker = new QWidget(this);
    picker->setAccessibleName(QStringLiteral("Tonal controls"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_sections = new QButtonGroup(this);
    m_sections->setExclusive(true);
    // The enum's integer value serves as the button's ID, which lets idClicked be cast straight
    // back to a section and lets setSection() and sectionButton() find the button.
    for (ColorControlSection section : allCases<ColorControlSection>()) {
        auto* segment = new QPushButton(rawValue(section), picker);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        segment->setChecked(section == m_section);
        m_sections->addButton(segment, int(section));
        segments->addWidget(segment, 1);
    }
    connect(m_sections, &QButtonGroup::idClicked, this, [this](int id) { setSection(ColorControlSection(id)); });
    column->addWidget(picker);

    m_wheels = new QWidget(this);
    auto* wheelsColumn = new QVBoxLayout(m_wheels);
    wheelsColumn->setContentsMargins(0, 0, 0, 0);
    wheelsColumn->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    int index = 0;
    for (VideoTonalRange range : allCases<VideoTonalRange>()) {
        auto* control = new WheelControl(title(range), wheel(range), m_wheels);
        // A small explicit minimum lets both grid columns shrink with a narrow panel instead of
        // holding it open at the wheels' own minimum width.
        control->setMinimumWidth(10);
        m_wheelControls.insert(range, control);
        // Fills two columns row by row: index 0 and 1 go to row 0, index 2 and 3 to row 1.
        grid->addWidget(control, index / 2, index % 2);
        ++index;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    wheelsColumn->addLayout(grid);
    auto* note = new QLabel(QStringLiteral("Drag toward a color. Double-click to reset the tint."), m_wheels);
    AppStyle::setTextStyle(note, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(note);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    wheelsColumn->addWidget(note);
    column->addWidget(m_wheels);

    // Both boards are given m_edited and not m_value, so an edit made on a board refreshes the
    // sliders and wheels as well.
    m_saturationBoard = new TonalAdjustmentBoard(m_edited, ColorControlSection::saturation, this);
    column->addWidget(m_saturationBoard);
    m_exposureBoard = new TonalAdjustmentBoard(m_edited, ColorControlSection::exposure, this);
    column->addWidget(m_exposureBoard);

    m_resetAll = new QPushButton(QStringLiteral("Reset all color adjustments"), this);
    AppStyle::setTextStyle(m_resetAll, AppStyle::TextStyle::caption);
    // Writes a default grade, which also resets the correction mix, the automatic white balance
    // and the values of the sections not on show.
    connect(m_resetAll, &QPushButton::clicked, this, [this] { m_edited.setValue(VideoColorWheels()); });
    column->addWidget(m_resetAll, 0, Qt::AlignLeft);

    column->addWidget(addSlider(QStringLiteral("Correction mix"), &VideoColorWheels::mix, 0, 1));
    column->addStretch(1);

    // Both calls use the wheels and the boards without testing them for null, so they have to
    // follow the creation of every control.
    showSection();
    refresh();
}

// Turns a member of the grade itself into the accessor addGradeSlider() works with, so one
// function serves all sliders.
EffectSlider* ColorWheelsEditor::addSlider(const QString& label, double VideoColorWheels::*field, double lower,
                                           double upper)
{
    return addGradeSlider(
        label, [field](VideoColorWheels& grade) -> double& { return grade.*field; }, lower, upper);
}

// As addSlider(), but for a member of one range's wheel: the accessor first picks the wheel by
// range, then the field in it.
EffectSlider* ColorWheelsEditor::addWheelSlider(const QString& label, VideoTonalRange range,
                                                double VideoColorWheel::*field, double lower, double upper)
{
    return addGradeSlider(
        label, [range, field](VideoColorWheels& grade) -> double& { return grade[range].*field; }, lower, upper);
}

// Binds a slider to one number inside the grade. The accessor returns a reference into whatever
// grade it is given, so the same function serves to read and to write.
EffectSlider* ColorWheelsEditor::addGradeSlider(const QString& label, std::function<double&(VideoColorWheels&)> field,
                                                double lower, double upper)
{
    EditorBinding<double> binding{[this, field] {
                                      // The accessor needs a grade it may change, hence the local
                                      // copy. The lambda returns a plain double, so the number is
                                      // copied out before that local ends.
                                      VideoColorWheels grade = m_value.value();
                                      return field(grade);
                                  },
                                  [this, field](const double& next) {
                                      // Starts from the current grade and changes one number in
                                      // it. If contrast goes from 1 to 1.2 after the tint was
                                      // moved elsewhere, the new tint is kept, because the grade
                                      // is read now and not when the slider was made.
                                      VideoColorWheels grade = m_value.value();
                                      field(grade) = next;
                                      m_edited.setValue(grade);
                                  }};
    // Parented to the editor at first; adding it to a disclosure group's layout moves it to that
    // group. The list holds all sliders wherever they end up, for refresh() and slider().
    auto* slider = new EffectSlider(label, std::move(binding), {lower, upper}, this);
    m_sliders.append(slider);
    return slider;
}

// The same read, change and write for a whole wheel: the other ranges and the plain fields of the
// grade are carried over unchanged.
EditorBinding<VideoColorWheel> ColorWheelsEditor::wheel(VideoTonalRange range)
{
    return {[this, range] { return m_value.value()[range]; },
            [this, range](const VideoColorWheel& next) {
                VideoColorWheels grade = m_value.value();
                grade[range] = next;
                m_edited.setValue(grade);
            }};
}

void ColorWheelsEditor::setSection(ColorControlSection section)
{
    m_section = section;
    // Needed when the section is set from code; after a click the segment is checked already.
    // setChecked() does not emit idClicked, so this does not call back into setSection().
    if (QAbstractButton* segment = m_sections->button(int(section)))
        segment->setChecked(true);
    showSection();
}

void ColorWheelsEditor::showSection()
{
    m_wheels->setVisible(m_section == ColorControlSection::color);
    m_saturationBoard->setVisible(m_section == ColorControlSection::saturation);
    m_exposureBoard->setVisible(m_section == ColorControlSection::exposure);
}

bool ColorWheelsEditor::balanceExpanded() const
{
    return m_balance->isExpanded();
}

void ColorWheelsEditor::setBalanceExpanded(bool expanded)
{
    m_balance->setExpanded(expanded);
}

void ColorWheelsEditor::setIsAnalyzing(bool analyzing)
{
    // Only the button's text and enabled state depend on this flag, and refresh() is what applies
    // it, so the flag should not be set without it.
    m_isAnalyzing = analyzing;
    refresh();
}

void ColorWheelsEditor::refresh()
{
    // Stops recursion: if a control wrote its value while being refreshed, m_edited would call
    // refresh() again. The nested call returns at once and the outer pass finishes the remaining
    // controls.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const VideoColorWheels grade = m_value.value();
    for (EffectSlider* slider : m_sliders)
        slider->refresh();
    for (WheelControl* control : m_wheelControls)
        control->refresh();
    m_saturationBoard->refresh();
    m_exposureBoard->refresh();
    if (m_autoBalance) {
        m_autoBalance->setText(m_isAnalyzing ? QStringLiteral("Analyzing frame…")
                                             : QStringLiteral("Auto white balance"));
        m_autoBalance->setEnabled(!m_isAnalyzing);
        // The reset button is created together with the other one, so the test above covers both.
        // It shows only while an automatic correction is in effect.
        m_balanceReset->setVisible(grade.whiteBalance.isActive());
    }
    m_refreshing = false;
}

EffectSlider* ColorWheelsEditor::slider(const QString& label) const
{
    // Compares with the tooltip of the slider's label and not its visible text, so the full title
    // passed at creation has to be there. The first match is returned, or null if there is none.
    for (EffectSlider* slider : m_sliders)
        if (slider->label()->toolTip() == label)
            return slider;
    return nullptr;
}

QPushButton* ColorWheelsEditor::sectionButton(ColorControlSection section) const
{
    return qobject_cast<QPushButton*>(m_sections->button(int(section)));
}

WheelControl* ColorWheelsEditor::wheelControl(VideoTonalRange range) const
{
    // Gives null for a range that has no wheel.
    return m_wheelControls.value(range);
}

TonalAdjustmentBoard* ColorWheelsEditor::board(ColorControlSection section) const
{
    if (section == ColorControlSection::exposure)
        return m_exposureBoard;
    if (section == ColorControlSection::saturation)
        return m_saturationBoard;
    // The colour section has wheels and no board, so it ends up here and callers must expect null.
    return nullptr;
}

// Hands the editor out as a plain QWidget, so a caller needs only this function and not the class.
// The parent owns the result.
QWidget* makeColorWheelsEditor(EditorBinding<VideoColorWheels> value, std::function<void()> autoWhiteBalance,
                               bool isAnalyzing, QWidget* parent)
{
    return new ColorWheelsEditor(std::move(value), std::move(autoWhiteBalance), isAnalyzing, parent);
}
