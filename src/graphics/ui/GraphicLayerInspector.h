/*
 * Declares the inspector widget, with read access to its parts and the few records it needs to
 * refresh them. The constructor builds the parts once, and afterwards they are shown, hidden and
 * refilled but not replaced, so a pointer from an accessor stays good as long as the inspector
 * lives. Number fields are the one group updated through a list, which pairs each with its
 * binding.
 */
#pragma once

#include "base/EditorBinding.h"

#include <QList>
#include <QString>
#include <QWidget>

// Pointers and references are all this header needs of these types. EditorBinding is included in
// full because NumberRow holds one by value.
class CreatorFontChooser;
class GraphicColorWell;
class GraphicEditorSession;
class GraphicLayerListModel;
struct GraphicLayer;
class NumberField;
class QComboBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

// The designer's right-hand column: the background colour, every property of the selected layer
// on the size being edited, the ordering row and the layer list. It keeps nothing of its own:
// every value is read from the session and every edit goes back to it.
class GraphicLayerInspector final : public QWidget {
    Q_OBJECT
public:
    // The session is kept by reference and used by later edits, so it has to outlive this widget.
    explicit GraphicLayerInspector(GraphicEditorSession& session, QWidget* parent = nullptr);

    // Parts, for tests.
    GraphicColorWell* backgroundWell() const { return m_background; }
    QLabel* emptySelectionText() const { return m_empty; }
    // Hidden while no layer is selected; the hint from emptySelectionText() is shown in its place.
    QWidget* layerSection() const { return m_section; }
    QLabel* heading() const { return m_heading; }
    QWidget* textControls() const { return m_textControls; }
    QPlainTextEdit* textEditor() const { return m_text; }
    CreatorFontChooser* fontChooser() const { return m_font; }
    NumberField* sizeField() const { return m_size; }
    QComboBox* alignPicker() const { return m_align; }
    QLabel* fontNotice() const { return m_fontNotice; }
    QWidget* imageControls() const { return m_imageControls; }
    QLabel* assetName() const { return m_assetName; }
    QLabel* sourceNotice() const { return m_sourceNotice; }
    QPushButton* replaceButton() const { return m_replace; }
    QComboBox* fitPicker() const { return m_fit; }
    GraphicColorWell* colorWell() const { return m_color; }
    QLabel* positionHeading() const { return m_position; }
    // "X %", "Y %", "Width %", "Height %", "Rotate °", in that order.
    QList<NumberField*> placementFields() const;
    // Runs from 0 to opacitySteps; divide by that to get the layer's opacity.
    QSlider* opacitySlider() const { return m_opacity; }
    QPushButton* everySizeButton() const { return m_everySize; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* frontButton() const { return m_front; }
    QToolButton* removeButton() const { return m_remove; }
    QLabel* layersHeading() const { return m_layersHeading; }
    QListView* layerList() const { return m_list; }

    // One step is 0.001 of opacity. Writing and showing both use this number, so changing it keeps
    // them consistent.
    static constexpr int opacitySteps = 1000;

private:
    // Ties a field to the value it shows, so that refreshLayer can update it without knowing which
    // property it is.
    struct NumberRow {
        NumberField* field = nullptr;
        EditorBinding<double> binding;
    };

    NumberField* number(const QString& label, EditorBinding<double> binding, double lowest, double highest,
                        QVBoxLayout* column, QWidget* parent);
    // m_section must exist before this call, since the controls become its children.
    void buildLayerSection(QVBoxLayout* column);
    void buildLayerList(QVBoxLayout* column);
    void refresh();
    // Called by refresh only when a layer is selected.
    void refreshLayer(const GraphicLayer& layer);

    GraphicEditorSession& m_session;
    GraphicLayerListModel* m_model = nullptr;
    // Six rows once built: the font size, then the five placement values.
    QList<NumberRow> m_numbers;

    // From here on the widgets belong to their Qt parents, so nothing is deleted by hand. They are
    // null only until the constructor has built them.
    GraphicColorWell* m_background = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_section = nullptr;
    QLabel* m_heading = nullptr;
    QWidget* m_textControls = nullptr;
    QPlainTextEdit* m_text = nullptr;
    CreatorFontChooser* m_font = nullptr;
    NumberField* m_size = nullptr;
    QComboBox* m_align = nullptr;
    QLabel* m_fontNotice = nullptr;
    QWidget* m_imageControls = nullptr;
    QLabel* m_assetName = nullptr;
    QLabel* m_sourceNotice = nullptr;
    QPushButton* m_replace = nullptr;
    QComboBox* m_fit = nullptr;
    GraphicColorWell* m_color = nullptr;
    QLabel* m_position = nullptr;
    // The placement fields alone; they are in m_numbers too, while the size field is only there.
    QList<NumberField*> m_placement;
    QSlider* m_opacity = nullptr;
    QPushButton* m_everySize = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_front = nullptr;
    QToolButton* m_remove = nullptr;
    QLabel* m_layersHeading = nullptr;
    QListView* m_list = nullptr;
};
