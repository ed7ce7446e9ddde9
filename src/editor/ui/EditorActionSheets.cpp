/*
 * Builds the editor's sheet dialogs, the clip speed form, and the mixer's strip row with its drag
 * handles. The speed form keeps no speed of its own: edits go out through the Actions callbacks,
 * and refresh() then asks those callbacks what to show. The mixer layout keeps the order master,
 * channels, stretch, and its insertions rely on the stretch being last. A drag handle only starts
 * a drag carrying the track's payload or calls the move function it was given; it does not
 * rearrange strips itself.
 */
#include "editor/ui/EditorActionSheets.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/SheetParts.h"
#include "ui/SymbolIcons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QDrag>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

constexpr int sheetPadding = 24;

// Sizes are those of the whole dialog in pixels, padding included: a width of 460 leaves 460 - 2 *
// 24 = 412 for the content.
struct SheetFrame {
    int spacing;
    int width;
    int height; // 0: as the content needs
};

SheetFrame frame(EditorActionSheets::Kind kind)
{
    switch (kind) {
    case EditorActionSheets::Kind::media:
        return {14, 620, 450};
    case EditorActionSheets::Kind::speed:
        return {18, 460, 0};
    case EditorActionSheets::Kind::voiceover:
        return {16, 600, 0};
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new Kind is left out.
    return {16, 600, 0};
}

} // namespace

// Returns the dialog hidden and connects none of the content's signals, so showing it and reacting
// to closeRequested() are up to the caller.
QDialog* EditorActionSheets::make(Kind kind, QWidget* content, QWidget* parent)
{
    const SheetFrame f = frame(kind);
    auto* dialog = new QDialog(parent);
    dialog->setWindowModality(Qt::WindowModal);
    auto* stack = new QVBoxLayout(dialog);
    stack->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    stack->setSpacing(f.spacing);
    stack->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    content->setParent(dialog);
    stack->addWidget(content);
    // The sheet's spacing also goes to the content's own layout, which must therefore be set
    // before this call. Content without a layout, or with one that is not a QVBoxLayout, is left
    // as it is.
    if (QVBoxLayout* inner = qobject_cast<QVBoxLayout*>(content->layout()))
        inner->setSpacing(f.spacing);
    // A height of 0 fixes the width only, and the layout decides the height.
    if (f.height > 0)
        dialog->setFixedSize(f.width, f.height);
    else
        dialog->setFixedWidth(f.width);
    SheetParts::nameAfterHeading(*dialog);
    return dialog;
}

// ---- speed sheet ----

namespace {

QLabel* sheetText(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, style, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

const QList<int>& ClipSpeedContent::presets()
{
    static const QList<int> values{25, 50, 100, 200, 400};
    return values;
}

ClipSpeedContent::ClipSpeedContent(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* title = new QLabel(tr("Clip speed"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    QFont titleFont = AppStyle::font(AppStyle::TextStyle::title2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    // The text style's sheet sets the weight too.
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    stack->addWidget(title);
    stack->addWidget(sheetText(tr("50% is half speed. 200% is twice as fast. This changes the shared timeline "
                                  "across all formats."),
                               AppStyle::TextStyle::body, this));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Speed"), this));
    // Up to six significant digits without trailing zeros: 100 shows as 100 and 12.5 as 12.5, with
    // the locale's decimal sign.
    m_field = new QLineEdit(QLocale().toString(m_actions.percent, 'g', 6), this);
    m_field->setAccessibleName(tr("Speed percent"));
    m_field->setPlaceholderText(tr("Percent"));
    m_field->setFixedWidth(100);
    row->addWidget(m_field);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    row->addStretch(1);
    stack->addLayout(row);

    auto* presetRow = new QHBoxLayout;
    for (const int preset : presets()) {
        auto* button = new QPushButton(QString::number(preset) + QStringLiteral("%"), this);
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused preset
        // would then take Return from Apply.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, preset] {
            // setText() does not emit textEdited, so the handler for typing stays silent and the
            // preset has to pass its value on itself.
            m_field->setText(QLocale().toString(preset));
            if (m_actions.setPercent)
                m_actions.setPercent(preset);
            refresh();
        });
        presetRow->addWidget(button);
        m_presets.append(button);
    }
    presetRow->addStretch(1);
    stack->addLayout(presetRow);

    m_ripple = new QCheckBox(tr("Ripple following clips"), this);
    // Set before the connection below, so showing the initial state does not call setRipple.
    m_ripple->setChecked(m_actions.ripple && m_actions.ripple());
    connect(m_ripple, &QCheckBox::toggled, this, [this](bool on) {
        if (m_actions.setRipple)
            m_actions.setRipple(on);
    });
    stack->addWidget(m_ripple);
    stack->addWidget(sheetText(tr("Moves later clips on this track and their linked audio. Titles, graphics and "
                                  "independent music stay in place. Linked audio keeps its pitch."),
                               AppStyle::TextStyle::caption, this));

    m_duration = new QLabel(this);
    // A fixed-width font keeps the digits in place while the duration changes. The size is copied
    // in pixels, which needs a body font sized in pixels: pixelSize() gives -1 for one sized in
    // points.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::body).pixelSize());
    m_duration->setFont(digits);
    stack->addWidget(m_duration);
    stack->addWidget(sheetText(tr("10–800%. Slow motion uses the source frames; higher-frame-rate footage gives "
                                  "smoother results."),
                               AppStyle::TextStyle::caption, this));

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setDefault(true);
    m_apply->setAutoDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    stack->addLayout(buttons);

    // Runs for the user's edits only. The text is read by the locale's rules, and the range is not
    // checked here: 900 is passed on as typed, and applyEnabled has the say on it.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        double value = QLocale().toDouble(text.trimmed(), &ok);
        // Text that is no number, an empty field included, is passed on as NaN. Otherwise the last
        // valid percentage would stay in force while the field shows something else.
        if (!ok)
            value = std::numeric_limits<double>::quiet_NaN();
        if (m_actions.setPercent)
            m_actions.setPercent(value);
        refresh();
    });
    connect(m_field, &QLineEdit::returnPressed, m_apply, &QPushButton::click);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // Asked again at the click, because the answer may have changed since the last refresh().
        // A missing applyEnabled counts as no.
        if (!m_actions.applyEnabled || !m_actions.applyEnabled())
            return;
        if (m_actions.apply)
            m_actions.apply();
        emit closeRequested();
    });
    connect(m_cancel, &QPushButton::clicked, this, &ClipSpeedContent::closeRequested);
    // Comes last because refresh() uses m_apply and m_duration, which must exist by then.
    refresh();
}

// Reads the results back after a change of the percentage. It leaves the field alone, so the text
// and cursor are not disturbed during typing.
void ClipSpeedContent::refresh()
{
    m_apply->setEnabled(m_actions.applyEnabled && m_actions.applyEnabled());
    const QString duration = m_actions.newDuration ? m_actions.newDuration() : QString();
    m_duration->setText(duration);
    m_duration->setVisible(!duration.isEmpty());
}

// ---- mixer ----

MixerLayout::MixerLayout(QWidget* parent) : QScrollArea(parent)
{
    // Lets the row grow to fill the view, while scroll bars appear once the strips need more room.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    auto* row = new QWidget;
    m_row = new QHBoxLayout(row);
    m_row->setSpacing(0);
    m_row->setContentsMargins(8, 0, 8, 6);
    m_row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The strips keep to the left; the room after them stays empty.
    m_row->addStretch(1);
    setWidget(row);
}

// The old strip is a child of its box and is deleted with it, unless it has been given another
// parent before the event loop runs the deletion. Passing the current strip again does just that:
// it moves into the new box and survives.
void MixerLayout::setMasterStrip(QWidget* strip)
{
    if (m_masterBox) {
        m_row->removeWidget(m_masterBox);
        m_masterBox->hide();
        m_masterBox->deleteLater();
        m_masterBox = nullptr;
    }
    m_master = strip;
    if (!strip)
        return;
    m_masterBox = new QWidget(widget());
    m_masterBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* box = new QVBoxLayout(m_masterBox);
    box->setContentsMargins(0, masterTopPadding, masterTrailingPadding, 0);
    box->setSpacing(0);
    box->addWidget(strip);
    // Position 0 keeps the master ahead of the channels, even when they were added first.
    m_row->insertWidget(0, m_masterBox, 0, Qt::AlignTop);
}

void MixerLayout::setMasterShown(bool shown)
{
    // Hides the box rather than the strip, so its padding goes too. Without a master strip the
    // call does nothing and is not remembered, so a box made later needs its own call.
    if (m_masterBox)
        m_masterBox->setVisible(shown);
}

void MixerLayout::addChannelStrip(QWidget* strip)
{
    m_channels.append(strip);
    // Inserts just before the closing stretch. With a master, two channels and the stretch the
    // count is 4, so the new strip goes to index 3, after both channels.
    m_row->insertWidget(m_row->count() - 1, strip, 0, Qt::AlignTop);
    // Added to a shown row, it shows at once rather than after the next turn of the event loop.
    if (widget()->isVisible())
        strip->show();
}

void MixerLayout::reorderChannelStrips(const QList<QWidget*>& strips)
{
    // Takes all channels out first, so that each insertion before the stretch appends. From
    // master, A, B, stretch, the order B, A puts B at index 1 and then A at index 2. Removing a
    // widget from a layout changes neither its parent nor its visibility.
    for (QWidget* strip : std::as_const(m_channels))
        m_row->removeWidget(strip);
    m_channels = strips;
    for (QWidget* strip : strips)
        m_row->insertWidget(m_row->count() - 1, strip, 0, Qt::AlignTop);
}

void MixerLayout::clearChannelStrips()
{
    // Deletion waits for the event loop, so each strip is hidden at once to keep it from lingering
    // on screen outside the layout. Pointers obtained from channelStrips() must not be kept past
    // this call.
    for (QWidget* strip : std::as_const(m_channels)) {
        m_row->removeWidget(strip);
        strip->hide();
        strip->deleteLater();
    }
    m_channels.clear();
}

MixerChannelHeader::MixerChannelHeader(const QString& name, bool videoTrack, QWidget* parent) : QToolButton(parent)
{
    setText(name);
    setIcon(SymbolIcons::icon(videoTrack ? QStringLiteral("video") : QStringLiteral("waveform"), 14));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setFont(AppStyle::font(AppStyle::TextStyle::headline));
}

// ---- drag handle ----

MixerDragHandle::MixerDragHandle(const QUuid& trackID, const QString& label, QWidget* parent)
    : MixerDragHandle(trackID, label, false, parent)
{
}

MixerDragHandle::MixerDragHandle(const QUuid& trackID, const QString& label, bool videoTrack, QWidget* parent)
    : QWidget(parent), m_trackID(trackID), m_label(label), m_videoTrack(videoTrack),
      m_lines(SymbolIcons::icon(QStringLiteral("line.3.horizontal"), 10, AppStyle::colors().secondaryText))
{
    setToolTip(tr("Drag left or right to reorder this channel and its timeline track"));
    setAccessibleName(QStringLiteral("Reorder ") + label);
    setCursor(Qt::OpenHandCursor);
    setFixedHeight(handleHeight);
    setMinimumWidth(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString MixerDragHandle::payloadText(const QUuid& trackID)
{
    return VideoTimelineEditorSession::mixerTrackPayload(trackID);
}

// The caller owns the result until it hands it on, as mouseMoveEvent() does to the QDrag.
QMimeData* MixerDragHandle::payload(const QUuid& trackID)
{
    auto* data = new QMimeData;
    data->setText(payloadText(trackID));
    return data;
}

// Measures first, then paints. The card is 140 wide, so 108 remain inside the padding, and a
// headline 16 high leaves 108 - 16 - 6 = 86 for the name before it is cut with an ellipsis. The
// height follows from the two fonts.
QPixmap MixerDragHandle::card(const QString& label, const QPalette& palette, qreal devicePixelRatio, bool videoTrack)
{
    constexpr int padding = 16;
    constexpr int spacing = 10;
    constexpr int symbolGap = 6;
    const QFont headline = AppStyle::font(AppStyle::TextStyle::headline);
    const QFont large = AppStyle::font(AppStyle::TextStyle::largeTitle);
    const QFontMetrics metrics(headline);
    const int symbolSize = metrics.height();
    const int mixerSize = QFontMetrics(large).height();
    const int inner = cardWidth - 2 * padding;
    const QString shown = metrics.elidedText(label, Qt::ElideRight, inner - symbolSize - symbolGap);
    const int height = 2 * padding + metrics.height() + spacing + mixerSize;
    // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2 it is
    // 280 pixels wide, while the coordinates below still run to 140.
    QPixmap pixmap(QSize(cardWidth, height) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by 1 so that the outline, 2 wide and centred on this edge, is not clipped by the
    // pixmap's border.
    shape.addRoundedRect(QRectF(1, 1, cardWidth - 2, height - 2), 8, 8);
    painter.fillPath(shape, palette.color(QPalette::Window));
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.drawPath(shape);
    // The name with its kind's symbol, centred as one line.
    const int lineWidth = symbolSize + symbolGap + metrics.horizontalAdvance(shown);
    // With a symbol of 16 and a name 40 wide the line is 62, so it starts at 16 + (108 - 62) / 2 =
    // 39.
    const int left = padding + (inner - lineWidth) / 2;
    const QColor text = palette.color(QPalette::WindowText);
    const QIcon kind = SymbolIcons::icon(videoTrack ? QStringLiteral("film") : QStringLiteral("waveform"), symbolSize, text);
    kind.paint(&painter, QRect(left, padding, symbolSize, symbolSize));
    painter.setPen(text);
    painter.setFont(headline);
    painter.drawText(QRect(left + symbolSize + symbolGap, padding, inner, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shown);
    const QIcon mixer = SymbolIcons::icon(QStringLiteral("slider.vertical.3"), mixerSize, text);
    mixer.paint(&painter, QRect((cardWidth - mixerSize) / 2, padding + metrics.height() + spacing, mixerSize, mixerSize));
    return pixmap;
}

void MixerDragHandle::setMoves(std::function<bool(int)> canMove, std::function<void(int)> move)
{
    m_canMove = std::move(canMove);
    m_move = std::move(move);
}

// Whether each move is possible is asked once, when the menu is made, so a menu is meant for one
// showing. Without a parent the caller has to delete it.
QMenu* MixerDragHandle::makeContextMenu(QWidget* parent) const
{
    if (!m_canMove || !m_move)
        return nullptr;
    auto* menu = new QMenu(parent);
    const auto add = [this, menu](const QString& title, int step) {
        QAction* action = menu->addAction(title);
        action->setEnabled(m_canMove(step));
        // The action holds its own copy of the move function, so a later setMoves() does not
        // affect an open menu. The connection ends with the menu.
        QObject::connect(action, &QAction::triggered, menu, [move = m_move, step] { move(step); });
    };
    add(QStringLiteral("Move channel left"), -1);
    add(QStringLiteral("Move channel right"), 1);
    return menu;
}

void MixerDragHandle::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    if (!menu)
        return;
    // popup() returns while the menu is still open, so the menu deletes itself on closing; each
    // request makes a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void MixerDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor face = AppStyle::colors().text;
    face.setAlphaF(0.04f);
    painter.fillRect(rect(), face);
    constexpr int symbol = 10;
    // Centres the symbol: on a handle 140 wide and 18 high it is drawn at 65, 4.
    m_lines.paint(&painter, QRect((width() - symbol) / 2, (height() - symbol) / 2, symbol, symbol));
}

void MixerDragHandle::mousePressEvent(QMouseEvent* event)
{
    // A press of another button clears the flag, so only the left button can lead to a drag.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
}

void MixerDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Small movements still count as a click. With a start distance of 10, moving 6 across and 4
    // down adds up to 10 and starts the drag.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs until the drop and may swallow the release; later moves
    // then cannot start a second drag from the same press.
    m_pressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(payload(m_trackID));
    const QPixmap image = card(m_label, palette(), devicePixelRatioF(), m_videoTrack);
    drag->setPixmap(image);
    // The hot spot is in logical pixels, hence the device-independent size: half of 140 is 70 at
    // any ratio, which holds the card by the middle of its top edge.
    drag->setHotSpot(QPoint(int(image.deviceIndependentSize().width() / 2), 8));
    // The resulting action is ignored, as the receiver of the drop does the reordering.
    drag->exec(Qt::MoveAction);
}
