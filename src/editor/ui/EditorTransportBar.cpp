/*
 * Shows the playback controls: start, play, timecode, scrubber, duration and split. Input goes to
 * the session, and signals of the controller, session and design run refresh(), which reads
 * everything back. The scrubber holds whole steps, seconds times scrubberScale, so values are
 * multiplied on the way in and divided on the way out. Because refresh() moves the same slider the
 * user does, m_refreshing and the slider's pressed state decide which changes count as input.
 */
#include "editor/ui/EditorTransportBar.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/ArrowKeyGroup.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// A symbol button named for assistive technology, as the section explanations may hide its help.
QToolButton* symbolButton(const QString& symbol, const QString& name, const QString& help, int size, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, size));
    button->setIconSize(QSize(size, size));
    button->setAccessibleName(name);
    creatorHelp(button, help);
    return button;
}

} // namespace

EditorTransportBar::EditorTransportBar(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setFixedHeight(43);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(14);

    m_start = symbolButton(QStringLiteral("backward.end.fill"), QStringLiteral("Return to start"),
                           QStringLiteral("Return to start"), 16, this);
    m_play = symbolButton(QStringLiteral("play.fill"), QStringLiteral("Play or pause"),
                          QStringLiteral("Play or pause \u00b7 Space"), 20, this);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_position = new QLabel(this);
    QFont position = fixed;
    position.setWeight(QFont::Medium);
    m_position->setFont(position);
    m_scrubber = new QSlider(Qt::Horizontal, this);
    m_scrubber->setMaximumWidth(330);
    m_scrubber->setMinimumWidth(120);
    // Reachable by Tab but not by clicking, so a drag with the mouse leaves the keyboard focus
    // where it was.
    m_scrubber->setFocusPolicy(Qt::TabFocus);
    m_scrubber->setAccessibleName(QStringLiteral("Playhead position"));
    // The arrow keys step one frame, Page Up and Down a second.
    m_scrubber->setPageStep(scrubberScale);
    m_duration = new QLabel(this);
    QFont caption = fixed;
    // Pixel-sized fonts report -1 here and keep their size.
    if (fixed.pointSizeF() > 2)
        caption.setPointSizeF(fixed.pointSizeF() - 1);
    m_duration->setFont(caption);
    m_duration->setForegroundRole(QPalette::PlaceholderText);
    m_split = symbolButton(QStringLiteral("scissors"), QStringLiteral("Split selected clip at playhead"),
                           QStringLiteral("Split selected clip at playhead"), 16, this);

    row->addWidget(m_start);
    row->addWidget(m_play);
    row->addWidget(m_position);
    row->addWidget(m_scrubber, 1);
    row->addWidget(m_duration);
    row->addStretch(0);
    row->addWidget(m_split);
    // The buttons go with the arrow keys; the scrubber, which steers with them, is a stop of its own.
    ArrowKeyGroup::make({m_start, m_play, m_split});

    VideoEditorControllerInterface& controller = session.controller();
    connect(m_start, &QToolButton::clicked, this, [this] { m_session.returnToStart(); });
    connect(m_play, &QToolButton::clicked, this, [this] { m_session.playOrPause(); });
    connect(m_split, &QToolButton::clicked, this, [this] { m_session.splitSelected(); });
    // sliderMoved comes just from dragging, so these scrubs are reported as unfinished until the
    // release.
    connect(m_scrubber, &QSlider::sliderMoved, this,
            [this](int value) { m_session.onScrub(double(value) / scrubberScale, false); });
    // Ends the drag at the position the controller reports, not at the slider's value.
    connect(m_scrubber, &QSlider::sliderReleased, this,
            [this] { m_session.onScrub(m_session.controller().position(), true); });
    // A step from the keyboard (or a click on the groove) is a whole scrub at once.
    connect(m_scrubber, &QSlider::valueChanged, this, [this](int value) {
        // Two sources of change are left out. Those from refresh() would turn each step of
        // playback into a scrub, and those during a drag are already handled by the two
        // connections above.
        if (!m_refreshing && !m_scrubber->isSliderDown())
            m_session.onScrub(double(value) / scrubberScale, true);
    });

    for (auto signal : {&VideoEditorControllerInterface::positionChanged, &VideoEditorControllerInterface::playingChanged,
                        &VideoEditorControllerInterface::readyChanged, &VideoEditorControllerInterface::busyChanged,
                        &VideoEditorControllerInterface::playersChanged})
        connect(&controller, signal, this, &EditorTransportBar::refresh);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorTransportBar::refresh);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorTransportBar::refresh);
    refresh();
}

// Reads all state afresh instead of tracking which signal arrived, so it can be connected to any
// of them and called in any order.
void EditorTransportBar::refresh()
{
    const VideoEditorControllerInterface& controller = m_session.controller();
    setEnabled(m_session.transportEnabled());
    m_start->setEnabled(m_session.returnToStartEnabled());
    m_play->setEnabled(m_session.playEnabled());
    m_play->setIcon(SymbolIcons::icon(controller.playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 20));
    m_position->setText(m_session.timecode(controller.position()));
    m_duration->setText(m_session.timecode(m_session.design().duration()));
    m_scrubber->setEnabled(m_session.scrubberEnabled());
    // A frame rate of zero is raised to 1, which keeps the division below valid.
    const double fps = std::max(m_session.design().timelineFPS, 1);
    m_refreshing = true;
    // One step is one frame, rounded: a scale of 1000 at 30 frames a second would give 33. The
    // minimum of 1 keeps the arrow keys working if a frame is shorter than one step.
    m_scrubber->setSingleStep(std::max(int(std::lround(scrubberScale / fps)), 1));
    // The range comes before the value, since a slider clamps its value to the range and a longer
    // design would otherwise cut the position short. Shrinking the range can change the value by
    // itself, so this also has to happen while m_refreshing is set.
    m_scrubber->setRange(0, int(std::lround(m_session.scrubberEnd() * scrubberScale)));
    // While the user holds the handle it is left alone; otherwise playback would pull it away from
    // the pointer.
    if (!m_scrubber->isSliderDown())
        m_scrubber->setValue(int(std::lround(controller.position() * scrubberScale)));
    m_refreshing = false;
    m_split->setVisible(m_session.splitVisible());
}
