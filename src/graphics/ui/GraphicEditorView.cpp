/*
 * Builds the editor's widgets around one shared session and keeps them in step with it. Control
 * flows in a circle: buttons, menus and canvas callbacks call the session, its designChanged and
 * changed signals come back, and refreshDesign and refreshState write the session's values into
 * the widgets. The refresh methods expect the widgets to exist, so the three build methods run
 * before the signals are connected. Showing and hiding the view tells the session when it appears
 * and disappears, and the settings sheet follows a flag in the session.
 */
#include "GraphicEditorView.h"

#include "graphics/GraphicCanvasGeometry.h"
#include "graphics/ui/GraphicCanvasView.h"
#include "graphics/ui/GraphicLayerInspector.h"

#include "import/MediaImportDialogs.h"
#include "ui/QtFileDialogs.h"

#include "settings/ui/CreatorSettingsView.h"
#include "ui/AccessibleLabel.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int symbolSize = 16;
constexpr int canvasPickerWidth = 190;
constexpr int destinationsWidth = 180;
constexpr int filePickerWidth = 140;
constexpr int canvasPaneMinimumWidth = 300;
constexpr int inspectorWidth = 250;

// A plain frame line is drawn in the widget's foreground colour, so the Mid role is what tints it.
QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// Plain text keeps Qt from guessing at rich text, so a caption with angle brackets shows as it is
// written.
QLabel* captionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    return label;
}

// A text button that opens its menu on a press, its arrow beside the text instead of over it.
QToolButton* menuButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 20px 3px 8px; }"
                                         "QToolButton::menu-indicator { subcontrol-origin: padding;"
                                         " subcontrol-position: right center; right: 6px; }"));
    return button;
}

// A range of 0 to 0 makes Qt show a moving busy bar: it tells that work is running, not how far it
// has come.
QProgressBar* busyIndicator(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(56, 8);
    return bar;
}

// The canvas pane's drawing area: the canvas of the format's aspect, centred, with room around it.
class CanvasStage final : public QWidget {
public:
    // The canvas is handed over here: the stage becomes its parent and so deletes it. The canvas
    // in turn owns the shadow effect. No layout manages the canvas; its geometry comes from
    // place() alone.
    CanvasStage(GraphicCanvasView* canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas)
    {
        canvas->setParent(this);
        auto* shadow = new QGraphicsDropShadowEffect(canvas);
        shadow->setColor(QColor(0, 0, 0, 38));
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 3);
        canvas->setGraphicsEffect(shadow);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // Fits the canvas to the stage and centres it: a canvas 300 wide in a stage 400 wide starts at
    // x = 50. It runs on each resize, and refreshDesign has to call it after a format change,
    // since that alters the aspect without resizing the stage.
    void place()
    {
        const Geometry::Size size = GraphicCanvasGeometry::canvasSize({double(width()), double(height())},
                                                                      m_canvas->design().format);
        // At least one pixel each way, so a stage squeezed to nothing still gives the canvas a
        // size that is not empty.
        const int w = std::max(1, int(std::lround(size.width)));
        const int h = std::max(1, int(std::lround(size.height)));
        m_canvas->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    }

    // The hints are fixed because the canvas is in no layout that could supply them. The small
    // minimum lets the pane shrink, and the canvas scales down with it.
    QSize sizeHint() const override { return {400, 300}; }
    QSize minimumSizeHint() const override { return {64, 64}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    GraphicCanvasView* m_canvas;
};

// The canvas pane: the primary colour at 4.5 % behind the stage and the hint.
class CanvasPane final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor tint = AppStyle::colors().text;
        tint.setAlphaF(0.045);
        QPainter(this).fillRect(rect(), tint);
    }
};

// The desktop's file panels where the caller gives none.
GraphicEditorSession::Services withDesktopDialogs(GraphicEditorSession::Services services, QWidget* view)
{
    // Built from an empty shared_ptr, this one points at the standard dialogs without owning them,
    // so they are not deleted when the last copy goes.
    if (!services.importDialogs)
        services.importDialogs =
            std::shared_ptr<MediaImportDialogs>(std::shared_ptr<void>{}, &MediaImportDialogs::standard());
    if (!services.fileDialogs)
        services.fileDialogs = std::make_shared<QtFileDialogs>();
    // The window is looked up at each call, so the answer stays right if the view is moved to
    // another window. The QPointer turns it into null once the view is gone, which matters because
    // the session can outlive the view.
    if (!services.dialogParent)
        services.dialogParent = [view = QPointer<QWidget>(view)]() -> QWidget* { return view ? view->window() : nullptr; };
    return services;
}

} // namespace

// The session is made in the initialiser list because the build methods take its pointer for their
// connections. At that point the view has no child widgets yet; withDesktopDialogs only stores the
// view's pointer for later.
GraphicEditorView::GraphicEditorView(GraphicDesignBinding& binding, const QString& outputDirectory,
                                     std::function<void(const QUrl&)> onExport,
                                     GraphicEditorSession::Services services, QWidget* parent)
    : QWidget(parent),
      m_session(std::make_shared<GraphicEditorSession>(binding, outputDirectory, std::move(onExport),
                                                       withDesktopDialogs(std::move(services), this)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    column->addWidget(divider(Qt::Horizontal, this));
    column->addWidget(buildWorkArea(), 1);
    column->addWidget(divider(Qt::Horizontal, this));
    column->addWidget(buildBottomPanel());

    // Connected only after everything is built, as both refresh methods use the widgets without
    // null checks. The two direct calls that follow fill in the starting values, which no signal
    // has announced.
    connect(m_session.get(), &GraphicEditorSession::designChanged, this, &GraphicEditorView::refreshDesign);
    connect(m_session.get(), &GraphicEditorSession::changed, this, &GraphicEditorView::refreshState);
    refreshDesign();
    refreshState();
}

GraphicEditorView::~GraphicEditorView()
{
    // A running export keeps the session; it stops talking to this view.
    m_session->disconnect(this);
    // Comes after the disconnect, so that signals raised while the session winds down do not reach
    // a view that is being destroyed.
    m_session->disappear();
    // Closed while m_session is still held, because the sheet's finished signal calls back into
    // the session.
    if (m_settingsSheet)
        m_settingsSheet->close();
}

// Fills the strip from left to right. The session is both the receiver and the captured pointer in
// these connections, so Qt drops them when the session is destroyed and the raw pointer is not
// used after that.
QWidget* GraphicEditorView::buildToolbar()
{
    GraphicEditorSession* session = m_session.get();
    // A scroll area with its bars off lets the strip be wider than the window. Placed directly in
    // the column, the strip would force its full width on the view as a minimum.
    m_toolbar = new QScrollArea(this);
    m_toolbar->setFrameShape(QFrame::NoFrame);
    m_toolbar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolbar->setWidgetResizable(true);
    m_toolbar->setFocusPolicy(Qt::NoFocus);
    auto* strip = new QWidget(m_toolbar);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);

    m_text = new QPushButton(SymbolIcons::icon(QStringLiteral("textformat"), symbolSize), QStringLiteral("Text"), strip);
    connect(m_text, &QPushButton::clicked, session, [session] { session->add(GraphicLayerKind::text); });
    row->addWidget(m_text);

    m_photo = new QPushButton(SymbolIcons::icon(QStringLiteral("photo"), symbolSize), QStringLiteral("Photo"), strip);
    connect(m_photo, &QPushButton::clicked, session, [session] { session->addImage(); });
    row->addWidget(m_photo);

    m_shape = menuButton(QStringLiteral("Shape"), strip);
    auto* shapes = new QMenu(m_shape);
    shapes->addAction(QStringLiteral("Rectangle"), session, [session] { session->add(GraphicLayerKind::rectangle); });
    shapes->addAction(QStringLiteral("Ellipse"), session, [session] { session->add(GraphicLayerKind::ellipse); });
    m_shape->setMenu(shapes);
    row->addWidget(m_shape);

    m_logo = new QPushButton(QStringLiteral("Logo"), strip);
    connect(m_logo, &QPushButton::clicked, session, &GraphicEditorSession::addLogo);
    row->addWidget(m_logo);

    m_colors = menuButton(QStringLiteral("Colors"), strip);
    auto* palettes = new QMenu(m_colors);
    // The menu is filled once from the palette list. Each action captures the palette's id by
    // value, since the loop's reference is gone by the time the action is triggered.
    for (const GraphicPalette& palette : GraphicDesign::palettes())
        // "&" would mark a shortcut letter: "Cream & black" shows as it is named.
        palettes->addAction(QString(palette.name).replace(QLatin1Char('&'), QStringLiteral("&&")), session,
                            [session, id = palette.id] { session->applyPalette(id); });
    m_colors->setMenu(palettes);
    row->addWidget(m_colors);

    m_addFont = new QPushButton(QStringLiteral("Add font\u2026"), strip);
    connect(m_addFont, &QPushButton::clicked, session, &GraphicEditorSession::importFont);
    row->addWidget(m_addFont);

    m_settings = new QToolButton(strip);
    const QIcon gear = SymbolIcons::icon(QStringLiteral("gearshape"), symbolSize);
    // Without a gear icon the button falls back to its name as text, so it is not left blank.
    if (gear.isNull())
        m_settings->setText(QStringLiteral("Editor settings"));
    else
        m_settings->setIcon(gear);
    m_settings->setToolTip(QStringLiteral("Editor settings"));
    m_settings->setAccessibleName(QStringLiteral("Editor settings"));
    connect(m_settings, &QToolButton::clicked, session, [session] { session->setEditorSettingsVisible(true); });
    row->addWidget(m_settings);

    QFrame* bar = divider(Qt::Vertical, strip);
    bar->setFixedHeight(20);
    row->addWidget(bar);

    m_canvasPicker = new QComboBox(strip);
    m_canvasPicker->setAccessibleName(QStringLiteral("Canvas"));
    setAccessibleLabel(m_canvasPicker, m_canvasPicker->accessibleName());
    // Items are added in allCases order. The handler below and refreshDesign both translate
    // between index and format through that same order, so sorting or filtering the items here
    // would pick the wrong format.
    for (const GraphicFormat format : allCases<GraphicFormat>())
        m_canvasPicker->addItem(label(format), rawValue(format));
    // Wider only when the longest size's label would not fit.
    m_canvasPicker->setFixedWidth(std::max(canvasPickerWidth, m_canvasPicker->minimumSizeHint().width()));
    // The activated signal comes from the user's choice only. The setCurrentIndex call in
    // refreshDesign does not raise it, so a refresh is not sent back to the session as an edit.
    connect(m_canvasPicker, &QComboBox::activated, session, [session](int index) {
        const QList<GraphicFormat> formats = allCases<GraphicFormat>();
        if (index >= 0 && index < formats.size())
            session->setFormat(formats.at(index));
    });
    row->addWidget(m_canvasPicker);
    row->addStretch(1);

    m_toolbar->setWidget(strip);
    // Taken once the strip is complete. With the vertical bar off, a lower height would cut the
    // buttons without a visible way to scroll to them.
    m_toolbar->setFixedHeight(strip->sizeHint().height());
    return m_toolbar;
}

// Puts the canvas pane on the left and the inspector on the right, and joins the canvas callbacks
// to the session.
QWidget* GraphicEditorView::buildWorkArea()
{
    GraphicEditorSession* session = m_session.get();
    m_workArea = new QSplitter(Qt::Horizontal, this);
    m_workArea->setChildrenCollapsible(false);

    auto* pane = new CanvasPane(m_workArea);
    pane->setMinimumWidth(canvasPaneMinimumWidth);
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(8);
    // Made without a parent because the CanvasStage constructor takes it over on the next line.
    m_canvas = new GraphicCanvasView;
    auto* stage = new CanvasStage(m_canvas, pane);
    // Kept as a plain QWidget because CanvasStage is known only inside this file; refreshDesign
    // casts it back.
    m_stage = stage;
    paneColumn->addWidget(stage, 1);
    m_hint = captionLabel(pane);
    m_hint->setText(
        QStringLiteral("Drag a layer to position it. Text and colors stay linked; placement is saved for each size."));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setContentsMargins(14, 0, 14, 10);
    paneColumn->addWidget(m_hint);

    m_canvas->onSelect = [session](const std::optional<QUuid>& id) { session->select(id); };
    // The canvas has already ended its drag when it calls this, so the setDesign call below is not
    // ignored. If the session refuses or changes the move, the dragged layer goes to where the
    // session has it.
    m_canvas->onMove = [this, session](const QUuid& id, const GraphicLayout& placement) {
        session->moveLayer(id, placement);
        // The canvas shows the design as the session left it, moved or not.
        m_canvas->setDesign(session->design());
    };

    m_inspector = new QScrollArea(m_workArea);
    m_inspector->setFixedWidth(inspectorWidth);
    m_inspector->setFrameShape(QFrame::NoFrame);
    m_inspector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inspector->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_inspector->setWidgetResizable(true);
    // The column follows the focus of its controls; it is no stop of its own.
    m_inspector->setFocusPolicy(Qt::NoFocus);
    m_layerInspector = new GraphicLayerInspector(*session, m_inspector);
    m_inspector->setWidget(m_layerInspector);

    m_workArea->addWidget(pane);
    m_workArea->addWidget(m_inspector);
    // Extra width goes to the canvas pane; the inspector stays at its fixed 250.
    m_workArea->setStretchFactor(0, 1);
    m_workArea->setStretchFactor(1, 0);
    return m_workArea;
}

// Stacks the destinations, the summary, the export controls, the import row and the status line.
// The rows are kept as separate widgets so that refreshState can disable or hide each one as a
// whole.
QWidget* GraphicEditorView::buildBottomPanel()
{
    GraphicEditorSession* session = m_session.get();
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    m_destinationsRow = new QWidget(panel);
    auto* destinationsLine = new QHBoxLayout(m_destinationsRow);
    destinationsLine->setContentsMargins(0, 0, 0, 0);
    m_destinations = menuButton({}, m_destinationsRow);
    m_destinations->setFixedWidth(destinationsWidth);
    auto* menu = new QMenu(m_destinations);
    // One checkable action per destination, appended in allCases order. refreshDesign pairs
    // actions and destinations by index, so both have to stay in that order.
    for (const GraphicDestination destination : allCases<GraphicDestination>()) {
        QAction* toggle = menu->addAction(label(destination).replace(QLatin1Char('&'), QStringLiteral("&&")));
        toggle->setCheckable(true);
        // The triggered signal follows a user's click and not setChecked, so refreshDesign can
        // update the ticks without setting destinations again.
        connect(toggle, &QAction::triggered, session,
                [session, destination](bool on) { session->setDestination(destination, on); });
        m_destinationActions.append(toggle);
    }
    m_destinations->setMenu(menu);
    destinationsLine->addWidget(m_destinations);
    m_sizes = captionLabel(m_destinationsRow);
    destinationsLine->addWidget(m_sizes);
    destinationsLine->addStretch(1);
    column->addWidget(m_destinationsRow);

    m_summary = captionLabel(panel);
    m_summary->setWordWrap(true);
    // Room for two lines and 2 pixels to spare: with a line spacing of 14 the limit is 30. A
    // longer summary is cut instead of pushing the canvas up.
    m_summary->setMaximumHeight(m_summary->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(m_summary);

    m_exportRow = new QWidget(panel);
    auto* exportLine = new QHBoxLayout(m_exportRow);
    exportLine->setContentsMargins(0, 0, 0, 0);
    auto* file = new QWidget(m_exportRow);
    file->setFixedWidth(filePickerWidth);
    auto* fileLine = new QHBoxLayout(file);
    fileLine->setContentsMargins(0, 0, 0, 0);
    fileLine->setSpacing(6);
    auto* fileLabel = new QLabel(QStringLiteral("File"), file);
    fileLabel->setTextFormat(Qt::PlainText);
    fileLine->addWidget(fileLabel);
    m_filePicker = new QComboBox(file);
    // The position counts, not the stored value: index 1 means JPG both in the handler below and
    // in refreshState. Another file type would need both places changed.
    m_filePicker->addItem(QStringLiteral("PNG"), false);
    m_filePicker->addItem(QStringLiteral("JPG"), true);
    m_filePicker->setAccessibleName(QStringLiteral("File"));
    fileLabel->setBuddy(m_filePicker);
    connect(m_filePicker, &QComboBox::activated, session, [session](int index) { session->setJpeg(index == 1); });
    fileLine->addWidget(m_filePicker, 1);
    exportLine->addWidget(file);
    exportLine->addStretch(1);
    m_exportProgress = busyIndicator(m_exportRow);
    exportLine->addWidget(m_exportProgress);
    m_exportThis = new QPushButton(QStringLiteral("Export this size"), m_exportRow);
    connect(m_exportThis, &QPushButton::clicked, session, &GraphicEditorSession::exportThisSize);
    exportLine->addWidget(m_exportThis);
    m_exportSelected = new QPushButton(QStringLiteral("Export selected sizes"), m_exportRow);
    m_exportSelected->setProperty("accent", true);
    connect(m_exportSelected, &QPushButton::clicked, session, &GraphicEditorSession::exportSelectedSizes);
    exportLine->addWidget(m_exportSelected);
    column->addWidget(m_exportRow);

    // Shown only while an import runs, and left enabled then, so that its cancel button works
    // while the other rows are locked.
    m_importRow = new QWidget(panel);
    auto* importLine = new QHBoxLayout(m_importRow);
    importLine->setContentsMargins(0, 0, 0, 0);
    importLine->setSpacing(10);
    m_importProgress = busyIndicator(m_importRow);
    importLine->addWidget(m_importProgress);
    m_importPhase = captionLabel(m_importRow);
    m_importPhase->setWordWrap(true);
    m_importPhase->setMaximumHeight(m_importPhase->fontMetrics().lineSpacing() * 2 + 2);
    importLine->addWidget(m_importPhase, 1);
    m_cancelImport = new QPushButton(QStringLiteral("Cancel import"), m_importRow);
    connect(m_cancelImport, &QPushButton::clicked, session, &GraphicEditorSession::cancelImportFromRow);
    importLine->addWidget(m_cancelImport);
    column->addWidget(m_importRow);

    m_status = new QLabel(panel);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    // Lets the user select and copy a message, with the mouse or the keyboard.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    AppStyle::setTextStyle(m_status, AppStyle::TextStyle::caption);
    column->addWidget(m_status);
    return panel;
}

// Writes the session's design into the canvas, the picker, the destination ticks and the captions.
// It runs once at construction and then on each designChanged signal, and it reads everything
// afresh, so it does not depend on what changed.
void GraphicEditorView::refreshDesign()
{
    const GraphicDesign design = m_session->design();
    // Compared before setDesign, which replaces the canvas's old format; afterwards the two would
    // be equal and the stage would not be laid out again.
    const bool formatChanged = design.format != m_canvas->design().format;
    m_canvas->setDesign(design);
    if (formatChanged)
        static_cast<CanvasStage*>(m_stage)->place();
    const QList<GraphicFormat> formats = allCases<GraphicFormat>();
    m_canvasPicker->setCurrentIndex(int(formats.indexOf(design.format)));
    const QList<GraphicDestination> destinations = allCases<GraphicDestination>();
    for (qsizetype index = 0; index < destinations.size(); ++index)
        m_destinationActions.at(index)->setChecked(design.destinations.contains(destinations.at(index)));
    m_destinations->setText(m_session->destinationsTitle());
    m_sizes->setText(m_session->sizesCaption());
    m_summary->setText(m_session->canvasSummary());
    // Set in refreshState as well, so either signal brings the button up to date.
    m_exportSelected->setEnabled(m_session->canExportSelectedSizes());
}

// Writes the session's state outside the design into the widgets: what runs, what is selected, the
// file type and the message. It also runs for the first time at construction, after refreshDesign.
void GraphicEditorView::refreshState()
{
    const GraphicEditorSession& session = *m_session;
    // An export locks the whole view, including the import row. An import locks the parts one by
    // one instead, because disabling the view would take the cancel button with it.
    setEnabled(!session.exporting());
    const bool importing = session.importing();
    m_toolbar->setEnabled(!importing);
    m_workArea->setEnabled(!importing);
    m_destinationsRow->setEnabled(!importing);
    m_exportRow->setEnabled(!importing);
    m_canvas->setSelected(session.selected());
    m_filePicker->setCurrentIndex(session.jpeg() ? 1 : 0);
    m_exportProgress->setVisible(session.exporting());
    m_exportThis->setEnabled(session.canExportThisSize());
    m_exportSelected->setEnabled(session.canExportSelectedSizes());
    m_importRow->setVisible(importing);
    m_importPhase->setText(session.importPhase());
    // Without a message the line is hidden and takes no room in the panel; value_or then clears
    // the old text.
    m_status->setVisible(session.message().has_value());
    m_status->setText(session.message().value_or(QString()));
    // The tone is applied anew on each refresh, so an error's colour does not stay on the next
    // ordinary message.
    const QColor& tone = session.isError() ? AppStyle::colors().destructive : AppStyle::colors().secondaryText;
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    presentSettings();
}

// Brings the sheet in line with the session's flag: flag on and no sheet opens one, flag off with
// a sheet closes it. When the two agree nothing happens, so the repeated calls from refreshState
// do not open a second sheet.
void GraphicEditorView::presentSettings()
{
    if (m_session->editorSettingsVisible() && !m_settingsSheet) {
        m_settingsSheet = CreatorSettingsView::presentSheet(this);
        // When the user closes the sheet the flag has to follow; left on, it would make a later
        // refresh open the sheet again.
        connect(m_settingsSheet, &QDialog::finished, m_session.get(),
                [session = m_session.get()] { session->setEditorSettingsVisible(false); });
    } else if (!m_session->editorSettingsVisible() && m_settingsSheet) {
        m_settingsSheet->close();
    }
}

// Spontaneous events come from the window system, such as restoring a minimised window. They are
// left out, so the session hears appear() only when the application itself shows the view.
void GraphicEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_session->appear();
}

// Minimising the window is spontaneous and does not count as leaving. The destructor calls
// disappear() too, so the session can be told twice for one view.
void GraphicEditorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_session->disappear();
}
