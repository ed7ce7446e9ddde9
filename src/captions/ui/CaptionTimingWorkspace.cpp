/*
 * Lays out the timing window's content and ties its widgets to one shared
 * CaptionTimingWorkspaceState. Buttons, keys and slider do not drive playback directly: they call
 * the state, and the controller's position, duration and playing signals come back through
 * refreshTransport(). Heading and footer follow captionsChanged through refreshTexts(). The
 * caption and word controls are handed in after construction, into places that start hidden. The
 * first show event settles the focus and tells the state that the window has appeared.
 */
#include "captions/ui/CaptionTimingWorkspace.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "captions/ui/CaptionTimingKeys.h"
#include "captions/ui/CaptionTimingPhraseList.h"
#include "captions/ui/CaptionTimingPreview.h"
#include "controller/VideoEditorControllerInterface.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setProperty("divider", true);
    return line;
}

// The button has only an icon, so the help text doubles as its accessible name. A shortcut named
// in that text binds nothing; key handling belongs to m_keys.
QToolButton* symbolButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, 16));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    return button;
}

// At least 320 high, and never less than its panes need, so the preview keeps its height above
// the caption controls.
class PaneSplitter final : public QSplitter {
public:
    using QSplitter::QSplitter;
    // This name hides QWidget::minimumHeight() inside the class, so that getter is reached only
    // through a base class pointer or a qualified call.
    static constexpr int minimumHeight = 320;

    // Done in the hint because an explicit setMinimumHeight() would make layouts ignore the height
    // the panes ask for. Panes needing 280 give 320; panes needing 410 give 410.
    QSize minimumSizeHint() const override
    {
        const QSize panes = QSplitter::minimumSizeHint();
        return {panes.width(), std::max(panes.height(), minimumHeight)};
    }
};

} // namespace

CaptionTimingWorkspace::CaptionTimingWorkspace(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setMinimumSize(940, 680);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(divider(this));

    m_splitter = new PaneSplitter(Qt::Horizontal, this);
    // Neither pane can be dragged away to nothing. Their minimum widths of 210 and 600 fit, with
    // the handle, into the workspace's minimum of 940.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(phrasePane());
    auto* right = new QWidget(m_splitter);
    right->setMinimumWidth(600);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_preview = new CaptionTimingPreview(state, right);
    rightColumn->addWidget(m_preview, 1);
    // transport() creates its row under the workspace; adding it to this layout moves it under the
    // right pane.
    rightColumn->addWidget(transport());
    m_controlsDivider = divider(right);
    rightColumn->addWidget(m_controlsDivider);
    m_controls = new QWidget(right);
    m_controls->setObjectName(QStringLiteral("captionControls"));
    auto* controlsLayout = new QVBoxLayout(m_controls);
    controlsLayout->setContentsMargins(12, 12, 12, 12);
    rightColumn->addWidget(m_controls);
    // Hidden until setControls(), so that no divider and empty padded strip show below the
    // transport.
    m_controlsDivider->hide();
    m_controls->hide();
    m_splitter->addWidget(right);
    // Extra width goes to the preview side, while the phrase list keeps its width. The starting
    // sizes add up to 1280, and the splitter scales them if it is given another width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({250, 1030});
    column->addWidget(m_splitter, 1);
    column->addWidget(divider(this));

    m_wordHeader = new QWidget(this);
    m_wordHeader->setObjectName(QStringLiteral("wordTimingHeader"));
    auto* headerLayout = new QHBoxLayout(m_wordHeader);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    column->addWidget(m_wordHeader);
    m_wordTimeline = new QWidget(this);
    m_wordTimeline->setObjectName(QStringLiteral("wordTimeline"));
    auto* timelineLayout = new QVBoxLayout(m_wordTimeline);
    timelineLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_wordTimeline);
    m_wordHeader->hide();
    m_wordTimeline->hide();

    m_footer = new QLabel(this);
    // Plain text keeps anything that looks like markup visible as typed.
    m_footer->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_footer, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_footer);
    m_footer->setContentsMargins(10, 10, 10, 10);
    column->addWidget(m_footer);

    // Playback, stepping and history reach the same state calls as the buttons, so keys and clicks
    // act alike. Zooming has no button in this class.
    m_keys = new CaptionTimingKeys(this, {[this] { m_state.togglePlayback(); }, [this](int frames) { m_state.step(frames); },
                                          [this](bool redo) { m_state.history(redo); },
                                          [this](int direction) { m_state.zoomBy(direction); }});

    connect(&state, &CaptionTimingWorkspaceState::captionsChanged, this, &CaptionTimingWorkspace::refreshTexts);
    VideoEditorControllerInterface& controller = state.controller();
    // The loop works only because the three signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&VideoEditorControllerInterface::positionChanged, &VideoEditorControllerInterface::durationChanged,
                        &VideoEditorControllerInterface::playingChanged})
        connect(&controller, signal, this, &CaptionTimingWorkspace::refreshTransport);
    // These come last because they use widgets made by phrasePane() and transport() and the
    // footer. They fill in the current values without waiting for a signal.
    refreshTexts();
    refreshTransport();
}

QWidget* CaptionTimingWorkspace::header()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto* symbol = new QLabel(row);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("captions.bubble"), 18).pixmap(18, 18));
    layout->addWidget(symbol);
    auto* title = new QLabel(QStringLiteral("Caption Timing"), row);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    layout->addWidget(title);
    layout->addStretch(1);
    m_undo = symbolButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo · Ctrl+Z"), row);
    connect(m_undo, &QToolButton::clicked, this, [this] { m_state.history(false); });
    layout->addWidget(m_undo);
    m_redo = symbolButton(QStringLiteral("arrow.uturn.forward"), QStringLiteral("Redo · Shift+Ctrl+Z"), row);
    connect(m_redo, &QToolButton::clicked, this, [this] { m_state.history(true); });
    layout->addWidget(m_redo);
    m_return = new QPushButton(QStringLiteral("Return to editor"), row);
    // Asks the state to close and leaves the window alone, as this widget does not own it.
    connect(m_return, &QPushButton::clicked, this, [this] { m_state.close(); });
    layout->addWidget(m_return);
    return row;
}

QWidget* CaptionTimingWorkspace::phrasePane()
{
    auto* pane = new QWidget(this);
    pane->setMinimumWidth(210);
    // The upper limit stops the splitter from giving the list the preview's room.
    pane->setMaximumWidth(320);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_heading = new QLabel(pane);
    m_heading->setTextFormat(Qt::PlainText);
    QFont bold = AppStyle::font(AppStyle::TextStyle::caption);
    bold.setBold(true);
    m_heading->setFont(bold);
    AppStyle::setSecondary(m_heading);
    m_heading->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_heading);
    m_phrases = new CaptionTimingPhraseList(m_state, pane);
    layout->addWidget(m_phrases, 1);
    return pane;
}

QWidget* CaptionTimingWorkspace::transport()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    m_previous = symbolButton(QStringLiteral("backward.frame"), QStringLiteral("Previous frame · ←"), row);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_state.step(-1); });
    layout->addWidget(m_previous);
    m_play = symbolButton(QStringLiteral("play.fill"), QStringLiteral("Play / pause · Space"), row);
    connect(m_play, &QToolButton::clicked, this, [this] { m_state.togglePlayback(); });
    layout->addWidget(m_play);
    m_next = symbolButton(QStringLiteral("forward.frame"), QStringLiteral("Next frame · →"), row);
    connect(m_next, &QToolButton::clicked, this, [this] { m_state.step(1); });
    layout->addWidget(m_next);
    m_position = new QLabel(row);
    QFont digits = AppStyle::font(AppStyle::TextStyle::body);
    m_position->setFont(digits);
    // A fixed width keeps the slider from shifting as the time text changes.
    m_position->setFixedWidth(100);
    layout->addWidget(m_position);
    m_slider = new QSlider(Qt::Horizontal, row);
    m_slider->setRange(0, sliderSteps);
    m_slider->setAccessibleName(QStringLiteral("Playhead"));
    // Turns slider steps into seconds, reading the duration on each call so that a changed length
    // counts at once. In a 60 second project, step 2500 of 10000 is 15 seconds. The 0.01 floor
    // matches refreshTransport(), so both directions use the same span.
    const auto timeAt = [this](int value) {
        return double(value) / sliderSteps * std::max(m_state.controller().duration(), 0.01);
    };
    // Sent only while the thumb is held, so each of these scrubs is marked as unfinished.
    connect(m_slider, &QSlider::sliderMoved, this, [this, timeAt](int value) { m_state.scrub(timeAt(value), false); });
    // Qt sends actionTriggered before the slider's value has taken the new position. The queued
    // call reads value() after that, where a direct call would scrub to the old place.
    connect(m_slider, &QSlider::actionTriggered, this, [this, timeAt](int action) {
        // Clicks and keys on the slider move it without a drag: one scrub that finishes there.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction && !m_slider->isSliderDown())
            QMetaObject::invokeMethod(this, [this, timeAt] { m_state.scrub(timeAt(m_slider->value()), true); },
                                      Qt::QueuedConnection);
    });
    // Ends the drag with the controller's own position, which is where the earlier scrubs have
    // left the playhead, and not with the slider's rounded step.
    connect(m_slider, &QSlider::sliderReleased, this,
            [this] { m_state.scrub(m_state.controller().position(), true); });
    layout->addWidget(m_slider, 1);
    m_playFromCaption = new QPushButton(QStringLiteral("Play from caption"), row);
    connect(m_playFromCaption, &QPushButton::clicked, this, [this] { m_state.playFromCaption(); });
    layout->addWidget(m_playFromCaption);
    return row;
}

// The layout takes ownership of the widget. A second call would add another one below the first,
// not replace it.
void CaptionTimingWorkspace::setControls(QWidget* controls)
{
    m_controls->layout()->addWidget(controls);
    m_controlsDivider->show();
    m_controls->show();
}

// Header and timeline are given together, so their two places also appear together.
void CaptionTimingWorkspace::setWordTiming(QWidget* header, QWidget* timeline)
{
    m_wordHeader->layout()->addWidget(header);
    m_wordTimeline->layout()->addWidget(timeline);
    m_wordHeader->show();
    m_wordTimeline->show();
}

void CaptionTimingWorkspace::refreshTexts()
{
    m_heading->setText(m_state.heading());
    m_footer->setText(m_state.footer());
}

void CaptionTimingWorkspace::refreshTransport()
{
    const VideoEditorControllerInterface& controller = m_state.controller();
    m_play->setIcon(SymbolIcons::icon(controller.playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 16));
    m_position->setText(CaptionTimingWorkspaceState::positionText(controller.position()));
    // While the user holds the thumb, position signals must not pull it away. The label and play
    // icon above still follow.
    if (!m_slider->isSliderDown()) {
        // Keeps valueChanged from going out for a move the user did not make; the slider still
        // repaints.
        const QSignalBlocker quiet(m_slider);
        const double span = std::max(controller.duration(), 0.01);
        // A position of 15 in a span of 60 gives 0.25 and so step 2500. The clamp holds positions
        // outside the span at the ends, and the floor on span prevents a division by zero when the
        // duration is 0.
        m_slider->setValue(int(std::lround(std::clamp(controller.position() / span, 0.0, 1.0) * sliderSteps)));
    }
}

void CaptionTimingWorkspace::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events can come again, for example after the window was hidden. Focus and appear()
    // belong to the first one only.
    if (m_appeared)
        return;
    m_appeared = true;
    // The window opens with the keyboard on no control, so its single-key shortcuts act at once.
    if (!window()->focusWidget())
        setFocus(Qt::OtherFocusReason);
    // Reached from the frame's show() at the end of CaptionTimingWindow::open(), when the controls
    // and word timing are already in place.
    m_state.appear();
}
