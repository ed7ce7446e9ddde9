/*
 * Shows a real GraphicLayerInspector in a window and drives it with simulated clicks and keys,
 * then checks both what the widgets display and what ends up in the design. An edit travels from
 * the widget through the GraphicEditorSession into the binding, and the inspector refreshes from
 * there, so many checks come in pairs: stored value, then shown text. Each test starts with build
 * or buildThreeLayers, because the session and inspector pointers are null until then. Layers are
 * stored back to front but listed front to back, so row 0 is the last stored layer.
 */
#include "graphics/ui/GraphicLayerInspector.h"

#include "graphics/GraphicAsset.h"
#include "designer/GraphicEditorSession.h"
#include "graphics/GraphicError.h"
#include "graphics/ui/GraphicColorWell.h"
#include "graphics/ui/GraphicLayerDelegate.h"
#include "graphics/ui/GraphicLayerListModel.h"

#include "assets/ui/CreatorFontChooser.h"
#include "ui/NumberField.h"

#include "support/ScreenGrab.h"

#include <QAbstractItemModel>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// The font name is the one name that the fontAvailable service in build accepts, so a layer made
// here raises no font notice unless a test changes the name. The text is set for images and shapes
// too, where it does no harm.
GraphicLayer layer(GraphicLayerKind kind, const QString& text = QStringLiteral("Hello"))
{
    GraphicLayer made;
    made.kind = kind;
    made.text = text;
    made.fontName = QStringLiteral("DejaVuSans");
    return made;
}

// Keeps the items in picker order, so comparing the result checks the order of the choices as well
// as their wording.
QStringList comboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

class GraphicLayerInspectorTest : public ::testing::Test {
protected:
    // The order matters: the design is in the binding before the session is made from it, and the
    // selection is set before the inspector exists, so the inspector's first state already
    // reflects both. With no second argument nothing is selected. The ASSERT at the end needs a
    // void function, and a failure there leaves build alone, not the test that called it.
    void build(GraphicDesign design, std::optional<QUuid> selected = std::nullopt)
    {
        binding.write(design);
        GraphicEditorSession::Services services;
        services.resources = [this] { return folder.filePath(QStringLiteral("share")); };
        services.registerBundledFonts = [] {};
        services.registerFont = [](const QUrl&) {};
        services.fontAvailable = [](const QString& name) { return name == QStringLiteral("DejaVuSans"); };
        // A body that only throws would be deduced to return void, so the return type is spelled
        // out. The throw makes an export that starts by accident show up as an error.
        services.exportImage = [](const GraphicDesign&, const QString&, bool) -> QString {
            throw GraphicError(QStringLiteral("No export here."));
        };
        session = std::make_shared<GraphicEditorSession>(binding, folder.path(), [](const QUrl&) {}, services);
        session->select(selected);
        inspector = std::make_unique<GraphicLayerInspector>(*session);
        // The width is part of what is tested: OneSelectedLayerCannotMoveEitherWay measures the
        // child widgets against the same 250.
        inspector->setFixedWidth(250);
        inspector->resize(250, 900);
        inspector->show();
        // Row rectangles and simulated clicks depend on a window that has been laid out and shown,
        // so nothing continues before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    }

    // Text layers A, B and C from back to front, nothing selected.
    std::tuple<GraphicLayer, GraphicLayer, GraphicLayer> buildThreeLayers()
    {
        // The copies returned share their ids with the stored layers, which lets a test compare
        // them with the selection. Later edits reach the binding only, so visibility and order
        // have to be read from there.
        const GraphicLayer a = layer(GraphicLayerKind::text, QStringLiteral("A"));
        const GraphicLayer b = layer(GraphicLayerKind::text, QStringLiteral("B"));
        const GraphicLayer c = layer(GraphicLayerKind::text, QStringLiteral("C"));
        GraphicDesign design = GraphicDesign::blank();
        design.layers = {a, b, c};
        build(design);
        return {a, b, c};
    }

    // Reads the binding afresh on each call and returns a copy, so a result kept from before an
    // edit goes stale. The index counts from the back: 0 is the only layer or the back one, while
    // in the list the back layer is the last row.
    GraphicLayer stored(qsizetype index = 0) const { return binding.value().layers.at(index); }

    // Types into a field and commits with Return.
    static void type(NumberField* field, const QString& text)
    {
        // Selecting everything first makes the typed text replace the old value instead of adding
        // to it. Return then commits, which is when an out-of-range number is corrected, in the
        // design and in the field.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QListView* list() const { return inspector->layerList(); }
    QStringList listed() const
    {
        QStringList titles;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            titles.append(list()->model()->index(row, 0).data().toString());
        return titles;
    }
    // Takes the eye's place from the delegate's own geometry, in viewport coordinates, so clicks
    // keep hitting it if the row layout changes.
    QPoint eyeOf(int row) const
    {
        return GraphicLayerDelegate::eyeRect(list()->visualRect(list()->model()->index(row, 0))).center();
    }
    // A point 20 pixels in from the row's left edge, at mid height, where a click selects the row
    // instead of toggling the eye.
    QPoint titleOf(int row) const
    {
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        return {rect.left() + 20, rect.center().y()};
    }

    // Members are destroyed in reverse order, so the inspector goes before the session it refers
    // to, and the session before the binding and the folder that its services use. Keep this order
    // when adding members.
    QTemporaryDir folder;
    GraphicDesignBinding binding;
    std::shared_ptr<GraphicEditorSession> session;
    std::unique_ptr<GraphicLayerInspector> inspector;
};

TEST_F(GraphicLayerInspectorTest, WithNothingSelectedTheColumnShowsTheBackgroundAndTheList)
{
    build(GraphicDesign::blank());
    // Gathers the column's direct children in layout order. Spacers and nested layouts have no
    // widget and drop out, as do widgets that were explicitly hidden. The size is asserted before
    // the indexed checks, which would otherwise read past the end.
    QList<QWidget*> shown;
    QLayout* column = inspector->layout();
    for (int index = 0; index < column->count(); ++index)
        if (QWidget* widget = column->itemAt(index)->widget(); widget && !widget->isHidden())
            shown.append(widget);
    ASSERT_EQ(shown.size(), 4) << "no layer rows in an empty design";
    EXPECT_EQ(shown.at(0), inspector->backgroundWell());
    EXPECT_EQ(inspector->backgroundWell()->text(), QStringLiteral("Background"));
    EXPECT_EQ(shown.at(1), inspector->emptySelectionText());
    EXPECT_EQ(inspector->emptySelectionText()->text(), QStringLiteral("Choose a layer on the canvas or below."));
    EXPECT_TRUE(qobject_cast<QFrame*>(shown.at(2)));
    EXPECT_EQ(shown.at(3), inspector->layersHeading());
    EXPECT_EQ(inspector->layersHeading()->text(), QStringLiteral("Layers \u00B7 front to back"));
    EXPECT_TRUE(inspector->layerSection()->isHidden());
    saveScreen(*inspector, QStringLiteral("empty"));

    // The background well stores the colour picked, opaque.
    inspector->backgroundWell()->click();
    QColorDialog* dialog = inspector->backgroundWell()->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // Changing the current colour is enough: the design is expected to follow at once, while the
    // dialog is still open and not accepted.
    dialog->setCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(binding.value().background, GraphicColor::fromQColor(QColor(255, 0, 0)));
    dialog->close();
}

TEST_F(GraphicLayerInspectorTest, ATextLayerEditsItsWordsFontSizeAlignmentAndPlacement)
{
    GraphicLayer text = layer(GraphicLayerKind::text);
    GraphicDesign design = GraphicDesign::blank();
    design.layers = {text};
    // A format other than the blank design's square one lets the test tell a placement stored for
    // one format from the shared layout.
    design.format = GraphicFormat::vertical;
    build(design, text.id);
    EXPECT_EQ(inspector->heading()->text(), QStringLiteral("Text"));
    EXPECT_FALSE(inspector->textControls()->isHidden());
    EXPECT_TRUE(inspector->imageControls()->isHidden());
    EXPECT_FALSE(inspector->colorWell()->isHidden());
    EXPECT_TRUE(inspector->fontNotice()->isHidden());
    EXPECT_EQ(inspector->textEditor()->accessibleName(), QStringLiteral("Layer text"));
    EXPECT_EQ(inspector->textEditor()->height(), 85);
    EXPECT_EQ(comboTexts(inspector->alignPicker()), QStringList({"Left", "Center", "Right"}));
    EXPECT_EQ(inspector->positionHeading()->text(), QStringLiteral("Position for 9:16"));
    QStringList placeholders;
    for (NumberField* field : inspector->placementFields())
        placeholders.append(field->placeholderText());
    EXPECT_EQ(placeholders, QStringList({"X %", "Y %", "Width %", "Height %", "Rotate \u00B0"}));
    EXPECT_EQ(inspector->placementFields().at(0)->text(), QStringLiteral("50"));

    inspector->textEditor()->setFocus();
    inspector->textEditor()->selectAll();
    QTest::keyClicks(inspector->textEditor(), QStringLiteral("New words"));
    EXPECT_EQ(stored().text, QStringLiteral("New words"));

    // Fields show percent and the design stores fractions. Typing 250 is cut to the upper limit of
    // 150, stored as 1.5 and written back to the field as 150. Only the vertical placement
    // changes; the shared layout keeps its x.
    type(inspector->placementFields().at(0), QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(stored().placement(GraphicFormat::vertical).x, 1.5);
    EXPECT_DOUBLE_EQ(stored().layout.x, text.layout.x) << "other sizes keep the shared placement";
    EXPECT_EQ(inspector->placementFields().at(0)->text(), QStringLiteral("150"));
    // A size below the minimum is raised instead of refused: 4 becomes 8, in the design and in the
    // field.
    type(inspector->sizeField(), QStringLiteral("4"));
    EXPECT_EQ(stored().fontSize, 8);
    EXPECT_EQ(inspector->sizeField()->text(), QStringLiteral("8"));

    // The click opens the popup, which then takes the keys, so they are sent to the picker's view
    // and not to the picker itself.
    QTest::mouseClick(inspector->alignPicker(), Qt::LeftButton);
    QTest::keyClick(inspector->alignPicker()->view(), Qt::Key_Up);
    QTest::keyClick(inspector->alignPicker()->view(), Qt::Key_Return);
    EXPECT_EQ(stored().alignment, GraphicAlignment::left);

    // The slider counts whole steps and the design stores a fraction, so a quarter of the steps
    // gives 0.25. The exact comparison needs a step count divisible by four, since the integer
    // division would otherwise round down.
    inspector->opacitySlider()->setValue(GraphicLayerInspector::opacitySteps / 4);
    EXPECT_DOUBLE_EQ(stored().opacity, 0.25);

    inspector->colorWell()->click();
    ASSERT_TRUE(inspector->colorWell()->dialog());
    // Unlike the background, a layer's colour may be translucent, so the dialog offers alpha and
    // the 128 has to survive into the design.
    EXPECT_TRUE(inspector->colorWell()->dialog()->testOption(QColorDialog::ShowAlphaChannel));
    inspector->colorWell()->dialog()->setCurrentColor(QColor(0, 0, 255, 128));
    EXPECT_EQ(stored().color, GraphicColor::fromQColor(QColor(0, 0, 255, 128)));
    inspector->colorWell()->dialog()->close();

    // Applying to every size moves the current format's placement into the shared layout and drops
    // the per-format entries: the x of 1.5 typed earlier for vertical is now the shared one.
    QTest::mouseClick(inspector->everySizeButton(), Qt::LeftButton);
    EXPECT_TRUE(stored().layouts.isEmpty());
    EXPECT_DOUBLE_EQ(stored().layout.x, 1.5);
    saveScreen(*inspector, QStringLiteral("text"));
}

TEST_F(GraphicLayerInspectorTest, NoticesAndControlsFollowTheLayerKind)
{
    GraphicLayer missingFont = layer(GraphicLayerKind::text);
    // Any name other than DejaVuSans counts as unavailable to the fontAvailable service set up in
    // build.
    missingFont.fontName = QStringLiteral("NoSuchFont-Bold");
    GraphicLayer picture = layer(GraphicLayerKind::image);
    GraphicLayer shape = layer(GraphicLayerKind::ellipse);
    GraphicDesign design = GraphicDesign::blank();
    design.layers = {missingFont, picture, shape};
    build(design, missingFont.id);
    EXPECT_FALSE(inspector->fontNotice()->isHidden());
    EXPECT_EQ(inspector->fontNotice()->text(),
              QStringLiteral("Font unavailable; using the system fallback. Import the font to restore it."));
    saveScreen(*inspector, QStringLiteral("font-missing"));

    // From here the selection changes under an inspector that is already showing, so these checks
    // also cover its refresh and not just its first build. The picture was given no file, hence
    // the missing source notice.
    session->select(picture.id);
    EXPECT_EQ(inspector->heading()->text(), QStringLiteral("Image"));
    EXPECT_TRUE(inspector->textControls()->isHidden());
    EXPECT_FALSE(inspector->imageControls()->isHidden());
    EXPECT_TRUE(inspector->colorWell()->isHidden());
    EXPECT_EQ(inspector->assetName()->text(), QStringLiteral("No file selected"));
    EXPECT_FALSE(inspector->sourceNotice()->isHidden());
    EXPECT_EQ(inspector->sourceNotice()->text(), QStringLiteral("Source missing. Relink before export."));
    EXPECT_EQ(inspector->replaceButton()->text(), QStringLiteral("Replace / relink image\u2026"));
    EXPECT_EQ(comboTexts(inspector->fitPicker()), QStringList({"Fit \u2014 full image", "Fill \u2014 crop edges"}));
    QTest::mouseClick(inspector->fitPicker(), Qt::LeftButton);
    // One step down from the first entry, fit, reaches fill. The result is read with stored(1)
    // because the picture is the second layer from the back.
    QTest::keyClick(inspector->fitPicker()->view(), Qt::Key_Down);
    QTest::keyClick(inspector->fitPicker()->view(), Qt::Key_Return);
    EXPECT_EQ(stored(1).imageFit, GraphicImageFit::fill);
    saveScreen(*inspector, QStringLiteral("image"));

    // A shape has neither text nor image controls but keeps the colour well. The heading names 1:1
    // because this design keeps the format of the blank one.
    session->select(shape.id);
    EXPECT_EQ(inspector->heading()->text(), QStringLiteral("Shape"));
    EXPECT_TRUE(inspector->textControls()->isHidden());
    EXPECT_TRUE(inspector->imageControls()->isHidden());
    EXPECT_FALSE(inspector->colorWell()->isHidden());
    EXPECT_EQ(inspector->positionHeading()->text(), QStringLiteral("Position for 1:1"));
}

TEST_F(GraphicLayerInspectorTest, TheListShowsFrontToBackAndItsRowsSelectToggleMoveAndRemove)
{
    const auto [a, b, c] = buildThreeLayers();
    EXPECT_EQ(listed(), QStringList({"C", "B", "A"}));

    // B is in the middle, so it is row 1 in the list as well as index 1 in the design, and it can
    // move both ways.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, titleOf(1));
    EXPECT_EQ(session->selected(), b.id);
    EXPECT_TRUE(list()->model()->index(1, 0).data(GraphicLayerListModel::selectedRole).toBool());
    EXPECT_TRUE(inspector->backButton()->isEnabled());
    EXPECT_TRUE(inspector->frontButton()->isEnabled());

    QTest::mouseClick(inspector->frontButton(), Qt::LeftButton);
    // This local list hides the fixture's stored() for the rest of the test, which is why the
    // later checks go through binding.value().
    QStringList stored;
    for (const GraphicLayer& each : binding.value().layers)
        stored.append(each.text);
    // Moving to the front puts B at the end of the stored order and so at row 0 of the list. The
    // selection follows the layer's id, not its row, and the front button goes off because nothing
    // lies ahead of B any more.
    EXPECT_EQ(stored, QStringList({"A", "C", "B"}));
    EXPECT_EQ(listed(), QStringList({"B", "C", "A"}));
    EXPECT_EQ(session->selected(), b.id);
    EXPECT_TRUE(list()->model()->index(0, 0).data(GraphicLayerListModel::selectedRole).toBool());
    EXPECT_FALSE(inspector->frontButton()->isEnabled());
    EXPECT_TRUE(inspector->backButton()->isEnabled());

    // Sending the help event directly avoids waiting for the hover delay. Its position decides
    // which tip appears, so it has to lie on the eye.
    QHelpEvent help(QEvent::ToolTip, eyeOf(2), list()->viewport()->mapToGlobal(eyeOf(2)));
    QCoreApplication::sendEvent(list()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Show or hide layer"));
    QToolTip::hideText();

    // The eye of A (the back row) hides it without selecting it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, eyeOf(2));
    EXPECT_FALSE(binding.value().layers.first().visible);
    EXPECT_EQ(session->selected(), b.id);
    EXPECT_FALSE(list()->model()->index(2, 0).data(GraphicLayerListModel::visibleRole).toBool());
    saveScreen(*inspector, QStringLiteral("list"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, eyeOf(2));
    EXPECT_TRUE(binding.value().layers.first().visible);

    // Hidden layers can still be chosen; the back one cannot move back.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, titleOf(2));
    EXPECT_EQ(session->selected(), a.id);
    EXPECT_FALSE(inspector->backButton()->isEnabled());

    EXPECT_EQ(inspector->removeButton()->toolTip(), QStringLiteral("Remove layer from this design"));
    // Removing the selected layer clears the selection instead of passing it to a neighbour, so
    // the column returns to its state for an empty selection.
    QTest::mouseClick(inspector->removeButton(), Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList({"B", "C"}));
    EXPECT_EQ(session->selected(), std::nullopt);
    EXPECT_TRUE(inspector->layerSection()->isHidden());
    EXPECT_FALSE(inspector->emptySelectionText()->isHidden());
}

TEST_F(GraphicLayerInspectorTest, TheKeyboardWalksTheRowsSpacePressesTheEyeAndReturnTheTitle)
{
    const auto [a, b, c] = buildThreeLayers();
    // Four pixels are added on each side so that a ring drawn just outside the eye is inside the
    // grabbed area.
    const QRect eyeArea = GraphicLayerDelegate::eyeRect(list()->visualRect(list()->model()->index(0, 0))).adjusted(-4, -4, 4, 4);
    inspector->activateWindow();
    // Keyboard focus goes to a widget only in the active window, so the focus checks below have to
    // wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    list()->clearFocus();
    // This picture has to be taken without focus, since the ring is detected only as a difference
    // from it.
    const QImage before = list()->viewport()->grab(eyeArea).toImage();

    list()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list()->currentIndex().row(), 0) << "the keyboard starts on the front row";
    EXPECT_NE(list()->viewport()->grab(eyeArea).toImage(), before) << "the focused row's eye shows the ring";

    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    // Space acts on the eye of the current row and leaves the selection alone, while Return below
    // selects the row. B is at index 1 in both orders.
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_FALSE(stored(1).visible) << "Space hides B";
    EXPECT_EQ(session->selected(), std::nullopt) << "the eye does not select";
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(session->selected(), b.id);
    EXPECT_EQ(list()->currentIndex().row(), 1) << "the keyboard stays on the row after the refresh";
    saveScreen(*inspector, QStringLiteral("keyboard"));
    QTest::keyClick(list(), Qt::Key_End);
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_FALSE(stored(0).visible) << "End reaches A, the back row";
    QTest::keyClick(list(), Qt::Key_Home);
    // Enter on the keypad has a key code of its own and has to select just as Return does.
    QTest::keyClick(list(), Qt::Key_Enter);
    EXPECT_EQ(session->selected(), c.id);
}

TEST_F(GraphicLayerInspectorTest, OneSelectedLayerCannotMoveEitherWay)
{
    // A lone layer is the front and the back one at once, so both limits apply to it.
    const GraphicLayer only = layer(GraphicLayerKind::rectangle);
    GraphicDesign design = GraphicDesign::blank();
    design.layers = {only};
    build(design, only.id);
    EXPECT_FALSE(inspector->backButton()->isEnabled());
    EXPECT_FALSE(inspector->frontButton()->isEnabled());
    // Nothing in the column is cut off at its fixed width.
    for (QWidget* child : inspector->findChildren<QWidget*>()) {
        if (!child->isVisible())
            continue;
        // Labels that wrap are left out because they can be narrower than their hint by taking
        // more lines. Buttons and single-line labels would lose text.
        const auto* label = qobject_cast<QLabel*>(child);
        if (qobject_cast<QPushButton*>(child) || (label && !label->wordWrap())) {
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->metaObject()->className();
        }
        // The right edge is converted to the inspector's coordinates first, because nested widgets
        // have positions relative to their own parent. A child starting at 10 may be at most 240
        // wide.
        EXPECT_LE(child->mapTo(inspector.get(), QPoint(child->width(), 0)).x(), 250) << child->metaObject()->className();
    }
    saveScreen(*inspector, QStringLiteral("shape"));
}

} // namespace
