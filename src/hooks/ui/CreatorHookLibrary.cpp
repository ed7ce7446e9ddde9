/*
 * Builds the panel from which the artist picks a hook, either by clicking a card or by dragging it
 * out. The library inspects the design once, in its constructor, and from that decides whether the
 * notice appears and whether the cards are enabled; it keeps no copy, so a changed design needs a
 * new panel. Each card paints its own background, treats a short press as a click through
 * QAbstractButton, and turns a longer movement into a drag carrying the hook's text value.
 */
#include "hooks/ui/CreatorHookLibrary.h"

#include "hooks/ui/HookCardPreview.h"

#include "hooks/CreatorHooks.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/Clock.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int libraryWidth = 440;
constexpr int libraryPadding = 18;
constexpr int cardPadding = 8;

// An icon and a text side by side, as one label row.
QWidget* symbolLabel(const QString& symbol, const QString& text, AppStyle::TextStyle style, bool bold,
                     QWidget* parent)
{
    auto* row = new QWidget(parent);
    // Covers the row's labels as well, so a press on the icon or text reaches the card behind
    // them.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::tight + 2);
    QFont font = AppStyle::font(style);
    font.setBold(bold);
    auto* icon = new QLabel(row);
    // The icon is a square as tall as the font's line, which keeps it in proportion for each text
    // style.
    const int size = QFontMetrics(font).height();
    icon->setPixmap(SymbolIcons::icon(symbol, size).pixmap(size, size));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto* label = AppStyle::styledLabel(text, style, row);
    label->setFont(font);
    // In Qt a style sheet's font settings win over setFont, so the weight is given both ways.
    if (bold)
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(label, 1);
    return row;
}

} // namespace

CreatorHookCard::CreatorHookCard(CreatorHook hook, const Clock& clock, QWidget* parent)
    : QAbstractButton(parent), m_hook(hook)
{
    // The visible wording sits in child labels and the button's own text stays empty, so assistive
    // tools need the name set here.
    setAccessibleName(rawValue(hook));
    setCursor(Qt::PointingHandCursor);
    // Only a copy is offered to the drop target. Replacing this function lets a caller observe the
    // drag without entering the system's drag loop.
    runDrag = [](QDrag& drag) { drag.exec(Qt::CopyAction); };
    auto* face = new QHBoxLayout(this);
    face->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    face->setSpacing(14);
    auto* art = new HookCardPreview(hook, clock, this);
    art->setFixedSize(105, 72);
    // The artwork must not take the mouse, or presses on it would miss the card's click and drag
    // handling.
    art->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(art, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(5);
    text->addStretch(1);
    text->addWidget(symbolLabel(symbol(hook), rawValue(hook), AppStyle::TextStyle::headline, true, this));
    auto* description = AppStyle::styledLabel(detail(hook), AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(description);
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(description);
    text->addStretch(1);
    face->addLayout(text, 1);
}

QSize CreatorHookCard::sizeHint() const
{
    return layout()->sizeHint();
}

void CreatorHookCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), AppStyle::Spacing::cornerRadius, AppStyle::Spacing::cornerRadius);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(isDown() ? 0.12 : 0.05);
    painter.fillPath(face, fill);
}

void CreatorHookCard::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position().toPoint();
    // Only a left press can grow into a drag; a press with another button also clears the flag
    // left by an earlier one.
    m_pressed = event->button() == Qt::LeftButton;
    QAbstractButton::mousePressEvent(event);
}

void CreatorHookCard::mouseMoveEvent(QMouseEvent* event)
{
    // Movement is the sum of the horizontal and vertical distances from the press. With a start
    // distance of 10, a move of 6 and 3 gives 9 and stays a click, while 6 and 4 gives 10 and
    // starts the drag.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Both resets come before the drag runs: the flag stops later moves from starting a second
    // drag, and raising the button keeps the release from counting as a click.
    m_pressed = false;
    setDown(false);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(dragValue(m_hook));
    drag->setMimeData(data);
    // Taken after setDown(false), so the picture shows the card with its lighter, unpressed fill.
    drag->setPixmap(grab());
    // The picture has the card's own coordinates, so using the press point keeps it under the
    // pointer where it was grabbed.
    drag->setHotSpot(m_pressAt);
    runDrag(*drag);
    // Needed when a replaced runDrag never executes the drag; otherwise it would stay alive as a
    // child of the card. The drag owns its mime data, so both go together.
    drag->deleteLater();
}

CreatorHookLibrary::CreatorHookLibrary(VideoDesign design, std::function<void()> selectExisting,
                                       std::function<void(CreatorHook)> choose, QWidget* parent)
    : CreatorHookLibrary(std::move(design), std::move(selectExisting), std::move(choose), Clock::system(), parent)
{
}

CreatorHookLibrary::CreatorHookLibrary(VideoDesign design, std::function<void()> selectExisting,
                                       std::function<void(CreatorHook)> choose, const Clock& clock, QWidget* parent)
    : QFrame(parent)
{
    setFixedWidth(libraryWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(libraryPadding, libraryPadding, libraryPadding, libraryPadding);
    column->setSpacing(AppStyle::Spacing::medium);

    auto* title = AppStyle::styledLabel(QStringLiteral("Hooks"), AppStyle::TextStyle::title2, this);
    QFont bold = AppStyle::font(AppStyle::TextStyle::title2);
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(title);
    auto* intro = AppStyle::styledLabel(
        QStringLiteral("Choose a hook and a video clip. Start at the playhead or the clip\u2019s beginning."),
        AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(intro);
    column->addWidget(intro);

    const bool existing = !CreatorHooks::existingItems(design).isEmpty();
    if (existing) {
        auto* notice = symbolLabel(QStringLiteral("info.circle"),
                                   QStringLiteral("This project already has a hook. Edit its layers, or delete all of "
                                                  "its layers before adding another."),
                                   AppStyle::TextStyle::callout, false, this);
        // Relies on symbolLabel creating the icon label before the text label: the last one found
        // is the text.
        m_notice = notice->findChildren<QLabel*>().last();
        column->addWidget(notice);
        // Without the callback there is no button at all, whereas a missing choose callback is
        // only checked at the click.
        if (selectExisting) {
            m_selectExisting = new QPushButton(QStringLiteral("Select existing hook"), this);
            connect(m_selectExisting, &QPushButton::clicked, this, [selectExisting] { selectExisting(); });
            column->addWidget(m_selectExisting, 0, Qt::AlignLeft);
        }
    }

    for (CreatorHook hook : allCases<CreatorHook>()) {
        auto* card = new CreatorHookCard(hook, clock, this);
        // A disabled widget gets no mouse events, so this blocks dragging as well as clicking.
        card->setEnabled(!existing);
        connect(card, &QAbstractButton::clicked, this, [choose, hook] {
            if (choose)
                choose(hook);
        });
        m_cards.append(card);
        column->addWidget(card);
    }

    auto* footnote = AppStyle::styledLabel(QStringLiteral("Creates editable layers. Person cutout runs locally on this "
                                                          "computer; check edges before exporting."),
                                           AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(footnote);
    column->addWidget(footnote);
}
