/*
 * Shows one output's player above a transport bar. Buttons, slider and shortcuts call the
 * controller and do not change the display themselves; the controller's signals run the update
 * methods, which read its state back into the widgets. The surface, the busy column and the error
 * text share the picture area without a layout, so placeOverlays positions them after a resize and
 * whenever busy state, phase or error changes. The controller has to exist at construction, since
 * the first updates read it.
 */
#include "viewer/ui/VideoReviewContent.h"

#include "viewer/ui/TimelinePlayerSurface.h"

#include "controller/VideoEditorControllerInterface.h"

#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLabel* whiteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup characters in a message as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

QToolButton* symbolButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, 18, Qt::white));
    button->setAutoRaise(true);
    return button;
}

} // namespace

VideoReviewContent::VideoReviewContent(VideoEditorControllerInterface* controller, VideoOutputProfile profile,
                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_profile(std::move(profile))
{
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_picture = new QWidget(this);
    m_picture->setAutoFillBackground(true);
    m_picture->setPalette(dark);
    // Surface, busy column and error label overlap, which a box layout cannot do, so they are
    // children of the picture with geometry set by hand.
    m_surface = new TimelinePlayerSurface(m_picture);
    m_busy = new QWidget(m_picture);
    auto* busyColumn = new QVBoxLayout(m_busy);
    m_progress = new QProgressBar(m_busy);
    // An empty range makes Qt show a moving busy indicator instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(160);
    m_phase = whiteLabel({}, m_busy);
    m_phase->setAlignment(Qt::AlignCenter);
    busyColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    busyColumn->addWidget(m_phase, 0, Qt::AlignHCenter);
    m_error = new QLabel(m_picture);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("color: orange; background: transparent;"));
    m_error->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_picture, 1);

    auto* bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette barPalette = dark;
    barPalette.setColor(QPalette::Window, QColor(0, 0, 0, 242));
    bar->setPalette(barPalette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(18);
    m_start = symbolButton(QStringLiteral("backward.end.fill"), bar);
    m_start->setToolTip(tr("Return to start"));
    m_play = symbolButton(QStringLiteral("play.fill"), bar);
    m_position = new QSlider(Qt::Horizontal, bar);
    m_time = whiteLabel({}, bar);
    // Digits of equal width keep the text steady as the numbers change.
    m_time->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for an hour-long timeline, so the bar does not shift while the time runs.
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("0000.0 / 0000.0 s")));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* aspect = whiteLabel(rawValue(m_profile.settings.aspect), bar);
    m_return = new QPushButton(tr("Return to editing"), bar);
    // The casts give the list a single element type. The slider alone has a stretch factor and
    // takes the spare width.
    for (QWidget* item : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_play),
                          static_cast<QWidget*>(m_position), static_cast<QWidget*>(m_time),
                          static_cast<QWidget*>(aspect), static_cast<QWidget*>(m_return)})
        row->addWidget(item, item == m_position ? 1 : 0, Qt::AlignVCenter);
    column->addWidget(bar);

    connect(m_start, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->seek(0);
    });
    connect(m_play, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->toggle();
    });
    // The slider counts milliseconds, so 2500 seeks to 2.5 s. While updateTransport moves the
    // slider, m_syncing holds this back; otherwise each reported position would come back as a
    // seek.
    connect(m_position, &QSlider::valueChanged, this, [this](int value) {
        if (!m_syncing && m_controller)
            m_controller->seek(value / 1000.0);
    });
    // onClose must hold a function, because calling an empty std::function throws.
    connect(m_return, &QPushButton::clicked, this, [onClose] { onClose(); });

    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, [this] {
        // The shortcut does not go through the button, so it checks the button's enabled state to
        // stay off until the controller is ready.
        if (m_controller && m_play->isEnabled())
            m_controller->toggle();
    });
    auto* escape = new QShortcut(QKeySequence(QKeySequence::Cancel), this);
    connect(escape, &QShortcut::activated, this, [onClose] { onClose(); });

    connect(m_controller, &VideoEditorControllerInterface::playersChanged, this, &VideoReviewContent::updatePlayer);
    connect(m_controller, &VideoEditorControllerInterface::busyChanged, this, &VideoReviewContent::updateBusy);
    connect(m_controller, &VideoEditorControllerInterface::phaseChanged, this, &VideoReviewContent::updateBusy);
    connect(m_controller, &VideoEditorControllerInterface::errorChanged, this, &VideoReviewContent::updateError);
    // The loop compiles because these four signals share one pointer type; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&VideoEditorControllerInterface::readyChanged, &VideoEditorControllerInterface::playingChanged,
                        &VideoEditorControllerInterface::positionChanged,
                        &VideoEditorControllerInterface::durationChanged})
        connect(m_controller, signal, this, &VideoReviewContent::updateTransport);
    // The signals report later changes, so the state the controller already has is read once here.
    updatePlayer();
    updateBusy();
    updateError();
    updateTransport();
}

int VideoReviewContent::sliderMaximum(double duration)
{
    // A floor of 0.1 s gives an empty timeline a range of 0 to 100 instead of a zero-length one;
    // 12.3456 s gives 12346.
    return int(std::lround(std::max(duration, 0.1) * 1000));
}

void VideoReviewContent::updatePlayer()
{
    const auto found = m_controller->players().constFind(m_profile.id());
    // An entry holding a null player counts as no player.
    const bool shown = found != m_controller->players().constEnd() && *found;
    // Passing null makes the hidden surface let go of its former player and frame.
    m_surface->setPlayer(shown ? *found : nullptr);
    m_surface->setVisible(shown);
}

void VideoReviewContent::updateBusy()
{
    m_phase->setText(m_controller->phase());
    m_busy->setVisible(m_controller->busy());
    // New phase text changes the column's size, and its visibility decides where the error goes.
    placeOverlays();
}

void VideoReviewContent::updateError()
{
    const std::optional<QString>& error = m_controller->error();
    m_error->setText(error.value_or(QString()));
    // Visibility follows the presence of an error, so an error with empty text still counts as
    // shown.
    m_error->setVisible(error.has_value());
    placeOverlays();
}

void VideoReviewContent::updateTransport()
{
    const bool ready = m_controller->ready();
    m_play->setIcon(SymbolIcons::icon(m_controller->playing() ? QStringLiteral("pause.fill")
                                                              : QStringLiteral("play.fill"),
                                      18, Qt::white));
    m_play->setEnabled(ready);
    m_position->setEnabled(ready);
    // Both setRange and setValue can emit valueChanged, so the flag covers the two calls.
    m_syncing = true;
    // The range comes first: with an old maximum of 100, a position of 5 s would be clamped from
    // 5000 to 100.
    m_position->setRange(0, sliderMaximum(m_controller->duration()));
    m_position->setValue(int(std::lround(m_controller->position() * 1000)));
    m_syncing = false;
    m_time->setText(QString::asprintf("%.1f / %.1f s", m_controller->position(), m_controller->duration()));
}

void VideoReviewContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void VideoReviewContent::placeOverlays()
{
    const QRect area = m_picture->rect();
    m_surface->setGeometry(area);
    // The column takes its size from its current content before it is centred; an old size would
    // put it off centre.
    m_busy->adjustSize();
    // In an 800x400 area the centre is 399, 199; a 180x60 column has its own at 89, 29 and so
    // moves to 310, 170.
    m_busy->move(area.center() - m_busy->rect().center());
    // A message shown while work still runs goes below the progress, never over it.
    QRect errorArea = area;
    // QRect's bottom is the last row inside, hence the 1: a column from 170 to 229 starts the
    // error at 230. setTop keeps the lower edge, so the area shrinks.
    if (m_busy->isVisible())
        errorArea.setTop(m_busy->geometry().bottom() + 1);
    m_error->setAlignment(m_busy->isVisible() ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
    m_error->setGeometry(errorArea);
    // The order of the raises puts the error on top, the busy column under it and the video
    // surface at the back.
    m_busy->raise();
    m_error->raise();
}
