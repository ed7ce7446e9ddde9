/*
 * Builds the mask panel's widgets once, in the constructor, and afterwards only mirrors what the
 * state object holds. Clicks and feather slider moves go straight to the state, whose changed
 * signal runs sync(), and sync() copies the values back into the widgets. No mask data is kept in
 * the widgets, so a new control needs both a connection to the state and a line in sync(). A
 * palette change takes a separate path that renews only the icons.
 */
#include "effects/ui/CreatorMaskWorkspace.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString personSymbol = QStringLiteral("person.crop.rectangle");
const QString drawSymbol = QStringLiteral("pencil.tip.crop.circle");
constexpr int iconSize = 16;

// One line of outside text, elided with "…" when it does not fit.
class ElidedLabel final : public QLabel {
public:
    ElidedLabel(QString text, QWidget* parent) : QLabel(parent), m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setToolTip(m_full);
        // Ignored lets the layout make the label narrower than its text and also give it spare
        // width; a policy that respects the size hint would let a long name widen the panel.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_full);
    }
    // Measured from the full text, not the shown one; otherwise an elided label would ask for its
    // shortened width.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Elides m_full again at every resize, so a label that grows wider gets its cut letters
        // back. Eliding text() would only ever shorten it.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, event->size().width()));
    }

private:
    QString m_full;
};

// Style rules that depend on a dynamic property are evaluated when a widget is polished, so a
// changed property shows only after this round trip. The geometry update is there because the new
// style can alter the size hint.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->updateGeometry();
    widget->update();
}

// The accent fill while `on`, with the icon tinted to match.
void setAccent(QPushButton* button, const QString& symbol, bool on)
{
    // A property that was never set reads as false, so a first call with `on` false would look
    // like no change; the null icon identifies that call. Later calls repolish only when the value
    // flips, while the icon below is renewed each time.
    if (button->property("accent").toBool() != on || button->icon().isNull()) {
        button->setProperty("accent", on);
        repolish(button);
    }
    button->setIcon(on ? SymbolIcons::icon(symbol, iconSize, AppStyle::colors().accentText)
                       : SymbolIcons::icon(symbol, iconSize));
}

// The layout has no parent yet; the caller must hand it over with addLayout() or setLayout(),
// which takes ownership.
QHBoxLayout* row(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

} // namespace

// The state is made in the initialiser list because the body already reads the draw button's text
// from it. With the panel as its parent, it is deleted together with the panel.
CreatorMaskWorkspace::CreatorMaskWorkspace(CreatorMaskWorkspaceState::ConfigurationBinding configuration,
                                           EditorBinding<bool> drawing, const QString& targetName,
                                           std::function<void(bool)> onEditingChanged, QWidget* parent)
    : QWidget(parent), m_state(new CreatorMaskWorkspaceState(std::move(configuration), std::move(drawing), targetName,
                                                             std::move(onEditingChanged), this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);

    // Header.
    auto* header = row(AppStyle::Spacing::small);
    m_symbol = new QLabel(this);
    m_symbol->setPixmap(SymbolIcons::icon(personSymbol, iconSize).pixmap(iconSize, iconSize));
    header->addWidget(m_symbol);
    auto* title = new QLabel(CreatorMaskWorkspaceState::title(), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    header->addWidget(title);
    m_name = new ElidedLabel(targetName, this);
    AppStyle::setSecondary(m_name);
    // The stretch gives the name all the spare width, which pushes "Enabled" to the right edge.
    header->addWidget(m_name, 1);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    header->addWidget(m_enabled);
    stack->addLayout(header);

    // Actions.
    auto* actions = row(10);
    m_person = new QPushButton(QStringLiteral("Automatic person"), this);
    m_person->setToolTip(CreatorMaskWorkspaceState::automaticPersonHelp());
    m_draw = new QPushButton(m_state->drawButtonText(), this);
    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    m_remove = new QPushButton(QStringLiteral("Remove mask"), this);
    // Set before the button is first polished, so a style rule on this property applies without
    // repolish().
    m_remove->setProperty("destructive", true);
    for (QPushButton* button : {m_person, m_draw, m_reset, m_remove}) {
        // Inside a dialog push buttons are auto-default, and Return could then trigger one of
        // these actions.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    stack->addLayout(actions);

    // Options.
    m_options = new QWidget(this);
    // The options sit in a widget of their own so that sync() can hide the whole row with one
    // call.
    auto* options = row(14);
    m_options->setLayout(options);
    m_invert = new QCheckBox(QStringLiteral("Invert"), m_options);
    options->addWidget(m_invert);
    auto* featherTitle = new QLabel(QStringLiteral("Feather"), m_options);
    AppStyle::setSecondary(featherTitle);
    options->addWidget(featherTitle);
    m_feather = new DoubleSlider(m_options);
    m_feather->setRange(0, CreatorMaskWorkspaceState::maximumFeather);
    m_feather->setMinimumWidth(100);
    m_feather->setMaximumWidth(240);
    m_feather->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_feather->setAccessibleName(QStringLiteral("Feather"));
    options->addWidget(m_feather, 1);
    m_percent = new QLabel(m_options);
    m_percent->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The fixed width, with the fixed-pitch font, keeps the slider from shifting as the number of
    // digits changes.
    m_percent->setFixedWidth(34);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    options->addWidget(m_percent);
    options->addStretch(0);
    stack->addWidget(m_options);

    // Help.
    m_help = new QLabel(this);
    m_help->setTextFormat(Qt::PlainText);
    m_help->setWordWrap(true);
    AppStyle::setTextStyle(m_help, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_help);
    // As wide as the full action row, so that the panel keeps its width whichever buttons show.
    int actionsWidth = 3 * actions->spacing();
    // The sum starts at 30, three gaps of 10 between four buttons. Adding or removing a button
    // means changing that factor and both button lists.
    for (QPushButton* button : {m_person, m_draw, m_reset, m_remove}) {
        // Before polishing, the size hint could lack the font and padding that the style sets.
        button->ensurePolished();
        actionsWidth += button->sizeHint().width();
    }
    m_help->setMinimumWidth(actionsWidth);
    stack->addWidget(m_help);
    stack->addStretch(1);

    CreatorMaskWorkspaceState* state = m_state;
    // clicked comes only from the user, unlike toggled, which setChecked() also emits; sync() can
    // therefore set the boxes without calling back into the state.
    connect(m_enabled, &QCheckBox::clicked, state, &CreatorMaskWorkspaceState::setEnabled);
    connect(m_invert, &QCheckBox::clicked, state, &CreatorMaskWorkspaceState::setInverted);
    connect(m_feather, &DoubleSlider::moved, state, &CreatorMaskWorkspaceState::setFeather);
    // Press and release tell the state where a drag of the handle begins and ends. Passing the
    // state as context drops these connections when it is destroyed.
    connect(m_feather, &QSlider::sliderPressed, state, [state] { state->featherEditing(true); });
    connect(m_feather, &QSlider::sliderReleased, state, [state] { state->featherEditing(false); });
    connect(m_person, &QPushButton::clicked, state, &CreatorMaskWorkspaceState::chooseAutomaticPerson);
    connect(m_draw, &QPushButton::clicked, state, &CreatorMaskWorkspaceState::toggleDrawing);
    connect(m_reset, &QPushButton::clicked, state, &CreatorMaskWorkspaceState::reset);
    connect(m_remove, &QPushButton::clicked, state, &CreatorMaskWorkspaceState::removeMask);
    connect(state, &CreatorMaskWorkspaceState::changed, this, &CreatorMaskWorkspace::sync);
    // The first run fills in what the constructor left open: the button icons, the checks, the
    // percentage, the help text and which parts are visible.
    sync();
}

void CreatorMaskWorkspace::refresh()
{
    m_state->refresh();
}

void CreatorMaskWorkspace::sync()
{
    const CreatorMaskWorkspaceState& state = *m_state;
    const bool mask = state.hasConfiguration();
    // Without a mask only the person and draw buttons remain, the two ways to start one.
    m_enabled->setVisible(mask);
    // A check box flips itself when clicked; this sets it back to what the state really holds.
    m_enabled->setChecked(state.enabled());
    m_reset->setVisible(mask);
    m_remove->setVisible(mask);
    m_options->setVisible(mask);
    m_invert->setChecked(state.inverted());
    m_feather->setValue(state.feather());
    m_percent->setText(state.featherText());
    setAccent(m_person, personSymbol, state.personMode());
    m_draw->setText(state.drawButtonText());
    setAccent(m_draw, drawSymbol, state.isDrawing());
    m_help->setText(state.helpText());
}

void CreatorMaskWorkspace::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Icons follow the palette of a new appearance.
    if (event->type() == QEvent::PaletteChange) {
        // A pixmap is a finished image and keeps its old colours, so it has to be made again from
        // the icon.
        m_symbol->setPixmap(SymbolIcons::icon(personSymbol, iconSize).pixmap(iconSize, iconSize));
        // With the mode unchanged, setAccent() skips the repolish and only replaces the icon.
        setAccent(m_person, personSymbol, m_state->personMode());
        setAccent(m_draw, drawSymbol, m_state->isDrawing());
    }
}
