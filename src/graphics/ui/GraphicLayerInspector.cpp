/*
 * Builds the designer's side column once and then keeps it in step with the session. An edit goes
 * from a control through a binding or a session call; the session's two signals lead to refresh,
 * which writes the stored values back into the controls. The controls for text and for images both
 * exist from the start, and refreshLayer shows those that suit the selected layer. Controls whose
 * signals also fire on programmatic changes are guarded, so that a refresh does not turn into
 * another edit.
 */
#include "GraphicLayerInspector.h"

#include "designer/GraphicEditorSession.h"
#include "graphics/ui/GraphicColorWell.h"
#include "graphics/ui/GraphicLayerDelegate.h"
#include "graphics/ui/GraphicLayerListView.h"
#include "graphics/ui/GraphicLayerListModel.h"

#include "assets/ui/CreatorFontChooser.h"
#include "ui/AppStyle.h"
#include "ui/NumberField.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int spacing = 14;
constexpr int margin = 12;
// Fixed, so that the fields of all captioned rows start at the same x.
constexpr int captionWidth = 65;
constexpr int textEditorHeight = 85;
const QString fallbackFont = QStringLiteral("HelveticaNeue-Bold");

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QLabel* label(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    // QLabel guesses the format by default and would render markup found in a string. Labels made
    // here also show asset names later, and a name such as "<b>x</b>" has to appear as typed.
    shown->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(shown, style);
    return shown;
}

// A wrapped warning line. The caller adds it to a layout, and refreshLayer decides whether it is
// seen.
QLabel* notice(const QString& text, QWidget* parent)
{
    QLabel* shown = label(text, AppStyle::TextStyle::caption, parent);
    shown->setWordWrap(true);
    AppStyle::setWarning(shown);
    return shown;
}

// Becomes the widget's own layout, so call it once per widget. Without margins, the nested
// controls line up with those of the column outside.
QVBoxLayout* stack(QWidget* widget)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A row's line: no margins, tight spacing.
QHBoxLayout* line(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

// A caption as wide as the other rows' captions.
QLabel* rowCaption(const QString& text, QWidget* row)
{
    QLabel* caption = label(text, AppStyle::TextStyle::caption, row);
    caption->setFixedWidth(captionWidth);
    return caption;
}

// A captioned picker of the choices, stored by their raw text; a choice writes the binding.
template <typename Value>
QComboBox* picker(const QString& text, std::initializer_list<std::pair<Value, QString>> choices,
                  EditorBinding<Value> binding, QVBoxLayout* column, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* layout = line(row);
    QLabel* caption = rowCaption(text, row);
    layout->addWidget(caption);
    auto* box = new QComboBox(row);
    box->setAccessibleName(text);
    // Each item carries its value's raw text, which refreshLayer looks up with findData. The
    // captions and their order can therefore change without touching stored values.
    for (const auto& [value, name] : choices)
        box->addItem(name, rawValue(value));
    caption->setBuddy(box);
    // activated fires for a user's choice but not for setCurrentIndex, so refreshLayer can set the
    // box without writing the binding.
    QObject::connect(box, &QComboBox::activated, box, [box, binding](int index) {
        // Text that matches no value of the enum writes nothing.
        if (const auto value = fromRaw<Value>(box->itemData(index).toString()))
            binding.setValue(*value);
    });
    layout->addWidget(box, 1);
    column->addWidget(row);
    return box;
}

} // namespace

GraphicLayerInspector::GraphicLayerInspector(GraphicEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);

    m_background = new GraphicColorWell(QStringLiteral("Background"), false, this);
    // Conversion happens at this edge: the well works in QColor, the session in GraphicColor.
    m_background->onChange = [this](const QColor& color) { m_session.setBackground(GraphicColor::fromQColor(color)); };
    column->addWidget(m_background, 0, Qt::AlignLeading);

    m_empty = label(QStringLiteral("Choose a layer on the canvas or below."), AppStyle::TextStyle::callout, this);
    m_empty->setWordWrap(true);
    AppStyle::setSecondary(m_empty);
    column->addWidget(m_empty);

    // Holds everything that needs a selected layer, so that one setVisible in refresh swaps it
    // against the hint above.
    m_section = new QWidget(this);
    buildLayerSection(stack(m_section));
    column->addWidget(m_section);

    column->addWidget(divider(this));
    // Creates the model, which connects itself to the session here, ahead of the connections
    // below. Qt calls slots in the order they were connected, so the rows are up to date when
    // refresh counts them. Keep this order, or the list's height would lag behind by one change.
    buildLayerList(column);
    column->addStretch(1);

    connect(&session, &GraphicEditorSession::designChanged, this, &GraphicLayerInspector::refresh);
    connect(&session, &GraphicEditorSession::changed, this, &GraphicLayerInspector::refresh);
    // The first fill comes last, because refresh uses the model and the widgets built above
    // without null checks.
    refresh();
}

QList<NumberField*> GraphicLayerInspector::placementFields() const
{
    return m_placement;
}

// Adds a captioned number row to the column and records it in m_numbers, from which refreshLayer
// updates it. The limits are in the units the field shows: the X % row passes -50 and 150, not
// fractions.
NumberField* GraphicLayerInspector::number(const QString& text, EditorBinding<double> binding, double lowest,
                                           double highest, QVBoxLayout* column, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* layout = line(row);
    QLabel* caption = rowCaption(text, row);
    caption->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(caption);
    auto* field = new NumberField(row);
    field->setFractionDigits(0, 1);
    field->setPlaceholderText(text);
    field->setAccessibleName(text);
    caption->setBuddy(field);
    layout->addWidget(field, 1);
    connect(field, &NumberField::committed, this, [binding, lowest, highest, field](double value) {
        GraphicEditorSession::commitNumber(binding, value, lowest, highest);
        // A dropped or unchanged value writes nothing: show what is stored.
        field->setValue(binding.value());
    });
    // The binding is moved only now, after the lambda above has taken its copy. Moving it earlier
    // would leave the lambda with an emptied one.
    m_numbers.append({field, std::move(binding)});
    column->addWidget(row);
    return field;
}

// Creates the controls for every kind of layer, in the order they appear. It needs m_section with
// its layout in place and runs once; a second run would append to m_numbers and m_placement again.
void GraphicLayerInspector::buildLayerSection(QVBoxLayout* column)
{
    QWidget* section = m_section;
    column->addWidget(divider(section));
    m_heading = label({}, AppStyle::TextStyle::headline, section);
    column->addWidget(m_heading);

    // Text.
    m_textControls = new QWidget(section);
    QVBoxLayout* text = stack(m_textControls);
    m_text = new QPlainTextEdit(m_textControls);
    m_text->setFixedHeight(textEditorHeight);
    m_text->setAccessibleName(QStringLiteral("Layer text"));
    QColor border = AppStyle::colors().text;
    border.setAlphaF(0.15);
    // HexArgb keeps the alpha in the style sheet: 0.15 becomes the leading 26 of #26rrggbb. The
    // plain name() would drop it and give a solid border.
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 4px; }")
                              .arg(border.name(QColor::HexArgb)));
    const EditorBinding<QString> textBinding = m_session.bind(&GraphicLayer::text, QString());
    // textChanged also fires when the text is set by code, so only text that differs from the
    // stored text is written. While typing, the refresh that follows finds both equal and leaves
    // the cursor alone.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this, textBinding] {
        const QString typed = m_text->toPlainText();
        if (typed != textBinding.value())
            textBinding.setValue(typed);
    });
    text->addWidget(m_text);
    // Made without a parent and handed to the text controls on the next line, which then own it.
    // It holds its own binding, so refreshLayer only tells it to read again.
    m_font = new CreatorFontChooser(m_session.bind(&GraphicLayer::fontName, fallbackFont));
    m_font->setParent(m_textControls);
    text->addWidget(m_font);
    m_size = number(QStringLiteral("Size"), m_session.bind(&GraphicLayer::fontSize, 90.0), 8, 350, text, m_textControls);
    m_align = picker<GraphicAlignment>(QStringLiteral("Align"),
                                       {{GraphicAlignment::left, QStringLiteral("Left")},
                                        {GraphicAlignment::center, QStringLiteral("Center")},
                                        {GraphicAlignment::right, QStringLiteral("Right")}},
                                       m_session.bind(&GraphicLayer::alignment, GraphicAlignment::center), text,
                                       m_textControls);
    m_fontNotice = notice(QStringLiteral("Font unavailable; using the system fallback. Import the font to restore it."),
                          m_textControls);
    text->addWidget(m_fontNotice);
    column->addWidget(m_textControls);

    // Image.
    m_imageControls = new QWidget(section);
    QVBoxLayout* image = stack(m_imageControls);
    m_assetName = label({}, AppStyle::TextStyle::caption, m_imageControls);
    m_assetName->setWordWrap(true);
    // Room for two lines and 2 spare pixels: a line spacing of 14 gives 30. A longer name is cut
    // off instead of pushing the controls below it down.
    m_assetName->setMaximumHeight(m_assetName->fontMetrics().lineSpacing() * 2 + 2);
    image->addWidget(m_assetName);
    m_sourceNotice = notice(QStringLiteral("Source missing. Relink before export."), m_imageControls);
    image->addWidget(m_sourceNotice);
    m_replace = new QPushButton(QStringLiteral("Replace / relink image\u2026"), m_imageControls);
    // The layer is looked up at the click, not when the button is made, so the image goes to
    // whichever layer is selected then. With no selection nothing happens.
    connect(m_replace, &QPushButton::clicked, this, [this] {
        if (const std::optional<GraphicLayer> layer = m_session.selectedLayer())
            m_session.addImage(layer->id);
    });
    image->addWidget(m_replace);
    m_fit = picker<GraphicImageFit>(QStringLiteral("Image"),
                                    {{GraphicImageFit::fit, QStringLiteral("Fit \u2014 full image")},
                                     {GraphicImageFit::fill, QStringLiteral("Fill \u2014 crop edges")}},
                                    m_session.bind(&GraphicLayer::imageFit, GraphicImageFit::fit), image,
                                    m_imageControls);
    column->addWidget(m_imageControls);

    // Text and shapes.
    m_color = new GraphicColorWell(QStringLiteral("Color"), true, section);
    m_color->onChange = [this](const QColor& color) {
        const GraphicColor stored = GraphicColor::fromQColor(color);
        // The lambda refers to a local variable, so this relies on setLayer running it before it
        // returns.
        m_session.setLayer([&](GraphicLayer& layer) { layer.color = stored; });
    };
    column->addWidget(m_color, 0, Qt::AlignLeading);

    // Placement on the size being edited.
    m_position = label({}, AppStyle::TextStyle::caption, section);
    QFont semibold = m_position->font();
    semibold.setWeight(QFont::DemiBold);
    m_position->setFont(semibold);
    column->addWidget(m_position);
    // One row of the table below: the layout member to edit, the multiplier handed to
    // layoutBinding, and the limits in percent or degrees as shown in the field.
    struct Placement {
        const char* label;
        double GraphicLayout::*field;
        double multiplier;
        double lowest;
        double highest;
    };
    // The order matters: it is the order on screen and the one placementFields() promises. X and Y
    // may go beyond 0 to 100, while width and height stop at 1, so neither can be entered as zero.
    const Placement placements[] = {
        {"X %", &GraphicLayout::x, 100, -50, 150},
        {"Y %", &GraphicLayout::y, 100, -50, 150},
        {"Width %", &GraphicLayout::width, 100, 1, 200},
        {"Height %", &GraphicLayout::height, 100, 1, 200},
        {"Rotate \u00B0", &GraphicLayout::rotation, 1, -180, 180},
    };
    for (const Placement& placement : placements)
        m_placement.append(number(QString::fromUtf8(placement.label),
                                  m_session.layoutBinding(placement.field, placement.multiplier), placement.lowest,
                                  placement.highest, column, section));

    auto* opacityRow = new QWidget(section);
    QHBoxLayout* opacityLine = line(opacityRow);
    QLabel* opacityCaption = label(QStringLiteral("Opacity"), AppStyle::TextStyle::caption, opacityRow);
    opacityLine->addWidget(opacityCaption);
    m_opacity = new QSlider(Qt::Horizontal, opacityRow);
    // QSlider holds whole numbers, so opacity 0 to 1 is spread over 0 to 1000.
    m_opacity->setRange(0, opacitySteps);
    m_opacity->setAccessibleName(QStringLiteral("Opacity"));
    opacityCaption->setBuddy(m_opacity);
    const EditorBinding<double> opacityBinding = m_session.bind(&GraphicLayer::opacity, 1.0);
    // The cast matters: 250 becomes 0.25, where an integer division would give 0. Dragging writes
    // on every step, not only on release.
    connect(m_opacity, &QSlider::valueChanged, this,
            [opacityBinding](int value) { opacityBinding.setValue(double(value) / opacitySteps); });
    opacityLine->addWidget(m_opacity, 1);
    column->addWidget(opacityRow);

    m_everySize = new QPushButton(QStringLiteral("Use this layout for every size"), section);
    AppStyle::setTextStyle(m_everySize, AppStyle::TextStyle::caption);
    connect(m_everySize, &QPushButton::clicked, this, [this] { m_session.useLayoutForEverySize(); });
    column->addWidget(m_everySize);

    auto* ordering = new QWidget(section);
    QHBoxLayout* orderingLine = line(ordering);
    m_back = new QPushButton(QStringLiteral("Back"), ordering);
    // Layers are stored back to front, so Back passes -1 and Front below passes 1. refreshLayer
    // disables each button when the session reports no room in that direction.
    connect(m_back, &QPushButton::clicked, this, [this] { m_session.reorder(-1); });
    orderingLine->addWidget(m_back);
    m_front = new QPushButton(QStringLiteral("Front"), ordering);
    connect(m_front, &QPushButton::clicked, this, [this] { m_session.reorder(1); });
    orderingLine->addWidget(m_front);
    orderingLine->addStretch(1);
    m_remove = new QToolButton(ordering);
    m_remove->setIcon(SymbolIcons::icon(QStringLiteral("trash"), 16));
    m_remove->setToolTip(QStringLiteral("Remove layer from this design"));
    m_remove->setAccessibleName(QStringLiteral("Remove layer from this design"));
    connect(m_remove, &QToolButton::clicked, this, [this] { m_session.removeSelected(); });
    orderingLine->addWidget(m_remove);
    column->addWidget(ordering);
}

void GraphicLayerInspector::buildLayerList(QVBoxLayout* column)
{
    m_layersHeading = label(QStringLiteral("Layers \u00B7 front to back"), AppStyle::TextStyle::headline, this);
    column->addWidget(m_layersHeading);
    m_model = new GraphicLayerListModel(m_session, this);
    // No parent here: the view's constructor adopts it. The two callbacks serve the mouse through
    // the delegate and the keyboard through the view, so both act on the session alike.
    auto* delegate = new GraphicLayerDelegate;
    delegate->onSelect = [this](const QUuid& id) { m_session.select(id); };
    delegate->onToggleVisible = [this](const QUuid& id) { m_session.toggleVisible(id); };
    m_list = new GraphicLayerListView(delegate, this);
    m_list->setModel(m_model);
    m_list->setAccessibleName(QStringLiteral("Layers"));
    // The selected layer belongs to the session and is drawn from selectedRole. A selection kept
    // by the view would be a second one that could disagree. The view's current index remains and
    // serves the keyboard.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // refresh makes the list tall enough for all its rows, so there is nothing to scroll inside
    // it.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds because a row's height depends on the font alone, not on the layer.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    AppStyle::setTextStyle(m_list, AppStyle::TextStyle::caption);
    column->addWidget(m_list);
}

// Runs once from the constructor and then on both session signals. It reads the session afresh,
// fills the controls and finally activates the layouts from the inner groups outwards, so that
// each outer layout measures sizes already settled.
void GraphicLayerInspector::refresh()
{
    const std::optional<GraphicLayer> layer = m_session.selectedLayer();
    const GraphicDesign design = m_session.design();
    m_background->setColor(design.background.toQColor());
    m_empty->setVisible(!layer);
    m_section->setVisible(layer.has_value());

    const int rows = m_model->rowCount();
    // Three rows with a font 14 high give 3 * 32 = 96 pixels. The delegate's sizeHint uses the
    // same rowHeight, so the rows fill the list exactly; with none the list is hidden.
    m_list->setFixedHeight(rows * GraphicLayerDelegate::rowHeight(m_list->fontMetrics()));
    m_list->setVisible(rows > 0);

    // Without a selection the layer controls keep their old values, unseen in the hidden section,
    // until a layer is chosen.
    if (layer)
        refreshLayer(*layer);
    // Shown and hidden parts take their room at once, not on the next pass of the event loop.
    for (QWidget* part : {static_cast<QWidget*>(m_textControls), m_imageControls, m_section, static_cast<QWidget*>(this)})
        part->layout()->activate();
}

// Needs the layer that is selected in the session: some values come from the argument, others from
// bindings and session queries about the current selection.
void GraphicLayerInspector::refreshLayer(const GraphicLayer& layer)
{
    const bool isText = layer.kind == GraphicLayerKind::text;
    const bool isImage = layer.kind == GraphicLayerKind::image;
    // Any kind other than text or image is headed as a shape.
    m_heading->setText(isText ? QStringLiteral("Text") : isImage ? QStringLiteral("Image") : QStringLiteral("Shape"));
    m_textControls->setVisible(isText);
    m_imageControls->setVisible(isImage);
    m_color->setVisible(!isImage);

    if (isText) {
        // setPlainText resets the cursor and the undo history, so it runs only when the text
        // really differs. The blocker keeps textChanged from treating the new text as typing.
        if (m_text->toPlainText() != layer.text) {
            const QSignalBlocker quiet(m_text);
            m_text->setPlainText(layer.text);
        }
        m_font->refresh();
        // findData gives -1 for a value that is not among the choices, which leaves the box blank.
        // The fit picker below behaves the same way.
        m_align->setCurrentIndex(m_align->findData(rawValue(layer.alignment)));
        m_fontNotice->setVisible(m_session.fontUnavailable());
    }
    if (isImage) {
        m_assetName->setText(layer.asset ? layer.asset->name : QStringLiteral("No file selected"));
        m_sourceNotice->setVisible(m_session.sourceMissing());
        m_fit->setCurrentIndex(m_fit->findData(rawValue(layer.imageFit)));
    }
    m_color->setColor(layer.color.toQColor());
    m_position->setText(m_session.positionHeading());
    // Covers the placement rows and the font size, which is refreshed even while hidden. as_const
    // keeps the loop from detaching the shared list.
    for (const NumberRow& row : std::as_const(m_numbers))
        row.field->setValue(row.binding.value());
    {
        // Without the blocker, valueChanged would write the rounded step back: a stored 0.33333
        // would become 0.333 merely by being shown.
        const QSignalBlocker quiet(m_opacity);
        // Rounds to the nearest step: 0.6667 gives 667, where a plain cast would cut 666.7 down to
        // 666.
        m_opacity->setValue(int(std::lround(layer.opacity * opacitySteps)));
    }
    m_back->setEnabled(m_session.canMoveBack());
    m_front->setEnabled(m_session.canMoveFront());
}
