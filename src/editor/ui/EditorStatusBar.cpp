/*
 * Shows the session's current status as a row of symbol or progress bar, text and action buttons,
 * next to a fixed note on local files. Signals of the controller and the session all lead to
 * refresh(), which either updates the row in place or rebuilds it when the state or its actions
 * differ. The status last shown is kept to make that choice. Changes of text or width then go
 * through fitHeight(), which sets the bar's minimum height for one or two lines.
 */
#include "editor/ui/EditorStatusBar.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using State = VideoTimelineEditorSession::EditorStatus::State;

QLabel* symbolLabel(const QString& symbol, const QColor& tint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(SymbolIcons::icon(symbol, 14, tint).pixmap(14, 14));
    return label;
}

QProgressBar* progressBar(QWidget* parent, int width)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setFixedWidth(width);
    bar->setFixedHeight(8);
    return bar;
}

constexpr int leastHeight = 29;

// Maps a fraction to the bar's range of 0 to 1000, fine enough for a slow task to move visibly:
// 0.4567 becomes 457. Values outside 0 to 1 are clamped, so 1.3 gives 1000.
int progressValue(double progress)
{
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * 1000));
}

} // namespace

EditorStatusBar::EditorStatusBar(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setMinimumHeight(leastHeight);
    setAutoFillBackground(true);
    QPalette shade = palette();
    QColor tint = shade.color(QPalette::WindowText);
    tint.setAlphaF(0.025f);
    QColor base = shade.color(QPalette::Window);
    // Blends 2.5 % of the text colour into the window colour, giving an opaque shade that suits
    // light and dark palettes. A white window with black text gives 0.975 per channel.
    shade.setColor(QPalette::Window, QColor::fromRgbF(base.redF() * (1 - 0.025) + tint.redF() * 0.025,
                                                      base.greenF() * (1 - 0.025) + tint.greenF() * 0.025,
                                                      base.blueF() * (1 - 0.025) + tint.blueF() * 0.025));
    setPalette(shade);
    QFont caption = font();
    // A font sized in pixels reports a point size of -1 and is left alone, as is one too small to
    // shrink; 9 points become 8.
    if (caption.pointSizeF() > 2)
        caption.setPointSizeF(caption.pointSizeF() - 1);
    // Set before the labels are created, because they inherit it and the measurements below depend
    // on it.
    setFont(caption);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 2, 14, 2);
    row->setSpacing(10);
    // The changing part has a widget and layout of its own, so refresh() can empty that row
    // without touching the note beside it.
    m_state = new QWidget(this);
    m_stateRow = new QHBoxLayout(m_state);
    m_stateRow->setContentsMargins(0, 0, 0, 0);
    m_stateRow->setSpacing(10);
    row->addWidget(m_state, 1);
    row->addSpacing(6);
    auto* local = new QLabel(QStringLiteral("Local files \u00b7 originals preserved"), this);
    local->setForegroundRole(QPalette::PlaceholderText);
    local->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Reserves the note's full width plus 2 pixels, so a long status text cannot squeeze it.
    local->setMinimumWidth(local->fontMetrics().horizontalAdvance(local->text()) + 2);
    row->addWidget(local);

    VideoEditorControllerInterface& controller = session.controller();
    // The list deduces a single type, so a signal added here must have the same signature as the
    // others.
    for (auto signal : {&VideoEditorControllerInterface::busyChanged, &VideoEditorControllerInterface::phaseChanged,
                        &VideoEditorControllerInterface::progressChanged, &VideoEditorControllerInterface::errorChanged,
                        &VideoEditorControllerInterface::audioOutputNoticeChanged,
                        &VideoEditorControllerInterface::positionChanged})
        connect(&controller, signal, this, &EditorStatusBar::refresh);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorStatusBar::refresh);
    refresh();
}

// Takes the short path while the state and actions are unchanged, and otherwise clears and
// rebuilds the row. The short path matters for more than speed: a rebuild would replace a button
// under the pointer and drop a text selection.
void EditorStatusBar::refresh()
{
    const VideoTimelineEditorSession::EditorStatus status = m_session.status();
    // The same state with the same actions keeps its row: the playhead moves many times a second.
    if (m_shown && m_text && m_shown->state == status.state && m_shown->actions == status.actions) {
        if (m_shown->text != status.text) {
            m_text->setText(status.text);
            // A tooltip is present just for the states that were given one during the rebuild, so
            // its presence tells whether it needs the new text.
            if (!m_text->toolTip().isEmpty())
                m_text->setToolTip(status.text);
            QTimer::singleShot(0, this, &EditorStatusBar::fitHeight);
        }
        if (m_progress && m_shown->progress != status.progress)
            m_progress->setValue(progressValue(status.progress));
        m_shown = status;
        return;
    }
    m_shown = status;
    // The old bar is freed later, so the guarded pointer would still find it. Without this reset,
    // a state with no bar of its own would go on updating the hidden one.
    m_progress = nullptr;
    while (QLayoutItem* item = m_stateRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A clicked button may still be on the stack: hide now, free later.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item but not the widget in it, so the item is deleted
        // here separately.
        delete item;
    }
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const QColor orange(0xff, 0x95, 0x00);
    const QColor green(0x34, 0xc7, 0x59);

    auto* text = new QLabel(status.text, m_state);
    // Keeps characters such as < in a file name or message from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Allows two lines: with a line spacing of 14 the limit is 30. fitHeight() uses the same
    // limit.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    // Ignoring the width hint lets a long text wrap in the space there is instead of widening the
    // window.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text = text;
    switch (status.state) {
    case State::preparingMotion:
    case State::importing: {
        QProgressBar* spinner = progressBar(m_state, 16);
        // An empty range makes the bar a busy indicator. It has no value to update, so m_progress
        // stays null for these states.
        spinner->setRange(0, 0);
        m_stateRow->addWidget(spinner);
        break;
    }
    case State::recording:
        m_stateRow->addWidget(symbolLabel(QStringLiteral("record.circle.fill"), Qt::red, m_state));
        break;
    case State::running: {
        QProgressBar* bar = progressBar(m_state, 80);
        bar->setRange(0, 1000);
        bar->setValue(progressValue(status.progress));
        m_stateRow->addWidget(bar);
        // Remembered so that later progress reaches this bar by the short path.
        m_progress = bar;
        break;
    }
    case State::message: {
        m_stateRow->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle"), orange, m_state));
        QPalette colour = text->palette();
        colour.setColor(QPalette::WindowText, orange);
        text->setPalette(colour);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        break;
    }
    case State::notice:
        m_stateRow->addWidget(symbolLabel(QStringLiteral("checkmark.circle"), green, m_state));
        text->setForegroundRole(QPalette::PlaceholderText);
        break;
    case State::audioOutput:
        m_stateRow->addWidget(symbolLabel(QStringLiteral("speaker.wave.2"), secondary, m_state));
        text->setForegroundRole(QPalette::PlaceholderText);
        break;
    case State::phase:
        text->setForegroundRole(QPalette::PlaceholderText);
        break;
    }
    // This choice of states is also what the short path relies on when it tests for a tooltip.
    if (status.state == State::importing || status.state == State::message || status.state == State::audioOutput)
        text->setToolTip(status.text);
    m_stateRow->addWidget(text, 1);
    for (int index = 0; index < status.actions.size(); ++index) {
        const auto& action = status.actions[index];
        QAbstractButton* button;
        if (action.title.isEmpty()) {
            auto* symbol = new QToolButton(m_state);
            symbol->setAutoRaise(true);
            symbol->setIcon(SymbolIcons::icon(action.symbol, 12));
            button = symbol;
        } else {
            // A single ampersand in a button's text marks a shortcut letter and is not drawn;
            // doubling it makes "Cut & Paste" appear as written.
            button = new QPushButton(QString(action.title).replace(QLatin1Char('&'), QStringLiteral("&&")), m_state);
        }
        if (!action.help.isEmpty())
            creatorHelp(button, action.help);
        // The symbol buttons are named after their help, which section explanations may hide.
        if (action.title.isEmpty())
            button->setAccessibleName(action.help);
        // The button passes its position in the action list. A changed list rebuilds the row, so
        // the positions keep matching the actions on show.
        connect(button, &QAbstractButton::clicked, this, [this, index] { m_session.triggerStatusAction(index); });
        m_stateRow->addWidget(button);
    }
    // Widgets added under a parent that is already visible start out hidden; showing them now lets
    // the row be laid out before the deferred fitHeight() measures it.
    for (int index = 0; index < m_stateRow->count(); ++index) {
        if (QWidget* widget = m_stateRow->itemAt(index)->widget())
            widget->show();
    }
    // The text's width is known once the row has laid it out.
    QTimer::singleShot(0, this, &EditorStatusBar::fitHeight);
}

void EditorStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change how the text wraps, and with it the height needed.
    fitHeight();
}

void EditorStatusBar::fitHeight()
{
    // Measured at the width the row gives the text now, not at a new label's first size.
    layout()->activate();
    int needed = leastHeight;
    if (m_text && m_text->width() > 0 && !m_text->text().isEmpty()) {
        // Two lines measuring 30 need 30 + 2 + 2 = 34; one line of 15 needs 19 and stays at the
        // least height of 29. Text that would wrap further is cut off at the label's maximum.
        const int textHeight = std::min(m_text->heightForWidth(m_text->width()), m_text->maximumHeight());
        const QMargins margins = layout()->contentsMargins();
        needed = std::max(needed, textHeight + margins.top() + margins.bottom());
    }
    // Raising the minimum can resize the bar, which leads back here through resizeEvent(). At the
    // same width the result is the same, so this test ends the round.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}
