/*
 * Builds a fixed set of widgets once and afterwards only pushes session state into them. User
 * input travels through lambdas to the session; change signals from the session, its design
 * binding, the recorder and the controller come back to sync(), which decides what is visible and
 * enabled and ends with syncPosition(). Playhead moves enter at syncPosition() directly and skip
 * the rest. Because sync() writes to the same buttons and combo box the user operates, their
 * handlers listen to signals raised by user action only, or compare with the session first, so
 * that a refresh is not sent back as an edit.
 */
#include "editor/ui/EditorAnimationWorkspace.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/EditorTitleGroupMenu.h"
#include "editor/ui/EditorWorkspaceSelection.h"
#include "motion/CreatorMotionRecorder.h"
#include "motion/ui/CreatorMotionControls.h"
#include "motion/ui/CreatorMotionKeyStrip.h"

#include "model/CreatorMotionPreview.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QEvent>
#include <QVBoxLayout>

namespace {

// Upper bounds, not fixed widths. The columns share the row equally until one reaches its bound:
// in a body 1000 wide, half of the room left by the gap is 489, so the pose column stops at 380
// and the capture column takes more, up to 550.
constexpr int captureColumnWidth = 550;
constexpr int poseColumnWidth = 380;

// The text may be empty at first: the record mode's help is made blank here and filled by sync().
QLabel* captionHelp(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    return label;
}

// An empty symbol name leaves a text-only button. The "accent" property is dynamic, so it has an
// effect only where the styling looks for it.
QPushButton* button(const QString& text, QWidget* parent, const QString& symbolName = {}, bool prominent = false)
{
    auto* made = new QPushButton(text, parent);
    if (!symbolName.isEmpty())
        made->setIcon(SymbolIcons::icon(symbolName, 14));
    if (prominent)
        made->setProperty("accent", true);
    return made;
}

// Zero margins keep nested rows flush with their column. The layout is returned without a parent,
// so the caller has to hand it to setLayout() or addLayout(), which then owns it.
QHBoxLayout* row(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

} // namespace

// All widgets are built before the signals are connected, because sync() dereferences them without
// checks. The session is held by reference and captured by address in the handlers, so it must
// outlive the panel.
EditorAnimationWorkspace::EditorAnimationWorkspace(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    // The panel scrolls where the pane is lower than its content.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets its labels wrap instead of running out
    // sideways; there is no horizontal bar to reach anything beyond the edge.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's controls are the stops of the Tab chain, not the frame around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    frame->addWidget(m_scroll);
    m_content = new QWidget(m_scroll);
    m_content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    m_body = buildBody();
    column->addWidget(m_body);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    AppStyle::setSecondary(m_prompt);
    column->addWidget(m_prompt);
    // Takes up spare height, so that the sections stay at the top when the pane is taller than
    // they are.
    column->addStretch(1);
    // Comes after the layout is installed, as QScrollArea requires; the scroll area owns the
    // content from here on.
    m_scroll->setWidget(m_content);

    // The slots ignore signal arguments and read everything again, so two signals for one change
    // merely repeat the same result.
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorAnimationWorkspace::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorAnimationWorkspace::sync);
    connect(&session.motion().motionRecorder(), &CreatorMotionRecorder::activeChanged, this,
            &EditorAnimationWorkspace::sync);
    connect(&session.controller(), &VideoEditorControllerInterface::readyChanged, this,
            &EditorAnimationWorkspace::sync);
    connect(&session.controller(), &VideoEditorControllerInterface::positionChanged, this,
            &EditorAnimationWorkspace::syncPosition);
    // Signals report later changes only; this call gives the widgets their first state.
    sync();
}

// Asks the content and not the scroll area, whose own hint is capped and would understate a tall
// panel.
QSize EditorAnimationWorkspace::sizeHint() const
{
    return m_content->sizeHint();
}

// The width must fit, since the panel cannot scroll sideways. The height may shrink to nothing,
// since it can scroll vertically.
QSize EditorAnimationWorkspace::minimumSizeHint() const
{
    return {m_content->minimumSizeHint().width(), 0};
}

// updateGeometry() makes the parent's layout ask for both size hints again. The event still goes
// on to QWidget for its normal handling.
bool EditorAnimationWorkspace::event(QEvent* event)
{
    // The content's layout changed: so do the panel's sizes.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

// Takes the combo box's index, which is used as the enum's value throughout. A number that matches
// no case falls out of the switch and gives an empty text.
QString EditorAnimationWorkspace::modeHelpText(int modeIndex)
{
    switch (CreatorMotionRecordingMode(modeIndex)) {
    case CreatorMotionRecordingMode::overwrite:
        return QStringLiteral("Replace movement inside this take; keep movement outside it.");
    case CreatorMotionRecordingMode::add: return QStringLiteral("Add movement to the existing animation.");
    case CreatorMotionRecordingMode::touch:
        return QStringLiteral("Write only while dragging or adjusting a control; keep untouched movement.");
    }
    return {};
}

// Finds the button by the id that buildCaptureColumn() gave it, the enum's value; null if no
// button has that id.
QPushButton* EditorAnimationWorkspace::captureButton(CreatorMotionCapture capture) const
{
    return qobject_cast<QPushButton*>(m_capture->button(int(capture)));
}

// The header stays outside m_body, so the element chooser remains reachable while no element is
// chosen and the body is hidden.
QWidget* EditorAnimationWorkspace::buildHeader()
{
    auto* header = new QWidget(this);
    auto* line = row(12);
    header->setLayout(line);

    auto* named = new QWidget(header);
    auto* name = row(6);
    named->setLayout(name);
    auto* symbolLabel = new QLabel(named);
    symbolLabel->setPixmap(SymbolIcons::icon(symbol(CreatorEditingWorkspace::animation), 16).pixmap(16, 16));
    name->addWidget(symbolLabel, 0, Qt::AlignVCenter);
    auto* title = new QLabel(QStringLiteral("Animation"), named);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    name->addWidget(title, 0, Qt::AlignVCenter);
    line->addWidget(named, 0, Qt::AlignVCenter);

    m_selection = new EditorWorkspaceSelection(m_session, header);
    line->addWidget(m_selection, 1, Qt::AlignVCenter);
    m_groupMenu = new EditorTitleGroupMenu(m_session, header);
    line->addWidget(m_groupMenu, 0, Qt::AlignVCenter);
    line->addStretch(1);

    m_pathGuides = new QPushButton(QStringLiteral("Path guides"), header);
    m_pathGuides->setCheckable(true);
    // Shown filled while on, as a chosen segment is.
    m_pathGuides->setProperty("segment", true);
    line->addWidget(m_pathGuides, 0, Qt::AlignVCenter);
    m_back = new QPushButton(QStringLiteral("Back to timeline"), header);
    line->addWidget(m_back, 0, Qt::AlignVCenter);

    // The handlers copy this pointer, while the connections use the panel as context, so they end
    // with the panel.
    VideoTimelineEditorSession* session = &m_session;
    // toggled also fires when sync() calls setChecked(). If the session has guides on and the
    // button is off, sync() checks it, the values then agree here, and nothing is written back.
    connect(m_pathGuides, &QPushButton::toggled, this, [session](bool on) {
        if (on != session->motionPathGuides())
            session->setMotionPathGuides(on);
    });
    connect(m_back, &QPushButton::clicked, this,
            [session] { session->openCreativeWorkspace(CreatorEditingWorkspace::edit); });
    return header;
}

QWidget* EditorAnimationWorkspace::buildBody()
{
    auto* body = new QWidget(this);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* columns = row(22);
    // Top alignment keeps the shorter column at its own height instead of stretching it to match
    // its neighbour.
    columns->addWidget(buildCaptureColumn(body), 1, Qt::AlignTop);
    columns->addWidget(buildPoseColumn(body), 1, Qt::AlignTop);
    stack->addLayout(columns);

    VideoTimelineEditorSession* session = &m_session;
    // Position and frame rate are starting values only. sync() and syncPosition() replace them,
    // and supply keys and range, once the chosen element has a motion range.
    m_strip = new CreatorMotionKeyStrip({}, {}, session->controller().position(), session->design().timelineFPS,
                                        [session](double time) { session->seekMotionKey(time); }, body);
    stack->addWidget(m_strip);
    // Room beyond the wrapped help texts' guesses stays below the strip.
    stack->addStretch(1);
    return body;
}

// Builds the live and the frame-by-frame section into the same column. sync() shows the one that
// fits the capture style, and since a hidden widget takes no room in a layout, the shown one sits
// directly below the picker.
QWidget* EditorAnimationWorkspace::buildCaptureColumn(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setMaximumWidth(captureColumnWidth);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    VideoTimelineEditorSession* session = &m_session;

    // "Capture": one segment per capture style.
    auto* picker = row(8);
    auto* captureLabel = new QLabel(QStringLiteral("Capture"), holder);
    picker->addWidget(captureLabel);
    auto* segments = row(0);
    m_capture = new QButtonGroup(holder);
    m_capture->setExclusive(true);
    for (CreatorMotionCapture capture : allCases<CreatorMotionCapture>()) {
        auto* segment = new QPushButton(rawValue(capture), holder);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        // The explicit id lets idClicked, sync() and captureButton() convert between button and
        // enum by a plain cast.
        m_capture->addButton(segment, int(capture));
        segments->addWidget(segment);
    }
    picker->addLayout(segments);
    picker->addStretch(1);
    column->addLayout(picker);
    // idClicked is raised by a click, not by setChecked(), so sync() can select a segment without
    // calling the session.
    connect(m_capture, &QButtonGroup::idClicked, this,
            [session](int id) { session->setMotionCapture(CreatorMotionCapture(id)); });

    // Live takes.
    m_live = new QWidget(holder);
    auto* live = new QVBoxLayout(m_live);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(8);
    auto* controls = row(8);
    controls->addWidget(new QLabel(QStringLiteral("Record mode"), m_live));
    m_mode = new QComboBox(m_live);
    // Row numbers are cast to and from the enum, so the order of allCases must follow the enum's
    // values: row 1 has to be the mode whose value is 1.
    for (CreatorMotionRecordingMode mode : allCases<CreatorMotionRecordingMode>())
        m_mode->addItem(rawValue(mode));
    m_mode->setAccessibleName(QStringLiteral("Record mode"));
    controls->addWidget(m_mode);
    // "&&": a lone ampersand would mark a mnemonic.
    m_stop = button(QStringLiteral("Stop && keep"), m_live, {}, true);
    // Has a single ampersand because accessible names are not parsed for mnemonics.
    m_stop->setAccessibleName(QStringLiteral("Stop & keep"));
    controls->addWidget(m_stop);
    m_cancel = button(QStringLiteral("Cancel"), m_live);
    controls->addWidget(m_cancel);
    m_record = button(QStringLiteral("Record"), m_live, QStringLiteral("record.circle"), true);
    controls->addWidget(m_record);
    controls->addStretch(1);
    live->addLayout(controls);
    m_modeHelp = captionHelp({}, m_live);
    live->addWidget(m_modeHelp);
    column->addWidget(m_live);
    // activated reports a choice by the user only; the setCurrentIndex() call in sync() does not
    // raise it.
    connect(m_mode, &QComboBox::activated, this,
            [session](int index) { session->setMotionMode(CreatorMotionRecordingMode(index)); });
    connect(m_stop, &QPushButton::clicked, this, [session] { session->finishMotionRecording(); });
    connect(m_cancel, &QPushButton::clicked, this, [session] { session->abortMotionRecording(true); });
    // The item is looked up at the moment of the click, as the selection may have changed since
    // the panel was built. Without one, nothing starts.
    connect(m_record, &QPushButton::clicked, this, [session] {
        if (const std::optional<CreatorMotionItem> item = session->selectedMotionItem())
            session->beginMotionRecording(*item);
    });

    // Frame by frame.
    m_frames = new QWidget(holder);
    auto* frames = new QVBoxLayout(m_frames);
    frames->setContentsMargins(0, 0, 0, 0);
    frames->setSpacing(8);
    auto* steps = row(8);
    m_previous = button(QStringLiteral("Previous frame"), m_frames, QStringLiteral("backward.frame"));
    m_save = button(QStringLiteral("Save pose"), m_frames, QStringLiteral("diamond.fill"), true);
    m_next = button(QStringLiteral("Next frame"), m_frames, QStringLiteral("forward.frame"));
    for (QPushButton* made : {m_previous, m_save, m_next})
        steps->addWidget(made);
    steps->addStretch(1);
    frames->addLayout(steps);
    frames->addWidget(captionHelp(QStringLiteral("Drag the element to save a pose at this frame. Step forward and "
                                                 "pose it again; movement interpolates between points."),
                                  m_frames));
    column->addWidget(m_frames);
    // The sign gives the direction: -1 goes one frame back, 1 one frame forward.
    connect(m_previous, &QPushButton::clicked, this, [session] { session->stepMotionFrame(-1); });
    connect(m_save, &QPushButton::clicked, this, [session] { session->saveFramePose(); });
    connect(m_next, &QPushButton::clicked, this, [session] { session->stepMotionFrame(1); });
    return holder;
}

QWidget* EditorAnimationWorkspace::buildPoseColumn(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setMaximumWidth(poseColumnWidth);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    VideoTimelineEditorSession* session = &m_session;

    // Slider changes go to the session as poses, and the touch callback goes there separately. The
    // preview is handed over once, here, whereas syncPosition() keeps passing new limits.
    m_controls = new CreatorMotionControls(
        session->motion().frameMotionPreview(), session->motion().motionLimits(*session),
        [session](const CreatorMotionPose& pose) { session->changePreviewPose(pose); },
        [session](bool touching) { session->motionTouch(touching); }, {}, {}, holder);
    column->addWidget(m_controls);

    auto* buttons = row(8);
    buttons->addStretch(1);
    m_delete = button(QStringLiteral("Delete point"), holder);
    m_reset = button(QStringLiteral("Reset recording"), holder);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_delete, &QPushButton::clicked, this, [session] { session->deleteMotionPoint(); });
    connect(m_reset, &QPushButton::clicked, this, [session] { session->resetMotionRecording(); });
    return holder;
}

// Brings every section in line with the session. Without a usable element it returns early and
// leaves the hidden sections as they were; the next pass that shows them sets them in full.
void EditorAnimationWorkspace::sync()
{
    VideoTimelineEditorSession& session = m_session;
    const bool busy = session.motionSessionBusy();
    const bool recording = session.motionRecording();
    const bool ready = session.controller().ready();

    m_pathGuides->setChecked(session.motionPathGuides());
    m_back->setEnabled(!busy);

    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    // An element alone is not enough: one without a motion range also gets the prompt. Exactly one
    // of body and prompt is shown.
    const bool shown = item && session.motion().motionRange(session);
    m_body->setVisible(shown);
    m_prompt->setVisible(!shown);
    if (!shown) {
        const std::optional<VideoClip> clip = session.selectedVideo();
        // A frozen clip can be selected and still not be recordable, so it gets its own
        // explanation; any other case gets the general request.
        m_prompt->setText(clip && clip->freezeDuration
                              ? QStringLiteral("Freeze frames can be positioned in Edit. Movement recording currently "
                                               "requires a moving video clip, title, or graphic.")
                              : QStringLiteral("Select a title, graphic, or video in the preview or the element menu."));
        return;
    }

    const CreatorMotionCapture capture = session.motionCapture();
    // Relies on buildCaptureColumn() having added a button for each capture style. Checking one
    // unchecks the others, as the group is exclusive.
    if (QAbstractButton* chosen = m_capture->button(int(capture)); !chosen->isChecked())
        chosen->setChecked(true);
    for (QAbstractButton* segment : m_capture->buttons())
        segment->setEnabled(!busy);
    m_live->setVisible(capture == CreatorMotionCapture::live);
    m_frames->setVisible(capture == CreatorMotionCapture::frames);

    const int mode = int(session.motionMode());
    if (m_mode->currentIndex() != mode)
        m_mode->setCurrentIndex(mode);
    m_mode->setEnabled(!busy);
    m_modeHelp->setText(modeHelpText(mode));
    // Stop and Cancel take Record's place during a take. They are not disabled by busy, so a
    // running take can always be ended from here.
    m_stop->setVisible(recording);
    m_cancel->setVisible(recording);
    m_record->setVisible(!recording);
    m_record->setEnabled(ready && !busy);

    for (QPushButton* step : {m_previous, m_save, m_next})
        step->setEnabled(ready && !busy);

    // Does not test busy, unlike the buttons: the sliders are themselves a source of movement
    // during a take, so they are locked only while motion is being prepared or its start is
    // pending.
    m_controls->setEnabled(ready && !session.preparingMotion() && !session.pendingMotionStart());
    const bool keys = !session.motion().motionKeys(session).isEmpty();
    m_delete->setEnabled(keys && !busy);
    m_reset->setEnabled(keys && !busy);
    m_strip->setEnabled(!busy);
    m_strip->setFps(session.design().timelineFPS);
    // Must follow the visibility change above, because syncPosition() does nothing while the body
    // is hidden.
    syncPosition();
}

void EditorAnimationWorkspace::syncPosition()
{
    // isVisibleTo() ignores whether the panel itself is on screen. isVisible() would be false
    // during the constructor's sync() and leave the strip without keys and range.
    if (!m_body->isVisibleTo(this))
        return;
    VideoTimelineEditorSession& session = m_session;
    const std::optional<EditorMotion::Range> range = session.motion().motionRange(session);
    // A position signal may arrive before sync() has hidden the body, so the range is checked
    // again here.
    if (!range)
        return;
    m_strip->setKeys(session.motion().motionKeys(session));
    m_strip->setRange({range->lower, range->upper});
    m_strip->setPosition(session.controller().position());
    m_controls->setLimits(session.motion().motionLimits(session));
}
