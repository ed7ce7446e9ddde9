/*
 * Declares a view that owns its widgets through Qt's parent tree and shares its session, where the
 * editing state lives. The constructor creates the session first, then the widgets, then the
 * connections, so the part pointers are set by the time a caller can ask for them. From then on
 * the two refresh methods carry the session's values into the widgets. The accessors hand out
 * those same live widgets, so a click or change made through them acts on the session as the
 * user's would.
 */
#pragma once

#include "graphics/GraphicDesignBinding.h"
#include "designer/GraphicEditorSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class GraphicCanvasView;
class GraphicLayerInspector;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;

// The designer of one graphic creation: a toolbar for new layers, palettes and settings; the
// canvas of the size on screen beside the inspector pane; below, the destinations, the export
// controls and the status line. It edits the design only through the binding and saves nothing.
class GraphicEditorView final : public QWidget {
    Q_OBJECT
public:
    // The binding, the output directory, the export callback and the services all go on to the
    // session. File panels and a dialog parent missing from the services are filled in with the
    // desktop's, so the default {} gives a working editor.
    GraphicEditorView(GraphicDesignBinding& binding, const QString& outputDirectory,
                      std::function<void(const QUrl&)> onExport, GraphicEditorSession::Services services = {},
                      QWidget* parent = nullptr);
    // Cuts the session's signals to this view, tells the session that the view has disappeared and
    // closes an open settings sheet.
    ~GraphicEditorView() override;

    // The reference is good while the view lives; after that the session lasts only as long as
    // another holder keeps it.
    GraphicEditorSession& session() const { return *m_session; }

    // Parts, for the shell and for tests.
    QScrollArea* toolbar() const { return m_toolbar; }
    // These pointers are borrowed: the widgets are deleted with the view.
    QPushButton* textButton() const { return m_text; }
    QPushButton* photoButton() const { return m_photo; }
    QToolButton* shapeButton() const { return m_shape; }
    QPushButton* logoButton() const { return m_logo; }
    QToolButton* colorsButton() const { return m_colors; }
    QPushButton* addFontButton() const { return m_addFont; }
    QToolButton* settingsButton() const { return m_settings; }
    QComboBox* canvasPicker() const { return m_canvasPicker; }
    QSplitter* workArea() const { return m_workArea; }
    GraphicCanvasView* canvas() const { return m_canvas; }
    QLabel* canvasHint() const { return m_hint; }
    QScrollArea* inspectorPane() const { return m_inspector; }
    GraphicLayerInspector* inspector() const { return m_layerInspector; }
    QWidget* destinationsRow() const { return m_destinationsRow; }
    QToolButton* destinationsButton() const { return m_destinations; }
    QLabel* sizesCaption() const { return m_sizes; }
    QLabel* canvasSummary() const { return m_summary; }
    QWidget* exportRow() const { return m_exportRow; }
    QComboBox* filePicker() const { return m_filePicker; }
    QProgressBar* exportProgress() const { return m_exportProgress; }
    QPushButton* exportThisSizeButton() const { return m_exportThis; }
    QPushButton* exportSelectedButton() const { return m_exportSelected; }
    QWidget* importRow() const { return m_importRow; }
    QPushButton* cancelImportButton() const { return m_cancelImport; }
    QLabel* statusLine() const { return m_status; }
    // Null until the settings are opened, and null again once the sheet has been destroyed.
    QDialog* settingsSheet() const { return m_settingsSheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildWorkArea();
    QWidget* buildBottomPanel();
    // Answers designChanged: the canvas, the pickers and captions that depend on the design.
    void refreshDesign();
    // Answers changed: what is enabled or visible, the selection and the status line; it ends by
    // calling presentSettings.
    void refreshState();
    void presentSettings();

    // Set in the constructor's initialiser list, before the build methods that use it, and not
    // replaced later.
    std::shared_ptr<GraphicEditorSession> m_session;

    QScrollArea* m_toolbar = nullptr;
    QPushButton* m_text = nullptr;
    QPushButton* m_photo = nullptr;
    QToolButton* m_shape = nullptr;
    QPushButton* m_logo = nullptr;
    QToolButton* m_colors = nullptr;
    QPushButton* m_addFont = nullptr;
    QToolButton* m_settings = nullptr;
    QComboBox* m_canvasPicker = nullptr;
    QSplitter* m_workArea = nullptr;
    // Holds the canvas and centres it; a format change has to ask it for a new layout.
    QWidget* m_stage = nullptr;
    GraphicCanvasView* m_canvas = nullptr;
    QLabel* m_hint = nullptr;
    QScrollArea* m_inspector = nullptr;
    GraphicLayerInspector* m_layerInspector = nullptr;
    QWidget* m_destinationsRow = nullptr;
    QToolButton* m_destinations = nullptr;
    QList<QAction*> m_destinationActions; // in GraphicDestination order
    QLabel* m_sizes = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_exportRow = nullptr;
    QComboBox* m_filePicker = nullptr;
    QProgressBar* m_exportProgress = nullptr;
    QPushButton* m_exportThis = nullptr;
    QPushButton* m_exportSelected = nullptr;
    QWidget* m_importRow = nullptr;
    QProgressBar* m_importProgress = nullptr;
    QLabel* m_importPhase = nullptr;
    QPushButton* m_cancelImport = nullptr;
    QLabel* m_status = nullptr;
    // The sheet can be destroyed without this view's doing; the QPointer then turns null, which
    // presentSettings reads as no sheet being open.
    QPointer<QDialog> m_settingsSheet;
};
