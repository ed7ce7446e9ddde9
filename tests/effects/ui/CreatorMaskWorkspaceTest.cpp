/*
 * Tests the mask panel and the outline overlay together, as two views of one mask and one drawing
 * flag. Input goes to either widget, which calls a setter on the fixture; the setter stores the
 * value and spread() hands it to both, so a test can act on one widget and check the other. Logs
 * of mask writes and editing changes show how many edits were stored and how they were bracketed.
 * An empty optional means that there is no mask. Each test starts with make(), which builds the
 * widgets.
 */
#include "effects/ui/CreatorMaskWorkspace.h"

#include "effects/ui/CreatorMaskOverlay.h"
#include "ui/DoubleSlider.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Mode = CreatorMaskConfiguration::Mode;
using Mask = std::optional<CreatorMaskConfiguration>;

// The source picture inside the 360 × 200 preview.
const Geometry::Rect picture{{60, 10}, {240, 180}};

// Only a painted backdrop for the overlay and the saved screens; it counts and checks nothing.
class Preview : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(24, 24, 28));
        QLinearGradient gradient(picture.origin.x, picture.origin.y, picture.maxX(), picture.maxY());
        gradient.setColorAt(0, QColor(92, 112, 140));
        gradient.setColorAt(1, QColor(150, 120, 90));
        painter.fillRect(QRectF(picture.origin.x, picture.origin.y, picture.size.width, picture.size.height), gradient);
    }
};

// The result is in overlay pixels, because the overlay covers the preview from its corner: (0.1,
// 0.1) becomes (84, 28).
QPoint at(CreatorMaskPoint source)
{
    return QPoint(int(std::lround(picture.origin.x + picture.size.width * source.x)),
                  int(std::lround(picture.origin.y + picture.size.height * source.y)));
}

// Starts from the rectangle and sets inversion and a 3% feather, which lets the tests see whether
// an action keeps those two or drops them.
CreatorMaskConfiguration softInvertedRectangle()
{
    CreatorMaskConfiguration mask(Mode::polygon);
    mask.inverted = true;
    mask.feather = 0.03;
    return mask;
}

// Asks the style where the handle is drawn, since that depends on the platform's style and the
// current value. A press on its centre grabs the handle, while one on the groove could page or
// jump instead.
QPoint handleCentre(const QSlider& slider)
{
    // Filled by hand because QSlider::initStyleOption() is protected. Without the range and
    // position the style would place the handle for the option's default values.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

// The preview with the outline editor over it and the panel below, both on one mask and one drawing
// flag as the editor holds them: every write reaches both again.
class CreatorMaskWorkspaceTest : public testing::Test {
protected:
    // Builds the widgets around the given mask, or around none for nullopt. It is meant to run
    // once per test, as the window gets its layout here.
    void make(Mask initial)
    {
        mask = initial;
        window.setFixedWidth(620);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        preview = new Preview(&window);
        preview->setFixedSize(360, 200);
        stack->addWidget(preview, 0, Qt::AlignHCenter);
        // As a child of the preview, the overlay keeps the same coordinates wherever the layout
        // puts the preview.
        overlay = new CreatorMaskOverlay(preview);
        overlay->setGeometry(QRect(0, 0, 360, 200));
        overlay->setGeometry(CreatorMaskGeometry(picture));
        // The value is stored before spread() runs, because spread() and the getter both read it
        // from the fixture.
        const auto configuration = CreatorMaskWorkspaceState::ConfigurationBinding{
            [this] { return mask; },
            [this](const Mask& next) {
                writes << next;
                mask = next;
                spread();
            }};
        const auto drawingFlag = EditorBinding<bool>{[this] { return drawing; },
                                                     [this](const bool& next) {
                                                         drawing = next;
                                                         spread();
                                                     }};
        const auto editingChanged = [this](bool value) { editing << value; };
        // The overlay's signals call the same setters that the panel is given, so an edit takes
        // one path whichever side it comes from.
        QObject::connect(overlay, &CreatorMaskOverlay::changed, configuration.set);
        QObject::connect(overlay, &CreatorMaskOverlay::drawingChanged, drawingFlag.set);
        QObject::connect(overlay, &CreatorMaskOverlay::editingChanged, editingChanged);
        panel = new CreatorMaskWorkspace(configuration, drawingFlag, QStringLiteral("Rooftop chorus take 2.mov"),
                                         editingChanged, &window);
        stack->addWidget(panel);
        // No setter has run yet, so this gives the overlay its first mask and drawing state.
        spread();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Both setters call this, so the widgets must not answer an unchanged value with another
    // write, or the calls would never end.
    void spread()
    {
        overlay->setConfiguration(mask);
        overlay->setDrawing(drawing);
        // The overlay is connected before the panel exists, so the pointer can still be null when
        // a setter runs.
        if (panel)
            panel->refresh();
    }

    QWidget window;
    Preview* preview = nullptr;
    CreatorMaskOverlay* overlay = nullptr;
    CreatorMaskWorkspace* panel = nullptr;
    Mask mask;
    bool drawing = false;
    // Gets one entry per setter call, even when the mask equals the last one, and nullopt for a
    // removal.
    QList<Mask> writes;
    QList<bool> editing;
};

TEST_F(CreatorMaskWorkspaceTest, WithNoMaskOnlyTheModeChoicesShow)
{
    make(std::nullopt);
    EXPECT_EQ(panel->nameLabel()->toolTip(), "Rooftop chorus take 2.mov");
    // isVisible() is also false for children of a hidden window, so these checks mean something
    // only because make() has shown it.
    EXPECT_FALSE(panel->enabledToggle()->isVisible());
    EXPECT_FALSE(panel->optionsRow()->isVisible());
    EXPECT_FALSE(panel->resetButton()->isVisible());
    EXPECT_FALSE(panel->removeButton()->isVisible());
    EXPECT_TRUE(panel->personButton()->isVisible());
    EXPECT_EQ(panel->drawButton()->text(), "Draw mask");
    EXPECT_EQ(panel->helpLabel()->text(), CreatorMaskWorkspaceState::helpText(CreatorMaskWorkspaceState::Help::none));
    EXPECT_EQ(panel->personButton()->toolTip(),
              "Keep people using local person segmentation. This does not track arbitrary objects.");
    saveScreen(window, "no-mask");

    // "Automatic person" stores the person defaults between the editing callback's true and false.
    QTest::mouseClick(panel->personButton(), Qt::LeftButton);
    // A single write must carry the complete person mask.
    EXPECT_EQ(writes, QList<Mask>{CreatorMaskConfiguration(Mode::person)});
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    EXPECT_TRUE(panel->personButton()->property("accent").toBool());
    EXPECT_TRUE(panel->optionsRow()->isVisible());
    EXPECT_TRUE(panel->enabledToggle()->isVisible());
    // The label shows the feather as a whole percentage, so the person default is about 0.01.
    EXPECT_EQ(panel->featherLabel()->text(), "1%");
    EXPECT_EQ(panel->helpLabel()->text(), CreatorMaskWorkspaceState::helpText(CreatorMaskWorkspaceState::Help::person));
    saveScreen(window, "person");
}

TEST_F(CreatorMaskWorkspaceTest, DrawingStartedInThePanelEndsWithEscapeOnTheOverlayLeavingTheOldMask)
{
    make(softInvertedRectangle());
    QTest::mouseClick(panel->drawButton(), Qt::LeftButton);
    // The panel's click sets the shared flag, and spread() passes it on to the overlay.
    EXPECT_TRUE(drawing);
    EXPECT_TRUE(overlay->isDrawing());
    EXPECT_EQ(panel->drawButton()->text(), "Cancel drawing");
    EXPECT_TRUE(panel->drawButton()->property("accent").toBool());
    EXPECT_EQ(panel->helpLabel()->text(), CreatorMaskWorkspaceState::helpText(CreatorMaskWorkspaceState::Help::drawing));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at({0.1, 0.1}));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at({0.9, 0.2}));
    QTest::mouseMove(overlay, at({0.6, 0.8}));
    saveScreen(window, "drawing");

    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_FALSE(drawing);
    EXPECT_EQ(panel->drawButton()->text(), "Draw mask");
    EXPECT_FALSE(panel->drawButton()->property("accent").toBool());
    // Cancelling must not write at all, not even the mask that is already stored.
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(mask, softInvertedRectangle());

    // "Cancel drawing" in the panel drops the overlay's draft as well.
    QTest::mouseClick(panel->drawButton(), Qt::LeftButton);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at({0.3, 0.3}));
    // A size of 1 also shows that the two points dropped by Escape have not come back.
    EXPECT_EQ(overlay->editing().draft().size(), 1);
    QTest::mouseClick(panel->drawButton(), Qt::LeftButton);
    EXPECT_FALSE(overlay->isDrawing());
    EXPECT_TRUE(overlay->editing().draft().isEmpty());
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(CreatorMaskWorkspaceTest, ACompletedOutlineReplacesTheMaskKeepingInversionAndFeather)
{
    make(softInvertedRectangle());
    QTest::mouseClick(panel->drawButton(), Qt::LeftButton);
    for (const CreatorMaskPoint& point : {CreatorMaskPoint{0.1, 0.1}, {0.9, 0.2}, {0.5, 0.9}})
        QTest::mouseClick(overlay, Qt::LeftButton, {}, at(point));
    // Return closes the outline without a click on the first point.
    QTest::keyClick(overlay, Qt::Key_Return);

    // The three clicks stay in the overlay's draft, and only the finished outline is written.
    ASSERT_EQ(writes.size(), 1);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->mode, Mode::polygon);
    EXPECT_EQ(mask->points.size(), 3);
    // The drawing supplies new points; inversion and feather are carried over from the mask it
    // replaces.
    EXPECT_TRUE(mask->inverted);
    EXPECT_DOUBLE_EQ(mask->feather, 0.03);
    EXPECT_FALSE(drawing);
    EXPECT_EQ(panel->drawButton()->text(), "Draw mask");
    EXPECT_TRUE(panel->invertToggle()->isChecked());
    EXPECT_EQ(panel->featherLabel()->text(), "3%");
    EXPECT_EQ(panel->helpLabel()->text(), CreatorMaskWorkspaceState::helpText(CreatorMaskWorkspaceState::Help::polygon));
    saveScreen(window, "polygon");
}

TEST_F(CreatorMaskWorkspaceTest, TogglesAndTheFeatherSliderWriteTheMask)
{
    make(softInvertedRectangle());
    QTest::mouseClick(panel->invertToggle(), Qt::LeftButton);
    QTest::mouseClick(panel->enabledToggle(), Qt::LeftButton);
    ASSERT_EQ(writes.size(), 2);
    CreatorMaskConfiguration expected = softInvertedRectangle();
    expected.inverted = false;
    expected.enabled = false;
    // The second toggle has to build on the first one's result: both changes are present, and
    // points and feather are as before.
    EXPECT_EQ(mask, expected);
    EXPECT_FALSE(panel->enabledToggle()->isChecked());
    // A toggle is a single step, so it is not bracketed by editing changes as a drag is.
    EXPECT_TRUE(editing.isEmpty());

    // A drag to the right end: pressed and released around its writes.
    DoubleSlider& slider = *panel->featherSlider();
    EXPECT_GE(slider.width(), 100);
    EXPECT_LE(slider.width(), 240);
    const QPoint from = handleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, {}, from);
    // The press alone opens the edit, before the handle has moved.
    EXPECT_EQ(editing, QList<bool>{true});
    QTest::mouseMove(&slider, from + QPoint(40, 0));
    // The pointer goes 20 pixels past the right end, so the value has to stop at the slider's
    // maximum, wherever the style ends the handle's travel.
    QTest::mouseMove(&slider, QPoint(slider.width() + 20, from.y()));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() + 20, from.y()));
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    // Two writes came from the toggles, so the drag must add at least two. The exact number is
    // left open.
    EXPECT_GE(writes.size(), 4);
    EXPECT_DOUBLE_EQ(mask->feather, 0.08);
    EXPECT_EQ(mask->points, CreatorMaskConfiguration::rectangle());
    EXPECT_EQ(panel->featherLabel()->text(), "8%");
}

TEST_F(CreatorMaskWorkspaceTest, ResetKeepsTheModeAndRemoveStoresNone)
{
    // A person mask that still carries drawn points, inversion and feather gives the reset several
    // fields to clear.
    CreatorMaskConfiguration person = softInvertedRectangle();
    person.mode = Mode::person;
    person.points = {{0.1, 0.1}, {0.9, 0.2}, {0.5, 0.9}};
    make(person);
    // Assigned without the setter, so spread() must be called by hand to put both widgets in the
    // drawing state.
    drawing = true;
    spread();
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    // Equality with a new person mask shows that the points are discarded too and only the mode is
    // kept.
    EXPECT_EQ(mask, CreatorMaskConfiguration(Mode::person));
    // Reset also ends a drawing in progress, through the shared flag.
    EXPECT_FALSE(drawing);
    EXPECT_EQ(editing, (QList<bool>{true, false}));

    EXPECT_TRUE(panel->removeButton()->property("destructive").toBool());
    QTest::mouseClick(panel->removeButton(), Qt::LeftButton);
    // One write came from the reset and one from the removal, which stores nullopt and not a mask
    // that is switched off.
    EXPECT_EQ(writes.size(), 2);
    EXPECT_FALSE(mask);
    // The reset and the removal each add their own pair of true and false.
    EXPECT_EQ(editing, (QList<bool>{true, false, true, false}));
    EXPECT_FALSE(panel->optionsRow()->isVisible());
    EXPECT_FALSE(panel->enabledToggle()->isVisible());
    EXPECT_FALSE(panel->removeButton()->isVisible());
}

} // namespace
